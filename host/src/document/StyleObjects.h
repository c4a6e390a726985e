// The style objects of the document model (private to it): the swatch utility and a swatch's
// rendering data, style attribute values and lists, the style edit commands, the document font
// manager and the language lists. Their implementations are numbered here, apart from the rest of
// the document model's.
#pragma once

#include <string>

#include "DocumentImpls.h"

namespace host::doc {

enum StyleObjectImplId : uint32 {
  kSwatchUtilsImpl = 60750,
  kSwatchRenderingDataImpl,
  kAttrRuleWidthImpl,
  kAttrInt32Impl,
  kAttrUIDImpl,
  kAttrStrokeTypeImpl,
  kAttrTabStopsImpl,
  kStyleAttributeListImpl,
  kStyleInformationImpl,
  kEditStyleCmdImpl,
  kDocFontMgrImpl,
  kLanguageListImpl,
  kApplicationLanguageListImpl,
  kAddLanguageCmdImpl,
  kLanguageDataImpl,
};

// The attributes a create-style or edit-style command carries (its IStyleAttributeList), as a
// style keeps them.
StyleAttributes CommandStyleAttributes(const IPMUnknown* command);

// The kind of value of an attribute class of styles; false for a class the host's table lacks.
bool StyleAttributeKind(uint32 attributeClass, AttrKind* kind);

// Whether the application has installed the font family; a family a document adds that it has
// not is marked missing.
bool IsInstalledFontFamily(const std::u16string& name);
// The language list of a new document: "English: USA".
void AddDefaultLanguages(Model& m);

void RegisterSwatchUtilityImpls(Registrar& r);
void RegisterStyleAttributeImpls(Registrar& r);
void RegisterFontAndLanguageImpls(Registrar& r);

}  // namespace host::doc
