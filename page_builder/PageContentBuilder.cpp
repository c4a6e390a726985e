#include "page_builder/PageContentBuilder.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "CmdUtils.h"
#include "ICommand.h"
#include "IDataBase.h"
#include "ITextModel.h"
#include "document_helpers/TextFrameLinks.h"

#include "HostIds.h"
#include "IHierarchy.h"
#include "ILayer.h"
#include "IPageItem.h"
#include "ISpread.h"
#include "InterfacePtr.h"
#include "StringNumeric.h"
#include "UtilsBoss.h"
#include "document_helpers/XmlHelpers.h"
#include "page_builder/FormFields.h"
#include "page_builder/ItemAppliers.h"
#include "page_builder/PageItemHelpers.h"
#include "document_helpers/PageItemOpacity.h"
#include "page_builder/TextFrameOptions.h"
#include "document_helpers/LayerHelpers.h"
#include "document_helpers/PageItemTags.h"
#include "document_helpers/StringHelpers.h"
#include "document_helpers/UnitHelpers.h"
#include "plugin_frame/HostProduct.h"

using namespace vocabulary;

namespace {

// The special characters by the key of their Type: the character each inserts.
struct SpecialCharacter {
  const char* key;
  UTF16TextChar character;
};
constexpr SpecialCharacter kSpecialCharacters[] = {
    {"3", 0x0003}, {"7", 0x0007}, {"8", 0x0008}, {"9", 0x0009}, {"10", 0x000D}, {"24", 0x0018}, {"25", 0x0019},
    {"160", 0x00A0}, {"173", 0x00AD}, {"8193", 0x2001}, {"8194", 0x2002}, {"8195", 0x2003}, {"8199", 0x2007},
    {"8200", 0x2008}, {"8201", 0x2009}, {"8202", 0x200A}, {"8209", 0x2011}, {"8211", 0x2013}, {"8212", 0x2014}};

bool Has(const XMLReference& element, const char* name) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  return xml && xml->FindAttribute(name, nullptr);
}

// The attribute's value; "" when the element does not resolve or lacks it.
WideString Value(const XMLReference& element, const char* name) { return ReadElementAttribute(element, name).value; }

bool Has(const XMLReference& element, vocabulary::Name name) { return Has(element, vocabulary::ReadName(name)); }
WideString Value(const XMLReference& element, vocabulary::Name name) {
  return Value(element, vocabulary::ReadName(name));
}

// Whether the text is the literal, without a string made for it.
bool Is(const WideString& text, const char16_t* literal) { return text.GetUTF16() == literal; }

// The tags BuildPageItem builds.
const char16_t* const kPageItemTags[] = {u"Path", u"Ellipse", u"Rectangle", u"TextFrame",
                                         u"StickyNote", u"Line", u"Polygon", u"ImageFrame"};

// The tags of a story's text: each makes text of a text frame, and nothing outside one.
const char16_t* const kStoryTextTags[] = {u"ParagraphStyle", u"CharacterStyle", u"Format", u"SpecialCharacter",
                                          u"InsertVar", u"HyperlinkTextSource", u"Inline", u"Table", u"Row", u"Cell"};

// Why text outside every text frame is left out, with its first characters (a pair never cut).
PMString OutsideFrameWhy(const XMLReference& element) {
  constexpr int32 kShown = 40;
  PMString text = GetXmlElementText(element);
  if (text.CharCount() > kShown) {
    const int32 cut = text[kShown - 1] >= 0xD800 && text[kShown - 1] <= 0xDBFF ? kShown - 1 : kShown;
    text = text.Substring(0, cut);
    text.Append(NonTranslatable("..."));
  }
  PMString why = NonTranslatable("it is text that stands in no text frame, and no page shows it");
  if (!text.IsEmpty()) why.Append(NonTranslatable(": \"") + text + NonTranslatable("\""));
  return why;
}

bool Resolves(const XMLReference& element) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  return xml != nullptr;
}

IPageItemUtils* QueryItemUtils() { return UtilsBoss::QueryUtils<IPageItemUtils>(); }

K2Vector<PMPathPoint> ToSpread(const K2Vector<PMPathPoint>& points, const PMMatrix& toSpread) {
  K2Vector<PMPathPoint> moved;
  for (PMPathPoint p : points) {
    p.left = toSpread.Transform(p.left);
    p.anchor = toSpread.Transform(p.anchor);
    p.right = toSpread.Transform(p.right);
    moved.push_back(p);
  }
  return moved;
}

// The spread layer of the named document layer on the page's spread, as GetSpreadLayerByName
// finds it (the layer made when the document has none of that name). The host makes no layer of
// an empty name, and the lookup then answers the spread, where no page item can go: such an item
// goes onto the spread layer of the document's active layer instead. Each step asks the document
// as it is now, so a layer or spread added, removed, renamed or reordered since the item before
// is seen; for an empty name no new-layer command is made only to be refused. pageHierarchy and
// spread are the page's and its spread's (either null when missing).
UIDRef SpreadLayerOn(const UIDRef& document, const IHierarchy* pageHierarchy, const ISpread* spread,
                     const PMString& name) {
  if (!pageHierarchy) return kInvalidUIDRef;
  InterfacePtr<ILayerList> layers(document, kLayerListIID);
  if (!layers) return kInvalidUIDRef;
  UID layer = layers->FindByName(name);
  if (layer == kInvalidUID && !name.IsEmpty()) layer = FindOrCreateLayer(document, name, kTrue, kFalse);
  if (!spread) return kInvalidUIDRef;
  IDataBase* const db = document.GetDataBase();
  if (layer != kInvalidUID) {
    InterfacePtr<IDocumentLayer> documentLayer(db, layer, kDocumentLayerIID);
    const UID named = documentLayer ? spread->QueryLayer(layer, 0, 0) : kInvalidUID;
    if (named != kInvalidUID) {
      InterfacePtr<ISpreadLayer> spreadLayer(UIDRef(db, named), kSpreadLayerIID);
      if (spreadLayer) return UIDRef(db, named);
    }
  }
  const UID active = spread->QueryLayer(layers->GetActiveLayerUID());
  return active == kInvalidUID ? kInvalidUIDRef : UIDRef(db, active);
}

// The page's hierarchy and its spread, each null when missing.
struct PageSpread {
  PageSpread(const UIDRef& document, UID page)
      : hierarchy(UIDRef(document.GetDataBase(), page), kHierarchyIID),
        spread(hierarchy ? UIDRef(document.GetDataBase(), hierarchy->GetSpreadUID()) : kInvalidUIDRef, kSpreadIID) {}
  // Pasteboard coordinates to those of the page's spread, where the host takes new items' bounds
  // and points; the identity without the spread.
  PMMatrix ToSpread() const {
    return spread ? TransformMatrices::Inverse(spread->GetInnerToPasteboardMatrix()) : PMMatrix();
  }
  InterfacePtr<IHierarchy> hierarchy;
  InterfacePtr<ISpread> spread;
};

UIDRef SpreadLayerFor(const UIDRef& document, UID page, const PMString& name) {
  const PageSpread on(document, page);
  return SpreadLayerOn(document, on.hierarchy.get(), on.spread.get(), name);
}


// The special-character table, made once: every builder (one a table cell) reads the same.
const std::vector<std::pair<PMString, PMString>>& SpecialCharacterTable() {
  static const std::vector<std::pair<PMString, PMString>> table = [] {
    std::vector<std::pair<PMString, PMString>> made;
    made.emplace_back(NonTranslatable("&lt;"), NonTranslatable("<"));
    made.emplace_back(NonTranslatable("&gt;"), NonTranslatable(">"));
    for (const SpecialCharacter& special : kSpecialCharacters) {
      PMString character;
      character.SetTranslatable(kFalse);
      character.Append(special.character);
      made.emplace_back(NonTranslatable(special.key), character);
    }
    return made;
  }();
  return table;
}

}  // namespace

// Each builder's order of the common attribute steps.
const std::vector<PageContentBuilder::Step> PageContentBuilder::kRectangleSteps{
    kRotation, kScale, kSkew, kStrokeType, kStrokeThickness, kStroke, kBackground, kOpacity, kBlendMode, kCornerType,
    kCornerRadius, kNameTag, kScriptLabel, kTextWrap, kStrokeEnds, kAnimation, kHyperlink, kObjectStyle, kGroup,
    kFieldTag, kServerId, kScript, kButton, kLock};
const std::vector<PageContentBuilder::Step> PageContentBuilder::kEllipseSteps{
    kRotation, kScale, kSkew, kStrokeType, kStrokeThickness, kStroke, kBackground, kOpacity, kBlendMode, kCornerType,
    kCornerRadius, kNameTag, kScriptLabel, kTextWrap, kStrokeEnds, kAnimation, kHyperlink, kObjectStyle, kFieldTag,
    kServerId, kScript, kButton, kLock, kGroup};
const std::vector<PageContentBuilder::Step> PageContentBuilder::kLineSteps{
    kRotation, kStrokeType, kStrokeThickness, kStroke, kBackground, kOpacity, kBlendMode, kCornerType, kCornerRadius,
    kNameTag, kScriptLabel, kTextWrap, kStrokeEnds, kAnimation, kHyperlink, kObjectStyle, kGroup, kLock, kFieldTag,
    kServerId, kScript, kButton};
const std::vector<PageContentBuilder::Step> PageContentBuilder::kStickyNoteSteps{
    kRotation, kBackground, kAnimation, kHyperlink, kObjectStyle, kGroup};
const std::vector<PageContentBuilder::Step> PageContentBuilder::kStickyNoteStepsAfterText{kServerId, kLock};

PageContentBuilder::PageContentBuilder(bool16 lengthsInMillimetres, bool16 highResolution, PMString publishFolder)
    : AttributeReader(lengthsInMillimetres, std::move(publishFolder)),
      fHighResolution(highResolution),
      fSpecialCharacters(SpecialCharacterTable()) {}

// ---- Dispatch ----------------------------------------------------------------------------------

bool PageContentBuilder::IsPageItemTag(const WideString& tag) {
  for (const char16_t* kind : kPageItemTags)
    if (Is(tag, kind)) return true;
  return false;
}

UIDRef PageContentBuilder::BuildPageItem(const UIDRef& document, UID page, const XMLReference& element) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!xml) return kInvalidUIDRef;
  const WideString tag = xml->GetTagString();
  const Scope scope(ScopeOfTag(tag));
  if (Is(tag, u"Path")) return BuildPath(document, page, element);
  if (Is(tag, u"Ellipse")) return BuildEllipse(document, page, element);
  if (Is(tag, u"Rectangle")) return BuildRectangle(document, page, element);
  if (Is(tag, u"TextFrame")) return BuildTextFrame(document, page, element);
  if (Is(tag, u"StickyNote")) return BuildStickyNote(document, page, element);
  if (Is(tag, u"Line")) return BuildLine(document, page, element);
  if (Is(tag, u"Polygon")) return BuildPolygon(document, page, element);
  if (Is(tag, u"ImageFrame")) return BuildImageFrame(document, page, element);
  return kInvalidUIDRef;
}

// ---- Z-order and groups ------------------------------------------------------------------------

void PageContentBuilder::BuildPageItems(const UIDRef& document, UID page, const XMLReference& element) {
  fZOrderList.clear();
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!xml) return;
  for (int32 i = 0; i < xml->GetChildCount(); ++i) CollectZOrder(xml->GetNthChild(i));
  std::sort(fZOrderList.begin(), fZOrderList.end());
  // The list is copied: a nested build (a State of a multi-state object) may refill the field.
  const auto entries = fZOrderList;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!Resolves(entries[i].second)) {
      // A script of an item built before took the element away, and those after it with it.
      PMString message;
      message.AppendNumber(static_cast<int32>(entries.size() - i));
      message.Append(NonTranslatable(" page items are left out: their elements were taken away while the items before them were built"));
      AddPublishError(NonTranslatable("PageItem"), message);
      break;
    }
    BuildListedItem(document, page, entries[i].second);
  }
}

UIDRef PageContentBuilder::BuildListedItem(const UIDRef& document, UID page, const XMLReference& element) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!xml) return kInvalidUIDRef;
  if (!IsPageItemTag(xml->GetTagString())) {
    AddNotBuiltError(xml.get(), NonTranslatable("it is no kind of page item the builders build (Path, Ellipse, Rectangle, "
                                      "TextFrame, StickyNote, Line, Polygon or ImageFrame)"));
    return kInvalidUIDRef;
  }
  const size_t errors = fPublishErrors.size();
  fDeletedByScript = false;
  const UIDRef item = BuildPageItem(document, page, element);
  if (!item.IsValid() && fPublishErrors.size() == errors && !fDeletedByScript)
    AddNotBuiltError(xml.get(), NonTranslatable("the host made no item of it"));
  return item;
}

void PageContentBuilder::AddNotBuiltError(const IIDXMLElement* xml, const PMString& why) {
  PMString message = ElementNamed(PMString(xml ? xml->GetTagString() : WideString()), xml);
  message.Append(NonTranslatable(" is left out: "));
  message.Append(why);
  AddPublishError(NonTranslatable("PageItem"), message);
}

void PageContentBuilder::CollectZOrder(const XMLReference& element) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!xml) return;
  if (xml->HasTag(u"Grid")) {
    for (int32 i = 0; i < xml->GetChildCount(); ++i) CollectZOrder(xml->GetNthChild(i));
    return;
  }
  // A Z-Index that is no whole number is 0, with a publish error: the item is still built.
  const Scope scope(ScopeOfTag(xml->GetTagString()));
  PMReal value = -1.0;
  const NumberRead read =
      ReadNumber(xml.get(), kItemZIndex, value, "the item is built at Z-Index 0");
  if (read == NumberRead::kRefused) value = 0.0;
  const int32 index = static_cast<int32>(double(value));
  if (index >= 0) {
    fZOrderList.emplace_back(index, element);
    return;
  }
  // An element of another kind without a Z-Index is no page item: another reader's, or none. Text
  // among the page items (a paragraph on a page or a Flow itself) is in no frame.
  if (!IsPageItemTag(xml->GetTagString())) {
    for (const char16_t* tag : kStoryTextTags)
      if (Is(xml->GetTagString(), tag)) AddNotBuiltError(xml.get(), OutsideFrameWhy(element));
    return;
  }
  const ElementAttribute z = ReadElementAttribute(xml.get(), ReadName(kItemZIndex));
  PMString why = NonTranslatable(!z.present ? "it has no Z-Index" : z.value.IsEmpty() ? "its Z-Index is empty" : "its Z-Index \"");
  if (read == NumberRead::kRead) {
    why.Append(PMString(z.value));
    why.Append(NonTranslatable("\" is negative"));
  }
  AddNotBuiltError(xml.get(), why);
}

namespace {

// A GroupID that this plug-in wrote names its groups outermost first, joined by
// kGroupPathSeparator ("12/15": group 15 inside group 12; IsGroupPath). Any other GroupID, one a
// server wrote with separators of its own among them, is one group by its whole value. A GroupID
// of more groups than this is one group too.
constexpr int32 kMaxGroupNesting = 64;

// The groups around the innermost group a GroupID names: 0 for a group in no other group.
int32 GroupDepth(const PMString& groupId) {
  if (!IsGroupPath(groupId)) return 0;
  const int32 depth = static_cast<int32>(std::count(groupId.GetUTF16().begin(), groupId.GetUTF16().end(), kGroupPathSeparator));
  return depth > kMaxGroupNesting ? 0 : depth;
}

// The GroupID of the group around the innermost one; "" for a group in no other group.
PMString OuterGroupId(const PMString& groupId) {
  if (GroupDepth(groupId) == 0) return PMString();
  return groupId.Substring(0, groupId.LastIndexOf(static_cast<UTF16TextChar>(kGroupPathSeparator)));
}

}  // namespace

void PageContentBuilder::CollectGroupItem(const UIDRef& item, const XMLReference& element) {
  const PMString group(Value(element, kItemGroupID));
  if (group.IsEmpty()) return;
  InterfacePtr<IHierarchy> hierarchy(item, kHierarchyIID);
  if (!hierarchy) return;
  // A state of a multi-state object stays in it: the object joins the group in its place.
  const UID parent = hierarchy->GetParentUID();
  if (parent != kInvalidUID && item.GetDataBase()->GetClass(parent) == kMultiStateObjectItemBoss) {
    CollectGroupItem(UIDRef(item.GetDataBase(), parent), element);
    return;
  }
  auto& groups = fGroupMap[hierarchy->GetSpreadUID().Get()];
  auto found = groups.find(group);
  if (found == groups.end()) {
    found = groups.emplace(group, UIDList(item.GetDataBase())).first;
    if (GroupDepth(group) == 0 && IsGroupPath(group)) {
      PMString message = NonTranslatable("GroupID=\"");
      message.Append(group);
      message.Append(NonTranslatable("\" nests more than 64 groups: its items are grouped as one group, without the nesting"));
      AddPublishError(NonTranslatable("PageItem"), message);
    }
  }
  UIDList& items = found->second;
  for (int32 i = 0; i < items.Length(); ++i)
    if (items.At(i) == item.GetUID()) return;
  items.Append(item.GetUID());
}

void PageContentBuilder::MakeGroups() {
  // The innermost groups first: each group made (or the one item of a list of one) joins the list
  // of the group around it, which is made at the next depth, so the nesting comes back whatever
  // order the items were built in. Within a depth the groups go in GroupID order. A group that
  // holds one group made here and nothing else is made too: a user grouped that group alone. One
  // item of its own stays ungrouped (a rendition of one member of a group names its group).
  for (auto& spread : fGroupMap) {
    std::map<PMString, UIDList>& groups = spread.second;
    std::set<UID> madeHere;
    int32 deepest = 0;
    for (const auto& group : groups) deepest = std::max(deepest, GroupDepth(group.first));
    for (int32 depth = deepest; depth >= 0; --depth) {
      for (auto& [id, items] : groups) {
        if (GroupDepth(id) != depth) continue;
        const bool groupAlone = items.Length() == 1 && madeHere.count(items[0]) > 0;
        const UIDRef made = GroupPageItems(items, groupAlone);
        if (made.IsValid() && !items.Contains(made.GetUID())) madeHere.insert(made.GetUID());
        if (depth == 0) continue;
        UIDList& around = groups.try_emplace(OuterGroupId(id), UIDList(items.GetDataBase())).first->second;
        // A group the host did not make leaves its items to the group around it.
        const UIDList joining = made.IsValid() ? UIDList(made) : items;
        for (int32 i = 0; i < joining.Length(); ++i)
          if (!around.Contains(joining[i])) around.Append(joining[i]);
      }
    }
  }
  fGroupMap.clear();
}

void PageContentBuilder::ApplyFrameFitting(const UIDRef& frame, const XMLReference& element) {
  InterfacePtr<IHierarchy> hierarchy(frame, kHierarchyIID);
  if (!hierarchy || hierarchy->GetChildCount() < 1 || !Resolves(element)) return;
  InterfacePtr<IPMUnknown> content(UIDRef(frame.GetDataBase(), hierarchy->GetChildUID(0)), kIPMUnknownIID);
  if (!content) return;
  ApplyFittingByName(frame, PMString(Value(element, kImageFrameScaling)));
}

void PageContentBuilder::ApplyOpacity(const UIDRef& item, const XMLReference& element) {
  PMReal opacity = 100.0;
  if (ReadNumber(element, kItemOpacity, opacity, "the opacity is left as it is") ==
      NumberRead::kRead)
    SetItemOpacity(item, opacity);
}

void PageContentBuilder::ApplyServerIdAttribute(const UIDRef& object, const XMLReference& element) {
  const PMString id(Value(element, kItemQuorvaneID));
  if (id.IsEmpty()) return;
  SetItemTag(object, id, NonTranslatable(TextOf(kItemQuorvaneID)));
}

bool PageContentBuilder::ReadItemSize(const XMLReference& element, PMRect& bounds, const char* unused) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!xml) return false;
  PMReal x = 0.0, y = 0.0, width = 0.0, height = 0.0;
  bool read = true;
  for (const auto& length : {std::make_pair(kBoxX, &x), std::make_pair(kBoxY, &y), std::make_pair(kBoxWidth, &width),
                             std::make_pair(kBoxHeight, &height)})
    read = ReadGeometry(xml.get(), length.first, *length.second, unused) !=
               GeometryRead::kRefused &&
           read;
  if (!read) return false;
  bounds = PMRect(x - width / 2.0, y - height / 2.0, x + width / 2.0, y + height / 2.0);
  return true;
}

bool PageContentBuilder::PageOrigin(const UIDRef& document, UID page, PMPoint& origin) const {
  InterfacePtr<IPage> pageData(UIDRef(document.GetDataBase(), page), kPageIID);
  if (!pageData) return false;
  origin = pageData->GetBoundsInPasteboard().LeftTop();
  return true;
}

void PageContentBuilder::ReadLinePoints(const UIDRef& document, UID page, const XMLReference& element,
                                        K2Vector<PMPathPoint>& points) {
  PMPoint origin;
  if (!PageOrigin(document, page, origin)) return;
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!xml) return;
  // A coordinate that is refused leaves its point out; every refused one is reported.
  bool usable = true;
  const auto point = [&](const XMLReference& child, vocabulary::Name x, vocabulary::Name y) {
    PMReal px = 0.0, py = 0.0;
    usable = ReadGeometry(child, x, px, "the point is left out") != GeometryRead::kRefused && usable;
    usable = ReadGeometry(child, y, py, "the point is left out") != GeometryRead::kRefused && usable;
    return PMPoint(origin.X() + px, origin.Y() + py);
  };
  // A point without its type or a coordinate its type needs is left out, with a publish error.
  const auto lacking = [&](const IIDXMLElement* linePoint, const char* what) {
    PMString message(linePoint->GetTagString());
    message.SetTranslatable(kFalse);
    message.Append(NonTranslatable(" lacks "));
    message.Append(NonTranslatable(what));
    message.Append(NonTranslatable("; the point is left out"));
    AddPublishError(NonTranslatable(TextOf(kPathLinePoint)), message);
  };
  for (int32 i = 0; i < xml->GetChildCount(); ++i) {
    const XMLReference child = xml->GetNthChild(i);
    InterfacePtr<IIDXMLElement> linePoint(child.Instantiate());
    if (!linePoint || linePoint->GetTagString() != WideString(ReadName(kPathLinePoint))) continue;
    if (!Has(child, kPathPointType)) {
      lacking(linePoint.get(), "a PointType");
      continue;
    }
    const WideString type = Value(child, kPathPointType);
    PMPathPoint result;
    usable = true;
    if (type == WideString("kL")) {
      if (!Has(child, kPathLeftDirPointX) || !Has(child, kPathLeftDirPointY)) {
        lacking(linePoint.get(), "LeftDirPointX or LeftDirPointY");
        continue;
      }
      result.anchor = result.left = result.right = point(child, kPathLeftDirPointX, kPathLeftDirPointY);
      result.type = PMPathPoint::kL;
    } else if (type == WideString("kCS") || type == WideString("kCK")) {
      static const vocabulary::Name kNames[] = {kPathLeftDirPointX, kPathLeftDirPointY,  kPathAnchorPointX,
                                                kPathAnchorPointY,  kPathRightDirPointX, kPathRightDirPointY};
      if (!std::all_of(std::begin(kNames), std::end(kNames), [&](vocabulary::Name n) { return Has(child, n); })) {
        lacking(linePoint.get(), "one of the six direction and anchor coordinates a curve point needs");
        continue;
      }
      result.left = point(child, kPathLeftDirPointX, kPathLeftDirPointY);
      result.anchor = point(child, kPathAnchorPointX, kPathAnchorPointY);
      result.right = point(child, kPathRightDirPointX, kPathRightDirPointY);
      result.type = type == WideString("kCS") ? PMPathPoint::kCS : PMPathPoint::kCK;
    } else {
      AddUnknownValueError(linePoint.get(), TextOf(kPathPointType), type, "kL, kCS and kCK", "the point is left out");
      continue;
    }
    if (usable) points.push_back(result);
  }
}

// ---- Shapes ------------------------------------------------------------------------------------

bool PageContentBuilder::Place(const UIDRef& document, UID page, const XMLReference& element, bool defaultLayer,
                               PMRect& bounds, UIDRef& layer) {
  if (!Resolves(element)) return false;
  PMPoint origin;
  if (!PageOrigin(document, page, origin) || !ReadItemSize(element, bounds)) return false;
  bounds.MoveRel(origin.X(), origin.Y());
  // The page's spread, asked for once for its coordinates and its layer.
  const PageSpread on(document, page);
  bounds = on.ToSpread().Transform(bounds);
  PMString layerName(Value(element, kItemLayerName));
  if (defaultLayer && layerName.IsEmpty()) layerName = NonTranslatable("Default");
  layer = SpreadLayerOn(document, on.hierarchy.get(), on.spread.get(), layerName);
  return layer.IsValid();
}

UIDRef PageContentBuilder::BuildBoundedShape(const UIDRef& document, UID page, const XMLReference& element,
                                             UIDRef (IPageItemUtils::*create)(const UIDRef&, const PMRect&),
                                             const std::vector<Step>& steps) {
  PMRect bounds;
  UIDRef layer;
  InterfacePtr<IPageItemUtils> utils(QueryItemUtils());
  if (!utils || !Place(document, page, element, true, bounds, layer)) return kInvalidUIDRef;
  const UIDRef item = ((*utils).*create)(layer, bounds);
  if (!item.IsValid()) return kInvalidUIDRef;
  ApplySteps(document, page, item, element, steps);
  return item;
}

UIDRef PageContentBuilder::BuildRectangle(const UIDRef& document, UID page, const XMLReference& element) {
  return BuildBoundedShape(document, page, element, &IPageItemUtils::CreateRectangle, kRectangleSteps);
}

UIDRef PageContentBuilder::BuildEllipse(const UIDRef& document, UID page, const XMLReference& element) {
  return BuildBoundedShape(document, page, element, &IPageItemUtils::CreateEllipse, kEllipseSteps);
}

UIDRef PageContentBuilder::BuildPolygon(const UIDRef& document, UID page, const XMLReference& element) {
  PMRect bounds;
  UIDRef layer;
  InterfacePtr<IPageItemUtils> utils(QueryItemUtils());
  if (!utils || !Place(document, page, element, false, bounds, layer)) return kInvalidUIDRef;
  // Six sides, no star inset: vertices at the top and bottom centres and at a quarter and three
  // quarters of the height on both sides, so the hexagon fills its bounds.
  const PMReal l = bounds.Left(), t = bounds.Top(), r = bounds.Right(), b = bounds.Bottom();
  const PMReal cx = (l + r) / 2.0, h = b - t;
  const PMPoint corners[6] = {PMPoint(cx, t), PMPoint(r, t + h / 4.0), PMPoint(r, t + 3.0 * h / 4.0),
                              PMPoint(cx, b), PMPoint(l, t + 3.0 * h / 4.0), PMPoint(l, t + h / 4.0)};
  K2Vector<PMPathPoint> points;
  for (const PMPoint& corner : corners) {
    PMPathPoint point;
    point.left = point.anchor = point.right = corner;
    points.push_back(point);
  }
  const UIDRef item = utils->CreatePolygon(layer, points);
  if (!item.IsValid()) return kInvalidUIDRef;
  ApplySteps(document, page, item, element, kRectangleSteps);
  return item;
}

UIDRef PageContentBuilder::BuildLine(const UIDRef& document, UID page, const XMLReference& element) {
  InterfacePtr<IPageItemUtils> utils(QueryItemUtils());
  if (!utils || !Resolves(element)) return kInvalidUIDRef;
  K2Vector<PMPathPoint> read;
  ReadLinePoints(document, page, element, read);
  const K2Vector<PMPathPoint> points = ToSpread(read, PageSpread(document, page).ToSpread());
  if (points.size() < 2) {
    InterfacePtr<IIDXMLElement> xml(element.Instantiate());
    AddNotBuiltError(xml.get(), NonTranslatable("it has fewer than two usable LinePoint elements"));
    return kInvalidUIDRef;
  }
  const UIDRef layer = SpreadLayerFor(document, page, PMString(Value(element, kItemLayerName)));
  if (!layer.IsValid()) return kInvalidUIDRef;
  // Each point at its anchor with its own direction points: two straight points are the host's
  // line; more points, or a curve point, an open path through them, as a Path is built.
  const auto straight = [](const PMPathPoint& p) { return p.left == p.anchor && p.right == p.anchor; };
  const UIDRef item = points.size() == 2 && straight(points[0]) && straight(points[1])
                          ? utils->CreateLine(layer, points[0].anchor, points[1].anchor)
                          : utils->CreatePath(layer, points, kFalse);
  if (!item.IsValid()) return kInvalidUIDRef;
  ApplySteps(document, page, item, element, kLineSteps);
  return item;
}

UIDRef PageContentBuilder::BuildPath(const UIDRef& document, UID page, const XMLReference& element) {
  InterfacePtr<IPageItemUtils> utils(QueryItemUtils());
  if (!utils || !Resolves(element)) return kInvalidUIDRef;
  K2Vector<PMPathPoint> read;
  ReadLinePoints(document, page, element, read);
  const K2Vector<PMPathPoint> points = ToSpread(read, PageSpread(document, page).ToSpread());
  const bool16 closed = ReadFlag(element, kPathClosed, false, "the path is open") ? kTrue : kFalse;
  const UIDRef layer = SpreadLayerFor(document, page, PMString(Value(element, kItemLayerName)));
  if (!layer.IsValid()) return kInvalidUIDRef;
  const UIDRef item = utils->CreatePath(layer, points, closed);
  if (!item.IsValid()) return kInvalidUIDRef;
  ApplySteps(document, page, item, element, kLineSteps);
  return item;
}

UIDRef PageContentBuilder::BuildStickyNote(const UIDRef& document, UID page, const XMLReference& element) {
  PMRect bounds;
  UIDRef layer;
  if (!Place(document, page, element, false, bounds, layer)) return kInvalidUIDRef;
  const UIDRef frame = CreateTextFrameInBounds(layer, bounds, 1, kFalse, 12.0);
  if (!frame.IsValid()) return kInvalidUIDRef;
  // The note's paragraphs go into its story after its group step, as a text frame's do.
  ApplySteps(document, page, frame, element, kStickyNoteSteps);
  FillStory(frame, element);
  ApplySteps(document, page, frame, element, kStickyNoteStepsAfterText);
  return frame;
}

void PageContentBuilder::ApplySteps(const UIDRef& document, UID page, const UIDRef& item,
                                    const XMLReference& element, const std::vector<Step>& steps) {
  for (Step step : steps) {
    switch (step) {
      case kRotation: ApplyRotation(*this, item, element, kInnerSpace, PMMatrix()); break;
      case kScale: ApplyScale(*this, item, element); break;
      case kSkew: ApplySkew(*this, item, element); break;
      case kStrokeType: ApplyStrokeType(*this, document, item, element); break;
      case kStrokeThickness: ApplyStrokeThickness(*this, item, element); break;
      case kStroke: ApplyStroke(*this, document, item, element); break;
      case kBackground: ApplyBackground(*this, document, item, element); break;
      case kOpacity: ApplyOpacity(item, element); break;
      case kBlendMode: ApplyTransparency(*this, item, element); break;
      case kCornerType: ApplyCornerTypes(*this, item, element); break;
      case kCornerRadius: ApplyCornerRadius(*this, item, element); break;
      case kNameTag:
        if (const ElementAttribute a = ReadElementAttribute(element, ReadName(kItemName)); a.present)
          SetItemTag(item, PMString(a.value), NonTranslatable(TextOf(kItemName)));
        break;
      case kScriptLabel:
        if (const ElementAttribute a = ReadElementAttribute(element, ReadName(kItemScriptLabel)); a.present)
          SetItemLabel(item, PMString(a.value));
        break;
      case kTextWrap: ApplyTextWrap(*this, item, element); break;
      case kStrokeEnds: ApplyStrokeEnds(*this, item, element); break;
      case kObjectStyle: ApplyObjectStyle(*this, document, item, element); break;
      case kGroup: CollectGroupItem(item, element); break;
      case kFieldTag:
        if (const ElementAttribute a = ReadElementAttribute(element, ReadName(kItemQuorvaneFieldname)); a.present)
          SetItemTag(item, PMString(a.value), NonTranslatable(TextOf(kItemQuorvaneFieldname)));
        break;
      case kServerId: ApplyServerIdAttribute(item, element); break;
      case kScript: RunItemScript(*this, document, item, element); break;
      case kLock: ApplyLock(*this, item, element); break;
      case kAnimation: ReadAnimation(document, item, element, page); break;
      case kHyperlink: ApplyHyperlink(*this, item, element); break;
      case kButton: ApplyButtonConversion(document, page, item, element); break;
      default: break;
    }
  }
}

// ---- Text frames -------------------------------------------------------------------------------

namespace {

// Deletes the items with the host's delete command; true when it succeeded.
bool DeleteItems(const UIDList& items) {
  InterfacePtr<ICommand> erase(CmdUtils::CreateCommand(kDeleteCmdBoss));
  if (!erase) return false;
  erase->SetItemList(items);
  return CmdUtils::ProcessCommand(erase) == kSuccess;
}

// Whether the object is still in its database (a script may have deleted it).
bool Alive(const UIDRef& object) {
  return object.IsValid() && object.GetDataBase()->IsValidUID(object.GetUID());
}

bool ThreadPrecedes(const std::pair<int32, UIDRef>& a, const std::pair<int32, UIDRef>& b) {
  if (a.first != b.first) return a.first < b.first;
  const auto dbA = reinterpret_cast<uintptr_t>(a.second.GetDataBase());
  const auto dbB = reinterpret_cast<uintptr_t>(b.second.GetDataBase());
  if (dbA != dbB) return dbA < dbB;
  return a.second.GetUID().Get() < b.second.GetUID().Get();
}

}  // namespace

UIDRef PageContentBuilder::BuildTextFrame(const UIDRef& document, UID page, const XMLReference& element) {
  PMRect bounds;
  UIDRef layer;
  if (!Place(document, page, element, false, bounds, layer)) return kInvalidUIDRef;

  int32 columns = 1;
  PMReal count = 1.0;
  if (ReadNumber(element, kTextFrameNrOfColumns, count, "the frame has one column") ==
      NumberRead::kRead)
    columns = static_cast<int32>(double(count));
  if (columns == 0) columns = 1;
  PMReal gutter = 12.0;
  ReadGeometry(element, kTextFrameColumnGutter, gutter, "the gutter is 12 points");
  const UIDRef frame = CreateTextFrameInBounds(layer, bounds, columns, kFalse, gutter);
  if (!frame.IsValid()) return frame;

  ApplyRotation(*this, frame, element, kInnerSpace, PMMatrix());
  ApplyScale(*this, frame, element);
  ApplySkew(*this, frame, element);
  ApplyVerticalAlignment(*this, frame, element);
  ApplyStrokeType(*this, document, frame, element);
  ApplyStrokeThickness(*this, frame, element);
  ApplyStroke(*this, document, frame, element);
  ApplyBackground(*this, document, frame, element);
  ApplyFrameInsets(*this, frame, element);
  // The step list is made once, not for each frame.
  static const std::vector<Step> kTextFrameSteps{kOpacity, kBlendMode,   kCornerType, kCornerRadius,
                                                kNameTag, kScriptLabel, kTextWrap};
  ApplySteps(document, page, frame, element, kTextFrameSteps);
  ApplyWrapIgnore(*this, frame, element);
  ApplyBalanceColumns(*this, frame, element);
  ApplyStrokeEnds(*this, frame, element);
  ApplyObjectStyle(*this, document, frame, element);
  FillStory(frame, element);
  RegisterFlowFrame(frame, element);
  CollectGroupItem(frame, element);

  for (const vocabulary::Name key : {kItemQuorvaneFieldname, kItemItemReferenceID, kItemRenderingID,
                                     kItemItemReferenceDisplayName, kTextFrameFlowName, kTextFrameFlowOrder})
    if (const ElementAttribute a = ReadElementAttribute(element, ReadName(key)); a.present)
      SetItemTag(frame, PMString(a.value), NonTranslatable(TextOf(key)));
  const WideString flowName = Value(element, kTextFrameFlowName);
  ApplyServerIdAttribute(frame, element);

  // The marker is asked for before the frame's text is laid out to see whether it overflows: a
  // frame that shows no marker is not laid out here.
  const bool showOverflow = flowName.IsEmpty() && IsHostProduct(HostProduct::kThirdProduct) &&
                            ReadFlag(element, kTextFrameShowOverflow, false, "no overflow marker is shown", FlagWords::kExactCase);
  if (showOverflow && TextFrameOverflows(frame)) {
    PMString count;
    count.SetTranslatable(kFalse);
    count.AppendNumber(GetFrameOverflowCount(frame));
    PMPoint origin;
    PageOrigin(document, page, origin);
    PMRect markerBounds = ReadTextFrameSize(element);
    markerBounds.MoveRel(origin.X(), origin.Y());
    markerBounds = PageSpread(document, page).ToSpread().Transform(markerBounds);
    const UIDRef markerLayer = GetSpreadLayerByName(document, page, NonTranslatable("OverFlow"));
    const UIDRef marker = CreateTextFrameInBounds(markerLayer, markerBounds, 1, kFalse, 12.0);
    if (!marker.IsValid()) return frame;
    fMarkers[frame.GetUID().Get()] = marker;
    ApplyObjectStyleByName(document, marker, WideString("OverFlow"));
    FillFrameWithStyledText(marker, WideString(count), WideString("OverFlow"));
    ApplyStrokeColorText(document, frame, WideString("OverFlow"));
  }

  ReadAnimation(document, frame, element, page);
  ApplyHyperlink(*this, frame, element);
  RunItemScript(*this, document, frame, element);

  if (flowName.IsEmpty()) {
    ApplyFitFrame(*this, frame, element);
  } else {
    // The tag holds the text as written; the flow fits the frame for exactly "True" once threaded.
    ReadFlag(element, kTextFrameFitFrame, false, "the frame is not fitted to its content", FlagWords::kExactCase);
    SetItemTag(frame, Has(element, kTextFrameFitFrame) ? PMString(Value(element, kTextFrameFitFrame)) : NonTranslatable("False"),
               NonTranslatable(TextOf(kTextFrameFitFrame)));
  }

  const UIDRef standing = RunOverflowScript(document, page, frame, element);
  // A rebuilt frame has had its own lock; a deleted frame gets none and is never answered, also
  // when a script deleted it by itself.
  if (!Alive(standing)) {
    if (standing == frame) ForgetFrame(frame);
    fDeletedByScript = true;
    return kInvalidUIDRef;
  }
  if (standing == frame) ApplyLock(*this, frame, element);
  return standing;
}

PMRect PageContentBuilder::ReadTextFrameSize(const XMLReference& element) const {
  if (!Resolves(element)) return PMRect();
  PMReal x = 0.0, y = 0.0, width = 0.0, height = 0.0;
  for (const auto& length : {std::make_pair(kBoxX, &x), std::make_pair(kBoxY, &y), std::make_pair(kBoxWidth, &width),
                             std::make_pair(kBoxHeight, &height)})
    if (ReadGeometryText(Value(element, length.first), NumberOf(length.first), fLengthsInMillimetres, *length.second,
                         &fMillimetreUnit) == GeometryRead::kRefused)
      return PMRect();
  const PMReal left = x + width / 2.0, top = y + height / 2.0;
  return PMRect(left, top, left + MillimetresToPoints(14.0), top + MillimetresToPoints(6.0));
}

void PageContentBuilder::RegisterFlowFrame(const UIDRef& frame, const XMLReference& element) {
  const PMString name(Value(element, kTextFrameFlowName));
  if (name.IsEmpty()) return;
  // An order that is no whole number counts as 0, as the threading reads the frame's tag.
  PMReal order = 0.0;
  ReadNumber(element, kTextFrameFlowOrder, order, "the frame takes FlowOrder 0");
  PMString text;
  text.AppendNumber(static_cast<int32>(double(order)));
  AddFlowEntry(name, text, frame);
}

void PageContentBuilder::AddFlowEntry(const PMString& name, const PMString& order, const UIDRef& frame) {
  if (std::find(fFlowNames.begin(), fFlowNames.end(), name) == fFlowNames.end()) fFlowNames.push_back(name);
  fFlowEntries.emplace_back(name, frame);
  fFlowOrders.emplace_back(WideStringToInt(WideString(order)), frame);
}

void PageContentBuilder::ForgetFlowRegistrations() {
  fFlowNames.clear();
  fFlowEntries.clear();
  fFlowOrders.clear();
  fThreadList.clear();
}

void PageContentBuilder::ApplyButtonConversion(const UIDRef& document, UID page, const UIDRef& item,
                                               const XMLReference& element) {
  if (!Resolves(element)) return;
  if (ReadFlag(element, kItemCtoBtn, false, "no button is made; the States make a multi-state object"))
    ConvertItemToButton(UIDList(item));
  else
    ReadStates(document, page, element, UIDList(item));
}

void PageContentBuilder::ClearFlowTables() {
  ForgetFlowRegistrations();
  fThreadHeads.clear();
}

void PageContentBuilder::ThreadFlows() {
  InterfacePtr<IFrameContentUtils> fitting(UtilsBoss::QueryUtils<IFrameContentUtils>());
  // Each frame's first registered order and each flow's entries in registration order, found
  // once for all flows.
  const auto key = [](const UIDRef& frame) {
    return std::make_pair(reinterpret_cast<uintptr_t>(frame.GetDataBase()), frame.GetUID().Get());
  };
  std::map<std::pair<uintptr_t, uint32>, int32> orders;
  for (const auto& order : fFlowOrders) orders.emplace(key(order.second), order.first);
  std::map<PMString, std::vector<size_t>> entriesOf;
  for (size_t i = 0; i < fFlowEntries.size(); ++i) entriesOf[fFlowEntries[i].first].push_back(i);
  for (const PMString& name : fFlowNames) {
    fThreadList.clear();
    const auto entries = entriesOf.find(name);
    if (entries != entriesOf.end())
      for (const size_t i : entries->second) {
        const UIDRef& frame = fFlowEntries[i].second;
        const auto order = orders.find(key(frame));
        fThreadList.emplace_back(order == orders.end() ? 0 : order->second, frame);
      }
    std::sort(fThreadList.begin(), fThreadList.end(), ThreadPrecedes);
    if (fThreadList.empty()) continue;
    fThreadHeads.push_back(fThreadList.front().second);
    for (size_t j = 0; j < fThreadList.size(); ++j) {
      const UIDRef& frame = fThreadList[j].second;
      if (j + 1 < fThreadList.size()) LinkTextFrames(frame, fThreadList[j + 1].second);
      if (fitting && GetItemTag(frame, NonTranslatable(TextOf(kTextFrameFitFrame))) == NonTranslatable("True")) fitting->FitFrameToContent(UIDList(frame));
    }
  }
}

UIDRef PageContentBuilder::RunOverflowScript(const UIDRef& document, UID page, const UIDRef& frame,
                                             const XMLReference& element) {
  if (!Has(element, kTextFrameScriptOverflow)) return frame;
  const WideString path = Value(element, kTextFrameScriptOverflow);
  if (path.IsEmpty()) return frame;
  const PMString file = ResolveItemScript(*this, path, NonTranslatable(TextOf(kTextFrameScriptOverflow)));
  if (file.IsEmpty() || !TextFrameOverflows(frame)) return frame;
  // A rebuilt frame that still overflows stays: its element is not run and rebuilt a second time.
  const uint32 elementId = element.GetUID().Get();
  if (fRebuiltElements.count(elementId) != 0) return frame;
  if (!RunScriptForItem(document, frame, element, file)) return frame;

  // The script may have deleted the frame or its marker itself; what is left goes now.
  UIDList doomed(frame.GetDataBase());
  if (Alive(frame)) doomed.Append(frame.GetUID());
  const auto marker = fMarkers.find(frame.GetUID().Get());
  if (marker != fMarkers.end() && Alive(marker->second)) doomed.Append(marker->second.GetUID());
  if (!doomed.IsEmpty() && !DeleteItems(doomed)) return frame;
  ForgetFrame(frame);
  if (ReadFlag(element, kTextFrameRunOnce, true, "the element is built only once", FlagWords::kExactCase)) return kInvalidUIDRef;
  fRebuiltElements.insert(elementId);
  return BuildTextFrame(document, page, element);
}

void PageContentBuilder::ForgetFrame(const UIDRef& frame) {
  const auto gone = [&frame](const auto& entry) { return entry.second == frame; };
  fFlowEntries.erase(std::remove_if(fFlowEntries.begin(), fFlowEntries.end(), gone), fFlowEntries.end());
  fFlowOrders.erase(std::remove_if(fFlowOrders.begin(), fFlowOrders.end(), gone), fFlowOrders.end());
  fThreadList.erase(std::remove_if(fThreadList.begin(), fThreadList.end(), gone), fThreadList.end());
  fThreadHeads.erase(std::remove(fThreadHeads.begin(), fThreadHeads.end(), frame), fThreadHeads.end());
  for (auto& spread : fGroupMap)
    for (auto& group : spread.second) {
      UIDList kept(frame.GetDataBase());
      for (int32 i = 0; i < group.second.Length(); ++i)
        if (group.second.At(i) != frame.GetUID()) kept.Append(group.second.At(i));
      group.second = kept;
    }
  fMarkers.erase(frame.GetUID().Get());
}
