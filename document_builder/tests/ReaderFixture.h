// A document with publish-XML fragments imported into its XML structure, for the swatch, layer and
// style readers' tests; and the values of a style's attributes as text.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "HostIds.h"
#include "IColor.h"
#include "IDocument.h"
#include "IStyleAttributes.h"
#include "ITables.h"
#include "page_builder/tests/BuilderFixture.h"

class ReaderFixture : public BuilderFixture {
 protected:
  // The fragment's root element.
  XMLReference Root(const std::string& xml) { return Import(xml); }
  UIDRef Workspace() const {
    InterfacePtr<IDocument> doc(fDoc.document, kDocumentIID);
    return doc->GetDocWorkSpace();
  }
  IDataBase* DB() const { return fDoc.document.GetDataBase(); }
};

// Each attribute of the list as "<value interface>:<value>", by class: "1B06:12.5" (a real),
// "B648:1", "1B01:uid 12", "B626:type 23045 uid 9", "1B05:tabs ...". Every attribute class of a
// style has one value interface, so the text says which it has too.
inline std::map<uint32, std::string> AttributeValues(const AttributeBossList& list) {
  static const uint32 kIntegers16[] = {0x1B02, 0x1B07, 0x1B0B, 0x1B0C, 0x1B0E, 0x1B0F, 0x1B10, 0x1B13, 0x1A401, 0xB648};
  static const uint32 kIntegers32[] = {0x1B04, 0x1B09, 0x1A400, 0x1A403};
  std::map<uint32, std::string> values;
  for (int32 i = 0; i < list.CountBosses(); ++i) {
    const IAttrReport* a = list.GetBossN(i);
    char iidText[16];
    std::string value;
    auto as = [&](uint32 iid) -> IPMUnknown* {
      std::snprintf(iidText, sizeof iidText, "%X:", iid);
      return a->QueryInterface(PMIID(iid));
    };
    IPMUnknown* v = nullptr;
    for (uint32 iid : kIntegers16)
      if (!v && (v = as(iid))) value = std::to_string(static_cast<ITextAttrInt16*>(v)->Get());
    for (uint32 iid : kIntegers32)
      if (!v && (v = as(iid))) value = std::to_string(static_cast<ITextAttrInt32*>(v)->Get());
    if (!v && (v = as(0xB602))) value = std::to_string(static_cast<ITableAttrInt*>(v)->Get());
    for (uint32 iid : {0x1B06u, 0xB614u})
      if (!v && (v = as(iid))) {
        PMString n;
        n.AppendNumber(iid == 0xB614u ? static_cast<ITableAttrReal*>(v)->Get() : static_cast<ITextAttrReal*>(v)->Get());
        value = n.GetUTF8String();
      }
    for (uint32 iid : {0x1B08u, 0x1B0Du})
      if (!v && (v = as(iid))) value = "\"" + static_cast<ITextAttrString*>(v)->Get().GetUTF8String() + "\"";
    for (uint32 iid : {0x1B01u, 0xB61Cu})
      if (!v && (v = as(iid))) value = "uid " + std::to_string(static_cast<ITextAttrUID*>(v)->Get().Get());
    for (uint32 iid : {0x1B6Eu, 0xB626u})
      if (!v && (v = as(iid))) {
        auto* s = static_cast<ITextAttrStrokeType*>(v);
        value = "type " + std::to_string(s->GetType().Get()) + " uid " + std::to_string(s->GetStyle().Get());
      }
    if (!v && (v = as(0x1B05))) {
      const TabStopTable table = static_cast<ITextAttrTabStops*>(v)->Get();
      value = "tabs";
      for (int32 t = 0; t < table.size(); ++t) {
        PMString position;
        position.AppendNumber(table[t].GetPosition());
        value += " " + position.GetUTF8String() + "/" + std::to_string(table[t].GetAlignment()) + "/" +
                 std::to_string(table[t].GetAlignToChar()) + "/\"" + PMString(table[t].GetLeader()).GetUTF8String() + "\"";
      }
    }
    if (v) v->Release();
    values[a->GetAttributeClass().Get()] = v ? std::string(iidText) + value : "no value";
  }
  return values;
}

// The attributes of a style (kTextStyleAttributesIID or kTableStyleAttributesIID).
inline std::map<uint32, std::string> StyleAttributeValues(const UIDRef& style, PMIID attributes) {
  InterfacePtr<IStyleAttributeList> list(style, attributes);
  if (!list) return {{0, "no attribute list"}};
  std::unique_ptr<AttributeBossList> made(list->CreateAttributeList());
  return AttributeValues(*made);
}
