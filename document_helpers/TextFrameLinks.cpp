#include "document_helpers/TextFrameLinks.h"

#include "CmdUtils.h"
#include "HostIds.h"
#include "IPageItem.h"
#include "ITextModel.h"
#include "InterfacePtr.h"
#include "UIDList.h"
#include "UtilsBoss.h"
#include "WideString.h"

namespace {

// The text frame of a text frame item (through its frame data); null when it has none.
ITextFrameColumn* QueryTextFrame(const UIDRef& item) {
  InterfacePtr<IGraphicFrameData> frameData(item, kGraphicFrameDataIID);
  if (!frameData) return nullptr;
  const UID column = frameData->GetTextContentUID();
  if (column == kInvalidUID) return nullptr;
  return static_cast<ITextFrameColumn*>(InstantiateUIDRef(UIDRef(item.GetDataBase(), column), kTextFrameColumnIID));
}

}  // namespace

void LinkTextFrames(const UIDRef& first, const UIDRef& second) {
  InterfacePtr<ITextFrameColumn> firstFrame(QueryTextFrame(first));
  InterfacePtr<ITextFrameColumn> secondFrame(QueryTextFrame(second));
  if (!firstFrame || !secondFrame) return;
  const UIDRef firstStory(first.GetDataBase(), firstFrame->GetTextModelUID());
  const UIDRef secondStory(second.GetDataBase(), secondFrame->GetTextModelUID());
  InterfacePtr<ITextModel> firstText(firstStory, kTextModelIID);
  InterfacePtr<ITextModel> secondText(secondStory, kTextModelIID);
  if (!firstText || !secondText) return;

  // The second story's text goes to the end of the first story before the frames are threaded.
  // Frames of one story already share their text: there is nothing to move.
  if (secondText->TotalLength() > 1 && firstStory != secondStory) {
    InterfacePtr<ITextUtils> textUtils(UtilsBoss::QueryUtils<ITextUtils>());
    if (!textUtils) return;
    InterfacePtr<ICommand> merge(textUtils->CreateMergeStoriesCmd(secondStory, firstStory, 0));
    if (!merge) return;
    // Each story's paragraphs stay paragraphs: the first story's last paragraph ends with a
    // return of its own before the second's text follows it, and the end-of-story character,
    // which ends the second story's last paragraph now, takes that paragraph's style.
    const int32 firstEnd = firstText->TotalLength() - 1;
    const PMString lastStyle = secondText->GetParagraphStyleAt(secondText->TotalLength() - 1);
    InterfacePtr<ITextModelCmds> commands(firstStory, kTextModelCmdsIID);
    if (firstEnd > 0) {
      if (!commands) return;
      InterfacePtr<ICommand> end(commands->InsertCmd(firstEnd, WideString(std::u16string(1, kTextChar_CR))));
      if (!end || CmdUtils::ProcessCommand(end) != kSuccess) return;
    }
    if (CmdUtils::ProcessCommand(merge) != kSuccess) return;
    if (commands && firstText->GetParagraphStyleAt(firstText->TotalLength() - 1) != lastStyle) {
      InterfacePtr<ICommand> style(commands->ApplyParagraphStyleCmd(firstText->TotalLength() - 1, 1, lastStyle));
      if (style) CmdUtils::ProcessCommand(style);
    }
  }

  InterfacePtr<ICommand> link(CmdUtils::CreateCommand(kLinkTextFramesCmdBoss));
  if (!link) return;
  UIDList frames(first.GetDataBase());
  frames.Append(::GetUIDRef(firstFrame).GetUID());
  frames.Append(::GetUIDRef(secondFrame).GetUID());
  link->SetItemList(frames);
  CmdUtils::ProcessCommand(link);
}

bool16 CanUnlinkTextFrame(const UIDRef& pageItem) {
  InterfacePtr<ITextFrameColumn> frame(QueryTextFrame(pageItem));
  if (!frame) return kFalse;
  InterfacePtr<IFrameList> frameList(frame->GetFrameListRef(), kFrameListIID);
  if (!frameList) return kFalse;
  return frame->IsAloneInThread() ? kFalse : kTrue;
}

void UnlinkTextFrame(const UIDRef& pageItem) {
  InterfacePtr<IGraphicFrameData> frameData(pageItem, kGraphicFrameDataIID);
  if (!frameData || frameData->GetTextContentUID() == kInvalidUID) return;
  InterfacePtr<ICommand> unlink(CmdUtils::CreateCommand(kUnlinkTextFrameCmdBoss));
  if (!unlink) return;
  unlink->SetItemList(UIDList(UIDRef(pageItem.GetDataBase(), frameData->GetTextContentUID())));
  CmdUtils::ProcessCommand(unlink);
}
