// A Flow child of a Pages element: one page of frames whose flows are threaded on it, each flow
// whose text overflows then continued on further pages, made from the flow master.
#include "HostIds.h"
#include "IDocument.h"
#include "IHierarchy.h"
#include "ITextModel.h"
#include "InterfacePtr.h"
#include "page_builder/DocumentOperations.h"
#include "page_builder/PublishDocumentBuilderBase.h"
#include "document_helpers/XmlHelpers.h"
#include "page_builder/PageContentBuilder.h"
#include "page_builder/PageItemHelpers.h"
#include "page_builder/TextFrameOptions.h"

namespace {

// The frames of the thread that starts at the frame item: the item, then the item of each next
// text frame, in thread order.
UIDList ThreadOf(const UIDRef& first) {
  UIDList thread(first);
  InterfacePtr<ITextFrameColumn> column(QueryFrameColumnItem(first));
  if (!column) return thread;
  InterfacePtr<IFrameList> frames(column->GetFrameListRef(), kFrameListIID);
  const int32 most = frames ? frames->GetFrameCount() : 1;
  UID next = column->GetNextFrame();
  // A thread holds its story's frames once each: the walk never takes more than that.
  while (next != kInvalidUID && thread.Length() < most) {
    InterfacePtr<ITextFrameColumn> nextColumn(UIDRef(first.GetDataBase(), next), kTextFrameColumnIID);
    if (!nextColumn || nextColumn->GetFrameItemUID() == kInvalidUID) break;
    thread.Append(nextColumn->GetFrameItemUID());
    next = nextColumn->GetNextFrame();
  }
  return thread;
}

}  // namespace

void PageContentBuilder::BuildFlow(const UIDRef& document, const XMLReference& element) {
  const UID page = StartPage(document, element);
  if (page == kInvalidUID) return;
  const UIDRef pageRef(document.GetDataBase(), page);
  BuildPageItems(document, page, element);
  ThreadFlows();

  InterfacePtr<IHierarchy> pageHierarchy(pageRef, kHierarchyIID);
  InterfacePtr<IHierarchy> spread(pageHierarchy ? UIDRef(document.GetDataBase(), pageHierarchy->GetSpreadUID())
                                                : kInvalidUIDRef,
                                  kHierarchyIID);
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  if (!spread || !doc) return;

  PublishDocumentBuilderBase continuation(fLengthsInMillimetres, fHighResolution, fPublishFolder);
  UIDRef flowMaster = FindMasterSpread(document, PMString(ReadElementAttribute(element, "FlowMasterPrefix").value),
                                       PMString(ReadElementAttribute(element, "FlowMasterBase").value));
  if (!flowMaster.IsValid())
    flowMaster = FindMasterSpread(document, PMString(ReadElementAttribute(element, "MasterPrefix").value),
                                  PMString(ReadElementAttribute(element, "MasterBase").value));
  // One continuation page for every flow of the element: each flow starts its continuation there.
  UID continuationPage = kInvalidUID;
  const std::vector<UIDRef> heads = fThreadHeads;
  for (const UIDRef& head : heads) {
    const PMString flowName = GetItemTag(head, PMString("FlowName", kFalse));
    if (flowName.IsEmpty() || !TextFrameOverflows(head)) continue;
    const UIDList thread = ThreadOf(head);
    if (continuationPage == kInvalidUID) continuationPage = AddPage(document, -1, flowMaster);
    continuation.PlaceFlowPages(document, thread.GetRef(thread.Length() - 1), thread, element, flowName,
                                continuationPage, flowMaster);
  }
  // What stopped a continuation before its text fitted becomes one of this builder's publish errors.
  for (const PMString& stop : continuation.flowStops) AddPublishError(PMString("PlaceFlowPages", kFalse), stop);
}
