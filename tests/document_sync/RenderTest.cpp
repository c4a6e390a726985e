// Renders from the loopback content server's rendered XML into the front document of the linked
// pages fixture: the page, pages and item renders, the page-item refresh and the text-frame fill;
// what a failed fetch or an empty rendition leaves; groups that survive or dissolve; the document
// given rather than the one in front.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "IDocumentCommands.h"
#include "IHierarchy.h"
#include "IXMLElement.h"
#include "document_sync/LinkedPages.h"
#include "document_helpers/PageItemKind.h"
#include "document_helpers/PageItemTags.h"
#include "document_sync/Render.h"
#include "tests/document_sync/LinkedPagesFixture.h"
#include "IGroupItemUtils.h"
#include "page_builder/StoryText.h"
#include "item_trees/TreeQueries.h"
#include "CmdUtils.h"
#include "FileUtils.h"
#include "host/Locale.h"
#include "host/Scripts.h"
#include "item_trees/PanelServerAccess.h"
#include "service_client/ServiceClient.h"
#include "item_trees/PageItemCollections.h"
#include "tests/StoryReading.h"

namespace {

using qvtest::StoryText;
using qvtest::StyleAt;

class RenderTest : public LinkedPagesFixture {
 protected:
  void SetUp() override {
    LinkedPagesFixture::SetUp();
    fLayer = ParentOf(fTitle);
  }
  void TearDown() override {
    host::SetLocaleFeatureSet(host::kLayoutHostFeatureSet);
    LinkedPagesFixture::TearDown();
  }
  std::string FileUrl(const std::string& name) { return server->Url() + "quillworks/files/renditions/" + name; }
  // BuildPublishXml for the item answers the URL of the rendition file (every time).
  void ServeRendition(const std::string& itemId, const std::string& file) {
    server->Script(R"({"op": "BuildPublishXml", "times": -1, "match": {"itemID": ")" + itemId +
                   R"("}, "reply": {"BuildPublishXmlResult": ")" + FileUrl(file) + R"("}})");
  }
  static bool Exists(const UIDRef& item) {
    InterfacePtr<IHierarchy> hierarchy(item, kHierarchyIID);
    return hierarchy != nullptr;
  }
  static UID ParentOf(const UIDRef& item) {
    InterfacePtr<IHierarchy> hierarchy(item, kHierarchyIID);
    return hierarchy ? hierarchy->GetParentUID() : kInvalidUID;
  }
  static int32 ChildCount(const UIDRef& item) {
    InterfacePtr<IHierarchy> hierarchy(item, kHierarchyIID);
    return hierarchy ? hierarchy->GetChildCount() : -1;
  }
  // The page items of the document linked to the id.
  UIDList Linked(const std::string& id) const { return FindLinkedPageItems(fDoc, PMString(id.c_str())); }
  // The one item linked to the id (a test failure otherwise).
  UIDRef OneLinked(const std::string& id) const {
    const UIDList items = Linked(id);
    EXPECT_EQ(items.Length(), 1) << id;
    return items.Length() == 1 ? items.GetRef(0) : UIDRef();
  }
  // The tags of the elements below the document's XML root, in order.
  std::vector<std::string> XmlRootChildren() const {
    std::vector<std::string> tags;
    InterfacePtr<IXMLUtils> utils(UtilsBoss::QueryUtils<IXMLUtils>());
    InterfacePtr<IIDXMLElement> root(utils->GetRootElement(fDoc.GetDataBase()).Instantiate());
    for (int32 i = 0; root && i < root->GetChildCount(); ++i) {
      InterfacePtr<IIDXMLElement> child(root->GetNthChild(i).Instantiate());
      tags.push_back(child ? Str(PMString(child->GetTagString())) : "?");
    }
    return tags;
  }
  // The text in a paragraph style of the document (made when missing).
  static void InsertText(const UIDRef& frame, const char* text, const char* style) {
    ASSERT_GT(InsertParagraphText(StoryOf(frame), WideString(style), WideString(text)), 0);
  }
  static std::string Warning() { return "warning " kFolionetStringPrefix "kRenditionNotAvailableStringKey"; }
  // The renders a rendition file is tried with: the page render of page-cover, the pages render of
  // doc-brochure-pages and the item render of page-cover (which gives no answer: false).
  static bool RenderCoverPage() {
    return RenderPageFromServer(PMString("page-cover"), ItemTree::kProjectTree);
  }
  static bool RenderAllPages() {
    return RenderPagesOfItemFromServer(PMString("doc-brochure-pages"), ItemTree::kProjectTree);
  }
  static bool RenderItemsOfCover() {
    RenderItemIntoDocument(PMString("page-cover"), ItemTree::kProjectTree);
    return false;
  }
  // Serves the text as the rendition of every BuildPublishXml, runs the render and checks that it
  // answered false, showed the one warning and left the document's items, pages and XML as they
  // were.
  void ExpectRenditionChangesNothing(const std::string& name, const std::string& xml,
                                     const std::function<bool()>& render, const std::string& warning) {
    const std::vector<std::string> xmlBefore = XmlRootChildren();
    // The reset ends the session: the user logs in again, so that the tree reads the server.
    server->Reset();
    ASSERT_EQ(GetPanelServiceClient()->LogIn(PMString("demo-password")).value(), kTrue);
    server->Script(R"({"op": "BuildPublishXml", "times": -1, "reply": {"BuildPublishXmlResult": ")" + FileUrl(name) +
                   R"("}})");
    server->Script(R"({"path": "/quillworks/files/renditions/)" + name + R"(", "times": -1, "http_status": 200, "raw": )" +
                   qvtest::Json::Quote(xml) + "}");
    const size_t from = JournalSize();
    EXPECT_FALSE(render());
    for (const UIDRef& old : {fTitle, fRect, fEllipse, fGroup, fOffer, fThird}) EXPECT_TRUE(Exists(old));
    EXPECT_EQ(OnPage(0).Length(), 3);
    EXPECT_EQ(OnPage(1).Length(), 1);
    EXPECT_EQ(PageCount(), 3);
    EXPECT_EQ(Alerts(from), std::vector<std::string>{warning});
    EXPECT_EQ(XmlRootChildren(), xmlBefore);
  }
  // The main panel's project tree rooted at the item, its children loaded from the demo data.
  void RootTreeAt(const char* id) {
    Model()->SetRoot(PMString(id), kFalse, kFalse, kProjectTreeKind);
    EXPECT_GT(GetNodeChildCount(PMString(id), ItemTree::kProjectTree), 0);
  }

  // The item render of page-cover (its children frame-cover-title and frame-cover-photo) from
  // page-cover-items.xml, after the item is linked to the id.
  void RenderCoverItems(const UIDRef& item, const char* id) {
    RootTreeAt("page-cover");
    ServeRendition("page-cover", "page-cover-items.xml");
    SetPageItemTag(item, "QuorvaneID", id);
    RenderItemIntoDocument(PMString("page-cover"), ItemTree::kProjectTree);
  }

  // The spread layer of the first spread that the fixture's items lie on (a render may add the
  // layer "Default" on top of it).
  UID fLayer;
};

TEST_F(RenderTest, PageRenderReplacesTheItemsOfTheLinkedPageOnly) {
  const std::vector<std::string> xmlBefore = XmlRootChildren();
  EXPECT_TRUE(RenderPageFromServer(PMString("page-cover"), ItemTree::kProjectTree));
  for (const UIDRef& old : {fTitle, fRect, fEllipse, fGroup}) EXPECT_FALSE(Exists(old));
  const UIDRef title = OneLinked("frame-cover-title");
  const UIDRef photo = OneLinked("frame-cover-photo");
  // As the server holds them: the title with its static text, the photo with its image.
  EXPECT_EQ(GetPageItemKind(title), PMString("P_TextFrame"));
  EXPECT_EQ(StoryText(title), "Spring chairs\rfrom the new collection\r");
  EXPECT_EQ(GetPageItemKind(photo), PMString("P_ImageFrame"));
  EXPECT_EQ(OnPage(0).Length(), 2);
  // The other pages and the page count stay; the temporary "Pages" element is gone.
  EXPECT_TRUE(Exists(fOffer));
  EXPECT_TRUE(Exists(fThird));
  EXPECT_EQ(PageCount(), 3);
  EXPECT_EQ(XmlRootChildren(), xmlBefore);
}

TEST_F(RenderTest, PagesRenderRebuildsEveryLinkedPageBelowTheNode) {
  RootTreeAt("doc-brochure-pages");
  EXPECT_TRUE(RenderPagesOfItemFromServer(PMString("doc-brochure-pages"), ItemTree::kProjectTree));
  for (const UIDRef& old : {fTitle, fRect, fEllipse, fOffer}) EXPECT_FALSE(Exists(old));
  EXPECT_EQ(StoryText(OneLinked("frame-cover-title")), "Spring chairs\rfrom the new collection\r");
  // Page 2's snippet holds no frame on the server: the page is left without items.
  EXPECT_EQ(OnPage(1).Length(), 0);
  // Page 3 shares page-2's id but is not its linked page.
  EXPECT_TRUE(Exists(fThird));
  EXPECT_EQ(PageCount(), 3);
}

// A fetch that fails in any way, or a rendition without content, keeps everything the document
// held and says so: the server's refusal or empty answer as no content, a fetch that went
// unanswered or found the session ended by that cause.
TEST_F(RenderTest, AFailedFetchOrAnEmptyRenditionKeepsTheOldContent) {
  RootTreeAt("page-cover");
  const struct {
    const char* what;
    const char* script;  // for BuildPublishXml of any item; "" for the empty rendition
    std::string told;
  } failures[] = {
      {"fault", R"({"op": "BuildPublishXml", "times": -1, "fault": {"code": "Receiver", "reason": "down"}})",
       Warning()},
      {"no rendition", R"({"op": "BuildPublishXml", "times": -1, "reply": {"BuildPublishXmlResult": ""}})",
       Warning()},
      {"dropped", R"({"op": "BuildPublishXml", "times": -1, "drop": true})",
       "error " kFolionetStringPrefix "kServerUnansweredStringKey"},
      {"session ended",
       R"({"op": "BuildPublishXml", "times": -1, "fault": {"code": "Sender", "subcode": "ns1:NotLoggedIn", "reason": "not logged in"}})",
       "error " kFolionetStringPrefix "kSessionEndedStringKey"},
      {"empty rendition", "", Warning()},
  };
  const struct {
    const char* what;
    std::function<void()> render;
  } renders[] = {
      {"page", [] { EXPECT_FALSE(RenderPageFromServer(PMString("page-cover"), ItemTree::kProjectTree)); }},
      {"pages",
       [] {
         EXPECT_FALSE(RenderPagesOfItemFromServer(PMString("doc-brochure-pages"), ItemTree::kProjectTree));
       }},
      {"item", [] { RenderItemIntoDocument(PMString("page-cover"), ItemTree::kProjectTree); }},
      {"refresh", [this] { RefreshPageItemFromServer(fDoc, PMString("frame-cover-title")); }},
  };
  const std::vector<std::string> xmlBefore = XmlRootChildren();
  for (const auto& failure : failures) {
    for (const auto& render : renders) {
      SCOPED_TRACE(std::string(failure.what) + ", " + render.what);
      server->Reset();
      if (*failure.script)
        server->Script(failure.script);
      else
        server->Script(R"({"op": "BuildPublishXml", "times": -1, "reply": {"BuildPublishXmlResult": ")" +
                       FileUrl("empty.xml") + R"("}})");
      const size_t from = JournalSize();
      render.render();
      for (const UIDRef& old : {fTitle, fRect, fEllipse, fGroup, fOffer, fThird}) EXPECT_TRUE(Exists(old));
      EXPECT_EQ(OnPage(0).Length(), 3);
      EXPECT_EQ(Alerts(from), std::vector<std::string>{failure.told});
      EXPECT_EQ(XmlRootChildren(), xmlBefore);
    }
  }
}

// A rendition that holds elements but nothing the builders build: a Pages element without a Page
// or Flow, an item whose tag names no item kind (in a Grid or not). The render answers false,
// shows the warning, and the document keeps every item it held.
TEST_F(RenderTest, ARenditionWithNothingToBuildChangesNothing) {
  // The pages render walks the P_Page nodes below the node; the item render page-cover's children.
  RootTreeAt("doc-brochure-pages");
  const struct {
    const char* what;
    const char* xml;
    std::function<bool()> render;
  } cases[] = {
      {"page, a note only", "<Pages><Note/></Pages>", RenderCoverPage},
      {"page, pages nested in another element", "<Pages><Document><Pages><Page/></Pages></Document></Pages>",
       RenderCoverPage},
      {"pages, a note only", "<Document><Pages><Note/></Pages><Cover/></Document>", RenderAllPages},
      {"item of no kind", R"(<Widget Z-Index="0" QuorvaneID="frame-cover-title"/>)", RenderItemsOfCover},
      {"grid of an item of no kind", R"(<Grid><Widget Z-Index="1" QuorvaneID="frame-cover-title"/></Grid>)",
       RenderItemsOfCover},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectRenditionChangesNothing("nothing-" + std::to_string(++n) + ".xml", c.xml, c.render, Warning());
  }
}

// A rendition the builders make only in part: an item whose X no page can hold beside a good one,
// an item of no kind beside a good one, a good item on a page the build adds. The render answers
// false, takes back what it built (the good item, the added page), shows the warning that the
// content could not be built whole, and the document keeps every item it held.
TEST_F(RenderTest, ARenditionBuiltOnlyInPartIsTakenBackWhole) {
  RootTreeAt("doc-brochure-pages");
  const auto refresh = [this] {
    RefreshPageItemFromServer(fDoc, PMString("frame-cover-title"));
    return false;
  };
  const std::string good = R"(<Rectangle Z-Index="0" X="80" Y="120" Width="100" Height="80" Name="Good" )"
                           R"(QuorvaneID="frame-cover-photo"/>)";
  const std::string refused = R"(<TextFrame Z-Index="1" X="1e999" Y="30" Width="120" Height="30" )"
                              R"(QuorvaneID="frame-cover-title"/>)";
  const std::string page1 = R"(<Page Number="1" QuorvaneID="page-cover">)";
  const struct {
    const char* what;
    std::string xml;
    std::function<bool()> render;
  } cases[] = {
      {"page, a refused item beside a good one", "<Pages>" + page1 + good + refused + "</Page></Pages>",
       RenderCoverPage},
      {"page, a good item on a page the build adds",
       R"(<Pages><Page Number="9" QuorvaneID="page-cover">)" + good + refused + "</Page></Pages>", RenderCoverPage},
      {"pages, a refused item beside a good one", "<Pages>" + page1 + good + refused + "</Page></Pages>",
       RenderAllPages},
      {"item, a refused item beside a good one", "<Grid>" + good + refused + "</Grid>", RenderItemsOfCover},
      {"item, an item of no kind beside a good one",
       "<Grid>" + good + R"(<Widget Z-Index="1" QuorvaneID="frame-cover-title"/></Grid>)", RenderItemsOfCover},
      {"refresh, a refused item", refused, refresh},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectRenditionChangesNothing("part-" + std::to_string(++n) + ".xml", c.xml, c.render,
                                  "warning " kFolionetStringPrefix "kRenditionNotBuiltStringKey");
    EXPECT_EQ(Linked("frame-cover-photo").Length(), 0);
  }
}

// The item render of a page: the items linked to its children are replaced. The old photo lay in
// a group of two, which dissolves when it goes: the new items are grouped by their GroupIDs.
TEST_F(RenderTest, ItemRenderGroupsTheNewItemsWhenTheOldGroupDissolved) {
  RenderCoverItems(fRect, "frame-cover-photo");
  EXPECT_FALSE(Exists(fTitle));
  EXPECT_FALSE(Exists(fRect));
  EXPECT_FALSE(Exists(fGroup));
  // The ellipse is left alone on its layer.
  EXPECT_TRUE(Exists(fEllipse));
  EXPECT_EQ(ParentOf(fEllipse), fLayer);
  const UIDRef title = OneLinked("frame-cover-title");
  const UIDRef photo = OneLinked("frame-cover-photo");
  EXPECT_EQ(StoryText(title), "Spring chairs\r");
  const UID group = ParentOf(title);
  EXPECT_EQ(ParentOf(photo), group);
  InterfacePtr<IPageItemTypeUtils> types(UtilsBoss::QueryUtils<IPageItemTypeUtils>());
  EXPECT_TRUE(types->IsGroup(UIDRef(fDoc.GetDataBase(), group)));
  EXPECT_EQ(ChildCount(UIDRef(fDoc.GetDataBase(), group)), 2);
}

// A group that keeps two members after its old member goes takes the new item as its last
// member; nothing else is grouped.
TEST_F(RenderTest, ItemRenderPutsANewItemBackIntoItsSurvivingGroup) {
  const UIDRef extra = Items()->CreateRectangle(UIDRef(fDoc.GetDataBase(), fLayer), PMRect(250, 200, 300, 250));
  ASSERT_TRUE(extra.IsValid());
  InterfacePtr<IGroupItemUtils> groups(UtilsBoss::QueryUtils<IGroupItemUtils>());
  ASSERT_EQ(groups->AddToGroup(extra, fGroup, -1), kSuccess);
  const UIDRef group = fGroup;
  RenderCoverItems(fRect, "frame-cover-photo");
  EXPECT_FALSE(Exists(fRect));
  ASSERT_TRUE(Exists(group));
  const UIDRef photo = OneLinked("frame-cover-photo");
  EXPECT_EQ(ParentOf(photo), group.GetUID());
  InterfacePtr<IHierarchy> hierarchy(group, kHierarchyIID);
  ASSERT_EQ(hierarchy->GetChildCount(), 3);
  EXPECT_EQ(hierarchy->GetChildUID(2), photo.GetUID());
  // The title had no group, and no GroupID grouping ran.
  InterfacePtr<IPageItemTypeUtils> types(UtilsBoss::QueryUtils<IPageItemTypeUtils>());
  EXPECT_FALSE(types->IsGroup(UIDRef(fDoc.GetDataBase(), ParentOf(OneLinked("frame-cover-title")))));
}

// A render replaces the items linked below the node: when the read of the node's children fails,
// now or before the render (kept on the node), what it would replace is not known. Nothing is
// placed, the old items stay once each, and the error names the node with the reason.
TEST_F(RenderTest, ARenderWhoseReadOfWhatItReplacesFailedPlacesNothing) {
  const struct {
    const char* what;
    const char* root;
    bool failedBefore;
    const char* rendition;  // the file BuildPublishXml answers for the root
    std::function<bool()> render;
  } cases[] = {
      {"item render, read failed now", "page-cover", false, "page-cover-items.xml", RenderItemsOfCover},
      {"item render, read failed before", "page-cover", true, "page-cover-items.xml", RenderItemsOfCover},
      {"pages render, read failed now", "doc-brochure-pages", false, nullptr, RenderAllPages},
      {"pages render, read failed before", "doc-brochure-pages", true, nullptr, RenderAllPages},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Model()->SetRoot(PMString(c.root), kFalse, kFalse, kProjectTreeKind);
    server->Control("POST", "reset", R"({"what": ["requests", "scripts"]})");
    if (c.rendition) ServeRendition(c.root, c.rendition);
    server->Script(R"({"op": "CollectDataStringCaller", "drop": true})");
    if (c.failedBefore) {
      ASSERT_TRUE(CountNodeChildren(PMString(c.root), ItemTree::kProjectTree).Failed());
      ASSERT_EQ(server->Requests("CollectDataStringCaller").size(), 1u);
    }
    const size_t from = JournalSize();
    EXPECT_FALSE(c.render());
    EXPECT_EQ(server->Requests("CollectDataStringCaller").size(), 1u);
    // The document holds what it held: the title once, nothing built beside it.
    for (const UIDRef& old : {fTitle, fRect, fEllipse, fGroup, fOffer, fThird}) EXPECT_TRUE(Exists(old));
    EXPECT_EQ(Linked("frame-cover-title").Length(), 1);
    EXPECT_EQ(Linked("frame-cover-photo").Length(), 0);
    EXPECT_EQ(OnPage(0).Length(), 3);
    const std::vector<std::string> alerts = Alerts(from);
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back(), "error What these hold could not be read from the server (the server gave no answer), "
                             "so the frames it replaces are not known and nothing was placed: " +
                                 Str(GetNodeShownName(PMString(c.root), ItemTree::kProjectTree)));
  }
}

// On the copy-editing host every item linked to a child goes, also when several carry its id,
// and the new items are grouped by their GroupIDs.
TEST_F(RenderTest, ItemRenderOnTheCopyEditingHostDeletesEveryLinkedItem) {
  host::SetLocaleFeatureSet(host::kCopyEditingHostFeatureSet);
  RenderCoverItems(fOffer, "frame-cover-title");
  EXPECT_FALSE(Exists(fTitle));
  EXPECT_FALSE(Exists(fOffer));
  const UIDRef title = OneLinked("frame-cover-title");
  EXPECT_EQ(ParentOf(title), ParentOf(OneLinked("frame-cover-photo")));
}

// On the layout host two items carrying one id are both kept, and the new item built beside them.
TEST_F(RenderTest, RendersKeepItemsWhoseIdSeveralCarry) {
  SetPageItemTag(fOffer, "QuorvaneID", "frame-cover-title");
  RefreshPageItemFromServer(fDoc, PMString("frame-cover-title"));
  EXPECT_TRUE(Exists(fTitle));
  EXPECT_TRUE(Exists(fOffer));
  EXPECT_EQ(Linked("frame-cover-title").Length(), 3);
}

TEST_F(RenderTest, RefreshReplacesTheLinkedItemOnItsPage) {
  const std::vector<std::string> xmlBefore = XmlRootChildren();
  // The front view shows page 3: the new item still goes onto the old item's page.
  InterfacePtr<IPageList> pages(fDoc, kPageListIID);
  ShowPageInFrontView(fDoc, pages->GetNthPageUID(2));
  RefreshPageItemFromServer(fDoc, PMString("frame-cover-title"));
  EXPECT_FALSE(Exists(fTitle));
  const UIDRef title = OneLinked("frame-cover-title");
  EXPECT_EQ(StoryText(title), "Spring chairs\rfrom the new collection\r");
  EXPECT_TRUE(OnPage(0).Contains(title.GetUID()));
  EXPECT_EQ(XmlRootChildren(), xmlBefore);
}

// The refreshed item lay in a group. A group of two dissolves when the item goes: the new item
// stays alone and the other member is left as it was. A group that keeps two members takes the
// new item as its last member, under the same UID; so does a group inside a group, the inner one.
TEST_F(RenderTest, RefreshOfAGroupMemberJoinsTheGroupOnlyWhileItExists) {
  SetPageItemTag(fTitle, "QuorvaneID", "");
  SetPageItemTag(fRect, "QuorvaneID", "frame-cover-title");
  RefreshPageItemFromServer(fDoc, PMString("frame-cover-title"));
  EXPECT_FALSE(Exists(fRect));
  EXPECT_FALSE(Exists(fGroup));
  EXPECT_EQ(ParentOf(fEllipse), fLayer);
  const UIDRef made = OneLinked("frame-cover-title");
  InterfacePtr<IPageItemTypeUtils> types(UtilsBoss::QueryUtils<IPageItemTypeUtils>());
  EXPECT_FALSE(types->IsGroup(UIDRef(fDoc.GetDataBase(), ParentOf(made))));

  const UIDRef layer(fDoc.GetDataBase(), ParentOf(made));
  const UIDRef one = Items()->CreateRectangle(layer, PMRect(250, 200, 300, 250));
  const UIDRef two = Items()->CreateRectangle(layer, PMRect(250, 300, 300, 350));
  UIDList members(fDoc.GetDataBase());
  for (const UIDRef& item : {made, one, two}) members.Append(item.GetUID());
  const UIDRef group = Items()->Group(members);
  ASSERT_TRUE(group.IsValid());
  RefreshPageItemFromServer(fDoc, PMString("frame-cover-title"));
  EXPECT_FALSE(Exists(made));
  ASSERT_TRUE(Exists(group));
  const UIDRef again = OneLinked("frame-cover-title");
  EXPECT_EQ(ParentOf(again), group.GetUID());
  EXPECT_EQ(ChildCount(group), 3);

  // A member of a group inside a group goes back into its own group, the inner one.
  const UIDRef three = Items()->CreateRectangle(layer, PMRect(250, 400, 300, 450));
  UIDList outerMembers(fDoc.GetDataBase());
  for (const UIDRef& item : {group, three}) outerMembers.Append(item.GetUID());
  const UIDRef outer = Items()->Group(outerMembers);
  ASSERT_TRUE(outer.IsValid());
  RefreshPageItemFromServer(fDoc, PMString("frame-cover-title"));
  EXPECT_FALSE(Exists(again));
  const UIDRef nested = OneLinked("frame-cover-title");
  EXPECT_EQ(ParentOf(nested), group.GetUID());
  EXPECT_EQ(ParentOf(group), outer.GetUID());
  EXPECT_EQ(ChildCount(group), 3);
}

TEST_F(RenderTest, NodeRefreshRunsOnlyForPageItemKinds) {
  RootTreeAt("page-cover");
  // frame-cover-title is a P_TextFrame node, frame-cover-photo a P_ImageFrame one.
  ServeRendition("frame-cover-photo", "frame-cover-title.xml");
  SetPageItemTag(fRect, "QuorvaneID", "frame-cover-photo");
  RefreshPageItemOfNode(PMString("frame-cover-title"), ItemTree::kProjectTree);
  RefreshPageItemOfNode(PMString("frame-cover-photo"), ItemTree::kProjectTree);
  EXPECT_FALSE(Exists(fTitle));
  EXPECT_FALSE(Exists(fRect));
  // The page node is no page-item kind: nothing is fetched for it.
  const size_t fetches = server->Requests("BuildPublishXml").size();
  RefreshPageItemOfNode(PMString("page-cover"), ItemTree::kProjectTree);
  EXPECT_EQ(server->Requests("BuildPublishXml").size(), fetches);
}

// The frame fill replaces the frame's text, keeps the one style that ruled it when asked, refuses
// a rendition of anything but a text frame, and works on the document given while another is in
// front.
TEST_F(RenderTest, TextFrameFillReplacesTheStoryOfTheGivenDocumentsFrame) {
  InsertText(fTitle, "Old title", "Body");
  const std::vector<std::string> xmlBefore = XmlRootChildren();
  ServiceClient* client = GetPanelServiceClient();
  const IDFile frameFile(client->BuildPublishXml(PMString("frame-cover-title"), kFalse, kTrue).value());
  const IDFile pageFile(client->BuildPublishXml(PMString("page-cover"), kFalse, kTrue).value());
  ASSERT_TRUE(FileUtils::DoesFileExist(frameFile));
  // Another document comes to the front.
  const host::TestDocument other = host::NewTestDocument("Other");
  ASSERT_NE(GetFrontDocument(), nullptr);
  ASSERT_NE(::GetUIDRef(GetFrontDocument()), fDoc);

  EXPECT_FALSE(IsTextFrameRendition(fTitle, pageFile));
  EXPECT_FALSE(ApplyRenditionToTextFrame(fDoc, fTitle, true, pageFile));
  EXPECT_FALSE(IsTextFrameRendition(fRect, frameFile));
  EXPECT_FALSE(ApplyRenditionToTextFrame(other.document, fTitle, true, frameFile));
  EXPECT_EQ(StoryText(fTitle), "Old title\r");

  EXPECT_TRUE(IsTextFrameRendition(fTitle, frameFile));
  EXPECT_TRUE(ApplyRenditionKeepingStyle(fDoc, fTitle, frameFile));
  EXPECT_EQ(StoryText(fTitle), "Spring chairs\rfrom the new collection\r");
  EXPECT_EQ(StyleAt(fTitle, 0), "Body");
  EXPECT_EQ(StyleAt(fTitle, 15), "Body");
  EXPECT_TRUE(ApplyRenditionToTextFrame(fDoc, fTitle, false, frameFile));
  EXPECT_EQ(StyleAt(fTitle, 0), "Title");
  EXPECT_EQ(XmlRootChildren(), xmlBefore);
}

// A frame whose story is locked against insertion (its page is checked in) takes no rendition:
// its text stays as it was instead of being cleared for text that cannot go in.
TEST_F(RenderTest, ALockedFrameKeepsItsTextAndTakesNoRendition) {
  InsertText(fTitle, "Old title", "Body");
  const IDFile frameFile(GetPanelServiceClient()->BuildPublishXml(PMString("frame-cover-title"), kFalse, kTrue).value());
  ASSERT_TRUE(FileUtils::DoesFileExist(frameFile));
  ASSERT_TRUE(SetPageItemLocks(fTitle, 1, 0, PMReal(100.0)));
  ASSERT_TRUE(IsFrameStoryInsertLocked(fTitle));
  EXPECT_FALSE(ApplyRenditionKeepingStyle(fDoc, fTitle, frameFile));
  EXPECT_EQ(StoryText(fTitle), "Old title\r");
  ASSERT_TRUE(SetPageItemLocks(fTitle, 0, 0, PMReal(100.0)));
  EXPECT_FALSE(IsFrameStoryInsertLocked(fTitle));
  EXPECT_TRUE(ApplyRenditionKeepingStyle(fDoc, fTitle, frameFile));
  EXPECT_EQ(StoryText(fTitle), "Spring chairs\rfrom the new collection\r");
}

// A rendition that names a script as its picture and as its item script: the server has the
// file, but the download never writes it into the cache, so the item script (looked for by its
// name in the rendition's folder) finds nothing to run.
TEST_F(RenderTest, ARenderWritesNoScriptIntoTheCacheAndRunsNone) {
  ServeRendition("frame-cover-title", "scripted.xml");
  const size_t from = JournalSize();
  RefreshPageItemFromServer(fDoc, PMString("frame-cover-title"));
  // The refused script is an error of the build: the frame it made goes again, the old one stays.
  EXPECT_EQ(OneLinked("frame-cover-title"), fTitle);
  EXPECT_EQ(GetPageItemKind(fTitle), PMString("P_TextFrame"));
  EXPECT_EQ(Alerts(from), std::vector<std::string>{"warning " kFolionetStringPrefix "kRenditionNotBuiltStringKey"});
  const std::string folder = Get("ProjectFolder");
  ASSERT_FALSE(folder.empty());
  std::vector<std::string> scripts;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.path().extension() == ".jsx") scripts.push_back(entry.path().string());
  EXPECT_EQ(scripts, std::vector<std::string>{});
  EXPECT_TRUE(host::ScriptRuns().empty());
}

}  // namespace
