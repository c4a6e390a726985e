// Continuation of a Pages-level flow: while the last frame of a thread overflows, the thread goes
// on into the frames a following page offers under the flow's name (its own, or those its master
// shows, overridden onto it), or into copies of the thread's frames made on it, page after page.
#include <algorithm>
#include <cmath>

#include "CmdUtils.h"
#include "HostIds.h"
#include "ICommand.h"
#include "IGeometry.h"
#include "IHierarchy.h"
#include "ILayer.h"
#include "IMasterItems.h"
#include "IPageItem.h"
#include "IPageLayout.h"
#include "ISpread.h"
#include "ITextModel.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "page_builder/DocumentOperations.h"
#include "page_builder/PublishDocumentBuilderBase.h"
#include "document_helpers/TextFrameLinks.h"
#include "page_builder/PageItemHelpers.h"
#include "page_builder/TextFrameOptions.h"
#include "document_helpers/StringHelpers.h"

namespace {

PMRect PasteboardBounds(const UIDRef& object) {
  InterfacePtr<IGeometry> geometry(object, kGeometryIID);
  return geometry ? geometry->GetBoundsInPasteboard() : PMRect();
}

UID SpreadOfPage(const UIDRef& page) {
  InterfacePtr<IHierarchy> hierarchy(page, kHierarchyIID);
  return hierarchy ? hierarchy->GetSpreadUID() : kInvalidUID;
}

// A text frame item whose flow name (its "FlowName" tag) is the flow's, case ignored.
bool IsFrameOfFlow(const UIDRef& item, const PMString& flowName) {
  InterfacePtr<ITextFrameColumn> column(QueryFrameColumnItem(item));
  return column && EqualWideStrings(WideString(GetItemTag(item, PMString("FlowName", kFalse))), WideString(flowName),
                                    kFalse);
}

UIDList FramesOfFlow(const UIDList& items, const PMString& flowName) {
  UIDList frames(items.GetDataBase());
  for (int32 i = 0; i < items.Length(); ++i)
    if (IsFrameOfFlow(items.GetRef(i), flowName)) frames.Append(items.At(i));
  return frames;
}

// The items the page shows from its master spread: those of the master page at the page's place
// in its spread (the master's last page for pages beyond).
UIDList MasterItemsOfPage(const UIDRef& page) {
  IDataBase* db = page.GetDataBase();
  UIDList items(db);
  InterfacePtr<IPage> pageData(page, kPageIID);
  InterfacePtr<ISpread> spread(UIDRef(db, SpreadOfPage(page)), kSpreadIID);
  if (!pageData || !spread) return items;
  InterfacePtr<ISpread> master(UIDRef(db, pageData->GetMasterSpreadUID()), kSpreadIID);
  if (!master || master->GetNumPages() < 1) return items;
  master->GetItemsOnPage(std::min(spread->GetPageIndex(page.GetUID()), master->GetNumPages() - 1), &items);
  return items;
}

// The frames the page offers under the flow's name, in layer and hierarchy order: its own text
// frames of the flow, else, when its master shows frames of the flow, the overrides of the
// master's items on the page that are frames of the flow (the override takes every master item of
// the page).
UIDList FlowFramesOnPage(const UIDRef& page, const PMString& flowName) {
  InterfacePtr<ISpread> spread(UIDRef(page.GetDataBase(), SpreadOfPage(page)), kSpreadIID);
  if (!spread) return UIDList(page.GetDataBase());
  UIDList items(page.GetDataBase());
  spread->GetItemsOnPage(spread->GetPageIndex(page.GetUID()), &items);
  const UIDList own = FramesOfFlow(items, flowName);
  if (!own.IsEmpty() || FramesOfFlow(MasterItemsOfPage(page), flowName).IsEmpty()) return own;
  InterfacePtr<IMasterItemUtils> masters(UtilsBoss::QueryUtils<IMasterItemUtils>());
  InterfacePtr<ICommand> overrides(masters ? masters->CreateOverrideMasterItemsCmd(UIDList(page), 0, 14) : nullptr);
  InterfacePtr<IOverrideMasterItemData> made(overrides, kOverrideMasterItemDataIID);
  if (!overrides || !made || CmdUtils::ProcessCommand(overrides) != kSuccess) return own;
  return FramesOfFlow(made->GetOverriddenItems(), flowName);
}

// Empties the frame's story but for its end-of-story character.
void DeleteFrameStoryText(const UIDRef& frame) {
  InterfacePtr<ITextFrameColumn> column(QueryFrameColumnItem(frame));
  if (!column) return;
  const UIDRef story(frame.GetDataBase(), column->GetTextModelUID());
  InterfacePtr<ITextModel> model(story, kTextModelIID);
  InterfacePtr<ITextModelCmds> commands(story, kTextModelCmdsIID);
  if (!model || !commands || model->TotalLength() <= 1) return;
  InterfacePtr<ICommand> erase(commands->DeleteCmd(0, model->TotalLength() - 1));
  if (erase) CmdUtils::ProcessCommand(erase);
}

// A copy of the template text frame on the page: on the page's spread layer of the template's
// layer, of the template's size, at the template's place relative to its own page, with its
// columns, gutter, rotation, skew and scale. kInvalidUIDRef when a host query fails.
UIDRef CopyFrameOntoPage(const UIDRef& templateFrame, const UIDRef& page) {
  IDataBase* db = templateFrame.GetDataBase();
  InterfacePtr<IHierarchy> templateHierarchy(templateFrame, kHierarchyIID);
  InterfacePtr<IGeometry> geometry(templateFrame, kGeometryIID);
  InterfacePtr<IPageUtils> pageUtils(UtilsBoss::QueryUtils<IPageUtils>());
  InterfacePtr<ITextFrameColumn> templateColumn(QueryFrameColumnItem(templateFrame));
  if (!templateHierarchy || !geometry || !pageUtils || !templateColumn) return kInvalidUIDRef;
  InterfacePtr<ISpreadLayer> templateLayer(UIDRef(db, templateHierarchy->GetLayerUID()), kSpreadLayerIID);
  InterfacePtr<ISpread> spread(UIDRef(db, SpreadOfPage(page)), kSpreadIID);
  const UID templatePage = pageUtils->GetOwnerPageUID(templateFrame);
  if (!templateLayer || !spread || templatePage == kInvalidUID) return kInvalidUIDRef;
  const UID layer = spread->QueryLayer(templateLayer->GetDocLayerUID());
  if (layer == kInvalidUID) return kInvalidUIDRef;

  const PMRect inner = geometry->GetPathBoundingBox();
  const PMPoint centre = PasteboardBounds(templateFrame).GetPoint(0) - PasteboardBounds(UIDRef(db, templatePage)).LeftTop() +
                         PasteboardBounds(page).LeftTop();
  const PMPoint inSpread = TransformMatrices::Inverse(spread->GetInnerToPasteboardMatrix()).Transform(centre);
  const PMRect bounds(inSpread.X() - inner.Width() / 2, inSpread.Y() - inner.Height() / 2,
                      inSpread.X() + inner.Width() / 2, inSpread.Y() + inner.Height() / 2);
  const UIDRef frame = CreateTextFrameInBounds(UIDRef(db, layer), bounds, 1, kFalse, 12.0);
  if (!frame.IsValid()) return kInvalidUIDRef;
  // Columns and gutter, then the template's rotation, skew and scale about the copy's centre.
  InterfacePtr<ITextFrameColumn> column(QueryFrameColumnItem(frame));
  if (column) column->SetColumns(templateColumn->GetColumnCount(), templateColumn->GetGutter());
  const PMMatrix m = geometry->GetInnerToParentMatrix();
  const PMMatrix linear(m.A(), m.B(), m.C(), m.D(), 0, 0);
  InterfacePtr<ITransformUtils> transform(UtilsBoss::QueryUtils<ITransformUtils>());
  if (transform && !(linear == PMMatrix())) transform->TransformItems(UIDList(frame), kPasteboardSpace, centre, linear);
  return frame;
}

UID NextPage(const UIDRef& document, UID page) {
  InterfacePtr<IPageList> pages(document, kPageListIID);
  if (!pages) return kInvalidUID;
  const int32 index = pages->GetPageIndex(page);
  return index < 0 ? kInvalidUID : pages->GetNthPageUID(index + 1);
}

}  // namespace

void PublishDocumentBuilderBase::PlaceFlowPages(const UIDRef& document, const UIDRef& lastFrame, const UIDList& thread,
                                            const XMLReference& /*flowElement*/, const PMString& flowName,
                                            UID startPage, const UIDRef& flowMaster) {
  UIDRef last = lastFrame;
  UID current = startPage;
  for (int32 pagesTaken = 0; TextFrameOverflows(last); ++pagesTaken) {
    // A thread whose frames take some text but never all of it ends here rather than growing the
    // document without end.
    if (pagesTaken >= maxFlowPages) {
      PMString message("The flow ", kFalse);
      message.Append(flowName);
      message.Append(PMString(" still overflows after ", kFalse));
      message.AppendNumber(maxFlowPages);
      message.Append(PMString(" continuation pages; its further text is not placed.", kFalse));
      flowStops.push_back(message);
      return;
    }
    // A last frame that takes no text would never take the rest.
    InterfacePtr<ITextFrameColumn> lastColumn(QueryFrameColumnItem(last));
    if (!lastColumn || lastColumn->TakesNoText()) return;
    if (current == kInvalidUID) current = AddPage(document, -1, flowMaster);
    if (current == kInvalidUID) return;
    const UIDRef page(document.GetDataBase(), current);
    const UIDList offered = FlowFramesOnPage(page, flowName);
    if (offered.IsEmpty()) {
      for (int32 i = 0; i < thread.Length(); ++i) {
        const UIDRef copy = CopyFrameOntoPage(thread.GetRef(i), page);
        if (!copy.IsValid()) break;
        LinkTextFrames(last, copy);
        last = copy;
        if (!TextFrameOverflows(last)) return;
      }
    } else {
      for (int32 i = 0; i < offered.Length(); ++i) {
        DeleteFrameStoryText(offered.GetRef(i));
        LinkTextFrames(last, offered.GetRef(i));
        last = offered.GetRef(i);
        if (!TextFrameOverflows(last)) return;
      }
    }
    current = NextPage(document, current);
  }
}
