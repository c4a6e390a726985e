#include "document_sync/PageState.h"

#include <cstdint>
#include <string>

#include "IXMLElement.h"
#include "InterfacePtr.h"
#include "UIDList.h"
#include "document_helpers/PageItemKind.h"
#include "document_helpers/PageItemTags.h"
#include "document_helpers/StringHelpers.h"
#include "document_helpers/XmlHelpers.h"
#include "document_sync/ItemListXml.h"
#include "document_sync/PageItemAttributeXml.h"
#include "document_sync/PageItemAttributes.h"
#include "IHierarchy.h"

namespace {

const char kStateKey[] = "ServerPageState";
const char kItemsKey[] = "ServerPageItems";
const char kContentKey[] = "PageContentState";
const char kIdSeparator[] = "|";  // the server allows no "|" in an id

// A 64-bit FNV-1a digest, fed piece by piece; each piece ends with a byte no UTF-8 text holds, so
// that two pieces never read as one.
class Digest {
 public:
  void Add(const std::string& piece) {
    for (unsigned char c : piece) Mix(c);
    Mix(0xFF);
  }
  void Add(const PMString& piece) { Add(piece.GetUTF8String()); }
  void Add(const WideString& piece) { Add(piece.GetUTF8String()); }
  PMString Text() const {
    static const char kHex[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 0; i < 16; ++i) text[15 - i] = kHex[(fValue >> (4 * i)) & 0xF];
    PMString out(text.c_str(), kFalse);
    return out;
  }

 private:
  void Mix(unsigned char c) {
    fValue ^= c;
    fValue *= 0x100000001B3ULL;
  }
  uint64_t fValue = 0xCBF29CE484222325ULL;
};

// The element's tag and attributes, then every element below it, depth first.
void AddElement(Digest& digest, const XMLReference& element) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!xml) return;
  digest.Add(xml->GetTagString());
  for (int32 i = 0; i < xml->GetAttributeCount(); ++i) {
    digest.Add(xml->GetAttributeNameAt(i));
    digest.Add(xml->GetAttributeValueAt(i));
  }
  digest.Add(std::string("("));
  for (int32 i = 0; i < xml->GetChildCount(); ++i) AddElement(digest, xml->GetNthChild(i));
  digest.Add(std::string(")"));
}

void AddIds(const XMLReference& element, ServerIdList* ids, ServerIdLookup* seen) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  for (int32 i = 0; xml && i < xml->GetChildCount(); ++i) {
    const XMLReference child = xml->GetNthChild(i);
    const PMString id(GetXmlAttributeValue(child, WideString("QuorvaneID"), WideString()));
    if (!id.IsEmpty() && seen->Add(id)) ids->push_back(id);
    AddIds(child, ids, seen);
  }
}

// The server ids linked on the page now: its items' and their images' (groups by their members).
ServerIdList LinkedIdsOnPage(const UIDRef& document, UID page) {
  ServerIdList ids;
  ServerIdLookup seen;
  const UIDList items = CollectPageItemsOnPageFlattened(page, document);
  for (int32 i = 0; i < items.Length(); ++i) {
    const PMString id = GetPageItemServerId(items.GetRef(i));
    if (!id.IsEmpty() && seen.Add(id)) ids.push_back(id);
  }
  return ids;
}

// What the page holds, as a save would send it: each item's kind, tags of its link, attribute XML
// and, for a text frame, its story.
PMString PageContentState(const UIDRef& document, UID page) {
  Digest digest;
  const StackingOrderScope stacking;
  const UIDList items = CollectPageItemsOnPageFlattened(page, document);
  for (int32 i = 0; i < items.Length(); ++i) {
    const UIDRef item = items.GetRef(i);
    const ItemKind kind = PageItemKindOf(item);
    digest.Add(WireText(kind));
    for (const char* key : {"QuorvaneID", "QuorvaneFieldname", "QuorvaneMediaID", "ItemReferenceID", "RenderingID",
                            "GroupID", "StaticToDynamic"})
      digest.Add(GetPageItemTag(item, PMString(key)));
    // An image frame's image carries its own link: its first child's tag.
    PMString imageId;
    InterfacePtr<IHierarchy> hierarchy(item, kHierarchyIID);
    if (hierarchy && hierarchy->GetChildCount() > 0)
      imageId = GetPageItemServerId(UIDRef(item.GetDataBase(), hierarchy->GetChildUID(0)));
    digest.Add(ExportAttrsForKind(item, kind, imageId.IsEmpty() ? PMString("image") : imageId));
    if (kind == ItemKind::kTextFrame) {
      PMString story;
      GetFrameStoryXml(item, story);
      digest.Add(story);
    }
  }
  return digest.Text();
}

PMString Tag(const UIDRef& document, UID page, const char* key) {
  return GetPageItemTag(UIDRef(document.GetDataBase(), page), PMString(key));
}

}  // namespace

const char kPageStateNotKnown[] = "not read";

ServerIdList PageItemsGot(const UIDRef& document, UID page) {
  ServerIdList ids;
  for (const PMString& id : SplitString(Tag(document, page, kItemsKey), PMString(kIdSeparator, kFalse)))
    if (!id.IsEmpty()) ids.push_back(id);
  return ids;
}

PMString PageStateGot(const UIDRef& document, UID page) { return Tag(document, page, kStateKey); }

void RecordPageGot(const UIDRef& document, UID page, const PMString& serverState) {
  if (page == kInvalidUID) return;
  const UIDRef pageRef(document.GetDataBase(), page);
  PMString ids;
  ids.SetTranslatable(kFalse);
  for (const PMString& id : LinkedIdsOnPage(document, page)) {
    if (!ids.IsEmpty()) ids.Append(PMString(kIdSeparator, kFalse));
    ids.Append(id);
  }
  SetPageItemTag(pageRef, PMString(kStateKey),
                 serverState.IsEmpty() ? PMString(kPageStateNotKnown, kFalse) : serverState);
  SetPageItemTag(pageRef, PMString(kItemsKey), ids);
  SetPageItemTag(pageRef, PMString(kContentKey), PageContentState(document, page));
}

bool PageHasEditsNotSaved(const UIDRef& document, UID page) {
  const PMString recorded = Tag(document, page, kContentKey);
  return !recorded.IsEmpty() && recorded != PageContentState(document, page);
}

PMString RenditionPageState(const XMLReference& pageElement) {
  // An element of the page that neither is a server item nor holds one is no part of the server's
  // page (a frame a publish file adds that a save makes a server item of): it is left out, so that
  // a page built with it reads as the server's page all the same.
  Digest digest;
  InterfacePtr<IIDXMLElement> xml(pageElement.Instantiate());
  if (!xml) return digest.Text();
  digest.Add(xml->GetTagString());
  for (int32 i = 0; i < xml->GetAttributeCount(); ++i) {
    const WideString name = xml->GetAttributeNameAt(i);
    if (name == WideString("Number")) continue;
    digest.Add(name);
    digest.Add(xml->GetAttributeValueAt(i));
  }
  digest.Add(std::string("("));
  for (int32 i = 0; i < xml->GetChildCount(); ++i) {
    const XMLReference child = xml->GetNthChild(i);
    ServerIdList ids;
    ServerIdLookup seen;
    AddIds(child, &ids, &seen);
    const bool serverItem = !PMString(GetXmlAttributeValue(child, WideString("QuorvaneID"), WideString())).IsEmpty();
    if (!serverItem && ids.empty()) continue;
    AddElement(digest, child);
    digest.Add(GetXmlElementText(child));
  }
  digest.Add(std::string(")"));
  return digest.Text();
}

ServerIdList RenditionItemIds(const XMLReference& pageElement) {
  ServerIdList ids;
  ServerIdLookup seen;
  AddIds(pageElement, &ids, &seen);
  return ids;
}
