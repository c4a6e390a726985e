// The page-content builder: made for one build, it turns the page-item elements of a document's
// imported publish XML into pages, page items and stories, and keeps what lasts from one item to
// the next (z-order, groups, flows). The attribute appliers take its AttributeReader.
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

struct AnchoredObjectSettings;
class IPageItemUtils;

class PageContentBuilder : private AttributeReader {
 public:
  // Lengths are millimetres with the first flag, else points; images take HighResSrc with the second.
  PageContentBuilder(bool16 lengthsInMillimetres, bool16 highResolution, PMString publishFolder);
  PageContentBuilder(const PageContentBuilder&) = delete;
  PageContentBuilder& operator=(const PageContentBuilder&) = delete;

  // ---- Entry points ----
  // The Page and Flow children of a Pages element (of each child of another element), with their
  // items; then the flows threaded and the groups made.
  void BuildPages(const UIDRef& document, const XMLReference& element);
  // Builders of one document share the record of the pages their elements took.
  void SharePagesPlaced(std::map<uint32, PMString>* placed) { fPagesPlaced = placed; }
  // The children (Grid children too) with a non-negative Z-Index, lowest first, ties in element
  // order. A page item without a usable Z-Index, a Z-Index on no page-item kind, and an item that
  // made nothing without saying why are publish errors naming the element.
  void BuildPageItems(const UIDRef& document, UID page, const XMLReference& element);
  // One page item by the element's tag (IsPageItemTag, exact case); kInvalidUIDRef for another.
  UIDRef BuildPageItem(const UIDRef& document, UID page, const XMLReference& element);
  // Whether the tag names a kind of page item that BuildPageItem builds.
  static bool IsPageItemTag(const WideString& tag);
  // Groups every recorded list of two or more items, then forgets them all.
  void MakeGroups();
  // Each child a paragraph at the end of the frame's story, a carriage return between two; then
  // their hyperlinks and InsLck.
  void FillStory(const UIDRef& frame, const XMLReference& element);
  // A ParagraphStyle element: its text and children in its style (Style, "Default" when empty,
  // made when missing; none to be had drops the paragraph), its Format runs applied after it is all
  // in. breakBefore puts a carriage return first. With makeHyperlinks false its hyperlinks wait for
  // MakeHyperlinks, so that one continued across the break into the next paragraph is one. Answers
  // the position after what it inserted.
  int32 ReadParagraph(const UIDRef& story, const XMLReference& element, int32 position, bool breakBefore = false,
                      bool makeHyperlinks = true);
  // Each child of the element a paragraph (ReadParagraph) at the position, a carriage return between
  // two, their hyperlinks waiting for MakeHyperlinks; the position after them.
  int32 ReadParagraphs(const UIDRef& story, const XMLReference& element, int32 position);
  // The hyperlinks of the paragraphs read since the last call.
  void MakeHyperlinks();

  // ---- What the caller reads afterwards ----
  // What the build refused, and what it used in place of what an element names.
  using AttributeReader::PublishErrors;
  using AttributeReader::Substitutions;
  // The last BuildPageItems' z-order, the groups and the flows registered.
  const std::vector<std::pair<int32, XMLReference>>& ZOrderList() const { return fZOrderList; }
  const std::map<uint32, std::map<PMString, UIDList>>& GroupMap() const { return fGroupMap; }
  const std::vector<PMString>& FlowNames() const { return fFlowNames; }
  const std::vector<std::pair<PMString, UIDRef>>& FlowEntries() const { return fFlowEntries; }

 private:
  friend struct PageContentBuilderTestAccess;  // the tests' reach into single steps
  friend void ReportMissingStyle(PageContentBuilder& builder, const IIDXMLElement* element, bool paragraph,
                                 UID style);

  // ---- Pages (Pages.cpp) and flows of pages (PageFlows.cpp) ----
  // The element's page with its master, tag, guides, transition, size and margins, then its items.
  void BuildPage(const UIDRef& document, const XMLReference& element);
  // The page of a Page or Flow element: the one its Number names (ignored after a Flow), else the
  // only page once per Pages element, else a new last page. A page other than the one named, or one
  // taken twice, is a substitution naming the element and the page.
  UID FindOrAddPage(const UIDRef& document, const XMLReference& element);
  // The first page whose page text is the text (fPageNames); kInvalidUID for none.
  UID FindPageByName(const UIDRef& document, const PMString& text) const;
  // HorizontalGuides and VerticalGuides ("|" lists of millimetres) on the layer "Guides".
  void ReadGuides(const XMLReference& element, const UIDRef& document, UID page);
  void ReadPageTransition(const UIDRef& document, UID page, const XMLReference& element);
  // Width and Height in millimetres, else the document's page size.
  void ReadPageSize(const XMLReference& element, const UIDRef& document, UID page);
  // Margin: left|right|top|bottom in millimetres.
  void ReadPageMargins(const XMLReference& element, const UIDRef& document, UID page);
  // A "|" list of millimetres appended to values in points; false, with a publish error, when a
  // field is refused.
  bool ReadMillimetreList(const XMLReference& element, const char* name, NumberKind kind, const char* unused,
                          std::vector<PMReal>& values);
  // A Flow element's page and items, each overflowing flow continued on pages of its master.
  void BuildFlow(const UIDRef& document, const XMLReference& element);

  // ---- Animation (Animation.cpp) ----
  // The motion preset Animation names, with the element's timing and motion path.
  void ReadAnimation(const UIDRef& document, const UIDRef& item, const XMLReference& element, UID page);
  // AniPath's points ("kL;x;y", "kCS" or "kCK" with left, anchor and right), page-relative,
  // appended in pasteboard coordinates; a point that cannot be read is skipped.
  void ReadMotionPath(const UIDRef& document, UID page, const XMLReference& element,
                      K2Vector<PMPathPoint>& points);

  // ---- Multi-state objects (FormFields.cpp) ----
  // The items and the children of States as a multi-state object ("State 1", ...), which takes
  // their place in the groups; kInvalidUIDRef when no state was built.
  UIDRef ReadStates(const UIDRef& document, UID page, const XMLReference& element, const UIDList& items);

  // The shapes: each made on the page's spread, then its steps in order; kInvalidUIDRef when none
  // was made.
  UIDRef BuildRectangle(const UIDRef& document, UID page, const XMLReference& element);
  UIDRef BuildEllipse(const UIDRef& document, UID page, const XMLReference& element);
  UIDRef BuildPolygon(const UIDRef& document, UID page, const XMLReference& element);
  UIDRef BuildLine(const UIDRef& document, UID page, const XMLReference& element);
  UIDRef BuildPath(const UIDRef& document, UID page, const XMLReference& element);
  UIDRef BuildStickyNote(const UIDRef& document, UID page, const XMLReference& element);

  // A text frame with its columns, options, story, tags, flow and overflow marker. Its overflow
  // script may delete and rebuild it: answers the frame that stands, never a deleted one.
  UIDRef BuildTextFrame(const UIDRef& document, UID page, const XMLReference& element);
  // The steps of BuildTextFrame, in their order. The frame placed on the page with its columns and
  // gutter; kInvalidUIDRef when it could not be placed or made.
  UIDRef MakeTextFrame(const UIDRef& document, UID page, const XMLReference& element);
  // Its geometry, stroke, fill, insets, steps, wrap, columns and object style.
  void ApplyTextFrameAttributes(const UIDRef& document, UID page, const UIDRef& frame, const XMLReference& element);
  // Its server fields and flow as tags of the frame.
  void TagTextFrame(const UIDRef& frame, const XMLReference& element);
  // The overflow marker of a frame whose text overflows: a frame on layer "OverFlow" showing how
  // many characters are not shown; false when it could not be made.
  bool AddOverflowMarker(const UIDRef& document, UID page, const UIDRef& frame, const XMLReference& element);
  // A frame of no flow is fitted to its content as FitFrame asks; a flow's frame keeps FitFrame as a
  // tag, for the flow fits it once threaded.
  void FitTextFrame(const UIDRef& frame, const XMLReference& element, const WideString& flowName);
  // A graphic frame holding the file of its Image child (ImageSourceFile), sized by Scaling, with
  // its attributes and tags; an empty frame when the file cannot be placed (a publish error says
  // why); kInvalidUIDRef without an Image child.
  UIDRef BuildImageFrame(const UIDRef& document, UID page, const XMLReference& element);
  // An empty graphic frame with the element's attributes and tags.
  UIDRef BuildEmptyImageFrame(const UIDRef& document, UID page, const XMLReference& element);
  // The Image child of a Graphic Inline placed into its anchored frame, as an image frame's.
  void ReadImageElement(const UIDRef& frame, const XMLReference& inlineElement);
  // The file an image source names (named_files::LocateNamedFile), only in the publish folder or
  // the server's cache folder; "" and a publish error saying why when there is no usable file.
  PMString FindImageFile(const WideString& source, const PMString& attribute);
  struct ImageSourceUsed {
    PMString attribute;
    WideString source;
  };
  // The file of HighResSrc or LowResSrc as the resolution asks (LowResSrc in place of a missing
  // HighResSrc, a substitution); "" for none usable, also one the host cannot decode or the run's
  // picture budget refuses. *used names the source taken.
  PMString ImageSourceFile(const XMLReference& imageElement, ImageSourceUsed* used);
  // The name of the source attribute the resolution reads.
  const char* ImageSourceAttribute() const;
  // The first Image child; the invalid reference for none.
  static XMLReference ImageChild(const IIDXMLElement* xml);
  // A Scaling that names neither an image mode nor a fitting is reported unknown.
  void CheckScaling(const XMLReference& element);
  // The publish error of an image source that is not placed.
  void NotPlaced(const PMString& attribute, const WideString& source, const PMString& file, const PMString& why);

  // Threads each flow's frames by FlowOrder (ties by UID), then fits those tagged FitFrame.
  void ThreadFlows();
  // A non-empty FlowName registers the frame with its FlowOrder.
  void RegisterFlowFrame(const UIDRef& frame, const XMLReference& element);
  void AddFlowEntry(const PMString& name, const PMString& order, const UIDRef& frame);
  void ClearFlowTables();
  // ScriptOverflow of an overflowing frame (from the publish or project folder only), which
  // deletes it and, with RunOnce "False", builds the element again once. Answers the frame that
  // stands, or kInvalidUIDRef.
  UIDRef RunOverflowScript(const UIDRef& document, UID page, const UIDRef& frame, const XMLReference& element);

  // ---- Story text ----
  // Each reader inserts at position and answers the position after what it inserted.
  // The Format runs of one paragraph, in the order met.
  struct PendingFormats {
    std::vector<int32> starts;
    std::vector<int32> ends;
    std::vector<XMLReference> elements;
  };
  // A CharacterStyle run in its style (made when missing); a nested one is skipped.
  int32 ReadCharacterStyleRun(const UIDRef& story, const XMLReference& element, UID paragraphStyle,
                              PendingFormats& formats, int32 position);
  // A Format run's text; its formatting is applied later from formats, nested runs after it.
  int32 ReadFormatRun(const UIDRef& story, const XMLReference& element, UID paragraphStyle, UID characterStyle,
                      PendingFormats& formats, int32 position);
  // A SpecialCharacter by its Type: a character of the table, or the column break.
  int32 ReadSpecialCharacter(const UIDRef& story, const XMLReference& element, UID& paragraphStyle,
                             UID& characterStyle, int32 position);
  // A column break through the host's command.
  int32 InsertSpecialCharacterCode(const UIDRef& story, int32 position);
  // An InsertVar: a custom text variable Name of contents Value, and its instance.
  int32 ReadTextVariable(const UIDRef& story, const XMLReference& element, UID& paragraphStyle,
                         UID& characterStyle, int32 position);
  // The Format element's attributes over (start, end), in one command.
  void ApplyCharacterFormat(const UIDRef& story, int32 start, int32 end, const XMLReference& element);
  // An Inline element: an anchored frame after its anchor character (just before position).
  int32 BuildInlineObject(const UIDRef& story, const XMLReference& element, int32 position);
  // The steps of BuildInlineObject (InlineObjects.cpp), all read for an inline. Its anchoring
  // settings: a text that names none of its attribute's values gives the fallback, with a publish
  // error, as does a Type that is none of the five (checked among them, in the attributes' order).
  void ReadInlineAnchoring(const XMLReference& element, IIDXMLElement* xml, const WideString& type,
                           AnchoredObjectSettings* out);
  // The anchored frame of that size and Type after the anchor character, with its object and
  // paragraph styles; kInvalidUIDRef when the host made none.
  UIDRef CreateInlineFrame(const UIDRef& story, const UIDRef& workspace, const XMLReference& element, IIDXMLElement* xml,
                           const WideString& type, PMReal width, PMReal height, const AnchoredObjectSettings& settings,
                           int32 position);
  // Its rotation, scale, skew and object style, then its content by Type: the image, the text with
  // its columns, or the shape.
  void FillInlineFrame(const UIDRef& document, const UIDRef& frame, const XMLReference& element, const WideString& type);
  // The page-item attributes that follow: corners, stroke, wrap, fill, opacity, name, label and
  // whether it may be moved by hand.
  void ApplyInlineFrameAttributes(const UIDRef& document, const UIDRef& frame, const XMLReference& element);

  void CollectZOrder(const XMLReference& element);
  // BuildPageItem for a listed element, with the error `<element> is left out: <why>` when it made
  // nothing and said nothing (a frame its script deleted is no error).
  UIDRef BuildListedItem(const UIDRef& document, UID page, const XMLReference& element);
  // The publish error `<tag>[ Name="..." | QuorvaneID="..."] is left out: <why>`.
  void AddNotBuiltError(const IIDXMLElement* xml, const PMString& why);
  // Records the item (or the object it is a state of) under its spread and GroupID.
  void CollectGroupItem(const UIDRef& item, const XMLReference& element);
  // The fitting Scaling names, on a frame that holds content.
  void ApplyFrameFitting(const UIDRef& frame, const XMLReference& element);
  void ApplyServerIdAttribute(const UIDRef& object, const XMLReference& element);
  void ApplyOpacity(const UIDRef& item, const XMLReference& element);

  // Width x Height about (X, Y) in points, page-relative; false, with a publish error, when refused.
  bool ReadItemSize(const XMLReference& element, PMRect& bounds, const char* unused = "the item is left out");
  // The overflow marker's bounds: 14 x 6 mm at the frame's bottom-right corner, page-relative;
  // empty when the frame's size is refused.
  PMRect ReadTextFrameSize(const XMLReference& element) const;
  // The usable LinePoint children appended in pasteboard coordinates.
  void ReadLinePoints(const UIDRef& document, UID page, const XMLReference& element,
                      K2Vector<PMPathPoint>& points);

  // The attribute steps the shape builders share, each applied by ApplySteps.
  enum Step {
    kRotation, kScale, kSkew, kStrokeType, kStrokeThickness, kStroke, kBackground, kOpacity, kBlendMode,
    kCornerType, kCornerRadius, kNameTag, kScriptLabel, kTextWrap, kStrokeEnds, kAnimation, kHyperlink,
    kObjectStyle, kGroup, kFieldTag, kServerId, kScript, kButton, kLock
  };
  // Each shape's steps in their order.
  static const std::vector<Step> kRectangleSteps, kEllipseSteps, kLineSteps, kStickyNoteSteps,
      kStickyNoteStepsAfterText;
  // A shape's bounds in its spread's coordinates, and its spread layer.
  bool Place(const UIDRef& document, UID page, const XMLReference& element, bool defaultLayer, PMRect& bounds,
             UIDRef& layer);
  // A rectangle or ellipse made by create on its layer, then its steps.
  UIDRef BuildBoundedShape(const UIDRef& document, UID page, const XMLReference& element,
                           UIDRef (IPageItemUtils::*create)(const UIDRef&, const PMRect&),
                           const std::vector<Step>& steps);
  // The image's rotation, skew and object style, then its size and place by scalingElement's
  // Scaling (none without imageBounds; only moved without Width or Height).
  void ShapeImage(const UIDRef& document, const UIDRef& frame, const UIDRef& image,
                  const XMLReference& scalingElement, const XMLReference& imageElement, const PMRect* imageBounds);
  // Rotation, then Skew, about the image's centre along its frame's axes.
  void RotateAndSkewImageInFrame(const UIDRef& image, const XMLReference& imageElement);
  // The page's top-left corner in pasteboard coordinates; false without the page.
  bool PageOrigin(const UIDRef& document, UID page, PMPoint& origin) const;
  // The element's page (FindOrAddPage) with its master and tag.
  UID StartPage(const UIDRef& document, const XMLReference& element);
  // MasterPrefix and MasterBase applied; any other master than asked is a substitution naming both.
  void ApplyPageMaster(const UIDRef& document, UID page, const XMLReference& element);
  // FindOrAddPage's substitutions, and the page recorded as the element's.
  void ReportPagePlace(const UIDRef& document, const XMLReference& element, const PMString& number, UID page,
                       bool added);
  void ForgetFlowRegistrations();
  // CtoBtn "True" makes a button, else States a multi-state object.
  void ApplyButtonConversion(const UIDRef& document, UID page, const UIDRef& item, const XMLReference& element);
  // In every list of the group map: the states left out, the items replaced by the object.
  void TakeStatesOutOfGroups(const UIDRef& object, const UIDList& items, const UIDList& states);
  // Takes a deleted frame out of the flow tables, the group map and the marker map.
  void ForgetFrame(const UIDRef& frame);
  // The story workspace's styles, read once for all of FillStory's paragraphs.
  struct StoryStyles;
  // Paragraphs of text and character-style runs only, gathered to go into the story with one
  // insertion (StoryText.cpp).
  struct ParagraphsAtOnce;
  // ReadParagraph with the story's styles at hand: a paragraph read at once is gathered, and the
  // answer is where the story would end after what is gathered; the paragraphs gathered go in
  // before any other change to the story.
  int32 ReadParagraphWith(const UIDRef& story, const StoryStyles& styles, const XMLReference& element,
                          int32 position, bool breakBefore, ParagraphsAtOnce& gathered);
  // The story readers' walk over an element's text and children, as its container reads them.
  enum class Container { kParagraph, kRun, kFormat, kHyperlink };
  int32 ReadContent(const UIDRef& story, const XMLReference& element, Container container, UID paragraphStyle,
                    UID characterStyle, PendingFormats* formats, int32 position);
  // A HyperlinkTextSource: its text and children as a Format run's, and with a URL a hyperlink
  // over it (MakeHyperlinks) named Name, its source in character style Style ("Hyperlink").
  int32 ReadHyperlinkIn(const UIDRef& story, const XMLReference& element, UID paragraphStyle, UID characterStyle,
                        PendingFormats* formats, int32 position);
  // The element's own text, its children skipped.
  int32 ReadOwnText(const UIDRef& story, const XMLReference& element, int32 position);
  void ApplySteps(const UIDRef& document, UID page, const UIDRef& item, const XMLReference& element,
                  const std::vector<Step>& steps);

  // A folder the image search may read, resolved once per build ("" when it cannot be).
  std::string ResolvedFolder(const std::string& folder);

  std::vector<std::pair<std::string, std::string>> fResolvedFolders;  // (text, resolved)
  std::string fResolvedPublishFolder;
  bool fPublishFolderResolved = false;
  std::string fResolvedServerFolder;
  bool fServerFolderResolved = false;
  bool16 fHighResolution;
  std::vector<std::pair<int32, XMLReference>> fZOrderList;
  bool fDeletedByScript = false;  // the frame being built was deleted by its overflow script
  // (key, character) in lookup order.
  const std::vector<std::pair<PMString, PMString>>& fSpecialCharacters;
  std::map<uint32, std::map<PMString, UIDList>> fGroupMap;
  // A hyperlink read and not made yet.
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
  std::map<uint32, UIDRef> fMarkers;  // overflow markers by their frame's UID
  bool16 fFlowMode = kFalse;         // after the first Flow: Number is ignored
  bool16 fFirstPageUsed = kFalse;    // the only page was taken in this Pages element
  // The pages elements went on, by UID, with the first element's name; own or shared.
  std::map<uint32, PMString> fOwnPagesPlaced;
  std::map<uint32, PMString>* fPagesPlaced = nullptr;
  std::set<uint32> fRebuiltElements;  // elements their overflow script had built again
  // The page texts of the document with the first page showing each, indexed up to page `count`
  // (`last`, showing `lastText`) under `sections`: later pages are added when asked, any other
  // change indexes them anew.
  struct PageNames {
    IDataBase* db = nullptr;
    int32 count = 0;
    UID last = kInvalidUID;
    PMString lastText;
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
