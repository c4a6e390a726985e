// The story objects of the document model (private to it): hyperlinks, paragraph and character
// styles, text variables, tables and anchored-object settings. Their implementations are
// numbered here, apart from the rest of the document model's.
#pragma once

#include <string>

#include "DocumentImpls.h"

namespace host::doc {

enum StoryObjectImplId : uint32 {
  kHyperlinkUtilsImpl = 60400,
  kHyperlinkTableImpl,
  kNewHyperlinkObjectCmdImpl,
  kParaStyleManagerImpl,
  kCharStyleManagerImpl,
  kTableStyleManagerImpl,
  kCellStyleManagerImpl,
  kStyleInfoImpl,
  kNewStyleCmdDataImpl,
  kCreateStyleCmdImpl,
  kTableStyleUtilsImpl,
  kFontFamilyListImpl,
  kFontUtilsImpl,
  kTextVariableTableImpl,
  kTextVariableTextImpl,
  kTextVariableInstanceImpl,
  kTextVariableUtilsImpl,
  kTextResourceCmdImpl,
  kRangeDataImpl,
  kAnchoredObjectDataImpl,
  kAnchoredFrameDataImpl,
  kAnchoredObjectSettingsImpl,
  kCreateAnchoredObjectCmdImpl,
  kInsertBreakCharacterCmdImpl,
  kTableCmdImpl,
  kTableUtilsImpl,
  kTableModelImpl,
  kTableGeometryImpl,
  kCellStyleUtilsImpl,
  kTableAttrIntImpl,
  kTableAttrRealImpl,
  kTableAttrReportImpl,
  kTableAttrListDataImpl,
  kRowRangeDataImpl,
  kTableAttrCmdImpl,
  kInsertVariableInstanceCmdImpl,
};

void RegisterHyperlinkImpls(Registrar& r);
void RegisterTextResourceImpls(Registrar& r);
void RegisterAnchoredObjectImpls(Registrar& r);
void RegisterTableImpls(Registrar& r);
// The root styles of a new document: "[No Paragraph Style]", character "[None]", "[Basic Table]"
// and cell "[None]".
void AddDefaultTextStyles(Model& m);

// The character that holds an anchored object, a text variable's instance; and a table's anchor.
constexpr char16_t kTextChar_ObjectReplacement = 0xFFFC;
constexpr char16_t kTextChar_TableAnchor = 0x0016;

// A name not yet used by the named objects of the list: the name, else the name and " 2", " 3" ...
std::u16string UniqueName(const Model& m, const std::vector<UID>& list, const std::u16string& name);

}  // namespace host::doc
