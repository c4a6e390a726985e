/*
 * Answers questions about the thread behind a text frame item and empties its story. The page item
 * leads through its graphic-frame data to its text frame, and that frame leads to its frame list
 * or its text model. Frames found in the list are turned back into page items by climbing the
 * hierarchy, so callers of the thread queries pass and receive page items. No state is kept
 * between calls.
 */
#include "document_helpers/TextFrameThreads.h"

#include "CmdUtils.h"
#include "HostIds.h"
#include "ICommand.h"
#include "IHierarchy.h"
#include "IPageItem.h"
#include "ITextModel.h"
#include "InterfacePtr.h"

namespace {

// The text frame of a text frame item (its first child's text frame), with a reference.
ITextFrameColumn* QueryTextFrame(const UIDRef& item) {
  InterfacePtr<IGraphicFrameData> frameData(item, kGraphicFrameDataIID);
  if (!frameData || frameData->GetTextContentUID() == kInvalidUID) return nullptr;
  return static_cast<ITextFrameColumn*>(
      InstantiateUIDRef(UIDRef(item.GetDataBase(), frameData->GetTextContentUID()), kTextFrameColumnIID));
}

UIDRef OwnerOfFrame(IDataBase* db, UID frame) {
  InterfacePtr<ITextFrameColumn> column(db, frame, kTextFrameColumnIID);
  return GetFrameOwnerItem(column.get(), 1);
}

}  // namespace

bool16 StorySpansSeveralFrames(const UIDRef& item) {
  InterfacePtr<ITextFrameColumn> frame(QueryTextFrame(item));
  InterfacePtr<IFrameList> frames(frame ? frame->GetFrameListRef() : UIDRef(), kFrameListIID);
  if (!frames || frame->IsAloneInThread()) return kFalse;
  return frames->GetFrameCount() > 1 ? kTrue : kFalse;
}

bool16 DeleteFrameStoryText(const UIDRef& item) {
  InterfacePtr<ITextFrameColumn> frame(QueryTextFrame(item));
  if (!frame) return kFalse;
  const UIDRef story(item.GetDataBase(), frame->GetTextModelUID());
  InterfacePtr<ITextModel> model(story, kTextModelIID);
  InterfacePtr<ITextModelCmds> commands(story, kTextModelCmdsIID);
  if (!model || !commands) return kFalse;
  // The count leaves out the story's final character: a total length of 6 deletes 5 characters
  // from position 0. A length of 1 asks for 0 characters, and the result is then whatever the
  // command reports.
  InterfacePtr<ICommand> erase(commands->DeleteCmd(0, model->TotalLength() - 1));
  return erase && CmdUtils::ProcessCommand(erase) == kSuccess ? kTrue : kFalse;
}

UIDRef GetFirstFrameOfStory(const UIDRef& item) {
  InterfacePtr<ITextFrameColumn> frame(QueryTextFrame(item));
  InterfacePtr<IFrameList> frames(frame ? frame->GetFrameListRef() : UIDRef(), kFrameListIID);
  if (!frames || frames->GetFrameCount() < 1) return UIDRef();
  // The caller's own reference comes back here, without a climb through the hierarchy.
  if (frame->IsFirstInThread()) return item;
  return OwnerOfFrame(item.GetDataBase(), frames->GetNthFrameUID(0));
}

UIDRef GetPreviousFrameInThread(const UIDRef& item) {
  InterfacePtr<ITextFrameColumn> frame(QueryTextFrame(item));
  InterfacePtr<IFrameList> frames(frame ? frame->GetFrameListRef() : UIDRef(), kFrameListIID);
  if (!frames) return UIDRef();
  const int32 index = frames->GetFrameIndex(::GetUID(frame.get()));
  // Position 0 has no frame before it, and a negative index must not reach the list either. Index
  // 2 goes on to frame 1.
  if (index <= 0) return UIDRef();
  return OwnerOfFrame(item.GetDataBase(), frames->GetNthFrameUID(index - 1));
}

UIDRef GetFrameOwnerItem(const ITextFrameColumn* frame, int16) {
  if (!frame) return UIDRef();
  InterfacePtr<IHierarchy> level(frame, kHierarchyIID);
  // The hierarchy is at most a few levels deep; the bound keeps a damaged one from looping.
  for (int depth = 0; level && depth < 1000; ++depth) {
    InterfacePtr<IGraphicFrameData> frameData(level, kGraphicFrameDataIID);
    if (frameData) return ::GetUIDRef(level.get());
    // The parent arrives with a reference that the smart pointer takes over while it lets go of
    // the level below; a null parent ends the loop.
    level.reset(level->QueryParent());
  }
  return UIDRef();
}
