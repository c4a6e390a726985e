/*
 * Answers whether two items, stories or documents hold the same content, and whether a built story
 * holds what its input XML gives, as lists of Difference records that are empty when nothing
 * changed. CompareItems reads both items through one Comparer, which records a field only when its
 * two values differ. CompareStoryModels first requires equal text, then walks both stories
 * position by position, calling CompareItems for anchored items, CompareTables for tables and
 * itself for nested stories, while CompareTables calls back into it for each cell. UIDs differ
 * between documents, so styles, swatches and font families are turned into names before they are
 * compared. CompareWithInput goes another way: it parses the paragraphs, expands them to one
 * expected record per text position and holds these against the model.
 */
#include "DocumentCompare.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "HostIds.h"
#include "IColor.h"
#include "IDocument.h"
#include "IGeometry.h"
#include "IHierarchy.h"
#include "IPageItem.h"
#include "ISpread.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "IAnimationTiming.h"
#include "IDataBase.h"
#include "IInteractive.h"
#include "ITextModel.h"
#include "ITextVariables.h"
#include "ITextWrap.h"
#include "UIDList.h"
#include "document_sync/AnimationAttributes.h"
#include "document_sync/AttributeGroups.h"
#include "document_sync/PageItemAttributes.h"
#include "page_builder/PageItemHelpers.h"
#include "document_helpers/ColorHelpers.h"
#include "document_helpers/DocumentHelpers.h"
#include "document_helpers/PageItemKind.h"
#include "document_helpers/StringHelpers.h"

namespace roundtrip {
namespace {

// Numbers are compared at the writers' own precision: they write reals with fifteen significant
// digits, so what reads back differs from the original only by the rounding of the text and of
// the unit conversions, far below a billionth. Anything above that is a value that changed.
constexpr double kRelativeTolerance = 1e-9;

// The 1.0 in the maximum makes the tolerance absolute for small values and relative for large
// ones: 0 and 5e-10 are the same, and at 1000 a gap of up to 1e-6 passes. A NaN on either side
// makes the comparison false, so it counts as a difference.
bool SameReal(double a, double b) {
  return std::fabs(a - b) <= kRelativeTolerance * std::max({1.0, std::fabs(a), std::fabs(b)});
}

// Fifteen digits keep apart two values that SameReal finds different; the stream's default of six
// would print 100.00001 and 100.00002 alike and leave a difference nobody can see in the report.
std::string Number(double value) {
  std::ostringstream out;
  out.precision(15);
  out << value;
  return out.str();
}

// Positions are taken from the page's corner, so the same item on pages that lie at different
// places on the pasteboard compares equal. An item without an owner page gets (0, 0), which leaves
// its coordinates as pasteboard coordinates.
PMPoint PageOrigin(const UIDRef& item) {
  InterfacePtr<IPage> page(UIDRef(item.GetDataBase(), GetOwnerPage(item)), kPageIID);
  return page ? page->GetBoundsInPasteboard().LeftTop() : PMPoint(0, 0);
}

// Collects the differences of one pair of items in the order of the calls. Geometry and the reader
// form of Text use the stored pair; the other calls are handed both values. One field can be
// recorded several times, as with the four sides of the bounds.
class Comparer {
 public:
  Comparer(const UIDRef& a, const UIDRef& b) : fA(a), fB(b) {}

  void Text(const char* field, const std::string& a, const std::string& b) {
    if (a != b) fDifferences.push_back({field, a, b});
  }
  // Runs the same reader on both items, so the two values cannot come from different sources by
  // mistake.
  void Text(const char* field, PMString (*read)(const UIDRef&)) {
    Text(field, read(fA).GetUTF8String(), read(fB).GetUTF8String());
  }
  // The decision is made on the doubles themselves; the printed text serves the report alone.
  void Real(const char* field, double a, double b) {
    if (!SameReal(a, b)) fDifferences.push_back({field, Number(a), Number(b)});
  }
  // A path or line is built again from its points and its rotation alone: its geometry is its
  // points where they lie and its rotation; what its matrix holds beyond the rotation (a scale or
  // skew the user gave it) comes back in the points. Every other item by its bounds and matrix.
  void Geometry(bool pointsAndRotation = false) {
    InterfacePtr<IGeometry> ga(fA, kGeometryIID), gb(fB, kGeometryIID);
    // When both geometries are missing the two texts are equal and Text records nothing, so this
    // one line covers one missing and both missing. The same pattern returns in the wrap, stroke
    // and story comparisons.
    if (!ga || !gb) return Text("Geometry", ga ? "geometry" : "none", gb ? "geometry" : "none");
    // Each item is measured from its own page, since the two may lie in different documents with
    // different page positions.
    const PMPoint oa = PageOrigin(fA), ob = PageOrigin(fB);
    const PMMatrix ma = ga->GetInnerToPasteboardMatrix(), mb = gb->GetInnerToPasteboardMatrix();
    // atan2 of B and D gives the angle in radians: B 0.5 with D 0.866 gives about 0.524, which is
    // thirty degrees. Bounds are left out on this branch because the points below already fix
    // where the path lies.
    if (pointsAndRotation) {
      // The turn on the pasteboard: that of the groups the item lies in included.
      Real("Matrix", std::atan2(double(ma.B()), double(ma.D())), std::atan2(double(mb.B()), double(mb.D())));
    } else {
      // Bounds are compared side by side under one field name, so an item that merely moved right
      // shows two Geometry entries, left and right, while one that grew to the right shows one.
      const PMRect ra = ga->GetBoundsInPasteboard(), rb = gb->GetBoundsInPasteboard();
      Real("Geometry", double(ra.Left() - oa.X()), double(rb.Left() - ob.X()));
      Real("Geometry", double(ra.Top() - oa.Y()), double(rb.Top() - ob.Y()));
      Real("Geometry", double(ra.Right() - oa.X()), double(rb.Right() - ob.X()));
      Real("Geometry", double(ra.Bottom() - oa.Y()), double(rb.Bottom() - ob.Y()));
      // The four coefficients carry scale, skew and rotation. The translation is left out because
      // it depends on where the page lies on the pasteboard; the bounds above cover the position.
      Real("Matrix", double(ma.A()), double(mb.A()));
      Real("Matrix", double(ma.B()), double(mb.B()));
      Real("Matrix", double(ma.C()), double(mb.C()));
      Real("Matrix", double(ma.D()), double(mb.D()));
    }

    InterfacePtr<IPathGeometry> pa(fA, kPathGeometryIID), pb(fB, kPathGeometryIID);
    // Without a path on both sides there are no points to set against each other, and nothing is
    // recorded under Path.
    if (!pa || !pb) return;
    // A differing count or closed state is told once, for example "4 closed" against "4 open".
    // Returning here also keeps the index of the loop below valid for both paths.
    if (pa->GetNumPoints() != pb->GetNumPoints() || pa->IsClosed() != pb->IsClosed())
      return Text("Path", std::to_string(pa->GetNumPoints()) + (pa->IsClosed() ? " closed" : " open"),
                  std::to_string(pb->GetNumPoints()) + (pb->IsClosed() ? " closed" : " open"));
    for (int32 i = 0; i < pa->GetNumPoints(); ++i) {
      const PMPathPoint a = pa->GetNthPoint(i), b = pb->GetNthPoint(i);
      // A changed point type does not end the work on that point: its coordinates are still
      // compared, by the members that the first item's type calls for.
      if (a.type != b.type) Text("Path", std::to_string(a.type), std::to_string(b.type));
      for (auto member : {&PMPathPoint::left, &PMPathPoint::anchor, &PMPathPoint::right}) {
        // A line point carries its position in left, so its anchor and right are not read; every
        // other type is compared by all three.
        if (a.type == PMPathPoint::kL && member != &PMPathPoint::left) continue;
        // Each point goes through its own item's matrix before the page corner is taken off, so
        // the split between inner coordinates and matrix does not matter. A point (0, 0) moved by
        // (100, 50) equals a point (100, 50) under an identity matrix.
        const PMPoint xa = ma.Transform(a.*member), xb = mb.Transform(b.*member);
        Real("Path", double(xa.X() - oa.X()), double(xb.X() - ob.X()));
        Real("Path", double(xa.Y() - oa.Y()), double(xb.Y() - ob.Y()));
      }
    }
  }

  // Public so that CompareItems can return the list and can move an image's differences into its
  // frame's list under new names.
  std::vector<Difference> fDifferences;

 private:
  UIDRef fA, fB;
};

// The URL of each hyperlink whose source is the item itself, in the table's order.
std::string ItemHyperlinks(const UIDRef& item) {
  std::string urls;
  InterfacePtr<IHyperlinkTable> table(DocumentOf(item.GetDataBase()), kHyperlinkTableIID);
  if (!table) return "no table";
  ForEachHyperlink(*table, [&](const HyperlinkSourceInfo& source, const HyperlinkInfo&, const HyperlinkDestinationInfo& destination) {
    // Sources in text are passed over here; StoryHyperlinks reports those. The brackets around
    // each URL keep two links distinct from one long one, and since the text follows the table,
    // the same links in another order count as a difference.
    if (!source.isText && source.target == item.GetUID()) urls += "<" + destination.url.GetUTF8String() + ">";
    return true;
  });
  return urls;
}

// The item's animation: preset, visibility, repetition, easing and direction; "none" without
// one. Its duration and motion path are numbers of their own (AnimationDuration, MotionPath).
std::string AnimationText(const UIDRef& item) {
  InterfacePtr<IAnimationUtils> animations(UtilsBoss::QueryUtils<IAnimationUtils>());
  AnimationRecord a;
  if (!animations || !animations->GetAnimation(item, &a)) return "none";
  // Room for 159 characters and the terminator. A field added to the format needs the size checked
  // with it, because snprintf cuts whatever goes beyond.
  char text[160];
  std::snprintf(text, sizeof text, "\"%s\" hide %d/%d plays %d loop %d ease %d mode %d", a.preset.GetUTF8String().c_str(),
                int(a.hideAfterAnimating), int(a.hideUntilAnimated), a.playCount, int(a.loop), a.ease, a.mode);
  return text;
}

// The duration of the item's animation; -1 without one.
double AnimationDuration(const UIDRef& item) {
  // Since -1 stands for no animation, an item that lost its animation shows up under Duration as
  // well as under Animation.
  InterfacePtr<IAnimationUtils> animations(UtilsBoss::QueryUtils<IAnimationUtils>());
  AnimationRecord a;
  return animations && animations->GetAnimation(item, &a) ? double(a.duration) : -1.0;
}

// The motion path's points from the owner page's left-top corner: each point's type and its
// coordinates (a line point by its one point).
std::vector<std::pair<int, std::vector<double>>> MotionPath(const UIDRef& item) {
  std::vector<std::pair<int, std::vector<double>>> points;
  InterfacePtr<IAnimationUtils> animations(UtilsBoss::QueryUtils<IAnimationUtils>());
  AnimationRecord a;
  // An item without animation and an animation without a path both give an empty list, so these
  // two are told apart by the Animation field and not by this one.
  if (!animations || !animations->GetAnimation(item, &a)) return points;
  const PMPoint origin = PageOrigin(item);
  for (const PMPathPoint& p : a.motionPath) {
    std::vector<double> coordinates;
    // The order of the three matters: left comes first, so the break below leaves a line point
    // with two coordinates, its left point, while any other type gets six.
    for (const PMPoint& q : {p.left, p.anchor, p.right}) {
      coordinates.push_back(double(q.X() - origin.X()));
      coordinates.push_back(double(q.Y() - origin.Y()));
      if (p.type == PMPathPoint::kL) break;
    }
    points.emplace_back(int(p.type), coordinates);
  }
  return points;
}

// The key frames of the item's animation, property by property, as frame:value pairs; "" when it
// has none (an item without animation included, which "Animation" tells).
std::string KeyFramesText(const UIDRef& item) {
  InterfacePtr<IAnimationUtils> animations(UtilsBoss::QueryUtils<IAnimationUtils>());
  AnimationRecord a;
  if (!animations || !animations->GetAnimation(item, &a)) return "";
  std::string out;
  // Tells real key frames from bare brackets: with no frame in any of the four lists the text
  // would still be "[ ][ ][ ][ ]", and the function returns "" instead.
  size_t count = 0;
  char text[80];
  // The fixed order of the lists is what identifies them, so an empty one still writes its
  // brackets. Opacity going from 0 to 100 at frame 24 with nothing else gives "[ 0:0.00 24:100.00
  // ][ ][ ][ ]".
  for (const auto* list : {&a.opacityKeyFrames, &a.rotationKeyFrames, &a.xKeyFrames, &a.yKeyFrames}) {
    out += "[";
    for (const AnimationKeyFrame& k : *list) {
      // Two decimals absorb the noise of conversions, so a change that vanishes in this rounding
      // is not reported.
      std::snprintf(text, sizeof text, " %d:%.2f", k.frame, double(k.value));
      out += text;
      ++count;
    }
    out += " ]";
  }
  return count == 0 ? "" : out;
}

// The events that start the item's animation: its triggers and the page events it plays on.
std::string AnimationEventsText(const UIDRef& item) {
  // The triggers come first and the page events follow in a set order, which lets two items with
  // the same events give the same text. An item may play on both page events, and then both are
  // appended.
  std::string events = AnimationTriggerEvents(item).GetUTF8String();
  if (IsAnimatedOnPageEvent(item, IAnimationTimingUtils::kPageLoad)) events += "OnPageLoad|";
  if (IsAnimatedOnPageEvent(item, IAnimationTimingUtils::kPageClick)) events += "OnPageClick|";
  return events;
}

// The item's place among the states of the multi-state object above it ("state 1 of 2"), "none"
// when its parent is no multi-state object.
std::string StateText(const UIDRef& item) {
  InterfacePtr<IHierarchy> hierarchy(item, kHierarchyIID);
  InterfacePtr<IFormFieldUtils> forms(UtilsBoss::QueryUtils<IFormFieldUtils>());
  if (!hierarchy || !forms) return "none";
  // The immediate parent alone is asked, and the place is the item's index among that parent's
  // states. Index 0 of two states gives "state 1 of 2"; a parent with no states leaves the loop
  // unentered and gives "none".
  const UIDRef parent(item.GetDataBase(), hierarchy->GetParentUID());
  const int32 count = forms->GetStateCount(parent);
  for (int32 i = 0; i < count; ++i)
    if (forms->GetNthState(parent, i) == item) return "state " + std::to_string(i + 1) + " of " + std::to_string(count);
  return "none";
}

// A fill or stroke as a user sees it: the swatch's name where someone gave it one (a name the
// host gave a colour that had none is no name of the document's own: another document names the
// same colour otherwise) and the colour's space and components; "no colour" without one.
std::string ColourText(const UIDRef& item, bool fill) {
  InterfacePtr<IGraphicStyleAttributes> style(item, kGraphicStyleIID);
  if (!style) return "no style";
  const UIDRef document = DocumentOf(item.GetDataBase());
  // A swatch name, where there is one, takes precedence over the colour UID read on the next line:
  // the UID is then looked up again from the name.
  const PMString name = fill ? style->GetFillSwatch() : style->GetStrokeSwatch();
  UID color = fill ? style->GetFillColor() : style->GetStrokeColor();
  std::string text;
  if (!name.IsEmpty()) {
    InterfacePtr<IDocument> doc(document, kDocumentIID);
    InterfacePtr<ISwatchList> swatches(doc ? doc->GetDocWorkSpace() : kInvalidUIDRef, kSwatchListIID);
    // The swatch is searched in the workspace of the item's own document, so two documents may
    // hold it under different UIDs and still give the same text. A name that is not found leaves
    // an invalid UID and ends in "no colour".
    color = swatches ? swatches->FindSwatch(name) : kInvalidUID;
    // An invalid UID from HostNamedSwatch means the name was given by someone, and it goes into
    // the text in quotes. A host-named colour is written by its space and components alone.
    if (HostNamedSwatch(document, name) == kInvalidUID) text = "\"" + name.GetUTF8String() + "\" ";
  }
  InterfacePtr<IColorData> data(UIDRef(item.GetDataBase(), color), kColorDataIID);
  if (!data) return text + "no colour";
  text += data->GetColorSpace() == IColorData::kRGB ? "RGB" : data->GetColorSpace() == IColorData::kCMYK ? "CMYK" : "other";
  // The components are compared as part of this text at fifteen digits, not through SameReal. A
  // named red may read "Red" RGB 1 0 0, with the name in quotes.
  for (PMReal component : data->GetColorData()) text += " " + Number(double(component));
  return text;
}

// The item's tags with a value, by key.
std::map<std::string, std::string> TagsOf(const UIDRef& item) {
  std::map<std::string, std::string> tags;
  InterfacePtr<ITagStore> store(item, kTagStoreIID);
  for (int32 i = 0; store && i < store->GetTagCount(); ++i) {
    const PMString key = store->GetNthTagKey(i);
    const std::string value = store->GetTag(key).GetUTF8String();
    // Dropping empty values makes a tag that is present but empty equal to one that is absent.
    // CompareTags relies on this when it writes a missing tag as "".
    if (!value.empty()) tags[key.GetUTF8String()] = value;
  }
  return tags;
}

// The text wrap of an item: mode, invert, the four offsets, ignore and side ("WMode" ...), and
// for an image its contour ("WCont").
void CompareWrap(Comparer& c, const UIDRef& first, const UIDRef& second, bool contour) {
  InterfacePtr<ITextWrapData> a(first, kTextWrapDataIID), b(second, kTextWrapDataIID);
  // A side without wrap data is reported under WMode and ends the comparison, since none of the
  // later values could be read from it.
  if (!a || !b) return c.Text("WMode", a ? "wrap" : "no wrap", b ? "wrap" : "no wrap");
  c.Text("WMode", std::to_string(a->GetMode()), std::to_string(b->GetMode()));
  c.Text("WInvert", std::to_string(a->GetInvert()), std::to_string(b->GetInvert()));
  // All four offsets share one field name, so a wrap whose offsets all changed adds four WOffset
  // entries.
  for (int32 i = 0; i < 4; ++i) c.Real("WOffset", double(a->GetOffset(i)), double(b->GetOffset(i)));
  c.Text("WIgnore", std::to_string(a->GetIgnoreWrap()), std::to_string(b->GetIgnoreWrap()));
  c.Text("WSide", std::to_string(a->GetSide()), std::to_string(b->GetSide()));
  if (contour) c.Text("WCont", std::to_string(a->GetContour()), std::to_string(b->GetContour()));
}

// The ends and corners of an item's stroke: cap, join, miter limit, alignment and arrowheads.
void CompareStrokeEnds(Comparer& c, const UIDRef& first, const UIDRef& second) {
  InterfacePtr<IGraphicStyleAttributes> a(first, kGraphicStyleIID), b(second, kGraphicStyleIID);
  // LCap stands for the whole group here: an item without a style adds one entry, not one for each
  // stroke property.
  if (!a || !b) return c.Text("LCap", a ? "style" : "no style", b ? "style" : "no style");
  c.Text("LCap", std::to_string(a->GetLineCap()), std::to_string(b->GetLineCap()));
  c.Text("JType", std::to_string(a->GetLineJoin()), std::to_string(b->GetLineJoin()));
  c.Real("MLim", double(a->GetMiterLimit()), double(b->GetMiterLimit()));
  c.Text("SAlign", std::to_string(a->GetStrokeAlignment()), std::to_string(b->GetStrokeAlignment()));
  c.Text("LEnd", std::to_string(a->GetLineEndEnd().Get()), std::to_string(b->GetLineEndEnd().Get()));
  c.Text("LStart", std::to_string(a->GetLineEndStart().Get()), std::to_string(b->GetLineEndStart().Get()));
}

// Every tag with a value, each as "Tag/<key>"; of a frame but the two compared on their own.
void CompareTags(Comparer& c, const UIDRef& first, const UIDRef& second, bool frame) {
  const std::map<std::string, std::string> ta = TagsOf(first), tb = TagsOf(second);
  // The union of both sides' keys, so a tag lost and a tag gained are both found, each once and in
  // sorted order.
  std::set<std::string> keys;
  for (const auto& tags : {ta, tb})
    for (const auto& [key, value] : tags)
      if (!frame || (key != "QuorvaneID" && key != "QuorvaneMediaID")) keys.insert(key);
  for (const std::string& key : keys) {
    // A key found on one side alone is set against "", which cannot be mistaken for a stored value
    // because TagsOf leaves empty values out.
    const auto va = ta.find(key), vb = tb.find(key);
    c.Text(("Tag/" + key).c_str(), va == ta.end() ? "" : va->second, vb == tb.end() ? "" : vb->second);
  }
}

// The frame's place in its thread ("frame 2 of 3"); "" for an item without a text frame.
std::string ThreadText(const UIDRef& frame) {
  InterfacePtr<IHierarchy> hierarchy(frame, kHierarchyIID);
  if (!hierarchy || hierarchy->GetChildCount() < 1) return "";
  // The text column hangs below the frame as its first child, so the thread links are read from
  // the child and not from the frame.
  InterfacePtr<ITextFrameColumn> column(UIDRef(frame.GetDataBase(), hierarchy->GetChildUID(0)), kTextFrameColumnIID);
  if (!column) return "";
  int32 before = 0, after = 0;
  // Walks to the front of the thread, counting a frame for each link followed; the second loop
  // does the same towards the end. The middle one of three frames counts one before and one after,
  // which gives "frame 2 of 3".
  for (UID at = column->GetPreviousFrame(); at != kInvalidUID; ++before) {
    InterfacePtr<ITextFrameColumn> previous(UIDRef(frame.GetDataBase(), at), kTextFrameColumnIID);
    // A link to something without a text column ends the walk once it has been counted.
    at = previous ? previous->GetPreviousFrame() : kInvalidUID;
  }
  for (UID at = column->GetNextFrame(); at != kInvalidUID; ++after) {
    InterfacePtr<ITextFrameColumn> next(UIDRef(frame.GetDataBase(), at), kTextFrameColumnIID);
    at = next ? next->GetNextFrame() : kInvalidUID;
  }
  return "frame " + std::to_string(before + 1) + " of " + std::to_string(before + after + 1);
}

// Whether the item is a button's (its parent is one).
std::string ButtonText(const UIDRef& item) {
  InterfacePtr<IHierarchy> hierarchy(item, kHierarchyIID);
  if (!hierarchy) return "none";
  // The class of the parent object decides, so an item nested in a group inside a button gives
  // "none".
  return item.GetDataBase()->GetClass(hierarchy->GetParentUID()) == kPushButtonItemBoss ? "in a button" : "none";
}

// The insert lock of a text frame's story; "" for an item without a story.
std::string InsertLockText(const UIDRef& frame) {
  // The lock is read from the story, not from the frame, so it has to be found through the text
  // utilities first.
  InterfacePtr<ITextUtils> text(UtilsBoss::QueryUtils<ITextUtils>());
  const UIDRef story = text ? text->GetStory(frame) : kInvalidUIDRef;
  InterfacePtr<IItemLockData> locks(story, kItemLockDataIID);
  return locks ? std::to_string(locks->GetInsertLock()) : "";
}

// An image frame's fitting options: reference point, crop rectangle (points) and fitting.
struct FittingState {
  bool read = false;
  int32 reference = -1, fitting = -1;
  PMRect crop;
};
// The reference point and crop start as -1 and an empty rectangle, so two frames whose options
// give nothing compare equal. The Scaling field does not come from here: CompareItems reads it
// with GetFittingName.
FittingState FittingOf(const UIDRef& frame) {
  FittingState state;
  InterfacePtr<IFrameContentUtils> utils(UtilsBoss::QueryUtils<IFrameContentUtils>());
  bool16 flag = kFalse;
  if (utils) state.read = utils->GetFittingOptions(UIDList(frame), &state.reference, &state.crop, &state.fitting, &flag);
  return state;
}

}  // namespace

// Names the fields CompareItems can report, with an asterisk in place of a tag's key. Nothing ties
// this list to the calls, so a field added or renamed in CompareItems has to be changed here by
// hand.
const std::vector<std::string>& ComparedItemFields() {
  static const std::vector<std::string> fields = {
      "Kind", "Geometry", "Matrix", "Path", "Background", "Stroke", "FillTint", "StrokeTint", "StrokeThickness",
      "StrokeType", "Opacity", "Transparency", "CornerType", "CornerRadius", "ScriptLabel", "LayerName",
      "ObjectStyle", "QuorvaneID", "HLLinkTo", "Animation", "Duration", "AniPath", "Events", "KeyFrames", "States",
      "Button", "Tag/*", "WMode", "WInvert", "WOffset", "WIgnore", "WSide", "LCap", "JType", "MLim", "SAlign", "LEnd",
      "LStart", "Lock",
      // text frames
      "InsLck", "Thread", "NrOfColumns", "ColumnGutter", "BalCols", "VerticalAlignment", "margin",
      // image frames and their images
      "QuorvaneMediaID", "Image", "Image/Geometry", "Image/Matrix", "Image/LowResSrc", "Image/ScriptLabel",
      "Image/ObjectStyle", "Image/Tag/*", "Image/WMode", "Image/WInvert", "Image/WOffset", "Image/WIgnore",
      "Image/WSide", "Image/WCont", "Scaling", "ReferencePoint", "CropAmount"};
  return fields;
}

// Compares every aspect of the pair without stopping at the first difference. Where an aspect
// belongs to one kind of item, the first item's kind decides whether it is read; a second item of
// another kind has by then been reported under Kind.
std::vector<Difference> CompareItems(const UIDRef& first, const UIDRef& second) {
  Comparer c(first, second);
  const PMString kind = GetPageItemKind(first);
  c.Text("Kind", kind.GetUTF8String(), GetPageItemKind(second).GetUTF8String());
  // Paths and lines are compared by points and rotation, every other kind by bounds and the full
  // matrix.
  c.Geometry(kind == PMString("P_Path") || kind == PMString("P_Line"));
  c.Text("Background", ColourText(first, true), ColourText(second, true));
  c.Text("Stroke", ColourText(first, false), ColourText(second, false));
  InterfacePtr<IGraphicStyleAttributes> sa(first, kGraphicStyleIID), sb(second, kGraphicStyleIID);
  if (sa && sb) {
    c.Real("FillTint", double(sa->GetFillTint()), double(sb->GetFillTint()));
    c.Real("StrokeTint", double(sa->GetStrokeTint()), double(sb->GetStrokeTint()));
    // Corners are numbered from 1 to 4, not from 0. All four report under CornerRadius.
    for (int32 corner = 1; corner <= 4; ++corner)
      c.Real("CornerRadius", double(sa->GetCornerRadius(corner)), double(sb->GetCornerRadius(corner)));
  } else {
    // Reached when at least one style is missing. One missing style is noted once under FillTint;
    // with both missing the texts are equal and nothing is added.
    c.Text("FillTint", sa ? "style" : "no style", sb ? "style" : "no style");
  }
  c.Real("StrokeThickness", double(GetStrokeWeight(first)), double(GetStrokeWeight(second)));
  c.Text("StrokeType", GetStrokeTypeName);
  // The results of the two reads are not looked at: an opacity that is not filled in stays -1, so
  // it equals another unread one and differs from a real opacity.
  PMReal oa = -1, ob = -1;
  GetItemOpacity(first, &oa);
  GetItemOpacity(second, &ob);
  c.Real("Opacity", double(oa), double(ob));
  c.Text("Transparency", GetBlendModeName);
  c.Text("CornerType", GetCornerTypes);
  c.Text("ScriptLabel", GetScriptLabel);
  c.Text("LayerName", GetLayerName);
  c.Text("ObjectStyle", GetObjectStyleName);
  c.Text("QuorvaneID", PMString(GetTagAsWideString(first, "QuorvaneID")).GetUTF8String(),
         PMString(GetTagAsWideString(second, "QuorvaneID")).GetUTF8String());
  c.Text("HLLinkTo", ItemHyperlinks(first), ItemHyperlinks(second));
  c.Text("Animation", AnimationText(first), AnimationText(second));
  c.Real("Duration", AnimationDuration(first), AnimationDuration(second));
  const auto pathA = MotionPath(first), pathB = MotionPath(second);
  // Paths of different length are reported by their counts alone. Only with equal counts may one
  // index serve both lists in the loop below.
  if (pathA.size() != pathB.size()) {
    c.Text("AniPath", std::to_string(pathA.size()) + " points", std::to_string(pathB.size()) + " points");
  } else {
    for (size_t i = 0; i < pathA.size(); ++i) {
      c.Text("AniPath", std::to_string(pathA[i].first), std::to_string(pathB[i].first));
      // A line point holds two coordinates and any other point six, so a changed type can leave
      // lists of different length. The type difference is already noted, and going on would read
      // past the shorter list.
      if (pathA[i].second.size() != pathB[i].second.size()) continue;
      for (size_t k = 0; k < pathA[i].second.size(); ++k) c.Real("AniPath", pathA[i].second[k], pathB[i].second[k]);
    }
  }
  c.Text("Events", AnimationEventsText(first), AnimationEventsText(second));
  c.Text("KeyFrames", KeyFramesText(first), KeyFramesText(second));
  c.Text("States", StateText(first), StateText(second));
  c.Text("Button", ButtonText(first), ButtonText(second));
  // The flag keeps the two ID tags out of the general tag list, where a change of QuorvaneID would
  // otherwise appear twice.
  CompareTags(c, first, second, true);
  CompareWrap(c, first, second, false);
  CompareStrokeEnds(c, first, second);
  InterfacePtr<IPositionLock> la(first, kPositionLockIID), lb(second, kPositionLockIID);
  // An item without the lock interface counts as not locked, the same as one whose lock is off.
  c.Text("Lock", la && la->IsLocked() ? "locked" : "not locked", lb && lb->IsLocked() ? "locked" : "not locked");
  if (GetPageItemKind(first) == PMString("P_TextFrame")) {
    c.Text("InsLck", InsertLockText(first), InsertLockText(second));
    c.Text("Thread", ThreadText(first), ThreadText(second));
    c.Text("NrOfColumns", std::to_string(GetColumnCount(first)), std::to_string(GetColumnCount(second)));
    c.Real("ColumnGutter", double(GetColumnGutter(first)), double(GetColumnGutter(second)));
    c.Text("BalCols", GetBalanceColumns(first) ? "true" : "false", GetBalanceColumns(second) ? "true" : "false");
    c.Text("VerticalAlignment", GetVerticalJustificationName);
    // Insets are compared one side at a time, so the number of margin entries tells how many sides
    // changed.
    const PMRect ia = GetTextInsets(first), ib = GetTextInsets(second);
    c.Real("margin", double(ia.Left()), double(ib.Left()));
    c.Real("margin", double(ia.Top()), double(ib.Top()));
    c.Real("margin", double(ia.Right()), double(ib.Right()));
    c.Real("margin", double(ia.Bottom()), double(ib.Bottom()));
  }
  if (GetPageItemKind(first) == PMString("P_ImageFrame")) {
    c.Text("QuorvaneMediaID", PMString(GetTagAsWideString(first, "QuorvaneMediaID")).GetUTF8String(),
           PMString(GetTagAsWideString(second, "QuorvaneMediaID")).GetUTF8String());
    // The placed image: its own geometry, link, label, object style, tags and wrap.
    InterfacePtr<IHierarchy> ha(first, kHierarchyIID), hb(second, kHierarchyIID);
    // The placed image is the frame's first child. A frame without children gives an invalid
    // reference, which the next test treats as no image.
    const UIDRef ia = ha && ha->GetChildCount() > 0 ? UIDRef(first.GetDataBase(), ha->GetChildUID(0)) : kInvalidUIDRef;
    const UIDRef ib = hb && hb->GetChildCount() > 0 ? UIDRef(second.GetDataBase(), hb->GetChildUID(0)) : kInvalidUIDRef;
    // Three cases: an image on one side alone is a single Image difference, images on both sides
    // are compared in full, and none on either side adds nothing.
    if (ia.IsValid() != ib.IsValid()) {
      c.Text("Image", ia.IsValid() ? "image" : "none", ib.IsValid() ? "image" : "none");
    } else if (ia.IsValid()) {
      // A comparer of its own makes Geometry and the readers work on the images instead of their
      // frames, with the same field names as for any item.
      Comparer image(ia, ib);
      image.Geometry();
      image.Text("LowResSrc", GetLinkedFilePath);
      image.Text("ScriptLabel", GetScriptLabel);
      image.Text("ObjectStyle", GetObjectStyleName);
      // The images' tags are compared without exception, since no separate ID fields are read for
      // an image.
      CompareTags(image, ia, ib, false);
      CompareWrap(image, ia, ib, true);
      // The prefix separates the image's fields from the frame's: a changed wrap mode of the image
      // becomes "Image/WMode", while "WMode" remains the frame's.
      for (Difference& d : image.fDifferences) c.fDifferences.push_back({"Image/" + d.field, d.first, d.second});
    }
  }
  // An empty image frame has fitting options too, although it has no image to compare, so this
  // block takes both kinds.
  if (GetPageItemKind(first) == PMString("P_ImageFrame") || GetPageItemKind(first) == PMString("P_EmptyImageFrame")) {
    c.Text("Scaling", GetFittingName);
    const FittingState fa = FittingOf(first), fb = FittingOf(second);
    c.Text("ReferencePoint", std::to_string(fa.reference), std::to_string(fb.reference));
    c.Real("CropAmount", double(fa.crop.Left()), double(fb.crop.Left()));
    c.Real("CropAmount", double(fa.crop.Top()), double(fb.crop.Top()));
    c.Real("CropAmount", double(fa.crop.Right()), double(fb.crop.Right()));
    c.Real("CropAmount", double(fa.crop.Bottom()), double(fb.crop.Bottom()));
  }
  return c.fDifferences;
}

// One line for each difference, such as Opacity: "100" became "50". No differences give an empty
// string, which lets a test show this text as its failure message.
std::string Describe(const std::vector<Difference>& differences) {
  std::string text;
  for (const Difference& d : differences) text += d.field + ": \"" + d.first + "\" became \"" + d.second + "\"\n";
  return text;
}

}  // namespace roundtrip

#include <regex>

#include "IColor.h"
#include "IDocument.h"
#include "IGraphicAttributeUtils.h"
#include "ILayer.h"
#include "IObjectStyles.h"
#include "ITextStyles.h"
#include "document_builder/tests/ReaderFixture.h"
#include "document_sync/StyleExport.h"

namespace roundtrip {
namespace {

// For a reference that is no document the result is the invalid reference. The callers test the
// interface they then ask for and come back with empty results.
UIDRef WorkspaceOf(const UIDRef& document) {
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  return doc ? doc->GetDocWorkSpace() : kInvalidUIDRef;
}

// The name a UID of a style value points to, in the document's own terms.
std::string NameOfUID(const UIDRef& document, UID uid) {
  // Tries style, then swatch, then stroke style, and the first that knows the UID gives the name.
  // The kind stands before the name so that a swatch and a style called the same stay different.
  const UIDRef workspace = WorkspaceOf(document);
  InterfacePtr<IStyleInfo> style(UIDRef(document.GetDataBase(), uid), kStyleInfoIID);
  if (style) return "style \"" + style->GetName().GetUTF8String() + "\"";
  InterfacePtr<ISwatchList> swatches(workspace, kSwatchListIID);
  if (swatches && !swatches->GetSwatchName(uid).IsEmpty()) return "swatch \"" + swatches->GetSwatchName(uid).GetUTF8String() + "\"";
  InterfacePtr<IStrokeStyleList> strokes(workspace, kStrokeStyleListIID);
  if (strokes && !strokes->GetStrokeStyleName(uid).IsEmpty())
    return "stroke style \"" + strokes->GetStrokeStyleName(uid).GetUTF8String() + "\"";
  // The number is left out on purpose of comparison: it has no meaning in another document, so two
  // UIDs that nothing names read alike.
  return uid == kInvalidUID ? "no uid" : "unknown uid";
}

}  // namespace

// Keyed by swatch name, so the order of the swatches plays no part in the comparison. Of two
// entries with the same name the later one stays.
std::map<std::string, std::string> SwatchTexts(const UIDRef& document) {
  std::map<std::string, std::string> texts;
  InterfacePtr<ISwatchList> swatches(WorkspaceOf(document), kSwatchListIID);
  for (int32 i = 0; swatches && i < swatches->GetSwatchCount(); ++i) {
    const UID uid = swatches->GetNthSwatchUID(i);
    InterfacePtr<IColorData> color(UIDRef(document.GetDataBase(), uid), kColorDataIID);
    std::string text = color ? (color->GetColorSpace() == IColorData::kRGB ? "RGB" : "CMYK") : "no colour";
    if (color) {
      char component[32];
      for (PMReal c : color->GetColorData()) {
        // Ten significant digits hide rounding noise: 0.1 + 0.2 and 0.3 both print as 0.3.
        std::snprintf(component, sizeof component, " %.10g", double(c));
        text += component;
      }
    }
    texts[swatches->GetSwatchName(uid).GetUTF8String()] = text;
  }
  return texts;
}

// Keeps the order of the layer list, so layers that changed places show up. A visible, unlocked,
// printable layer called Text reads "Text v - p", each flag holding its own place.
std::vector<std::string> LayerTexts(const UIDRef& document) {
  std::vector<std::string> texts;
  InterfacePtr<ILayerList> layers(document, kLayerListIID);
  for (int32 i = 0; layers && i < layers->GetCount(); ++i) {
    InterfacePtr<IDocumentLayer> layer(UIDRef(document.GetDataBase(), layers->GetNthLayerUID(i)), kDocumentLayerIID);
    if (!layer) continue;
    texts.push_back(layer->GetName().GetUTF8String() + (layer->IsVisible() ? " v" : " -") + (layer->IsLocked() ? " l" : " -") +
                    (layer->IsPrintable() ? " p" : " -"));
  }
  return texts;
}

namespace {

// The item and what it holds, as StackingTexts writes them.
std::string StackingText(const UIDRef& item, int depth) {
  InterfacePtr<IPageItemTypeUtils> types(UtilsBoss::QueryUtils<IPageItemTypeUtils>());
  // An item that is no group ends the recursion and is written by its script label, or by its kind
  // in parentheses when it has none. Beyond a depth of 100 a group is written the same way, which
  // bounds the recursion.
  if (!types || !types->IsGroup(item) || depth > 100) {
    const std::string label = GetScriptLabel(item).GetUTF8String();
    return label.empty() ? "(" + GetPageItemKind(item).GetUTF8String() + ")" : label;
  }
  const ClassID kind = item.GetDataBase()->GetClass(item.GetUID());
  // The opening word keeps the three kinds of container apart. A group of a and b beside a button
  // holding c reads "G(a b) Button(c)".
  std::string text = kind == kMultiStateObjectItemBoss ? "States(" : kind == kPushButtonItemBoss ? "Button(" : "G(";
  InterfacePtr<IHierarchy> hierarchy(item, kHierarchyIID);
  // Children follow in hierarchy order, so two items that swapped places within a group change the
  // text.
  for (int32 i = 0; hierarchy && i < hierarchy->GetChildCount(); ++i)
    text += (i > 0 ? " " : "") + StackingText(UIDRef(item.GetDataBase(), hierarchy->GetChildUID(i)), depth + 1);
  return text + ")";
}

}  // namespace

// One line per spread and layer that holds something, in document order, such as "spread 1 Text: a
// G(b c)". CompareStacking sets these lines against each other by position.
std::vector<std::string> StackingTexts(const UIDRef& document) {
  std::vector<std::string> texts;
  InterfacePtr<ISpreadList> spreads(document, kSpreadListIID);
  for (int32 s = 0; spreads && s < spreads->GetSpreadCount(); ++s) {
    InterfacePtr<IHierarchy> layers(UIDRef(document.GetDataBase(), spreads->GetNthSpreadUID(s)), kHierarchyIID);
    for (int32 l = 0; layers && l < layers->GetChildCount(); ++l) {
      InterfacePtr<IHierarchy> layer(UIDRef(document.GetDataBase(), layers->GetChildUID(l)), kHierarchyIID);
      // Layers without items on this spread give no line, so an empty layer in one document does
      // not shift the lines of the other.
      if (!layer || layer->GetChildCount() == 0) continue;
      InterfacePtr<ISpreadLayer> spreadLayer(layer, kSpreadLayerIID);
      // The name comes from the document layer behind the spread's layer; where there is none,
      // "(no layer)" stands in its place and the items are still listed.
      InterfacePtr<IDocumentLayer> named(spreadLayer ? spreadLayer->QueryDocLayer() : nullptr);
      std::string text = "spread " + std::to_string(s + 1) + " " + (named ? named->GetName().GetUTF8String() : "(no layer)") + ":";
      for (int32 i = 0; i < layer->GetChildCount(); ++i)
        text += " " + StackingText(UIDRef(document.GetDataBase(), layer->GetChildUID(i)), 0);
      texts.push_back(text);
    }
  }
  return texts;
}

std::vector<Difference> CompareStacking(const UIDRef& first, const UIDRef& second) {
  const std::vector<std::string> a = StackingTexts(first), b = StackingTexts(second);
  std::vector<Difference> differences;
  // Goes on to the longer list's end and fills the shorter one with "none". Since lines are
  // matched by position, an extra line in the middle also moves those after it.
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    const std::string x = i < a.size() ? a[i] : "none", y = i < b.size() ? b[i] : "none";
    if (x != y) differences.push_back({"Stacking", x, y});
  }
  return differences;
}

// Maps "kind/name" to the style's attributes, each attribute class with its value as text.
// References to other objects are named, so maps of two documents can be compared directly.
std::map<std::string, std::map<uint32, std::string>> StyleMaps(const UIDRef& document) {
  static const struct {
    const char* kind;
    PMIID manager;
    bool table;
  } kKinds[] = {{"Paragraph", kParaStyleGroupManagerIID, false},
                {"Character", kCharStyleGroupManagerIID, false},
                {"Table", kTableStyleGroupManagerIID, true},
                {"Cell", kCellStyleGroupManagerIID, true}};
  // Matches a reference inside a value's text. The digits are captured so that NameOfUID can look
  // them up in this document.
  static const std::regex uidValue(R"(uid ([0-9]+))");
  std::map<std::string, std::map<uint32, std::string>> maps;
  const UIDRef workspace = WorkspaceOf(document);
  for (const auto& kind : kKinds) {
    InterfacePtr<IStyleGroupManager> styles(workspace, kind.manager);
    for (int32 i = 0; styles && i < styles->GetStyleCount(); ++i) {
      const UID style = styles->GetNthStyleUID(i);
      // The root style is passed over: it is the base the others start from, not a style of the
      // document's own.
      if (style == styles->GetRootStyleUID()) continue;
      InterfacePtr<IStyleInfo> info(UIDRef(document.GetDataBase(), style), kStyleInfoIID);
      if (!info) continue;
      AttributeBossList merged;
      // Table and cell styles need a different collector from text styles; both fill the same
      // list, which AttributeValues then turns into text.
      if (kind.table) CollectTableStyleAttributes(document, style, merged);
      else CollectTextStyleAttributes(document, style, merged);
      std::map<uint32, std::string> values = AttributeValues(merged);
      for (auto& [attributeClass, value] : values) {
        std::smatch m;
        std::string resolved;
        std::string rest = value;
        // Moves the text before each match and the name found for it to resolved, then searches
        // the remainder. With UID 231 naming swatch Brand, "fill uid 231 tint 50" becomes fill
        // swatch "Brand" tint 50. An inserted name is not searched again, so a style called "uid
        // 7" keeps its name.
        while (std::regex_search(rest, m, uidValue)) {
          resolved += m.prefix().str() + NameOfUID(document, UID(static_cast<uint32>(std::stoul(m[1].str()))));
          rest = m.suffix().str();
        }
        value = resolved + rest;
      }
      maps[std::string(kind.kind) + "/" + info->GetName().GetUTF8String()] = values;
    }
  }
  return maps;
}

// The first pass finds changed and lost keys, the second those that were added. A key on both
// sides is handled in the first pass alone, so no key is reported twice.
std::vector<Difference> CompareTexts(const std::string& prefix, const std::map<std::string, std::string>& first,
                                     const std::map<std::string, std::string>& second) {
  std::vector<Difference> differences;
  for (const auto& [key, value] : first) {
    const auto other = second.find(key);
    if (other == second.end()) differences.push_back({prefix + key, value, "(missing)"});
    else if (other->second != value) differences.push_back({prefix + key, value, other->second});
  }
  for (const auto& [key, value] : second)
    if (!first.count(key)) differences.push_back({prefix + key, "(missing)", value});
  return differences;
}

std::vector<Difference> CompareStyles(const std::map<std::string, std::map<uint32, std::string>>& first,
                                      const std::map<std::string, std::map<uint32, std::string>>& second) {
  // Turns the numeric attribute classes into uppercase hexadecimal keys so that CompareTexts can
  // be used: class 0x1A2B of paragraph style Body is reported as "Style/Paragraph/Body/1A2B".
  const auto texts = [](const std::map<uint32, std::string>& values) {
    std::map<std::string, std::string> keyed;
    char key[16];
    for (const auto& [attributeClass, value] : values) {
      std::snprintf(key, sizeof key, "%X", attributeClass);
      keyed[key] = value;
    }
    return keyed;
  };
  std::vector<Difference> differences;
  for (const auto& [name, values] : first) {
    const auto other = second.find(name);
    if (other == second.end()) {
      // A style missing as a whole is one difference, not one for each of its attributes. The
      // continue is needed because there is no second map to read from.
      differences.push_back({"Style/" + name, "style", "(missing)"});
      continue;
    }
    for (Difference& d : CompareTexts("Style/" + name + "/", texts(values), texts(other->second))) differences.push_back(d);
  }
  for (const auto& [name, values] : second)
    if (!first.count(name)) differences.push_back({"Style/" + name, "(missing)", "style"});
  return differences;
}

}  // namespace roundtrip

#include <stdexcept>

#include <pugixml.hpp>

#include "IAnchoredObjects.h"
#include "ITables.h"
#include "ITextModel.h"
#include "UtilsBoss.h"

namespace roundtrip {
namespace {

// An anchored item's settings and manual-positioning lock as one text, offsets to 0.01 pt.
std::string AnchoringText(const UIDRef& item) {
  InterfacePtr<IAnchoredObjectSettings> anchoring(item, kAnchoredObjectSettingsIID);
  if (!anchoring) return "not anchored";
  const AnchoredObjectSettings s = anchoring->Get();
  // The lock is optional: an item without it is written as lock 0, the same as one whose manual
  // positioning is allowed.
  InterfacePtr<IPositionLock> lock(item, kPositionLockIID);
  char text[256];
  std::snprintf(text, sizeof text, "anchor %d/%d ref %d/%d align %d/%d keep %d position %d spine %d offsets %.2f %.2f %.2f lock %d",
                s.anchorPointHorizontal, s.anchorPointVertical, s.horizontalReference, s.verticalReference,
                s.horizontalAlignment, s.objectPointVertical, int(s.keepWithinBoundaries), s.position,
                int(s.relativeToSpine), double(s.xOffset), double(s.yOffset), double(s.spaceBefore),
                lock && lock->IsManualPositioningPrevented() ? 1 : 0);
  return text;
}

// The story's text hyperlinks: range, URL, hyperlink name and the source's character style.
std::string StoryHyperlinks(const UIDRef& story) {
  std::string links;
  InterfacePtr<IHyperlinkTable> table(DocumentOf(story.GetDataBase()), kHyperlinkTableIID);
  if (!table) return "no table";
  ForEachHyperlink(*table, [&](const HyperlinkSourceInfo& source, const HyperlinkInfo& link, const HyperlinkDestinationInfo& destination) {
    // Links on page items and links in other stories are passed over, so each story reports its
    // own.
    if (!source.isText || source.target != story.GetUID()) return true;
    // The root character style is no style, as no style is.
    InterfacePtr<IStyleInfo> style(UIDRef(story.GetDataBase(), source.characterStyle), kStyleInfoIID);
    const std::string styleName = style && style->GetName() != PMString("[None]") ? style->GetName().GetUTF8String() : "";
    // A range is written as start+length, so four characters from position 5 read "5+4". A link
    // that moved, grew, or changed its URL, name or style changes the text.
    links += "[" + std::to_string(source.start) + "+" + std::to_string(source.length) + " <" + destination.url.GetUTF8String() +
             "> \"" + link.name.GetUTF8String() + "\" " + styleName + "]";
    return true;
  });
  return links;
}

}  // namespace

// Declared ahead because CompareTables calls it for each cell while its definition below calls
// CompareTables. It stands outside the unnamed namespace so that this declaration and the
// definition name the same function.
std::vector<Difference> CompareStoryModels(const UIDRef& first, const UIDRef& second);

namespace {

// The text variable whose instance stands at the position, as "name=value"; "" for none.
std::string VariableText(const UIDRef& story, UID anchored) {
  // An anchored object that is no variable instance gives "", which is also what the caller passes
  // where nothing is anchored. Ordinary inline items therefore add no Variable difference.
  InterfacePtr<ITextVariableInstance> instance(UIDRef(story.GetDataBase(), anchored), kTextVariableInstanceIID);
  InterfacePtr<IDocument> document(DocumentOf(story.GetDataBase()), kDocumentIID);
  if (!instance || !document) return "";
  InterfacePtr<ITextVariableTable> variables(document->GetDocWorkSpace(), kTextVariableTableIID);
  // The instance knows its variable by name; the value is looked up under that name in the
  // document's table. A variable called Issue with the text 12 gives "Issue=12".
  const UID variable = variables ? variables->FindVariable(instance->GetVariableName()) : kInvalidUID;
  InterfacePtr<ITextVariableText> value(UIDRef(story.GetDataBase(), variable), kTextVariableTextIID);
  return instance->GetVariableName().GetUTF8String() + "=" + (value ? value->GetText().GetUTF8String() : "(no value)");
}

std::string StyleNameOf(IDataBase* db, UID style) {
  InterfacePtr<IStyleInfo> info(UIDRef(db, style), kStyleInfoIID);
  return info ? info->GetName().GetUTF8String() : "(none)";
}

// A local attribute's value in the story's own terms: a font family by its name (a family is an
// object of its document, so the same family has another UID in another document).
std::string AttributeValueText(const UIDRef& story, uint32 attribute, const PMString& value) {
  // Every attribute but the font family is returned as it stands. A family stored as "412" in one
  // document and "388" in the other becomes the same quoted family name.
  if (attribute != kTextAttrFontFamilyBoss.Get()) return value.GetUTF8String();
  const int32 uid = WideStringToInt(WideString(value));
  // A value that yields no positive number cannot be a UID and is shown as it is. The "(none)"
  // that CompareStoryModels fills in for a missing attribute has to remain visible in the report.
  if (uid <= 0) return "family \"" + value.GetUTF8String() + "\"";
  IDataBase* db = story.GetDataBase();
  // The document is the root object of its database, so it can be reached from the story alone.
  InterfacePtr<IDocument> document(UIDRef(db, db ? db->GetRootUID() : kInvalidUID), kDocumentIID);
  InterfacePtr<IFontFamilyList> families(document ? document->GetDocWorkSpace() : kInvalidUIDRef, kFontFamilyListIID);
  const PMString name = families ? families->GetFamilyName(UID(static_cast<uint32>(uid))) : PMString();
  return name.IsEmpty() ? "unknown family" : "family \"" + name.GetUTF8String() + "\"";
}

// The map orders the entries by attribute number, so equal sets give equal text however they were
// applied. Two attributes read like " 1A2B=10 1A30=2".
std::string AttributesText(const std::map<uint32, PMString>& attributes) {
  std::string text;
  char entry[32];
  for (const auto& [attribute, value] : attributes) {
    std::snprintf(entry, sizeof entry, " %X=", attribute);
    text += entry + value.GetUTF8String();
  }
  return text;
}

// Two tables: grid, style and table attributes ("Table/Grid", "Table/Attributes"), each row's
// attributes ("Table/Row"), each cell's style, span and column width ("Table/Cell") and the cells'
// stories ("Table/<story field>"); the first difference of each field.
std::vector<Difference> CompareTables(const UIDRef& first, const UIDRef& second) {
  InterfacePtr<ITableModel> a(first, kTableModelIID), b(second, kTableModelIID);
  InterfacePtr<ITableGeometry> ga(first, kTableGeometryIID), gb(second, kTableGeometryIID);
  if (!a || !b || !ga || !gb) return {{"Table/Grid", a ? "table" : "none", b ? "table" : "none"}};
  // Everything that makes the shape of the table, in one text: "3x4 header 1 footer 0 style Plain"
  // is three rows by four columns with one header row.
  const auto grid = [](ITableModel* t, IDataBase* db) {
    return std::to_string(t->GetRowCount()) + "x" + std::to_string(t->GetColumnCount()) + " header " +
           std::to_string(t->GetHeaderRowCount()) + " footer " + std::to_string(t->GetFooterRowCount()) + " style " +
           StyleNameOf(db, t->GetTableStyle());
  };
  std::vector<Difference> differences;
  std::set<std::string> reported;
  const auto note = [&](const std::string& field, const std::string& where, const std::string& x, const std::string& y) {
    // The field is marked as reported only when the values differ, because insert runs after that
    // test; equal values earlier in the table do not hide a later difference.
    if (x != y && reported.insert(field).second) differences.push_back({field, where + x, y});
  };
  note("Table/Grid", "", grid(a, first.GetDataBase()), grid(b, second.GetDataBase()));
  // A differing grid ends the comparison. The loops below take their bounds from the first table
  // and use them on both, which needs equal row and column counts.
  if (!differences.empty()) return differences;
  note("Table/Attributes", "", AttributesText(a->GetTableAttributes()), AttributesText(b->GetTableAttributes()));
  for (int32 row = 0; row < a->GetRowCount(); ++row) {
    const std::string where = "row " + std::to_string(row) + ": ";
    note("Table/Row", where, AttributesText(a->GetRowAttributes(row)), AttributesText(b->GetRowAttributes(row)));
    for (int32 column = 0; column < a->GetColumnCount(); ++column) {
      const GridID ca = a->GetGridID({row, column}), cb = b->GetGridID({row, column});
      const auto cell = [column](ITableModel* t, ITableGeometry* g, IDataBase* db, GridID id) {
        char width[32];
        std::snprintf(width, sizeof width, " width %.2f", double(g->GetColumnWidth(column)));
        const GridSpan span = t->GetCellSpan(id);
        // The cell's ID is part of the text, so two cells at the same address must carry the same
        // ID as well as the same style, span and width.
        return "cell " + std::to_string(id) + " style " + StyleNameOf(db, t->GetCellStyle(id)) + " span " +
               std::to_string(span.rows) + "x" + std::to_string(span.columns) + width;
      };
      const std::string cellWhere = where + "column " + std::to_string(column) + ": ";
      note("Table/Cell", cellWhere, cell(a, ga, first.GetDataBase(), ca), cell(b, gb, second.GetDataBase(), cb));
      // An address that has no cell of its own on either side has no text to compare.
      if (ca == kInvalidGridID || cb == kInvalidGridID) continue;
      // Each cell's text is a story and is compared as one, including tables inside it. The prefix
      // grows with the nesting: a style change in a cell is "Table/ParagraphStyle", a grid change
      // in a table within that cell "Table/Table/Grid".
      for (const Difference& d : CompareStoryModels(a->GetCellTextRef(ca), b->GetCellTextRef(cb)))
        note("Table/" + d.field, cellWhere, d.first, d.second);
    }
  }
  return differences;
}

}  // namespace

namespace {

// The character as UTF-8.
std::string Utf8Of(UTF32TextChar c) {
  WideString text;
  text.Append(c);
  return PMString(text).GetUTF8String();
}

// The character a SpecialCharacter element gives: the column break's four-character code; every
// other type its code point.
std::string SpecialCharacterText(const pugi::xml_node& element) {
  const std::string type = element.attribute("Type").value();
  // Type holds a decimal number, so "8211" gives the en dash. A Type that is empty or no number
  // makes stoul throw.
  return Utf8Of(type == "1396927554" ? 0x001D : static_cast<UTF32TextChar>(std::stoul(type)));
}

// Writes the text the built story should hold. Elements that merely style their content, such as
// CharacterStyle or Format, fall to the last branch and pass their text through unchanged.
void AppendInputText(std::string& out, const pugi::xml_node& node) {
  for (const pugi::xml_node& child : node.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      out += child.value();
      continue;
    }
    if (child.type() != pugi::node_element) continue;
    const std::string tag = child.name();
    if (tag == "SpecialCharacter") {
      out += SpecialCharacterText(child);
    } else if (tag == "InsertVar" || tag == "Inline") {
      // A variable or inline item takes one placeholder character in the story, whatever it
      // contains, so its content is not entered.
      out += Utf8Of(0xFFFC);
    } else if (tag == "Table") {
      // A table too takes one character in the story around it. The text of its cells belongs to
      // their own stories and is compared there.
      out += Utf8Of(0x0016);
    } else {
      AppendInputText(out, child);
    }
  }
}

// The paragraph elements of a text element or cell as XML reads them: text of white space alone
// between inline elements is text.
pugi::xml_node ParseParagraphs(pugi::xml_document& document, const std::string& paragraphs) {
  // The paragraphs are siblings and XML needs one root, hence the Text element around them. The
  // document is passed in by the caller because the returned node points into it and is valid only
  // as long as it lives.
  if (!document.load_string(("<Text>" + paragraphs + "</Text>").c_str(), pugi::parse_default | pugi::parse_ws_pcdata))
    throw std::runtime_error("not XML: " + paragraphs);
  return document.first_child();
}

// InputStoryText of the paragraph elements of the node.
std::string InputTextOf(const pugi::xml_node& container) {
  std::string text;
  bool first = true;
  for (const pugi::xml_node& paragraph : container.children()) {
    // White space between the paragraph elements is kept by the parser and is no text of the
    // story, so it is skipped at this level.
    if (paragraph.type() != pugi::node_element) continue;
    // Returns stand between paragraphs and not after the last: paragraphs A and B give A, a return
    // and B. An empty paragraph still adds its return.
    if (!first) text += '\r';
    first = false;
    AppendInputText(text, paragraph);
  }
  return text;
}

// What a character of a first build holds by its input: its paragraph style, its character style
// ("" where it is not compared) and whether a Format covers it (whose values the builder may take
// or refuse: only a character outside every Format is known to hold no local attributes).
struct InputCharacter {
  std::string paragraphStyle;
  std::string characterStyle;
  bool formatted = false;
};

// The UTF-16 units of the UTF-8 text.
size_t UnitsOf(const std::string& utf8) { return PMString(utf8.c_str()).GetUTF16().size(); }

// The characters the node's content gives, in the styles and formatting of the context; the tables
// met (in order) go to tables.
void AppendInputCharacters(std::vector<InputCharacter>& out, std::vector<pugi::xml_node>& tables,
                           const pugi::xml_node& node, const InputCharacter& context) {
  // Adds one record for each UTF-16 unit, as that is how positions in the story are counted; a
  // character beyond the basic plane gets two. What is counted here has to match what
  // AppendInputText writes for the same element, or later records describe the wrong position.
  const auto add = [&](size_t units, const std::string& characterStyle) {
    out.insert(out.end(), units, InputCharacter{context.paragraphStyle, characterStyle, context.formatted});
  };
  for (const pugi::xml_node& child : node.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      add(UnitsOf(child.value()), context.characterStyle);
      continue;
    }
    if (child.type() != pugi::node_element) continue;
    const std::string tag = child.name();
    if (tag == "SpecialCharacter" || tag == "InsertVar") {
      add(tag == "InsertVar" ? 1 : UnitsOf(SpecialCharacterText(child)), context.characterStyle);
    } else if (tag == "Inline" || tag == "Table") {
      // An anchor character takes the character style of the one before it.
      add(1, "");
      // Tables are kept in reading order, and CompareStoryWithInput pairs them with the story's
      // tables by that order.
      if (tag == "Table") tables.push_back(child);
    } else if (tag == "CharacterStyle") {
      const std::string style = child.attribute("Style").value();
      // An inner CharacterStyle replaces the outer one for its content, while the paragraph style
      // and the Format flag carry on. An element without a Style counts as "Default".
      AppendInputCharacters(out, tables, child, {context.paragraphStyle, style.empty() ? "Default" : style, context.formatted});
    } else if (tag == "Format") {
      // The flag stays set for everything inside, however deep, since the branches above hand it
      // on.
      AppendInputCharacters(out, tables, child, {context.paragraphStyle, context.characterStyle, true});
    } else {
      AppendInputCharacters(out, tables, child, context);
    }
  }
}

// The story against the paragraph elements of the container, with the cells of its tables that
// span no further than themselves; where names the story in a difference.
void CompareStoryWithInput(const UIDRef& story, const pugi::xml_node& container, const std::string& where,
                           std::vector<Difference>& differences) {
  InterfacePtr<ITextModel> model(story, kTextModelIID);
  // The story's last character, its closing return, is left out because InputTextOf writes none
  // after the last paragraph.
  const std::string built = model ? model->GetText(0, model->TotalLength() - 1).GetUTF8String() : "(no story)";
  const std::string given = InputTextOf(container);
  if (built != given) {
    differences.push_back({"Input/Text", where + built, given});
    // With different text the positions below would not refer to the same characters, so styles
    // and tables are not looked at.
    return;
  }
  std::vector<InputCharacter> expected;
  std::vector<pugi::xml_node> tables;
  std::string ended;  // the style of the paragraph a return ends
  for (const pugi::xml_node& paragraph : container.children()) {
    if (paragraph.type() != pugi::node_element) continue;
    // The return between two paragraphs belongs to the one it ends. With "ab" in Body and "c" in
    // Head the records are a, b and the return in Body, then c in Head. Testing ended as well
    // keeps the return after an empty first paragraph.
    if (!expected.empty() || !ended.empty()) expected.push_back({ended, "", false});
    const std::string style = paragraph.attribute("Style").value();
    ended = style.empty() ? "Default" : style;
    // Text outside any CharacterStyle element is expected in "[None]", and the context starts
    // without formatting.
    AppendInputCharacters(expected, tables, paragraph, {ended, "[None]", false});
  }
  std::set<std::string> reported;
  const auto note = [&](const std::string& field, size_t at, const std::string& builtValue, const std::string& givenValue) {
    if (builtValue == givenValue || !reported.insert(field).second) return;
    differences.push_back({field, where + "at " + std::to_string(at) + ": " + builtValue, givenValue});
  };
  for (size_t at = 0; at < expected.size(); ++at) {
    const int32 position = static_cast<int32>(at);
    note("Input/ParagraphStyle", at, model->GetParagraphStyleAt(position).GetUTF8String(), expected[at].paragraphStyle);
    // An empty expectation marks returns and anchor characters, whose character style is not
    // determined by the input.
    if (!expected[at].characterStyle.empty())
      note("Input/CharacterStyle", at, model->GetCharacterStyleAt(position).GetUTF8String(), expected[at].characterStyle);
    // Inside a Format the attributes are not judged; outside one, any local attribute at all is a
    // difference.
    if (!expected[at].formatted)
      note("Input/Format", at, model->GetAttributesAt(position).empty() ? "none" : "local attributes", "none");
  }
  // The cells of each table, row by row, where no cell spans others.
  InterfacePtr<ITableUtils> tableUtils(UtilsBoss::QueryUtils<ITableUtils>());
  size_t table = 0;
  // Walks the story for its tables and takes the next input table for each one found. It can end
  // as soon as every input table has its partner.
  for (size_t at = 0; at < expected.size() && table < tables.size(); ++at) {
    const UIDRef made = tableUtils ? tableUtils->GetTableAt(story, static_cast<int32>(at)) : kInvalidUIDRef;
    InterfacePtr<ITableModel> cells(made, kTableModelIID);
    if (!cells) continue;
    // The index moves on before the next test, so a table that is skipped for its spans still
    // counts and the following ones stay paired.
    const pugi::xml_node input = tables[table++];
    // The search covers cells at any depth, so a span in a nested table also leaves the outer
    // table's cells out.
    if (input.select_node(".//Cell[@HorStradle or @VerStradle]")) continue;
    int32 row = 0;
    for (const pugi::xml_node& r : input.children("Row")) {
      int32 column = 0;
      for (const pugi::xml_node& cell : r.children("Cell")) {
        // Input cells outside the built grid are not looked up. The others are compared as stories
        // of their own, with the table position and the cell put in front of each difference.
        if (row < cells->GetRowCount() && column < cells->GetColumnCount())
          CompareStoryWithInput(cells->GetCellTextRef(cells->GetGridID({row, column})), cell,
                                where + "table at " + std::to_string(at) + " cell " + std::to_string(row) + "," +
                                    std::to_string(column) + ": ",
                                differences);
        ++column;
      }
      ++row;
    }
  }
}

}  // namespace

// Gives the text in the form StoryTextOf uses for a built frame, without a closing return, so the
// two can be compared directly. Input that is no XML throws.
std::string InputStoryText(const std::string& paragraphs) {
  pugi::xml_document document;
  return InputTextOf(ParseParagraphs(document, paragraphs));
}

std::vector<Difference> CompareWithInput(const UIDRef& frame, const std::string& paragraphs) {
  pugi::xml_document document;
  // The parsed document above must outlive this node, which the recursion uses down to the
  // innermost cell.
  const pugi::xml_node container = ParseParagraphs(document, paragraphs);
  InterfacePtr<ITextUtils> utils(UtilsBoss::QueryUtils<ITextUtils>());
  std::vector<Difference> differences;
  CompareStoryWithInput(utils ? utils->GetStory(frame) : kInvalidUIDRef, container, "", differences);
  return differences;
}

std::string StoryTextOf(const UIDRef& frame) {
  InterfacePtr<ITextUtils> utils(UtilsBoss::QueryUtils<ITextUtils>());
  InterfacePtr<ITextModel> model(utils ? utils->GetStory(frame) : kInvalidUIDRef, kTextModelIID);
  // A story shorter than one character has no closing return to take off, and the length minus one
  // would be negative.
  if (!model || model->TotalLength() < 1) return "";
  return model->GetText(0, model->TotalLength() - 1).GetUTF8String();
}

// Goes from the frames to their stories, so the comparison covers the whole text and not just the
// part a frame shows.
std::vector<Difference> CompareStories(const UIDRef& firstFrame, const UIDRef& secondFrame) {
  InterfacePtr<ITextUtils> utils(UtilsBoss::QueryUtils<ITextUtils>());
  return CompareStoryModels(utils->GetStory(firstFrame), utils->GetStory(secondFrame));
}

namespace {

// The names of the styles of a story: a position's paragraph or character style by its name. Text
// the host holds in no style (typed where none was ever applied, as into a cell the table made
// empty) it sets as the kind's root style, which is how the story writer writes it: that text is
// in the root style.
class StoryStyleNames {
 public:
  explicit StoryStyleNames(const UIDRef& story) {
    IDataBase* db = story.GetDataBase();
    const UIDRef workspace = db ? WorkspaceOf(UIDRef(db, db->GetRootUID())) : kInvalidUIDRef;
    // Both root names are read once here instead of at each position. Without a style manager the
    // root name stays empty, and unstyled text is then reported as "".
    for (const auto& [manager, root] : {std::pair{kParaStyleGroupManagerIID, &fParagraphRoot},
                                        std::pair{kCharStyleGroupManagerIID, &fCharacterRoot}}) {
      InterfacePtr<IStyleGroupManager> styles(workspace, manager);
      if (styles) *root = styles->GetStyleName(styles->GetRootStyleUID()).GetUTF8String();
    }
  }
  std::string Paragraph(const ITextModel& model, int32 at) const {
    const std::string name = model.GetParagraphStyleAt(at).GetUTF8String();
    // Text in no style on one side thus equals text in the root style on the other.
    return name.empty() ? fParagraphRoot : name;
  }
  std::string Character(const ITextModel& model, int32 at) const {
    const std::string name = model.GetCharacterStyleAt(at).GetUTF8String();
    return name.empty() ? fCharacterRoot : name;
  }

 private:
  std::string fParagraphRoot, fCharacterRoot;
};

}  // namespace

// Stops at once when a story is missing or the texts differ; otherwise it reports the first
// difference of each field with its position. CompareTables and anchored text frames lead back
// here, so nested content is covered to any depth.
std::vector<Difference> CompareStoryModels(const UIDRef& first, const UIDRef& second) {
  std::vector<Difference> differences;
  InterfacePtr<ITextModel> a(first, kTextModelIID), b(second, kTextModelIID);
  if (!a || !b) return {{"StoryText", a ? "story" : "no story", b ? "story" : "no story"}};
  const std::string ta = a->GetText(0, a->TotalLength()).GetUTF8String(), tb = b->GetText(0, b->TotalLength()).GetUTF8String();
  // Equal text is what makes the loop valid: one position then means the same character in both
  // stories, and the first story's length serves for both.
  if (ta != tb) return {{"StoryText", ta, tb}};
  // Links are compared once for the whole story, since each covers a range and not a single
  // position.
  const std::string la = StoryHyperlinks(first), lb = StoryHyperlinks(second);
  if (la != lb) differences.push_back({"Hyperlinks", la, lb});
  InterfacePtr<ITableUtils> tables(UtilsBoss::QueryUtils<ITableUtils>());
  InterfacePtr<ITextUtils> utils(UtilsBoss::QueryUtils<ITextUtils>());
  std::set<std::string> reported;
  const auto note = [&](const std::string& field, int32 at, const std::string& x, const std::string& y) {
    // As in CompareTables, a field is marked only when it differs. A style that is wrong over a
    // whole paragraph is reported at its first character alone.
    if (x == y || !reported.insert(field).second) return;
    differences.push_back({field, "at " + std::to_string(at) + ": " + x, y});
  };
  const StoryStyleNames namesA(first), namesB(second);
  for (int32 at = 0; at < a->TotalLength(); ++at) {
    note("ParagraphStyle", at, namesA.Paragraph(*a, at), namesB.Paragraph(*b, at));
    note("CharacterStyle", at, namesA.Character(*a, at), namesB.Character(*b, at));
    const UID anchoredA = a->GetAnchoredItem(at), anchoredB = b->GetAnchoredItem(at);
    note("Inline", at, anchoredA == kInvalidUID ? "none" : "item", anchoredB == kInvalidUID ? "none" : "item");
    note("Variable", at, anchoredA == kInvalidUID ? "" : VariableText(first, anchoredA),
         anchoredB == kInvalidUID ? "" : VariableText(second, anchoredB));
    // Items are compared in full only where both sides have one; an item on one side has been
    // noted under Inline above.
    if (anchoredA != kInvalidUID && anchoredB != kInvalidUID) {
      const UIDRef itemA(first.GetDataBase(), anchoredA), itemB(second.GetDataBase(), anchoredB);
      for (const Difference& d : CompareItems(itemA, itemB)) note("Inline/" + d.field, at, d.first, d.second);
      note("Inline/Anchoring", at, AnchoringText(itemA), AnchoringText(itemB));
      // An anchored text frame's own story, as a story.
      const UIDRef storyA = utils ? utils->GetStory(itemA) : kInvalidUIDRef;
      const UIDRef storyB = utils ? utils->GetStory(itemB) : kInvalidUIDRef;
      // One valid story is enough to go on: the call then reports "story" against "no story".
      // Without any story, as for an inline image, there is nothing to add.
      if (storyA.IsValid() || storyB.IsValid())
        for (const Difference& d : CompareStoryModels(storyA, storyB)) note("Inline/" + d.field, at, d.first, d.second);
    }
    const UIDRef tableA = tables ? tables->GetTableAt(first, at) : kInvalidUIDRef;
    const UIDRef tableB = tables ? tables->GetTableAt(second, at) : kInvalidUIDRef;
    note("Table", at, tableA.IsValid() ? "table" : "none", tableB.IsValid() ? "table" : "none");
    // The fields from CompareTables already begin with "Table/", so they are passed on without a
    // prefix.
    if (tableA.IsValid() && tableB.IsValid())
      for (const Difference& d : CompareTables(tableA, tableB)) note(d.field, at, d.first, d.second);
    std::map<uint32, PMString> fa = a->GetAttributesAt(at), fb = b->GetAttributesAt(at);
    // Gives both maps the same keys before the comparison; emplace leaves existing values alone.
    // With 1 under key A on the first side and 2 under key B on the second, A becomes 1 against
    // "(none)" and B "(none)" against 2.
    for (const auto& [attribute, value] : fa) fb.emplace(attribute, PMString("(none)"));
    for (const auto& [attribute, value] : fb) fa.emplace(attribute, PMString("(none)"));
    char field[32];
    for (const auto& [attribute, value] : fa) {
      std::snprintf(field, sizeof field, "Format/%X", attribute);
      // Each side's value is read in its own document, which matters for font families. The lookup
      // in the second map finds every key, because the loops above have filled it.
      note(field, at, AttributeValueText(first, attribute, value), AttributeValueText(second, attribute, fb[attribute]));
    }
  }
  return differences;
}

}  // namespace roundtrip
