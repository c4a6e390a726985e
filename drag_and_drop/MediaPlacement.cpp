// Placing a media file that a drop fetched into the cache as a new frame at the drop point.
#include "drag_and_drop/MediaPlacement.h"

#include "HostIds.h"
#include "IDataBase.h"
#include "IDocument.h"
#include "IGeometry.h"
#include "IHierarchy.h"
#include "ILayer.h"
#include "IPageItem.h"
#include "ISpread.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "page_builder/ImagePlacement.h"
#include "item_trees/PageItemCollections.h"
#include "document_helpers/TransformHelpers.h"

namespace {

// The side of the empty frame made for a file that could not be fetched, in points.
constexpr PMReal kEmptyFrameSide = 112;

// The document layer new items go to: the active layer from the layer utilities, else the first
// layer of the document's layer list; kInvalidUID when neither gives one.
UID LayerForNewItems(const UIDRef& document) {
  InterfacePtr<ILayerUtils> layerUtils(UtilsBoss::QueryUtils<ILayerUtils>());
  InterfacePtr<IDocumentLayer> active(layerUtils ? layerUtils->QueryActiveLayer(document) : nullptr);
  if (active) return ::GetUIDRef(active).GetUID();
  InterfacePtr<ILayerList> layers(document, kLayerListIID);
  const UID first = layers && layers->GetCount() > 0 ? layers->GetNthLayerUID(0) : kInvalidUID;
  if (first == kInvalidUID) return kInvalidUID;
  InterfacePtr<IDocumentLayer> layer(document.GetDataBase(), first, kDocumentLayerIID);
  return layer ? first : kInvalidUID;
}

// Makes the frame under the spread layer: the file placed over the page's bounds, or an empty
// graphic frame of 112 x 112 points at the page's left-top corner for an empty file. Bounds go
// from pasteboard to spread coordinates, those of the spread layer's children.
UIDRef MakeFrame(const IDFile& file, const UIDRef& parent, const PMRect& pageBounds, const ISpread* spread) {
  const PMMatrix toSpread = TransformMatrices::Inverse(spread->GetInnerToPasteboardMatrix());
  if (!file.GetPath().IsEmpty()) return PlaceImageInNewFrame(file, parent, toSpread.Transform(pageBounds));
  PMRect bounds = pageBounds;
  bounds.SetDimensions(kEmptyFrameSide, kEmptyFrameSide);
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  return items ? items->CreateGraphicFrame(parent, toSpread.Transform(bounds)) : kInvalidUIDRef;
}

// A frame holding a placed image takes the image's size.
void FitFrameToItsContent(const UIDRef& frame) {
  InterfacePtr<IHierarchy> hierarchy(frame, kHierarchyIID);
  if (!hierarchy || hierarchy->GetChildCount() < 1 || hierarchy->GetChildUID(0) == kInvalidUID) return;
  InterfacePtr<IFrameContentUtils> fitting(UtilsBoss::QueryUtils<IFrameContentUtils>());
  if (fitting) fitting->FitFrameToContent(UIDList(frame));
}

}  // namespace

UIDRef PlaceMediaFileInFrame(IDFile file, PMString mediaId, PMPoint dropPoint) {
  InterfacePtr<ILayoutControlData> layout(QueryFrontLayoutControlData());
  if (!layout) return kInvalidUIDRef;
  const UID page = layout->GetPage();
  IDocument* document = GetFrontDocument();
  if (!document || page == kInvalidUID) return kInvalidUIDRef;
  const UIDRef documentRef = ::GetUIDRef(document);
  IDataBase* db = documentRef.GetDataBase();

  InterfacePtr<IHierarchy> pageHierarchy(db, page, kHierarchyIID);
  InterfacePtr<ISpread> spread(db, pageHierarchy ? pageHierarchy->GetParentUID() : kInvalidUID, kSpreadIID);
  if (!spread) return kInvalidUIDRef;
  const UID layer = LayerForNewItems(documentRef);
  const UID spreadLayer = layer == kInvalidUID ? kInvalidUID : spread->QueryLayer(layer, 0, 0);
  if (spreadLayer == kInvalidUID) return kInvalidUIDRef;
  InterfacePtr<IGeometry> pageGeometry(db, page, kGeometryIID);
  if (!pageGeometry) return kInvalidUIDRef;
  const PMRect pageBounds = pageGeometry->GetInnerToPasteboardMatrix().Transform(pageGeometry->GetStrokeBoundingBox());

  const UIDRef frame = MakeFrame(file, UIDRef(db, spreadLayer), pageBounds, spread);
  if (!frame.IsValid()) return kInvalidUIDRef;
  FitFrameToItsContent(frame);
  // The frame's left-top corner goes to the drop point, where the user let go.
  if (!MovePageItemsTo(UIDList(frame), dropPoint)) return frame;

  // Written directly: this tag does not rebuild the review tree.
  InterfacePtr<ITagStore> tags(frame, kTagStoreIID);
  if (tags) {
    db->BeginTransaction();
    tags->SetTag(PMString("QuorvaneMediaID"), mediaId);
    db->EndTransaction();
  }
  return frame;
}

UIDRef PlaceFileInFrame(IDFile file, PMPoint dropPoint) { return PlaceMediaFileInFrame(file, PMString(), dropPoint); }
