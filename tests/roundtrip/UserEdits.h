// Changes a user makes through the host to what the builders made, where the builders cannot make
// the state a loss or a case needs (a style's tracking, ligatures and no-break, which no style
// reader reads; local formatting that takes back what a style sets, or that no Format carries).
#pragma once

#include <memory>

#include "CmdUtils.h"
#include "HostIds.h"
#include "ICommand.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "IObjectModel.h"
#include "IObjectStyles.h"
#include "IStyleAttributes.h"
#include "ITextAttributes.h"
#include "ITextModel.h"
#include "ITextStyles.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"

namespace roundtrip {

// Tracking, ligatures and no-break of a text style, as the host's attribute classes hold them.
constexpr uint32 kTrackingClass = 0x1B0B;
constexpr uint32 kLigaturesClass = 0x1B08;
constexpr uint32 kNoBreakClass = 0x1B24;

// Gives the paragraph or character style (by its manager) the tracking, ligatures and no-break
// through the host's style edit, every other attribute of the style kept.
inline ErrorCode GiveTrackingLigaturesNoBreak(const UIDRef& document, PMIID manager, const PMString& name, PMReal tracking,
                                              bool ligatures, bool noBreak) {
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  InterfacePtr<IStyleGroupManager> styles(doc ? doc->GetDocWorkSpace() : kInvalidUIDRef, manager);
  const UIDRef style(document.GetDataBase(), styles ? styles->FindByName(name) : kInvalidUID);
  InterfacePtr<INewStyleCmdData> present(style, kNewStyleCmdDataIID);
  InterfacePtr<IStyleAttributeList> presentAttributes(style, kTextStyleAttributesIID);
  if (!present || !presentAttributes) return kFailure;
  InterfacePtr<ICommand> edit(CmdUtils::CreateCommand(kEditTextStyleCmdBoss));
  InterfacePtr<IUIDData> target(edit, kUIDDataIID);
  InterfacePtr<INewStyleCmdData> info(edit, kNewStyleCmdDataIID);
  InterfacePtr<IStyleAttributeList> attributes(edit, kTextStyleAttributesIID);
  if (!edit || !target || !info || !attributes) return kFailure;
  target->Set(style);
  info->SetStyleInfo(present->GetBasedOn(), present->GetNextStyle(), present->GetName(), present->GetStyleType(), 0);
  const std::unique_ptr<AttributeBossList> kept(presentAttributes->CreateAttributeList());
  attributes->ApplyAttributes(kept.get());
  InterfacePtr<ITextAttrReal> trackingValue(
      static_cast<ITextAttrReal*>(CreateObject(ClassID(kTrackingClass), kAttrRealValueIID)));
  InterfacePtr<ITextAttrInt16> ligaturesValue(
      static_cast<ITextAttrInt16*>(CreateObject(ClassID(kLigaturesClass), kAttrBoolValueIID)));
  InterfacePtr<ITextAttrInt16> noBreakValue(static_cast<ITextAttrInt16*>(CreateObject(ClassID(kNoBreakClass), kAttrBoolValueIID)));
  if (!trackingValue || !ligaturesValue || !noBreakValue) return kFailure;
  trackingValue->Set(tracking);
  ligaturesValue->Set(ligatures ? 1 : 0);
  noBreakValue->Set(noBreak ? 1 : 0);
  AttributeBossList added;
  added.ApplyAttribute(trackingValue);
  added.ApplyAttribute(ligaturesValue);
  added.ApplyAttribute(noBreakValue);
  attributes->ApplyAttributes(&added);
  edit->SetItemList(UIDList(doc->GetDocWorkSpace()));
  return CmdUtils::ProcessCommand(edit);
}

// Applies local attributes (class and value text each) over a range of the frame's story, one
// command each, as a user's edits do.
inline ErrorCode ApplyLocalAttributes(const UIDRef& frame, int32 start, int32 length,
                                      std::initializer_list<std::pair<uint32, const char*>> attributes) {
  InterfacePtr<ITextUtils> text(UtilsBoss::QueryUtils<ITextUtils>());
  InterfacePtr<ITextModelCmds> commands(text ? text->GetStory(frame) : kInvalidUIDRef, kTextModelCmdsIID);
  if (!commands) return kFailure;
  for (const auto& [attribute, value] : attributes) {
    InterfacePtr<ICommand> apply(commands->ApplyAttributeCmd(start, length, attribute, PMString(value)));
    if (!apply || CmdUtils::ProcessCommand(apply) != kSuccess) return kFailure;
  }
  return kSuccess;
}

}  // namespace roundtrip
