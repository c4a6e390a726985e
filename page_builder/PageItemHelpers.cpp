/*
 * Looks up fitting, corner and blend-mode names in fixed tables where a name's position gives its
 * value, so reading and writing a corner or blend mode share one array. The text-frame functions
 * step from the page item to its first child, which carries the ITextFrameColumn, and change
 * nothing or answer a neutral value when it cannot be reached. KeepImageSources has to run once
 * the image is linked, because it records the linked path that WrittenImageSources later compares
 * with the current one.
 */
#include "page_builder/PageItemHelpers.h"

#include <cmath>
#include <cstring>

#include "HostIds.h"
#include "IDataBase.h"
#include "IHierarchy.h"
#include "ILink.h"
#include "IPageItem.h"
#include "ITextModel.h"
#include "InterfacePtr.h"
#include "UIDList.h"
#include "UtilsBoss.h"
#include "page_builder/AttributeReader.h"
#include "document_helpers/DocumentHelpers.h"
#include "document_helpers/UnitHelpers.h"
#include "document_helpers/XmlHelpers.h"

namespace {

// The text frame (ITextFrameColumn) of a text frame item: its first child; null otherwise.
ITextFrameColumn* QueryTextFrameColumn(const UIDRef& frame) {
  InterfacePtr<IHierarchy> hierarchy(frame, kHierarchyIID);
  if (!hierarchy || hierarchy->GetChildCount() < 1) return nullptr;
  // The cast is unchecked, so the type must stay the one kTextFrameColumnIID stands for. Callers
  // put the returned pointer straight into an InterfacePtr, which takes over the reference.
  return static_cast<ITextFrameColumn*>(
      InstantiateUIDRef(UIDRef(frame.GetDataBase(), hierarchy->GetChildUID(0)), kTextFrameColumnIID));
}

}  // namespace

namespace {

// The order must match kNames in FittingOf, since an index there is returned as one of these
// values: index 4, "Fill Frame Proportionally", is kFill. kFittings stays last, as it is both the
// loop bound and the answer for no match.
enum { kContentToFrame, kFrameToContent, kCenter, kProportionally, kFill, kProportionallyCentred, kFillCentred,
       kFittings };

// The fitting the name names (any case); kFittings for none.
int FittingOf(const PMString& fittingName) {
  // The names as the host's strings, made once. Texts equal without case have the same length:
  // a name of another length is passed over without a comparison.
  static const PMString kNames[] = {PMString("Fit Content to Frame"),
                                    PMString("Fit Frame to Content"),
                                    PMString("Center Content"),
                                    PMString("Fit Content Proportionally"),
                                    PMString("Fill Frame Proportionally"),
                                    PMString("Fit Content Proportionally and Center"),
                                    PMString("Fill Frame Proportionally and Center")};
  // The length only rules names out: "Fit Content to Frame" and "Fit Frame to Content" both have
  // 20 characters, so the comparison still decides. Its kFalse makes it ignore case.
  for (int name = 0; name < kFittings; ++name)
    if (fittingName.CharCount() == kNames[name].CharCount() && fittingName.IsEqual(kNames[name], kFalse)) return name;
  return kFittings;
}

}  // namespace

bool IsFittingName(const PMString& fittingName) { return FittingOf(fittingName) != kFittings; }

void ApplyFittingByName(const UIDRef& frame, PMString fittingName) {
  InterfacePtr<IFrameContentUtils> fitting(UtilsBoss::QueryUtils<IFrameContentUtils>());
  if (!fitting) return;
  const UIDList list(frame);
  const int named = FittingOf(fittingName);
  const auto is = [named](int name) { return named == name; };
  if (is(kContentToFrame)) {
    fitting->FitContentToFrame(list);
  } else if (is(kFrameToContent)) {
    fitting->FitFrameToContent(list);
  } else if (is(kCenter)) {
    fitting->CenterContentInFrame(list);
  } else if (is(kProportionally)) {
    fitting->FitContentPropToFrame(list);
  } else if (is(kFill)) {
    fitting->FillFrameProp(list);
  } else if (is(kProportionallyCentred)) {
    // Scaling comes before centring, because centring works from the size the content has at that
    // moment.
    fitting->FitContentPropToFrame(list);
    fitting->CenterContentInFrame(list);
  } else if (is(kFillCentred)) {
    fitting->FillFrameProp(list);
    fitting->CenterContentInFrame(list);
  }
}

namespace {
// Corner shapes from class 23061 on, and blend modes by their number: read by the builders, written
// back by the exporters.
const char* const kCornerNames[] = {"Rounded", "Inverse Rounded", "Inset", "Bevel", "Fancy"};
// The position is the number, "Normal" 0 and "Luminosity" 15, so a name inserted in the middle
// would renumber those after it. The 18 in both lookups below is this array's length and must
// change with it.
const char* const kBlendModeNames[] = {"Normal",      "Multiply",    "Screen",     "Overlay",
                                       "Soft Light",  "Hard Light",  "Color Dodge", "Color Burn",
                                       "Darken",      "Lighten",     "Difference", "Exclusion",
                                       "Hue",         "Saturation",  "Color",      "Luminosity",
                                       "Non Zero Overprint", "Num Blending Modes"};
}  // namespace

ClassID CornerTypeByName(PMString cornerName) {
  for (uint32 i = 0; i < 5; ++i)
    if (cornerName == PMString(kCornerNames[i])) return ClassID(23061 + i);
  return ClassID(0);
}

PMString CornerTypeName(ClassID shape) {
  // A class below 23061 wraps round in unsigned arithmetic (0 becomes 4294944235); the tests in
  // the next line keep such an index away from the array.
  const uint32 index = shape.Get() - 23061;
  return PMString(shape.Get() >= 23061 && index < 5 ? kCornerNames[index] : "None", kFalse);
}

int32 BlendModeByName(const PMString& blendModeName) {
  for (int32 i = 0; i < 18; ++i)
    if (blendModeName == PMString(kBlendModeNames[i])) return i;
  // The answer for no match cannot be 0, which is "Normal". BlendModeName turns -1 into an empty
  // text.
  return -1;
}

PMString BlendModeName(int32 blendMode) {
  return PMString(blendMode >= 0 && blendMode < 18 ? kBlendModeNames[blendMode] : "", kFalse);
}

void ApplyFrameInsets(AttributeReader& builder, const UIDRef& textFrame, const XMLReference& element) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!xml) return;
  // The value starts at 0, which stands when ReadGeometry stores nothing in it.
  const auto side = [&](vocabulary::Name name) {
    PMReal value = 0.0;
    builder.ReadGeometry(xml.get(), name, value, "that inset is 0");
    return value;
  };
  using namespace vocabulary;
  // An element that gives only margin-left still resets the other three insets to 0, as the four
  // are set together.
  const PMReal left = side(kTextFrameMarginLeft), top = side(kTextFrameMarginTop), right = side(kTextFrameMarginRight),
               bottom = side(kTextFrameMarginBottom);
  SetTextFrameInsets(textFrame, PMRect(left, top, right, bottom));
}

bool HoldsExactly(PMReal held, PMReal value) {
  const double a = double(held), b = double(value);
  // The == alone would take 0.0 and -0.0 as equal, so the sign bits are compared too; a NaN
  // already fails the ==.
  return a == b && std::signbit(a) == std::signbit(b);
}

void SetTextFrameInsets(const UIDRef& textFrame, const PMRect& insets) {
  InterfacePtr<ITextFrameColumn> column(QueryTextFrameColumn(textFrame));
  if (!column) return;
  // Insets the frame already has are left as they are.
  const PMRect held = column->GetInsets();
  // The comparison has no tolerance, and one differing side is enough for all four to be set
  // again.
  if (HoldsExactly(held.Left(), insets.Left()) && HoldsExactly(held.Top(), insets.Top()) &&
      HoldsExactly(held.Right(), insets.Right()) && HoldsExactly(held.Bottom(), insets.Bottom()))
    return;
  column->SetInsets(insets);
}

UIDRef CreateTextFrameInBounds(const UIDRef& parent, const PMRect& bounds, int32 columns, bool16 /*vertical*/,
                               PMReal gutter) {
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  if (!items) return kInvalidUIDRef;
  // A count of 0 or less becomes one column. The caller's gutter is applied only by SetColumns
  // below, so a single-column frame ignores it.
  const UIDRef frame = items->CreateTextFrame(parent, bounds, columns > 0 ? columns : 1, 12.0);
  if (!frame.IsValid() || columns <= 1) return frame;
  InterfacePtr<ITextFrameColumn> column(QueryTextFrameColumn(frame));
  if (column) column->SetColumns(columns, gutter);
  return frame;
}

UIDRef GroupPageItems(const UIDList& items, bool alone) {
  if (items.IsEmpty()) return kInvalidUIDRef;
  // With alone set, a single item goes on to the group command like a longer list.
  if (items.Length() == 1 && !alone) return items.GetRef(0);
  InterfacePtr<IPageItemUtils> utils(UtilsBoss::QueryUtils<IPageItemUtils>());
  if (!utils) return kInvalidUIDRef;
  const UIDRef group = utils->Group(items);
  // A failed group command leaves its answer unset; only a new group counts.
  for (int32 i = 0; i < items.Length(); ++i)
    if (group == items.GetRef(i)) return kInvalidUIDRef;
  return group;
}

bool16 TextFrameOverflows(const UIDRef& textFrame) {
  InterfacePtr<ITextFrameColumn> column(QueryTextFrameColumn(textFrame));
  if (!column) return kFalse;
  InterfacePtr<IFrameListComposer> composer(column->GetFrameListRef(), kFrameListComposerIID);
  // Whether text is overset depends on its composition, so the thread is composed to its last
  // frame before asking. The frame list covers the whole thread, so the answer is not about this
  // frame alone.
  if (composer) composer->RecomposeThruLastFrame();
  InterfacePtr<ITextUtils> text(UtilsBoss::QueryUtils<ITextUtils>());
  return text ? text->IsOverset(column->GetFrameListRef()) : kFalse;
}

int32 GetFrameOverflowCount(const UIDRef& textFrame) {
  InterfacePtr<ITextFrameColumn> column(QueryTextFrameColumn(textFrame));
  if (!column) return 0;
  InterfacePtr<ITextUtils> text(UtilsBoss::QueryUtils<ITextUtils>());
  // The count is asked of the story's text model and nothing is recomposed here, unlike in
  // TextFrameOverflows.
  return text ? text->GetOversetCount(UIDRef(textFrame.GetDataBase(), column->GetTextModelUID())) : 0;
}

PMString GetLinkedFilePath(const UIDRef& image) {
  InterfacePtr<ILinkObject> links(image, kLinkObjectIID);
  if (!links || links->GetLinkCount() < 1) return PMString();
  // Only the first link counts, even if the image has several.
  InterfacePtr<ILink> link(image.GetDataBase(), links->GetNthLinkUID(0), kLinkIID);
  InterfacePtr<ILinkManager> manager(DocumentOf(image.GetDataBase()), kLinkManagerIID);
  if (!link || !manager) return PMString();
  PMString uri = manager->GetResourceURI(link->GetResource());
  const PMString scheme("file://");
  if (uri.IndexOf(scheme) == 0) uri.Remove(0, scheme.CharCount());
  uri.SetTranslatable(kFalse);
  return uri;
}

namespace {
// The image's sources, kept as tags of the image under their names.
const vocabulary::Name kSourceKeys[] = {vocabulary::kImageLowResSrc, vocabulary::kImageHighResSrc};
const char* const kPlacedKey = "PlacedFile";
}  // namespace

void KeepImageSources(const UIDRef& image, const XMLReference& imageElement) {
  for (const vocabulary::Name key : kSourceKeys) {
    const ElementAttribute source = ReadElementAttribute(imageElement, vocabulary::ReadName(key));
    if (source.present) SetItemTag(image, PMString(source.value), PMString(vocabulary::TextOf(key), kFalse));
  }
  // Written even when the element gives no source, since this path is what later shows whether the
  // image was relinked.
  SetItemTag(image, GetLinkedFilePath(image), PMString(kPlacedKey, kFalse));
}

ImageSourceTexts WrittenImageSources(const UIDRef& image) {
  const PMString linked = GetLinkedFilePath(image);
  const PMString placed = GetItemTag(image, PMString(kPlacedKey, kFalse));
  // An image placed from /a/low.tif and relinked to /b/new.tif has differing paths, so its kept
  // sources are out of date and /b/new.tif is given for both.
  if (placed.IsEmpty() || placed != linked) return {linked, linked};
  // Low comes first in kSourceKeys as in ImageSourceTexts; reordering either one would swap the
  // two sources.
  return {GetItemTag(image, PMString(vocabulary::TextOf(kSourceKeys[0]), kFalse)),
          GetItemTag(image, PMString(vocabulary::TextOf(kSourceKeys[1]), kFalse))};
}
