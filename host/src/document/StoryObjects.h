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
// Gives each style list of a document read from a file its root style, first in the list: the
// style of the root's name moves to the front, or a new one is made there when the file lists
// none (the object styles' root is "[None]"). A style manager's root is the first of its list, so
// without this the first style made afterwards would become every later style's root.
void EnsureRootStyles(Model& m);

// The character that holds an anchored object, a text variable's instance; and a table's anchor.
constexpr char16_t kTextChar_ObjectReplacement = 0xFFFC;
constexpr char16_t kTextChar_TableAnchor = 0x0016;

// A name not yet used by the named objects of the list: the name, else the name and " 2", " 3" ...
std::u16string UniqueName(const Model& m, const std::vector<UID>& list, const std::u16string& name);

}  // namespace host::doc
