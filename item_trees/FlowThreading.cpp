/*
 * Threads the text frames of one flow, going from a server id to a flow name to a sorted list of
 * frames. The id is first turned into a selection, and the item read back from that selection
 * supplies the flow name that picks frames out of the given document. Each early return comes
 * before the first link, so a flow is either not touched or walked to its last frame.
 */
#include "item_trees/FlowThreading.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "HostIds.h"
#include "IDocument.h"
#include "IPageItem.h"
#include "ISelection.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "WideString.h"
#include "document_helpers/TextFrameLinks.h"
#include "plugin_frame/ISelectionSuite.h"
#include "item_trees/PageItemCollections.h"
#include "document_helpers/StringHelpers.h"

namespace {

// A frame of the flow: its position and the frame. Ordered by position, then database, then UID.
struct FlowFrame {
  int32 position;
  UIDRef frame;
};

// The tie-breaks matter because std::sort does not keep the order of equal elements. Positions 2,
// 1, 2 with UIDs 30, 40, 10 in one database give UIDs 40, 10, 30. Database addresses are compared
// as integers, since ordering unrelated pointers with "<" is unspecified.
bool Precedes(const FlowFrame& a, const FlowFrame& b) {
  if (a.position != b.position) return a.position < b.position;
  const auto dbA = reinterpret_cast<uintptr_t>(a.frame.GetDataBase());
  const auto dbB = reinterpret_cast<uintptr_t>(b.frame.GetDataBase());
  if (dbA != dbB) return dbA < dbB;
  return a.frame.GetUID().Get() < b.frame.GetUID().Get();
}

// An item without a tag store reads like one whose tag is empty, so callers need no separate
// check.
PMString TagOf(const UIDRef& item, const char* key) {
  InterfacePtr<ITagStore> tags(item, kTagStoreIID);
  return tags ? tags->GetTag(PMString(key)) : PMString();
}

}  // namespace

void LinkFlowTextFrames(PMString serverId, IDocument* document) {
  const ServerIdList ids{serverId};
  SelectPageItemsByServerIds(&ids, 0);

  // The flow is threaded only when exactly one page item carries the server id.
  InterfacePtr<ISelectionUtils> selectionUtils(UtilsBoss::QueryUtils<ISelectionUtils>());
  if (!selectionUtils) return;
  InterfacePtr<ISelectionSuite> suite(static_cast<ISelectionSuite*>(selectionUtils->QuerySuite(IID_ISELECTIONSUITE)));
  if (!suite || suite->IsSelectionEmpty()) return;
  const UIDList selected = suite->GetSelectedItems();
  if (selected.Length() != 1) return;

  InterfacePtr<ITagStore> selectedTags(selected.GetRef(0), kTagStoreIID);
  if (!selectedTags || !document) return;
  const PMString flowName = selectedTags->GetTag(PMString("FlowName"));
  if (flowName.IsEmpty()) return;

  const UIDList flow = FilterPageItemsByFlowName(CollectDocumentPageItems(::GetUIDRef(document), kFalse), flowName);
  std::vector<FlowFrame> frames;
  for (int32 i = 0; i < flow.Length(); ++i)
    frames.push_back({WideStringToInt(WideString(TagOf(flow.GetRef(i), "FlowOrder"))), flow.GetRef(i)});
  if (frames.size() < 2) return;  // a flow of one frame is neither threaded nor fitted
  std::sort(frames.begin(), frames.end(), Precedes);

  InterfacePtr<IFrameContentUtils> fitting(UtilsBoss::QueryUtils<IFrameContentUtils>());
  for (size_t i = 0; i < frames.size(); ++i) {
    const UIDRef& frame = frames[i].frame;
    // The last frame has no successor, so three frames get two links. Linking precedes fitting
    // because the thread decides which text the frame holds.
    if (i + 1 < frames.size()) LinkTextFrames(frame, frames[i + 1].frame);
    if (fitting && TagOf(frame, "FitFrame").IsEqual(PMString("True"), kFalse))
      fitting->FitFrameToContent(UIDList(frame));
  }
}
