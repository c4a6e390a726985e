// The page-content builder: made on its caller's stack for one build, it turns page-item
// elements of publish XML (already imported into a document's XML structure) into page items,
// and keeps what must last from one item to the next: the z-order list, the group map and the
// special-character table. Its callers build through the entry points below and read its reports
// afterwards; the attribute appliers of this folder take the part of it they use, its
// AttributeReader (AttributeReader.h).
#pragma once

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "IGeometry.h"
#include "IXMLElement.h"
#include "K2Vector.h"
#include "PMPoint.h"
#include "PMString.h"
#include "UIDList.h"
#include "UIDRef.h"
#include "page_builder/AttributeReader.h"
#include "page_builder/PageItemVocabulary.h"
#include "page_builder/PublishNumbers.h"

class IPageItemUtils;

class PageContentBuilder : private AttributeReader {
 public:
  // ---- Construction ----
  // Lengths of the publish XML (item geometry, path points, corner radii) are millimetres when
  // the first flag is set, points otherwise; images take HighResSrc when the second is set.
  PageContentBuilder(bool16 lengthsInMillimetres, bool16 highResolution, PMString publishFolder);
  PageContentBuilder(const PageContentBuilder&) = delete;
  PageContentBuilder& operator=(const PageContentBuilder&) = delete;

  // ---- Entry points ----
  // Pages and their items:
  // A Pages element: its Page children become pages with their items, a Flow child a page whose
  // overflowing flows continue on further pages; any other element: each child, the same way.
  // Each call ends by threading the flows its pages registered and making their groups.
  void BuildPages(const UIDRef& document, const XMLReference& element);
  // The Page and Flow elements of several builders of one document go on pages the others took:
  // each reports a page another one took first (its record lives as long as the builders).
  void SharePagesPlaced(std::map<uint32, PMString>* placed) { fPagesPlaced = placed; }
  // Builds the children of the element (Grid children included) that carry a non-negative
  // Z-Index, lowest first; equal indexes in element-reference order. A child of a page-item kind
  // without a Z-Index (or with an empty or negative one), a child with a Z-Index that is of no
  // kind BuildPageItem builds, and one whose builder made nothing without saying why are publish
  // errors naming the element; so are the entries left when an element can no longer be read.
  void BuildPageItems(const UIDRef& document, UID page, const XMLReference& element);
  // One page-item element to one page item, chosen by the element's tag (exact case): Path,
  // Ellipse, Rectangle, TextFrame, StickyNote, Line, Polygon, ImageFrame. Any other tag, or an
  // element that does not resolve, makes nothing and answers kInvalidUIDRef.
  UIDRef BuildPageItem(const UIDRef& document, UID page, const XMLReference& element);
  // Whether the tag names a kind of page item that BuildPageItem builds.
  static bool IsPageItemTag(const WideString& tag);
  // Groups every recorded list of two or more items, then forgets them all.
  void MakeGroups();
  // Story text:
  // Reads each child of the element as a paragraph (ReadParagraph) at the end of the frame's
  // story, before its end-of-story character, a carriage return between two, makes their
  // hyperlinks (one over a paragraph break as one), then applies InsLck.
  void FillStory(const UIDRef& frame, const XMLReference& element);
  // A ParagraphStyle element (exact tag): its text in its paragraph style (Style, "Default" when
  // absent or empty, made when the document lacks it; a style that cannot be had drops the
  // paragraph) and the root character style, its CharacterStyle, Format, SpecialCharacter,
  // InsertVar, Inline, Table and HyperlinkTextSource children where they stand; the paragraph's
  // Format runs are applied after all of it is in, in the order met. The whole paragraph holds its
  // style, also one with no text of its own or none at all. Text takes no local attributes but
  // those of its own Formats. With breakBefore a carriage return goes in first, whatever the
  // element holds (the end of the paragraph before it, in that paragraph's style): in the same
  // insertion as the paragraph's text when that goes in as one text.
  // The hyperlinks of its HyperlinkTextSource elements are made at its end (MakeHyperlinks); with
  // makeHyperlinks false they wait for the caller's MakeHyperlinks, so that an element that
  // continues the hyperlink of the one just before it, across the paragraph break between them
  // (as the story writer writes a hyperlink over a break), makes one hyperlink of both.
  // Answers the position just after what it inserted (the position given when it inserted
  // nothing).
  int32 ReadParagraph(const UIDRef& story, const XMLReference& element, int32 position, bool breakBefore = false,
                      bool makeHyperlinks = true);
  // Makes the hyperlinks that the paragraphs read since the last call hold: each text source, its
  // URL destination and the hyperlink joining them.
  void MakeHyperlinks();

  // ---- What the caller reads afterwards ----
  // What the build refused and what it used in place of what an element names (AttributeReader.h:
  // PublishErrors(), Substitutions()), for the run's log; a render keeps a build only without
  // publish errors.
  using AttributeReader::PublishErrors;
  using AttributeReader::Substitutions;
  // The z-order list of the last BuildPageItems, the group map and the flow tables (names once
  // each in registration order, (name, frame) per registered frame), for those who inspect a
  // build.
  const std::vector<std::pair<int32, XMLReference>>& ZOrderList() const { return fZOrderList; }
  const std::map<uint32, std::map<PMString, UIDList>>& GroupMap() const { return fGroupMap; }
  const std::vector<PMString>& FlowNames() const { return fFlowNames; }
  const std::vector<std::pair<PMString, UIDRef>>& FlowEntries() const { return fFlowEntries; }

 private:
  // The page-builder tests reach the steps they check one at a time through it
  // (page_builder/tests/PageContentBuilderTestAccess.h).
  friend struct PageContentBuilderTestAccess;
  // The report of a style the build made for an element (StoryText.h), also for a caller that
  // reads paragraphs through ReadParagraph.
  friend void ReportMissingStyle(PageContentBuilder& builder, const IIDXMLElement* element, bool paragraph,
                                 UID style);

  // ---- Pages (Pages.cpp) and flows of pages (PageFlows.cpp) ----
  // The page of the element (FindOrAddPage) with its master, server-id tag, guides, transition,
  // size and margins, then its page items.
  void BuildPage(const UIDRef& document, const XMLReference& element);
  // The page a Page or Flow element goes on: the page whose text is its non-empty "Number" (a new
  // last page when none is), unless a Flow was built by this builder; else the document's only
  // page once per Pages element, else a new last page. kInvalidUID without a page list.
  // Every page that a Number does not name, and every page that a second element goes on (a
  // Number given twice, the document's only page taken by two Pages elements), is a substitution
  // naming the element and the page its items are on.
  UID FindOrAddPage(const UIDRef& document, const XMLReference& element);
  // The first page whose page text equals the text exactly; kInvalidUID when none. Found through
  // the texts of the document's pages kept in fPageNames.
  UID FindPageByName(const UIDRef& document, const PMString& text) const;
  // "HorizontalGuides" and "VerticalGuides" ("|" lists of millimetres from the page's top and left
  // edges) as guides on the page's spread layer of layer "Guides".
  void ReadGuides(const XMLReference& element, const UIDRef& document, UID page);
  // "Transition", "Direction" and "Speed" as the page transition of the page's spread.
  void ReadPageTransition(const UIDRef& document, UID page, const XMLReference& element);
  // "Width" and "Height" (millimetres, both or neither), else the document's page-setup size.
  void ReadPageSize(const XMLReference& element, const UIDRef& document, UID page);
  // "Margin": left, right, top and bottom millimetres joined by "|" (four or more values).
  void ReadPageMargins(const XMLReference& element, const UIDRef& document, UID page);
  // The fields of a "|" list of millimetres as numbers of the kind in points (an empty field 0)
  // appended to values; a field that is refused is left out with a publish error (unused says
  // what is done without it), and false is answered.
  bool ReadMillimetreList(const XMLReference& element, const char* name, NumberKind kind, const char* unused,
                          std::vector<PMReal>& values);
  // A Flow element: its page with master, tag and items, its flows threaded, then each flow whose
  // text overflows continued on pages of the flow master, all flows starting on one shared page.
  void BuildFlow(const UIDRef& document, const XMLReference& element);

  // ---- Animation (Animation.cpp) ----
  // The motion preset that "Animation" names (at a position above 0 of the preset list) with the
  // element's timing settings (defaults for those absent) and its motion path.
  void ReadAnimation(const UIDRef& document, const UIDRef& item, const XMLReference& element, UID page);
  // "AniPath": "|"-separated points of ";"-separated fields ("kL;x;y", "kCS" or "kCK" with left,
  // anchor and right x and y), in builder units relative to the page's top-left corner, appended
  // in pasteboard coordinates. A point without ";" ends the path; a point of an unknown type or
  // with fewer fields than its type needs is skipped, and so is one with a coordinate that is no
  // length within the page bounds (with a publish error).
  void ReadMotionPath(const UIDRef& document, UID page, const XMLReference& element,
                      K2Vector<PMPathPoint>& points);

  // ---- Multi-state objects (FormFields.cpp) ----
  // Builds every child of the element's "States" children as a page item; when any was built,
  // converts the items into a multi-state object whose states are the items and the built ones,
  // named "State 1", "State 2" ... Answers the object, or kInvalidUIDRef when no state was built.
  // The states are then taken out of the group map, and the object takes the place of the items
  // it was made from: grouping a state afterwards would take it out of the object.
  UIDRef ReadStates(const UIDRef& document, UID page, const XMLReference& element, const UIDList& items);

  // The shape builders: each creates its item on the page's spread and applies the element's
  // attributes in its fixed order. A creation that makes no item answers kInvalidUIDRef and
  // applies nothing.
  UIDRef BuildRectangle(const UIDRef& document, UID page, const XMLReference& element);
  UIDRef BuildEllipse(const UIDRef& document, UID page, const XMLReference& element);
  UIDRef BuildPolygon(const UIDRef& document, UID page, const XMLReference& element);
  UIDRef BuildLine(const UIDRef& document, UID page, const XMLReference& element);
  UIDRef BuildPath(const UIDRef& document, UID page, const XMLReference& element);
  UIDRef BuildStickyNote(const UIDRef& document, UID page, const XMLReference& element);

  // A text frame with its columns, options, story text, tags and flow registration. A frame
  // that overflows gets an overflow marker when the element asks for one and the host's locale
  // shows markers; its overflow script may delete it and build it again. The answer is the frame
  // that stands on the page after all that: the frame, the rebuilt frame, or kInvalidUIDRef when
  // the element does not resolve, no frame was made, or the overflow script deleted it without
  // a rebuild. A deleted frame is never answered.
  UIDRef BuildTextFrame(const UIDRef& document, UID page, const XMLReference& element);
  // An ImageFrame element: its Image child, wherever it stands among the children, names the
  // image file (ImageSourceFile), which is placed into a
  // new graphic frame and sized and moved by the frame's Scaling; then the frame's attributes and
  // tags. Without a usable file, and when placing the file fails (no frame made for it stays
  // behind), an empty graphic frame with the attributes and tags is built instead; a source that
  // names a file that is not placed is a publish error saying why. kInvalidUIDRef when the element
  // does not resolve or has no Image child (a publish error).
  UIDRef BuildImageFrame(const UIDRef& document, UID page, const XMLReference& element);
  // An empty graphic frame with the element's attributes and tags ("Default" for an empty
  // LayerName); kInvalidUIDRef when none was made.
  UIDRef BuildEmptyImageFrame(const UIDRef& document, UID page, const XMLReference& element);
  // The Image child of an Inline element of Type "Graphic", wherever it stands: its file
  // (as an image frame's) placed into the anchored graphic frame and centred, the QuorvaneMediaID
  // tag on the frame, the image's rotation, skew and object style, the image mode of the Inline
  // element's Scaling, the Inline element's placement settings, then the image's text wrap.
  // Without an Image child or a usable file the frame stays empty, a publish error (as an image
  // frame's).
  void ReadImageElement(const UIDRef& frame, const XMLReference& inlineElement);
  // The file that an image source of the publish XML names (named_files::LocateNamedFile): the
  // source itself (a relative source is taken in the publish folder) when it lies inside the
  // publish folder or the session server's cache folder and is a non-empty file; else the file
  // its download kept by its file name in the publish folder, when the source is kept so (not a
  // relative path of plain levels). A source that leads outside those folders is never read: a
  // publish error names it, also when the file of its name is placed. Found nowhere, it is noted
  // in PublishErrors() under the attribute's name, with why the file at the source is no usable
  // file (missing, a folder, empty). "" when there is no usable file.
  PMString FindImageFile(const WideString& source, const PMString& attribute);
  // The source attribute an Image element's file came from, and its text.
  struct ImageSourceUsed {
    PMString attribute;
    WideString source;
  };
  // The file of an Image element's source: HighResSrc with the high-resolution flag set, else
  // LowResSrc, found by FindImageFile. With the flag set and no HighResSrc, the LowResSrc is
  // taken, a substitution that says so; the low resolution never reads HighResSrc. "" for an
  // empty source (an empty frame asked for), for an Image without the source (a publish error: the
  // frame stays empty) and when there is no usable file, also when the host's
  // image readers cannot decode the file or, in a run, when its pixels would take the run past its
  // budget (PictureProblem, a publish error). *used names the source taken.
  PMString ImageSourceFile(const XMLReference& imageElement, ImageSourceUsed* used);
  // The name of the source attribute the resolution reads.
  const char* ImageSourceAttribute() const;
  // The first child of the element whose tag is "Image", wherever it stands among the children;
  // the invalid reference when there is none.
  static XMLReference ImageChild(const IIDXMLElement* xml);
  // A Scaling that is none of the image modes (ImageModeByName) and names no fitting
  // (IsFittingName) is an unknown value of the element: the image is neither sized nor fitted.
  void CheckScaling(const XMLReference& element);
  // The publish error of an image source that is not placed: `Image <attribute>="<source>"
  // (<file>) not placed: <why>; its frame stays empty` (the file when it was found).
  void NotPlaced(const PMString& attribute, const WideString& source, const PMString& file, const PMString& why);

  // Threads the registered frames of each flow (flows in registration order, names compared
  // exactly): by FlowOrder, equal orders by UID; the first frame of each becomes a thread head.
  // A frame tagged FitFrame "True" (exact case) is fitted to its content after its link.
  void ThreadFlows();
  // A non-empty FlowName registers the frame with its FlowOrder ("0" when absent or empty).
  void RegisterFlowFrame(const UIDRef& frame, const XMLReference& element);
  void AddFlowEntry(const PMString& name, const PMString& order, const UIDRef& frame);
  // Empties the flow tables and the thread heads (a new Pages or Flow element).
  void ClearFlowTables();
  // Runs ScriptOverflow for a frame whose text overflows, then deletes the frame (and its
  // overflow marker) and, for RunOnce "False" (exact), builds the element again, at most once per
  // element in this builder's life. The script must lie in the publish or project folder at the
  // path given (no search by file name). Answers the frame that stands: the frame when nothing
  // was deleted, the rebuilt frame, or kInvalidUIDRef.
  UIDRef RunOverflowScript(const UIDRef& document, UID page, const UIDRef& frame, const XMLReference& element);

  // ---- Story text ----
  // Every reader takes the story (its text model), the element and the position where it starts
  // inserting, and answers the position just after what it inserted (the position given when it
  // inserted nothing). Text the story refuses moves the position not at all.
  // Where the Format runs of one paragraph start and end, and their elements, in the order met.
  struct PendingFormats {
    std::vector<int32> starts;
    std::vector<int32> ends;
    std::vector<XMLReference> elements;
  };
  // A CharacterStyle run: its text in the paragraph's style and the run's own (made when
  // missing); its Format runs go to the paragraph's list; a nested CharacterStyle is skipped.
  int32 ReadCharacterStyleRun(const UIDRef& story, const XMLReference& element, UID paragraphStyle,
                              PendingFormats& formats, int32 position);
  // A Format run: its text in the paragraph style and the character style of the paragraph or run
  // it stands in (the root style, or the CharacterStyle run's); the formatting comes later from
  // its record. A Format inside it goes to the same list after it, so that its text takes both.
  int32 ReadFormatRun(const UIDRef& story, const XMLReference& element, UID paragraphStyle, UID characterStyle,
                      PendingFormats& formats, int32 position);
  // A SpecialCharacter: Type looked up in the special-character table (exact keys, table
  // order), "1396927554" the column break, any other Type inserted as its own text.
  int32 ReadSpecialCharacter(const UIDRef& story, const XMLReference& element, UID& paragraphStyle,
                             UID& characterStyle, int32 position);
  // A column break through the host's break-character command: position + 1 when it succeeded.
  int32 InsertSpecialCharacterCode(const UIDRef& story, int32 position);
  // An InsertVar with a non-empty Name: a custom text variable (Value its contents) and one
  // instance character in the two styles.
  int32 ReadTextVariable(const UIDRef& story, const XMLReference& element, UID& paragraphStyle,
                         UID& characterStyle, int32 position);
  // Applies the Format element's attributes over (start, end) of the story in one command, also
  // when it sets none.
  void ApplyCharacterFormat(const UIDRef& story, int32 start, int32 end, const XMLReference& element);
  // An Inline element (exact tag) after its anchor character (position is just after it): an
  // anchored frame with the element's anchoring, size, styles and content; answers the position.
  int32 BuildInlineObject(const UIDRef& story, const XMLReference& element, int32 position);

  void CollectZOrder(const XMLReference& element);
  // A page-item element that BuildPageItems or a multi-state object lists: BuildPageItem, with
  // the publish error `<element> is left out: <why>` for an element of no page-item kind and for
  // one that made nothing without an error of its own (a frame its overflow script deleted is
  // what the script asked for, and no error).
  UIDRef BuildListedItem(const UIDRef& document, UID page, const XMLReference& element);
  // The publish error `<tag>[ Name="..." | QuorvaneID="..."] is left out: <why>` under "PageItem".
  void AddNotBuiltError(const IIDXMLElement* xml, const PMString& why);
  // Records the item under its spread and its non-empty GroupID; for an item that is a state of
  // a multi-state object, the object.
  void CollectGroupItem(const UIDRef& item, const XMLReference& element);
  // The fitting that the element's Scaling names, run on a frame that holds content (a first
  // child); nothing for an empty frame or an element that does not resolve.
  void ApplyFrameFitting(const UIDRef& frame, const XMLReference& element);
  // A non-empty QuorvaneID becomes the "QuorvaneID" tag of the item or page.
  void ApplyServerIdAttribute(const UIDRef& object, const XMLReference& element);
  // Opacity, a percentage from 0 to 100 (PublishNumbers.h); absent or empty: nothing.
  void ApplyOpacity(const UIDRef& item, const XMLReference& element);

  // Width x Height centred on (X, Y), in points, relative to the page's top-left corner; false,
  // with a publish error, when one of them is refused (unused says what is then not done).
  bool ReadItemSize(const XMLReference& element, PMRect& bounds, const char* unused = "the item is left out");
  // The overflow marker's bounds: 14 mm x 6 mm with its left-top corner on the frame's
  // right-bottom corner (X + Width / 2, Y + Height / 2, read in the builder's units), in points,
  // relative to the page's top-left corner. An empty rectangle when the frame's size is refused.
  PMRect ReadTextFrameSize(const XMLReference& element) const;
  // Appends the element's usable LinePoint children as path points in pasteboard coordinates
  // (page-relative values moved by the page's top-left corner). A point with a refused coordinate
  // is left out, with a publish error.
  void ReadLinePoints(const UIDRef& document, UID page, const XMLReference& element,
                      K2Vector<PMPathPoint>& points);

  // The attribute steps the shape builders share, each applied by ApplySteps.
  enum Step {
    kRotation, kScale, kSkew, kStrokeType, kStrokeThickness, kStroke, kBackground, kOpacity, kBlendMode,
    kCornerType, kCornerRadius, kNameTag, kScriptLabel, kTextWrap, kStrokeEnds, kAnimation, kHyperlink,
    kObjectStyle, kGroup, kFieldTag, kServerId, kScript, kButton, kLock
  };
  // Each shape's steps in their order.
  static const std::vector<Step> kRectangleSteps, kEllipseSteps, kLineSteps, kStickyNoteSteps, kStickyNoteStepsAfterText;
  // Where a shape goes: its bounds in the spread's coordinates and its spread layer.
  bool Place(const UIDRef& document, UID page, const XMLReference& element, bool defaultLayer, PMRect& bounds,
             UIDRef& layer);
  // A rectangle or ellipse: placed on its layer ("Default" when none is named), made by create,
  // then given the attributes of steps in their order.
  UIDRef BuildBoundedShape(const UIDRef& document, UID page, const XMLReference& element,
                           UIDRef (IPageItemUtils::*create)(const UIDRef&, const PMRect&),
                           const std::vector<Step>& steps);
  // The image's own rotation, skew and object style, then its size, place and the frame's fitting
  // by the Scaling of scalingElement (the image modes): the Image element's scale or its
  // rectangle's size, moved by the rectangle's centre (neither without imageBounds, when the
  // Image element's size was refused). An Image element without Width or Height gives no size:
  // the image keeps the size it was placed at, and is only moved.
  void ShapeImage(const UIDRef& document, const UIDRef& frame, const UIDRef& image,
                  const XMLReference& scalingElement, const XMLReference& imageElement, const PMRect* imageBounds);
  // The Image element's Rotation and then its Skew, each about the image's centre along its
  // frame's axes.
  void RotateAndSkewImageInFrame(const UIDRef& image, const XMLReference& imageElement);
  // The page's top-left corner in pasteboard coordinates; false without the page.
  bool PageOrigin(const UIDRef& document, UID page, PMPoint& origin) const;
  // The page of a Page or Flow element (FindOrAddPage) with the element's master and server-id
  // tag; kInvalidUID when there is none.
  UID StartPage(const UIDRef& document, const XMLReference& element);
  // The element's MasterPrefix and MasterBase applied to the page. A master the document lacks (the
  // base "None" but for a master of that name: no master), one of the two names alone, or a master
  // that cannot be applied is a substitution naming the master asked for and the one the page shows.
  void ApplyPageMaster(const UIDRef& document, UID page, const XMLReference& element);
  // The substitutions of FindOrAddPage for the element put on the page (added: a new last page for
  // a Number no page shows), and the page recorded as the element's.
  void ReportPagePlace(const UIDRef& document, const XMLReference& element, const PMString& number, UID page,
                       bool added);
  // Forgets the flow registrations (names, entries, orders) once threaded; the thread heads stay.
  void ForgetFlowRegistrations();
  // The button choice: "CtoBtn" "True" (case ignored; a text that is neither True nor False is a
  // substitution) makes a button, else the "States" children
  // make a multi-state object.
  void ApplyButtonConversion(const UIDRef& document, UID page, const UIDRef& item, const XMLReference& element);
  // In every list of the group map: the states left out, the items replaced by the object.
  void TakeStatesOutOfGroups(const UIDRef& object, const UIDList& items, const UIDList& states);
  // Takes a deleted frame out of the flow tables, the group map and the marker map.
  void ForgetFrame(const UIDRef& frame);
  // The styles of a story's workspace (the same for every paragraph of the story), read once for
  // all the paragraphs FillStory reads.
  struct StoryStyles;
  // ReadParagraph with the story's workspace styles at hand.
  int32 ReadParagraphWith(const UIDRef& story, const StoryStyles& styles, const XMLReference& element,
                          int32 position, bool breakBefore);
  // The content walk of the story readers: text ranges inserted as the container inserts them,
  // the children it reads by their readers; formats collects the paragraph's Format runs.
  enum class Container { kParagraph, kRun, kFormat, kHyperlink };
  int32 ReadContent(const UIDRef& story, const XMLReference& element, Container container, UID paragraphStyle,
                    UID characterStyle, PendingFormats* formats, int32 position);
  // A HyperlinkTextSource in a paragraph: its text, and with a non-empty URL a text source over it,
  // a URL destination and the hyperlink joining them (made by MakeHyperlinks), all named Name (the
  // URL when absent), the source in character style Style ("Hyperlink"; none when neither exists).
  // Its Format, SpecialCharacter, InsertVar, Inline and Table children are read as a Format run
  // reads them (the story writer writes the local formatting and special characters of a
  // hyperlink's text inside it). Its Format runs go to the paragraph's formats when there are such
  // (applied with the paragraph's), else they are applied once its text is in. Its text takes the
  // paragraph style and the character style of the paragraph or run it stands in.
  int32 ReadHyperlinkIn(const UIDRef& story, const XMLReference& element, UID paragraphStyle, UID characterStyle,
                        PendingFormats* formats, int32 position);
  // The element's own text inserted plain, each range in its own command sequence; children skipped.
  int32 ReadOwnText(const UIDRef& story, const XMLReference& element, int32 position);
  void ApplySteps(const UIDRef& document, UID page, const UIDRef& item, const XMLReference& element,
                  const std::vector<Step>& steps);

  // A folder the image search may read, resolved (links, "." and ".."; "" when it cannot be) the
  // first time its text is asked for and kept for this build.
  std::string ResolvedFolder(const std::string& folder);

  // The folders resolved so far: their texts and what they resolved to.
  std::vector<std::pair<std::string, std::string>> fResolvedFolders;
  // The resolved publish folder, once the image search has asked for it.
  std::string fResolvedPublishFolder;
  bool fPublishFolderResolved = false;
  // The session server's cache folder, resolved once for the builder.
  std::string fResolvedServerFolder;
  bool fServerFolderResolved = false;
  bool16 fHighResolution;
  std::vector<std::pair<int32, XMLReference>> fZOrderList;
  // Set when the overflow script of the text frame being built deleted it.
  bool fDeletedByScript = false;
  // (key, one-character text) pairs in lookup order: "&lt;", "&gt;", then decimal codes.
  const std::vector<std::pair<PMString, PMString>>& fSpecialCharacters;
  std::map<uint32, std::map<PMString, UIDList>> fGroupMap;
  // A hyperlink read and not made yet (MakeHyperlinks): its range of its story, its name, URL and
  // source style.
  struct ReadHyperlink {
    UIDRef story;
    int32 start = 0, end = 0;
    PMString name, url;
    UID style;
  };
  std::vector<ReadHyperlink> fReadHyperlinks;
  std::vector<PMString> fFlowNames;
  std::vector<std::pair<PMString, UIDRef>> fFlowEntries;
  std::vector<std::pair<int32, UIDRef>> fFlowOrders;
  std::vector<std::pair<int32, UIDRef>> fThreadList;
  std::vector<UIDRef> fThreadHeads;
  // Overflow markers by the UID of their frame, deleted with the frame.
  std::map<uint32, UIDRef> fMarkers;
  // Set before the first Flow child of a Pages element and never cleared: "Number" is ignored.
  bool16 fFlowMode = kFalse;
  // Cleared at each Pages element, set by each page found or added: the only page is used once.
  bool16 fFirstPageUsed = kFalse;
  // The pages Page and Flow elements went on, by UID, each with how the first element on it is
  // named: the builder's own, or one shared by the builders of a document.
  std::map<uint32, PMString> fOwnPagesPlaced;
  std::map<uint32, PMString>* fPagesPlaced = nullptr;
  // Elements (by XML element UID) that the overflow script has had built again.
  std::set<uint32> fRebuiltElements;
  // The page texts of the document being built, each with the first page that shows it, as they
  // were when its first `count` pages were indexed, the last of them `last` with the text
  // `lastText`, under the sections `sections`. Pages added after it are indexed when next asked;
  // any other change (another document, fewer pages, another last page or text, other sections, a
  // page found that no longer shows its text) has them indexed again.
  struct PageNames {
    IDataBase* db = nullptr;
    int32 count = 0;
    UID last = kInvalidUID;
    PMString lastText;
    // Each section's numbering and first page.
    struct Section {
      PMString prefix;
      bool16 continues = kFalse;
      int32 start = 0;
      UID first = kInvalidUID;
      bool operator==(const Section& o) const {
        return continues == o.continues && start == o.start && first == o.first && prefix == o.prefix;
      }
    };
    std::vector<Section> sections;
    std::unordered_map<std::u16string, UID> pages;
  };
  mutable PageNames fPageNames;
};
