// The state of one open document, kept in one place: every object of the document's database
// (spreads, pages, layers, page items, stories, links, swatches) has one Node here, and every XML
// element one XMLElement record, found by its UID. The host interfaces on the objects' bosses are
// thin views over these records, so that the document file can be written and read in one pass
// and every interface of an object sees the same state.
#pragma once

#include <atomic>
#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "CharRecords.h"
#include "IAnchoredObjects.h"
#include "IDataBase.h"
#include "IDocumentPreferences.h"
#include "IInteractive.h"
#include "PMPoint.h"
#include "UIDList.h"

namespace host::doc {

enum class NodeKind : uint8 {
  kDocument,
  kWorkspace,
  kSpread,
  kMasterSpread,
  kPage,
  kDocLayer,
  kSpreadLayer,
  kGroup,
  kSpline,      // rectangle, ellipse, line, polygon, path, graphic frame, text frame
  kTextColumn,  // the text frame inside a text frame's spline
  kImage,       // the image inside a graphic frame
  kStory,
  kLink,
  kSwatch,
  kXMLElement,
  kStrokeStyle,  // name and stroke-type class (strokeType)
  kObjectStyle,  // name
  kHyperlinkSource,       // a text range of a story or a page item (Hyperlinks.cpp)
  kHyperlinkDestination,  // a URL
  kHyperlink,             // from a source to a destination
  kTextResource,          // a paragraph, character, table or cell style, a font family or a text
                          // variable, told apart by class (TextResources.cpp)
  kVariableInstance,      // a text variable's instance, anchored on one character of a story
  kTable,                 // a table, anchored on one character of a story (Tables.cpp)
  kTOCStyle,              // a TOC style (TablesOfContents.cpp)
};

// The shape of a spline item's path.
enum class ShapeKind : uint8 { kRectangle, kEllipse, kLine, kPolygon, kPath };
// What a spline holds: nothing (a plain shape), a graphic (empty or with an image), or text.
enum class FrameKind : uint8 { kNone, kGraphic, kText };

// A point of a path: the anchor and its two direction points; a corner point whose direction
// points are the anchor is a straight segment end.
struct PathPoint {
  enum Type : uint8 { kLine = 0, kSmooth = 1, kCorner = 2 };
  PMPoint left;
  PMPoint anchor;
  PMPoint right;
  Type type = kLine;
};

// A table's cell: its own text (a story of no text frame), its cell style and how far it spans.
// A cell covered by a merge keeps its story, empty, and spans 0.
struct TableCell {
  UID story;
  UID style;               // kInvalidUID none
  int32 rowSpan = 1;
  int32 columnSpan = 1;
};

struct TableData {
  int32 rows = 0;
  int32 columns = 0;
  int32 headerRows = 0;
  int32 footerRows = 0;
  UID style;                             // table style; kInvalidUID none
  std::vector<TableCell> cells;          // rows x columns, row by row
  std::vector<double> columnWidths;      // points
  std::vector<std::map<uint32, std::u16string>> rowAttributes;  // per row: attribute class to value text
  std::map<uint32, std::u16string> tableAttributes;
};

// A section of the page numbering: pages from the page with this UID on are numbered from start
// with the prefix before the number.
struct Section {
  UID firstPage;
  int32 start = 1;
  std::u16string prefix;
  bool continues = false;  // numbered on from the page before, whatever start says
};

// A ruler guide on a spread layer, for a page of that spread.
struct Guide {
  UID spreadLayer;
  UID page;
  bool horizontal = true;
  double position = 0;  // spread coordinates
  int16 value1 = 0;     // further values kept as given
  double value2 = 0;
  int32 value3 = 0;
  int32 value4 = 0;
};

// The animation of a page item (set when preset is not empty); the motion path in pasteboard
// coordinates as given.
struct Animation {
  std::u16string preset;
  double duration = 1.0;
  bool hideAfter = false;
  bool hideUntil = false;
  int32 plays = 1;
  bool loop = false;
  int32 ease = 0;
  int32 mode = 0;
  std::vector<PathPoint> path;
  // Key frames of opacity, rotation, horizontal and vertical position (IAnimationUtils's order).
  static constexpr int32 kKeyFrameProperties = 4;
  std::vector<std::pair<int32, double>> keyFrames[kKeyFrameProperties];  // frame, value
  std::vector<int32> triggers;  // trigger codes in order (AnimationTiming.cpp)
  bool onPageLoad = false;      // started by the page events of the item's spread
  bool onPageClick = false;
};
// (kMaxAnimationDuration, the longest animation in seconds, is IInteractive.h's.)
constexpr int32 kMaxTriggerCode = 255;

// The text-wrap record of a page item.
struct TextWrap {
  int32 mode = 0;
  bool invert = false;
  double offsets[4] = {0, 0, 0, 0};
  bool ignore = false;
  int32 side = 0;
  int32 contour = -1;
  bool IsDefault() const {
    return mode == 0 && !invert && offsets[0] == 0 && offsets[1] == 0 && offsets[2] == 0 && offsets[3] == 0 &&
           !ignore && side == 0 && contour == -1;
  }
};

// The value of one style attribute, by the kind of its class's value interface.
enum class AttrKind : uint8 { kInt16, kInt32, kReal, kString, kUID, kStrokeType, kTabStops };
struct TabStopValue {
  double position = 0;
  int32 alignment = 0;
  char16_t alignTo = u'.';
  std::u16string leader;
};
struct AttrValue {
  AttrKind kind = AttrKind::kInt16;
  int32 integer = 0;        // int16 and int32 kinds
  double real = 0;
  std::u16string text;
  UID uid;                  // UID kind; the stroke style of a stroke type
  ClassID type;             // the stroke type class
  std::vector<TabStopValue> tabs;
};
// A style's attributes: attribute class id and value, in the order they were first set (a later
// value of a class replaces the earlier one in place).
using StyleAttributes = std::vector<std::pair<uint32, AttrValue>>;

// A part of a node that only some kinds of objects have: none is made until the part is written
// (through a node that is not const); until then it reads as a part of its defaults. Copied
// with its node. Most objects of a document (XML elements, spread layers, stories) have none of
// a page item's graphic settings, a spread's layout or a resource's settings, so that a node
// without them stays small.
// Stamps of what the text layout is set from. The layout keeps a story's lines between queries
// (TextLayout.cpp) and sets the story again only when something it was set from was written since:
// every write of a story's, a resource's or a hyperlink's part gives the part a stamp that no other
// write gave, and moves the resource stamp for the latter two (styles, text variables, variable
// instances and tables are read by a story's lines); such objects coming, going or renamed move the
// resource and name stamps. A write of a page item's geometry or a text frame's settings is noted
// by the holder of the part in its node, and so is a copy into the holder, a move out of it or the
// holder going with its node (not with its whole model, whose layouts are gone then): the layout
// tells from the holders which of the frames' boxes to measure again. A part is written through a node that is not const.
struct StoryPart;
struct ResourcePart;
struct HyperlinkPart;
struct ItemPart;
struct ColumnPart;
class LayoutStamps {
 public:
  static uint64_t Next() { return fLast.fetch_add(1, std::memory_order_relaxed) + 1; }
  // The stamp of the last write of any story, of any resource, and of the resources' names.
  static uint64_t LastStory() { return fLastStory.load(std::memory_order_relaxed); }
  static uint64_t Resources() { return fResources.load(std::memory_order_relaxed); }
  static uint64_t Names() { return fNames.load(std::memory_order_relaxed); }
  // The count of geometry writes so far.
  static uint64_t GeometryWrites() { return fGeometryWrites.load(std::memory_order_relaxed); }
  static uint64_t StoryWritten() {
    const uint64_t stamp = Next();
    fLastStory.store(stamp, std::memory_order_relaxed);
    return stamp;
  }
  // A resource's or hyperlink's part was written.
  static uint64_t ResourceWritten() {
    const uint64_t stamp = Next();
    fResources.store(stamp, std::memory_order_relaxed);
    return stamp;
  }
  // An object a story's lines may read came, went or was renamed.
  static void ResourcesWritten() {
    const uint64_t stamp = Next();
    fResources.store(stamp, std::memory_order_relaxed);
    fNames.store(stamp, std::memory_order_relaxed);
  }
  // A geometry write through the holder of the part in its node (TextLayout.cpp notes the holder).
  static void GeometryWritten(const void* holder);

 private:
  static inline std::atomic<uint64_t> fLast{0};
  static inline std::atomic<uint64_t> fLastStory{0};
  static inline std::atomic<uint64_t> fResources{0};
  static inline std::atomic<uint64_t> fNames{0};
  static inline std::atomic<uint64_t> fGeometryWrites{0};
};
template <class T>
void PartWritten(T&) {}
inline void PartWritten(StoryPart& part);
inline void PartWritten(ResourcePart& part);
inline void PartWritten(HyperlinkPart& part);
// The parts a text frame's box is measured from: their writes are noted by their holders.
template <class T>
constexpr bool kGeometryPart = std::is_same_v<T, ItemPart> || std::is_same_v<T, ColumnPart>;

// A part is made when it is first written, in an allocation of its own; until then it reads as
// its defaults.
template <class T>
class NodePart {
 public:
  NodePart() = default;
  NodePart(const NodePart& other) : fPart(other.fPart ? std::make_unique<T>(*other.fPart) : nullptr) {}
  NodePart& operator=(const NodePart& other) {
    if (this != &other) {
      if (!other.fPart)
        fPart.reset();
      else if (fPart)
        *fPart = *other.fPart;
      else
        fPart = std::make_unique<T>(*other.fPart);
      Noted(this);
    }
    return *this;
  }
  NodePart(NodePart&& other) noexcept : fPart(std::move(other.fPart)) {
    if (fPart) Noted(&other);
  }
  NodePart& operator=(NodePart&& other) noexcept {
    if (this != &other) {
      fPart = std::move(other.fPart);
      Noted(this);
      Noted(&other);
    }
    return *this;
  }
  ~NodePart() {
    if (fPart) Noted(this);
  }

  const T* operator->() const { return fPart ? fPart.get() : &Defaults(); }
  T* operator->() { return &Made(); }
  const T& operator*() const { return *operator->(); }
  T& operator*() { return Made(); }
  // For a write that the text layout checks by itself, with no stamp: a story's thread of frames,
  // which the layout compares with the frames it set (ThreadOf).
  T& Unstamped() {
    static_assert(!kGeometryPart<T>, "a geometry write is always noted");
    if (!fPart) fPart = std::make_unique<T>();
    return *fPart;
  }
  // Whether the part was ever written (until then it reads as its defaults, and its holder notes
  // no geometry write when it goes).
  bool Held() const { return fPart != nullptr; }
  // Lets the part go and notes no geometry write: for a node that goes with its model, whose
  // text layouts went before its nodes (NodeTable::~NodeTable).
  void DropUnnoted() { fPart.reset(); }

 private:
  static const T& Defaults() {
    static const T defaults;
    return defaults;
  }
  static void Noted([[maybe_unused]] const NodePart* holder) {
    if constexpr (kGeometryPart<T>) LayoutStamps::GeometryWritten(holder);
  }
  T& Made() {
    if (!fPart) fPart = std::make_unique<T>();
    if constexpr (kGeometryPart<T>) Noted(this);
    else PartWritten(*fPart);
    return *fPart;
  }
  std::unique_ptr<T> fPart;
};

// The shapes and radii of a page item's corners.
struct Corners {
  ClassID shape[4];                 // per corner; kInvalidClass a plain corner
  double radius[4] = {0, 0, 0, 0};
};

// A graphic frame's fitting options, applied to content placed into the frame later.
struct FrameFitting {
  bool set = false;
  int32 reference = 0;  // 0 top left .. 8 bottom right, row by row
  PMRect crop;          // left, top, right, bottom: how far content reaches beyond the edges
  int32 code = 0;       // 0 none, 1 content to frame, 2 content proportionally, 3 fill proportionally
  bool flag = false;
};

// Page items and pages: geometry, fill and stroke.
struct ItemPart {
  PMMatrix matrix;          // inner coordinates to the parent's
  PMRect bounds;            // page: bounds in its spread; image: natural bounds (inner)
  ShapeKind shape = ShapeKind::kRectangle;
  FrameKind frame = FrameKind::kNone;
  bool closed = true;
  std::vector<PathPoint> path;  // inner coordinates
  std::u16string fill;          // swatch names; "" none
  std::u16string stroke;
  double strokeWeight = 1.0;
  double opacity = 100.0;
  bool lock1 = false;           // item lock data: lock flag
  bool lock2 = false;           // item lock data: second flag
  bool positionLock = false;
};

// What scripts and the plug-in attach to the document, its pages and page items.
struct ScriptPart {
  std::u16string label;         // plain script label
  std::vector<std::pair<std::u16string, std::u16string>> tags;  // key/value tags in key order
};

// What a page item holds beyond its geometry, fill, stroke, weight and opacity.
struct GraphicPart {
  UID fillColor;                // an unnamed colour filling the item (fill is then "")
  UID strokeColor;              // an unnamed colour of the stroke (stroke is then "")
  double fillTint = 100.0;      // percent
  double strokeTint = 100.0;
  UID strokeStyle;              // stroke style of the document whose type the stroke has; none: solid
  ClassID strokeType;
  int32 lineCap = 0;
  int32 lineJoin = 0;
  double miterLimit = 4.0;
  int32 strokeAlignment = 0;
  ClassID lineEndStart;         // arrowhead classes; kInvalidClass none
  ClassID lineEndEnd;
  int32 blendMode = 0;          // recorded, not drawn
  NodePart<Corners> corners;    // made when a corner is first set
  NodePart<TextWrap> wrap;      // recorded, not applied by the text rule; made when first set
  UID objectStyle;              // the object style applied; kInvalidUID none
  bool manualPositioningPrevented = false;
  NodePart<Animation> animation;  // made when a preset is applied; preset "": none
  std::vector<std::u16string> stateNames;  // multi-state object: one name per child (state)
  UID masterItem;               // an item overridden onto a page: the master item it copies

  NodePart<FrameFitting> fitting;  // graphic frames; made when the options are first set

  // The anchoring of an anchored page item.
  bool anchored = false;          // made as an anchored object, with these settings
  NodePart<AnchoredObjectSettings> anchoring;  // made with an anchored object
};

// Spreads, master spreads and pages.
struct LayoutPart {
  // Spreads.
  PMMatrix pasteboard;      // spread coordinates to pasteboard coordinates
  double layoutTop = 0;     // a spread's distance from the first spread of its list, as last laid out
  std::vector<UID> pages;   // pages of the spread, left to right
  // Master spreads.
  std::u16string prefix;    // page prefix ("A")

  // Pages.
  UID master;               // applied master spread
  PMRect pageMargins{36, 36, 36, 36};  // left, top, right, bottom; a new page takes the document's

  // Spreads: the page transition (type kInvalidClass: none), set when hasTransition.
  bool hasTransition = false;
  ClassID transitionType;
  int32 transitionDirection = 0;
  int32 transitionSpeed = 0;
};

// Swatches, text resources, TOC styles and tables.
struct ResourcePart {
  // Swatches.
  int32 space = 0;
  std::vector<double> components;

  // Text resources: a style's based-on and next style, a text variable's contents and type.
  UID basedOn;
  UID nextStyle;
  std::u16string contents;
  ClassID resourceType;
  StyleAttributes styleAttributes;  // paragraph, character, table and cell styles
  bool missing = false;             // a font family the application has not installed
  int16 swatchSetting = 0;          // a swatch's rendering setting, carried over by an edit
  // TOC styles: the paragraph styles whose paragraphs the table of contents lists, in order, and
  // whether it lists those of the other documents of the document's book too.
  std::vector<std::u16string> tocEntryStyles;
  bool tocBookDocuments = false;
  // Tables.
  std::shared_ptr<TableData> table;
  uint64_t stamp = 0;               // of its last write (LayoutStamps)
};
inline void PartWritten(ResourcePart& part) { part.stamp = LayoutStamps::ResourceWritten(); }

// Hyperlinks: the name is in the node's name, a destination's URL in uri; a variable instance
// names its variable in linkTarget.
struct HyperlinkPart {
  UID linkTarget;           // text source: its story; page-item source: the item; hyperlink: its source
  UID linkDestination;      // hyperlink: its destination
  int32 rangeStart = 0;     // text source: its range in the story
  int32 rangeLength = 0;
  UID characterStyle;       // text source: the character style it was made with (kInvalidUID none)
  std::vector<int32> linkOptions;  // the option values a source or hyperlink was made with
  uint64_t stamp = 0;       // of its last write (LayoutStamps)
};
inline void PartWritten(HyperlinkPart& part) { part.stamp = LayoutStamps::ResourceWritten(); }

// Text frames (kTextColumn).
struct ColumnPart {
  UID story;
  int32 columns = 1;
  double gutter = 12.0;
  PMRect insets;            // left, top, right, bottom
  int32 capacityOverride = -1;  // characters; -1: the text rule
  bool balanceColumns = false;  // recorded, not applied by the text rule
  int32 verticalJustification = 0;  // 0 top, 1 middle, 2 bottom, 3 justify, 15, 16; recorded
};

// Stories.
struct StoryPart {
  std::u16string text;      // ends with the end-of-story character
  CharRecords records;      // the record of every character of text, as runs
  std::vector<std::u16string> styles;  // style names; index 0 is ""
  std::vector<std::map<uint32, std::u16string>> attrSets;  // local attribute sets; index 0 is empty
  std::vector<UID> frames;  // text frames (kTextColumn) of the story's thread, in order
  bool storyLock1 = false;
  bool storyLock2 = false;
  bool xmlStory = false;    // the backing story of the XML structure
  UID tocStyle;             // the TOC style of the table of contents the story holds (kInvalidUID: none)
  uint64_t stamp = 0;       // of its last write (LayoutStamps)
};
inline void PartWritten(StoryPart& part) { part.stamp = LayoutStamps::StoryWritten(); }

// Images and links.
struct LinkedPart {
  std::u16string file;      // image: the placed file; link: the linked file's path
  UID link;                 // image: its link
  UID image;                // link: the image it belongs to
  std::u16string uri;       // link: resource URI
  int32 state = 1;          // link: resource state (1 normal, 0 missing, 2 out of date)
  int32 refreshCount = 0;   // link: updates in place since it was made (not saved)
};

// The tag and attribute names of a document's XML elements, each held once: an element names
// them by their index here. Index 0 is the empty name. The names are found through a table of
// open addressing by a hash of their UTF-16 units.
class XMLNames {
 public:
  static constexpr uint32 kAbsent = 0xFFFFFFFFu;
  XMLNames() { Intern(std::u16string_view()); }
  XMLNames(const XMLNames&) = delete;
  XMLNames& operator=(const XMLNames&) = delete;
  // The index of the name, taken into the table when it is new.
  uint32 Intern(std::u16string_view name) {
    const uint64_t hash = Hash(name.data(), name.size());
    const uint32 found = Lookup(name.data(), name.size(), hash);
    return found != kAbsent ? found : Add(std::u16string(name), hash);
  }
  // The index of the name, kAbsent when no element has named it.
  uint32 Find(std::u16string_view name) const { return Lookup(name.data(), name.size(), Hash(name.data(), name.size())); }
  std::u16string_view operator[](uint32 index) const { return fViews[index]; }

  // The mark of a name: one bit of 64 chosen by its first three units (0 for those it lacks). An
  // element's attributes keep the marks of their names together (XMLAttributes::Marks), so that a
  // name whose mark is not among them is known absent without a comparison: the names an element
  // is asked for are mostly names it does not have.
  uint64_t Mark(uint32 index) const { return fMarks[index]; }
  static uint64_t MarkOf(uint32 first, uint32 second, uint32 third) {
    const uint64_t mixed = (first + 131u * second + 17161u * static_cast<uint64_t>(third)) * 0x9E3779B97F4A7C15ull;
    return uint64_t{1} << (mixed >> 58);
  }
  static uint64_t MarkOf(std::u16string_view name) {
    uint32 units[3] = {0, 0, 0};
    std::copy_n(name.begin(), std::min<size_t>(name.size(), 3), units);
    return MarkOf(units[0], units[1], units[2]);
  }
  // The mark of a name given as UTF-8 bytes ending with a zero byte, found from its first bytes
  // only; 0 when one of them is not ASCII (the name's first units are then not its first bytes).
  static uint64_t MarkOfUtf8(const char* name) {
    const auto first = static_cast<unsigned char>(name[0]);
    const auto second = first ? static_cast<unsigned char>(name[1]) : 0u;
    const auto third = second ? static_cast<unsigned char>(name[2]) : 0u;
    if ((first | second | third) & 0x80u) return 0;
    return MarkOf(first, second, third);
  }

 private:
  template <typename Unit>
  static uint64_t Hash(const Unit* units, size_t count) {
    uint64_t hash = 14695981039346656037ull;  // FNV-1a over the units' values
    for (size_t i = 0; i < count; ++i) hash = (hash ^ static_cast<uint16_t>(static_cast<std::make_unsigned_t<Unit>>(units[i]))) * 1099511628211ull;
    return hash;
  }
  template <typename Unit>
  uint32 Lookup(const Unit* units, size_t count, uint64_t hash) const {
    if (fSlots.empty()) return kAbsent;
    const size_t mask = fSlots.size() - 1;
    for (size_t at = static_cast<size_t>(hash) & mask;; at = (at + 1) & mask) {
      const uint32 slot = fSlots[at];
      if (slot == 0) return kAbsent;
      const std::u16string_view name = fViews[slot - 1];
      if (name.size() != count) continue;
      size_t i = 0;
      while (i < count && name[i] == static_cast<char16_t>(static_cast<std::make_unsigned_t<Unit>>(units[i]))) ++i;
      if (i == count) return slot - 1;
    }
  }
  uint32 Add(std::u16string name, uint64_t hash) {
    const uint32 index = static_cast<uint32>(fViews.size());
    fNames.push_back(std::move(name));
    fViews.emplace_back(fNames.back());
    fMarks.push_back(MarkOf(fViews.back()));
    if (2 * fViews.size() > fSlots.size()) {
      // Grown to twice the size: every name is placed again.
      fSlots.assign(fSlots.empty() ? 16 : 2 * fSlots.size(), 0);
      for (uint32 i = 0; i < fViews.size(); ++i) Place(i, Hash(fViews[i].data(), fViews[i].size()));
    } else {
      Place(index, hash);
    }
    return index;
  }
  void Place(uint32 index, uint64_t hash) {
    const size_t mask = fSlots.size() - 1;
    size_t at = static_cast<size_t>(hash) & mask;
    while (fSlots[at] != 0) at = (at + 1) & mask;
    fSlots[at] = index + 1;
  }
  std::deque<std::u16string> fNames;          // a deque: the names stay where they are as it grows
  std::vector<std::u16string_view> fViews;    // the names by index
  std::vector<uint32> fSlots;                 // index + 1 of a name, 0 for none; a power of two long
  std::vector<uint64_t> fMarks;               // the names' marks by index
};

// An element's attributes in the order set, in one block: a record of four units per attribute
// (its name's index in the document's XMLNames, and where its value ends, two units each), then
// the values one after another. The marks of the names (XMLNames::Mark) are kept together. The
// block is made at the size it takes, and the whole takes 24 bytes of its element.
class XMLAttributes {
 public:
  XMLAttributes() = default;
  XMLAttributes(const XMLAttributes& other) { *this = other; }
  XMLAttributes& operator=(const XMLAttributes& other) {
    if (this == &other) return *this;
    Replace(std::u16string_view(other.fData.get(), other.fUnits), other.fCount);
    fMarks = other.fMarks;
    return *this;
  }
  XMLAttributes(XMLAttributes&& other) noexcept { *this = std::move(other); }
  XMLAttributes& operator=(XMLAttributes&& other) noexcept {
    if (this == &other) return *this;
    fData = std::move(other.fData);
    fUnits = std::exchange(other.fUnits, 0);
    fCount = std::exchange(other.fCount, 0);
    fMarks = std::exchange(other.fMarks, 0);
    return *this;
  }

  size_t size() const { return fCount; }
  bool empty() const { return fCount == 0; }
  // Whether a name of the mark may be among the attributes' names: false only when none is.
  bool MayHave(uint64_t mark) const { return (fMarks & mark) != 0; }
  uint64_t Marks() const { return fMarks; }
  uint32 NameAt(size_t index) const { return Get(4 * index); }
  std::u16string_view ValueAt(size_t index) const {
    const size_t from = index ? Get(4 * index - 2) : 0, to = Get(4 * index + 2);
    return std::u16string_view(fData.get() + 4 * fCount + from, to - from);
  }
  // The place of the attribute with the name's index, or size() when there is none.
  size_t IndexOf(uint32 name) const {
    for (size_t i = 0; i < fCount; ++i)
      if (NameAt(i) == name) return i;
    return fCount;
  }
  // The attributes made anew: names[i] (of the dictionary) with the value that ends at ends[i] in
  // values.
  void Assign(const uint32* names, const uint32* ends, size_t count, std::u16string_view values, const XMLNames& dictionary) {
    Make(4 * count + values.size(), count);
    fMarks = 0;
    for (size_t i = 0; i < count; ++i) {
      Put(4 * i, names[i]);
      Put(4 * i + 2, ends[i]);
      fMarks |= dictionary.Mark(names[i]);
    }
    std::copy(values.begin(), values.end(), fData.get() + 4 * count);
  }
  void Append(uint32 name, std::u16string_view value, const XMLNames& dictionary) {
    const std::u16string_view old(fData.get(), fUnits);
    const size_t records = 4 * fCount, values = fUnits - records;
    const uint32 end = static_cast<uint32>(values + value.size());
    std::unique_ptr<char16_t[]> data(new char16_t[fUnits + 4 + value.size()]);
    std::copy_n(old.data(), records, data.get());
    std::copy_n(old.data() + records, values, data.get() + records + 4);
    std::copy(value.begin(), value.end(), data.get() + records + 4 + values);
    fData = std::move(data);
    fUnits = static_cast<uint32>(fUnits + 4 + value.size());
    Put(records, name);
    Put(records + 2, end);
    ++fCount;
    fMarks |= dictionary.Mark(name);
  }
  void SetValue(size_t index, std::u16string_view value) {
    const size_t from = index ? Get(4 * index - 2) : 0, to = Get(4 * index + 2);
    const size_t at = 4 * fCount + from;
    std::u16string data(fData.get(), fUnits);
    data.replace(at, to - from, value);
    Replace(data, fCount);
    const int64_t delta = static_cast<int64_t>(value.size()) - static_cast<int64_t>(to - from);
    for (size_t i = index; i < fCount; ++i) Put(4 * i + 2, static_cast<uint32>(Get(4 * i + 2) + delta));
  }

 private:
  uint32 Get(size_t at) const { return static_cast<uint32>(fData[at]) | (static_cast<uint32>(fData[at + 1]) << 16); }
  void Put(size_t at, uint32 value) {
    fData[at] = static_cast<char16_t>(value & 0xFFFFu);
    fData[at + 1] = static_cast<char16_t>(value >> 16);
  }
  // A block of the units for count attributes (nothing for none).
  void Make(size_t units, size_t count) {
    fData.reset(units ? new char16_t[units] : nullptr);
    fUnits = static_cast<uint32>(units);
    fCount = static_cast<uint32>(count);
  }
  void Replace(std::u16string_view units, size_t count) {
    Make(units.size(), count);
    std::copy(units.begin(), units.end(), fData.get());
  }
  std::unique_ptr<char16_t[]> fData;
  uint32 fUnits = 0;
  uint32 fCount = 0;
  uint64_t fMarks = 0;
};

// A short list of plain values placed by index, for the many elements of an XML structure: up to
// two values are held in place, more in an allocation of their own. Most elements of a large
// structure have at most one child, so most lists take no allocation.
template <class T>
class InPlaceList {
 public:
  InPlaceList() = default;
  InPlaceList(const InPlaceList& other) { *this = other; }
  InPlaceList& operator=(const InPlaceList& other) {
    if (this == &other) return *this;
    clear();
    reserve(other.fSize);
    std::copy_n(other.Data(), other.fSize, Data());
    fSize = other.fSize;
    return *this;
  }
  InPlaceList(InPlaceList&& other) noexcept { *this = std::move(other); }
  InPlaceList& operator=(InPlaceList&& other) noexcept {
    if (this == &other) return *this;
    Free();
    fCapacity = other.fCapacity;
    fSize = other.fSize;
    if (other.Held()) fHeld = other.fHeld;
    else std::copy_n(other.fInPlace, kInPlace, fInPlace);
    other.fCapacity = kInPlace;
    other.fSize = 0;
    return *this;
  }
  ~InPlaceList() { Free(); }

  size_t size() const { return fSize; }
  bool empty() const { return fSize == 0; }
  T& operator[](size_t index) { return Data()[index]; }
  const T& operator[](size_t index) const { return Data()[index]; }
  T& back() { return Data()[fSize - 1]; }
  T* begin() { return Data(); }
  T* end() { return Data() + fSize; }
  const T* begin() const { return Data(); }
  const T* end() const { return Data() + fSize; }
  void clear() { fSize = 0; }
  void reserve(size_t count) {
    if (count <= fCapacity) return;
    T* held = new T[count];
    std::copy_n(Data(), fSize, held);
    Free();
    fHeld = held;
    fCapacity = static_cast<uint32>(count);
  }
  // New values are T().
  void resize(size_t count) {
    Grow(count);
    if (count > fSize) std::fill(Data() + fSize, Data() + count, T());
    fSize = static_cast<uint32>(count);
  }
  void push_back(T value) {
    Grow(fSize + size_t{1});
    Data()[fSize++] = value;
  }
  void insert(size_t at, T value) {
    Grow(fSize + size_t{1});
    T* data = Data();
    std::copy_backward(data + at, data + fSize, data + fSize + 1);
    data[at] = value;
    ++fSize;
  }
  void erase(size_t at) {
    T* data = Data();
    std::copy(data + at + 1, data + fSize, data + at);
    --fSize;
  }

 private:
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T> && sizeof(T) <= 4,
                "two values lie where an allocation's address would");
  static constexpr uint32 kInPlace = 2;
  bool Held() const { return fCapacity > kInPlace; }
  T* Data() { return Held() ? fHeld : fInPlace; }
  const T* Data() const { return Held() ? fHeld : fInPlace; }
  // Room for at least count values, twice as much as before when it grows.
  void Grow(size_t count) {
    if (count > fCapacity) reserve(std::max<size_t>(count, 2 * size_t{fCapacity}));
  }
  void Free() {
    if (Held()) delete[] fHeld;
    fCapacity = kInPlace;
  }
  union {
    T fInPlace[kInPlace] = {T(), T()};
    T* fHeld;
  };
  uint32 fSize = 0;
  uint32 fCapacity = kInPlace;
};

// The lengths of an element's own texts, which are one more than its children, placed by index.
using XMLSegments = InPlaceList<int32>;

// Counts the nodes and the model's XML elements alive in the process (host::LiveDocumentNodes): a
// closed document leaves none.
struct NodeCensus {
  NodeCensus() { ++Alive(); }
  NodeCensus(const NodeCensus&) { ++Alive(); }
  NodeCensus& operator=(const NodeCensus&) { return *this; }
  ~NodeCensus() { --Alive(); }
  static int64_t& Alive() {
    static int64_t alive = 0;
    return alive;
  }
};

// An element of the XML structure. A structure holds an element for every tag of the XML it was
// made from, far more of them than the document has page objects, and an element has nothing of a
// page object: it is a record of its own (Model::Element), not a node, and its object in the
// database is made only while it is asked for (IDataBase::NewUIDMadeWhenAsked), its state being
// all here. The tag and the attributes' names are indices of the model's xmlNames.
struct XMLElement {
  UID parent;               // kInvalidUID: the structure's root
  uint32 tag = 0;
  int32 textStart = 0;      // range in the XML story, children's ranges included
  int32 textEnd = 0;
  InPlaceList<UID> children;
  XMLAttributes attrs;
  XMLSegments segments;     // lengths of the own text before each child and after the last (in the story)
};

struct Node {
  NodeKind kind = NodeKind::kDocument;
  ClassID cls;
  UID parent;               // hierarchy parent (spread of a spread layer or page, layer or group of an item)
  std::vector<UID> children;  // hierarchy children
  std::u16string name;      // layer, spread name, swatch name; master spread: base name (set by Model::SetName)

  NodePart<ItemPart> item;
  NodePart<ScriptPart> script;
  NodePart<GraphicPart> graphic;

  // Spreads, master spreads and pages.
  NodePart<LayoutPart> layout;

  // Document layers.
  bool visible = true;
  bool locked = false;
  bool printable = true;
  NodeCensus census;
  // Spread layers.
  UID docLayer;

  NodePart<ColumnPart> column;
  NodePart<StoryPart> content;
  NodePart<LinkedPart> linked;
  NodePart<HyperlinkPart> hyperlink;
  NodePart<ResourcePart> resource;
};

// The nodes of a model by UID, read in UID order.
class NodeTable {
 public:
  // One node as the loops over the table see it: its UID and the node.
  struct Entry {
    UID first;
    Node* second;
  };
  class Iterator {
   public:
    Iterator(const std::vector<Node*>* table, size_t at) : fTable(table), fAt(at) { Skip(); }
    Entry& operator*() const {
      fEntry = Entry{UID(static_cast<uint32>(fAt)), (*fTable)[fAt]};
      return fEntry;
    }
    Entry* operator->() const { return &operator*(); }
    Iterator& operator++() {
      ++fAt;
      Skip();
      return *this;
    }
    bool operator==(const Iterator& other) const { return fAt == other.fAt; }
    bool operator!=(const Iterator& other) const { return fAt != other.fAt; }

   private:
    void Skip() {
      while (fAt < fTable->size() && !(*fTable)[fAt]) ++fAt;
    }
    const std::vector<Node*>* fTable;
    size_t fAt;
    mutable Entry fEntry{};
  };
  // The last node (the one of the largest UID), as the loops see it; only for a table that is not
  // empty.
  struct Last {
    Entry entry;
    const Entry* operator->() const { return &entry; }
  };

  NodeTable() = default;
  ~NodeTable();
  NodeTable(const NodeTable&) = delete;
  NodeTable& operator=(const NodeTable&) = delete;

  Node* Get(UID uid) const {
    const size_t at = uid.Get();
    return at < fByUid.size() ? fByUid[at] : nullptr;
  }
  // A new node at uid in its defaults (the node that was there ends), or one moved in.
  Node* Make(UID uid);
  Node* Make(UID uid, Node&& node);
  // Ends the node at uid, if any.
  void End(UID uid);

  bool empty() const { return fCount == 0; }
  size_t size() const { return fCount; }
  Iterator begin() const { return Iterator(&fByUid, 0); }
  Iterator end() const { return Iterator(&fByUid, fByUid.size()); }
  Last rbegin() const;

 private:
  // The nodes by UID: a database hands UIDs out in order from 1, so the table reaches the largest
  // UID of a node and no further (a slot is null for a UID of no node).
  std::vector<Node*> fByUid;
  size_t fCount = 0;
};

// The XML elements of a model by UID.
class XMLElementTable {
 public:
  XMLElementTable() = default;
  ~XMLElementTable();
  XMLElementTable(const XMLElementTable&) = delete;
  XMLElementTable& operator=(const XMLElementTable&) = delete;

  XMLElement* Get(UID uid) const {
    const size_t at = uid.Get();
    return at < fByUid.size() ? fByUid[at].get() : nullptr;
  }
  // A new element at uid (the one that was there ends), or one moved in.
  XMLElement* Make(UID uid, std::unique_ptr<XMLElement> element = std::make_unique<XMLElement>());
  // Ends the element at uid, if any.
  void End(UID uid);
  // The largest UID of an element; kInvalidUID when there is none.
  UID Largest() const;
  // Calls f(uid, element) for every element in UID order.
  template <class F>
  void ForEach(F&& f) {
    for (size_t i = 0; i < fByUid.size(); ++i)
      if (fByUid[i]) f(UID(static_cast<uint32>(i)), *fByUid[i]);
  }

 private:
  // As NodeTable's, up to the largest UID of an element; a slot is null for a UID of no element.
  std::vector<std::unique_ptr<XMLElement>> fByUid;
};

// The story's thread of text frames, to change: the text layout sees the change by comparing the
// thread with the frames it set, so it keeps what it set of the frames before the change.
inline std::vector<UID>& ThreadOf(Node& story) { return story.content.Unstamped().frames; }

struct TextLayoutCache;  // TextLayout.h

class Model {
 public:
  explicit Model(IDataBase* db);
  ~Model();
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  IDataBase* DB() const { return fDB; }
  Node* Get(UID uid);
  const Node* Get(UID uid) const;
  // A new object of the class with its node; kInvalidUID when the class is unknown.
  UID New(ClassID cls, NodeKind kind);
  // Makes the database's next UIDs up to uid (gaps are filled and deleted again) and gives uid to
  // a new object of the class; used when a document is read.
  bool NewAt(UID uid, ClassID cls, NodeKind kind);
  // Removes the object and its node or XML element (not its children).
  void Delete(UID uid);
  // The XML element of the UID; null for any other object.
  XMLElement* Element(UID uid) { return elements.Get(uid); }
  const XMLElement* Element(UID uid) const { return elements.Get(uid); }
  // The largest UID of a node or XML element; kInvalidUID when there is none.
  UID LargestUID() const;
  // A new XML element; kInvalidUID when the database makes no object.
  UID NewElement();
  // NewAt for an XML element of a document being read, which is put in.
  bool NewElementAt(UID uid, std::unique_ptr<XMLElement> element);
  void Touch();  // the document changed

  // Names. A node of the model is named here only, so that the objects found by name (layers,
  // swatches and colours, text resources, stroke, object and TOC styles) are found through an
  // index of their names kept in step: a node comes in unnamed (New, NewAt), named by the
  // document reader before it comes in (Adopt), or as a copy (CopyNode), and leaves by Delete.
  void SetName(UID uid, std::u16string name);
  // Puts a node made apart (a document being read) under uid, which NewAt has made.
  void Adopt(UID uid, std::unique_ptr<Node> node);
  // Makes the node of to a copy of the node from (of another object).
  void CopyNode(UID to, const Node& from);
  // The objects of the list named name (exactly), in the order of the list; the list holds
  // objects of the kinds found by name. FirstNamedIn, LastNamedIn: the first, the last of them,
  // kInvalidUID for none (found without making the list).
  std::vector<UID> NamedIn(const std::vector<UID>& list, const std::u16string& name) const;
  UID FirstNamedIn(const std::vector<UID>& list, const std::u16string& name) const;
  UID LastNamedIn(const std::vector<UID>& list, const std::u16string& name) const;

  UID root;  // the document object
  UID workspace;  // the document's workspace
  std::vector<UID> spreads;
  std::vector<UID> masters;
  std::vector<UID> layers;   // top first (index 0 is the topmost layer)
  std::vector<UID> stories;
  std::vector<UID> links;
  std::vector<UID> swatches;
  std::vector<UID> colors;   // unnamed colours (in no swatch list)
  std::vector<UID> strokeStyles;  // in list order
  std::vector<UID> objectStyles;  // in list order; the first is the root style
  std::vector<Section> sections;
  // The number its book gives the document's first page: the numbering of pages before the first
  // section, and of a first section that continues the numbering, starts here.
  int32 bookStartNumber = 1;
  std::vector<Guide> guides;  // in the order made
  std::vector<UID> hyperlinkSources;       // in order of making
  std::vector<UID> hyperlinkDestinations;
  std::vector<UID> hyperlinks;
  // Text resources, each list in order of making; the first style of a list is its root style.
  std::vector<UID> paragraphStyles;
  std::vector<UID> characterStyles;
  std::vector<UID> tableStyles;
  std::vector<UID> cellStyles;
  std::vector<UID> fontFamilies;
  std::vector<UID> textVariables;
  std::vector<UID> tocStyles;     // in list order; a new document has none
  std::vector<UID> languages;     // the document's language list
  UID xmlRoot;               // root element of the XML structure
  XMLNames xmlNames;         // the names of its elements' tags and attributes
  UID xmlStory;              // its backing story
  UID activeLayer;
  // Document setup.
  PMReal pageWidth = 612.0;
  PMReal pageHeight = 792.0;
  PMRect margins{36, 36, 36, 36};  // left, top, right, bottom
  int32 pagesPerSpread = 1;
  bool facingPages = false;
  int32 binding = 0;         // 0 left to right, 1 right to left
  PMRect bleed{0, 0, 0, 0};  // beyond the left, top, right and bottom page edges
  // Preferences of the workspace that the publishing run sets (host/src/publish).
  bool allowShuffle = true;
  double superscriptPosition = 33.3;
  double superscriptSize = 58.3;
  double subscriptPosition = 33.3;
  double subscriptSize = 58.3;
  WatermarkRecord watermark;

  // The nodes in UID order. Put in and taken out by the model only (New, NewAt, Adopt, Delete).
  NodeTable nodes;
  // The XML elements, put in and taken out by the model only (NewElement, NewElementAt, Delete).
  XMLElementTable elements;

  // Changed whenever a page or spread is added, removed or moved (PageIndexOf keeps its order
  // until then).
  uint64_t pagesVersion = 0;
  // The pages in order with their places and numbering, made again by PageIndexOf when the pages
  // or the sections changed since.
  struct PageIndex {
    bool made = false;
    uint64_t version = 0;
    int32 bookStart = 1;            // the book's number of the first page it was made with
    std::vector<Section> sections;  // the sections it was made with
    std::vector<UID> pages;         // ordinary spreads' pages in order
    std::unordered_map<uint32, size_t> places;  // page UID -> its index in pages
    // The sections in page order, each with the index of its first page and that page's number.
    struct Numbering {
      size_t first;
      int64_t start;
      std::u16string prefix;
    };
    std::vector<Numbering> numbering;
    std::vector<const Section*> ordered;  // the same sections of the model, in page order
  };
  mutable PageIndex pageIndex;
  // The links by the URI they name, with their places in links; made when first needed, kept up to
  // date by NoteLinkAdded and made again after NoteLinksChanged (or when links grew otherwise).
  struct LinkIndex {
    bool made = false;
    size_t count = 0;  // the links indexed
    std::unordered_map<std::u16string, std::vector<UID>> byUri;  // in the order of links
    std::unordered_map<uint32, size_t> places;                   // link UID -> its index in links
  };
  mutable LinkIndex linkIndex;
  // The text layout's lines of the stories of several frames, kept between queries (TextLayout.cpp).
  mutable std::unique_ptr<TextLayoutCache> textLayouts;

 private:
  // Makes the database's next UIDs up to uid for an object of the class (NewAt), one made when
  // asked for (IDataBase::NewUIDMadeWhenAsked) or not.
  bool ClaimUID(UID uid, ClassID cls, bool madeWhenAsked);
  void IndexName(UID uid, const Node& node);
  void UnindexName(UID uid, const Node& node);

  IDataBase* fDB;
  // The objects of the kinds found by name that have a name, by that name (a name's objects in no
  // particular order; an object that has the name "" is in no list here).
  std::unordered_map<std::u16string, std::vector<UID>> fNamed;
};

// The model of a document's database; null for other databases. Asked at nearly every call of a
// document object's implementation: the model found last is answered here, without a call.
extern const IDataBase* gLastModelDB;
extern Model* gLastModel;
Model* FindModel(const IDataBase* db);  // looks it up and keeps it as the last one found
inline Model* ModelOf(const IDataBase* db) { return db == gLastModelDB && db ? gLastModel : FindModel(db); }
inline Model* ModelOf(const UIDRef& ref) { return ModelOf(ref.GetDataBase()); }
void RegisterModel(IDataBase* db, Model* model);
void UnregisterModel(IDataBase* db);

// The measures of body text: one character is 6 points wide, one line 12 points high.
constexpr double kCapacityCharWidth = 6.0;
constexpr double kCapacityLineHeight = 12.0;
// A count the text rule derives from a real number: its floor, held within 0 .. the largest
// int32 (a frame scaled beyond reason holds the most characters a story can have, never a count
// that wraps); a number that is not a number counts 0.
int32 WholeCount(double value);

// ---- Queries over the model ----
const char16_t kEndOfStory = 0x000D;

// Inner coordinates of the item to pasteboard coordinates (through groups, layers and spread).
PMMatrix InnerToPasteboard(const Model& m, UID item);
// Inner bounds of an item's path (groups: the union of the children in group coordinates).
PMRect InnerBounds(const Model& m, UID item);
PMRect PasteboardBounds(const Model& m, UID item);
UID SpreadOf(const Model& m, UID uid);
UID SpreadLayerOf(const Model& m, UID uid);
UID PageOfItem(const Model& m, UID item);  // the page that owns the item (the placement rule)
PMRect PagePasteboardBounds(const Model& m, UID page);
PMRect Union(const PMRect& a, const PMRect& b);  // the bounding box of both
bool Contains(const PMRect& r, const PMPoint& p);  // edges included
// The gap that the layout leaves between spreads on the pasteboard, in points.
constexpr double kSpreadGap = 36.0;
std::vector<UID> AllPages(const Model& m);  // ordinary spreads' pages in order
// The pages in order with their places and numbering, up to date.
const Model::PageIndex& PageIndexOf(const Model& m);
// After a link was appended to m.links.
void NoteLinkAdded(Model& m, UID link);
// After links were removed or a link's URI changed.
void NoteLinksChanged(Model& m);
// The links that name the URI, in the order of m.links; null for none.
const std::vector<UID>* LinksNaming(const Model& m, const std::u16string& uri);
// The place of a link in m.links; -1 when it is none of them.
int64_t LinkPlace(const Model& m, UID link);
// The index of a page among the ordinary spreads' pages; -1 for any other object.
int32 PageIndexIn(const Model& m, UID page);
std::u16string PageText(const Model& m, UID page);
// The number of a page of the document's spreads and its section's prefix; false for any other page.
bool PageNumber(const Model& m, UID page, int64_t* number, std::u16string* prefix);
// The sections whose first page is a page of the document, in page order (equal pages: the
// section listed later wins, as it does for numbering).
std::vector<const Section*> SectionsInPageOrder(const Model& m);
bool IsPageItem(const Node* n);

// ---- Changes ----
// Creates a spread with count pages at position (-1: at the end) of the spread or master list,
// the spreads from it on laid out again unless layOut is false: for a caller that adds a page to
// the new spread at once, which lays them out (AddPageToSpread).
UID AddSpread(Model& m, bool master, int32 position, int32 pageCount, bool layOut = true);
UID AddPageToSpread(Model& m, UID spread, int32 position);
void RemovePage(Model& m, UID page);
void LayoutSpreads(Model& m);  // recomputes pages' bounds and spreads' pasteboard places
// The same for one spread whose pages changed and the spreads after it in its list, whose places
// follow from it; the spreads before it stay as they were laid out.
void LayoutSpreadsFrom(Model& m, UID spread);
// Pages added, removed or resized lay their spread out again; the items on the spreads move with
// the page that owned them before the change, so that they stay where they were on their pages.
struct ItemPlaces {
  std::map<UID, PMPoint> pages;             // each page's left-top corner in its spread
  std::vector<std::pair<UID, UID>> owners;  // top-level item, the page that owns it
};
// The places of the pages and items of every spread, or of one spread only: a change of one
// spread's pages moves nothing of the others, whose pages keep their bounds in their own spread.
ItemPlaces RecordItemPlaces(const Model& m, UID onlySpread = kInvalidUID);
void RelayoutKeepingItems(Model& m, const ItemPlaces& places);
// The same when only the pages of one spread changed: lays out that spread and those after it.
void RelayoutKeepingItems(Model& m, const ItemPlaces& places, UID changedSpread);
UID AddLayer(Model& m, const std::u16string& name, bool visible, bool locked);
// Deletes a page item, its children and what belongs only to it (story of a lone text frame,
// image link).
void DeleteItem(Model& m, UID item);
UID NewSpline(Model& m, UID parent, ShapeKind shape, FrameKind frame, const PMRect& bounds,
              const std::vector<PathPoint>& path);
UID NewStory(Model& m);
// Copies the item with its children into the parent (not yet among the parent's children).
UID CopyItem(Model& m, UID item, UID parent);
void SetTag(Node& n, std::u16string key, std::u16string value);
std::u16string GetTag(const Node& n, const std::u16string& key);

// Text.
void StoryInsert(Model& m, UID story, int32 position, const std::u16string& text);
void StoryDelete(Model& m, UID story, int32 position, int32 length);
// Appends the text of from (without its end-of-story character, with its styles, attributes and
// anchors) before the end-of-story character of into.
void AppendStoryText(Model& m, UID from, UID into);

// The cells of body text a text frame holds (columns x lines x characters per line, 12-point lines
// of 6-point characters; a fixed capacity replaces it), and the distribution of a story's text
// over its frames by the text rule (TextLayout.h).
int32 FrameCapacity(const Model& m, UID column);
// First character and count of characters of the story that the frame shows.
void FrameTextRange(const Model& m, UID column, int32* start, int32* count);
int32 StoryOverflowCount(const Model& m, UID story);

// Hyperlinks (Hyperlinks.cpp): text sources follow the text of their story as it is inserted,
// deleted or moved to another story; a deleted story, page item, source or destination takes
// the hyperlink objects that name it along.
void ShiftTextSources(Model& m, UID story, int32 position, int32 delta);
void MoveTextSources(Model& m, UID from, UID into, int32 offset);
void ForgetHyperlinkObjectsOf(Model& m, UID deleted);

// XML structure: recomputes every element's range and the backing story's text from the
// elements' own texts; derives the own texts from the ranges and the story (a document file).
void LayoutXML(Model& m);
bool SegmentXML(Model& m);
// Keeps the elements' ranges and own texts with an edit of the backing story made through the
// text commands: delta characters inserted (positive) or deleted (negative) at the position.
void ShiftXMLRanges(Model& m, int32 position, int32 delta);

}  // namespace host::doc
