#include "document_helpers/PageItemKind.h"

#include "HostIds.h"
#include "IPageItem.h"
#include "InterfacePtr.h"

PMString GetPageItemKind(const UIDRef& pageItem) {
  PMString kind;
  kind.SetTranslatable(kFalse);
  if (!pageItem.IsValid()) return kind;

  // The frame type decides first: a text frame, or a graphic frame with or without content.
  InterfacePtr<IGraphicFrameData> frame(pageItem, IGraphicFrameData::kDefaultIID);
  if (frame && frame->IsGraphicFrame()) {
    if (frame->IsTextFrame())
      kind = "P_TextFrame";
    else if (frame->HasContent())
      kind = "P_ImageFrame";
    else
      kind = "P_EmptyImageFrame";
    kind.SetTranslatable(kFalse);
    return kind;
  }

  // Otherwise the shape of its path.
  InterfacePtr<IPageItemKind> shape(pageItem, IPageItemKind::kDefaultIID);
  if (!shape) return kind;
  switch (shape->GetKind()) {
    case IPageItemKind::kRectangle:
      kind = "P_Rectangle";
      break;
    case IPageItemKind::kEllipse:
      kind = "P_Ellipse";
      break;
    case IPageItemKind::kLine:
      kind = "P_Line";
      break;
    case IPageItemKind::kPolygon:
      kind = "P_Polygon";
      break;
    case IPageItemKind::kPath:
      kind = "P_Path";
      break;
    default:
      break;
  }
  kind.SetTranslatable(kFalse);
  return kind;
}
