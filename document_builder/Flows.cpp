// Document-level flows: each Flow of a Flows element is one story poured into the "flow" frame of
// its master, overridden onto a page, and continued on new pages of the same master while its
// text overflows.
#include "HostIds.h"
#include "IPageLayout.h"
#include "ISpread.h"
#include "ITextModel.h"
#include "InterfacePtr.h"
#include "document_helpers/StringHelpers.h"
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

bool16 TakesNoText(const UIDRef& frame) {
  InterfacePtr<ITextFrameColumn> column(QueryFrameColumnItem(frame));
  return column && column->TakesNoText() ? kTrue : kFalse;
}

// The item the master spread holds on the layer (case ignored), the one a new page of the master
// gets; kInvalidUIDRef when the master is missing or holds none.
UIDRef MasterItemOnLayer(const UIDRef& masterSpread, const PMString& layer) {
  InterfacePtr<ISpread> spread(masterSpread, kSpreadIID);
  if (!spread) return kInvalidUIDRef;
  for (int32 page = 0; page < spread->GetNumPages(); ++page) {
    UIDList items(masterSpread.GetDataBase());
    spread->GetItemsOnPage(page, &items);
    for (int32 i = 0; i < items.Length(); ++i)
      if (GetPageItemLayerName(items.GetRef(i)).IsEqual(layer, kFalse)) return items.GetRef(i);
  }
  return kInvalidUIDRef;
}

// How a Flow is named in the log: its place among the Flow children of its Flows element, and its
// Name or QuorvaneID when it has one.
PMString FlowName(const XMLReference& flow, int32 number) {
  PMString label = NonTranslatable("Flow ");
  label.AppendNumber(number);
  InterfacePtr<IIDXMLElement> xml(flow.Instantiate());
  return ElementNamed(label, xml.get());
}

PMString MasterName(const FlowMaster& master) { return MasterSpreadName(master.prefix, master.baseName); }

// Why a Flow's text went onto no page: the master is not named, the document lacks it, or it holds
// no frame on layer "flow"; "" when it has one.
PMString WhyNoFlowFrame(const UIDRef& document, const FlowMaster& master) {
  if (!master.present) return NonTranslatable("names no master (it needs MasterPrefix and MasterBase)");
  PMString why = NonTranslatable("names the master \"");
  why.Append(MasterName(master));
  if (FindMasterSpread(document, master.prefix, master.baseName).GetUID() == kInvalidUID)
    why.Append(NonTranslatable("\", which the document lacks"));
  else
    why.Append(NonTranslatable("\", which has no frame on layer \"flow\""));
  return why;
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
    message.Append(NonTranslatable(" "));
    message.Append(why);
    message.Append(NonTranslatable("; its text is placed on no page."));
    log->AddError(NonTranslatable("ReadFlows"), message);
  };
  for (const XMLReference& flow : children) {
    if (TagOf(flow) != WideString("Flow")) continue;
    ++number;
    InterfacePtr<IPageList> pages(document, kPageListIID);
    if (!pages) {
      placedNowhere(flow, NonTranslatable("has no page: the document's page list cannot be had"));
      continue;
    }
    // The first Flow starts on the first page, every later one on a new last page.
    const UID page = firstFlow ? pages->GetNthPageUID(0) : AddPage(document, -1, UIDRef());
    firstFlow = false;
    const FlowMaster master = ReadFlowMaster(flow);
    if (page == kInvalidUID) {
      placedNowhere(flow, NonTranslatable("has no page: none could be added"));
      continue;
    }
    if (!master.present) {
      placedNowhere(flow, WhyNoFlowFrame(document, master));
      continue;
    }
    ApplyMasterToPage(document, page, master.prefix, master.baseName);
    const UIDRef frame = OverrideMasterItemOnLayer(UIDList(UIDRef(document.GetDataBase(), page)), NonTranslatable("flow"));
    if (frame.GetUID() == kInvalidUID) {
      placedNowhere(flow, WhyNoFlowFrame(document, master));
      continue;
    }
    PageContentBuilder builder(unitsMm, useHighRes, publishFolder);
    builder.FillStory(frame, flow);
    if (log)
      for (const auto* reports : {&builder.PublishErrors(), &builder.Substitutions()})
        for (const PMString& error : *reports) log->AddError(NonTranslatable("Publish"), error);
    ApplyFlowMasters(document, frame, flow);
  }
  for (const XMLReference& footnotes : children)
    if (TagOf(footnotes) == WideString("Footnotes")) ReadFlowFootnotes(document, footnotes);
}

void PublishDocumentBuilder::ApplyFlowMasters(const UIDRef& document, const UIDRef& frame,
                                              const XMLReference& flowElement) {
  const FlowMaster master = ReadFlowMaster(flowElement);
  if (!master.present) return;
  ContinueOnMasterPages(document, frame, FindMasterSpread(document, master.prefix, master.baseName), NonTranslatable("flow"),
                        NonTranslatable("The flow of master ") + MasterName(master), "the flow's further text", "ApplyFlowMasters");
}

void PublishDocumentBuilder::ContinueOnMasterPages(const UIDRef& document, UIDRef last, const UIDRef& master,
                                                   const PMString& layer, const PMString& what, const char* further,
                                                   const char* function) {
  const auto stop = [&](const PMString& why) {
    if (log) log->AddError(NonTranslatable(function), what + why);
  };
  const PMString frameName = layer + NonTranslatable(" frame");
  for (int32 added = 0; TextFrameOverflows(last); ++added) {
    if (added >= maxFlowPages) {
      PMString why = NonTranslatable(" still overflows after ");
      why.AppendNumber(maxFlowPages);
      why.Append(NonTranslatable(" continuation pages; its further text is not placed."));
      return stop(why);
    }
    const UIDRef masterFrame = MasterItemOnLayer(master, layer);
    if (masterFrame.GetUID() == kInvalidUID)
      return stop(NonTranslatable(" offers no frame on layer \"") + layer + NonTranslatable("\" for a continuation page; ") + NonTranslatable(further) +
                  NonTranslatable(" is not placed."));
    const UID page = AddPage(document, -1, master);
    const UIDRef next =
        page == kInvalidUID ? kInvalidUIDRef : OverrideMasterItemOnLayer(UIDList(UIDRef(document.GetDataBase(), page)), layer);
    if (next.GetUID() == kInvalidUID) {
      if (page != kInvalidUID) DeletePage(page, document);
      return stop(NonTranslatable(": no continuation page could be made; ") + NonTranslatable(further) + NonTranslatable(" is not placed."));
    }
    LinkTextFrames(last, next);
    // Whether a frame takes any of the text left is known once that text reaches it: the master's
    // empty frame tells only whether a line of body text would fit, and the text left may be set
    // smaller (footnotes in a frame one note line high) or be a table taller than the frame. A
    // frame that takes nothing would never take it: its page goes again, so that the text ends on
    // its last page.
    if (TakesNoText(next)) {
      DeletePage(page, document);
      if (TakesNoText(masterFrame))
        return stop(NonTranslatable(": its ") + frameName + NonTranslatable(" takes no text; ") + NonTranslatable(further) +
                    NonTranslatable(" is not placed."));
      return stop(NonTranslatable(": its ") + frameName + NonTranslatable(" takes nothing of the text that is left; that text is not placed."));
    }
    last = next;
  }
}
