// The plug-in end to end: the host shell with the plug-in plays the scenario scripts of
// tools/host-shell against the loopback content server with its demo data, as a user would, and
// afterwards the server's items, the open document and the files written are checked.
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/Images.h"
#include "tests/PdfReading.h"
#include "tests/ScenarioFixture.h"

namespace {

namespace fs = std::filesystem;
using namespace scenario;

// What a command prints on its standard output; "" when it fails.
std::string CommandOutput(const std::string& command) {
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return std::string();
  std::string output;
  char buffer[4096];
  for (size_t read; (read = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, read);
  const int status = pclose(pipe);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? output : std::string();
}

int PdfPageCount(const fs::path& pdf) {
  const std::string info = CommandOutput("pdfinfo '" + pdf.string() + "'");
  const size_t at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// The first rows of a tree the user is shown: the work box after its Refresh, listing the server's
// project, not a tree that still waits for a Refresh (a lone row "Refresh").
void ExpectTheFirstTreeShownListsTheProjects(const std::string& seen) {
  const size_t first = seen.find("\n  | ");
  ASSERT_NE(first, std::string::npos) << seen;
  EXPECT_EQ(seen.substr(first + 1, seen.find("\n> ", first) - first),
            "  | + Work box  [icon 302]\n  |   + Spring catalogue  [icon 300]  (selected)\n")
      << seen;
  EXPECT_EQ(seen.find("Refresh  [icon"), std::string::npos) << seen;
}

// Log in, browse, open "Spring brochure" through the publishing run, check the cover page out,
// retype its title and refill its backdrop, save the page with its content, check it in, drop a
// content field from the content browser onto the page, update
// the frames of the content item "Lounge chair" from the server, export the PDF, make a snapshot of
// the page, delete "Page 2", log off and shut down.
TEST_F(ScenarioTest, TheMainScenarioLeavesItsWorkOnTheServerInTheDocumentAndInFiles) {
  const std::string seen = Played("scenario.txt");
  // The script ran through, every question was answered as it expected, no answer was left over.
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_NE(seen.find("> shut down\nshut-down services stopped\n"), std::string::npos) << seen;
  ExpectTheFirstTreeShownListsTheProjects(seen);

  // The server: the cover page is checked in again; its save wrote the typed story into the
  // server's title, still linked to the field, and made a snippet holding a rectangle with the new
  // fill; the server's title and photo stay as the only other items of the page.
  const qvtest::Json cover = Item("page-cover");
  EXPECT_EQ(cover["checked_out_by"].AsString(), "");
  const std::vector<std::string> coverChildren = Strings(cover["children"]);
  ASSERT_EQ(coverChildren.size(), 3u);
  EXPECT_EQ(coverChildren[0], "frame-cover-title");
  EXPECT_EQ(coverChildren[1], "frame-cover-photo");
  const qvtest::Json snippet = Item(coverChildren[2]);
  EXPECT_EQ(snippet["kind"].AsString(), "P_Snippet");
  const std::vector<std::string> members = Strings(snippet["children"]);
  ASSERT_EQ(members.size(), 1u);
  const qvtest::Json rectangle = Item(members[0]);
  const qvtest::Json title = Item("frame-cover-title");
  EXPECT_EQ(rectangle["kind"].AsString(), "P_Rectangle");
  EXPECT_NE(rectangle["attributes_xml"].AsString().find("<attr name=\"Background\" value=\"Sky\" />"), std::string::npos)
      << rectangle["attributes_xml"].AsString();
  EXPECT_EQ(title["kind"].AsString(), "P_TextFrame");
  EXPECT_EQ(title["name"].AsString(), "Title");
  // The title keeps its text in its static-text item, which now holds the typed story.
  const std::string titleText = Item("text-cover-title")["fields"]["Content"].AsString();
  EXPECT_NE(titleText.find("<![CDATA[Spring chairs on sale]]>"), std::string::npos) << titleText;
  EXPECT_EQ(title["fields"]["Item Field"].AsString(), "Title");
  EXPECT_EQ(title["fields"]["Item Reference"].AsString(), "content-chair");
  const qvtest::Json checkOuts = fServer.Requests("CheckOutPageItem");
  const qvtest::Json checkIns = fServer.Requests("CheckInPageItem");
  ASSERT_EQ(checkOuts.size(), 1u);
  ASSERT_EQ(checkIns.size(), 1u);
  const qvtest::Json textWrites = fServer.Requests("CreateStaticTextItem");
  ASSERT_EQ(textWrites.size(), 1u);
  EXPECT_LT(checkOuts[0]["seq"].AsNumber(), textWrites[0]["seq"].AsNumber());
  EXPECT_GT(checkIns[0]["seq"].AsNumber(), textWrites[0]["seq"].AsNumber());

  // The snapshot is a new media item of the snapshots folder, the uploaded JPEG of the cover page
  // the shell left in the server's cache, and the preview of the copied master.
  const std::vector<std::string> snapshots = Strings(Item("snapshots")["children"]);
  ASSERT_EQ(snapshots.size(), 2u);
  const qvtest::Json uploaded = Item(snapshots[1]);
  EXPECT_EQ(uploaded["upload_name"].AsString(), "cover-on-sale.jpg");
  EXPECT_EQ(Item("master-a4")["fields"]["Preview Reference"].AsString(), snapshots[1]);
  const fs::path jpeg = ServerCache() / "Snapshots" / "cover-on-sale.jpg";
  ASSERT_TRUE(fs::is_regular_file(jpeg)) << jpeg;
  EXPECT_EQ(static_cast<double>(fs::file_size(jpeg)), uploaded["upload_size"].AsNumber());
  const std::string jpegBytes = ReadText(jpeg);
  const auto* data = reinterpret_cast<const uint8*>(jpegBytes.data());
  std::vector<uint8> rgb;
  int32 width = 0, height = 0;
  ASSERT_TRUE(host::images::Decode(host::images::SniffFormat(data, jpegBytes.size()), data, jpegBytes.size(), &rgb,
                                   &width, &height));
  EXPECT_EQ(width * 792, height * 612);  // a US Letter page: the document's page size

  // "Page 2" is gone from the server with its snippet, after the server confirmed.
  EXPECT_FALSE(ServerKnows("page-2"));
  EXPECT_FALSE(ServerKnows("snippet-offer"));
  EXPECT_EQ(Strings(Item("doc-brochure-pages")["children"]), (std::vector<std::string>{"page-cover", "page-3"}));

  // The document: built once, its second page deleted with the server's page, the cover's items
  // tagged with the server items its save made and locked again by the check-in; the locked title
  // kept the typed story when the update came, and so did the price frame, locked since the Load
  // on page 3, which the user does not hold.
  ASSERT_EQ(OpenDocumentCount(), 1);
  IDocument* document = FrontDocument();
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(Tag(::GetUIDRef(document), "QuorvaneID"), "doc-brochure");
  EXPECT_EQ(LinkedPages(document), (std::vector<std::string>{"page-cover", "page-3"}));
  EXPECT_FALSE(FindNamedPageItem(document, "Offer").IsValid());
  const UIDRef backdrop = FindNamedPageItem(document, "Backdrop");
  const UIDRef titleFrame = FindNamedPageItem(document, "Title");
  const UIDRef priceFrame = FindNamedPageItem(document, "Price");
  ASSERT_TRUE(backdrop.IsValid() && titleFrame.IsValid() && priceFrame.IsValid());
  EXPECT_EQ(FillOf(backdrop), "Sky");
  EXPECT_EQ(Tag(backdrop, "QuorvaneID"), members[0]);
  EXPECT_EQ(Tag(titleFrame, "QuorvaneID"), "frame-cover-title");
  EXPECT_EQ(StoryText(titleFrame), "Spring chairs on sale\r");
  EXPECT_TRUE(StoryInsertLocked(titleFrame));
  EXPECT_EQ(OpacityOf(titleFrame), 40.0);
  EXPECT_EQ(StoryText(priceFrame), "Price on request\r");
  EXPECT_TRUE(StoryInsertLocked(priceFrame));
  EXPECT_EQ(OpacityOf(priceFrame), 40.0);
  // The content field dropped on the cover page: a new text frame with its left-top corner at the
  // drop point, holding the Title field of "Bar stool" as the server rendered it, tagged with the
  // field and the content item.
  const UIDRef dropped = FindTaggedPageItem(document, "ItemReferenceID", "content-stool");
  ASSERT_TRUE(dropped.IsValid()) << seen;
  EXPECT_EQ(Tag(dropped, "QuorvaneFieldname"), "Title");
  EXPECT_EQ(Tag(dropped, "ItemReferenceDisplayName"), "Bar stool");
  EXPECT_EQ(StoryText(dropped), "Bar stool\r");
  EXPECT_EQ(OffsetFromFirstPage(document, dropped), PMPoint(72, 620));
  size_t stoolRenders = 0;
  const qvtest::Json renders = fServer.Requests("RenderItem");
  for (const qvtest::Json& render : renders.AsArray())
    stoolRenders += render["values"]["contentItemId"].AsString() == "content-stool" &&
                    render["values"]["contentFieldName"].AsString() == "Title";
  EXPECT_EQ(stoolRenders, 1u);
  // The review tree shows the same: both rows failed, and one warning says why.
  EXPECT_NE(seen.find("  |       Title  [icon 343]\n  |       Price  [icon 343]\n"), std::string::npos) << seen;
  EXPECT_EQ(Count(seen, "is locked (its page is not checked out to you)"), 2u) << seen;

  // The PDF was exported before the delete: three pages, with the texts as the document held them.
  const fs::path pdf = fs::path(fRoot) / "Exports" / "Spring brochure.pdf";
  EXPECT_EQ(PdfPageCount(pdf), 3);
  EXPECT_EQ(pdfread::QpdfProblems(pdf.string()), "");  // whole: qpdf finds neither an error nor a warning
  const std::string pdfText = CommandOutput("pdftotext '" + pdf.string() + "' -");
  EXPECT_NE(pdfText.find("Spring chairs on sale"), std::string::npos) << pdfText;
  EXPECT_NE(pdfText.find("Price on request"), std::string::npos) << pdfText;
  EXPECT_EQ(pdfText.find("499.00"), std::string::npos) << pdfText;
  // Exported from the shell, where no publishing run chose a preset: the settings a session starts
  // with, the first preset's, name the subject.
  const std::string pdfInfo = CommandOutput("pdfinfo '" + pdf.string() + "'");
  EXPECT_NE(pdfInfo.find("\nSubject:         PDF export preset [High Quality Print]\n"), std::string::npos) << pdfInfo;

  // Logged off: the server holds no session any more, and the shell printed each step once.
  EXPECT_EQ(fServer.Control("GET", "sessions").size(), 0u);
  EXPECT_EQ(Count(seen, "alert (information): \"The item is checked out to you.\""), 1u) << seen;
  EXPECT_EQ(Count(seen, "alert (information): \"The item is checked in.\""), 1u) << seen;
  EXPECT_EQ(Count(seen, "alert (information): \"The snapshot was made.\""), 1u) << seen;

  // The transcript in the application's words: dialogs by their names, the save dialog's check
  // boxes by their labels and states, the log-in drop-down's placeholder by its text, and no string
  // key where a translation exists.
  EXPECT_NE(seen.find("  dialog open LogInDialog (0xFA) \"Log In\" | "), std::string::npos) << seen;
  EXPECT_NE(seen.find("LogInServer (0x149776) [Select a web server|"), std::string::npos) << seen;
  EXPECT_NE(seen.find("  dialog open SaveOptionsDialog (0x111) \"Save Item\" | SaveFirstCheck (0x149836) \"Frames\" on | "
                      "SaveSecondCheck (0x149837) \"Content\" off\n"),
            std::string::npos)
      << seen;
  EXPECT_NE(seen.find("  dialog user SaveOptionsDialog (0x111) \"check SaveSecondCheck (0x149837) on\"\n"),
            std::string::npos)
      << seen;
  EXPECT_NE(seen.find("  dialog open NameDialog (0x115) \"New Snapshot\" | "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("0x149700k"), std::string::npos) << seen;
  EXPECT_EQ(seen.find(" state "), std::string::npos) << seen;
}

// The session demo (tools/host-shell/session.txt): log in, the work box and the project tree, the
// image viewer with its thumbnails, log off. The rows of the image viewer's tree are described by
// the items they show; no text of the host's own stands in for a description.
TEST_F(ScenarioTest, TheSessionDemoDescribesTheImageViewersRowsByTheirItems) {
  const std::string seen = Played("session.txt");
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("Override"), std::string::npos) << seen;
  ExpectTheFirstTreeShownListsTheProjects(seen);
  const size_t panel = seen.find("palette \"Images\"\n");
  ASSERT_NE(panel, std::string::npos) << seen;
  for (const char* row : {"treeview selected [item \"media\"]\n", "panel row item \"media\"\n",
                          "panel row item \"media-chair\"\n", "panel row item \"media-lamp\"\n"})
    EXPECT_NE(seen.find(row, panel), std::string::npos) << row << "\n" << seen;
}

// The same steps by the demo's read-only user: the server refuses the check-out, the plug-in
// refuses the save and the delete for want of the right before it sends anything, and neither the
// server's items nor the document's pages change; the title, on a page the user does not hold,
// stays locked and keeps its text.
TEST_F(ScenarioTest, TheReadOnlyUsersScenarioChangesNeitherTheServerNorTheDocumentsPages) {
  const std::string seen = Played("scenario-refused.txt");
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_EQ(Count(seen, "alert (information): \"The item could not be checked out."), 1u) << seen;
  EXPECT_EQ(Count(seen, "alert (error): \"You do not have the right to do this with the selected item.\""), 2u) << seen;

  const qvtest::Json cover = Item("page-cover");
  EXPECT_EQ(cover["checked_out_by"].AsString(), "");
  EXPECT_EQ(Strings(cover["children"]), (std::vector<std::string>{"frame-cover-title", "frame-cover-photo"}));
  EXPECT_EQ(Strings(Item("doc-brochure-pages")["children"]),
            (std::vector<std::string>{"page-cover", "page-2", "page-3"}));
  EXPECT_EQ(fServer.Requests("CheckOutPageItem").size(), 1u);
  for (const char* op : {"DeleteItem", "AddItem", "SetAttributesByXml", "SetItemsContentByXml", "SetDataFieldsValues"})
    EXPECT_EQ(fServer.Requests(op).size(), 0u) << op;

  ASSERT_EQ(OpenDocumentCount(), 1);
  IDocument* document = FrontDocument();
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(LinkedPages(document), (std::vector<std::string>{"page-cover", "page-2", "page-3"}));
  EXPECT_TRUE(FindNamedPageItem(document, "Offer").IsValid());
  const UIDRef titleFrame = FindNamedPageItem(document, "Title");
  // The cover, which the user could not check out, was locked by the Load: the title keeps the
  // story the server gave it.
  EXPECT_NE(seen.find("> type Title Spring chairs on sale\nthe story of \"Title\" was not changed\n"), std::string::npos)
      << seen;
  EXPECT_EQ(StoryText(titleFrame), "Spring chairs\rfrom the new collection\r");
  EXPECT_EQ(Tag(titleFrame, "QuorvaneID"), "frame-cover-title");
  EXPECT_TRUE(StoryInsertLocked(titleFrame));
  EXPECT_EQ(OpacityOf(titleFrame), 40.0);
  EXPECT_EQ(fServer.Control("GET", "sessions").size(), 0u);

  // The layout verbs say what they cannot do on the open document, and change nothing.
  const UIDRef backdrop = FindNamedPageItem(document, "Backdrop");
  const struct {
    const char* verb;
    const char* shown;
  } refused[] = {
      {"type Backdrop New text", "\"Backdrop\" is no text frame\n"},
      {"fill Backdrop Teal", "the document has no swatch \"Teal\"\n"},
      {"type Nobody New text", "no page item is named \"Nobody\"\n"},
  };
  for (const auto& c : refused) {
    ASSERT_TRUE(fShell->Run(c.verb));
    EXPECT_NE(fOut.str().find(std::string("> ") + c.verb + "\n" + c.shown), std::string::npos) << c.verb;
  }
  EXPECT_EQ(FillOf(backdrop), "Oak");
  EXPECT_EQ(StoryText(titleFrame), "Spring chairs\rfrom the new collection\r");
}

// The "host:" lines of what the user saw: what the host refused or found wrong.
std::vector<std::string> HostLines(const std::string& seen) {
  std::vector<std::string> lines;
  std::istringstream in(seen);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("  host: ", 0) == 0) lines.push_back(line.substr(8));
  return lines;
}

// A button acts on its own panel's selection only. With "Page 2" selected in the main panel's
// tree, the extension browser shown for the first time offers no Delete, so the page is neither
// asked about nor deleted; with the library's master selected and nothing in the main panel's
// tree, the main panel's Load and Save are refused and no master is opened.
TEST_F(ScenarioTest, AButtonNeverActsOnTheSelectionOfAnotherPanel) {
  const std::string seen = Played("scenario-other-panel.txt");
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(HostLines(seen), (std::vector<std::string>{
                                 "the user cannot press widget ExtensionDeleteButton (0x14981A): it is disabled",
                                 "the user cannot press widget LoadButton (0x149702): it is disabled",
                                 "the user cannot press widget SaveButton (0x149703): it is disabled"}))
      << seen;
  EXPECT_EQ(seen.find("Do you want to delete"), std::string::npos) << seen;
  EXPECT_EQ(host::QueuedAnswers(), 1u);  // the OK queued for the delete question nobody asked

  EXPECT_TRUE(ServerKnows("page-2"));
  EXPECT_EQ(Strings(Item("doc-brochure-pages")["children"]),
            (std::vector<std::string>{"page-cover", "page-2", "page-3"}));
  for (const char* op : {"DeleteItem", "DownloadMaster", "SetAttributesByXml", "SetItemsContentByXml"})
    EXPECT_EQ(fServer.Requests(op).size(), 0u) << op;
  // The main panel's tree still lists the page after the refused press.
  const size_t press = seen.find("> press ExtensionBrowser ExtensionDeleteButton\n");
  ASSERT_NE(press, std::string::npos);
  EXPECT_NE(seen.find("Page 2  [icon 300]", press), std::string::npos) << seen;
  EXPECT_EQ(OpenDocumentCount(), 0);
}

// Every button of every panel pressed right after log in with nothing selected in that panel, then
// again with "Page 2" selected in the main panel's tree: only the buttons that need no node take
// the press (the work box's Refresh, the main panel's Select-frame, the tooltip-only
// Update-language), the others are disabled,
// and the server's items and the documents are as before (the main panel's tree shows the project
// in between, which changes nothing).
TEST_F(ScenarioTest, EveryButtonPressedWithNothingSelectedInItsPanelChangesNothing) {
  const std::string before = AllItems();
  const std::string seen = Played("scenario-nothing-selected.txt");
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  size_t presses = 0;
  size_t refused = 0;
  std::istringstream lines(seen);
  std::string pressed;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("> press ", 0) == 0) {
      ++presses;
      pressed = line.substr(line.rfind(' ') + 1);
      continue;
    }
    if (line.rfind("  host: ", 0) != 0) continue;
    // Every failure the host saw is a press of a disabled button, the one just pressed, named as the
    // script names it, with its number.
    EXPECT_EQ(line.rfind("  host: the user cannot press widget " + pressed + " (0x", 0), 0u) << line;
    EXPECT_EQ(line.substr(line.find(')')), "): it is disabled") << line;
    ++refused;
  }
  // 53 buttons of seven panels, the work box's Open-project on its selected project, then the 36
  // buttons of all but the main panel; taken: the main panel's Select-frame (on the layout's
  // selection, with no document open) and Update-language, the work box's Refresh twice and
  // Open-project.
  EXPECT_EQ(presses, 90u);
  EXPECT_EQ(presses - refused, 5u) << seen;
  // No question and no dialog but the log in's and the log off's.
  EXPECT_EQ(Count(seen, "alert (modal)"), 1u) << seen;
  EXPECT_EQ(Count(seen, "dialog open"), 1u) << seen;

  EXPECT_EQ(AllItems(), before);
  for (const char* op : {"DeleteItem", "AddItem", "DuplicateItem", "MoveItem", "ProcessCopyAndPasteCommand",
                         "ProcessCopyAndPasteCommandExtensionBrowser", "CheckOutPageItem", "CheckInPageItem",
                         "ExecuteWorkflowCommand", "SetAttributesByXml", "SetItemsContentByXml"})
    EXPECT_EQ(fServer.Requests(op).size(), 0u) << op;
  EXPECT_EQ(OpenDocumentCount(), 0);
  EXPECT_EQ(fServer.Control("GET", "sessions").size(), 0u);
}

// Every question closed without a button (the alert answers 0) goes no further: the cache is not
// cleared, "Page 2" is neither deleted nor duplicated, the library's master and the extension's
// content-merge item stay, the settings keep their web host, and the user stays logged in. The
// server's items and the open document are as before.
TEST_F(ScenarioTest, EveryQuestionClosedWithoutAButtonChangesNothing) {
  const std::string before = AllItems();
  const std::string seen = Played("scenario-closed-questions.txt");
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(HostLines(seen), std::vector<std::string>()) << seen;
  for (const char* question : {"\"Do you want to delete the downloaded files of this server?\"", "Do you want to delete \"Page 2\"?",
                               "\"Duplicate the sub-items as well?\"", "Do you want to delete \"A4 portrait\"?",
                               "Do you want to delete \"Greeting\"?", "\"Do you want to remove the selected web server from the list?\"",
                               "\"Do you want to log off?\""}) {
    const size_t asked = seen.find(question);
    ASSERT_NE(asked, std::string::npos) << question << "\n" << seen;
    EXPECT_EQ(seen.find("answered", asked), seen.find("answered 0", asked)) << question;
  }
  EXPECT_EQ(Count(seen, "alert (modal)"), 7u) << seen;
  EXPECT_EQ(seen.find("The cache was cleared."), std::string::npos) << seen;
  EXPECT_EQ(seen.find("The cache could not be cleared."), std::string::npos) << seen;

  EXPECT_EQ(AllItems(), before);
  for (const char* op : {"DeleteItem", "DuplicateItem", "LogOut"}) EXPECT_EQ(fServer.Requests(op).size(), 0u) << op;
  EXPECT_EQ(fServer.Control("GET", "sessions").size(), 1u);
  EXPECT_NE(seen.find("WebHostList (0x14991B) treeview list [server-one]"), std::string::npos) << seen;

  ASSERT_EQ(OpenDocumentCount(), 1);
  IDocument* document = FrontDocument();
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(LinkedPages(document), (std::vector<std::string>{"page-cover", "page-2", "page-3"}));
  EXPECT_TRUE(FindNamedPageItem(document, "Offer").IsValid());
  EXPECT_TRUE(fs::is_regular_file(ServerCache() / "demo" / "0" / "doc-brochure" / "brochure.indd"));
}

// A project folder that is not a full path is refused by the settings dialog with its warning, and
// one left in config.ini from before makes nothing below the working directory: the image viewer's
// Refresh makes no cache folder there and Clear cache deletes nothing there, with its error and
// without asking.
TEST_F(ScenarioTest, ARelativeProjectFolderIsRefusedAndNeverUsedAgainstTheWorkingDirectory) {
  const fs::path config = fs::path(fRoot) / "CachedData" / "InDesignFolionet" / "config.ini";
  fs::create_directories(config.parent_path());
  std::ofstream(config) << "[IDFolionet]\nProjectFolder=relative-dir\nWebHosts=localhost\n";
  // The working directory holds a cache of that name for this server, which must stay.
  const fs::path working = fs::path(fRoot) / "working";
  const fs::path cache = working / "relative-dir" / ("127.0.0.1_" + std::to_string(fServer.port()));
  fs::create_directories(cache);
  std::ofstream(cache / "kept.txt") << "kept";
  const fs::path before = fs::current_path();
  fs::current_path(working);
  const std::string seen = Played("scenario-relative-folder.txt");
  fs::current_path(before);

  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(HostLines(seen), std::vector<std::string>()) << seen;
  EXPECT_NE(seen.find("  alert (warning): \"Enter the project folder as a full path, from the root of the disk.\"\n"
                      "  dialog kept open SettingsDialog (0x114) \"Settings\" | focus "
                      "ProjectFolderText (0x149915)\n"),
            std::string::npos)
      << seen;
  EXPECT_NE(seen.find("  dialog close SettingsDialog (0x114) \"Settings\" | cancel\n"), std::string::npos) << seen;
  EXPECT_NE(ReadText(config).find("ProjectFolder=relative-dir\n"), std::string::npos) << ReadText(config);

  EXPECT_EQ(seen.find("\"Do you want to delete the downloaded files of this server?\""), std::string::npos) << seen;
  EXPECT_NE(seen.find("  alert (error): \"The cache could not be cleared.\"\n"),
            std::string::npos)
      << seen;
  EXPECT_EQ(host::QueuedAnswers(), 1u);  // the OK queued for the question nobody asked
  EXPECT_TRUE(fs::is_regular_file(cache / "kept.txt"));
  std::vector<std::string> made;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(working))
    made.push_back(fs::relative(entry.path(), working).string());
  std::sort(made.begin(), made.end());
  const std::string host = cache.filename().string();
  EXPECT_EQ(made, (std::vector<std::string>{"relative-dir", "relative-dir/" + host, "relative-dir/" + host + "/kept.txt"}));
}

}  // namespace
