#include "document_helpers/PageItemKind.h"

#include "HostIds.h"
#include "IPageItem.h"
#include "InterfacePtr.h"

ItemKind PageItemKindOf(const UIDRef& pageItem) {
  if (!pageItem.IsValid()) return ItemKind::kUnknown;

  // The frame type decides first: a text frame, or a graphic frame with or without content.
  InterfacePtr<IGraphicFrameData> frame(pageItem, IGraphicFrameData::kDefaultIID);
  if (frame && frame->IsGraphicFrame()) {
    if (frame->IsTextFrame()) return ItemKind::kTextFrame;
    return frame->HasContent() ? ItemKind::kImageFrame : ItemKind::kEmptyImageFrame;
  }

  // Otherwise the shape of its path.
  InterfacePtr<IPageItemKind> shape(pageItem, IPageItemKind::kDefaultIID);
  if (!shape) return ItemKind::kUnknown;
  switch (shape->GetKind()) {
    case IPageItemKind::kRectangle:
      return ItemKind::kRectangle;
    case IPageItemKind::kEllipse:
      return ItemKind::kEllipse;
    case IPageItemKind::kLine:
      return ItemKind::kLine;
    case IPageItemKind::kPolygon:
      return ItemKind::kPolygon;
    case IPageItemKind::kPath:
      return ItemKind::kPath;
    default:
      return ItemKind::kUnknown;
  }
}

PMString GetPageItemKind(const UIDRef& pageItem) { return WireText(PageItemKindOf(pageItem)); }
