// The page data fields written from host pages, and the server page's fields after a save.
#include <gtest/gtest.h>

#include <string>

#include "CmdUtils.h"
#include "HostIds.h"
#include "IHierarchy.h"
#include "IPageLayout.h"
#include "host/Faults.h"
#include "document_sync/PageFields.h"
#include "tests/document_sync/LinkedPagesFixture.h"
#include "page_builder/Pages.h"

namespace {

// Runs each test on a fresh fixture. Most tests export a page's values as text first, then save
// that page to the server item page-cover and read the stored fields back.
class PageFieldsTest : public LinkedPagesFixture {
 protected:
  // Takes any exporter with this signature, so the tests call them all the same way. The index
  // picks the page from fPage, counted from 0.
  std::string Part(PMString (*part)(const UIDRef&, UID), int index) const {
    return part(fDoc, fPage[index].GetUID()).GetUTF8String();
  }
  // One index picks both the spread's layer and the page, which fits only while each spread of
  // fDoc holds a single page. A failed ASSERT_EQ leaves this helper only, not the calling test.
  void AddGuide(int index, bool16 horizontal, PMReal position) {
    InterfacePtr<ICommand> guide(CmdUtils::CreateCommand(kNewGuideCmdBoss));
    InterfacePtr<INewGuideCmdData>(guide, kNewGuideCmdDataIID)
        ->Set(host::SpreadLayerOf(fDoc, index), horizontal, position, fPage[index].GetUID());
    ASSERT_EQ(CmdUtils::ProcessCommand(guide), kSuccess);
  }
  // Reads page-cover only, so a save to another server page does not show up here.
  std::string Field(const char* name) { return ServerItem("page-cover")["fields"][name].AsString(); }

  // Shared by the saves of one test. Failures collected earlier do not make a later save return
  // false, as the last test shows.
  CallFailures calls;  // the failures of the saves' calls
};

TEST_F(PageFieldsTest, TransitionNamesFollowTheTablesAndTheirFallbacks) {
  // 132551 and 132565 lie just outside the known ids and give "None", as the invalid class does.
  const std::pair<uint32, const char*> types[] = {
      {132552, "Blinds"}, {132558, "PageTurn"}, {132564, "ZoomOut"}, {132551, "None"}, {132565, "None"},
      {kInvalidClass.Get(), "None"}};
  for (const auto& [type, name] : types) EXPECT_EQ(GetTransitionName(ClassID(type)).GetUTF8String(), name) << type;
  // The numbers run from 1 to 16. 0 and 17 are the neighbours on either side and give an empty
  // name, not "None".
  const std::pair<int32, const char*> directions[] = {{1, "Down"}, {4, "LeftUp"}, {16, "VerticalOut"}, {0, ""}, {17, ""}};
  for (const auto& [number, name] : directions) EXPECT_EQ(GetTransitionDirectionName(number).GetUTF8String(), name);
  // Only the exact values 20 and 40 have names of their own: 41 is not rounded to "Medium" but
  // falls back to "Slow", as 0 does.
  const std::pair<int32, const char*> speeds[] = {{20, "Fast"}, {40, "Medium"}, {60, "Slow"}, {0, "Slow"}, {41, "Slow"}};
  for (const auto& [number, name] : speeds) EXPECT_EQ(GetTransitionSpeedName(number).GetUTF8String(), name);
}

TEST_F(PageFieldsTest, APageWithNothingSetSendsEmptyGuidesNoMasterAndNoTransition) {
  EXPECT_EQ(PageDataFieldNames().GetUTF8String(),
            "HorizontalGuides;VerticalGuides;MasterPrefix;MasterBase;Margin;Width;Height;Transition;Direction;Speed");
  // A page whose master cannot be read.
  host::RemoveInterface(fPage[0], kPageIID);
  // The two leading semicolons close the empty horizontal and vertical guides, so the master
  // prefix "A" still lands in the third field. Values are matched to names by position alone, so
  // an empty value must keep its separator.
  const std::string values = PageDataFieldValues(fDoc, fPage[0].GetUID()).GetUTF8String();
  EXPECT_EQ(values, ";;A;None;" + Part(ExportPageMarginFields, 0) + ";" + Part(ExportPageSizeFields, 0) +
                        ";None;;Medium");
  EXPECT_EQ(Part(ExportPageMarginFields, 0), "12.7|12.7|12.7|12.7");  // 36 points each
  EXPECT_EQ(Part(ExportPageSizeFields, 0), PMString().AppendNumber(600 * 25.4 / 72).GetUTF8String() + ";" +
                                               PMString().AppendNumber(800 * 25.4 / 72).GetUTF8String());
  // An invalid page gives no text at all, not even separators, unlike a page without guides, which
  // gives ";".
  for (auto part : {ExportPageGuideFields, ExportPageMasterFields, ExportPageMarginFields, ExportPageSizeFields,
                    ExportPageTransitionFields})
    EXPECT_EQ(part(fDoc, kInvalidUID).GetUTF8String(), "");

  ASSERT_TRUE(SavePageDataFields(PMString("page-cover"), fDoc, fPage[0].GetUID(), calls));
  EXPECT_EQ(Field("HorizontalGuides"), "");
  EXPECT_EQ(Field("MasterPrefix"), "A");
  EXPECT_EQ(Field("MasterBase"), "None");
  EXPECT_EQ(Field("Margin"), "12.7|12.7|12.7|12.7");
  EXPECT_EQ(Field("Transition"), "None");
  EXPECT_EQ(Field("Direction"), "");
  EXPECT_EQ(Field("Speed"), "Medium");
}

TEST_F(PageFieldsTest, GuidesAreMeasuredFromThePagesEdgeByItsPositionOnTheSpread) {
  // One page to a spread: the single page. Horizontal: position + height / 2; vertical: position
  // + width / 2.
  AddGuide(0, kTrue, -100);
  AddGuide(0, kFalse, -10);
  AddGuide(0, kFalse, 30);
  // Formats the expected numbers with AppendNumber because the comparison is on text, where a
  // different rounding would fail.
  const auto mm = [](double points) { return PMString().AppendNumber(points * 25.4 / 72).GetUTF8String(); };
  // The page is 600 by 800 points: -100 + 400 = 300 for the horizontal guide, -10 + 300 = 290 and
  // 30 + 300 = 330 for the vertical ones. A semicolon parts the two directions, a bar the guides
  // of one direction.
  EXPECT_EQ(Part(ExportPageGuideFields, 0), mm(300) + ";" + mm(290) + "|" + mm(330));
  EXPECT_EQ(Part(ExportPageGuideFields, 1), ";");  // the guides of another page are not its own

  // Two pages to a spread: the left page measures from its right edge, the right page from its left.
  const host::TestDocument spread = host::NewTestDocument("Spread", 2, 2);
  InterfacePtr<IPageList> pages(spread.document, kPageListIID);
  const UID left = pages->GetNthPageUID(0), right = pages->GetNthPageUID(1);
  // Both pages get the same position, -10, so the differing results come from the side of the
  // spread alone: -10 + 600 = 590 on the left, -10 unchanged on the right.
  for (const UID page : {left, right}) {
    InterfacePtr<ICommand> guide(CmdUtils::CreateCommand(kNewGuideCmdBoss));
    InterfacePtr<INewGuideCmdData>(guide, kNewGuideCmdDataIID)->Set(spread.layer, kFalse, -10, page);
    ASSERT_EQ(CmdUtils::ProcessCommand(guide), kSuccess);
  }
  EXPECT_EQ(ExportPageGuideFields(spread.document, left).GetUTF8String(), ";" + mm(590));
  EXPECT_EQ(ExportPageGuideFields(spread.document, right).GetUTF8String(), ";" + mm(-10));
}

TEST_F(PageFieldsTest, MasterMarginsAndTransitionOfAPageReachTheServer) {
  InterfacePtr<IPageTransitionUtils> transitions(UtilsBoss::QueryUtils<IPageTransitionUtils>());
  InterfacePtr<IHierarchy> hierarchy(fPage[0], kHierarchyIID);
  // The transition is set on the spread, yet exported for the page lying on it.
  ASSERT_EQ(transitions->SetPageTransition(UIDList(UIDRef(fDoc.GetDataBase(), hierarchy->GetSpreadUID())),
                                           ClassID(132559), 5, 20),
            kSuccess);
  InterfacePtr<ICommand> margins(CmdUtils::CreateCommand(kSetPageMarginsCmdBoss));
  // The command takes left, top, right, bottom, while the exported field is ordered left, right,
  // top, bottom. Four different values reveal a mix-up: 72 points become 25.4 mm and 144 become
  // 50.8.
  InterfacePtr<IMarginsCmdData>(margins, kMarginsCmdDataIID)->SetMarginCmdData(72, 36, 0, 144);
  margins->SetItemList(UIDList(fPage[0]));
  ASSERT_EQ(CmdUtils::ProcessCommand(margins), kSuccess);
  EXPECT_EQ(Part(ExportPageMarginFields, 0), "25.4|0|12.7|50.8");  // left, right, top, bottom
  EXPECT_EQ(Part(ExportPageTransitionFields, 0), "Push;Right;Fast");

  ASSERT_TRUE(SavePageDataFields(PMString("page-cover"), fDoc, fPage[0].GetUID(), calls));
  EXPECT_EQ(Field("Margin"), "25.4|0|12.7|50.8");
  EXPECT_EQ(Field("Transition"), "Push");
  EXPECT_EQ(Field("Direction"), "Right");
  EXPECT_EQ(Field("Speed"), "Fast");
  // The expected master comes from the exporter itself, so this checks that it arrives unchanged,
  // not which name it has.
  const std::string master = Part(ExportPageMasterFields, 0);
  EXPECT_EQ(Field("MasterPrefix") + ";" + Field("MasterBase"), master);
}

// A master name holding ";" would shift the later values into other fields: nothing is sent. A
// server that refuses the fields makes the save false.
TEST_F(PageFieldsTest, AnInjectedSeparatorOrARefusalFailsTheSave) {
  InterfacePtr<IPage> page(fPage[0], kPageIID);
  InterfacePtr<IMasterSpread> master(UIDRef(fDoc.GetDataBase(), page->GetMasterSpreadUID()), kMasterSpreadIID);
  ASSERT_TRUE(master);
  // Split at the semicolons, this name would put "Mas" into MasterBase and "ter" into Margin.
  master->SetName(PMString("A"), PMString("Mas;ter"));
  EXPECT_FALSE(SavePageDataFields(PMString("page-cover"), fDoc, fPage[0].GetUID(), calls));
  EXPECT_EQ(server->Requests("SetDataFieldsValues").size(), 0u);
  // The field must be absent, not merely empty, which proves that no part of the values was
  // stored.
  EXPECT_FALSE(ServerItem("page-cover")["fields"].Has("MasterBase"));

  master->SetName(PMString("A"), PMString("Master"));
  // The scripted refusal is used up by the next save, so the final save to the same page succeeds.
  server->Script(R"({"op": "SetDataFieldsValues", "reply": {"SetDataFieldsValuesResult": 0}})");
  EXPECT_FALSE(SavePageDataFields(PMString("page-cover"), fDoc, fPage[0].GetUID(), calls));
  EXPECT_FALSE(SavePageDataFields(PMString("page-3"), fDoc, fPage[0].GetUID(), calls));  // locked on the server
  EXPECT_TRUE(SavePageDataFields(PMString("page-cover"), fDoc, fPage[0].GetUID(), calls));
}

}  // namespace
