// Document renaming, the paragraph style of a whole frame story, the text frames of a page by
// name, and a frame given the columns and transformation of another.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CmdUtils.h"
#include "HostIds.h"
#include "HostTest.h"
#include "ICommand.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "IGeometry.h"
#include "IHierarchy.h"
#include "IObjectStyles.h"
#include "IPageItem.h"
#include "IPageItemData.h"
#include "ISpread.h"
#include "ITextModel.h"
#include "ITextStyles.h"
#include "InterfacePtr.h"
#include "TestSupport.h"
#include "UtilsBoss.h"
#include "host/Faults.h"
#include "host/PageItemNames.h"
#include "page_builder/DocumentHelpers.h"
#include "document_helpers/TransformHelpers.h"

namespace {

// Exercises the document and frame helpers against documents made in the host, then reads the
// outcome back through the host's interfaces rather than from the helpers. Each test makes its own
// document, so names, styles and frames of one do not reach another. The small functions between
// the tests read a frame's column settings, matrix and centre, and the two copy tests take them
// before and after the call to tell a change from none. A test of a refused or partial case also
// checks what must stay as it was.
class DocumentRenameAndStyleTest : public host::HostTest {};

// The suffix starts at the first dash and keeps it: "a-b-c" gives "-b-c" and so "Brochure-b-c",
// where a search from the last dash would give "Brochure-c". A name without a dash has no suffix
// and is replaced whole.
TEST_F(DocumentRenameAndStyleTest, RenameKeepsTheSuffixFromTheFirstDash) {
  struct Case {
    const char* current;
    const char* expected;
  };
  const std::vector<Case> cases = {{"Untitled-3", "Brochure-3"}, {"Plain", "Brochure"}, {"a-b-c", "Brochure-b-c"}};
  InterfacePtr<IDocumentUtils> utils(UtilsBoss::QueryUtils<IDocumentUtils>());
  for (const Case& c : cases) {
    const UIDRef document = utils->NewDocument(100, 100, PMRect(), 1, 1, PMString(c.current));
    RenameDocumentKeepingSuffix(document, PMString("Brochure"));
    InterfacePtr<IDocument> doc(document, kDocumentIID);
    EXPECT_EQ(doc->GetName(), PMString(c.expected)) << c.current;
  }
  // An empty name is refused by the host; the document keeps its name.
  const UIDRef document = utils->NewDocument(100, 100, PMRect(), 1, 1, PMString("Keep"));
  // "Keep" has no dash, so no suffix is left to make the requested name non-empty.
  RenameDocumentKeepingSuffix(document, PMString());
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  EXPECT_EQ(doc->GetName(), PMString("Keep"));
}

TEST_F(DocumentRenameAndStyleTest, StyleAppliesToTheWholeStoryOnlyWhenItExists) {
  const host::TestDocument made = host::NewTestDocument("Styles");
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  const UIDRef frame = items->CreateTextFrame(made.layer, PMRect(0, 0, 200, 200));
  InterfacePtr<ITextUtils> text(UtilsBoss::QueryUtils<ITextUtils>());
  InterfacePtr<ITextModelCmds> commands(text->GetStory(frame), kTextModelCmdsIID);
  // The carriage return ends a paragraph, so the story has two: "one" at 0 to 2, the return at 3,
  // and "two" from 4. Position 0 then reads the first paragraph's style and position 5 the
  // second's.
  InterfacePtr<ICommand> insert(commands->InsertCmd(0, WideString("one\rtwo")));
  ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
  InterfacePtr<IDocument> doc(made.document, kDocumentIID);
  InterfacePtr<IStyleGroupManager> styles(doc->GetDocWorkSpace(), kParaStyleGroupManagerIID);
  InterfacePtr<ICommand> create(CmdUtils::CreateCommand(kCreateParaStyleCmdBoss));
  InterfacePtr<INewStyleCmdData> data(create, kNewStyleCmdDataIID);
  // The style's data must be set before the command is processed; the new style goes under the
  // root style.
  data->SetStyleInfo(styles->GetRootStyleUID(), kInvalidUID, PMString("Body"), 1, 0);
  create->SetItemList(UIDList(doc->GetDocWorkSpace()));
  ASSERT_EQ(CmdUtils::ProcessCommand(create), kSuccess);
  // Counted after "Body" is made, so that any growth later can only come from applying the missing
  // style.
  const int32 count = styles->GetStyleCount();

  InterfacePtr<ITextModel> model(text->GetStory(frame), kTextModelIID);
  // The missing name goes first, while neither paragraph has been given "Body"; the unchanged
  // count shows that no style is created for an unknown name.
  ApplyStyleToFrameStory(frame, PMString("Missing"));
  EXPECT_EQ(styles->GetStyleCount(), count);
  EXPECT_NE(model->GetParagraphStyleAt(5), PMString("Missing"));
  ApplyStyleToFrameStory(frame, PMString("Body"));
  EXPECT_EQ(model->GetParagraphStyleAt(0), PMString("Body"));
  EXPECT_EQ(model->GetParagraphStyleAt(5), PMString("Body"));
}

// The column settings of a text frame item's frame.
ITextColumnSizer* QueryColumns(const UIDRef& frame) {
  // The settings are read from the item's first child, not from the item itself, so the item must
  // have a hierarchy with at least one child. Callers hand the returned pointer to an
  // InterfacePtr.
  InterfacePtr<IHierarchy> hierarchy(frame, kHierarchyIID);
  return static_cast<ITextColumnSizer*>(
      InstantiateUIDRef(UIDRef(frame.GetDataBase(), hierarchy->GetChildUID(0)), kTextColumnSizerIID));
}

// Maps the item's own coordinates to its parent's; the item must have a geometry.
PMMatrix MatrixOf(const UIDRef& item) {
  InterfacePtr<IGeometry> geometry(item, kGeometryIID);
  return geometry->GetInnerToParentMatrix();
}

// Taken from the pasteboard bounds, so centres read before and after a transformation can be
// compared directly.
PMPoint CentreOf(const UIDRef& item) {
  InterfacePtr<IGeometry> geometry(item, kGeometryIID);
  return geometry->GetBoundsInPasteboard().GetPoint(PMRect::kCenter);
}

TEST_F(DocumentRenameAndStyleTest, TextFramesOfAPageAreCollectedByNameIgnoringCase) {
  const host::TestDocument made = host::NewTestDocument("Named", 2, 2);
  InterfacePtr<ISpread> spread(made.spread, kSpreadIID);
  InterfacePtr<IPage> second(UIDRef(made.spread.GetDataBase(), spread->GetNthPageUID(1)), kPageIID);
  // Both pages are measured in the spread's coordinates, so that one helper can place frames on
  // either page.
  const PMRect left = InterfacePtr<IPage>(made.page, kPageIID)->GetBoundsInSpread();
  const PMRect right = second->GetBoundsInSpread();
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  // A frame 100 wide and 50 high, 50 in from the page's left edge and y below its top. The y
  // values on the left page are 100 apart, so the frames there do not overlap.
  const auto at = [](const PMRect& page, PMReal y) {
    return PMRect(page.Left() + 50, page.Top() + y, page.Left() + 150, page.Top() + y + 50);
  };
  const auto named = [](const UIDRef& item, const char* name) {
    EXPECT_TRUE(host::SetPageItemName(item, PMString(name)));
    return item;
  };
  const UIDRef main = named(items->CreateTextFrame(made.layer, at(left, 50)), "Main");
  const UIDRef lower = named(items->CreateTextFrame(made.layer, at(left, 150)), "main");
  named(items->CreateGraphicFrame(made.layer, at(left, 250)), "Main");     // no text frame
  // Starts with "Main" but must be missing from the "MAIN" case: the whole name has to match, not
  // its beginning.
  const UIDRef other = named(items->CreateTextFrame(made.layer, at(left, 350)), "Main text");
  const UIDRef onRight = named(items->CreateTextFrame(made.layer, at(right, 50)), "MAIN");
  // Left without a name, it is what a search for the empty name must find.
  const UIDRef unnamed = items->CreateTextFrame(made.layer, at(left, 450));

  struct Case {
    int16 page;
    const char* name;
    std::vector<UID> expected;
  };
  const std::vector<Case> cases = {
      {0, "MAIN", {main.GetUID(), lower.GetUID()}},
      {1, "main", {onRight.GetUID()}},
      {0, "main TEXT", {other.GetUID()}},
      {0, "Nothing", {}},
      {0, "", {unnamed.GetUID()}},
      {2, "Main", {}},  // no such page
  };
  // The lists are compared in order, so "MAIN" on page 0 must give the upper frame before the
  // lower one. The database is checked for empty results too, including the page index past the
  // last.
  for (const Case& c : cases) {
    const UIDList found = CollectPageItemsMatching(made.spread, c.page, PMString(c.name));
    EXPECT_EQ(found.GetDataBase(), made.spread.GetDataBase());
    std::vector<UID> uids;
    for (int32 i = 0; i < found.Length(); ++i) uids.push_back(found[i]);
    EXPECT_EQ(uids, c.expected) << c.page << " " << c.name;
  }
  // What is no spread has no items.
  EXPECT_TRUE(CollectPageItemsMatching(made.page, 0, PMString("Main")).IsEmpty());
}

TEST_F(DocumentRenameAndStyleTest, AFrameTakesTheColumnsAndTransformationOfAnother) {
  struct Case {
    const char* what;
    PMReal rotation, skew, scaleX, scaleY;
  };
  // Transformations made by the user-level helpers, each read back from the source and given to a
  // new frame: the new frame's matrix has the source's linear part.
  const std::vector<Case> cases = {
      {"rotated 15, scaled half", 15, 0, 0.5, 0.5},
      {"untransformed", 0, 0, 1, 1},
      {"skewed 10", 0, 10, 1, 1},
      {"skewed -10, rotated -120", -120, -10, 1, 1},
      {"everything", 33, 25, 1.5, 0.75},
      {"flipped", 0, 0, -1, 1},
  };
  const host::TestDocument made = host::NewTestDocument("Transforms");
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  for (const Case& c : cases) {
    // Three columns and a gutter of 24 are given to the source alone; the target is created
    // without a column count.
    const UIDRef source = items->CreateTextFrame(made.layer, PMRect(100, 100, 300, 200), 3);
    InterfacePtr<ITextColumnSizer>(QueryColumns(source))->SetGutter(24);
    // The centre is read anew for each step, and the steps run in the order rotate, skew, scale;
    // changing the order can change the resulting matrix.
    RotatePageItem(source, CentreOf(source), c.rotation);
    SkewPageItem(source, CentreOf(source), c.skew);
    ScalePageItem(source, CentreOf(source), c.scaleX, c.scaleY);
    const UIDRef target = items->CreateTextFrame(made.layer, PMRect(300, 400, 500, 500));
    // Must be read before the copy, as it is the reference for the check that the target stays in
    // place.
    const PMPoint centre = CentreOf(target);

    CopyFrameColumnsAndTransform(source, target);
    InterfacePtr<ITextColumnSizer> columns(QueryColumns(target));
    EXPECT_EQ(columns->GetNumberOfColumns(), 3) << c.what;
    EXPECT_EQ(double(columns->GetGutter()), 24.0) << c.what;
    // Only A to D are compared: the frames lie in different places, so their translations differ.
    const PMMatrix want = MatrixOf(source);
    const PMMatrix got = MatrixOf(target);
    EXPECT_NEAR(double(got.A()), double(want.A()), 1e-9) << c.what;
    EXPECT_NEAR(double(got.B()), double(want.B()), 1e-9) << c.what;
    EXPECT_NEAR(double(got.C()), double(want.C()), 1e-9) << c.what;
    EXPECT_NEAR(double(got.D()), double(want.D()), 1e-9) << c.what;
    // Turned, skewed and scaled about its own centre.
    EXPECT_NEAR(double(CentreOf(target).X()), double(centre.X()), 1e-9) << c.what;
    EXPECT_NEAR(double(CentreOf(target).Y()), double(centre.Y()), 1e-9) << c.what;
  }
}

TEST_F(DocumentRenameAndStyleTest, WithoutTransformDataOnlyTheColumnsAreCopied) {
  const host::TestDocument made = host::NewTestDocument("Columns");
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  const UIDRef source = items->CreateTextFrame(made.layer, PMRect(100, 100, 300, 200), 2);
  // The rotation makes a wrongly copied transformation visible in the target's matrix.
  RotatePageItem(source, CentreOf(source), 30);
  const UIDRef target = items->CreateTextFrame(made.layer, PMRect(300, 400, 500, 500));
  const UIDRef graphic = items->CreateGraphicFrame(made.layer, PMRect(300, 400, 500, 500));

  // Not a text frame on either side: nothing changes.
  const PMMatrix graphicBefore = MatrixOf(graphic);
  CopyFrameColumnsAndTransform(graphic, target);
  CopyFrameColumnsAndTransform(source, graphic);
  EXPECT_EQ(InterfacePtr<ITextColumnSizer>(QueryColumns(target))->GetNumberOfColumns(), 1);
  EXPECT_TRUE(MatrixOf(graphic) == graphicBefore);
  // The expected matrix takes the target's own translation, so this checks only that its linear
  // part is still the identity.
  EXPECT_TRUE(MatrixOf(target) == PMMatrix(1, 0, 0, 1, MatrixOf(target).Tx(), MatrixOf(target).Ty()));

  // The source keeps its columns but loses its transform data. The target still has one column
  // here, so a count of 2 afterwards shows that the columns were copied, while the equal matrix
  // shows that nothing else moved it.
  host::RemoveInterface(source, kTransformDataIID);
  const PMMatrix before = MatrixOf(target);
  CopyFrameColumnsAndTransform(source, target);
  EXPECT_EQ(InterfacePtr<ITextColumnSizer>(QueryColumns(target))->GetNumberOfColumns(), 2);
  EXPECT_TRUE(MatrixOf(target) == before);
}

}  // namespace
