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
#include "document_helpers/XmlHelpers.h"
#include "document_builder/PublishLog.h"
#include "document_helpers/TextFrameLinks.h"
#include "page_builder/PageContentBuilder.h"
#include "page_builder/PageItemHelpers.h"
#include "page_builder/PublishNumbers.h"
#include "page_builder/TextFrameOptions.h"
#include "document_helpers/LayerHelpers.h"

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

// How a Flow is named in the log: its place among the Flow children of its Flows element, and its
// Name or QuorvaneID when it has one.
PMString FlowName(const XMLReference& flow, int32 number) {
  PMString label = Plain("Flow ");
  label.AppendNumber(number);
  InterfacePtr<IIDXMLElement> xml(flow.Instantiate());
  return ElementNamed(label, xml.get());
}

// The master as the publish file names it: "prefix-base".
PMString MasterName(const FlowMaster& master) {
  PMString name(master.prefix);
  name.SetTranslatable(kFalse);
  name.Append(Plain("-"));
  name.Append(master.baseName);
  return name;
}

// Why a Flow's text went onto no page: the master is not named, the document lacks it, or it holds
// no frame on layer "flow"; "" when it has one.
PMString WhyNoFlowFrame(const UIDRef& document, const FlowMaster& master) {
  if (!master.present) return Plain("names no master (it needs MasterPrefix and MasterBase)");
  PMString why = Plain("names the master \"");
  why.Append(MasterName(master));
  if (FindMasterSpread(document, master.prefix, master.baseName).GetUID() == kInvalidUID)
    why.Append(Plain("\", which the document lacks"));
  else
    why.Append(Plain("\", which has no frame on layer \"flow\""));
  return why;
}

// A line in the run's log (when there is one) about a flow that stopped before its text fitted.
void LogFlowStop(PublishLog* log, const FlowMaster& master, const PMString& why) {
  if (!log) return;
  PMString message = Plain("The flow of master ");
  message.Append(MasterName(master));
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
  int32 number = 0;
  // A Flow whose text goes onto no page is an error of the run: its text stays only in the
  // document's XML structure.
  const auto placedNowhere = [&](const XMLReference& flow, const PMString& why) {
    if (!log) return;
    PMString message = FlowName(flow, number);
    message.Append(Plain(" "));
    message.Append(why);
    message.Append(Plain("; its text is placed on no page."));
    log->AddError(Plain("ReadFlows"), message);
  };
  for (const XMLReference& flow : children) {
    if (TagOf(flow) != WideString("Flow")) continue;
    ++number;
    InterfacePtr<IPageList> pages(document, kPageListIID);
    if (!pages) {
      placedNowhere(flow, Plain("has no page: the document's page list cannot be had"));
      continue;
    }
    // The first Flow starts on the first page, every later one on a new last page.
    const UID page = firstFlow ? pages->GetNthPageUID(0) : AddPage(document, -1, UIDRef());
    firstFlow = false;
    const FlowMaster master = ReadFlowMaster(flow);
    if (page == kInvalidUID) {
      placedNowhere(flow, Plain("has no page: none could be added"));
      continue;
    }
    if (!master.present) {
      placedNowhere(flow, WhyNoFlowFrame(document, master));
      continue;
    }
    ApplyMasterToPage(document, page, master.prefix, master.baseName);
    const UIDRef frame = OverrideMasterItemOnLayer(UIDList(UIDRef(document.GetDataBase(), page)), Plain("flow"));
    if (frame.GetUID() == kInvalidUID) {
      placedNowhere(flow, WhyNoFlowFrame(document, master));
      continue;
    }
    PageContentBuilder builder(unitsMm, useHighRes, publishFolder);
    builder.FillStory(frame, flow);
    if (log)
      for (const auto* reports : {&builder.PublishErrors(), &builder.Substitutions()})
        for (const PMString& error : *reports) log->AddError(Plain("Publish"), error);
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
    if (masterFrame.GetUID() == kInvalidUID) {
      LogFlowStop(log, master, Plain(" offers no frame on layer \"flow\" for a continuation page; the flow's further text "
                                     "is not placed."));
      return;
    }
    if (TakesNoText(masterFrame)) {
      LogFlowStop(log, master, Plain(": its flow frame takes no text; the flow's further text is not placed."));
      return;
    }
    const UIDRef next = AddFlowPage(document, master);
    if (next.GetUID() == kInvalidUID) {
      LogFlowStop(log, master, Plain(": no continuation page could be made; the flow's further text is not placed."));
      return;
    }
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
