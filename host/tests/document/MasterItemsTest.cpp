// Master items overridden onto pages, and the owned-item strand of a story.
#include <gtest/gtest.h>

#include <string>

#include "CmdUtils.h"
#include "HostIds.h"
#include "HostTest.h"
#include "ICommand.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "IGeometry.h"
#include "IHierarchy.h"
#include "IItemStrand.h"
#include "ILayer.h"
#include "IMasterItems.h"
#include "IPageItem.h"
#include "ISpread.h"
#include "ITextModel.h"
#include "ITextVariables.h"
#include "InterfacePtr.h"
#include "TestSupport.h"
#include "UtilsBoss.h"

namespace {

// Every helper opens its interface anew on each call, so a result shows the document as it is at
// that moment. No helper keeps state; each test makes a document of its own and hands it in.
class MasterItemsTest : public host::HostTest {
 protected:
  static UID Page(const UIDRef& doc, int32 index) { return InterfacePtr<IPageList>(doc, kPageListIID)->GetNthPageUID(index); }
  static PMRect Bounds(const UIDRef& object) {
    InterfacePtr<IGeometry> geometry(object, kGeometryIID);
    return geometry->GetBoundsInPasteboard();
  }
  // Gives pasteboard coordinates, as Bounds does for an item, so the corners of the two can be
  // subtracted even when page and item are on different spreads.
  static PMRect PageBounds(const UIDRef& doc, UID page) {
    return InterfacePtr<IPage>(doc.GetDataBase(), page, kPageIID)->GetBoundsInPasteboard();
  }
  // Processes the override command for the pages; the items it made, or none when it failed.
  static UIDList Override(const UIDList& pages, ErrorCode* result = nullptr) {
    // The page list's database is needed again at the end: the empty list given on failure is made
    // for it, so a caller can ask for its length in either case.
    InterfacePtr<IMasterItemUtils> utils(UtilsBoss::QueryUtils<IMasterItemUtils>());
    InterfacePtr<ICommand> command(utils->CreateOverrideMasterItemsCmd(pages, 0, 14));
    const ErrorCode status = CmdUtils::ProcessCommand(command);
    if (result) *result = status;
    // The command carries its own result, so the data is read from it after processing and while
    // the pointer still holds it. An empty answer can mean failure or nothing left to copy; a
    // caller that must tell them apart passes a result to fill.
    InterfacePtr<IOverrideMasterItemData> data(command, kOverrideMasterItemDataIID);
    return status == kSuccess ? data->GetOverriddenItems() : UIDList(pages.GetDataBase());
  }
  static std::u16string StoryText(const UIDRef& frameItem) {
    InterfacePtr<ITextUtils> text(UtilsBoss::QueryUtils<ITextUtils>());
    InterfacePtr<ITextModel> model(text->GetStory(frameItem), kTextModelIID);
    // The model's length counts one closing character that is not part of the inserted text.
    // Leaving it out lets a story compare equal to the text put in, such as the 11 characters of
    // "master text".
    return model->GetText(0, model->TotalLength() - 1).GetUTF16();
  }
};

TEST_F(MasterItemsTest, MasterItemsAreCopiedOntoAPageOnceAtTheirPlace) {
  // Two pages, one to a spread, so each page can be overridden alone and the copies on one leave
  // the other to be tested later.
  const host::TestDocument made = host::NewTestDocument("M", 2, 1, 600, 800);
  const UIDRef doc = made.document;
  InterfacePtr<IMasterSpreadList> masters(doc, kMasterSpreadListIID);
  const UIDRef master(doc.GetDataBase(), masters->GetNthMasterSpreadUID(0));
  InterfacePtr<ISpread> masterSpread(master, kSpreadIID);
  InterfacePtr<ILayerList> layers(doc, kLayerListIID);
  // Items are made on a spread's own layer, not on the document layer, so the master spread is
  // asked for its counterpart of the first document layer.
  const UIDRef masterLayer(doc.GetDataBase(), masterSpread->QueryLayer(layers->GetNthLayerUID(0)));
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  const UIDRef masterPage(doc.GetDataBase(), masterSpread->GetNthPageUID(0));
  const PMRect masterPageBounds = PageBounds(doc, masterPage.GetUID());
  // A rectangle and a text frame holding text on the master page, in the master's spread coordinates.
  const UIDRef rectangle = items->CreateRectangle(masterLayer, PMRect(-250, -350, -200, -300));
  const UIDRef frame = items->CreateTextFrame(masterLayer, PMRect(-250, 0, 250, 300));
  // Tag and text are both put on the master items before the override, so that what the copies
  // carry can be compared with them below.
  InterfacePtr<ITagStore>(rectangle, kTagStoreIID)->SetTag(PMString("Name"), PMString("box"));
  InterfacePtr<ITextUtils> textUtils(UtilsBoss::QueryUtils<ITextUtils>());
  InterfacePtr<ITextModelCmds> edit(textUtils->GetStory(frame), kTextModelCmdsIID);
  InterfacePtr<ICommand> insert(edit->InsertCmd(0, WideString("master text")));
  ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);

  const UID second = Page(doc, 1);
  const UIDList copies = Override(UIDList(UIDRef(doc.GetDataBase(), second)));
  // Fatal, because the checks below index both copies. The copies come in the order in which the
  // master items were made: rectangle first, frame second.
  ASSERT_EQ(copies.Length(), 2);
  InterfacePtr<IMasterItemUtils> utils(UtilsBoss::QueryUtils<IMasterItemUtils>());
  EXPECT_EQ(utils->GetOverriddenMasterItem(copies.GetRef(0)), rectangle.GetUID());
  EXPECT_EQ(utils->GetOverriddenMasterItem(copies.GetRef(1)), frame.GetUID());
  // The lookup goes from copy to master. A master item is no copy itself, so it answers with the
  // invalid UID.
  EXPECT_EQ(utils->GetOverriddenMasterItem(rectangle), kInvalidUID);
  // Same place relative to the page, owned by the page, on the same layer, tags kept.
  const PMRect page = PageBounds(doc, second);
  // Pasteboard positions of master and page differ, so each item's left-top corner is taken
  // relative to its own page before the two are compared.
  for (int32 i = 0; i < 2; ++i) {
    const PMRect copy = Bounds(copies.GetRef(i));
    const PMRect original = Bounds(i == 0 ? rectangle : frame);
    EXPECT_EQ(copy.LeftTop() - page.LeftTop(), original.LeftTop() - masterPageBounds.LeftTop()) << i;
    EXPECT_EQ(copy.Width(), original.Width()) << i;
  }
  // Items are asked for by the page's index within its spread, not within the document, so the
  // spread is reached through the page first. The count of two also shows that nothing besides the
  // copies landed there.
  InterfacePtr<IHierarchy> secondPage(doc.GetDataBase(), second, kHierarchyIID);
  InterfacePtr<ISpread> spread(doc.GetDataBase(), secondPage->GetSpreadUID(), kSpreadIID);
  UIDList onPage(doc.GetDataBase());
  spread->GetItemsOnPage(spread->GetPageIndex(second), &onPage);
  EXPECT_EQ(onPage.Length(), 2);
  EXPECT_EQ(InterfacePtr<ITagStore>(copies.GetRef(0), kTagStoreIID)->GetTag(PMString("Name")), PMString("box"));
  // The text frame's copy has a story of its own with the master frame's text.
  EXPECT_EQ(StoryText(copies.GetRef(1)), u"master text");
  // Equal text alone would also hold if both frames showed one story, so the story references
  // themselves must differ.
  EXPECT_NE(textUtils->GetStory(copies.GetRef(1)), textUtils->GetStory(frame));

  // A second override of the page makes nothing; the first page still gets its own copies.
  EXPECT_EQ(Override(UIDList(UIDRef(doc.GetDataBase(), second))).Length(), 0);
  // What has been overridden is recorded for a page, not for the master item: the same two items
  // were already copied to the second page and are still copied here.
  EXPECT_EQ(Override(UIDList(UIDRef(doc.GetDataBase(), Page(doc, 0)))).Length(), 2);
  // The record survives the document file: a further override after saving and opening makes nothing.
  const std::string path = FileRootPath() + "/masters.xml";
  InterfacePtr<IDocumentUtils> documents(UtilsBoss::QueryUtils<IDocumentUtils>());
  // Closing ends the use of doc and of the interfaces opened on it. From here on just the plain
  // UIDs are carried over and paired with the reopened database, which works because the file
  // keeps the UIDs of pages, copies and master items.
  ASSERT_EQ(documents->SaveDocument(doc, IDFile(PMString(path))), kSuccess);
  ASSERT_EQ(documents->CloseDocument(doc), kSuccess);
  const UIDRef reopened = documents->OpenDocument(IDFile(PMString(path)));
  ASSERT_TRUE(reopened.IsValid());
  EXPECT_EQ(utils->GetOverriddenMasterItem(UIDRef(reopened.GetDataBase(), copies.At(1))), frame.GetUID());
  EXPECT_EQ(Override(UIDList(UIDRef(reopened.GetDataBase(), second))).Length(), 0);
}

TEST_F(MasterItemsTest, OverridingRefusesWhatIsNoDocumentPage) {
  const host::TestDocument made = host::NewTestDocument("R", 1, 1, 600, 800);
  InterfacePtr<IMasterSpreadList> masters(made.document, kMasterSpreadListIID);
  InterfacePtr<ISpread> master(made.document.GetDataBase(), masters->GetNthMasterSpreadUID(0), kSpreadIID);
  const UIDRef masterPage(made.document.GetDataBase(), master->GetNthPageUID(0));
  InterfacePtr<IMasterItemUtils> utils(UtilsBoss::QueryUtils<IMasterItemUtils>());
  // An empty list gives no command at all, while the wrong objects below give a command that fails
  // when it is processed.
  EXPECT_EQ(utils->CreateOverrideMasterItemsCmd(UIDList(made.document.GetDataBase()), 0, 14), nullptr);
  for (const UIDRef& object : {made.spread, masterPage, made.layer}) {
    // Starts as success, so the check below can pass only if Override wrote a failure into it.
    ErrorCode result = kSuccess;
    EXPECT_EQ(Override(UIDList(object), &result).Length(), 0);
    EXPECT_NE(result, kSuccess) << object.GetUID().Get();
  }
}

TEST_F(MasterItemsTest, TheOwnedItemStrandGivesPositionClassAndFrame) {
  const host::TestDocument made = host::NewTestDocument("S", 1, 1, 600, 800);
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  const UIDRef first = items->CreateTextFrame(made.layer, PMRect(-250, -350, 250, -50));
  const UIDRef second = items->CreateTextFrame(made.layer, PMRect(-250, 0, 250, 300));
  InterfacePtr<ITextUtils> textUtils(UtilsBoss::QueryUtils<ITextUtils>());
  ASSERT_EQ(textUtils->LinkFrames(first, second), kSuccess);
  InterfacePtr<IHierarchy> firstItem(first, kHierarchyIID), secondItem(second, kHierarchyIID);
  // The column that holds the text is the first child of the frame item. The strand reports the
  // UID of this column, not that of the frame item.
  InterfacePtr<ITextFrameColumn> firstFrame(first.GetDataBase(), firstItem->GetChildUID(0), kTextFrameColumnIID);
  InterfacePtr<ITextFrameColumn> secondFrame(first.GetDataBase(), secondItem->GetChildUID(0), kTextFrameColumnIID);
  // A fixed capacity makes the split independent of fonts and composition: the first frame takes
  // positions 0 to 4, the second 5 to 9, and from 10 on the text is in no frame.
  firstFrame->SetCapacityOverride(5);
  secondFrame->SetCapacityOverride(5);
  const UIDRef story = textUtils->GetStory(first);
  InterfacePtr<ITextModelCmds> edit(story, kTextModelCmdsIID);
  // The dashes stand at 2, 8 and 12. Each is replaced by one variable instance below, so the
  // length stays the same and the later positions still hold while the instances go in.
  InterfacePtr<ICommand> insert(edit->InsertCmd(0, WideString("ab-cdefg-hij-k")));  // 14 characters
  ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
  InterfacePtr<IDocument> doc(made.document, kDocumentIID);
  InterfacePtr<ITextVariableTable> table(doc->GetDocWorkSpace(), kTextVariableTableIID);
  InterfacePtr<ITextVariableUtils> variables(UtilsBoss::QueryUtils<ITextVariableUtils>());
  AddVariableInfo info(kCustomTextVariableType);
  info.SetName(PMString("FN_a"));
  // The variable must be in the document's table first, since the instances refer to it by this
  // name.
  ASSERT_NE(variables->AddVariable(table, info), kInvalidUID);
  // Instances at 2 (first frame), 8 (second frame) and 12 (overset).
  for (int32 at : {2, 8, 12}) ASSERT_EQ(variables->InsertInstance(story, at, at + 1, PMString("FN_a")), kSuccess);
  const UIDRef anchored = items->CreateRectangle(made.layer, PMRect(0, 0, 10, 10));
  // An ordinary rectangle is made on the layer and then moved into the text at 4. The instance at
  // 2 stays, those at 8 and 12 become 9 and 13. Position 9 is the last one of the second frame, so
  // this also tests the edge of its range.
  InterfacePtr<ICommand> anchor(edit->InsertAnchoredObjectCmd(4, anchored));
  ASSERT_EQ(CmdUtils::ProcessCommand(anchor), kSuccess);  // the instances after it move on by one

  InterfacePtr<IItemStrand> strand(story, kItemStrandIID);
  ASSERT_TRUE(strand);
  OwnedItemDataList owned;
  // The length may reach past the end of the story; the items up to the end are still given.
  strand->CollectOwnedItems(0, 1000, &owned);
  // Fatal, since the loop below runs over the owned items and indexes the four expected entries
  // with the same number.
  ASSERT_EQ(owned.size(), 4u);
  const struct {
    int32 at;
    ClassID cls;
    UID frame;
  } expected[] = {{2, kTextVariableInstanceBoss, ::GetUID(firstFrame)},
                  {4, kSplineItemBoss, ::GetUID(firstFrame)},
                  {9, kTextVariableInstanceBoss, ::GetUID(secondFrame)},
                  {13, kTextVariableInstanceBoss, kInvalidUID}};
  for (size_t i = 0; i < owned.size(); ++i) {
    EXPECT_EQ(owned[i].fAt, expected[i].at) << i;
    EXPECT_EQ(owned[i].fClassID, expected[i].cls) << i;
    EXPECT_EQ(owned[i].fFrame, expected[i].frame) << i;
  }
  // The strand and the text model must name the same object at a position, and this holds for a
  // variable instance in overset text too.
  EXPECT_EQ(owned[3].fUID, InterfacePtr<ITextModel>(story, kTextModelIID)->GetAnchoredItem(13));
  // A range: only what lies in it; a range beyond the story or of negative length gives nothing.
  OwnedItemDataList part;
  // The second number is a length, not an end: 3 and 7 cover positions 3 to 9. So 2 and 13 stay
  // out and 9 is just inside.
  strand->CollectOwnedItems(3, 7, &part);
  ASSERT_EQ(part.size(), 2u);
  EXPECT_EQ(part[0].fAt, 4);
  EXPECT_EQ(part[1].fAt, 9);
  OwnedItemDataList none;
  // Both calls add to the same list, so the one check after them covers both.
  strand->CollectOwnedItems(100, 5, &none);
  strand->CollectOwnedItems(0, -3, &none);
  EXPECT_TRUE(none.empty());
}

}  // namespace
