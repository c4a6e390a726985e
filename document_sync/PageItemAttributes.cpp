#include "document_sync/PageItemAttributes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "HostIds.h"
#include "IColor.h"
#include "IDocument.h"
#include "IGeometry.h"
#include "IGraphicAttributeUtils.h"
#include "IHierarchy.h"
#include "ILink.h"
#include "IObjectStyles.h"
#include "IPageItem.h"
#include "IPlaceCmdData.h"
#include "ISpread.h"
#include "ITextModel.h"
#include "InterfacePtr.h"
#include "UIDList.h"
#include "UtilsBoss.h"
#include "document_helpers/StringHelpers.h"
#include "document_sync/XmlExport.h"
#include "page_builder/PageItemHelpers.h"
#include "document_helpers/ColorHelpers.h"
#include "document_helpers/DocumentHelpers.h"
#include "document_helpers/LayerHelpers.h"
#include "document_helpers/UnitHelpers.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

PMString ColorText(const UIDRef& item, bool fill) {
  InterfacePtr<IGraphicStyleAttributes> style(item, kGraphicStyleIID);
  if (!style) return NonTranslatable();
  const UIDRef document = DocumentOf(item.GetDataBase());
  const PMString name = fill ? style->GetFillSwatch() : style->GetStrokeSwatch();
  if (!name.IsEmpty()) {
    // A name the host gave a colour that had none (a CMYK text of the publish file joins the
    // list so) means nothing to another document, which would make a grey swatch of it: such a
    // swatch goes by its value, as the publish file gave it.
    const UID hostNamed = HostNamedSwatch(document, name);
    const PMString value = hostNamed == kInvalidUID ? PMString() : ColorToText(document, UIDRef(item.GetDataBase(), hostNamed));
    return value.IsEmpty() ? name : value;
  }
  const UID color = fill ? style->GetFillColor() : style->GetStrokeColor();
  if (color == kInvalidUID) return NonTranslatable();
  return ColorToText(document, UIDRef(item.GetDataBase(), color));
}

PMString TintText(const UIDRef& item, bool fill) {
  InterfacePtr<IGraphicStyleAttributes> style(item, kGraphicStyleIID);
  if (!style) return NonTranslatable();
  const PMReal tint = fill ? style->GetFillTint() : style->GetStrokeTint();
  if (std::fabs(double(tint) + 1.0) < 1e-8) return NonTranslatable("-1");
  return RealText(tint);
}

// Pasteboard bounds of a geometry; false without one.
bool PasteboardBounds(const UIDRef& object, PMRect* bounds) {
  InterfacePtr<IGeometry> geometry(object, kGeometryIID);
  if (!geometry) return false;
  *bounds = geometry->GetBoundsInPasteboard();
  return true;
}

PMPoint Centre(const PMRect& r) { return PMPoint((r.Left() + r.Right()) / 2.0, (r.Top() + r.Bottom()) / 2.0); }

// The text frame (column) below a text frame item; null without one.
ITextFrameColumn* QueryTextColumn(const UIDRef& frame) {
  InterfacePtr<IHierarchy> hierarchy(frame, kHierarchyIID);
  if (!hierarchy || hierarchy->GetChildCount() < 1) return nullptr;
  InterfacePtr<ITextFrameColumn> column(UIDRef(frame.GetDataBase(), hierarchy->GetChildUID(0)), kTextFrameColumnIID);
  return column.forget();
}

struct Fitting {
  int32 reference = 0;
  PMRect crop;
  int32 code = 0;
};
bool GetFitting(const UIDRef& frame, Fitting* fitting) {
  InterfacePtr<IHierarchy> hierarchy(frame, kHierarchyIID);
  if (!hierarchy) return false;
  InterfacePtr<IFrameContentUtils> utils(UtilsBoss::QueryUtils<IFrameContentUtils>());
  if (!utils) return false;
  bool16 flag = kFalse;
  return utils->GetFittingOptions(UIDList(frame), &fitting->reference, &fitting->crop, &fitting->code, &flag) != 0;
}

}  // namespace

bool IsGroupItem(const UIDRef& item) {
  InterfacePtr<IPageItemTypeUtils> types(UtilsBoss::QueryUtils<IPageItemTypeUtils>());
  return types && types->IsGroup(item);
}

namespace {

// Hierarchies are a few levels deep; the bound keeps a damaged one from looping.
constexpr int kMaxDepth = 1000;

// The leaves the item stands for in the stacking order: a group those it holds, anything else one.
int32 LeafCount(const UIDRef& item, int depth) {
  if (depth > kMaxDepth || !IsGroupItem(item)) return 1;
  InterfacePtr<IHierarchy> hierarchy(item, kHierarchyIID);
  int32 count = 0;
  for (int32 i = 0; hierarchy && i < hierarchy->GetChildCount(); ++i)
    count += LeafCount(UIDRef(item.GetDataBase(), hierarchy->GetChildUID(i)), depth + 1);
  return count;
}

}  // namespace

namespace {

// The place of an item among the leaves of its layer, counted anew: the leaves of every item
// below it at each level up to the first parent that is no group.
int32 CountedZIndex(const UIDRef& item) {
  int32 index = 0;
  UIDRef at = item;
  for (int depth = 0; depth <= kMaxDepth; ++depth) {
    InterfacePtr<IHierarchy> hierarchy(at, kHierarchyIID);
    InterfacePtr<IHierarchy> parent(hierarchy ? hierarchy->QueryParent() : nullptr);
    if (!parent) break;
    const int32 place = parent->GetChildIndex(at.GetUID());
    for (int32 i = 0; i < place; ++i) index += LeafCount(UIDRef(at.GetDataBase(), parent->GetChildUID(i)), depth);
    const UIDRef up(at.GetDataBase(), ::GetUID(parent.get()));
    if (!IsGroupItem(up)) break;
    at = up;
  }
  return index;
}

// The first parent of the item that is no group (its layer, or the frame that holds it);
// kInvalidUIDRef for an item without one within the depth bound.
UIDRef StackingParent(const UIDRef& item) {
  UIDRef at = item;
  for (int depth = 0; depth <= kMaxDepth; ++depth) {
    InterfacePtr<IHierarchy> hierarchy(at, kHierarchyIID);
    InterfacePtr<IHierarchy> parent(hierarchy ? hierarchy->QueryParent() : nullptr);
    if (!parent) break;
    const UIDRef up(at.GetDataBase(), ::GetUID(parent.get()));
    if (!IsGroupItem(up)) return up;
    at = up;
  }
  return kInvalidUIDRef;
}

}  // namespace

// The places of the items of every stacking parent walked so far, by database and UID.
struct StackingOrderScope::Places {
  std::map<const IDataBase*, std::unordered_set<uint32>> walked;
  std::map<const IDataBase*, std::unordered_map<uint32, int32>> places;

  // Every item under the parent, through its groups, gets the count of leaves met before it: a
  // group is entered, anything else is one leaf.
  void Walk(const UIDRef& parent) {
    std::unordered_map<uint32, int32>& at = places[parent.GetDataBase()];
    std::vector<std::pair<InterfacePtr<IHierarchy>, int32>> levels;
    levels.emplace_back(InterfacePtr<IHierarchy>(parent, kHierarchyIID), 0);
    int32 leaves = 0;
    while (!levels.empty()) {
      auto& [hierarchy, next] = levels.back();
      if (!hierarchy || next >= hierarchy->GetChildCount()) {
        levels.pop_back();
        continue;
      }
      const UIDRef child(parent.GetDataBase(), hierarchy->GetChildUID(next++));
      // An item met twice belongs to a damaged hierarchy: it keeps its first place.
      if (!at.emplace(child.GetUID().Get(), leaves).second) continue;
      if (static_cast<int>(levels.size()) <= kMaxDepth && IsGroupItem(child))
        levels.emplace_back(InterfacePtr<IHierarchy>(child, kHierarchyIID), 0);
      else
        ++leaves;
    }
  }

  bool Find(const UIDRef& item, int32* index) {
    const auto known = [&] {
      const auto table = places.find(item.GetDataBase());
      if (table == places.end()) return false;
      const auto found = table->second.find(item.GetUID().Get());
      if (found == table->second.end()) return false;
      *index = found->second;
      return true;
    };
    if (known()) return true;
    const UIDRef parent = StackingParent(item);
    if (!parent.IsValid() || !walked[parent.GetDataBase()].insert(parent.GetUID().Get()).second) return false;
    Walk(parent);
    return known();
  }
};

namespace {

thread_local StackingOrderScope::Places* gPlaces = nullptr;

}  // namespace

StackingOrderScope::StackingOrderScope() {
  if (gPlaces) return;
  fOwned = std::make_unique<Places>();
  gPlaces = fOwned.get();
}

StackingOrderScope::~StackingOrderScope() {
  if (fOwned) gPlaces = nullptr;
}

int32 GetZIndex(const UIDRef& item) {
  int32 index = 0;
  if (gPlaces && gPlaces->Find(item, &index)) return index;
  return CountedZIndex(item);
}

PMMatrix GetMatrixOutsideGroups(const UIDRef& item) {
  InterfacePtr<IGeometry> geometry(item, kGeometryIID);
  if (!geometry) return PMMatrix();
  PMMatrix matrix = geometry->GetInnerToParentMatrix();
  InterfacePtr<IHierarchy> hierarchy(item, kHierarchyIID);
  InterfacePtr<IHierarchy> parent(hierarchy ? hierarchy->QueryParent() : nullptr);
  for (int depth = 0; parent && depth < kMaxDepth; ++depth) {
    const UIDRef group(item.GetDataBase(), ::GetUID(parent.get()));
    InterfacePtr<IGeometry> groupGeometry(group, kGeometryIID);
    if (!groupGeometry || !IsGroupItem(group)) break;
    matrix = matrix.Concat(groupGeometry->GetInnerToParentMatrix());
    parent.reset(parent->QueryParent());
  }
  return matrix;
}

PMString GetFillColorText(const UIDRef& item) { return ColorText(item, true); }
PMString GetStrokeColorText(const UIDRef& item) { return ColorText(item, false); }
PMString GetFillTintText(const UIDRef& item) { return TintText(item, true); }
PMString GetStrokeTintText(const UIDRef& item) { return TintText(item, false); }

PMReal GetStrokeWeight(const UIDRef& item) {
  InterfacePtr<IGraphicStyleAttributes> style(item, kGraphicStyleIID);
  return style ? style->GetStrokeWeight() : PMReal(0.0);
}

PMString GetStrokeTypeName(const UIDRef& item) {
  InterfacePtr<IGraphicStyleAttributes> style(item, kGraphicStyleIID);
  if (!style || style->GetStrokeStyle() == kInvalidUID) return NonTranslatable();
  InterfacePtr<IStrokeStyleUtils> utils(UtilsBoss::QueryUtils<IStrokeStyleUtils>());
  if (!utils) return NonTranslatable();
  InterfacePtr<IStrokeStyleList> list(utils->QueryStrokeStyleList(item.GetDataBase()));
  if (!list) return NonTranslatable();
  PMString name = list->GetStrokeStyleName(style->GetStrokeStyle());
  name.SetTranslatable(kFalse);
  return name;
}

bool GetItemOpacity(const UIDRef& item, PMReal* opacity) {
  InterfacePtr<IGraphicStyleAttributes> style(item, kGraphicStyleIID);
  if (!style) return false;
  *opacity = style->GetOpacity();
  return true;
}

PMString GetBlendModeName(const UIDRef& item) {
  InterfacePtr<IGraphicStyleAttributes> style(item, kGraphicStyleIID);
  return style ? BlendModeName(style->GetBlendMode()) : NonTranslatable();
}

PMString GetCornerRadii(const UIDRef& item) {
  InterfacePtr<IGraphicStyleAttributes> style(item, kGraphicStyleIID);
  if (!style) return NonTranslatable("0|0|0|0");
  PMString radii = NonTranslatable();
  for (int32 corner = 1; corner <= 4; ++corner) {
    if (corner > 1) radii.Append("|");
    radii.Append(RealText(PointsToMillimetres(style->GetCornerRadius(corner))));
  }
  return radii;
}

PMString GetCornerTypes(const UIDRef& item) {
  InterfacePtr<IGraphicStyleAttributes> style(item, kGraphicStyleIID);
  if (!style) return NonTranslatable();
  PMString types = NonTranslatable();
  for (int32 corner = 1; corner <= 4; ++corner) {
    if (corner > 1) types.Append("|");
    const PMString name = CornerTypeName(style->GetCornerShape(corner));
    types.Append(name.IsEmpty() ? NonTranslatable("None") : name);
  }
  return types;
}

PMString GetScriptLabel(const UIDRef& item) {
  InterfacePtr<ITagStore> tags(item, kTagStoreIID);
  if (!tags) return NonTranslatable();
  PMString label = tags->GetLabel();
  label.SetTranslatable(kFalse);
  return label;
}

WideString GetTagAsWideString(const UIDRef& item, const PMString& key) {
  InterfacePtr<ITagStore> tags(item, kTagStoreIID);
  return tags ? WideString(tags->GetTag(key)) : WideString();
}

PMString GetLayerName(const UIDRef& item) { return GetPageItemLayerName(item); }

PMString GetObjectStyleName(const UIDRef& item) {
  InterfacePtr<IObjectStyleData> applied(item, kObjectStyleDataIID);
  InterfacePtr<IDocument> doc(DocumentOf(item.GetDataBase()), kDocumentIID);
  InterfacePtr<IStyleGroupManager> styles(doc ? doc->GetDocWorkSpace() : kInvalidUIDRef, kObjectStyleGroupManagerIID);
  if (!applied || !styles) return NonTranslatable();
  // An item without a style has the root style "[None]"; the builders read an empty name as the
  // default style, so only the default is written empty and every other style by its name.
  UID style = applied->GetAppliedStyle();
  if (style == kInvalidUID) style = styles->GetRootStyleUID();
  if (style == kInvalidUID || style == styles->GetDefaultStyleUID()) return NonTranslatable();
  PMString name = styles->GetStyleName(style);
  name.SetTranslatable(kFalse);
  return name;
}

// The builders apply rotation R, then scale S, then a horizontal skew K, each about the item's
// centre, so the linear part of the item's matrix is K S R: an upper triangular matrix times a
// rotation. Its second row (b, d) is sy (sin, cos) of the rotation; the first row gives sx and
// the shear. The rotation angle is the builders' (they rotate by the negated angle), the skew
// angle the host's (its tangent is the shear).
bool GetItemTransform(const UIDRef& item, ItemTransform* transform) {
  *transform = ItemTransform();
  InterfacePtr<IGeometry> geometry(item, kGeometryIID);
  if (!geometry) return false;
  const PMMatrix m = GetMatrixOutsideGroups(item);
  const double a = m.A(), b = m.B(), c = m.C(), d = m.D();
  const double sy = std::hypot(b, d);
  if (sy < 1e-12) return true;  // a degenerate matrix: nothing to read back
  const double phi = std::atan2(b, d);
  const double sx = a * std::cos(phi) - c * std::sin(phi);
  const double shear = (a * std::sin(phi) + c * std::cos(phi)) / sy;
  // The decomposition carries rounding noise in the last bits of a double (a rotation of 30
  // reads 29.999999999999996); values are kept to ten decimals, far below what a layout shows.
  auto tidy = [](double value) {
    const double rounded = std::round(value * 1e10) / 1e10;
    return rounded == 0.0 ? 0.0 : rounded;
  };
  transform->rotation = tidy(-phi * 180.0 / kPi);
  transform->scaleX = tidy(sx);
  transform->scaleY = tidy(sy);
  transform->skew = tidy(std::atan(shear) * 180.0 / kPi);
  return true;
}

PMReal GetRotationAngle(const UIDRef& item) {
  ItemTransform transform;
  GetItemTransform(item, &transform);
  return transform.rotation;
}

PMReal GetSkewAngle(const UIDRef& item) {
  ItemTransform transform;
  if (!GetItemTransform(item, &transform)) return 0.0;
  double skew = 360.0 - double(transform.skew);
  if (skew >= 360.0) skew -= 360.0;
  return skew;
}

void GetItemScale(const UIDRef& item, PMReal* horizontal, PMReal* vertical) {
  ItemTransform transform;
  GetItemTransform(item, &transform);
  *horizontal = transform.scaleX;
  *vertical = transform.scaleY;
}

void GetItemSize(const UIDRef& item, PMReal* width, PMReal* height) {
  *width = *height = 0.0;
  InterfacePtr<IGeometry> geometry(item, kGeometryIID);
  if (!geometry) return;
  const PMRect bounds = geometry->GetStrokeBoundingBox();
  *width = bounds.Width();
  *height = bounds.Height();
}

PMPoint GetCenterOffsetFromPage(const UIDRef& item, UID ownerPage) {
  InterfacePtr<IPage> page(item.GetDataBase(), ownerPage, kPageIID);
  PMRect bounds;
  if (!page || !PasteboardBounds(item, &bounds)) return PMPoint(0, 0);
  const PMRect pageBounds = page->GetBoundsInPasteboard();
  const PMPoint centre = Centre(bounds);
  return PMPoint(centre.X() - pageBounds.Left(), centre.Y() - pageBounds.Top());
}

PMPoint GetImageOffsetInFrame(const UIDRef& frame, const UIDRef& image) {
  PMRect frameBounds, imageBounds;
  if (!PasteboardBounds(frame, &frameBounds) || !PasteboardBounds(image, &imageBounds)) return PMPoint(0, 0);
  const PMPoint imageCentre = Centre(imageBounds), frameCentre = Centre(frameBounds);
  return PMPoint(imageCentre.X() - frameCentre.X(), imageCentre.Y() - frameCentre.Y());
}

PMString GetFrameKindName(const UIDRef& item) {
  InterfacePtr<IFrameType> frame(item, kFrameTypeIID);
  if (!frame) return NonTranslatable();
  switch (frame->GetFrameType()) {
    case IFrameType::kGraphicFrameWithContent:
      return NonTranslatable("ImageFrame");
    case IFrameType::kEmptyGraphicFrame:
      return NonTranslatable("EmptyImageFrame");
    case IFrameType::kTextFrame:
      return NonTranslatable("TextFrame");
    default:
      break;
  }
  InterfacePtr<IPathGeometry> path(item, kPathGeometryIID);
  InterfacePtr<IPageItemKind> shape(item, kPageItemKindIID);
  if (!path || !shape) return NonTranslatable();
  switch (shape->GetKind()) {
    case IPageItemKind::kRectangle:
      return NonTranslatable("Rectangle");
    case IPageItemKind::kEllipse:
      return NonTranslatable("Ellipse");
    case IPageItemKind::kLine:
      return NonTranslatable("Path");  // the straight-line test names a line "Path" here
    case IPageItemKind::kPolygon:
      return NonTranslatable("Polygon");
    case IPageItemKind::kPath:
      return NonTranslatable("Path");
    default:
      return NonTranslatable();
  }
}

UID GetOwnerPage(const UIDRef& item) {
  InterfacePtr<IHierarchy> hierarchy(item, kHierarchyIID);
  if (!hierarchy) return kInvalidUID;
  const UID owner = hierarchy->GetPageUID();
  if (owner != kInvalidUID) return owner;
  // Measured from no page, the item's position would be written as 0 and 0 and it would be built
  // again at the page's corner: it is measured from the page it lies nearest to instead.
  InterfacePtr<ISpread> spread(UIDRef(item.GetDataBase(), hierarchy->GetSpreadUID()), kSpreadIID);
  InterfacePtr<IGeometry> geometry(item, kGeometryIID);
  if (!spread || !geometry) return kInvalidUID;
  const PMRect bounds = geometry->GetBoundsInPasteboard();
  const double x = double(bounds.Left() + bounds.Right()) / 2, y = double(bounds.Top() + bounds.Bottom()) / 2;
  UID nearest = kInvalidUID;
  double least = 0;
  for (int32 i = 0; i < spread->GetNumPages(); ++i) {
    InterfacePtr<IPage> page(UIDRef(item.GetDataBase(), spread->GetNthPageUID(i)), kPageIID);
    if (!page) continue;
    const PMRect p = page->GetBoundsInPasteboard();
    const double dx = std::max({double(p.Left()) - x, 0.0, x - double(p.Right())});
    const double dy = std::max({double(p.Top()) - y, 0.0, y - double(p.Bottom())});
    const double distance = std::hypot(dx, dy);
    if (nearest == kInvalidUID || distance < least) {
      nearest = spread->GetNthPageUID(i);
      least = distance;
    }
  }
  return nearest;
}

bool HasHierarchyAndGeometry(const UIDRef& item) {
  InterfacePtr<IHierarchy> hierarchy(item, kHierarchyIID);
  if (!hierarchy) return false;
  InterfacePtr<IGeometry> geometry(hierarchy, kGeometryIID);
  return geometry != nullptr;
}

// ---- Image frames ---------------------------------------------------------------------------------

PMString GetFittingName(const UIDRef& frame) {
  Fitting fitting;
  if (!GetFitting(frame, &fitting)) return NonTranslatable();
  static const char* const kNames[] = {"None", "Fit Content to Frame", "Fit Content Proportionally",
                                       "Fill Frame Proportionally"};
  return NonTranslatable(fitting.code >= 0 && fitting.code <= 3 ? kNames[fitting.code] : "None");
}

PMString GetReferencePointName(const UIDRef& frame) {
  Fitting fitting;
  if (!GetFitting(frame, &fitting)) return NonTranslatable();
  static const char* const kNames[] = {"Top left",    "Top center", "Top right",     "Left center", "Center",
                                       "Right center", "Bottom left", "Bottom center", "Bottom right"};
  return NonTranslatable(fitting.reference >= 0 && fitting.reference <= 8 ? kNames[fitting.reference] : "Center");
}

PMString GetCropAmounts(const UIDRef& frame) {
  Fitting fitting;
  if (!GetFitting(frame, &fitting)) return NonTranslatable();
  PMString text = NonTranslatable();
  for (const PMReal amount : {fitting.crop.Left(), fitting.crop.Top(), fitting.crop.Right(), fitting.crop.Bottom()}) {
    text.Append(RealText(PointsToMillimetres(amount)));
    text.Append("|");
  }
  return text;
}

// ---- Text frames ----------------------------------------------------------------------------------

bool16 GetBalanceColumns(const UIDRef& frame) {
  InterfacePtr<ITextFrameColumn> column(QueryTextColumn(frame));
  return column ? column->GetBalanceColumns() : kFalse;
}

int32 GetColumnCount(const UIDRef& frame) {
  InterfacePtr<ITextFrameColumn> column(QueryTextColumn(frame));
  return column ? column->GetColumnCount() : 1;
}

PMReal GetColumnGutter(const UIDRef& frame) {
  InterfacePtr<ITextFrameColumn> column(QueryTextColumn(frame));
  return column ? column->GetGutter() : PMReal(12.0);
}

PMRect GetTextInsets(const UIDRef& frame) {
  InterfacePtr<ITextFrameColumn> column(QueryTextColumn(frame));
  return column ? column->GetInsets() : PMRect(0, 0, 0, 0);
}

PMString GetVerticalJustificationName(const UIDRef& frame) {
  InterfacePtr<ITextFrameColumn> column(QueryTextColumn(frame));
  if (!column) return NonTranslatable();
  switch (column->GetVerticalJustification()) {
    case 0:
      return NonTranslatable("Top");
    case 1:
      return NonTranslatable("Middle");
    case 2:
      return NonTranslatable("Bottom");
    case 3:
      return NonTranslatable("Justify");
    case 15:
      return NonTranslatable("Invalid");
    case 16:
      return NonTranslatable("NumValues");
    default:
      return NonTranslatable();
  }
}

PMString GetParagraphStyleName(const UIDRef& frame, bool16 uniformOnly) {
  InterfacePtr<ITextFrameColumn> column(QueryTextColumn(frame));
  if (!column) return NonTranslatable();
  InterfacePtr<ITextModel> story(frame.GetDataBase(), column->GetTextModelUID(), kTextModelIID);
  if (!story) return NonTranslatable();
  const K2Vector<TextRun> runs = story->GetParagraphStyleRuns();
  // The run that holds a position; null outside every run.
  auto runAt = [&runs](int32 position) -> const TextRun* {
    for (const TextRun& run : runs)
      if (position >= run.start && position < run.start + run.length) return &run;
    return nullptr;
  };
  const TextRun* first = runAt(0);
  if (!first || first->length == 1) return NonTranslatable();
  if (uniformOnly) {
    // Every step moves on by at least one position, so a run of length 0 cannot stop the walk.
    for (int32 position = column->TextStart(); position < story->TotalLength();) {
      const TextRun* run = runAt(position);
      const PMString style = run ? run->name : PMString();
      if (style != first->name) return NonTranslatable();
      const int32 step = run ? run->start + run->length - position : 1;
      position += step > 0 ? step : 1;
    }
  }
  PMString name = first->name;
  name.SetTranslatable(kFalse);
  return name;
}

PMString GetFirstParagraphStyleName(const UIDRef& frame) { return GetParagraphStyleName(frame, kFalse); }
