// Round trip of page items: built from publish XML, described by the attribute writers, passed
// through the server's transform and built again into a second document, then compared in host
// terms. What the trip loses is named in one table with its reason; each fixture says which of
// those losses it shows, and nothing else may differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CmdUtils.h"
#include "DocumentCompare.h"
#include "KnownLosses.h"
#include "IGraphicAttributeUtils.h"
#include "IAnimationTiming.h"
#include "IHyperlinks.h"
#include "IInteractive.h"
#include "IPageLayout.h"
#include "ISpread.h"
#include "ITextModel.h"
#include "ServerTransform.h"
#include "UserEdits.h"
#include "VocabularyCheck.h"
#include "IDocument.h"
#include "IDocumentPreferences.h"
#include "IPageSetupPrefs.h"
#include "IObjectModel.h"
#include "IObjectStyles.h"
#include "IDocumentCommands.h"
#include "IStyleAttributes.h"
#include "ITables.h"
#include "ITextStyles.h"
#include "HostIds.h"
#include "document_builder/LayerReader.h"
#include "document_builder/PublishDocumentBuilder.h"
#include "document_builder/PublishLog.h"
#include "document_builder/StylesReader.h"
#include "document_builder/SwatchReader.h"
#include "document_sync/DocumentSetupXml.h"
#include "document_sync/ItemListXml.h"
#include "document_sync/PageFields.h"
#include "document_sync/PageItemAttributeXml.h"
#include "document_sync/StyleExport.h"
#include "document_sync/SwatchLayerExport.h"
#include "document_sync/XmlExport.h"
#include "document_sync/PageItemAttributes.h"
#include "document_sync/PageItemAttributeLists.h"
#include "document_sync/SaveSupport.h"
#include "document_helpers/PageItemKind.h"
#include "document_helpers/PageItemTags.h"
#include "page_builder/PageContentBuilder.h"
#include "page_builder/ImagePlacement.h"
#include "page_builder/PageItemHelpers.h"
#include "page_builder/tests/BuilderFixture.h"
#include "document_helpers/TransformHelpers.h"

namespace {


// The losses of the table that the page items do not show, each shown (and required) by
// another test: the styles' by ColorsLayersAndStyles and the generated styles, the stories' by
// StoriesWithStylesAndLocalFormatting.
const std::set<std::string> kLossesOfOtherTests = {"RuleWidth", "StyleLengthsNotAbove0", "StyleTrackingLigaturesNoBreak",
                                                   "InlineNotWritten", "FormatNoBreakLigatures", "FormatFace",
                                                   "Threads"};

struct Fixture {
  const char* name;
  const char* element;            // publish XML, lengths in millimetres
  std::set<std::string> losses;   // fields of kKnownLosses this fixture shows
  void (*prepare)(const UIDRef& item) = nullptr;  // host changes before the export
};

// Tints a user gives through the host: fractions of a percent.
void FractionalTints(const UIDRef& item) {
  InterfacePtr<IGraphicAttributeUtils> utils(UtilsBoss::QueryUtils<IGraphicAttributeUtils>());
  for (ICommand* made : {utils->CreateFillTintCommand(UIDList(item), 33.5), utils->CreateStrokeTintCommand(UIDList(item), 12.25)}) {
    InterfacePtr<ICommand> command(made);
    ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
  }
}

// A user labels the item "a", U+0001, "b": a control character no attribute value can carry.
void LabelWithAControlCharacter(const UIDRef& item) { SetItemLabel(item, PMString(WideString(std::u16string(u"a\u0001b")))); }

// A user scales the item by 1.5 and 0.8 about its centre, then skews it by 20 degrees.
void ScaleAndSkewAsAUser(const UIDRef& item) {
  InterfacePtr<IGeometry> geometry(item, kGeometryIID);
  ASSERT_TRUE(geometry);
  const PMRect bounds = geometry->GetBoundsInPasteboard();
  const PMPoint centre((bounds.Left() + bounds.Right()) / 2, (bounds.Top() + bounds.Bottom()) / 2);
  ScalePageItem(item, centre, 1.5, 0.8);
  SkewPageItem(item, centre, 20);
  ASSERT_NE(GetSkewAngle(item), 0.0);
}

// A hyperlink of no style, with a URL destination, that a user makes over length characters of
// the frame's story from start, the link, its source and its destination all named name.
void LinkAsAUser(const UIDRef& frame, int32 start, int32 length, const char* name, const char* url) {
  InterfacePtr<ITextUtils> text(UtilsBoss::QueryUtils<ITextUtils>());
  InterfacePtr<IHyperlinkUtils> links(UtilsBoss::QueryUtils<IHyperlinkUtils>());
  const UIDRef story = text->GetStory(frame);
  const UIDRef source = links->CreateTextSource(story, start, length, PMString(name), kInvalidUID, kTrue);
  const UIDRef destination = links->CreateURLDestination(story.GetDataBase(), PMString(url), PMString(name), kTrue, 0);
  ASSERT_TRUE(links->CreateHyperlink(source, destination, PMString(name), kTrue, kTrue, kFalse, 1, kInvalidUID, 0, 0).IsValid());
}

// A hyperlink a user makes over "a", an em dash and "c" of "see a—c." (the dash a special
// character of the story, written as an element inside the hyperlink's text source).
void LinkAcrossASpecialCharacter(const UIDRef& frame) { LinkAsAUser(frame, 4, 3, "L4", "http://h/x"); }

// A user applies the character style Em over "bc" of "abcd" and Bold over "b".
void EmOverBoldB(const UIDRef& frame) {
  InterfacePtr<ITextUtils> text(UtilsBoss::QueryUtils<ITextUtils>());
  InterfacePtr<ITextModelCmds> commands(text->GetStory(frame), kTextModelCmdsIID);
  InterfacePtr<ICommand> apply(commands->ApplyCharacterStyleCmd(1, 2, PMString("Em")));
  ASSERT_EQ(CmdUtils::ProcessCommand(apply), kSuccess);
  ASSERT_EQ(roundtrip::ApplyLocalAttributes(frame, 1, 1, {{kTextAttrFontStyleBoss.Get(), "Bold"}}), kSuccess);
}

// A user makes one hyperlink "PB", of no style, over "b", the paragraph break and "c" of "ab|cd".
void LinkOverAParagraphBreak(const UIDRef& frame) { LinkAsAUser(frame, 1, 3, "PB", "http://h/pb"); }

// A user makes hyperlinks over no text of "ab|cd": inside "ab", at the end of its paragraph and
// at the end of the story.
void LinksOverNoText(const UIDRef& frame) {
  LinkAsAUser(frame, 1, 0, "E1", "http://h/e1");
  LinkAsAUser(frame, 2, 0, "E2", "http://h/e2");
  LinkAsAUser(frame, 5, 0, "E3", "http://h/e3");
}

// A user makes the whole second paragraph of "ab|cd|ef", "cd", one hyperlink of no style.
void LinkOverAWholeParagraph(const UIDRef& frame) { LinkAsAUser(frame, 3, 2, "WP", "http://h/wp"); }

// A user takes back, on "bc" of the paragraph, what its style sets: the bold face, the underline,
// the superscript, the strikethrough and the capitals.
void TakeBackWhatTheStyleSets(const UIDRef& frame) {
  ASSERT_EQ(roundtrip::ApplyLocalAttributes(frame, 1, 2,
                                            {{kTextAttrFontStyleBoss.Get(), "Regular"},
                                             {kTextAttrUnderlineBoss.Get(), "0"},
                                             {kTextAttrPositionBoss.Get(), "0"},
                                             {kTextAttrStrikethroughBoss.Get(), "0"},
                                             {kTextAttrCapitalizationBoss.Get(), "0"}}),
            kSuccess);
}

// A user keeps "bc" of the paragraph from breaking and takes its ligatures off.
void KeepTogetherWithoutLigatures(const UIDRef& frame) {
  ASSERT_EQ(roundtrip::ApplyLocalAttributes(frame, 1, 2, {{roundtrip::kNoBreakClass, "1"}, {roundtrip::kLigaturesClass, "0"}}),
            kSuccess);
}

// A user gives "b" of the paragraph the face Light and "c" the face Semibold Italic: faces that
// are neither Regular, Bold, Italic nor Bold Italic.
void FacesBesideBoldAndItalic(const UIDRef& frame) {
  ASSERT_EQ(roundtrip::ApplyLocalAttributes(frame, 1, 1, {{kTextAttrFontStyleBoss.Get(), "Light"}}), kSuccess);
  ASSERT_EQ(roundtrip::ApplyLocalAttributes(frame, 2, 1, {{kTextAttrFontStyleBoss.Get(), "Semibold Italic"}}), kSuccess);
}

// The first motion preset of the list, which a user can apply through the host.
void AnimateWithTheFirstPreset(const UIDRef& item) {
  InterfacePtr<IMotionPresetUtils> presetUtils(UtilsBoss::QueryUtils<IMotionPresetUtils>());
  InterfacePtr<IMotionPresetList> presets(presetUtils->QueryMotionPresetList(nullptr));
  InterfacePtr<IAnimationUtils> animation(UtilsBoss::QueryUtils<IAnimationUtils>());
  ASSERT_EQ(animation->ApplyMotionPreset(item, presets->GetDataBase(), presets->GetNthPresetUID(0)), kSuccess);
}

// A click on the item and the page's load start its animation.
void StartOnClickAndPageLoad(const UIDRef& item) {
  InterfacePtr<IAnimationTimingUtils> timing(UtilsBoss::QueryUtils<IAnimationTimingUtils>());
  K2Vector<int32> triggers;
  triggers.push_back(IAnimationTimingUtils::kOnSelfClick);
  ASSERT_EQ(timing->SetTriggers(item, triggers), kSuccess);
  ASSERT_EQ(timing->SetOnPageEvent(item, IAnimationTimingUtils::kPageLoad, kTrue), kSuccess);
}

// Key frames a user gives the animation's opacity and vertical position.
void FadeAndDropByKeyFrames(const UIDRef& item) {
  InterfacePtr<IAnimationUtils> animation(UtilsBoss::QueryUtils<IAnimationUtils>());
  ASSERT_EQ(animation->SetKeyFrames(item, IAnimationUtils::kOpacityKeyFrames, K2Vector<AnimationKeyFrame>{{0, 100}, {24, 20.5}}),
            kSuccess);
  ASSERT_EQ(animation->SetKeyFrames(item, IAnimationUtils::kYKeyFrames, K2Vector<AnimationKeyFrame>{{0, 0}, {24, 36}}), kSuccess);
}

// A user threads the text frame to a new frame below it on its page.
void ThreadToANewFrame(const UIDRef& frame) {
  InterfacePtr<IHierarchy> hierarchy(frame, kHierarchyIID);
  ASSERT_TRUE(hierarchy);
  const UIDRef layer(frame.GetDataBase(), hierarchy->GetParentUID());
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  const UIDRef next = items->CreateTextFrame(layer, PMRect(100, 300, 250, 350), 1, 12.0);
  ASSERT_TRUE(next.IsValid());
  InterfacePtr<ITextUtils> text(UtilsBoss::QueryUtils<ITextUtils>());
  ASSERT_EQ(text->LinkFrames(frame, next), kSuccess);
}

// The item anchored at the position of the frame's story.
UIDRef AnchoredAt(const UIDRef& frame, int32 position) {
  InterfacePtr<ITextUtils> text(UtilsBoss::QueryUtils<ITextUtils>());
  InterfacePtr<ITextModel> model(text->GetStory(frame), kTextModelIID);
  return UIDRef(frame.GetDataBase(), model ? model->GetAnchoredItem(position) : kInvalidUID);
}

// A user labels the image of the graphic anchored at 1 of "a|b|c" and the shape anchored at 3.
void LabelInlinesAsAUser(const UIDRef& frame) {
  InterfacePtr<IHierarchy> graphic(AnchoredAt(frame, 1), kHierarchyIID);
  ASSERT_TRUE(graphic && graphic->GetChildCount() == 1);
  SetItemLabel(UIDRef(frame.GetDataBase(), graphic->GetChildUID(0)), PMString("photo & 1"));
  const UIDRef shape = AnchoredAt(frame, 3);
  ASSERT_TRUE(shape.IsValid());
  SetItemLabel(shape, PMString("box"));
}

// The labels the publish file gives the image of the graphic anchored at 1 of "a|b|c" and the
// shape anchored at 3 are on the first build.
void TheFilesInlineLabelsAreBuilt(const UIDRef& frame) {
  InterfacePtr<IHierarchy> graphic(AnchoredAt(frame, 1), kHierarchyIID);
  ASSERT_TRUE(graphic && graphic->GetChildCount() == 1);
  EXPECT_EQ(GetScriptLabel(UIDRef(frame.GetDataBase(), graphic->GetChildUID(0))), PMString("photo"));
  EXPECT_EQ(GetScriptLabel(AnchoredAt(frame, 3)), PMString("box"));
}

// A user types into the first cell of the last row of the table anchored at 1 of "t|end".
void TypeIntoTheLastRow(const UIDRef& frame) {
  InterfacePtr<ITextUtils> text(UtilsBoss::QueryUtils<ITextUtils>());
  InterfacePtr<ITableUtils> tables(UtilsBoss::QueryUtils<ITableUtils>());
  InterfacePtr<ITableModel> table(tables->GetTableAt(text->GetStory(frame), 1), kTableModelIID);
  ASSERT_TRUE(table);
  const GridID cell = table->GetGridID(GridAddress{table->GetRowCount() - 1, 0});
  InterfacePtr<ITextModelCmds> commands(table->GetCellTextRef(cell), kTextModelCmdsIID);
  ASSERT_TRUE(commands);
  InterfacePtr<ICommand> insert(commands->InsertCmd(0, WideString("typed")));
  ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
}

// A user types U+0001 after "a" of "abcd" and U+000B after "c": characters XML cannot carry in
// text.
void TypeControlCharacters(const UIDRef& frame) {
  InterfacePtr<ITextUtils> text(UtilsBoss::QueryUtils<ITextUtils>());
  InterfacePtr<ITextModelCmds> commands(text->GetStory(frame), kTextModelCmdsIID);
  for (const auto& [position, typed] : {std::make_pair(3, u"\u000B"), std::make_pair(1, u"\u0001")}) {
    InterfacePtr<ICommand> insert(commands->InsertCmd(position, WideString(std::u16string(typed))));
    ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
  }
}

// A user sets "b" of the paragraph in half a point.
void HalfAPointB(const UIDRef& frame) {
  ASSERT_EQ(roundtrip::ApplyLocalAttributes(frame, 1, 1, {{kTextAttrPointSizeBoss.Get(), "0.5"}}), kSuccess);
}

// A space before of 2.5 pt that a user gives the table style through the host's style edit,
// every other attribute of the style kept.
void SpaceBeforeOfTwoAndAHalf(const UIDRef& document, const char* tableStyle) {
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  InterfacePtr<IStyleGroupManager> styles(doc->GetDocWorkSpace(), kTableStyleGroupManagerIID);
  const UIDRef style(document.GetDataBase(), styles->FindByName(PMString(tableStyle)));
  InterfacePtr<INewStyleCmdData> present(style, kNewStyleCmdDataIID);
  InterfacePtr<IStyleAttributeList> presentAttributes(style, kTableStyleAttributesIID);
  ASSERT_TRUE(present && presentAttributes) << tableStyle;
  InterfacePtr<ICommand> edit(CmdUtils::CreateCommand(kEditTableStyleCmdBoss));
  InterfacePtr<IUIDData>(edit, kUIDDataIID)->Set(style);
  InterfacePtr<INewStyleCmdData> info(edit, kNewStyleCmdDataIID);
  info->SetStyleInfo(present->GetBasedOn(), present->GetNextStyle(), present->GetName(), present->GetStyleType(), 0);
  InterfacePtr<IStyleAttributeList> attributes(edit, kTableStyleAttributesIID);
  const std::unique_ptr<AttributeBossList> kept(presentAttributes->CreateAttributeList());
  attributes->ApplyAttributes(kept.get());
  InterfacePtr<ITableAttrReal> space(static_cast<ITableAttrReal*>(CreateObject(ClassID(0xB662), kTableAttrRealIID)));
  ASSERT_TRUE(space);
  space->Set(2.5);
  AttributeBossList spacing;
  spacing.ApplyAttribute(space);
  attributes->ApplyAttributes(&spacing);
  edit->SetItemList(UIDList(doc->GetDocWorkSpace()));
  ASSERT_EQ(CmdUtils::ProcessCommand(edit), kSuccess);
}

class RoundTripTest : public BuilderFixture {
 protected:
  static UIDRef BuildItem(const UIDRef& document, UID page, const XMLReference& element, const std::string& folder) {
    PageContentBuilder builder(kTrue, kFalse, PMString(folder.c_str()));
    return builder.BuildPageItem(document, page, element);
  }
  // What a build refused and substituted: the written form of an item reads back without either,
  // but where a loss of the table says otherwise.
  static std::vector<std::string> Reports(const PageContentBuilder& builder) {
    std::vector<std::string> reports;
    for (const auto* listed : {&builder.PublishErrors(), &builder.Substitutions()})
      for (const PMString& report : *listed) reports.push_back(report.GetUTF8String());
    return reports;
  }
  // Builds the Pages element into the document; what the build refused and substituted.
  std::vector<std::string> BuildPagesOf(const UIDRef& document, const std::string& pages) {
    PageContentBuilder builder(kTrue, kFalse, PMString(fPublishFolder.c_str()));
    builder.BuildPages(document, Import(pages));
    return Reports(builder);
  }
  static UID FirstPage(const UIDRef& document) {
    InterfacePtr<IPageList> pages(document, kPageListIID);
    return pages->GetNthPageUID(0);
  }
  // Builds the element in the fixture's document, exports it, builds the transformed export in
  // a new document; the two items, and the element the server would hand back.
  struct Trip {
    UIDRef first, second;
    std::string rebuilt;
    std::vector<std::string> reports;  // what building the rebuilt element refused or substituted
    int32 leftOut = 0;                 // the characters the export left out
  };
  Trip RoundTrip(const std::string& element, void (*prepare)(const UIDRef&) = nullptr) {
    Trip trip;
    trip.first = BuildItem(fDoc.document, Page(), ImportChild("<Page>" + element + "</Page>"), fPublishFolder);
    if (!trip.first.IsValid()) return trip;
    if (prepare) prepare(trip.first);
    const PMString kind = GetPageItemKind(trip.first);
    const CharactersLeftOut leftOut;
    const std::string written = ExportAttrsForKind(trip.first, kind, "media-1").GetUTF8String();
    trip.leftOut = leftOut.Count();
    trip.rebuilt = roundtrip::ItemElementFromAttrs(kind.GetUTF8String(), written);
    // The server item a save makes for a named item takes its name, which the server hands back
    // as the element's Name. (An item of no name is named after its kind, "Rectangle", which its
    // rebuild keeps as its Name tag: the fixtures compare items that were built with none.)
    const std::string name = ServerItemNameFor(trip.first, "").GetUTF8String();
    if (!name.empty()) trip.rebuilt = roundtrip::WithDataFields(trip.rebuilt, {{"Name", name}});
    if (!fSecond.document.IsValid()) fSecond = host::NewTestDocument("Rebuilt", 2, 1);
    PageContentBuilder builder(kTrue, kFalse, PMString(fPublishFolder.c_str()));
    trip.second = builder.BuildPageItem(fSecond.document, FirstPage(fSecond.document),
                                        ImportChild("<Page>" + trip.rebuilt + "</Page>"));
    trip.reports = Reports(builder);
    return trip;
  }
  // The fixture's differences hold exactly its listed losses, all of them in the table.
  void Expect(const Fixture& f) {
    SCOPED_TRACE(f.name);
    const Trip trip = RoundTrip(f.element, f.prepare);
    ASSERT_TRUE(trip.first.IsValid());
    ASSERT_TRUE(trip.second.IsValid()) << trip.rebuilt;
    std::set<std::string> seen;
    for (const roundtrip::Difference& d : roundtrip::CompareItems(trip.first, trip.second)) seen.insert(LossOf(d.field, f.losses));
    for (const std::string& loss : f.losses) EXPECT_EQ(kKnownLosses.count(loss), 1u) << loss << " is not in the table";
    EXPECT_EQ(seen, f.losses) << roundtrip::Describe(roundtrip::CompareItems(trip.first, trip.second)) << trip.rebuilt;
    // A preset at the list's first place is written, and read as not applied.
    for (const std::string& report : trip.reports)
      EXPECT_TRUE(f.losses.count("AnimationPreset0") == 1 && report.rfind("Animation: ", 0) == 0)
          << report << "\n" << trip.rebuilt;
    // What the export left out it counted, for the save to name.
    EXPECT_EQ(trip.leftOut > 0, f.losses.count("CharactersXmlCannotCarry") == 1) << trip.leftOut;
    fLossesSeen.insert(seen.begin(), seen.end());
  }

  host::TestDocument fSecond;
  std::set<std::string> fLossesSeen;
};

TEST_F(RoundTripTest, ServerTransformOfEachWrittenForm) {
  EXPECT_EQ(roundtrip::ItemElementFromAttrs("P_Rectangle", R"(<attrs><attr name="X" value="1" /><attr name="ScriptLabel" value="a&lt;&quot;" /></attrs>)"),
            R"(<Rectangle X="1" ScriptLabel="a&lt;&quot;"></Rectangle>)");
  EXPECT_EQ(roundtrip::ItemElementFromAttrs(
                "P_Path", R"(<attrs><attr name="Closed" value="True" /><attr name="Data" value=""><LinePoint PointType="kL" LeftDirPointX="1"/></attr></attrs>)"),
            R"(<Path Closed="True"><LinePoint PointType="kL" LeftDirPointX="1"/></Path>)");
  EXPECT_EQ(roundtrip::ItemElementFromAttrs("P_ImageFrame", R"(<Image><attrs><attr name="X" value="1" /></attrs>)"
                                                            R"(<attrs itemId="i"><attr name="LowResSrc" value="p.png" /></attrs></Image>)"),
            R"(<ImageFrame X="1"><Image LowResSrc="p.png"></Image></ImageFrame>)");
  EXPECT_EQ(roundtrip::ItemElementFromAttrs("P_StickyNote", R"(<attrs><attr name="Content" value=""><P>a</P></attr></attrs>)"),
            R"(<StickyNote><P>a</P></StickyNote>)");
  EXPECT_THROW(roundtrip::ItemElementFromAttrs("P_Group", "<attrs/>"), std::runtime_error);
  EXPECT_THROW(roundtrip::ItemElementFromAttrs("P_Rectangle", "<attrs>"), std::runtime_error);
}

// The comparison sees what a user would: geometry beyond 0.01 pt, another attribute, other text,
// another style or local format of a single character.
TEST_F(RoundTripTest, TheComparisonSeesEachKindOfDifference) {
  const auto build = [this](const std::string& element) {
    return BuildItem(fDoc.document, Page(), ImportChild("<Page>" + element + "</Page>"), fPublishFolder);
  };
  ReadStyles(fDoc.document, Import("<Styles><CharacterStyles><Style Stylename='Em'><FontStyle>Italic</FontStyle></Style>"
                                   "</CharacterStyles></Styles>"));
  // Positions are compared exactly: a millionth of a millimetre is a difference.
  const UIDRef base = build(R"(<Rectangle X="40" Y="30" Width="50" Height="20" Background="Black"/>)");
  const struct {
    const char* element;
    std::set<std::string> fields;
  } cases[] = {
      {R"(<Rectangle X="40" Y="30" Width="50" Height="20" Background="Black"/>)", {}},
      {R"(<Rectangle X="40.000001" Y="30" Width="50" Height="20" Background="Black"/>)", {"Geometry", "Path"}},
      {R"(<Rectangle X="40.005" Y="30" Width="50" Height="20" Background="Black"/>)", {"Geometry", "Path"}},
      {R"(<Rectangle X="40" Y="30" Width="50" Height="20" Background="Black" Rotation="90"/>)", {"Geometry", "Matrix", "Path"}},
      {R"(<Rectangle X="40" Y="30" Width="50" Height="20" Background="Paper" ScriptLabel="x"/>)", {"Background", "ScriptLabel"}},
      {R"(<Ellipse X="40" Y="30" Width="50" Height="20" Background="Black"/>)", {"Kind"}},
  };
  for (const auto& c : cases) {
    std::set<std::string> fields;
    for (const roundtrip::Difference& d : roundtrip::CompareItems(base, build(c.element))) fields.insert(d.field);
    EXPECT_EQ(fields, c.fields) << c.element;
  }
  const auto frame = [&](const std::string& story) {
    return build("<TextFrame X='10' Y='10' Width='150' Height='50'><ParagraphStyle>" + story + "</ParagraphStyle></TextFrame>");
  };
  const UIDRef text = frame("abc");
  const struct {
    const char* story;
    std::set<std::string> fields;
  } stories[] = {
      {"abc", {}},
      {"abd", {"StoryText"}},
      {"a<CharacterStyle Style='Em'>b</CharacterStyle>c", {"CharacterStyle"}},
      {"ab<Format Bold='True'>c</Format>", {"Format/9C91"}},  // the font style
  };
  for (const auto& c : stories) {
    std::set<std::string> fields;
    for (const roundtrip::Difference& d : roundtrip::CompareStories(text, frame(c.story))) fields.insert(d.field);
    EXPECT_EQ(fields, c.fields) << c.story;
  }
  // Tables by their rows, cells and the cells' stories.
  ReadStyles(fDoc.document, Import("<Styles><CellStyles><Style Stylename='Head'><InsetTop>3</InsetTop></Style></CellStyles></Styles>"));
  const auto table = [](const std::string& row, const std::string& cell, const std::string& text) {
    return "t<Table ColCount='2' RowCount='1'><Row" + row + "><Cell" + cell + "><ParagraphStyle>" + text +
           "</ParagraphStyle></Cell><Cell/></Row></Table>";
  };
  const UIDRef tabled = frame(table("", "", "x"));
  const struct {
    std::string story;
    std::set<std::string> fields;
  } tables[] = {
      {table("", "", "x"), {}},
      {table(" StartRow='NextPage'", "", "x"), {"Table/Row"}},
      {table("", " CellStyle='Head'", "x"), {"Table/Cell"}},
      {table("", "", "y"), {"Table/StoryText"}},
  };
  for (const auto& c : tables) {
    std::set<std::string> fields;
    for (const roundtrip::Difference& d : roundtrip::CompareStories(tabled, frame(c.story))) fields.insert(d.field);
    EXPECT_EQ(fields, c.fields) << c.story;
  }
  // An item's own hyperlink.
  std::set<std::string> linkFields;
  for (const roundtrip::Difference& d :
       roundtrip::CompareItems(build("<TextFrame X='10' Y='10' Width='50' Height='20' HLink='True' HLLinkTo='http://a/'/>"),
                               build("<TextFrame X='10' Y='10' Width='50' Height='20'/>")))
    linkFields.insert(d.field);
  EXPECT_EQ(linkFields, (std::set<std::string>{"HLLinkTo"}));
  // Anchored items as page items with their anchoring, and tags by key.
  const std::string box = "a<Inline Type='Rectangle' Width='10' Height='5' ";
  const UIDRef anchored = frame(box + "Name='n'/>c");
  const struct {
    std::string story;
    std::set<std::string> fields;
  } inlines[] = {
      {box + "Name='n'/>c", {}},
      {box + "Name='m'/>c", {"Inline/Tag/Name"}},
      {box + "Name='n' Position='Custom' XOffset='2'/>c", {"Inline/Anchoring"}},
      {"a<Inline Type='Ellipse' Width='10' Height='5' Name='n'/>c", {"Inline/Kind"}},
  };
  for (const auto& c : inlines) {
    std::set<std::string> fields;
    for (const roundtrip::Difference& d : roundtrip::CompareStories(anchored, frame(c.story))) fields.insert(d.field);
    EXPECT_EQ(fields, c.fields) << c.story;
  }
  // An anchored text frame's own story, as a story.
  const auto textBox = [](const std::string& paragraph) {
    return "a<Inline Type='Text' Width='20' Height='10'>" + paragraph + "</Inline>c";
  };
  const UIDRef anchoredText = frame(textBox("<ParagraphStyle>in</ParagraphStyle>"));
  const struct {
    std::string story;
    std::set<std::string> fields;
  } inlineStories[] = {
      {textBox("<ParagraphStyle>in</ParagraphStyle>"), {}},
      {textBox("<ParagraphStyle>on</ParagraphStyle>"), {"Inline/StoryText"}},
      {textBox("<ParagraphStyle Style='Aside'>in</ParagraphStyle>"), {"Inline/ParagraphStyle"}},
      {textBox("<ParagraphStyle>i<Format Underline='True'>n</Format></ParagraphStyle>"), {"Inline/Format/9C93"}},
  };
  for (const auto& c : inlineStories) {
    std::set<std::string> fields;
    for (const roundtrip::Difference& d : roundtrip::CompareStories(anchoredText, frame(c.story))) fields.insert(d.field);
    EXPECT_EQ(fields, c.fields) << c.story;
  }
  // A text frame's place in its thread, and an item's button.
  const auto itemFields = [](const UIDRef& a, const UIDRef& b) {
    std::set<std::string> fields;
    for (const roundtrip::Difference& d : roundtrip::CompareItems(a, b)) fields.insert(d.field);
    return fields;
  };
  const std::string plainFrame = "<TextFrame X='10' Y='10' Width='50' Height='20'/>";
  const UIDRef threaded = build(plainFrame);
  ThreadToANewFrame(threaded);
  EXPECT_EQ(itemFields(build(plainFrame), threaded), (std::set<std::string>{"Thread"}));
  EXPECT_EQ(itemFields(build("<Rectangle X='10' Y='10' Width='5' Height='5'/>"),
                       build("<Rectangle X='10' Y='10' Width='5' Height='5' CtoBtn='True'/>")),
            (std::set<std::string>{"Button"}));
  // A local font by its family's name: the same family is another object of another document.
  fSecond = host::NewTestDocument("Rebuilt", 2, 1);
  {
    InterfacePtr<IDocument> document(fSecond.document, kDocumentIID);
    InterfacePtr<IFontFamilyList> families(document->GetDocWorkSpace(), kFontFamilyListIID);
    ASSERT_NE(families->QueryFamily(PMString("Futura"), kTrue), kInvalidUID);
  }
  const auto inFont = [this](const UIDRef& document, UID page, const std::string& font) {
    return BuildItem(document, page,
                     ImportChild("<Page><TextFrame X='10' Y='10' Width='150' Height='50'><ParagraphStyle>a<Format Font='" + font +
                                 "'>b</Format></ParagraphStyle></TextFrame></Page>"),
                     fPublishFolder);
  };
  const UIDRef courier = inFont(fDoc.document, Page(), "Courier");
  const UIDRef courierThere = inFont(fSecond.document, FirstPage(fSecond.document), "Courier");
  const auto familyValue = [](const UIDRef& textFrame) {
    InterfacePtr<ITextUtils> text(UtilsBoss::QueryUtils<ITextUtils>());
    InterfacePtr<ITextModel> model(text->GetStory(textFrame), kTextModelIID);
    return model->GetAttributesAt(1)[kTextAttrFontFamilyBoss.Get()].GetUTF8String();
  };
  EXPECT_NE(familyValue(courier), familyValue(courierThere)) << "the family is one object in both documents";
  EXPECT_TRUE(roundtrip::CompareStories(courier, courierThere).empty())
      << roundtrip::Describe(roundtrip::CompareStories(courier, courierThere));
  std::set<std::string> fontFields;
  for (const roundtrip::Difference& d :
       roundtrip::CompareStories(courier, inFont(fSecond.document, FirstPage(fSecond.document), "Times")))
    fontFields.insert(d.field);
  EXPECT_EQ(fontFields, (std::set<std::string>{"Format/9C90"}));
  // Colours by their value, and by their name only where someone gave it: a CMYK text's colour
  // that the host named is that colour unnamed; another value is another colour, and so is a
  // swatch of the same name with another value in another document.
  const auto filled = [this](const UIDRef& document, UID page, const std::string& colour) {
    return BuildItem(document, page,
                     ImportChild("<Page><Rectangle X='10' Y='10' Width='5' Height='5' Background='" + colour + "'/></Page>"),
                     fPublishFolder);
  };
  const UIDRef listed = filled(fDoc.document, Page(), "c=10m=20y=30k=40");
  EXPECT_EQ(itemFields(listed, filled(fDoc.document, Page(), "c=10;m=20;y=30;k=40;")), std::set<std::string>());
  EXPECT_EQ(itemFields(listed, filled(fDoc.document, Page(), "c=10m=20y=30k=41")), (std::set<std::string>{"Background"}));
  ReadColors(fSecond.document, Import("<Colors><Swatch Name='Named'><Mode>RGB</Mode><Red>255</Red><Green>0</Green>"
                                      "<Blue>0</Blue></Swatch></Colors>"));
  EXPECT_EQ(itemFields(filled(fDoc.document, Page(), "Named"), filled(fSecond.document, FirstPage(fSecond.document), "Named")),
            (std::set<std::string>{"Background"}));
  // A text variable by its value, in another document (a variable is the document's).
  const auto withVariable = [this](const UIDRef& document, UID page, const std::string& value) {
    return BuildItem(document, page,
                     ImportChild("<Page><TextFrame X='10' Y='10' Width='150' Height='50'><ParagraphStyle>a<InsertVar Name='V' Value='" +
                                 value + "'/>b</ParagraphStyle></TextFrame></Page>"),
                     fPublishFolder);
  };
  const UIDRef variableHere = withVariable(fDoc.document, Page(), "v");
  std::set<std::string> variableFields;
  for (const roundtrip::Difference& d :
       roundtrip::CompareStories(variableHere, withVariable(fSecond.document, FirstPage(fSecond.document), "w")))
    variableFields.insert(d.field);
  EXPECT_EQ(variableFields, (std::set<std::string>{"Variable"}));
  // A first build against its input's text: one that lost text already shows it.
  const auto paragraphs = [&](const std::string& content) {
    return build("<TextFrame X='10' Y='10' Width='150' Height='50'>" + content + "</TextFrame>");
  };
  const std::string whole =
      "<ParagraphStyle>a<SpecialCharacter Type='8212'/>b<Inline Type='Rectangle' Width='2' Height='2'/></ParagraphStyle>"
      "<ParagraphStyle>c<InsertVar Name='V' Value='v'/>t<Table ColCount='1' RowCount='1'><Row><Cell>"
      "<ParagraphStyle>in a cell</ParagraphStyle></Cell></Row></Table></ParagraphStyle>";
  EXPECT_EQ(roundtrip::StoryTextOf(paragraphs(whole)), roundtrip::InputStoryText(whole));
  const std::string lossy = "<ParagraphStyle>a<Unknown>b</Unknown>c</ParagraphStyle>";
  EXPECT_EQ(roundtrip::StoryTextOf(paragraphs(lossy)), "ac");
  EXPECT_EQ(roundtrip::InputStoryText(lossy), "abc");
}

// A fixture per kind holds a value for every attribute the comparison compares on that kind;
// changing any one of them (in the publish XML, or through the host where no builder reads it)
// gives a difference of that attribute's field. Together the rows reach every compared field.
TEST_F(RoundTripTest, ChangingAnyComparedAttributeOfAFixtureGivesADifference) {
  host::WriteImageFile(fPublishFolder + "/pic.png", host::TestImage::kPng, 72, 36);
  host::WriteImageFile(fPublishFolder + "/other.png", host::TestImage::kPng, 72, 36);
  const std::string rectangle =
      R"(<Rectangle X="40" Y="30" Width="50" Height="20" Rotation="10" HorizontalScale="1.5" VerticalScale="0.5" Skew="5" )"
      R"(Background="Black" FillTint="50" Stroke="Black" StrokeTint="60" StrokeThickness="2" StrokeType="Dashed" )"
      R"(Opacity="80" Transparency="Multiply" CornerType="Rounded" CornerRadius="2" ScriptLabel="s" LayerName="Art" )"
      R"(ObjectStyle="[Basic Graphics Frame]" Name="n" QuorvaneID="q" HLink="True" HLLinkTo="http://a/" )"
      R"(Animation="Fade In" Duration="2" HideA="True" NPlays="2" AniPath="kL;1;2" WMode="1" WInvert="1" )"
      R"(WOffset="1;2;3;4" WIgnore="0" WSide="2" LCap="1" JType="1" MLim="5" SAlign="1" LEnd="Bar" LStart="Simple" )"
      R"(Lock="True"/>)";
  const std::string path =
      R"(<Path Closed="False" Rotation="30"><LinePoint PointType="kL" LeftDirPointX="10" LeftDirPointY="10"/>)"
      R"(<LinePoint PointType="kCS" LeftDirPointX="30" LeftDirPointY="5" AnchorPointX="35" AnchorPointY="10" )"
      R"(RightDirPointX="40" RightDirPointY="15"/></Path>)";
  const std::string text =
      R"(<TextFrame X="50" Y="30" Width="60" Height="25" NrOfColumns="2" ColumnGutter="5" margin-left="1" margin-top="2" )"
      R"(margin-right="3" margin-bottom="4" BalCols="True" VerticalAlignment="Middle" InsLck="True">)"
      R"(<ParagraphStyle>t</ParagraphStyle></TextFrame>)";
  const std::string image =
      R"(<ImageFrame X="60" Y="40" Width="50" Height="30" Scaling="None" ReferencePoint="Bottom Right" CropAmount="1|2|3|4|" )"
      R"(QuorvaneMediaID="m"><Image LowResSrc="pic.png" X="1" Y="2" Width="20" Height="10" ScriptLabel="i" )"
      R"(ObjectStyle="[Basic Text Frame]" Name="p" WMode="1" WInvert="1" WOffset="1;1;1;1" WIgnore="1" WSide="1" WCont="2"/></ImageFrame>)";
  const std::string empty = R"(<ImageFrame X="20" Y="20" Width="30" Height="20" Scaling="None"><Image LowResSrc=""/></ImageFrame>)";
  const struct {
    const std::string* fixture;
    const char* from;
    const char* to;
    const char* field;
    void (*prepare)(const UIDRef& item);
  } changes[] = {
      {&rectangle, "<Rectangle", "<Ellipse", "Kind", nullptr},
      {&rectangle, R"(X="40")", R"(X="40.001")", "Geometry", nullptr},
      {&rectangle, R"(Rotation="10")", R"(Rotation="10.001")", "Matrix", nullptr},
      {&rectangle, R"(Background="Black")", R"(Background="Paper")", "Background", nullptr},
      {&rectangle, R"(FillTint="50")", R"(FillTint="51")", "FillTint", nullptr},
      {&rectangle, R"( Stroke="Black")", R"( Stroke="Paper")", "Stroke", nullptr},
      {&rectangle, R"(StrokeTint="60")", R"(StrokeTint="61")", "StrokeTint", nullptr},
      {&rectangle, R"(StrokeThickness="2")", R"(StrokeThickness="2.001")", "StrokeThickness", nullptr},
      {&rectangle, R"(StrokeType="Dashed")", R"(StrokeType="Dotted")", "StrokeType", nullptr},
      {&rectangle, R"(Opacity="80")", R"(Opacity="80.001")", "Opacity", nullptr},
      {&rectangle, R"(Transparency="Multiply")", R"(Transparency="Screen")", "Transparency", nullptr},
      {&rectangle, R"(CornerType="Rounded")", R"(CornerType="Bevel")", "CornerType", nullptr},
      {&rectangle, R"(CornerRadius="2")", R"(CornerRadius="2.001")", "CornerRadius", nullptr},
      {&rectangle, R"(ScriptLabel="s")", R"(ScriptLabel="S")", "ScriptLabel", nullptr},
      {&rectangle, R"(LayerName="Art")", R"(LayerName="Notes")", "LayerName", nullptr},
      {&rectangle, R"(ObjectStyle="[Basic Graphics Frame]")", R"(ObjectStyle="[None]")", "ObjectStyle", nullptr},
      {&rectangle, R"(QuorvaneID="q")", R"(QuorvaneID="r")", "QuorvaneID", nullptr},
      {&rectangle, R"(Name="n")", R"(Name="N")", "Tag/Name", nullptr},
      {&rectangle, R"(HLLinkTo="http://a/")", R"(HLLinkTo="http://a/b")", "HLLinkTo", nullptr},
      {&rectangle, R"(Animation="Fade In")", R"(Animation="Grow")", "Animation", nullptr},
      {&rectangle, R"(HideA="True")", R"(HideA="False")", "Animation", nullptr},
      {&rectangle, R"(Duration="2")", R"(Duration="2.0001")", "Duration", nullptr},
      {&rectangle, R"(AniPath="kL;1;2")", R"(AniPath="kL;1;2.001")", "AniPath", nullptr},
      {&rectangle, "", "", "Events", StartOnClickAndPageLoad},
      {&rectangle, "", "", "KeyFrames", FadeAndDropByKeyFrames},
      {&rectangle, R"(Lock="True"/>)", R"(Lock="True"><States><Ellipse X="1" Y="1" Width="5" Height="5"/></States></Rectangle>)",
       "States", nullptr},
      {&rectangle, R"(WMode="1")", R"(WMode="2")", "WMode", nullptr},
      {&rectangle, R"(WInvert="1")", R"(WInvert="0")", "WInvert", nullptr},
      {&rectangle, R"(WOffset="1;2;3;4")", R"(WOffset="1;2;3;4.001")", "WOffset", nullptr},
      {&rectangle, R"(WIgnore="0")", R"(WIgnore="1")", "WIgnore", nullptr},
      {&rectangle, R"(WSide="2")", R"(WSide="3")", "WSide", nullptr},
      {&rectangle, R"(LCap="1")", R"(LCap="2")", "LCap", nullptr},
      {&rectangle, R"(JType="1")", R"(JType="2")", "JType", nullptr},
      {&rectangle, R"(MLim="5")", R"(MLim="5.001")", "MLim", nullptr},
      {&rectangle, R"(SAlign="1")", R"(SAlign="2")", "SAlign", nullptr},
      {&rectangle, R"(LEnd="Bar")", R"(LEnd="Circle")", "LEnd", nullptr},
      {&rectangle, R"(LStart="Simple")", R"(LStart="Square")", "LStart", nullptr},
      {&rectangle, R"(Lock="True")", R"(Lock="False")", "Lock", nullptr},
      {&rectangle, R"(Lock="True")", R"(Lock="True" CtoBtn="True")", "Button", nullptr},
      {&path, R"(AnchorPointX="35")", R"(AnchorPointX="35.001")", "Path", nullptr},
      {&path, R"(Closed="False")", R"(Closed="True")", "Path", nullptr},
      {&path, R"(Rotation="30")", R"(Rotation="30.001")", "Matrix", nullptr},
      {&text, R"(InsLck="True")", R"(InsLck="False")", "InsLck", nullptr},
      {&text, "", "", "Thread", ThreadToANewFrame},
      {&text, R"(NrOfColumns="2")", R"(NrOfColumns="3")", "NrOfColumns", nullptr},
      {&text, R"(ColumnGutter="5")", R"(ColumnGutter="5.001")", "ColumnGutter", nullptr},
      {&text, R"(BalCols="True")", R"(BalCols="False")", "BalCols", nullptr},
      {&text, R"(VerticalAlignment="Middle")", R"(VerticalAlignment="Bottom")", "VerticalAlignment", nullptr},
      {&text, R"(margin-bottom="4")", R"(margin-bottom="4.001")", "margin", nullptr},
      {&image, R"(QuorvaneMediaID="m")", R"(QuorvaneMediaID="n")", "QuorvaneMediaID", nullptr},
      {&image, R"(LowResSrc="pic.png")", R"(LowResSrc="")", "Image", nullptr},
      {&image, R"(Width="20")", R"(Width="20.001")", "Image/Geometry", nullptr},
      {&image, R"(LowResSrc="pic.png" X="1")", R"(LowResSrc="pic.png" Rotation="1" X="1")", "Image/Matrix", nullptr},
      {&image, R"(LowResSrc="pic.png")", R"(LowResSrc="other.png")", "Image/LowResSrc", nullptr},
      {&image, R"(ScriptLabel="i")", R"(ScriptLabel="I")", "Image/ScriptLabel", nullptr},
      {&image, R"(ObjectStyle="[Basic Text Frame]")", R"(ObjectStyle="[None]")", "Image/ObjectStyle", nullptr},
      {&image, R"(Name="p")", R"(Name="P")", "Image/Tag/Name", nullptr},
      {&image, R"(WMode="1")", R"(WMode="2")", "Image/WMode", nullptr},
      {&image, R"(WInvert="1")", R"(WInvert="0")", "Image/WInvert", nullptr},
      {&image, R"(WOffset="1;1;1;1")", R"(WOffset="1;1;1.001;1")", "Image/WOffset", nullptr},
      {&image, R"(WIgnore="1")", R"(WIgnore="0")", "Image/WIgnore", nullptr},
      {&image, R"(WSide="1")", R"(WSide="4")", "Image/WSide", nullptr},
      {&image, R"(WCont="2")", R"(WCont="3")", "Image/WCont", nullptr},
      {&image, R"(ReferencePoint="Bottom Right")", R"(ReferencePoint="Top Left")", "ReferencePoint", nullptr},
      {&image, R"(CropAmount="1|2|3|4|")", R"(CropAmount="1|2|3|4.001|")", "CropAmount", nullptr},
      {&empty, R"(Scaling="None")", R"(Scaling="Fit Content Proportionally")", "Scaling", nullptr},
  };
  const auto build = [this](const std::string& element) {
    return BuildItem(fDoc.document, Page(), ImportChild("<Page>" + element + "</Page>"), fPublishFolder);
  };
  std::set<std::string> reached;
  for (const auto& change : changes) {
    std::string changed = *change.fixture;
    if (*change.from) {
      const size_t at = changed.find(change.from);
      ASSERT_NE(at, std::string::npos) << change.from;
      ASSERT_EQ(changed.find(change.from, at + 1), std::string::npos) << change.from << " is not one place";
      changed.replace(at, std::string(change.from).size(), change.to);
    }
    SCOPED_TRACE(changed);
    const UIDRef before = build(*change.fixture), after = build(changed);
    ASSERT_TRUE(before.IsValid() && after.IsValid());
    if (change.prepare) change.prepare(after);
    std::set<std::string> fields;
    for (const roundtrip::Difference& d : roundtrip::CompareItems(before, after)) fields.insert(d.field);
    EXPECT_EQ(fields.count(change.field), 1u) << roundtrip::Describe(roundtrip::CompareItems(before, after));
    EXPECT_TRUE(roundtrip::CompareItems(before, build(*change.fixture)).empty()) << "the fixture built twice is the same";
    reached.insert(change.field);
  }
  for (const std::string& field : roundtrip::ComparedItemFields()) {
    const bool prefix = field.back() == '*';
    const auto hit = std::find_if(reached.begin(), reached.end(), [&](const std::string& r) {
      return prefix ? r.compare(0, field.size() - 1, field, 0, field.size() - 1) == 0 : r == field;
    });
    EXPECT_NE(hit, reached.end()) << field << ": a compared field that no row changes";
  }
}

// The styles are compared by their whole merged attribute maps: leaving out any one element of a
// style fixture of each kind gives a difference of that style.
TEST_F(RoundTripTest, LeavingOutAnyElementOfAStyleGivesADifference) {
  const std::string colors = "<Colors><Swatch Name='Brand'><Mode>RGB</Mode><Red>255</Red><Green>128</Green><Blue>0</Blue></Swatch></Colors>";
  const struct {
    const char* list;
    std::vector<std::string> elements;
  } kinds[] = {
      {"ParagraphStyles",
       {"<FontSize>11</FontSize>", "<FontStyle>Italic</FontStyle>", "<FontColor>Brand</FontColor>", "<LetterSpacing>5</LetterSpacing>",
        "<LineHeight>14</LineHeight>", "<LeftIndent>4</LeftIndent>", "<RightIndent>2</RightIndent>",
        "<FirstLineIndent>-3</FirstLineIndent>", "<LastLineIndent>1</LastLineIndent>",
        "<HorizontalAlignment>center</HorizontalAlignment>", "<Case>All</Case>", "<Position>Superscript</Position>",
        "<BulletAlignment>right</BulletAlignment>", "<NumberAlignment>center</NumberAlignment>",
        "<HorizontalScale>90</HorizontalScale>", "<VerticalScale>110</VerticalScale>", "<BaselineShift>2</BaselineShift>",
        "<SkewAngle>5</SkewAngle>", "<Language>German</Language>", "<BalanceLines>True</BalanceLines>",
        "<Underline Weight='1'>On</Underline>", "<Strikethrough Weight='1'>On</Strikethrough>",
        "<Tabs><Tab LeaderCount='1' Position='36' Alignment='1' AlignToChar='46'><Leader CharValue='46'/></Tab></Tabs>",
        "<Hyphenation Ladder='3'/>", "<Justification WordspaceMin='80'/>", "<CharacterColor FillTint='50'/>",
        "<Bullets BulletChar='65'>Bulleted</Bullets>", "<RuleAbove RuleOn='True' Width='Text'/>",
        "<RuleBelow RuleOn='True' Width='Column'/>", "<Keep FirstLines='2'/>"}},
      {"TableStyles",
       {"<BorderWeight>2</BorderWeight>", "<BorderColor>Brand</BorderColor>", "<BorderType>Dashed</BorderType>",
        "<BorderTint>50</BorderTint>", "<BorderOverprint>True</BorderOverprint>", "<BorderGapColor>Brand</BorderGapColor>",
        "<BorderGapTint>40</BorderGapTint>", "<BorderGapOverprint>True</BorderGapOverprint>", "<SpaceBefore>3</SpaceBefore>",
        "<SpaceAfter>4</SpaceAfter>", "<RowStrokes FirstCount='1' FirstColor='Brand'/>",
        "<ColumnStrokes NextCount='2' NextWeight='1.5'/>", "<Fills Pattern='Row' FirstCount='1' FirstTint='30'/>"}},
      {"CellStyles",
       {"<InsetLeft>1</InsetLeft>", "<InsetTop>2</InsetTop>", "<InsetRight>3</InsetRight>", "<InsetBottom>4</InsetBottom>",
        "<VerticalJustification>Bottom</VerticalJustification>", "<VJSpacingLimit>5</VJSpacingLimit>",
        "<FirstBaselineOffset>XHeight</FirstBaselineOffset>", "<FirstBaselineMin>2</FirstBaselineMin>",
        "<Clipping>True</Clipping>", "<TextRotation>90</TextRotation>", "<StrokeWeight Top='1.5'/>",
        "<StrokeType>Dotted</StrokeType>", "<StrokeColor Right='Brand'/>", "<StrokeTint>60</StrokeTint>",
        "<StrokeOverprint>True</StrokeOverprint>", "<StrokeGapColor>Brand</StrokeGapColor>", "<StrokeGapTint>20</StrokeGapTint>",
        "<StrokeGapOverprint Left='True'/>", "<FillColor>Brand</FillColor>", "<FillTint>30</FillTint>",
        "<FillOverprint>True</FillOverprint>", "<DiagnolLine>Both</DiagnolLine>", "<DiagnolWeight>0.5</DiagnolWeight>",
        "<DiagnolStrokeType>Dashed</DiagnolStrokeType>", "<DiagnolColor>Brand</DiagnolColor>", "<DiagnolTint>70</DiagnolTint>",
        "<DiagnolOverprint>True</DiagnolOverprint>", "<DiagnolGapColor>Brand</DiagnolGapColor>",
        "<DiagnolGapTint>10</DiagnolGapTint>", "<DiagnolGapOverprint>True</DiagnolGapOverprint>",
        "<DiagnolsOnTop>True</DiagnolsOnTop>"}},
  };
  const auto maps = [&](const std::string& list, const std::vector<std::string>& elements, size_t without) {
    std::string style = "<Style Stylename='S'>";
    for (size_t i = 0; i < elements.size(); ++i)
      if (i != without) style += elements[i];
    const host::TestDocument document = host::NewTestDocument("Styles", 1, 1);
    const XMLReference root = Import("<Document>" + colors + "<Styles><" + list + ">" + style + "</Style></" + list +
                                     "></Styles></Document>");
    InterfacePtr<IIDXMLElement> element(root.Instantiate());
    for (int32 i = 0; element && i < element->GetChildCount(); ++i) ReadColors(document.document, element->GetNthChild(i));
    for (int32 i = 0; element && i < element->GetChildCount(); ++i) ReadStyles(document.document, element->GetNthChild(i));
    return roundtrip::StyleMaps(document.document);
  };
  for (const auto& kind : kinds) {
    const auto whole = maps(kind.list, kind.elements, kind.elements.size());
    ASSERT_EQ(whole.size(), 1u) << kind.list;
    for (size_t i = 0; i < kind.elements.size(); ++i) {
      SCOPED_TRACE(kind.elements[i]);
      EXPECT_FALSE(roundtrip::CompareStyles(whole, maps(kind.list, kind.elements, i)).empty());
    }
  }
}

TEST_F(RoundTripTest, PageItemsWithTheirAttributeGroups) {
  host::WriteImageFile(fPublishFolder + "/pic.png", host::TestImage::kPng, 72, 36);
  const Fixture fixtures[] = {
      {"plain rectangle", R"(<Rectangle X="40" Y="30" Width="50" Height="20"/>)", {}},
      {"rectangle with every group",
       R"(<Rectangle X="50.8" Y="25.4" Width="76.2" Height="25.4" Rotation="30" HorizontalScale="1.5" VerticalScale="0.5" )"
       R"(Skew="10" Background="Black" FillTint="50" Stroke="Black" StrokeThickness="2" StrokeType="Dashed" Opacity="80" )"
       R"(Transparency="Multiply" CornerType="Rounded" CornerRadius="2" ScriptLabel='a"b&lt;c&amp;amp;' )"
       R"(WMode="1" WInvert="1" WOffset="1;2;3;4" WIgnore="0" WSide="2" LCap="1" JType="2" MLim="5" SAlign="1" )"
       R"(LEnd="Triangle" LStart="Bar" ObjectStyle="[Basic Graphics Frame]"/>)",
       {}},
      {"rotated, skewed, hex colour", R"(<Rectangle X="40" Y="30" Width="50" Height="20" Rotation="-20" HorizontalScale="2" )"
                                      R"(VerticalScale="1.25" Skew="-15" Background="#00FF00" Opacity="55.5" Transparency="Soft Light" )"
                                      R"(CornerType="Bevel|Inset|Fancy|Rounded" CornerRadius="3|1|2|4"/>)",
       {}},
      // A CMYK text without ";" joins the swatch list under a name the host gives it: the colour
      // comes back by its value, not as a grey swatch of that name.
      {"unnamed CMYK colours", R"(<Rectangle X="40" Y="30" Width="50" Height="20" Background="c=10m=20y=30k=40" )"
                               R"(Stroke="c=5m=6y=7k=8" StrokeThickness="1"/>)",
       {}},
      // A tint is a real: its fraction comes back.
      {"fractional tints", R"(<Rectangle X="10" Y="10" Width="10" Height="10" Background="Black" FillTint="33.5" Stroke="Black" StrokeTint="12.25"/>)",
       {}, FractionalTints},
      {"ellipse", R"(<Ellipse X="20" Y="20" Width="10" Height="15" Background="Black" Rotation="45" ScriptLabel="e"/>)", {}},
      {"open path with curves",
       R"(<Path Closed="False" Rotation="90"><LinePoint PointType="kL" LeftDirPointX="38.1" LeftDirPointY="12.7"/>)"
       R"(<LinePoint PointType="kL" LeftDirPointX="63.5" LeftDirPointY="12.7"/>)"
       R"(<LinePoint PointType="kCS" LeftDirPointX="63.5" LeftDirPointY="25.4" AnchorPointX="63.5" AnchorPointY="38.1" )"
       R"(RightDirPointX="50.8" RightDirPointY="38.1"/></Path>)",
       {}},
      {"closed path, corner point",
       R"(<Path Closed="True" Stroke="Black" StrokeThickness="0.5"><LinePoint PointType="kL" LeftDirPointX="10" LeftDirPointY="10"/>)"
       R"(<LinePoint PointType="kCK" LeftDirPointX="30" LeftDirPointY="5" AnchorPointX="35" AnchorPointY="10" RightDirPointX="40" RightDirPointY="15"/>)"
       R"(<LinePoint PointType="kL" LeftDirPointX="20" LeftDirPointY="30"/></Path>)",
       {}},
      {"line", R"(<Line><LinePoint PointType="kL" LeftDirPointX="38.1" LeftDirPointY="25.4"/><LinePoint PointType="kL" LeftDirPointX="63.5" LeftDirPointY="40"/></Line>)", {}},
      // A polygon is written as its path, and read back as the hexagon that fills its bounds.
      {"polygon", R"(<Polygon X="30" Y="40" Width="20" Height="12" Rotation="15" Background="Black"/>)", {}},
      {"scaled polygon", R"(<Polygon X="30" Y="40" Width="20" Height="12" HorizontalScale="2" VerticalScale="1.5"/>)", {}},
      {"scaled, skewed and turned polygon",
       R"(<Polygon X="30" Y="40" Width="20" Height="12" Rotation="-35" HorizontalScale="0.75" VerticalScale="1.5" Skew="12"/>)", {}},
      {"path the user scaled and skewed",
       R"(<Path Closed="True" Rotation="25"><LinePoint PointType="kL" LeftDirPointX="10" LeftDirPointY="10"/>)"
       R"(<LinePoint PointType="kCK" LeftDirPointX="30" LeftDirPointY="5" AnchorPointX="35" AnchorPointY="10" RightDirPointX="40" RightDirPointY="15"/>)"
       R"(<LinePoint PointType="kL" LeftDirPointX="20" LeftDirPointY="30"/></Path>)",
       {}, ScaleAndSkewAsAUser},
      {"line the user scaled", R"(<Line><LinePoint PointType="kL" LeftDirPointX="38.1" LeftDirPointY="25.4"/>)"
                               R"(<LinePoint PointType="kL" LeftDirPointX="63.5" LeftDirPointY="40"/></Line>)",
       {}, ScaleAndSkewAsAUser},
      {"image frame with its image",
       R"(<ImageFrame X="50.8" Y="25.4" Width="50.8" Height="25.4" Scaling="None" ReferencePoint="Bottom Right" )"
       R"(CropAmount="1|2|3|4|" ObjectStyle="[Basic Graphics Frame]"><Image LowResSrc="pic.png" X="2.54" Y="0" Width="20" Height="10" ScriptLabel="i&amp;1"/></ImageFrame>)",
       {}},
      {"image sized inside a rotated frame",
       R"(<ImageFrame X="60" Y="40" Width="50" Height="30" Rotation="30" Scaling="None" ObjectStyle="[Basic Graphics Frame]">)"
       R"(<Image LowResSrc="pic.png" X="2" Y="1" Width="20" Height="10"/></ImageFrame>)",
       {}},
      {"rotated, skewed image inside a rotated, skewed frame",
       R"(<ImageFrame X="60" Y="40" Width="50" Height="30" Rotation="-40" Skew="12" Scaling="None" ObjectStyle="[Basic Graphics Frame]">)"
       R"(<Image LowResSrc="pic.png" X="-3" Y="2" Width="18" Height="12" Rotation="25" Skew="-8"/></ImageFrame>)",
       {}},
      {"image frame of a media item",
       R"(<ImageFrame X="50" Y="50" Width="40" Height="20" QuorvaneMediaID="m&amp;1" ObjectStyle="[Basic Graphics Frame]"><Image LowResSrc="pic.png"/></ImageFrame>)",
       {"QuorvaneMediaID"}},
      {"empty image frame", R"(<ImageFrame X="20" Y="20" Width="30" Height="20" Background="Black" ObjectStyle="[Basic Graphics Frame]"><Image LowResSrc=""/></ImageFrame>)", {}},
      {"text frame with its hyperlink",
       R"(<TextFrame X="30" Y="30" Width="40" Height="20" HLink="True" HLLinkTo="http://h/?a=1&amp;b=&quot;2&quot;" )"
       R"(ObjectStyle="[Basic Graphics Frame]"/>)",
       {}},
      {"image frame with its hyperlink",
       R"(<ImageFrame X="50" Y="50" Width="40" Height="20" HLink="true" HLLinkTo="mailto:a@b" ObjectStyle="[Basic Graphics Frame]">)"
       R"(<Image LowResSrc="pic.png" Width="10" Height="5"/></ImageFrame>)",
       {}},
      {"animated text frame",
       R"(<TextFrame X="30" Y="30" Width="40" Height="20" Animation="Fly-in from Left" Duration="2.5" HideA="True" HideI="True" )"
       R"(NPlays="3" Loop="True" Speed="EaseIn" Animate="AnimateTo" AniPath="kL;10;20|kCS;10.5;20;15;25.25;20;30" )"
       R"(ObjectStyle="[Basic Graphics Frame]"/>)",
       {}},
      {"animation preset at list position 0", R"(<TextFrame X="30" Y="30" Width="40" Height="20" ObjectStyle="[Basic Graphics Frame]"/>)",
       {"AnimationPreset0"}, AnimateWithTheFirstPreset},
      {"animation events",
       R"(<ImageFrame X="50" Y="50" Width="40" Height="20" Animation="Fade In" ObjectStyle="[Basic Graphics Frame]">)"
       R"(<Image LowResSrc="pic.png" Width="10" Height="5"/></ImageFrame>)",
       {"AnimationEvents"}, StartOnClickAndPageLoad},
      {"animation key frames",
       R"(<Rectangle X="30" Y="30" Width="20" Height="20" Animation="Fade In" Duration="1" ObjectStyle="[Basic Graphics Frame]"/>)",
       {"AnimationKeyFrames"}, FadeAndDropByKeyFrames},
      {"multi-state object", R"(<Rectangle X="20" Y="20" Width="30" Height="20" ObjectStyle="[Basic Graphics Frame]"><States>)"
                             R"(<Ellipse X="40" Y="40" Width="10" Height="10"/></States></Rectangle>)",
       {"States"}},
      // Its server item is named after it: the rebuild of its page does not name it after its kind.
      {"a name", R"(<Rectangle X="20" Y="20" Width="30" Height="20" Name="r &amp; 1" ObjectStyle="[Basic Graphics Frame]"/>)",
       {}},
      {"a text frame's name", R"(<TextFrame X="20" Y="20" Width="30" Height="20" Name="Headline" ObjectStyle="[Basic Graphics Frame]">)"
                              R"(<ParagraphStyle>news</ParagraphStyle></TextFrame>)",
       {}},
      {"empty image frame with its server tags",
       R"(<ImageFrame X="20" Y="20" Width="30" Height="20" QuorvaneFieldname="Photo" ItemReferenceID="ref-1" RenderingID="r-2" )"
       R"(ItemReferenceDisplayName="Ref &amp; one" ObjectStyle="[Basic Graphics Frame]"><Image LowResSrc=""/></ImageFrame>)",
       {"Tags"}},
      {"sticky note", R"(<StickyNote X="20" Y="20" Width="30" Height="20"><ParagraphStyle Style="Note">note &amp; text</ParagraphStyle></StickyNote>)", {}},
      {"tabs and line breaks in attribute values",
       R"(<Rectangle X="20" Y="20" Width="10" Height="10" ScriptLabel="a&#9;b&#10;c&#13;d" LayerName="L&#9;1" HLink="True" )"
       R"(HLLinkTo="http://h/a&#9;b" ObjectStyle="[Basic Graphics Frame]"/>)",
       {}},
      {"a control character in a label", R"(<Rectangle X="20" Y="20" Width="10" Height="10" ObjectStyle="[Basic Graphics Frame]"/>)",
       {"CharactersXmlCannotCarry"}, LabelWithAControlCharacter},
      {"sticky note with its object style",
       R"(<StickyNote X="20" Y="20" Width="30" Height="20" ObjectStyle="[Basic Graphics Frame]"><ParagraphStyle>n</ParagraphStyle></StickyNote>)",
       {}},
      {"text frame with options",
       R"(<TextFrame X="50.8" Y="25.4" Width="72" Height="25.4" NrOfColumns="2" ColumnGutter="5" margin-left="1" margin-top="2" )"
       R"(margin-right="3" margin-bottom="4" BalCols="True" VerticalAlignment="Middle" QuorvaneID="tf&amp;1" StrokeThickness="1"/>)",
       {}},
      // Object styles: none, the root, the default (what an empty name reads as) and another.
      {"no object style", R"(<Rectangle X="20" Y="20" Width="10" Height="10"/>)", {}},
      {"root object style", R"(<Rectangle X="20" Y="20" Width="10" Height="10" ObjectStyle="[None]"/>)", {}},
      {"empty object style", R"(<Ellipse X="20" Y="20" Width="10" Height="10" ObjectStyle=""/>)", {}},
      {"text frame object style", R"(<TextFrame X="20" Y="20" Width="30" Height="10" ObjectStyle="[Basic Text Frame]"/>)", {}},
      {"text wrap and stroke ends of every value",
       R"(<Polygon X="30" Y="40" Width="20" Height="12" WMode="3" WInvert="1" WOffset="0.25;1.5;2.125;3" WIgnore="1" )"
       R"(WSide="5" LCap="2" JType="1" MLim="7.25" SAlign="2" LEnd="CircleSolid" LStart="SimpleWide"/>)",
       {}},
      {"image with its own wrap, contour, label and object style",
       R"(<ImageFrame X="60" Y="40" Width="50" Height="30" Scaling="None" WMode="2" WInvert="0" WOffset="1;1;1;1" )"
       R"(WIgnore="0" WSide="1"><Image LowResSrc="pic.png" X="1" Y="2" Width="20" Height="10" ScriptLabel="img" )"
       R"(ObjectStyle="[Basic Text Frame]" WMode="1" WInvert="1" WOffset="2;0;0.5;4" WIgnore="1" WSide="3" WCont="4"/></ImageFrame>)",
       {}},
      {"image tags that no writer writes",
       R"(<ImageFrame X="60" Y="40" Width="50" Height="30" Scaling="None"><Image LowResSrc="pic.png" Width="20" Height="10" )"
       R"(Name="photo" QuorvaneID="img-7"/></ImageFrame>)",
       {"Tags"}},
      {"locked rectangle", R"(<Rectangle X="20" Y="20" Width="10" Height="10" Lock="True"/>)", {"Lock"}},
      {"button", R"(<Rectangle X="20" Y="20" Width="30" Height="20" CtoBtn="True" ObjectStyle="[Basic Graphics Frame]"/>)",
       {"Button"}},
      {"text frame fitted to its text",
       R"(<TextFrame X="20" Y="20" Width="60" Height="60" FitFrame="True" ObjectStyle="[Basic Graphics Frame]">)"
       R"(<ParagraphStyle>fitted</ParagraphStyle></TextFrame>)",
       {}},
      {"image without a size, cropped",
       R"(<ImageFrame X="50" Y="50" Width="40" Height="20" CropAmount="1|1|1|1|" ObjectStyle="[Basic Graphics Frame]">)"
       R"(<Image LowResSrc="pic.png"/></ImageFrame>)",
       {}},
      {"image without a size, its frame fitted to it",
       R"(<ImageFrame X="50" Y="50" Width="40" Height="20" Scaling="Fit Frame to Content" ObjectStyle="[Basic Graphics Frame]">)"
       R"(<Image LowResSrc="pic.png"/></ImageFrame>)",
       {}},
      {"text frame locked against insertion",
       R"(<TextFrame X="20" Y="20" Width="40" Height="20" InsLck="True"><ParagraphStyle>text</ParagraphStyle></TextFrame>)",
       {"InsLck"}},
      {"duration finer than the writer's three decimals",
       R"(<Rectangle X="30" Y="30" Width="20" Height="20" Animation="Fade In" Duration="1.2346"/>)", {"Duration"}},
      {"duration at the writer's three decimals",
       R"(<Rectangle X="30" Y="30" Width="20" Height="20" Animation="Grow" Duration="0.125" AniPath="kL;1.5;2.25|kCK;3;4;5;6;7;8"/>)", {}},
  };
  for (const Fixture& f : fixtures) Expect(f);
  // The table holds no loss that no fixture shows: the page items show every one that the other
  // tests do not.
  for (const auto& [field, reason] : kKnownLosses)
    if (field.find('/') == std::string::npos && !kLossesOfOtherTests.count(field)) {
      EXPECT_EQ(fLossesSeen.count(field), 1u) << field << ": " << reason;
    }
}

// An image read from a low- and a high-resolution source is written with each source as read, so
// that a rebuild at either resolution places the file that resolution asks for; an image the
// user placed otherwise since is written as what it links to.
TEST_F(RoundTripTest, ImageSourcesAsRead) {
  host::WriteImageFile(fPublishFolder + "/low.png", host::TestImage::kPng, 40, 20);
  host::WriteImageFile(fPublishFolder + "/high.png", host::TestImage::kPng, 80, 40);
  fSecond = host::NewTestDocument("Rebuilt", 2, 1);
  const std::string image = "<Image LowResSrc='low.png' HighResSrc='high.png' Width='20' Height='10'/>";
  const struct {
    std::string element;
    bool inlined;
  } cases[] = {
      {"<ImageFrame X='50' Y='50' Width='40' Height='20' ObjectStyle='[Basic Graphics Frame]'>" + image + "</ImageFrame>", false},
      {"<TextFrame X='10' Y='10' Width='150' Height='150'><ParagraphStyle>a<Inline Type='Graphic' Width='30' Height='15'>" + image +
           "</Inline>b</ParagraphStyle></TextFrame>",
       true},
  };
  // The image of the frame, or of the first anchored frame of the text frame's story.
  const auto imageOf = [](const UIDRef& item, bool inlined) {
    UIDRef frame = item;
    if (inlined) {
      InterfacePtr<ITextUtils> text(UtilsBoss::QueryUtils<ITextUtils>());
      InterfacePtr<ITextModel> model(text->GetStory(item), kTextModelIID);
      frame = UIDRef(item.GetDataBase(), model->GetAnchoredItem(1));
    }
    InterfacePtr<IHierarchy> hierarchy(frame, kHierarchyIID);
    return hierarchy && hierarchy->GetChildCount() > 0 ? UIDRef(frame.GetDataBase(), hierarchy->GetChildUID(0)) : UIDRef();
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.element);
    const UIDRef first = BuildItem(fDoc.document, Page(), ImportChild("<Page>" + c.element + "</Page>"), fPublishFolder);
    ASSERT_TRUE(first.IsValid());
    ASSERT_NE(GetLinkedFilePath(imageOf(first, c.inlined)).GetUTF8String().find("/low.png"), std::string::npos);
    std::string rebuilt;
    if (c.inlined) {
      PMString story;
      GetFrameStoryXml(first, story);
      rebuilt = roundtrip::ItemElementWithStory("P_TextFrame", ExportAttrsForKind(first, "P_TextFrame", "").GetUTF8String(),
                                                story.GetUTF8String());
    } else {
      rebuilt = roundtrip::ItemElementFromAttrs("P_ImageFrame", ExportAttrsForKind(first, "P_ImageFrame", "i").GetUTF8String());
    }
    for (const bool high : {false, true}) {
      PageContentBuilder builder(kTrue, high ? kTrue : kFalse, PMString(fPublishFolder.c_str()));
      const UIDRef second =
          builder.BuildPageItem(fSecond.document, FirstPage(fSecond.document), ImportChild("<Page>" + rebuilt + "</Page>"));
      ASSERT_TRUE(second.IsValid()) << rebuilt;
      EXPECT_EQ(Reports(builder), std::vector<std::string>()) << rebuilt;
      const std::string linked = GetLinkedFilePath(imageOf(second, c.inlined)).GetUTF8String();
      EXPECT_NE(linked.find(high ? "/high.png" : "/low.png"), std::string::npos) << linked << "\n" << rebuilt;
    }
  }
  // Placed again by the user: the written sources are the file it links to now.
  const UIDRef frame = BuildItem(fDoc.document, Page(), ImportChild("<Page>" + cases[0].element + "</Page>"), fPublishFolder);
  host::WriteImageFile(fPublishFolder + "/other.png", host::TestImage::kPng, 30, 30);
  ASSERT_TRUE(PlaceImageInFrame(frame, IDFile(PMString((fPublishFolder + "/other.png").c_str()))));
  const UIDRef placed = imageOf(frame, false);
  ASSERT_NE(GetLinkedFilePath(placed).GetUTF8String().find("/other.png"), std::string::npos);
  const std::string written = ExportAttrsForKind(frame, "P_ImageFrame", "i").GetUTF8String();
  const std::string linked = GetLinkedFilePath(placed).GetUTF8String();
  EXPECT_NE(written.find("name=\"LowResSrc\" value=\"" + linked + "\""), std::string::npos) << written;
  EXPECT_NE(written.find("name=\"HighResSrc\" value=\"" + linked + "\""), std::string::npos) << written;
}

// Colors, Layers and Styles: read from publish XML into the first document, exported, handed back
// unchanged by the server and read into a second document; swatches, layers and the styles'
// attribute maps compared.
TEST_F(RoundTripTest, ColorsLayersAndStyles) {
  const std::string resources =
      "<Document><Colors>"
      "<Swatch Name='Brand'><Mode>RGB</Mode><Red>255</Red><Green>128</Green><Blue>0</Blue></Swatch>"
      "<Swatch Name='Print &amp; Co'><Mode>CMYK</Mode><Cyan>10</Cyan><Magenta>20</Magenta><Yellow>30</Yellow><Key>40</Key></Swatch>"
      "<Swatch Name='Cyan'><Mode>CMYK</Mode><Cyan>100</Cyan><Magenta>0</Magenta><Yellow>0</Yellow><Key>0</Key></Swatch>"
      // Components between the steps of 1/255 and of a whole percent.
      "<Swatch Name='Brick'><Mode>RGB</Mode><Red>204</Red><Green>51</Green><Blue>25.5</Blue></Swatch>"
      "<Swatch Name='Ink'><Mode>CMYK</Mode><Cyan>12.5</Cyan><Magenta>0.25</Magenta><Yellow>33.3</Yellow><Key>7.75</Key></Swatch>"
      "</Colors>"
      "<Styles><CharacterStyles><Style Stylename='Em'><FontStyle>Italic</FontStyle><Position>Superscript</Position>"
      "<Underline Weight='1.5' Color='Black'>On</Underline></Style></CharacterStyles>"
      "<ParagraphStyles><Style Stylename='Body'><FontSize>11</FontSize><LeftIndent>4</LeftIndent>"
      "<FirstLineIndent>-12</FirstLineIndent><HorizontalAlignment>justify left</HorizontalAlignment><Case>All</Case>"
      "<Tabs><Tab LeaderCount='2' Position='36' Alignment='2' AlignToChar='46'><Leader CharValue='46'/><Leader CharValue='32'/></Tab>"
      "<Tab LeaderCount='0' Position='72' Alignment='1'/></Tabs>"
      "<BaselineShift>2</BaselineShift><Language>German</Language><FontColor>Brand</FontColor>"
      "<Hyphenation Capitalized='True' Ladder='3' Mode='Manual'/><Keep FirstLines='2' StartParagraph='On Next Page'/>"
      "<Bullets BulletChar='A' Number='^#.' CharStyle='Em' StartAt='3'>Numbered</Bullets>"
      "<Strikethrough Weight='1'>On</Strikethrough></Style>"
      "<Style Stylename='Lead' BasedOn='Body'><FontSize>14</FontSize></Style>"
      "<Style Stylename='Item'><Bullets BulletChar='8226' CharStyle='Em'>Bulleted</Bullets></Style></ParagraphStyles>"
      "<TableStyles><Style Stylename='Grid'><BorderWeight>2</BorderWeight><BorderGapColor>Black</BorderGapColor>"
      "<RowStrokes FirstCount='1' FirstColor='Black' SkipLast='1'/>"
      "<Fills Pattern='Column' FirstCount='2' FirstTint='50'/></Style></TableStyles>"
      "<CellStyles><Style Stylename='Head'><InsetTop>3</InsetTop><VerticalJustification>Bottom</VerticalJustification>"
      "<FirstBaselineOffset>XHeight</FirstBaselineOffset><StrokeWeight Top='1.5'/><FillColor>Print &amp; Co</FillColor>"
      "<DiagnolLine>RightTop</DiagnolLine><DiagnolWeight>0.5</DiagnolWeight></Style></CellStyles></Styles>"
      "<Layers><Layer><Name>Art</Name><Z-Index>2</Z-Index><Visible>True</Visible><Locked>False</Locked><Printable>True</Printable></Layer>"
      "<Layer><Name>Notes</Name><Z-Index>1</Z-Index><Visible>False</Visible><Locked>True</Locked><Printable>False</Printable></Layer>"
      "</Layers></Document>";
  // What the readers reported goes into reports.
  std::vector<PMString> reports;
  const auto read = [this, &reports](const UIDRef& document, const std::string& xml) {
    const XMLReference root = Import(xml);
    InterfacePtr<IIDXMLElement> element(root.Instantiate());
    ASSERT_TRUE(element) << xml;
    for (int32 i = 0; i < element->GetChildCount(); ++i) ReadColors(document, element->GetNthChild(i), &reports);
    for (int32 i = 0; i < element->GetChildCount(); ++i) ReadStyles(document, element->GetNthChild(i), &reports);
    for (int32 i = 0; i < element->GetChildCount(); ++i) {
      LayerOrderList layers;
      ReadLayers(layers, document, element->GetNthChild(i));
    }
  };
  // The second document is made first, so that it is the front one, which the fragments are
  // imported into: each reader takes the names its values name from the document it reads into.
  fSecond = host::NewTestDocument("Rebuilt", 2, 1);
  read(fDoc.document, resources);
  // The readers take the fixture, and what the writers make of it, without a word.
  const auto said = [&reports] {
    std::vector<std::string> texts;
    for (const PMString& report : reports) texts.push_back(report.GetUTF8String());
    reports.clear();
    return texts;
  };
  EXPECT_EQ(said(), std::vector<std::string>());
  SpaceBeforeOfTwoAndAHalf(fDoc.document, "Grid");
  ASSERT_EQ(roundtrip::GiveTrackingLigaturesNoBreak(fDoc.document, kParaStyleGroupManagerIID, "Body", 25, true, false), kSuccess);
  ASSERT_EQ(roundtrip::GiveTrackingLigaturesNoBreak(fDoc.document, kCharStyleGroupManagerIID, "Em", -10, false, true), kSuccess);
  const std::string exported = "<Document>" + ExportColors(fDoc.document).GetUTF8String() +
                               ExportStyles(fDoc.document).GetUTF8String() + ExportLayers(fDoc.document).GetUTF8String() +
                               "</Document>";
  read(fSecond.document, exported);
  EXPECT_EQ(said(), std::vector<std::string>()) << exported;

  std::vector<roundtrip::Difference> differences = roundtrip::CompareTexts("Swatch/", roundtrip::SwatchTexts(fDoc.document),
                                                                           roundtrip::SwatchTexts(fSecond.document));
  for (const roundtrip::Difference& d :
       roundtrip::CompareStyles(roundtrip::StyleMaps(fDoc.document), roundtrip::StyleMaps(fSecond.document)))
    differences.push_back(d);
  const std::vector<std::string> firstLayers = roundtrip::LayerTexts(fDoc.document), secondLayers = roundtrip::LayerTexts(fSecond.document);
  for (const roundtrip::Difference& d : roundtrip::CompareTexts("Layers", {{"", ::testing::PrintToString(firstLayers)}},
                                                                {{"", ::testing::PrintToString(secondLayers)}}))
    differences.push_back(d);
  // A rule width (0x1B52 above, 0x1B59 below) of any style counts as the one loss "RuleWidth".
  const auto lossName = [](const std::string& field) {
    const size_t slash = field.rfind('/');
    const std::string attribute = slash == std::string::npos ? "" : field.substr(slash + 1);
    if (field.rfind("Style/", 0) != 0) return field;
    if (attribute == "1B52" || attribute == "1B59") return std::string("RuleWidth");
    if (attribute == "1B0B" || attribute == "1B08" || attribute == "1B24")
      return std::string("StyleTrackingLigaturesNoBreak");
    return field;
  };
  std::set<std::string> seen;
  for (const roundtrip::Difference& d : differences) seen.insert(lossName(d.field));
  const std::set<std::string> expected = {"Swatch/Cyan", "RuleWidth", "StyleTrackingLigaturesNoBreak"};
  for (const std::string& loss : expected) EXPECT_EQ(kKnownLosses.count(loss), 1u) << loss << " is not in the table";
  EXPECT_EQ(seen, expected) << roundtrip::Describe(differences) << exported;
  // Nothing compared is empty: the readers made what the fixture holds, the lists' character
  // styles among it.
  auto firstStyles = roundtrip::StyleMaps(fDoc.document);
  EXPECT_EQ(firstStyles.size(), 6u);
  EXPECT_NE(firstStyles["Paragraph/Body"][0x1A420].find("style \"Em\""), std::string::npos) << "the numbers' character style";
  EXPECT_NE(firstStyles["Paragraph/Item"][0x1A41F].find("style \"Em\""), std::string::npos) << "the bullets' character style";
  // Both tab stops, the one that names no align-to character on the full stop.
  EXPECT_EQ(firstStyles["Paragraph/Body"][0x1B29], "1B05:tabs 36/2/46/\". \" 72/1/46/\"\"");
  EXPECT_EQ(roundtrip::SwatchTexts(fDoc.document).count("Print & Co"), 1u);
  EXPECT_GE(firstLayers.size(), 3u);
  // The topmost layer, list index 0, is the hidden, locked, non-printing "Notes": it travels
  // like every other layer.
  EXPECT_EQ(firstLayers.front(), "Notes - l -");
}

// A whole document's setup, text preferences, colours, layers and styles through the document
// builder, the setup and resource writers and the server's transform.
TEST_F(RoundTripTest, DocumentSetupPreferencesAndResources) {
  const std::string document =
      "<Document PageWidth='210' PageHeight='297' Bleed='5'><Setup><Preferences SuperScriptPos='40' SuperScriptSize='60' "
      "SubScriptPos='20' SubScriptSize='55'/></Setup>"
      "<Colors><Swatch Name='Brand'><Mode>RGB</Mode><Red>255</Red><Green>128</Green><Blue>0</Blue></Swatch></Colors>"
      "<Styles><ParagraphStyles><Style Stylename='Body'><FontSize>11</FontSize><FontColor>Brand</FontColor></Style>"
      "</ParagraphStyles></Styles>"
      "<Layers><Layer><Name>Art</Name><Z-Index>1</Z-Index><Visible>True</Visible><Locked>True</Locked><Printable>True</Printable></Layer>"
      "</Layers></Document>";
  PublishDocumentBuilder(1, 0, PMString(fPublishFolder.c_str())).BuildDocument(fDoc.document, Import(document), 0);
  const std::string rebuilt = roundtrip::DocumentElementFrom(ExportDocumentSetup(fDoc.document).GetUTF8String(),
                                                             ExportDocumentResources(fDoc.document).GetUTF8String());
  fSecond = host::NewTestDocument("Rebuilt", 2, 1);
  PublishLog log;
  PublishDocumentBuilder(1, 0, PMString(fPublishFolder.c_str()), &log).BuildDocument(fSecond.document, Import(rebuilt), 0);
  EXPECT_EQ(log.ErrorCount(), 0) << log.WriteErrorsXml().GetUTF8String() << rebuilt;

  const auto setupText = [](const UIDRef& doc) {
    InterfacePtr<IDocument> d(doc, kDocumentIID);
    InterfacePtr<IPageSetupPrefs> setup(d->GetDocWorkSpace(), kPageSetupPrefsIID);
    InterfacePtr<ITextPreferences> text(d->GetDocWorkSpace(), kTextPreferencesIID);
    char out[200];
    std::snprintf(out, sizeof out, "%.2f x %.2f bleed %.2f; super %.2f/%.2f sub %.2f/%.2f", double(setup->GetPageSizePref().Width()),
                  double(setup->GetPageSizePref().Height()), double(setup->GetBleedBox().Left()), double(text->GetSuperscriptPosition()),
                  double(text->GetSuperscriptSize()), double(text->GetSubscriptPosition()), double(text->GetSubscriptSize()));
    return std::string(out);
  };
  EXPECT_EQ(setupText(fDoc.document), "595.28 x 841.89 bleed 14.17; super 40.00/60.00 sub 20.00/55.00");
  EXPECT_EQ(setupText(fSecond.document), setupText(fDoc.document)) << rebuilt;
  EXPECT_EQ(roundtrip::SwatchTexts(fSecond.document), roundtrip::SwatchTexts(fDoc.document)) << rebuilt;
  EXPECT_EQ(roundtrip::LayerTexts(fSecond.document), roundtrip::LayerTexts(fDoc.document)) << rebuilt;
  std::vector<roundtrip::Difference> styles =
      roundtrip::CompareStyles(roundtrip::StyleMaps(fDoc.document), roundtrip::StyleMaps(fSecond.document));
  std::set<std::string> seen;
  for (const roundtrip::Difference& d : styles)
    seen.insert(d.field.size() > 5 && (d.field.substr(d.field.size() - 5) == "/1B52" || d.field.substr(d.field.size() - 5) == "/1B59")
                    ? "RuleWidth" : d.field);
  EXPECT_EQ(seen, (std::set<std::string>{"RuleWidth"})) << roundtrip::Describe(styles);
}

// The leaves of the document's first spread (groups as their members, a multi-state object as
// its states), by script label.
void CollectLeaves(const UIDRef& parent, std::map<std::string, UIDRef>& leaves) {
  InterfacePtr<IHierarchy> hierarchy(parent, kHierarchyIID);
  InterfacePtr<IPageItemTypeUtils> types(UtilsBoss::QueryUtils<IPageItemTypeUtils>());
  InterfacePtr<IFormFieldUtils> forms(UtilsBoss::QueryUtils<IFormFieldUtils>());
  for (int32 i = 0; hierarchy && i < hierarchy->GetChildCount(); ++i) {
    const UIDRef child(parent.GetDataBase(), hierarchy->GetChildUID(i));
    if (types->IsGroup(child) || forms->GetStateCount(child) > 0) CollectLeaves(child, leaves);
    else leaves[GetScriptLabel(child).GetUTF8String()] = child;
  }
}
std::map<std::string, UIDRef> LeavesOfFirstSpread(const UIDRef& document) {
  std::map<std::string, UIDRef> leaves;
  InterfacePtr<ISpreadList> spreads(document, kSpreadListIID);
  const UIDRef spread(document.GetDataBase(), spreads->GetNthSpreadUID(0));
  InterfacePtr<IHierarchy> layers(spread, kHierarchyIID);
  for (int32 i = 0; layers && i < layers->GetChildCount(); ++i)
    CollectLeaves(UIDRef(document.GetDataBase(), layers->GetChildUID(i)), leaves);
  return leaves;
}

// The leaves exported as the server hands them back, in the order of the labels: each leaf's
// element with its "GroupID" data field, on the first page.
std::string ExportedLeaves(const std::map<std::string, UIDRef>& leaves, const std::vector<std::string>& order) {
  std::string elements;
  for (const std::string& label : order) {
    const UIDRef leaf = leaves.at(label);
    const PMString kind = GetPageItemKind(leaf);
    elements += roundtrip::WithDataFields(
        roundtrip::ItemElementFromAttrs(kind.GetUTF8String(), ExportAttrsForKind(leaf, kind, "").GetUTF8String()),
        {{"GroupID", GetPageItemGroupId(leaf).GetUTF8String()}});
  }
  return "<Pages><Page Number='1'>" + elements + "</Page></Pages>";
}

// The labels in their own order, backwards, and every second one first: three orders a server
// may hand the items back in.
std::vector<std::vector<std::string>> ServerOrders(const std::map<std::string, UIDRef>& leaves) {
  std::vector<std::string> sorted, interleaved;
  for (const auto& [label, leaf] : leaves) sorted.push_back(label);
  for (size_t start : {1, 0})
    for (size_t i = start; i < sorted.size(); i += 2) interleaved.push_back(sorted[i]);
  return {sorted, std::vector<std::string>(sorted.rbegin(), sorted.rend()), interleaved};
}

// The group that holds the item.
UIDRef GroupOf(const UIDRef& item) {
  InterfacePtr<IHierarchy> hierarchy(item, kHierarchyIID);
  return UIDRef(item.GetDataBase(), hierarchy ? hierarchy->GetParentUID() : kInvalidUID);
}

class RoundTripGroupsTest : public RoundTripTest {
 protected:
  // Builds the leaves of the first document's first spread again, in each order a server may hand
  // them back in, each into a new document: every build reads without a report and gives the
  // same stacking, nesting and leaves.
  void ExpectTheSameInEveryOrder() {
    const std::map<std::string, UIDRef> first = LeavesOfFirstSpread(fDoc.document);
    for (const std::vector<std::string>& order : ServerOrders(first)) {
      const std::string rebuilt = ExportedLeaves(first, order);
      host::TestDocument second = host::NewTestDocument("Rebuilt", 2, 1);
      EXPECT_EQ(BuildPagesOf(second.document, rebuilt), std::vector<std::string>()) << rebuilt;
      const std::vector<roundtrip::Difference> stacking = roundtrip::CompareStacking(fDoc.document, second.document);
      EXPECT_TRUE(stacking.empty()) << roundtrip::Describe(stacking) << rebuilt;
      const std::map<std::string, UIDRef> leaves = LeavesOfFirstSpread(second.document);
      ASSERT_EQ(leaves.size(), first.size()) << rebuilt;
      for (const auto& [label, leaf] : first) {
        ASSERT_EQ(leaves.count(label), 1u) << label;
        const std::vector<roundtrip::Difference> differences = roundtrip::CompareItems(leaf, leaves.at(label));
        EXPECT_TRUE(differences.empty()) << label << ": " << roundtrip::Describe(differences) << rebuilt;
      }
    }
  }
};

// Groups travel as their leaves, each with the path of its groups as its "GroupID" data field and
// its place among the leaves of its layer as its Z-Index; the builder builds the leaves in that
// order and groups them again, the innermost first. Two groups a user grouped come back nested,
// and items below and above them stay there, whatever order the server hands the leaves back in.
// A GroupID of the server's own is one group whatever separators it holds ("5//6", "7/", "box/7").
TEST_F(RoundTripGroupsTest, GroupsComeBackNestedAndStackedWhateverTheServersOrder) {
  const std::string style = " ObjectStyle='[Basic Graphics Frame]' LayerName='Layer 1'";
  const std::string page =
      "<Pages><Page Number='1'>"
      "<Rectangle X='10' Y='100' Width='10' Height='10' Z-Index='1' ScriptLabel='r'" + style + "/>"
      "<Rectangle X='30' Y='100' Width='10' Height='10' Z-Index='2' ScriptLabel='s'" + style + "/>"
      "<Rectangle X='20' Y='20' Width='10' Height='10' Z-Index='3' ScriptLabel='a' GroupID='g1' Background='Black'" + style + "/>"
      "<Ellipse X='40' Y='20' Width='10' Height='12' Z-Index='4' ScriptLabel='b' GroupID='g1' Rotation='20'" + style + "/>"
      "<TextFrame X='20' Y='60' Width='30' Height='10' Z-Index='5' ScriptLabel='c' GroupID='g2' NrOfColumns='2'" + style + "/>"
      "<Rectangle X='60' Y='60' Width='10' Height='10' Skew='10' Z-Index='6' ScriptLabel='d' GroupID='g2'" + style + "/>"
      "<Path Closed='True' Z-Index='7' ScriptLabel='f' GroupID='g2'" + style + "><LinePoint PointType='kL' LeftDirPointX='70' LeftDirPointY='70'/>"
      "<LinePoint PointType='kL' LeftDirPointX='80' LeftDirPointY='75'/><LinePoint PointType='kL' LeftDirPointX='72' LeftDirPointY='85'/></Path>"
      "<Ellipse X='90' Y='90' Width='10' Height='10' Z-Index='8' ScriptLabel='e'" + style + "/>"
      // GroupIDs a server wrote of its own, with separators among them: each is one group.
      "<Rectangle X='10' Y='120' Width='5' Height='5' Z-Index='9' ScriptLabel='u' GroupID='5//6'" + style + "/>"
      "<Rectangle X='20' Y='120' Width='5' Height='5' Z-Index='10' ScriptLabel='v' GroupID='5//6'" + style + "/>"
      "<Rectangle X='30' Y='120' Width='5' Height='5' Z-Index='11' ScriptLabel='w' GroupID='7/'" + style + "/>"
      "<Rectangle X='40' Y='120' Width='5' Height='5' Z-Index='12' ScriptLabel='x' GroupID='7/'" + style + "/>"
      "<Rectangle X='50' Y='120' Width='5' Height='5' Z-Index='13' ScriptLabel='y' GroupID='box/7'" + style + "/>"
      "<Rectangle X='60' Y='120' Width='5' Height='5' Z-Index='14' ScriptLabel='z' GroupID='box/7'" + style + "/>"
      "</Page></Pages>";
  ASSERT_EQ(BuildPagesOf(fDoc.document, page), std::vector<std::string>());
  const std::string serverGroups = " G(u v) G(w x) G(y z)";
  EXPECT_EQ(roundtrip::StackingTexts(fDoc.document),
            (std::vector<std::string>{"spread 1 Layer 1: r s G(a b) G(c d f) e" + serverGroups}));
  // Two groups side by side, and one of them, come back as they are.
  ExpectTheSameInEveryOrder();

  // The user groups the two groups.
  const std::map<std::string, UIDRef> leaves = LeavesOfFirstSpread(fDoc.document);
  UIDList groups(GroupOf(leaves.at("a")));
  groups.Append(GroupOf(leaves.at("c")).GetUID());
  ASSERT_TRUE(GroupPageItems(groups).IsValid());
  EXPECT_EQ(roundtrip::StackingTexts(fDoc.document),
            (std::vector<std::string>{"spread 1 Layer 1: r s G(G(a b) G(c d f)) e" + serverGroups}));
  ExpectTheSameInEveryOrder();

  // The user groups that group alone, and the first of its groups alone too.
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  ASSERT_TRUE(items->Group(UIDList(GroupOf(GroupOf(leaves.at("a"))))).IsValid());
  ASSERT_TRUE(items->Group(UIDList(GroupOf(leaves.at("a")))).IsValid());
  EXPECT_EQ(roundtrip::StackingTexts(fDoc.document),
            (std::vector<std::string>{"spread 1 Layer 1: r s G(G(G(G(a b)) G(c d f))) e" + serverGroups}));
  ExpectTheSameInEveryOrder();
}

// The centre of the item's pasteboard bounds.
PMPoint CentreOf(const UIDRef& item) {
  InterfacePtr<IGeometry> geometry(item, kGeometryIID);
  const PMRect bounds = geometry->GetBoundsInPasteboard();
  return PMPoint((bounds.Left() + bounds.Right()) / 2, (bounds.Top() + bounds.Bottom()) / 2);
}

// A group the user turned, one scaled and skewed, and the two grouped and turned again: each leaf
// is written with the transformation of its groups, and comes back where it was, as turned,
// scaled and skewed as it was, whatever order the server hands the leaves back in.
TEST_F(RoundTripGroupsTest, TurnedAndScaledGroupsPlaceTheirLeavesWhereTheyWere) {
  const std::string style = " ObjectStyle='[Basic Graphics Frame]' LayerName='Layer 1'";
  const std::string page =
      "<Pages><Page Number='1'>"
      "<Rectangle X='20' Y='20' Width='16' Height='10' Z-Index='1' ScriptLabel='a' GroupID='g1' Rotation='10'" + style + "/>"
      "<Ellipse X='40' Y='25' Width='10' Height='12' Z-Index='2' ScriptLabel='b' GroupID='g1'" + style + "/>"
      "<Line Z-Index='3' ScriptLabel='c' GroupID='g1'" + style + "><LinePoint PointType='kL' LeftDirPointX='15' LeftDirPointY='40'/>"
      "<LinePoint PointType='kL' LeftDirPointX='45' LeftDirPointY='45'/></Line>"
      "<TextFrame X='30' Y='70' Width='30' Height='10' Z-Index='4' ScriptLabel='d' GroupID='g2'" + style + "/>"
      "<Polygon X='60' Y='75' Width='12' Height='10' Z-Index='5' ScriptLabel='e' GroupID='g2' Skew='5'" + style + "/>"
      "<Path Closed='True' Z-Index='6' ScriptLabel='f' GroupID='g2'" + style + "><LinePoint PointType='kL' LeftDirPointX='70' LeftDirPointY='60'/>"
      "<LinePoint PointType='kL' LeftDirPointX='80' LeftDirPointY='65'/><LinePoint PointType='kL' LeftDirPointX='72' LeftDirPointY='75'/></Path>"
      "</Page></Pages>";
  ASSERT_EQ(BuildPagesOf(fDoc.document, page), std::vector<std::string>());
  const std::map<std::string, UIDRef> leaves = LeavesOfFirstSpread(fDoc.document);
  const UIDRef turned = GroupOf(leaves.at("a")), scaled = GroupOf(leaves.at("d"));
  RotatePageItem(turned, CentreOf(turned), 30);
  ScalePageItem(scaled, CentreOf(scaled), 1.5, 0.8);
  SkewPageItem(scaled, CentreOf(scaled), 12);
  UIDList both(turned);
  both.Append(scaled.GetUID());
  const UIDRef outer = GroupPageItems(both);
  ASSERT_TRUE(outer.IsValid());
  RotatePageItem(outer, CentreOf(outer), -15);
  InterfacePtr<IGeometry> ellipse(leaves.at("b"), kGeometryIID);
  ASSERT_GT(std::fabs(double(ellipse->GetInnerToPasteboardMatrix().B())), 0.1) << "the ellipse is turned with its groups";
  ExpectTheSameInEveryOrder();
}

// Text frames threaded by their flow: each frame goes with its attributes and the thread's story
// with its first frame, and both are built again on a page of the second document. The thread is
// a loss of the table.
TEST_F(RoundTripTest, ThreadedFrames) {
  const std::string frames =
      "<Pages><Page Number='1'>"
      "<TextFrame X='40' Y='20' Width='40' Height='10' Z-Index='1' FlowName='F' FlowOrder='1' ScriptLabel='a' "
      "ObjectStyle='[Basic Graphics Frame]'><ParagraphStyle>one two three four five six seven eight nine ten "
      "eleven twelve thirteen fourteen fifteen sixteen</ParagraphStyle></TextFrame>"
      "<TextFrame X='40' Y='60' Width='40' Height='30' Z-Index='2' FlowName='F' FlowOrder='2' ScriptLabel='b' "
      "ObjectStyle='[Basic Graphics Frame]'/>"
      "</Page></Pages>";
  PageContentBuilder(kTrue, kFalse, PMString(fPublishFolder.c_str())).BuildPages(fDoc.document, Import(frames));
  const std::map<std::string, UIDRef> first = LeavesOfFirstSpread(fDoc.document);
  ASSERT_EQ(first.size(), 2u);
  ASSERT_EQ(Thread(first.at("a")), (std::vector<UID>{first.at("a").GetUID(), first.at("b").GetUID()}));
  std::string rebuilt = "<Pages><Page Number='1'>";
  for (const auto& [label, frame] : first) {
    PMString story;
    GetFrameStoryXml(frame, story);
    rebuilt += roundtrip::ItemElementWithStory("P_TextFrame", ExportAttrsForKind(frame, "P_TextFrame", "").GetUTF8String(),
                                               story.GetUTF8String());
  }
  fSecond = host::NewTestDocument("Rebuilt", 2, 1);
  EXPECT_EQ(BuildPagesOf(fSecond.document, rebuilt + "</Page></Pages>"), std::vector<std::string>()) << rebuilt;
  const std::map<std::string, UIDRef> second = LeavesOfFirstSpread(fSecond.document);
  ASSERT_EQ(second.size(), first.size()) << rebuilt;
  const std::set<std::string> losses = {"Threads"};
  std::set<std::string> seen;
  std::vector<roundtrip::Difference> differences;
  for (const auto& [label, frame] : first) {
    ASSERT_EQ(second.count(label), 1u) << label;
    for (const roundtrip::Difference& d : roundtrip::CompareItems(frame, second.at(label))) differences.push_back(d);
    // The thread's story once, from its first frame.
    if (Thread(frame).front() == frame.GetUID())
      for (const roundtrip::Difference& d : roundtrip::CompareStories(frame, second.at(label))) differences.push_back(d);
  }
  for (const roundtrip::Difference& d : differences) seen.insert(LossOf(d.field, losses));
  EXPECT_EQ(seen, losses) << roundtrip::Describe(differences) << rebuilt;
  // The thread itself differs, not only the tags it was made by.
  EXPECT_TRUE(std::any_of(differences.begin(), differences.end(), [](const roundtrip::Difference& d) { return d.field == "Thread"; }))
      << roundtrip::Describe(differences);
}

// A page in host terms: size, margins, its guides (spread coordinates), master and its spread's
// transition, lengths to 0.01 pt.
std::string PageState(const UIDRef& document, UID page) {
  const UIDRef ref(document.GetDataBase(), page);
  InterfacePtr<IGeometry> geometry(ref, kGeometryIID);
  InterfacePtr<IMargins> margins(ref, kMarginsIID);
  InterfacePtr<IPage> pageData(ref, kPageIID);
  InterfacePtr<IHierarchy> hierarchy(ref, kHierarchyIID);
  if (!geometry || !margins || !pageData || !hierarchy) return "no page";
  PMReal left = 0, top = 0, right = 0, bottom = 0;
  margins->GetMargins(&left, &top, &right, &bottom);
  InterfacePtr<IMasterSpread> master(UIDRef(document.GetDataBase(), pageData->GetMasterSpreadUID()), kMasterSpreadIID);
  ClassID type = kInvalidClass;
  int32 direction = 0, speed = 0;
  InterfacePtr<IPageTransitionUtils> transitions(UtilsBoss::QueryUtils<IPageTransitionUtils>());
  transitions->GetPageTransition(UIDRef(document.GetDataBase(), hierarchy->GetSpreadUID()), &type, &direction, &speed);
  char text[200];
  std::snprintf(text, sizeof text, "%.2f x %.2f margins %.2f %.2f %.2f %.2f master %s transition %u %d %d guides",
                double(geometry->GetPathBoundingBox().Width()), double(geometry->GetPathBoundingBox().Height()), double(left),
                double(top), double(right), double(bottom),
                master ? (master->GetPrefix().GetUTF8String() + "-" + master->GetBaseName().GetUTF8String()).c_str() : "none",
                type.Get(), direction, speed);
  std::string state = text;
  InterfacePtr<IGuideList> guides(document, kGuideListIID);
  for (int32 i = 0; guides && i < guides->GetGuideCount(); ++i) {
    const GuideInfo guide = guides->GetNthGuide(i);
    if (guide.page != page) continue;
    std::snprintf(text, sizeof text, " %c%.2f", guide.horizontal ? 'h' : 'v', double(guide.position));
    state += text;
  }
  return state;
}

// A page's data fields, as the page save sends them and the server hands them back as the Page
// element's attributes, build the same page: pages alone, and left, middle and right pages of
// spreads.
TEST_F(RoundTripTest, PageDataFields) {
  const std::string attributes =
      "HorizontalGuides='20|40.5' VerticalGuides='15|33.3' MasterPrefix='A' MasterBase='Master' Margin='10|12|15|20' "
      "Width='200' Height='250' Transition='Wipe' Direction='Up' Speed='Fast'";
  // A page alone is resized from the document's 600 x 800 pt; the pages of a spread are made at
  // the size the elements give (a page resized after another of its spread lays the spread out
  // again and moves that page away from the guides already placed for it).
  const PMReal width = 200 * 72 / 25.4, height = 250 * 72 / 25.4;
  for (int32 perSpread = 1; perSpread <= 3; ++perSpread) {
    SCOPED_TRACE("pages to a spread: " + std::to_string(perSpread));
    const PMReal w = perSpread == 1 ? PMReal(600) : width, h = perSpread == 1 ? PMReal(800) : height;
    const host::TestDocument first = host::NewTestDocument("Fields", perSpread, perSpread, w, h);
    std::string pages = "<Pages>";
    for (int32 i = 1; i <= perSpread; ++i) pages += "<Page Number='" + std::to_string(i) + "' " + attributes + "/>";
    PageContentBuilder(kTrue, kFalse, PMString(fPublishFolder.c_str())).BuildPages(first.document, Import(pages + "</Pages>"));
    std::string rebuilt = "<Pages>";
    InterfacePtr<IPageList> firstPages(first.document, kPageListIID);
    for (int32 i = 0; i < perSpread; ++i) {
      const std::string page = roundtrip::PageElementFromFields(
          PageDataFieldNames().GetUTF8String(), PageDataFieldValues(first.document, firstPages->GetNthPageUID(i)).GetUTF8String());
      // The server's page item stands for its page: the number tells the builder which.
      rebuilt += "<Page Number='" + std::to_string(i + 1) + "'" + page.substr(5);
    }
    const host::TestDocument second = host::NewTestDocument("Rebuilt", perSpread, perSpread, w, h);
    EXPECT_EQ(BuildPagesOf(second.document, rebuilt + "</Pages>"), std::vector<std::string>()) << rebuilt;
    InterfacePtr<IPageList> secondPages(second.document, kPageListIID);
    ASSERT_EQ(secondPages->GetPageCount(), perSpread) << rebuilt;
    for (int32 i = 0; i < perSpread; ++i) {
      const std::string state = PageState(first.document, firstPages->GetNthPageUID(i));
      EXPECT_NE(state.find("master A-Master transition"), std::string::npos) << state;
      EXPECT_EQ(PageState(second.document, secondPages->GetNthPageUID(i)), state) << "page " << i << ": " << rebuilt;
    }
  }
}

// Stories: text frames with styled paragraphs, character-style runs, local formatting, special
// characters, variables, hyperlinks, inline objects and tables. The styles go the same way as the
// story (read into the first document, exported, read into the second).
TEST_F(RoundTripTest, StoriesWithStylesAndLocalFormatting) {
  const std::string styles =
      "<Styles><CharacterStyles><Style Stylename='Em'><FontStyle>Italic</FontStyle></Style>"
      // The style a hyperlink takes when its element names none: a source of no style must not
      // come back in it.
      "<Style Stylename='Hyperlink'><Underline Weight='1'>On</Underline></Style></CharacterStyles>"
      "<ParagraphStyles><Style Stylename='Body'><FontSize>11</FontSize></Style>"
      "<Style Stylename='Head' BasedOn='Body'><FontSize>18</FontSize></Style>"
      "<Style Stylename='Strong' BasedOn='Body'><FontStyle>Bold</FontStyle><Underline Weight='1'>On</Underline>"
      "<Position>Superscript</Position><Strikethrough Weight='1'>On</Strikethrough><Case>All</Case></Style></ParagraphStyles>"
      "<TableStyles><Style Stylename='Grid'><SpaceBefore>2</SpaceBefore><SpaceAfter>3</SpaceAfter></Style></TableStyles>"
      "<CellStyles><Style Stylename='Head'><InsetTop>3</InsetTop></Style></CellStyles></Styles>";
  ReadStyles(fDoc.document, Import(styles));
  fSecond = host::NewTestDocument("Rebuilt", 2, 1);
  ReadStyles(fSecond.document, Import(ExportStyles(fDoc.document).GetUTF8String()));
  host::WriteImageFile(fPublishFolder + "/pic.png", host::TestImage::kPng, 40, 20);

  const Fixture fixtures[] = {
      {"styles and character runs",
       "<ParagraphStyle Style='Head'>Title <CharacterStyle Style='Em'>emph</CharacterStyle> rest</ParagraphStyle>"
       "<ParagraphStyle Style='Body'>Second paragraph</ParagraphStyle>",
       {}},
      {"local formatting",
       "<ParagraphStyle Style='Body'>a<Format Bold='True'>bo</Format><Format Italic='True' FontSize='14'>it</Format>"
       "<CharacterStyle Style='Em'>e<Format Underline='True'>m</Format></CharacterStyle>"
       "<Format SuperScript='True' Track='20' Skew='5'>s</Format><Format Strike='True' ACaps='True' HScale='90'>c</Format>z"
       "</ParagraphStyle>",
       {}},
      {"special characters and hostile text",
       "<ParagraphStyle Style='Body'>x<SpecialCharacter Type='160'/>y<SpecialCharacter Type='8212'/>"
       "<![CDATA[a ]]]]><![CDATA[> & < \" ']]></ParagraphStyle>",
       {}},
      {"column break", "<ParagraphStyle Style='Body'>left<SpecialCharacter Type='1396927554'/>right</ParagraphStyle>", {}},
      {"control characters a user types", "<ParagraphStyle Style='Body'>abcd</ParagraphStyle>", {}, TypeControlCharacters},
      {"variable", "<ParagraphStyle Style='Body'>Price: <InsertVar Name='Price' Value='12 &amp; 3'/> now</ParagraphStyle>", {}},
      {"hyperlink", "<ParagraphStyle Style='Body'>see <HyperlinkTextSource URL='http://h/?a=1&amp;b=2' Name='L' Style='Em'>here</HyperlinkTextSource>.</ParagraphStyle>", {}},
      {"formatting inside a hyperlink",
       "<ParagraphStyle Style='Body'>see <HyperlinkTextSource URL='http://h/' Name='L2'>he<Format Bold='True'>re</Format></HyperlinkTextSource>.</ParagraphStyle>",
       {}},
      {"content nested inside a hyperlink", "<ParagraphStyle Style='Body'>see a<SpecialCharacter Type='8212'/>c.</ParagraphStyle>",
       {}, LinkAcrossASpecialCharacter},
      {"hyperlink over locally formatted text",
       "<ParagraphStyle Style='Body'>see <Format FontSize='14'><HyperlinkTextSource URL='http://h/' Name='L3'>here</HyperlinkTextSource>"
       "</Format>.</ParagraphStyle>",
       {}},
      {"hyperlink without a style of its own in a character-style run",
       "<ParagraphStyle Style='Body'><CharacterStyle Style='Em'>x<HyperlinkTextSource URL='http://h/' Name='L5'>here</HyperlinkTextSource>"
       "</CharacterStyle></ParagraphStyle>",
       {}},
      {"local formatting that takes back what the paragraph style sets", "<ParagraphStyle Style='Strong'>abcd</ParagraphStyle>", {},
       TakeBackWhatTheStyleSets},
      {"local formatting that takes back what the paragraph style sets, in the publish XML",
       "<ParagraphStyle Style='Strong'>a<Format Bold='False' Italic='False' Underline='False' SuperScript='False' "
       "SubScript='False' Strike='False' ACaps='False' SCaps='False'>bc</Format>d</ParagraphStyle>",
       {}},
      {"local no-break and ligatures off", "<ParagraphStyle Style='Body'>abcd</ParagraphStyle>", {"FormatNoBreakLigatures"},
       KeepTogetherWithoutLigatures},
      {"local faces other than bold and italic", "<ParagraphStyle Style='Body'>abcd</ParagraphStyle>", {"FormatFace"},
       FacesBesideBoldAndItalic},
      {"inline image", "<ParagraphStyle Style='Body'>a<Inline Type='Graphic' Width='10' Height='5' ObjectStyle='[Basic Graphics Frame]'><Image LowResSrc='pic.png' Width='8' Height='4'/></Inline>b</ParagraphStyle>", {}},
      {"inline text frame with its options",
       "<ParagraphStyle Style='Body'>a<Inline Type='Text' Width='40' Height='20' NrOfColumns='2' ColumnGutter='4' margin-left='1' "
       "margin-top='2' margin-right='3' margin-bottom='4' VerticalAlignment='Middle' Position='AboveLine' SpaceBefore='2' "
       "Alignment='Center' ObjectStyle='[Basic Graphics Frame]' BottomTopBoundries='Yes'><ParagraphStyle Style='Head'>inside</ParagraphStyle></Inline>b</ParagraphStyle>",
       {}},
      {"inline graphic with its reference point and crop, its image with its own wrap",
       "<ParagraphStyle Style='Body'>a<Inline Type='Graphic' Width='10' Height='5' ReferencePoint='Bottom Right' "
       "CropAmount='1|1|1|1|' ObjectStyle='[Basic Graphics Frame]'><Image LowResSrc='pic.png' Width='8' Height='4' WMode='1' "
       "WOffset='1;1;1;1'/></Inline>b</ParagraphStyle>",
       {}},
      {"empty inline text frame with its paragraph style",
       "<ParagraphStyle Style='Body'>a<Inline Type='Text' Width='40' Height='20' ParagraphStyle='Head' "
       "ObjectStyle='[Basic Graphics Frame]'/>b</ParagraphStyle>",
       {}},
      {"inline shapes with their appearance",
       "<ParagraphStyle Style='Body'>a<Inline Type='Rectangle' Width='10' Height='5' Name='box &amp; 1' Background='Black' "
       "Stroke='Black' StrokeThickness='1.5' StrokeType='Dashed' Opacity='50' Transparency='Multiply' CornerType='Rounded' "
       "CornerRadius='1' Rotation='10' ObjectStyle='[Basic Graphics Frame]'/>b<Inline Type='Ellipse' Width='6' Height='6' "
       "Position='Custom' XOffset='3' YOffset='-2' XRelativeTo='TextFrame' YRelativeTo='LineCapHeight' PreventManualPositioning='Yes' ObjectStyle='[Basic Graphics Frame]'/>"
       "</ParagraphStyle>",
       {}},
      {"tabs and line breaks in a hyperlink's and a variable's values",
       "<ParagraphStyle Style='Body'>see <HyperlinkTextSource URL='http://h/a&#9;b' Name='L&#10;6&#13;'>here</HyperlinkTextSource> "
       "<InsertVar Name='Tabbed&#9;name' Value='a&#9;b&#10;c'/>.</ParagraphStyle>",
       {}},
      {"formatting over special characters, variables, inline objects and tables",
       "<ParagraphStyle Style='Body'>x<Format Bold='True'>a<SpecialCharacter Type='8212'/>b</Format>"
       "<Format Italic='True' FontSize='14'><InsertVar Name='Formatted' Value='v'/></Format>"
       "<Format FontSize='9'><Inline Type='Rectangle' Width='4' Height='3' ObjectStyle='[Basic Graphics Frame]'/></Format>"
       "<Format Bold='True'><Table ColCount='1' RowCount='1'><Row><Cell><ParagraphStyle Style='Body'>c</ParagraphStyle></Cell></Row>"
       "</Table></Format>y</ParagraphStyle>",
       {}},
      {"inline object aligned with the text",
       "<ParagraphStyle Style='Body'>a<Inline Type='Rectangle' Width='10' Height='5' Position='AboveLine' Alignment='TextAlignment' "
       "ObjectStyle='[Basic Graphics Frame]'/>b</ParagraphStyle>",
       {}},
      {"inline path",
       "<ParagraphStyle Style='Body'>a<Inline Type='Path' Width='10' Height='5' Background='Black' "
       "ObjectStyle='[Basic Graphics Frame]'/>b</ParagraphStyle>",
       {}},
      // A scale of 0 or below is no scale: refused on the first build, never written.
      {"text scales of 0 and below", "<ParagraphStyle Style='Body'>a<Format HScale='0' VScale='-5'>b</Format>"
                                     "<Format HScale='120' VScale='80'>c</Format></ParagraphStyle>",
       {}},
      {"inline attributes that the inline writer does not write",
       "<ParagraphStyle Style='Body'>a<Inline Type='Text' Width='40' Height='20' NrOfColumns='2' BalCols='True' "
       "ObjectStyle='[Basic Graphics Frame]'><ParagraphStyle Style='Body'>in</ParagraphStyle></Inline>b"
       "<Inline Type='Rectangle' Width='10' Height='5' Background='Black' FillTint='40' Stroke='Black' StrokeTint='70' "
       "WMode='1' WInvert='1' WOffset='1;2;3;4' WIgnore='1' WSide='2' LCap='1' JType='2' MLim='5' SAlign='1' "
       "LEnd='Bar' LStart='Triangle' ObjectStyle='[Basic Graphics Frame]'/></ParagraphStyle>",
       {"InlineNotWritten"}},
      // An empty inline graphic is written with an Image element of no source, as an empty frame
      // on a page is: without one its rebuild was refused, and the page could not be rendered.
      {"an empty inline graphic",
       "<ParagraphStyle Style='Body'>a<Inline Type='Graphic' Width='20' Height='10' ObjectStyle='[Basic Graphics Frame]'>"
       "<Image LowResSrc=''/></Inline>b</ParagraphStyle>",
       {}},
      {"labels a user gives an inline graphic's image and an inline shape",
       "<ParagraphStyle Style='Body'>a<Inline Type='Graphic' Width='10' Height='5' ObjectStyle='[Basic Graphics Frame]'>"
       "<Image LowResSrc='pic.png' Width='8' Height='4'/></Inline>b<Inline Type='Rectangle' Width='4' Height='3' "
       "ObjectStyle='[Basic Graphics Frame]'/>c</ParagraphStyle>",
       {}, LabelInlinesAsAUser},
      {"labels of an inline graphic's image and an inline shape in the publish file",
       "<ParagraphStyle Style='Body'>a<Inline Type='Graphic' Width='10' Height='5' ObjectStyle='[Basic Graphics Frame]'>"
       "<Image LowResSrc='pic.png' Width='8' Height='4' ScriptLabel='photo'/></Inline>b<Inline Type='Rectangle' Width='4' "
       "Height='3' ScriptLabel='box' ObjectStyle='[Basic Graphics Frame]'/>c</ParagraphStyle>",
       {}, TheFilesInlineLabelsAreBuilt},
      {"a letter a user sets below 1 point", "<ParagraphStyle Style='Body'>abc</ParagraphStyle>", {}, HalfAPointB},
      {"a letter below 1 point in the publish file",
       "<ParagraphStyle Style='Body'>a<Format FontSize='0.5'>b</Format>c</ParagraphStyle>", {}},
      // The inner run takes both formats, the inner one last.
      {"a Format inside a Format",
       "<ParagraphStyle Style='Body'>a<Format Bold='True' FontSize='14'>b<Format Italic='True' FontSize='9'>c</Format>d"
       "</Format>e</ParagraphStyle>",
       {}},
      {"an empty cell with its paragraph style",
       "<ParagraphStyle Style='Body'>t<Table ColCount='2' RowCount='1'><Row><Cell><ParagraphStyle Style='Head'>"
       "</ParagraphStyle></Cell><Cell><ParagraphStyle Style='Body'>x</ParagraphStyle></Cell></Row></Table>end</ParagraphStyle>",
       {}},
      {"a row a user types into, after rows of no Row element",
       "<ParagraphStyle Style='Body'>t<Table ColCount='2' RowCount='3'><Row RowMin='5'><Cell><ParagraphStyle Style='Body'>a"
       "</ParagraphStyle></Cell><Cell/></Row></Table>end</ParagraphStyle>",
       {}, TypeIntoTheLastRow},
      {"table",
       "<ParagraphStyle Style='Body'>t<Table HeaderRows='1' ColCount='2' RowCount='2'><Row><Cell><ParagraphStyle Style='Body'>h1</ParagraphStyle></Cell>"
       "<Cell><ParagraphStyle Style='Head'>h2</ParagraphStyle></Cell></Row><Row><Cell><ParagraphStyle Style='Body'>a</ParagraphStyle></Cell>"
       "<Cell><ParagraphStyle Style='Body'>b</ParagraphStyle></Cell></Row></Table>end</ParagraphStyle>",
       {}},
      {"table with more rows than Row elements",
       "<ParagraphStyle Style='Body'>t<Table ColCount='2' RowCount='4'><Row RowMin='5'><Cell><ParagraphStyle Style='Body'>a</ParagraphStyle>"
       "</Cell><Cell/></Row></Table>end</ParagraphStyle>",
       {}},
      {"a local format ending a paragraph, and the paragraphs and cells after it",
       "<ParagraphStyle Style='Body'>a<Format Bold='True' FontSize='14'>b</Format></ParagraphStyle>"
       "<ParagraphStyle Style='Head'>plain after</ParagraphStyle><ParagraphStyle Style='Body'>t<Table ColCount='1' RowCount='1'>"
       "<Row><Cell><ParagraphStyle Style='Body'>c<Format Italic='True'>d</Format></ParagraphStyle>"
       "<ParagraphStyle Style='Head'>e</ParagraphStyle></Cell></Row></Table>end</ParagraphStyle>",
       {}},
      {"blanks between inline elements",
       "<ParagraphStyle Style='Body'><Format Bold='True'>alpha</Format> <Format Italic='True'>beta</Format>\t"
       "<CharacterStyle Style='Em'>e</CharacterStyle> <SpecialCharacter Type='8212'/> </ParagraphStyle>",
       {}},
      {"paragraphs of no text of their own",
       "<ParagraphStyle Style='Body'>x</ParagraphStyle>"
       "<ParagraphStyle Style='Head'><HyperlinkTextSource URL='http://h/' Name='L6'>link</HyperlinkTextSource></ParagraphStyle>"
       "<ParagraphStyle Style='Body'><Format Bold='True'>f</Format></ParagraphStyle>"
       "<ParagraphStyle Style='Head'><Inline Type='Rectangle' Width='2' Height='2' ObjectStyle='[Basic Graphics Frame]'/></ParagraphStyle>"
       "<ParagraphStyle Style='Body'><Table ColCount='1' RowCount='1'><Row><Cell><ParagraphStyle Style='Head'/>"
       "<ParagraphStyle Style='Body'>c</ParagraphStyle></Cell></Row></Table></ParagraphStyle>"
       "<ParagraphStyle Style='Head'/><ParagraphStyle Style='Body'/><ParagraphStyle Style='Head'>z</ParagraphStyle>",
       {}},
      {"a Format inside a character-style run",
       "<ParagraphStyle Style='Body'><CharacterStyle Style='Em'><Format Bold='True'>b</Format>c"
       "<Format Underline='True'><SpecialCharacter Type='160'/></Format></CharacterStyle><Format Italic='True'>i</Format>"
       "</ParagraphStyle>",
       {}},
      {"a character style applied over a Format", "<ParagraphStyle Style='Body'>abcd</ParagraphStyle>", {}, EmOverBoldB},
      {"an empty text frame with its paragraph style", "<ParagraphStyle Style='Head'/>", {}},
      {"one hyperlink over a paragraph break",
       "<ParagraphStyle Style='Body'>ab</ParagraphStyle><ParagraphStyle Style='Head'>cd</ParagraphStyle>", {},
       LinkOverAParagraphBreak},
      {"hyperlinks over no text",
       "<ParagraphStyle Style='Body'>ab</ParagraphStyle><ParagraphStyle Style='Head'>cd</ParagraphStyle>", {},
       LinksOverNoText},
      {"a paragraph that is entirely a hyperlink",
       "<ParagraphStyle Style='Body'>ab</ParagraphStyle><ParagraphStyle Style='Head'>cd</ParagraphStyle>"
       "<ParagraphStyle Style='Body'>ef</ParagraphStyle>",
       {}, LinkOverAWholeParagraph},
      {"a hyperlink of no style in the publish XML",
       "<ParagraphStyle Style='Head'><HyperlinkTextSource URL='http://h/n' Name='L7' Style=''>none</HyperlinkTextSource>"
       "</ParagraphStyle><ParagraphStyle Style='Body'>see <HyperlinkTextSource URL='http://h/d' Name='L8'>default</HyperlinkTextSource>"
       "</ParagraphStyle>",
       {}},
      {"merged cell with its cell style",
       "<ParagraphStyle Style='Body'>t<Table ColCount='2' RowCount='1'><Row><Cell CellStyle='Head' HorStradle='1'>"
       "<ParagraphStyle Style='Body'>wide</ParagraphStyle></Cell></Row></Table>end</ParagraphStyle>",
       {}},
      {"table with row and cell properties",
       "<ParagraphStyle Style='Body'>t<Table HeaderRows='1' FooterRows='1' ColCount='3' RowCount='4' TableStyle='Grid' "
       "RepeatHeader='EveryTextColumn' RepeatFooter='OncePerPage'>"
       "<Row RowMin='5' RowMax='40.5' RowHeight='Exactly' StartRow='NextPage' KeepWithNext='True'>"
       "<Cell CellStyle='Head' ColWidth='30' HorStradle='1'><ParagraphStyle Style='Head'>wide</ParagraphStyle></Cell>"
       "<Cell/><Cell CellStyle='Head' ColWidth='20.5'><ParagraphStyle Style='Body'>h</ParagraphStyle></Cell></Row>"
       "<Row RowMin='3' StartRow='Anywhere'><Cell VerStradle='1'><ParagraphStyle Style='Body'>tall</ParagraphStyle></Cell>"
       "<Cell><ParagraphStyle Style='Body'>a<Format Bold='True'>b</Format></ParagraphStyle></Cell><Cell/></Row>"
       "<Row StartRow='NextOddPage'><Cell/><Cell><ParagraphStyle Style='Body'>c</ParagraphStyle><ParagraphStyle Style='Head'>d</ParagraphStyle></Cell>"
       "<Cell/></Row>"
       "<Row><Cell><ParagraphStyle Style='Body'>foot</ParagraphStyle></Cell><Cell/><Cell/></Row></Table>end</ParagraphStyle>",
       {}},
  };
  for (const Fixture& f : fixtures) {
    SCOPED_TRACE(f.name);
    const UIDRef first = BuildItem(fDoc.document, Page(),
                                   ImportChild(std::string("<Page><TextFrame X='10' Y='10' Width='150' Height='150' ObjectStyle='[Basic Graphics Frame]'>") +
                                               f.element + "</TextFrame></Page>"),
                                   fPublishFolder);
    ASSERT_TRUE(first.IsValid());
    // A first build that lost text, or a style or format of its input, already could not show the
    // trip losing it.
    EXPECT_EQ(roundtrip::StoryTextOf(first), roundtrip::InputStoryText(f.element)) << "the first build lost text";
    EXPECT_EQ(roundtrip::Describe(roundtrip::CompareWithInput(first, f.element)), "")
        << "the first build is not what its input gives";
    if (f.prepare) f.prepare(first);
    PMString story;
    GetFrameStoryXml(first, story);
    const std::string rebuilt = roundtrip::ItemElementWithStory(
        "P_TextFrame", ExportAttrsForKind(first, "P_TextFrame", "").GetUTF8String(), story.GetUTF8String());
    PageContentBuilder builder(kTrue, kFalse, PMString(fPublishFolder.c_str()));
    const UIDRef second =
        builder.BuildPageItem(fSecond.document, FirstPage(fSecond.document), ImportChild("<Page>" + rebuilt + "</Page>"));
    ASSERT_TRUE(second.IsValid()) << rebuilt;
    EXPECT_EQ(Reports(builder), std::vector<std::string>()) << rebuilt;
    std::vector<roundtrip::Difference> differences = roundtrip::CompareItems(first, second);
    for (const roundtrip::Difference& d : roundtrip::CompareStories(first, second)) differences.push_back(d);
    std::set<std::string> seen;
    for (const roundtrip::Difference& d : differences) seen.insert(LossOf(d.field, f.losses));
    for (const std::string& loss : f.losses) EXPECT_EQ(kKnownLosses.count(loss), 1u) << loss << " is not in the table";
    EXPECT_EQ(seen, f.losses) << roundtrip::Describe(differences) << rebuilt;
    fLossesSeen.insert(seen.begin(), seen.end());
  }
  for (const char* loss : {"InlineNotWritten", "FormatNoBreakLigatures", "FormatFace"})
    EXPECT_EQ(fLossesSeen.count(loss), 1u) << loss << ": a loss of the table that no fixture shows";
}

// What the readers consult for an element of a kind is written for an element of that kind: one
// element of each kind with the attributes of its vocabulary is built, exported with its data
// fields, and built again; then every name read and the names written are held against the table.
TEST_F(RoundTripTest, EveryNameReadIsWritten) {
  host::WriteImageFile(fPublishFolder + "/pic.png", host::TestImage::kPng, 72, 36);
  const std::string everyGroup =
      R"(X="40" Y="30" Width="50" Height="20" Rotation="10" HorizontalScale="1.5" VerticalScale="0.5" Skew="5" )"
      R"(Background="Black" FillTint="50" Stroke="Black" StrokeTint="60" StrokeThickness="2" StrokeType="Dashed" )"
      R"(Opacity="80" Transparency="Multiply" CornerType="Rounded" CornerRadius="2" ScriptLabel="s" LayerName="Art" )"
      R"(ObjectStyle="[Basic Graphics Frame]" HLink="True" HLLinkTo="http://a/" GroupID="g" Z-Index="1" )"
      R"(Animation="Fade In" Duration="2" HideA="True" HideI="True" NPlays="2" Loop="True" Speed="EaseIn" )"
      R"(Animate="AnimateTo" AniPath="kL;1;2" WMode="1" WInvert="1" WOffset="1;2;3;4" WIgnore="0" WSide="2" )"
      R"(LCap="1" JType="1" MLim="5" SAlign="1" LEnd="Bar" LStart="Simple")";
  const std::string elements[] = {
      "<Rectangle " + everyGroup + "/>",
      "<Ellipse " + everyGroup + "/>",
      "<Polygon " + everyGroup + "/>",
      R"(<Path Closed="True" Rotation="30" GroupID="g" HLink="True" HLLinkTo="http://a/" Animation="Fade In">)"
      R"(<LinePoint PointType="kL" LeftDirPointX="10" LeftDirPointY="10"/>)"
      R"(<LinePoint PointType="kCS" LeftDirPointX="30" LeftDirPointY="5" AnchorPointX="35" AnchorPointY="10" )"
      R"(RightDirPointX="40" RightDirPointY="15"/></Path>)",
      R"(<Line HLink="True" HLLinkTo="http://a/" Animation="Fade In"><LinePoint PointType="kL" LeftDirPointX="38.1" LeftDirPointY="25.4"/>)"
      R"(<LinePoint PointType="kL" LeftDirPointX="63.5" LeftDirPointY="40"/></Line>)",
      "<TextFrame " + everyGroup +
          R"( NrOfColumns="2" ColumnGutter="5" margin-left="1" margin-top="2" margin-right="3" margin-bottom="4" )"
          R"(BalCols="True" VerticalAlignment="Middle" QuorvaneID="q"><ParagraphStyle>t</ParagraphStyle></TextFrame>)",
      "<ImageFrame " + everyGroup +
          R"( Scaling="None" ReferencePoint="Bottom Right" CropAmount="1|2|3|4|"><Image LowResSrc="pic.png" )"
          R"(HighResSrc="pic.png" X="1" Y="2" Width="20" Height="10" Rotation="5" Skew="3" ScriptLabel="i" )"
          R"(ObjectStyle="[Basic Text Frame]" WMode="1" WInvert="1" WOffset="1;1;1;1" WIgnore="1" WSide="1" WCont="2"/></ImageFrame>)",
      R"(<ImageFrame X="20" Y="20" Width="30" Height="20" Scaling="None"><Image LowResSrc=""/></ImageFrame>)",
      R"(<StickyNote X="20" Y="20" Width="30" Height="20" ObjectStyle="[Basic Graphics Frame]"><ParagraphStyle>n</ParagraphStyle></StickyNote>)",
      // A story with every element of its vocabulary, each Format attribute a local override.
      R"(<TextFrame X="80" Y="80" Width="150" Height="150"><ParagraphStyle Style="Body">a<CharacterStyle Style="Em">b</CharacterStyle>)"
      R"(<Format Font="Times" FontSize="14" Bold="True" Italic="True" Underline="True" SuperScript="True" Track="10" )"
      R"(LSpacing="1" Skew="5" BLShift="2" Leading="20" HScale="120" VScale="90" Strike="True" ACaps="True">cd</Format>)"
      R"(<SpecialCharacter Type="9"/><InsertVar Name="V" Value="x"/><HyperlinkTextSource URL="http://h/" Name="L" Style="Em">)"
      R"(link</HyperlinkTextSource></ParagraphStyle></TextFrame>)",
      // Anchored items with every name of their vocabulary: a text frame with its story, a graphic
      // with its image, a shape with its appearance and the attributes no writer writes for it.
      R"(<TextFrame X="80" Y="80" Width="150" Height="150"><ParagraphStyle Style="Body">a)"
      R"(<Inline Type="Text" Width="40" Height="20" Position="Custom" XOffset="2" YOffset="3" SpaceBefore="1" )"
      R"(PreventManualPositioning="Yes" RelativeToSpine="Yes" Alignment="Center" AnchObjPtHor="Left" AnchObjPtVer="Bottom" )"
      R"(AnchPosPtHor="Right" AnchPosPtVer="Center" XRelativeTo="PageEdge" YRelativeTo="LineCapHeight" BottomTopBoundries="Yes" )"
      R"(ParagraphStyle="Head" NrOfColumns="2" ColumnGutter="4" margin-left="1" margin-top="2" margin-right="3" )"
      R"(margin-bottom="4" VerticalAlignment="Middle" BalCols="True" Name="n" ObjectStyle="[Basic Graphics Frame]">)"
      R"(<ParagraphStyle Style="Head">in</ParagraphStyle></Inline>b)"
      R"(<Inline Type="Graphic" Width="10" Height="5" Scaling="None" ReferencePoint="Bottom Right" CropAmount="1|1|1|1|">)"
      R"(<Image LowResSrc="pic.png" X="1" Y="1" Width="8" Height="4" Rotation="5" Skew="3" HorizontalScale="100" )"
      R"(VerticalScale="100" ObjectStyle="[Basic Graphics Frame]" WMode="1" WOffset="1;1;1;1"/></Inline>c)"
      R"(<Inline Type="Rectangle" Width="10" Height="5" Background="Black" FillTint="50" Stroke="Black" StrokeTint="60" )"
      R"(StrokeThickness="2" StrokeType="Dashed" Opacity="80" Transparency="Multiply" CornerType="Rounded" CornerRadius="2" )"
      R"(Rotation="10" Skew="5" HorizontalScale="1.5" VerticalScale="0.5" WMode="1" WInvert="1" WOffset="1;2;3;4" )"
      R"(WIgnore="1" WSide="2" LCap="1" JType="1" MLim="5" SAlign="1" LEnd="Bar" LStart="Simple"/>d)"
      R"(</ParagraphStyle></TextFrame>)",
      // A table with every name of its vocabulary, its rows and cells, a cell's text a story.
      R"(<TextFrame X="80" Y="80" Width="150" Height="150"><ParagraphStyle Style="Body">a)"
      R"(<Table HeaderRows="1" FooterRows="0" ColCount="2" RowCount="3" TableStyle="Grid" RepeatHeader="OncePerPage" )"
      R"(RepeatFooter="OncePerFrame"><Row RowMin="5" RowMax="50" RowHeight="Exactly" StartRow="NextPage" KeepWithNext="True">)"
      R"(<Cell CellStyle="Head" ColWidth="30" HorStradle="1" VerStradle="0"><ParagraphStyle Style="Body">x</ParagraphStyle></Cell>)"
      R"(</Row><Row><Cell ColWidth="20"><ParagraphStyle Style="Body">y</ParagraphStyle></Cell><Cell ColWidth="25" VerStradle="1">)"
      R"(<ParagraphStyle Style="Body">z</ParagraphStyle></Cell></Row></Table>b</ParagraphStyle></TextFrame>)",
  };
  vocabulary::ForgetUses();
  std::string rebuilt = "<Pages><Page Number='1'>";
  for (const std::string& element : elements) {
    SCOPED_TRACE(element);
    const UIDRef first = BuildItem(fDoc.document, Page(), ImportChild("<Page>" + element + "</Page>"), fPublishFolder);
    ASSERT_TRUE(first.IsValid());
    const PMString kind = GetPageItemKind(first);
    std::vector<std::pair<std::string, std::string>> fields;
    for (const AttrPair& field : CollectItemDataFields(first))
      fields.emplace_back(field.name.GetUTF8String(), field.value.GetUTF8String());
    PMString story;
    if (kind == PMString("P_TextFrame")) GetFrameStoryXml(first, story);
    rebuilt += roundtrip::WithDataFields(
        roundtrip::ItemElementWithStory(kind.GetUTF8String(), ExportAttrsForKind(first, kind, "media-1").GetUTF8String(),
                                        story.GetUTF8String()),
        fields);
  }
  // The second document lacks the story's styles, which the build reports and makes: what the
  // trip loses is the other tests' to show.
  fSecond = host::NewTestDocument("Rebuilt", 2, 1);
  BuildPagesOf(fSecond.document, rebuilt + "</Page></Pages>");
  EXPECT_EQ(Lines(VocabularyProblems(true)), "");
}

// The check sees a name that a reader consults and no writer writes: a rotation read for a
// rectangle and written for none, or written for an ellipse only.
TEST_F(RoundTripTest, TheVocabularyCheckSeesANameReadAndNotWritten) {
  using namespace vocabulary;
  ForgetUses();
  {
    const Scope scope(ElementScope::kRectangle);
    ReadName(kItemRotation);
  }
  EXPECT_EQ(Lines(VocabularyProblems(false)), "Rectangle: Item Rotation is read and not written\n");
  {
    const Scope scope(ElementScope::kEllipse);
    WrittenName(kItemRotation);
  }
  EXPECT_EQ(Lines(VocabularyProblems(false)), "Rectangle: Item Rotation is read and not written\n");
  {
    const Scope scope(ElementScope::kRectangle);
    WrittenName(kItemRotation);
    ReadName(kItemLock);  // a loss: read and never written
  }
  EXPECT_EQ(Lines(VocabularyProblems(false)), "");
  {
    const Scope scope(ElementScope::kImage);
    ReadName(kImageFrameMediaLibraryReferenceID);  // written for the server only
  }
  EXPECT_EQ(Lines(VocabularyProblems(false)),
            "Image: ImageFrame MediaLibraryReferenceID is read, and the table says it never is\n");
  ForgetUses();
}

}  // namespace
