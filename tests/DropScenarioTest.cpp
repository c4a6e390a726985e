// Drops, browsers, tasks and snapshots as a user meets them: the host shell with the plug-in plays
// the scenario scripts of tools/host-shell against the loopback content server with its demo
// data, and afterwards what the server holds, what the open document holds and what the user was
// told are checked.
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FileUtils.h"
#include "IDocument.h"
#include "IHierarchy.h"
#include "ILink.h"
#include "IPlugIn.h"
#include "InterfacePtr.h"
#include "plugin_frame/IMTFacade.h"
#include "plugin_frame/MTFacade.h"
#include "host/ScriptedUser.h"
#include "document_helpers/PageItemTags.h"
#include "item_trees/PageItemCollections.h"
#include "page_builder/ImagePlacement.h"
#include "service_client/InDesignFolionetServiceSoapProxy.h"
#include "tests/OtherSession.h"
#include "tests/ScenarioFixture.h"
#include "tests/ScenarioPlayer.h"
#include "tools/host-shell/HostShell.h"
#include "tools/host-shell/LayoutVerbs.h"

extern "C" IPlugIn* GetPlugIn();

namespace {

namespace fs = std::filesystem;

// The file of the image in the graphic frame; "" when it holds none.
std::string ImageFileOf(const UIDRef& frame) {
  InterfacePtr<IHierarchy> hierarchy(frame, kHierarchyIID);
  if (!hierarchy || hierarchy->GetChildCount() == 0) return std::string();
  InterfacePtr<IImageItem> image(UIDRef(frame.GetDataBase(), hierarchy->GetChildUID(0)), kImageItemIID);
  return image ? FileUtils::SysFileToPMString(image->GetFile()).GetUTF8String() : std::string();
}

bool IsPng(const std::string& bytes) { return bytes.rfind("\x89PNG\r\n\x1A\n", 0) == 0; }

std::string Option(const char* key) {
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  return facade ? facade->GetValue(PMString(key)).GetUTF8String() : std::string();
}

// What the user saw from the verb line on (the line itself included) to the next verb line.
std::string SeenAfter(const std::string& seen, const std::string& verb, size_t* from) {
  const size_t at = seen.find("> " + verb + "\n", *from);
  if (at == std::string::npos) return "(no line \"" + verb + "\")";
  const size_t next = seen.find("\n> ", at + 1);
  *from = at + 1;
  return seen.substr(at, next == std::string::npos ? std::string::npos : next - at);
}

class DropScenarioTest : public scenario::ScenarioFixture {
 protected:
  void SetUp() override {
    ScenarioFixture::SetUp();
    fShell = std::make_unique<HostShell>(fOut, fRoot);
    ASSERT_TRUE(fShell->StartLinked(GetPlugIn(), QV_PLUGIN_RESOURCES));
    // Another user's session, a SOAP client of the test's own: "other-session delete <id>".
    fShell->AddVerb("other-session", [this](const std::string& arguments) {
      const std::string prefix = "delete ";
      if (arguments.rfind(prefix, 0) != 0) return false;
      fOut << (OtherSessionDeletes(arguments.substr(prefix.size())) ? "the other session deleted the item\n"
                                                                    : "the other session could not delete the item\n");
      return true;
    });
  }

  // Plays the scripts in turn; what the user saw, with "host-shell: stopped" when one did not run
  // through.
  std::string Played(const std::vector<std::string>& scripts) {
    for (const std::string& script : scripts)
      if (!scenario::Play(*fShell, script, fServer)) {
        fOut << "host-shell: stopped\n";
        break;
      }
    return fOut.str();
  }

  bool OtherSessionDeletes(const std::string& itemId) {
    InDesignFolionetServiceSoapProxy proxy;
    const std::string endpoint = fServer.Url() + "quillworks/services/indesignfolionetservice.asmx";
    proxy.soap_endpoint = endpoint.c_str();
    _ns1__LogIn logIn;
    logIn.username = L"demo";
    logIn.password = L"demo-password";
    _ns1__LogInResponse loggedIn;
    if (proxy.LogIn(&logIn, loggedIn) != SOAP_OK || loggedIn.LogInResult != 0) return false;
    _ns1__DeleteItem request;
    request.username = L"demo";
    request.itemID = std::wstring(itemId.begin(), itemId.end());
    _ns1__DeleteItemResponse deleted;
    const bool done = proxy.DeleteItem(&request, deleted) == SOAP_OK && deleted.DeleteItemResult == L"SUCCESS";
    _ns1__LogOut logOut;
    logOut.username = L"demo";
    _ns1__LogOutResponse loggedOut;
    proxy.LogOut(&logOut, loggedOut);
    return done;
  }

  size_t Requests(const std::string& op) { return fServer.Requests(op).size(); }
};

const char kPreamble[] = "scenario-brochure-open.txt";
const char kDropRefused[] = "alert (warning): \"The item cannot be dropped here.\"";
const char kNoPicture[] =
    "alert (warning): \"The server gave no picture for this item. The page keeps what it showed.\"";
const char kNoRendition[] =
    "alert (warning): \"The server gave no content for this item. The document keeps what it held.\"";
const char kFieldKind[] = "alert (warning): \"A field of this kind cannot be placed on a page.\"";

// A picture dropped on the cover page, the page checked out, saved and checked in (its items
// locked), then the field dropped onto the locked frame while the server names another picture
// for it: the drop is refused with the warning before anything is asked, and the frame keeps its
// picture.
TEST_F(DropScenarioTest, APictureDroppedOntoALockedFrameLeavesTheFrameAsItIs) {
  const std::string seen = Played({kPreamble, "scenario-drop-locked-picture.txt"});
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;

  IDocument* document = scenario::FrontDocument();
  ASSERT_NE(document, nullptr);
  const std::vector<UIDRef> pictures = TaggedPageItems(document, "ItemReferenceID", "content-stool");
  ASSERT_EQ(pictures.size(), 1u) << seen;
  EXPECT_TRUE(IsPageItemLocked(pictures[0]));
  const std::string file = ImageFileOf(pictures[0]);
  EXPECT_EQ(fs::path(file).filename(), "media-chair.png") << file;
  EXPECT_TRUE(IsPng(scenario::ReadText(file)));

  size_t from = 0;
  const std::string firstDrop = SeenAfter(seen, "drag ContentBrowser ContentFieldsTree Picture at 72 620", &from);
  EXPECT_EQ(firstDrop.find("alert ("), std::string::npos) << firstDrop;
  const std::string lockedDrop = SeenAfter(seen, "drag ContentBrowser ContentFieldsTree Picture at 73 621", &from);
  EXPECT_NE(lockedDrop.find(kDropRefused), std::string::npos) << lockedDrop;
  // The refusal came before the media item was asked for or fetched.
  EXPECT_EQ(Requests("GetMediaItemIDByFieldName"), 1u);
  EXPECT_EQ(Requests("DownloadMediaItemByFieldName"), 1u);
  EXPECT_FALSE(fs::exists(ServerCache() / "ImageViewer" / "media-lamp.png"));
}

// The picture's download answers a page of the server's once: nothing is placed, the user is told,
// and the page is not kept as the picture; the next drop downloads the picture and places it.
TEST_F(DropScenarioTest, ADownloadThatIsNoPictureIsNotKeptAndTheDropSaysSo) {
  const std::string seen = Played({kPreamble, "scenario-drop-picture-not-a-picture.txt"});
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  size_t from = 0;
  const std::string failed = SeenAfter(seen, "drag ContentBrowser ContentFieldsTree Picture at 72 620", &from);
  EXPECT_NE(failed.find(kNoPicture), std::string::npos) << failed;
  const std::string placed = SeenAfter(seen, "drag ContentBrowser ContentFieldsTree Picture at 300 620", &from);
  EXPECT_EQ(placed.find("alert ("), std::string::npos) << placed;
  // The class that took the drop is named by its flavor helper, its id beside it.
  EXPECT_NE(placed.find("dropped \"Picture\" of ContentFieldsTree (0x14980F) at 300 620 on \"Spring brochure\" "
                        "(taken by CBFieldFlavorHelper (0x14971A); result 0, success): new page item: graphic frame "),
            std::string::npos)
      << placed;

  EXPECT_EQ(Requests("DownloadMediaItemByFieldName"), 2u);
  const fs::path cached = ServerCache() / "ImageViewer" / "media-chair.png";
  ASSERT_TRUE(fs::is_regular_file(cached)) << cached;
  EXPECT_TRUE(IsPng(scenario::ReadText(cached)));
  IDocument* document = scenario::FrontDocument();
  ASSERT_NE(document, nullptr);
  const std::vector<UIDRef> pictures = TaggedPageItems(document, "ItemReferenceID", "content-stool");
  ASSERT_EQ(pictures.size(), 1u) << seen;
  EXPECT_EQ(fs::path(ImageFileOf(pictures[0])), cached);
}

// A text field dropped on an empty place while the server renders nothing: no frame is left at
// the point (the document holds the page items it held), and the user is told why.
TEST_F(DropScenarioTest, ATextFieldWhoseRenderFailsLeavesNoFrame) {
  const std::string opened = Played({kPreamble});
  ASSERT_EQ(opened.find("host-shell: "), std::string::npos) << opened;
  const size_t itemsBefore = PageItemsOf(scenario::FrontDocument()).size();
  ASSERT_GT(itemsBefore, 0u);
  const std::string seen = Played({"scenario-drop-render-fails.txt"});
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  size_t from = 0;
  const std::string drop = SeenAfter(seen, "drag ContentBrowser ContentFieldsTree Title at 72 620", &from);
  EXPECT_NE(drop.find(kNoRendition), std::string::npos) << drop;
  EXPECT_EQ(PageItemsOf(scenario::FrontDocument()).size(), itemsBefore);
  EXPECT_TRUE(TaggedPageItems(scenario::FrontDocument(), "ItemReferenceID", "content-stool").empty());
}

// Every drop that places nothing tells the user why, and changes neither the document nor the
// server: a number field, a picture whose download is XML or 404, a render that fails, and the
// template fields of content items.
TEST_F(DropScenarioTest, EveryDropThatPlacesNothingSaysWhy) {
  const std::string opened = Played({kPreamble});
  ASSERT_EQ(opened.find("host-shell: "), std::string::npos) << opened;
  const size_t itemsBefore = PageItemsOf(scenario::FrontDocument()).size();
  const std::string serverBefore = AllItems();
  const std::string seen = Played({"scenario-drops-that-place-nothing.txt"});
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;

  const struct {
    const char* verb;
    const char* told;
  } drops[] = {
      {"drag ContentBrowser ContentFieldsTree Price at 72 620", kFieldKind},     // "Number field" of Bar stool
      {"drag ContentBrowser ContentFieldsTree Picture at 72 620", kNoPicture},  // the download is XML
      {"drag ContentBrowser ContentFieldsTree Picture at 72 620", kNoPicture},  // the download is 404
      {"drag ContentBrowser ContentFieldsTree Title at 72 620", kNoRendition},  // RenderItem answers ""
      {"drag ContentBrowser ContentFieldsTree Title at 72 620", kFieldKind},    // "Template field" of Lounge chair
      {"drag ContentBrowser ContentFieldsTree Picture at 72 620", kFieldKind},  // "Template field" of Desk lamp
  };
  size_t from = 0;
  for (const auto& drop : drops) {
    const std::string told = SeenAfter(seen, drop.verb, &from);
    EXPECT_NE(told.find(drop.told), std::string::npos) << told;
    EXPECT_EQ(scenario::Count(told, "alert ("), 1u) << told;
    // What was dropped where, and that the layout holds no new page item.
    const std::string verb = drop.verb;
    const size_t field = verb.find("Tree ") + 5;
    EXPECT_NE(told.find("dropped \"" + verb.substr(field, verb.find(" at ") - field) +
                        "\" of ContentFieldsTree (0x14980F) at 72 620 on \"Spring brochure\""),
              std::string::npos)
        << told;
    EXPECT_NE(told.find("; result 0, success): no new page item"), std::string::npos) << told;
  }
  EXPECT_EQ(PageItemsOf(scenario::FrontDocument()).size(), itemsBefore);
  EXPECT_EQ(AllItems(), serverBefore);
  const fs::path cached = ServerCache() / "ImageViewer" / "media-chair.png";
  EXPECT_FALSE(fs::exists(cached)) << cached;
}

// The review panel's update while every render fails, the cover checked out: both frames of
// "Lounge chair" keep their text, show the failed icon, and one warning says how many failed,
// naming each and why: the title's render failed, the price frame is locked on page 3.
TEST_F(DropScenarioTest, AnUpdateFromTheServerThatFailsSaysHowManyFramesFailed) {
  const std::string seen = Played({kPreamble, "scenario-update-fails.txt"});
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  size_t from = 0;
  const std::string update = SeenAfter(seen, "press ReviewPanel ReviewUpdateButton", &from);
  EXPECT_NE(update.find("alert (warning): \"Frames not updated from the server: 2. They keep what they showed: "
                        "text frame \"Title\" of field \"Title\" failed (the server rendered nothing for it); text "
                        "frame \"Price\" of field \"Price\" is locked (its page is not checked out to you).\""),
            std::string::npos)
      << update;
  EXPECT_EQ(scenario::Count(update, "alert ("), 1u) << update;
  const std::string tree = SeenAfter(seen, "show tree ReviewPanel ReviewTree 2", &from);
  EXPECT_EQ(scenario::Count(tree, "[icon 343]"), 2u) << tree;
}

// The library's master pasted into "Snapshots" while the snapshot cannot be written (a file where
// the Snapshots folder goes, or a disk that takes no more bytes): after the name dialog the user is
// told, and nothing is uploaded or made on the server.
TEST_F(DropScenarioTest, ASnapshotThatCannotBeWrittenIsToldAndNothingIsUploaded) {
  const std::string opened = Played({kPreamble});
  ASSERT_EQ(opened.find("host-shell: "), std::string::npos) << opened;
  const fs::path snapshots = ServerCache() / "Snapshots";
  const struct {
    const char* name;
    bool fileInTheFoldersPlace;
  } cases[] = {{"a file in place of the folder", true}, {"a full disk", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ignored;
    fs::remove_all(snapshots, ignored);
    if (c.fileInTheFoldersPlace) std::ofstream(snapshots) << "not a folder";
    const size_t from = fOut.str().size();
    std::string seen;
    if (c.fileInTheFoldersPlace) {
      seen = Played({"scenario-snapshot-not-written.txt"});
    } else {
      // No file of the process grows beyond a few bytes while the paste runs: the JPEG cannot be
      // written, as on a full disk.
      const auto previous = std::signal(SIGXFSZ, SIG_IGN);
      rlimit limit{};
      ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
      const rlimit full{16, limit.rlim_max};
      ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
      seen = Played({"scenario-snapshot-not-written.txt"});
      setrlimit(RLIMIT_FSIZE, &limit);
      std::signal(SIGXFSZ, previous);
    }
    seen = seen.substr(from);
    ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
    EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
    size_t at = 0;
    const std::string paste = SeenAfter(seen, "press LibraryBrowser LibraryPasteButton", &at);
    EXPECT_NE(paste.find("dialog close"), std::string::npos) << paste;
    EXPECT_NE(paste.find("alert (warning): \"The snapshot could not be written to the disk. Nothing was uploaded.\""),
              std::string::npos)
        << paste;
    EXPECT_EQ(paste.find("The snapshot was made."), std::string::npos) << paste;
    EXPECT_EQ(Requests("AddMediaDocumentByteArray"), 0u);
    EXPECT_EQ(Item("snapshots")["children"].size(), 1u);
    EXPECT_FALSE(Item("master-a4")["fields"].Has("Preview Reference"));
    EXPECT_FALSE(fs::exists(snapshots / "cover-on-sale.jpg"));
  }
}

// Pastes into the item itself or below it, in the extension browser and in the library: each is
// refused with the warning before the server is asked, and the server's items stay as they were.
TEST_F(DropScenarioTest, APasteNeverLandsInsideTheItemPasted) {
  const std::string before = AllItems();
  const std::string seen = Played({"scenario-paste-into-itself.txt"});
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_EQ(scenario::Count(seen, "alert (warning): \"An item cannot be pasted into itself or into one of its sub-items.\""), 3u)
      << seen;
  EXPECT_EQ(Requests("ProcessCopyAndPasteCommand"), 0u);
  EXPECT_EQ(Requests("ProcessCopyAndPasteCommandExtensionBrowser"), 0u);
  EXPECT_EQ(AllItems(), before);
  // The last paste kept what was copied.
  EXPECT_EQ(Option("cpCommand"), "copy");
  EXPECT_EQ(Option("cpItemID"), "soft-texts");
}

// The library's master cut and pasted into the extension browser's content-merge folder: the
// content-merge folder holds no master, so the paste is refused with the warning before the server
// is asked; the master stays in its folder and stays cut.
TEST_F(DropScenarioTest, ACutInOneBrowserGoesIntoTheOtherOnlyWhereItsKindBelongs) {
  const std::string seen = Played({"scenario-paste-other-browser.txt"});
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  size_t from = 0;
  const std::string paste = SeenAfter(seen, "press ExtensionBrowser ExtensionPasteButton", &from);
  EXPECT_NE(paste.find("alert (warning): \"The item cannot be pasted here.\""), std::string::npos) << paste;
  EXPECT_EQ(paste.find("The item was moved."), std::string::npos) << paste;
  EXPECT_EQ(Requests("ProcessCopyAndPasteCommandExtensionBrowser"), 0u);
  EXPECT_EQ(Item("master-a4")["parent"].AsString(), "masters");
  EXPECT_EQ(Item("merge-archive")["children"].size(), 0u);
  EXPECT_EQ(Option("cpCommand"), "cut");
  EXPECT_EQ(Option("cpItemID"), "master-a4");
}

// A task answered with a fault shows the server's reason; the same task deleted by another session
// shows that it no longer exists and leaves the extension browser's tree.
TEST_F(DropScenarioTest, ATaskThatFailsSaysWhy) {
  const std::string seen = Played({"scenario-task-fails.txt"});
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_FALSE(ServerKnows("task-publish"));
  size_t from = 0;
  const std::string faulted = SeenAfter(seen, "press ExtensionBrowser ExtensionLoadButton", &from);
  EXPECT_NE(faulted.find("alert (error): \"The task did not run. The server says: task engine down\""),
            std::string::npos)
      << faulted;
  const std::string deleted = SeenAfter(seen, "press ExtensionBrowser ExtensionLoadButton", &from);
  EXPECT_NE(deleted.find("alert (error): \"The task did not run: it no longer exists on the server.\""),
            std::string::npos)
      << deleted;
  EXPECT_EQ(seen.find("alert (information): \"\""), std::string::npos) << seen;
  const std::string tree = SeenAfter(seen, "show tree ExtensionBrowser ExtensionTree 1", &from);
  EXPECT_EQ(tree.find("Publish catalogue"), std::string::npos) << tree;
}

// A media folder of 500 items whose thumbnails cannot be fetched: the load shows the host's
// progress bar, the user cancels it after 20 items, and no thumbnail is asked for after that.
TEST_F(DropScenarioTest, ALongImageListShowsItsProgressAndCanBeCancelled) {
  std::string list;
  for (int i = 0; i < 500; ++i) list += "missing-" + std::to_string(i) + "|Picture " + std::to_string(i) + ";";
  fServer.Script(R"({"op": "GetImagesIDsNames", "times": -1, "reply": {"GetImagesIDsNamesResult": ")" + list +
                 R"("}})");
  const std::string seen = Played({"scenario-image-list-cancelled.txt"});
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_EQ(host::QueuedAnswers(), 0u);  // the progress bar took the cancel
  EXPECT_NE(seen.find("Loading the images"), std::string::npos) << seen;
  EXPECT_NE(seen.find("cancelled"), std::string::npos) << seen;
  EXPECT_EQ(Requests("DownloadMediaItemThumbNail"), 20u);
}


// The rendering "Price tag" dropped, the layout view showing the cover, onto a frame of each page
// of the loaded brochure (none checked out) and beyond its last page: every drop is refused and
// says why, page 3's as the cover's (a drag of the rendering no longer makes the spread under the
// pointer current while it hovers, which moved the drop off every spread), and nothing is rendered
// or changed on the server.
TEST_F(DropScenarioTest, ARenderingDroppedOnAnyPageSaysWhyItIsRefused) {
  const std::string opened = Played({"scenario-rendering-on-each-page.txt"});
  ASSERT_EQ(opened.find("host-shell: "), std::string::npos) << opened;
  IDocument* document = scenario::FrontDocument();
  ASSERT_NE(document, nullptr);
  InterfacePtr<IPageList> pages(::GetUIDRef(document), kPageListIID);
  ASSERT_TRUE(pages && pages->GetPageCount() == 3);
  const std::string serverBefore = AllItems();
  const struct {
    const char* where;
    const char* at;  // the view's point, its cover page's left-top corner at 0 0
    const char* told;
    const char* result;
  } drops[] = {
      {"the cover's title", "200 100",
       "alert (warning): \"The frame keeps what it shows: its page is not checked out to you. Check the page out "
       "first: Cover page\"",
       "result 0, success"},
      {"page 2's offer", "400 1080", kDropRefused, "result 0, success"},
      {"page 3's price", "400 1820",
       "alert (warning): \"The frame keeps what it shows: its page is locked on the server, or checked out to "
       "another user: Page 3\"",
       "result 0, success"},
      {"beyond the last page", "400 3000",
       "alert (warning): \"The item cannot be dropped here: no page or pasteboard of the document lies under the "
       "point.\"",
       "result 1, failure"},
  };
  for (const auto& drop : drops) {
    SCOPED_TRACE(drop.where);
    ShowPageInFrontView(::GetUIDRef(document), pages->GetNthPageUID(0));
    const size_t from = fOut.str().size();
    const std::string verb = std::string("drag ExtensionBrowser ExtensionTree Price tag at ") + drop.at;
    ASSERT_TRUE(fShell->Run(verb));
    const std::string seen = fOut.str().substr(from);
    EXPECT_EQ(scenario::Count(seen, "alert ("), 1u) << seen;
    EXPECT_NE(seen.find(drop.told), std::string::npos) << seen;
    EXPECT_NE(seen.find(std::string("dropped \"Price tag\" of ExtensionTree (0x1497BF) at ") + drop.at +
                        " on \"Spring brochure\" (taken by EBFlavorHelper (0x14971D); " + drop.result +
                        "): no new page item"),
              std::string::npos)
      << seen;
  }
  for (const auto& [frame, text] : {std::pair<const char*, const char*>{"Title", "Spring chairs\rfrom the new collection\r"},
                                    {"Price", "Price on request\r"}}) {
    const UIDRef item = FindNamedPageItem(document, frame);
    ASSERT_TRUE(item.IsValid()) << frame;
    EXPECT_EQ(scenario::StoryText(item), text) << frame;
    EXPECT_EQ(scenario::Tag(item, "RenderingID"), "") << frame;
  }
  for (const char* op : {"RenderItem", "RenderTextFrame"}) EXPECT_EQ(Requests(op), 0u) << op;
  EXPECT_EQ(AllItems(), serverBefore);
}

// The cover's backdrop, saved by its drop onto the cover's node, dropped from the layout again:
// onto the cover and onto its new snippet nothing new is saved and the user reads that it is on the
// server already (not a request to select a content-merge frame); onto its own item's node the
// refusal says where items of the layout go and names it, as its refusal onto page 2 names it with
// the reason. The server holds the backdrop's one item, and the backdrop stays linked to it.
TEST_F(DropScenarioTest, AFrameDroppedAgainAfterItsSaveSaysItIsOnTheServer) {
  const char script[] = "scenario-drop-selection-again.txt";
  const std::string marker = "# the backdrop saved";
  fShell = std::make_unique<HostShell>(fOut, fRoot);
  ASSERT_TRUE(fShell->StartLinked(GetPlugIn(), QV_PLUGIN_RESOURCES));
  ASSERT_TRUE(scenario::Play(*fShell, script, fServer.Url(), marker)) << fOut.str();
  IDocument* document = scenario::FrontDocument();
  ASSERT_NE(document, nullptr);
  const UIDRef backdrop = FindNamedPageItem(document, "Backdrop");
  ASSERT_TRUE(backdrop.IsValid());
  const std::string id = scenario::Tag(backdrop, "QuorvaneID");
  ASSERT_TRUE(ServerKnows(id)) << fOut.str();
  const std::string snippet = Item(id)["parent"].AsString();
  ASSERT_EQ(Item(snippet)["parent"].AsString(), "page-cover");
  const std::vector<std::string> coverChildren = scenario::Strings(Item("page-cover")["children"]);
  const size_t added = Requests("AddItem");

  const size_t from = fOut.str().size();
  ASSERT_TRUE(scenario::Play(*fShell, script, fServer.Url(), "", marker)) << fOut.str().substr(from);
  const std::string seen = fOut.str().substr(from);
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  const struct {
    const char* verb;
    const char* told;
  } drops[] = {
      {"drop selection MainPanel ProjectTree Cover page",
       "alert (information): \"These items are on the server already, and nothing new was saved: Backdrop\""},
      {"drop selection MainPanel ProjectTree New snippet",
       "alert (information): \"These items are on the server already, and nothing new was saved: Backdrop\""},
      {"drop selection MainPanel ProjectTree Backdrop",
       "alert (warning): \"Items of the layout are saved only onto a page or a snippet of the project tree, and "
       "nothing was saved: Backdrop\""},
      {"drop selection MainPanel ProjectTree Page 2",
       "alert (error): \"Only items that stand on a page are saved into it. These do not stand on the page they "
       "were dropped onto, and nothing was saved: Backdrop\""},
  };
  size_t at = 0;
  for (const auto& drop : drops) {
    const std::string told = SeenAfter(seen, drop.verb, &at);
    EXPECT_NE(told.find(drop.told), std::string::npos) << told;
    EXPECT_EQ(scenario::Count(told, "alert ("), 1u) << told;
  }
  EXPECT_EQ(Requests("AddItem"), added);
  EXPECT_EQ(scenario::Strings(Item("page-cover")["children"]), coverChildren);
  EXPECT_EQ(scenario::Strings(Item(snippet)["children"]), std::vector<std::string>{id});
  EXPECT_EQ(scenario::Tag(FindNamedPageItem(document, "Backdrop"), "QuorvaneID"), id);
}

// ---- The master snippet dropped onto the layout --------------------------------------------------

PMRect PasteboardBounds(const UIDRef& item) {
  InterfacePtr<IGeometry> geometry(item, kGeometryIID);
  return geometry ? geometry->GetBoundsInPasteboard() : PMRect();
}

// The master snippet "Banner" of the library, dropped onto an empty place of the cover page while
// frames of the brochure are linked to its children: one frame; one for each child; two for one
// child; the page 2 and page 3 frames, locked on pages the user does not hold. The render either
// succeeds or fails (no file, a refusal, a cut connection, a rendition file the server does not
// have). The drop places the snippet as a copy: only what the render placed is cut loose and moved
// to the point; the linked frames stay where and as they were, linked as before, and the server's
// items do not change.
TEST_F(DropScenarioTest, AMasterSnippetDropMovesAndUnlinksOnlyWhatItsRenderPlaced) {
  const char script[] = "scenario-master-snippet-drop.txt";
  const std::string marker = "# the frames linked to the snippet's children, the rendering scripted";
  // The library's master snippets folder holds "Banner", whose children are a title and a strip.
  {
    scenario::OtherSession library(fServer.Url());
    ASSERT_TRUE(library.LoggedIn());
    const std::string folders = "masters|master-snippets|soft-texts|snapshots";
    std::string strings = library.DataStrings(folders, 6);
    const size_t at = strings.find("master-snippets;");
    ASSERT_NE(at, std::string::npos) << strings;
    // The child ids are the eighth field of an item's string.
    size_t field = at;
    for (int i = 0; i < 7; ++i) field = strings.find(';', field) + 1;
    strings.insert(field, "snippet-banner");
    const auto serve = [this](const std::string& ids, const std::string& reply) {
      fServer.Script(R"({"op": "CollectDataStringCaller", "times": -1, "match": {"itemID": )" + qvtest::Json::Quote(ids) +
                     R"(}, "reply": {"CollectDataStringCallerResult": )" + qvtest::Json::Quote(reply) + "}}");
    };
    serve(folders, strings);
    serve("snippet-banner", "snippet-banner;Banner;;P_MasterSnippet;;;;snippet-banner-title|snippet-banner-strip;48;;;;;;;");
    serve("snippet-banner-title|snippet-banner-strip",
          "snippet-banner-title;Title;;P_TextFrame;;;;;48;;;;;;;#snippet-banner-strip;Strip;;P_Rectangle;;;;;48;;;;;;;");
  }
  fShell = std::make_unique<HostShell>(fOut, fRoot);
  ASSERT_TRUE(fShell->StartLinked(GetPlugIn(), QV_PLUGIN_RESOURCES));
  ASSERT_TRUE(scenario::Play(*fShell, script, fServer.Url(), marker)) << fOut.str();
  ASSERT_NE(fOut.str().find("Banner"), std::string::npos) << fOut.str();
  IDocument* document = scenario::FrontDocument();
  ASSERT_NE(document, nullptr);

  // The frames the cases link, with the links they had.
  const char* const frames[] = {"Title", "Backdrop", "Offer", "Price"};
  std::map<std::string, std::string> links;
  for (const char* name : frames) links[name] = scenario::Tag(FindNamedPageItem(document, name), "QuorvaneID");
  const std::string rendition = fServer.Url() + "quillworks/files/renditions/";
  // How the server answers the render, and what the user is told when it places nothing.
  const struct Render {
    std::string reply;
    std::string told;
  } succeeds{R"("reply": {"BuildPublishXmlResult": ")" + rendition + R"(snippet-banner.xml"})", ""},
      fails{R"("reply": {"BuildPublishXmlResult": ""})", kNoRendition},
      refused{R"("fault": {"code": "Receiver", "reason": "rendering refused"})", kNoRendition},
      cut{R"("drop": true)", "alert (error): \"The server cannot be reached: it did not answer. Try again later.\""},
      fileMissing{R"("reply": {"BuildPublishXmlResult": ")" + rendition + R"(no-such-banner.xml"})", kNoRendition};
  const char kTitle[] = "snippet-banner-title";
  const char kStrip[] = "snippet-banner-strip";
  const struct {
    const char* name;
    std::map<std::string, std::string> linked;  // frame name -> the child it is linked to
    const char* outcome;
    const Render& render;
  } cases[] = {
      {"one linked frame", {{"Title", kTitle}}, "succeeds", succeeds},
      {"a frame for each child", {{"Title", kTitle}, {"Backdrop", kStrip}}, "succeeds", succeeds},
      {"two frames for one child", {{"Title", kTitle}, {"Backdrop", kTitle}}, "succeeds", succeeds},
      {"locked, on pages not held", {{"Offer", kStrip}, {"Price", kTitle}}, "succeeds", succeeds},
      {"one linked frame", {{"Title", kTitle}}, "fails", fails},
      {"a frame for each child", {{"Title", kTitle}, {"Backdrop", kStrip}}, "is refused", refused},
      {"two frames for one child", {{"Title", kTitle}, {"Backdrop", kTitle}}, "is cut", cut},
      {"locked, on pages not held", {{"Offer", kStrip}, {"Price", kTitle}}, "finds no file", fileMissing},
  };
  const PMPoint point(72 - 306, 620);  // the drop point of the view's cover page on the pasteboard
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ", the render " + c.outcome);
    struct Before {
      UIDRef item;
      std::string link;
      PMRect bounds;
      bool locked;
    };
    std::map<std::string, Before> before;
    for (const char* name : frames) {
      const UIDRef item = FindNamedPageItem(document, name);
      ASSERT_TRUE(item.IsValid()) << name;
      const auto linked = c.linked.find(name);
      SetPageItemTag(item, PMString("QuorvaneID"), PMString(linked == c.linked.end() ? links[name] : linked->second));
      before[name] = {item, scenario::Tag(item, "QuorvaneID"), PasteboardBounds(item), IsPageItemLocked(item) != 0};
    }
    const std::vector<UIDRef> itemsBefore = PageItemsOf(document);
    const std::string serverBefore = AllItems();
    fServer.Script(R"({"op": "BuildPublishXml", "match": {"itemID": "snippet-banner"}, )" + c.render.reply + "}");
    const size_t from = fOut.str().size();
    ASSERT_TRUE(scenario::Play(*fShell, script, fServer.Url(), "", marker)) << fOut.str().substr(from);
    const std::string seen = fOut.str().substr(from);
    EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;

    // The frames linked before stay where and as they were.
    for (const auto& [name, was] : before) {
      const UIDRef item = FindNamedPageItem(document, name);
      ASSERT_EQ(item, was.item) << name << "\n" << seen;
      EXPECT_EQ(scenario::Tag(item, "QuorvaneID"), was.link) << name;
      EXPECT_EQ(PasteboardBounds(item), was.bounds) << name;
      EXPECT_EQ(IsPageItemLocked(item) != 0, was.locked) << name;
    }
    // What the render placed, and only that, is cut loose and lies at the point.
    UIDList placed(::GetDataBase(document));
    for (const UIDRef& item : PageItemsOf(document))
      if (std::find(itemsBefore.begin(), itemsBefore.end(), item) == itemsBefore.end()) placed.Append(item.GetUID());
    if (c.render.told.empty()) {
      EXPECT_EQ(seen.find("alert ("), std::string::npos) << seen;
      ASSERT_EQ(placed.Length(), 2) << seen;
      PMRect joint = PasteboardBounds(placed.GetRef(0));
      for (int32 i = 0; i < placed.Length(); ++i) {
        EXPECT_EQ(scenario::Tag(placed.GetRef(i), "QuorvaneID"), "");
        const PMRect bounds = PasteboardBounds(placed.GetRef(i));
        joint = PMRect(std::min(joint.Left(), bounds.Left()), std::min(joint.Top(), bounds.Top()),
                       std::max(joint.Right(), bounds.Right()), std::max(joint.Bottom(), bounds.Bottom()));
      }
      EXPECT_NEAR(::ToDouble(joint.Left()), ::ToDouble(point.X()), 1e-6);
      EXPECT_NEAR(::ToDouble(joint.Top()), ::ToDouble(point.Y()), 1e-6);
      DeletePageItems(placed);
    } else {
      EXPECT_EQ(placed.Length(), 0) << seen;
      EXPECT_NE(seen.find(c.render.told), std::string::npos) << seen;
      EXPECT_EQ(scenario::Count(seen, "alert ("), 1u) << seen;
    }
    EXPECT_EQ(AllItems(), serverBefore);
  }
}

}  // namespace
