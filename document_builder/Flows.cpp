// Document-level flows: each Flow of a Flows element is one story poured into the "flow" frame of
// its master, overridden onto a page, and continued on new pages of the same master while its
// text overflows.
#include "HostIds.h"
#include "IPageLayout.h"
#include "ISpread.h"
#include "ITextModel.h"
#include "InterfacePtr.h"
#include "page_builder/DocumentOperations.h"
#include "UtilsBoss.h"
#include "document_builder/PublishDocumentBuilder.h"
#include "base/XmlHelpers.h"
#include "document_builder/PublishLog.h"
#include "base/TextFrameLinks.h"
#include "page_builder/PageContentBuilder.h"
#include "page_builder/PageItemHelpers.h"
#include "page_builder/TextFrameOptions.h"
#include "base/LayerHelpers.h"

namespace {

PMString Plain(const char* text) { return PMString(text, kFalse); }

// The master that a Flow element names; both names must be there.
struct FlowMaster {
  bool present = false;
  PMString prefix;
  PMString baseName;
};

FlowMaster ReadFlowMaster(const XMLReference& flow) {
  const ElementAttribute prefix = ReadElementAttribute(flow, "MasterPrefix");
  const ElementAttribute base = ReadElementAttribute(flow, "MasterBase");
  FlowMaster master;
  master.present = prefix.present && base.present;
  master.prefix = PMString(prefix.value);
  master.baseName = PMString(base.value);
  return master;
}

// A new last page of the master, and the master's "flow" frame overridden onto it;
// kInvalidUIDRef when the page cannot be made or the master has no such frame.
UIDRef AddFlowPage(const UIDRef& document, const FlowMaster& master) {
  const UID page = AddPage(document, -1, UIDRef());
  if (page == kInvalidUID) return kInvalidUIDRef;
  ApplyMasterToPage(document, page, master.prefix, master.baseName);
  return OverrideMasterItemOnLayer(UIDList(UIDRef(document.GetDataBase(), page)), Plain("flow"));
}

bool16 TakesNoText(const UIDRef& frame) {
  InterfacePtr<ITextFrameColumn> column(QueryFrameColumnItem(frame));
  return column && column->TakesNoText() ? kTrue : kFalse;
}

// The text frame the master holds on layer "flow" (case ignored), the one a new page of the master
// gets; kInvalidUIDRef when the master is missing or holds none.
UIDRef MasterFlowFrame(const UIDRef& document, const FlowMaster& master) {
  const UIDRef spreadRef = FindMasterSpread(document, master.prefix, master.baseName);
  InterfacePtr<ISpread> spread(spreadRef, kSpreadIID);
  if (!spread) return kInvalidUIDRef;
  for (int32 page = 0; page < spread->GetNumPages(); ++page) {
    UIDList items(document.GetDataBase());
    spread->GetItemsOnPage(page, &items);
    for (int32 i = 0; i < items.Length(); ++i)
      if (GetPageItemLayerName(items.GetRef(i)).IsEqual(Plain("flow"), kFalse)) return items.GetRef(i);
  }
  return kInvalidUIDRef;
}

// A line in the run's log (when there is one) about a flow that stopped before its text fitted.
void LogFlowStop(PublishLog* log, const FlowMaster& master, const PMString& why) {
  if (!log) return;
  PMString message = Plain("The flow of master ");
  message.Append(master.prefix);
  message.Append(Plain("-"));
  message.Append(master.baseName);
  message.Append(why);
  log->AddError(Plain("ApplyFlowMasters"), message);
}

}  // namespace

void PublishDocumentBuilder::ReadFlows(const UIDRef& document, const XMLReference& element) {
  ForEachTagged(element, WideString("Flows"), [&](const XMLReference& flows) { ReadFlowsElement(document, flows); });
}

void PublishDocumentBuilder::ReadFlowsElement(const UIDRef& document, const XMLReference& element) {
  const K2Vector<XMLReference> children = ElementChildren(element);
  bool firstFlow = true;
  for (const XMLReference& flow : children) {
    if (TagOf(flow) != WideString("Flow")) continue;
    InterfacePtr<IPageList> pages(document, kPageListIID);
    if (!pages) continue;
    // The first Flow starts on the first page, every later one on a new last page.
    const UID page = firstFlow ? pages->GetNthPageUID(0) : AddPage(document, -1, UIDRef());
    firstFlow = false;
    const FlowMaster master = ReadFlowMaster(flow);
    if (!master.present || page == kInvalidUID) continue;
    ApplyMasterToPage(document, page, master.prefix, master.baseName);
    const UIDRef frame = OverrideMasterItemOnLayer(UIDList(UIDRef(document.GetDataBase(), page)), Plain("flow"));
    if (frame.GetUID() == kInvalidUID) continue;
    PageContentBuilder builder(unitsMm, useHighRes, publishFolder);
    builder.FillStory(frame, flow);
    ApplyFlowMasters(document, frame, flow);
  }
  for (const XMLReference& footnotes : children)
    if (TagOf(footnotes) == WideString("Footnotes")) ReadFlowFootnotes(document, footnotes);
}

void PublishDocumentBuilder::ApplyFlowMasters(const UIDRef& document, const UIDRef& frame,
                                              const XMLReference& flowElement) {
  const FlowMaster master = ReadFlowMaster(flowElement);
  if (!master.present) return;
  UIDRef last = frame;
  for (int32 added = 0; TextFrameOverflows(last); ++added) {
    if (added >= maxFlowPages) {
      PMString why = Plain(" still overflows after ");
      why.AppendNumber(maxFlowPages);
      why.Append(Plain(" continuation pages; its further text is not placed."));
      LogFlowStop(log, master, why);
      return;
    }
    // Tested before a page is added: a master whose "flow" frame takes no text would only add
    // empty pages.
    const UIDRef masterFrame = MasterFlowFrame(document, master);
    if (masterFrame.GetUID() == kInvalidUID) return;  // the master offers no "flow" frame: nothing to thread
    if (TakesNoText(masterFrame)) {
      LogFlowStop(log, master, Plain(": its flow frame takes no text; the flow's further text is not placed."));
      return;
    }
    const UIDRef next = AddFlowPage(document, master);
    if (next.GetUID() == kInvalidUID) return;
    LinkTextFrames(last, next);
    // A frame that takes nothing of what is left (a table taller than the frame) would never take
    // it: its page goes again, so that the flow ends on its last page of text.
    if (TakesNoText(next)) {
      InterfacePtr<IPageUtils> pageUtils(UtilsBoss::QueryUtils<IPageUtils>());
      const UID page = pageUtils ? pageUtils->GetOwnerPageUID(next) : kInvalidUID;
      if (page != kInvalidUID) DeletePage(page, document);
      LogFlowStop(log, master, Plain(": its flow frame takes nothing of the text that is left; that text is not placed."));
      return;
    }
    last = next;
  }
}
