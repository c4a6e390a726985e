// Swatches and colours, units, placed images with links and fitting, the layout selection and
// its suites, the text cursor.
#include <gtest/gtest.h>


#include "CPMUnknown.h"
#include "CmdUtils.h"
#include "HostIds.h"
#include "HostTest.h"
#include "TestSupport.h"
#include "IColor.h"
#include "IDataBase.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "IGeometry.h"
#include "ILayer.h"
#include "ILink.h"
#include "IPageItem.h"
#include "ISelection.h"
#include "ISession.h"
#include "ISpread.h"
#include "ITextModel.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "host/Faults.h"
#include "host/Journal.h"
#include "host/ObjectModel.h"
#include "host/Session.h"

namespace {

// Runs the host's colour, unit, image and selection services against a new document built before
// each test. Changes go in through commands or utility interfaces, and results are read back
// through interfaces queried on the same UIDs, so the checks see stored state as well as return
// codes. Steps within a test build on each other: a later count, rectangle or link state depends
// on the edits above it. Image files are written under the test's file root, and the selection
// test adds its own interface to the object model before it asks for suites.
class ResourcesTest : public host::HostTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first, since the document below is made in the host it prepares.
    HostTest::SetUp();
    const host::TestDocument made = host::NewTestDocument("R");
    fDoc = made.document;
    fLayer = made.layer;
  }
  // A PNG header of the size (enough for the size reader).
  std::string Png(const char* name, uint32 width, uint32 height) {
    // Writing the same name again replaces the file on disk, which the link test uses to make an
    // image change its size.
    return host::WriteImageFile(FileRootPath() + "/" + name, host::TestImage::kPng, width, height);
  }
  UIDRef fDoc, fLayer;
};

// Returns the UID of the new colour, or kInvalidUID when the command is refused. A null name
// leaves the command's string data unset, which gives a colour without a swatch name.
UID NewColor(const UIDRef& doc, const char* name, int32 space, K2Vector<PMReal> components) {
  InterfacePtr<IDocument> document(doc, kDocumentIID);
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kNewColorCmdBoss));
  // The target workspace is passed as UID data here; the item list is left for the command's
  // result.
  InterfacePtr<IUIDData>(command, kUIDDataIID)->Set(document->GetDocWorkSpace());
  if (name) InterfacePtr<IStringData>(command, kStringDataIID)->Set(name);
  InterfacePtr<IColorData>(command, kColorDataIID)->SetColorData(space, components);
  if (CmdUtils::ProcessCommand(command) != kSuccess) return kInvalidUID;
  // The new UID can be read from the item list only after the command has succeeded, hence the
  // early return above.
  return command->GetItemList()->At(0);
}

TEST_F(ResourcesTest, SwatchListFindsAddsAndEditsColours) {
  InterfacePtr<IDocument> document(fDoc, kDocumentIID);
  InterfacePtr<ISwatchList> swatches(document->GetDocWorkSpace(), kSwatchListIID);
  ASSERT_TRUE(swatches);
  // The count of 4 is the baseline for the later check: one named colour raises it to 5.
  EXPECT_EQ(swatches->GetSwatchCount(), 4);
  const UID black = swatches->FindSwatch("Black");
  ASSERT_NE(black, kInvalidUID);
  InterfacePtr<IColorData> blackColor(fDoc.GetDataBase(), black, kColorDataIID);
  EXPECT_EQ(blackColor->GetColorSpace(), IColorData::kCMYK);
  // Components are fractions in the order c, m, y, k, so index 3 is the black part and 1.0 is full
  // ink.
  EXPECT_EQ(blackColor->GetColorData()[3], 1.0);

  // The name gives percentages and the data gives fractions: c=10 is 0.1.
  const UID named = NewColor(fDoc, "c=10;m=0;y=0;k=0;", IColorData::kCMYK, {0.1, 0, 0, 0});
  ASSERT_NE(named, kInvalidUID);
  EXPECT_EQ(swatches->FindSwatch("c=10;m=0;y=0;k=0;"), named);
  const UID unnamed = NewColor(fDoc, nullptr, IColorData::kRGB, {1, 0.5, 0});
  ASSERT_NE(unnamed, kInvalidUID);
  EXPECT_EQ(swatches->GetSwatchCount(), 5);  // the unnamed colour is in no list
  InterfacePtr<IColorData> rgb(fDoc.GetDataBase(), unnamed, kColorDataIID);
  EXPECT_EQ(rgb->GetColorSpace(), IColorData::kRGB);
  EXPECT_EQ(rgb->GetColorData()[1], 0.5);
  EXPECT_EQ(NewColor(fDoc, "Black", IColorData::kRGB, {0, 0, 0}), kInvalidUID);  // names are unique

  InterfacePtr<ICommand> edit(CmdUtils::CreateCommand(kEditSwatchCmdBoss));
  // The edit replaces the colour space together with the components: three RGB values take the
  // place of four CMYK ones, under the same UID.
  InterfacePtr<IColorData>(edit, kColorDataIID)->SetColorData(IColorData::kRGB, {0.2, 0.2, 0.2});
  edit->SetItemList(UIDList(UIDRef(fDoc.GetDataBase(), named)));
  ASSERT_EQ(CmdUtils::ProcessCommand(edit), kSuccess);
  InterfacePtr<IColorData> edited(fDoc.GetDataBase(), named, kColorDataIID);
  EXPECT_EQ(edited->GetColorSpace(), IColorData::kRGB);

  // Swatches and colours survive the document file.
  InterfacePtr<IDocumentUtils> docs(UtilsBoss::QueryUtils<IDocumentUtils>());
  const IDFile file(PMString((FileRootPath() + "/d.xml").c_str()));
  ASSERT_EQ(docs->SaveDocument(fDoc, file), kSuccess);
  // The first document is still open, so the checks below go through the copy's own database.
  const UIDRef copy = docs->OpenDocument(file);
  InterfacePtr<IDocument> copyDoc(copy, kDocumentIID);
  InterfacePtr<ISwatchList> copySwatches(copyDoc->GetDocWorkSpace(), kSwatchListIID);
  // Comparing with the UID from the first document shows that UIDs are kept through save and open.
  // The next check does the same for the unnamed colour, which no swatch list could find.
  EXPECT_EQ(copySwatches->FindSwatch("c=10;m=0;y=0;k=0;"), named);
  EXPECT_EQ(InterfacePtr<IColorData>(copy.GetDataBase(), unnamed, kColorDataIID)->GetColorData()[0], 1.0);
}

TEST_F(ResourcesTest, MillimetreUnitAndMissingService) {
  InterfacePtr<IMeasurementSystem> system(GetExecutionContextSession(), kMeasurementSystemIID);
  ASSERT_TRUE(system);
  // Location gives an index for QueryUnitOfMeasure, or -1 for a class that is not a registered
  // unit.
  const int32 at = system->Location(kMillimetreUnitBoss);
  ASSERT_GE(at, 0);
  InterfacePtr<IUnitOfMeasure> mm(system->QueryUnitOfMeasure(at));
  ASSERT_TRUE(mm);
  // There are 72 points in an inch of 25.4 mm, so 10 mm is 720 / 25.4 = 28.3464566929 points.
  EXPECT_NEAR(mm->UnitsToPoints(10), 28.3464566929, 1e-9);
  // The tolerance is wider because the input is rounded: 28.3465 is about 0.00004 points too
  // large, which is about 0.000015 mm.
  EXPECT_NEAR(mm->PointsToUnits(28.3465), 10.0, 1e-4);
  EXPECT_EQ(system->Location(ClassID(12345)), -1);

  // With the interface gone from the class, the index found earlier yields a null unit. Removing
  // the measurement system from the session object then makes that query null as well.
  host::RemoveInterfaceFromClass(kMillimetreUnitBoss, kUnitOfMeasureIID);
  EXPECT_FALSE(InterfacePtr<IUnitOfMeasure>(system->QueryUnitOfMeasure(at)));
  host::RemoveInterface(GetExecutionContextSession(), kMeasurementSystemIID);
  EXPECT_FALSE(InterfacePtr<IMeasurementSystem>(GetExecutionContextSession(), kMeasurementSystemIID));
}

TEST_F(ResourcesTest, PlacedImageHasItsSizeLinkAndFittings) {
  const std::string path = Png("a.png", 200, 100);
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  const UIDRef frame = items->CreateGraphicFrame(fLayer, PMRect(0, 0, 100, 100));
  InterfacePtr<IFrameContentUtils> fit(UtilsBoss::QueryUtils<IFrameContentUtils>());
  EXPECT_FALSE(fit->CanFit(UIDList(frame)));  // empty
  const UIDRef image = items->PlaceImage(frame, IDFile(PMString(path.c_str())));
  ASSERT_TRUE(image.IsValid());
  EXPECT_TRUE(fit->CanFit(UIDList(frame)));
  InterfacePtr<IPageItemKind> kind(frame, kPageItemKindIID);
  EXPECT_EQ(kind->GetKind(), IPageItemKind::kGraphicFrame);
  InterfacePtr<IImageItem> img(image, kImageItemIID);
  // The natural bounds start at the origin and take the pixel size from the header one to one.
  EXPECT_EQ(img->GetNaturalBounds(), PMRect(0, 0, 200, 100));
  InterfacePtr<ILinkObject> links(image, kLinkObjectIID);
  ASSERT_EQ(links->GetLinkCount(), 1);
  InterfacePtr<ILinkManager> manager(fDoc, kLinkManagerIID);
  const UID link = links->GetNthLinkUID(0);
  InterfacePtr<ILink> l(fDoc.GetDataBase(), link, kLinkIID);
  InterfacePtr<IURIUtils> uris(UtilsBoss::QueryUtils<IURIUtils>());
  // The expected URI is made from the same path by the same utility, so the check does not depend
  // on how a URI is spelled.
  EXPECT_EQ(manager->GetResourceURI(l->GetResource()), uris->IDFileToURI(IDFile(PMString(path.c_str()))));
  EXPECT_EQ(manager->GetResourceState(l->GetResource()), ILinkManager::kNormal);

  // Fit content proportionally: 200 x 100 into 100 x 100 -> 100 x 50, centred.
  ASSERT_EQ(fit->FitContentPropToFrame(UIDList(frame)), kSuccess);
  InterfacePtr<IGeometry> g(image, kGeometryIID);
  // The parent's origin is the centre of the frame. The scale is the smaller of 100/200 and
  // 100/100, so 0.5 gives 100 x 50.
  EXPECT_EQ(g->GetBoundsInParent(), PMRect(-50, -25, 50, 25));
  ASSERT_EQ(fit->FillFrameProp(UIDList(frame)), kSuccess);
  // Filling takes the larger of the two ratios, 1, so the image is 200 x 100 and overhangs the
  // frame on the left and right.
  EXPECT_EQ(g->GetBoundsInParent(), PMRect(-100, -50, 100, 50));
  ASSERT_EQ(fit->FitFrameToContent(UIDList(frame)), kSuccess);
  InterfacePtr<IGeometry> fg(frame, kGeometryIID);
  // The frame takes over the rectangle the image had after filling, so this result depends on the
  // order of the fits.
  EXPECT_EQ(fg->GetPathBoundingBox(), PMRect(-100, -50, 100, 50));

  // The file grows: update in place reads it again; relink points at another file.
  Png("a.png", 300, 30);
  InterfacePtr<ILinkUtils> update(UtilsBoss::QueryUtils<ILinkUtils>());
  ASSERT_EQ(update->UpdateLink(UIDRef(fDoc.GetDataBase(), link)), kSuccess);
  // The same image interface reports the new size, so the update changes the item in place.
  EXPECT_EQ(img->GetNaturalBounds(), PMRect(0, 0, 300, 30));
  const std::string other = Png("b.png", 10, 20);
  InterfacePtr<ILinkRelinkUtils> relink(UtilsBoss::QueryUtils<ILinkRelinkUtils>());
  ASSERT_EQ(relink->RelinkLink(UIDRef(fDoc.GetDataBase(), link), uris->IDFileToURI(IDFile(PMString(other.c_str())))),
            kSuccess);
  EXPECT_EQ(img->GetFile().GetSysPath(), other);
  EXPECT_EQ(img->GetNaturalBounds(), PMRect(0, 0, 10, 20));
  // A target that does not exist is refused with an error code.
  EXPECT_NE(relink->RelinkLink(UIDRef(fDoc.GetDataBase(), link), "file:///nowhere.png"), kSuccess);
  // A JPEG's size comes from its first frame header, after the segments before it.
  const std::string jpeg = host::WriteImageFile(FileRootPath() + "/c.jpg", host::TestImage::kJpeg, 64, 48);
  ASSERT_EQ(relink->RelinkLink(UIDRef(fDoc.GetDataBase(), link), uris->IDFileToURI(IDFile(PMString(jpeg.c_str())))),
            kSuccess);
  EXPECT_EQ(img->GetNaturalBounds(), PMRect(0, 0, 64, 48));
  // The link goes back to b.png so that deleting that file below leaves the link without its
  // target.
  ASSERT_EQ(relink->RelinkLink(UIDRef(fDoc.GetDataBase(), link), uris->IDFileToURI(IDFile(PMString(other.c_str())))),
            kSuccess);
  std::remove(other.c_str());
  EXPECT_EQ(manager->GetResourceState(link), ILinkManager::kMissing);

  // One entry for each of the three fitting calls above.
  EXPECT_EQ(host::GetJournal().OfClass(kFitFrameCmdBoss).size(), 3u);
  // RelinkLink is called four times above, counting the refused call. A relink added to this test
  // changes the number.
  EXPECT_EQ(host::GetJournal().OfClass(kRelinkCmdBoss).size(), 4u);
}

// A suite of a plug-in: the concrete side answers the layout selection's items.
class ITestSuite : public IPMUnknown {
 public:
  // The same number is used to add the interface to the selection boss and to query it, so the
  // three places must agree.
  enum { kDefaultIID = 0x149701 };
  virtual int32 Count() const = 0;
};
class TestSuiteCSB : public CPMUnknown<ITestSuite> {
 public:
  using CPMUnknown::CPMUnknown;
  // Reads the selection through another interface on the same boss. The -1 marks a boss without
  // selected items, which keeps it apart from an empty selection's 0.
  int32 Count() const override {
    InterfacePtr<ISelectedItems> items(this, kSelectedItemsIID);
    return items ? items->GetItems(1, 0).Length() : -1;
  }
};

TEST_F(ResourcesTest, LayoutSelectionAndConcreteSuites) {
  host::ObjectModel* model = host::CurrentObjectModel();
  // The implementation has to be registered before the next line can attach its ID to the layout
  // selection boss.
  ASSERT_TRUE(host::RegisterHostImpl<TestSuiteCSB>(*model, ImplementationID(0x149709)));
  model->AddInterfaces(kLayoutSelectionBoss, {{PMIID(0x149701), ImplementationID(0x149709)}});

  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  const UIDRef a = items->CreateRectangle(fLayer, PMRect(0, 0, 10, 10));
  const UIDRef b = items->CreateRectangle(fLayer, PMRect(0, 0, 10, 10));
  InterfacePtr<ISelectionUtils> utils(UtilsBoss::QueryUtils<ISelectionUtils>());
  // The cast is unchecked, so the interface ID must belong to the type named in it.
  InterfacePtr<ILayoutSelectionSuite> layout(static_cast<ILayoutSelectionSuite*>(utils->QuerySuite(kLayoutSelectionSuiteIID)));
  ASSERT_TRUE(layout);
  UIDList both(fDoc.GetDataBase());
  // The second rectangle goes in first, so the check of item 0 below can tell selection order from
  // creation order.
  both.Append(b.GetUID());
  both.Append(a.GetUID());
  layout->SelectPageItems(both, ILayoutSelectionSuite::kReplace, ILayoutSelectionSuite::kScrollIntoView);
  EXPECT_EQ(layout->GetLastScrollMode(), 2);

  InterfacePtr<IConcreteSuites> concrete(static_cast<IConcreteSuites*>(utils->QuerySuite(kConcreteSuitesIID)));
  K2Vector<IPMUnknown*> suites = concrete->QueryConcreteSuites(PMIID(0x149701));
  ASSERT_EQ(suites.size(), 1u);
  EXPECT_EQ(static_cast<ITestSuite*>(suites[0])->Count(), 2);
  // This pointer holds its own reference, so it stays usable after the suite is released, and it
  // shows later selection changes without a new query.
  InterfacePtr<ISelectedItems> selected(suites[0], kSelectedItemsIID);
  EXPECT_EQ(selected->GetItems(1, 0).At(0), b.GetUID());
  // The vector holds raw pointers whose references belong to the caller.
  suites[0]->Release();

  // Deleted items leave the selection; deselect all empties it.
  items->Delete(UIDList(a));
  EXPECT_EQ(selected->GetItems(1, 0).Length(), 1);
  utils->GetActiveSelection()->DeselectAll();
  EXPECT_EQ(selected->GetItems(1, 0).Length(), 0);

  // The text cursor.
  const UIDRef frame = items->CreateTextFrame(fLayer, PMRect(0, 0, 100, 100));
  InterfacePtr<ITextUtils> text(UtilsBoss::QueryUtils<ITextUtils>());
  InterfacePtr<ITextSelection> cursor(static_cast<ITextSelection*>(utils->QuerySuite(kTextSelectionIID)));
  // Position 5 lies past the end of a story without text.
  cursor->SetTextSelection(text->GetStory(frame), 5);
  EXPECT_EQ(cursor->GetStory(), text->GetStory(frame));
  EXPECT_EQ(cursor->GetPosition(), 0);  // clamped to the empty story

  // Without a front document there is no concrete suite.
  InterfacePtr<IDocumentUtils> docs(UtilsBoss::QueryUtils<IDocumentUtils>());
  // Closing comes last because the steps above need fDoc open.
  ASSERT_EQ(docs->CloseDocument(fDoc), kSuccess);
  EXPECT_TRUE(concrete->QueryConcreteSuites(PMIID(0x149701)).empty());
}

}  // namespace
