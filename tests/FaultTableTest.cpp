// What the user is told when one call of a command fails, for every call of every command: each
// command of the table is played once against the loopback content server and its SOAP calls are
// recorded; then it is played again for each recorded call and each way that call can fail (the
// connection dropped, a fault, the reply cut after the server did the work, the operation's refusing
// answer from the operation catalogue), with that call alone failing. Every row is checked the same
// way: the user is told, with the cause; nothing is told as done; nothing is written after a failed
// question; and the server holds what the user was told.
#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/ScenarioFixture.h"

namespace {

using namespace scenario;

// ---- The commands ------------------------------------------------------------------------------

// A command as the user gives it: the verb lines that bring the session to where the command is
// given (played without failures), then the command's own lines.
struct Command {
  const char* name;
  std::vector<std::string> before;
  std::vector<std::string> lines;
};

std::vector<std::string> Joined(std::vector<std::string> first, const std::vector<std::string>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

const std::vector<std::string> kLoggedIn = {"login @SERVER@ demo demo-password"};
const std::vector<std::string> kProjectOpen = Joined(
    kLoggedIn, {"press WorkBox WorkBoxRefreshButton", "select node WorkBox WorkBoxTree Spring catalogue",
                "press WorkBox WorkBoxOpenProjectButton", "show tree MainPanel ProjectTree 4"});
const std::vector<std::string> kLoaded =
    Joined(kProjectOpen, {"select node MainPanel ProjectTree Spring brochure", "press MainPanel LoadButton"});
const std::vector<std::string> kCoverHeld =
    Joined(kLoaded, {"select node MainPanel ProjectTree Cover page", "press MainPanel CheckOutButton"});
const std::vector<std::string> kCoverEdited = Joined(kCoverHeld, {"type Title Spring chairs on sale", "fill Backdrop Sky"});
const std::vector<std::string> kSaveAnswers = {"answer dialog check SaveSecondCheck on", "answer dialog ok",
                                               "answer progress never"};
const std::vector<std::string> kLibraryShown = Joined(kLoggedIn, {"show tree LibraryBrowser LibraryTree 2"});
// The library's soft texts "Greeting" and "Closing" shown, and the server's file of the master "A4
// portrait", which the demo data lacks.
const std::vector<std::string> kSoftTextsShown = Joined(kLibraryShown, {"show tree LibraryBrowser LibraryTree 3"});
const char kA4Download[] =
    R"(server script {"op": "DownloadMaster", "match": {"masterItemID": "master-a4"}, "reply": )"
    R"({"DownloadMasterResult": "@SERVER@quillworks/files/masters/catalogue-master.indd"}})";
const std::vector<std::string> kExtensionsShown = Joined(kLoggedIn, {"show tree ExtensionBrowser ExtensionTree 2"});

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"LogIn", {}, kLoggedIn},
      {"WorkBoxRefresh", kLoggedIn, {"press WorkBox WorkBoxRefreshButton"}},
      {"OpenProject",
       Joined(kLoggedIn, {"press WorkBox WorkBoxRefreshButton", "select node WorkBox WorkBoxTree Spring catalogue"}),
       {"press WorkBox WorkBoxOpenProjectButton"}},
      {"ProjectRefresh", Joined(kProjectOpen, {"select node MainPanel ProjectTree Spring brochure"}),
       {"press MainPanel RefreshButton"}},
      {"Load", Joined(kProjectOpen, {"select node MainPanel ProjectTree Spring brochure"}), {"press MainPanel LoadButton"}},
      {"CheckOut", Joined(kLoaded, {"select node MainPanel ProjectTree Cover page"}), {"press MainPanel CheckOutButton"}},
      {"CheckIn", kCoverHeld, {"press MainPanel CheckInButton"}},
      {"SavePage", kCoverEdited, Joined(kSaveAnswers, {"press MainPanel SaveButton"})},
      {"SaveDocument", Joined(kCoverEdited, {"select node MainPanel ProjectTree Spring brochure"}),
       Joined(kSaveAnswers, {"answer progress never", "answer progress never", "press MainPanel SaveButton"})},
      {"DropSelection", Joined(kCoverEdited, {"select item Backdrop"}),
       {"drop selection MainPanel ProjectTree Cover page"}},
      {"DropContentField",
       Joined(kCoverHeld, {"show tree ContentBrowser ContentItemsTree 1",
                           "select node ContentBrowser ContentItemsTree Bar stool",
                           "show tree ContentBrowser ContentFieldsTree 1"}),
       {"drag ContentBrowser ContentFieldsTree Title at 72 620"}},
      {"ReviewUpdate",
       Joined(kLoaded, {"show tree ReviewPanel ReviewTree 2", "select node ReviewPanel ReviewTree Lounge chair"}),
       {"press ReviewPanel ReviewUpdateButton"}},
      {"DeletePage", Joined(kLoaded, {"select node MainPanel ProjectTree Page 2"}),
       {"answer alert OK", "press MainPanel DeleteButton"}},
      {"MoveUp", Joined(kProjectOpen, {"select node MainPanel ProjectTree Page 2"}), {"press MainPanel UpButton"}},
      {"MoveLast", Joined(kProjectOpen, {"select node MainPanel ProjectTree Page 2"}), {"press MainPanel MoveLastButton"}},
      {"Duplicate", Joined(kProjectOpen, {"select node MainPanel ProjectTree Page 2"}),
       {"answer alert Yes", "answer dialog set AmountNumber 2", "answer dialog ok", "press MainPanel DuplicateButton"}},
      {"AddPage", Joined(kProjectOpen, {"select node MainPanel ProjectTree Pages"}),
       {"answer dialog set ItemName Back page", "answer dialog ok", "press MainPanel AddButton"}},
      {"AddNote", kCoverHeld,
       {"answer dialog set EntryText Check price", "answer dialog set DisplayNameText Price?", "answer dialog ok",
        "press MainPanel AddNoteButton"}},
      {"DropMasterOntoPage", Joined(kCoverHeld, {"show tree LibraryBrowser LibraryTree 2"}),
       {"drag LibraryBrowser LibraryTree A4 portrait onto MainPanel ProjectTree Cover page"}},
      {"LibraryRefresh", Joined(kLibraryShown, {"select node LibraryBrowser LibraryTree Snapshots"}),
       {"press LibraryBrowser LibraryRefreshButton"}},
      {"LibraryAddFolder", Joined(kLibraryShown, {"select node LibraryBrowser LibraryTree Snapshots"}),
       {"answer dialog set EntryText Holiday", "answer dialog ok", "press LibraryBrowser LibraryAddFolderButton"}},
      {"LibraryPasteSnapshot",
       Joined(kLoaded, {"show tree LibraryBrowser LibraryTree 2", "select node LibraryBrowser LibraryTree A4 portrait",
                        "press LibraryBrowser LibraryCopyButton", "select node LibraryBrowser LibraryTree Snapshots"}),
       {"answer dialog set EntryText cover-on-sale", "answer dialog ok", "press LibraryBrowser LibraryPasteButton"}},
      {"LibraryDelete", Joined(kLibraryShown, {"select node LibraryBrowser LibraryTree Snapshots",
                                               "show tree LibraryBrowser LibraryTree 3",
                                               "select node LibraryBrowser LibraryTree Cover snapshot"}),
       {"answer alert OK", "press LibraryBrowser LibraryDeleteButton"}},
      {"ExtensionRefresh", Joined(kExtensionsShown, {"select node ExtensionBrowser ExtensionTree Content merge"}),
       {"press ExtensionBrowser ExtensionRefreshButton"}},
      {"ExtensionAdd", Joined(kExtensionsShown, {"select node ExtensionBrowser ExtensionTree Content merge"}),
       {"answer dialog set EntryText Postscript", "answer dialog ok", "press ExtensionBrowser ExtensionAddButton"}},
      {"ContentRefresh", Joined(kLoggedIn, {"show tree ContentBrowser ContentItemsTree 1",
                                            "select node ContentBrowser ContentItemsTree Lounge chair"}),
       {"press ContentBrowser ContentRefreshButton"}},
      {"ImageViewerRefresh", Joined(kLoggedIn, {"show tree ImageViewer ImageViewerTree 1",
                                                "select node ImageViewer ImageViewerTree Media"}),
       {"press ImageViewer ImageViewerRefreshButton"}},
      // The content browser's and image viewer's buttons, the work box's Accept (its item given
      // workflow commands by the server's script), the main panel's Select Frame and the drops of a
      // rendering onto the cover's title and of a picture field onto its photo.
      {"ContentInsertField",
       Joined(kLoggedIn, {"show tree ContentBrowser ContentItemsTree 1", "select node ContentBrowser ContentItemsTree Bar stool",
                          "show tree ContentBrowser ContentFieldsTree 1", "select node ContentBrowser ContentFieldsTree Title"}),
       {"press ContentBrowser ContentInsertFieldButton"}},
      {"ImageViewerFind", Joined(kLoggedIn, {"show tree ImageViewer ImageViewerTree 1",
                                             "select node ImageViewer ImageViewerTree Media"}),
       {"answer dialog set EntryText chair", "answer dialog ok", "press ImageViewer ImageViewerFindButton"}},
      {"SelectFrame", Joined(kLoaded, {"select item Photo"}), {"press MainPanel SelectFrameButton"}},
      {"WorkBoxAccept",
       Joined(kLoggedIn, {R"(server script {"op": "GetItemWorkflowInfo", "times": -1, "reply": )"
                          R"({"GetItemWorkflowInfoResult": "Review|Draft|a|b|c|d|e|demo|c1|Approve"}})",
                          "press WorkBox WorkBoxRefreshButton", "select node WorkBox WorkBoxTree Spring catalogue"}),
       {"answer dialog set CommentText looks good", "answer dialog ok", "press WorkBox WorkBoxAcceptButton"}},
      {"DropRenderingOntoPage", Joined(kCoverHeld, {"show tree ExtensionBrowser ExtensionTree 1"}),
       {"drag ExtensionBrowser ExtensionTree Price tag at 200 100"}},
      {"DropPictureOntoFrame",
       Joined(kCoverHeld, {"show tree ContentBrowser ContentItemsTree 1", "select node ContentBrowser ContentItemsTree Bar stool",
                           "show tree ContentBrowser ContentFieldsTree 1"}),
       {"drag ContentBrowser ContentFieldsTree Picture at 200 350"}},
      // The main panel's other commands: moves, deletes after OK, find and select, the content save,
      // the properties editor of a right click, and the menu's content language.
      {"MoveDown", Joined(kProjectOpen, {"select node MainPanel ProjectTree Page 2"}), {"press MainPanel DownButton"}},
      {"MoveFirst", Joined(kProjectOpen, {"select node MainPanel ProjectTree Page 2"}),
       {"press MainPanel MoveFirstButton"}},
      // The demo's brochure holds a page locked for print, which stops its delete: a new document
      // and a new pages folder are deleted.
      {"DeleteDocument",
       Joined(kProjectOpen, {"select node MainPanel ProjectTree Documents", "answer dialog set ItemName Autumn",
                             "answer dialog ok", "press MainPanel AddButton", "select node MainPanel ProjectTree Autumn"}),
       {"answer alert OK", "press MainPanel DeleteButton"}},
      {"DeleteFolder",
       Joined(kProjectOpen, {"select node MainPanel ProjectTree Spring brochure", "answer dialog set EntryText Extra",
                             "answer dialog ok", "press MainPanel AddButton", "select node MainPanel ProjectTree Extra"}),
       {"answer alert OK", "press MainPanel DeleteButton"}},
      {"FindItem",
       Joined(kProjectOpen, {"show tree MainPanel ProjectTree 5",
                             "select node MainPanel ProjectTree Title (Content: Lounge chair, Field: Title)"}),
       {"press MainPanel FindItemButton"}},
      {"SelectTextFrame", Joined(kLoaded, {"select item Title"}), {"press MainPanel SelectFrameButton"}},
      {"SaveContent", Joined(kCoverEdited, {"select item Title"}),
       Joined(kSaveAnswers, {"press MainPanel SaveContentButton"})},
      {"PageProperties", kProjectOpen,
       {"answer dialog set ItemName Inside", "answer dialog set ItemDisplayName Inside page",
        "answer dialog set MasterPrefix B", "answer dialog ok", "right click MainPanel ProjectTree Page 2"}},
      {"TextFrameProperties", Joined(kProjectOpen, {"show tree MainPanel ProjectTree 5"}),
       {"answer dialog set FlowName Story", "answer dialog ok",
        "right click MainPanel ProjectTree Title (Content: Lounge chair, Field: Title)"}},
      {"RenumberFolder", kProjectOpen,
       {"answer dialog set ItemDisplayName Brochure pages", "answer dialog check RenumberCheck on",
        "answer dialog set StartNumber 3", "answer dialog ok", "right click MainPanel ProjectTree Pages"}},
      {"RenumberDocument", kProjectOpen,
       {"answer dialog check RenumberCheck on", "answer dialog set StartNumber 5", "answer dialog ok",
        "right click MainPanel ProjectTree Spring brochure"}},
      {"ContentLanguage", kLoggedIn, {"answer dialog choose LanguageList 1", "answer dialog ok", "choose 0x149705"}},
      // The library browser: a master added from the front document, loaded and saved back, moves
      // among siblings, and pastes of a cut and of a copy.
      {"LibraryAddMaster", Joined(kLoaded, {"show tree LibraryBrowser LibraryTree 1",
                                            "select node LibraryBrowser LibraryTree Master documents"}),
       {"answer dialog set EntryText Autumn master", "answer dialog ok", "press LibraryBrowser LibraryAddButton"}},
      {"LibraryLoadMaster", Joined(kLibraryShown, {"select node LibraryBrowser LibraryTree A4 portrait"}),
       {kA4Download, "press LibraryBrowser LibraryLoadButton"}},
      {"LibrarySaveMaster",
       Joined(kLibraryShown, {kA4Download, "select node LibraryBrowser LibraryTree A4 portrait",
                              "press LibraryBrowser LibraryLoadButton"}),
       {"press LibraryBrowser LibrarySaveButton"}},
      {"LibraryMoveUp", Joined(kSoftTextsShown, {"select node LibraryBrowser LibraryTree Closing"}),
       {"press LibraryBrowser LibraryUpButton"}},
      {"LibraryMoveDown", Joined(kSoftTextsShown, {"select node LibraryBrowser LibraryTree Greeting"}),
       {"press LibraryBrowser LibraryDownButton"}},
      {"LibraryMoveFirst", Joined(kSoftTextsShown, {"select node LibraryBrowser LibraryTree Closing"}),
       {"press LibraryBrowser LibraryMoveFirstButton"}},
      {"LibraryMoveLast", Joined(kSoftTextsShown, {"select node LibraryBrowser LibraryTree Greeting"}),
       {"press LibraryBrowser LibraryMoveLastButton"}},
      {"LibraryPasteCut",
       Joined(kLibraryShown, {"select node LibraryBrowser LibraryTree Snapshots", "show tree LibraryBrowser LibraryTree 2",
                              "select node LibraryBrowser LibraryTree Cover snapshot",
                              "press LibraryBrowser LibraryCutButton",
                              "select node LibraryBrowser LibraryTree Master snippets"}),
       {"press LibraryBrowser LibraryPasteButton"}},
      {"LibraryPasteCopy",
       Joined(kSoftTextsShown, {"select node LibraryBrowser LibraryTree Greeting", "press LibraryBrowser LibraryCopyButton",
                                "select node LibraryBrowser LibraryTree Soft texts"}),
       {"press LibraryBrowser LibraryPasteButton"}},
      // The extension browser's commands.
      {"ExtensionAddFolder", Joined(kExtensionsShown, {"select node ExtensionBrowser ExtensionTree Content merge"}),
       {"answer dialog set EntryText Drafts", "answer dialog ok", "press ExtensionBrowser ExtensionAddFolderButton"}},
      {"ExtensionRunTask", Joined(kExtensionsShown, {"select node ExtensionBrowser ExtensionTree Publish catalogue"}),
       {"press ExtensionBrowser ExtensionLoadButton"}},
      {"ExtensionLoadMerge",
       Joined(kLoaded, {"show tree ExtensionBrowser ExtensionTree 2", "select node ExtensionBrowser ExtensionTree Greeting"}),
       {"press ExtensionBrowser ExtensionLoadButton"}},
      {"ExtensionSave",
       Joined(kCoverHeld, {"show tree ExtensionBrowser ExtensionTree 2",
                           "select node ExtensionBrowser ExtensionTree Greeting",
                           "press ExtensionBrowser ExtensionLoadButton", "select item merge-greeting"}),
       {"answer alert OK", "press ExtensionBrowser ExtensionSaveButton"}},
      {"ExtensionDelete", Joined(kExtensionsShown, {"select node ExtensionBrowser ExtensionTree Greeting"}),
       {"answer alert OK", "press ExtensionBrowser ExtensionDeleteButton"}},
      {"ExtensionPaste",
       Joined(kExtensionsShown, {"select node ExtensionBrowser ExtensionTree Greeting",
                                 "press ExtensionBrowser ExtensionCopyButton",
                                 "select node ExtensionBrowser ExtensionTree Archive"}),
       {"press ExtensionBrowser ExtensionPasteButton"}},
      {"ExtensionMoveUp", Joined(kExtensionsShown, {"select node ExtensionBrowser ExtensionTree Signature"}),
       {"press ExtensionBrowser ExtensionUpButton"}},
      {"ExtensionMoveDown", Joined(kExtensionsShown, {"select node ExtensionBrowser ExtensionTree Greeting"}),
       {"press ExtensionBrowser ExtensionDownButton"}},
      {"ExtensionMoveFirst", Joined(kExtensionsShown, {"select node ExtensionBrowser ExtensionTree Signature"}),
       {"press ExtensionBrowser ExtensionMoveFirstButton"}},
      {"ExtensionMoveLast", Joined(kExtensionsShown, {"select node ExtensionBrowser ExtensionTree Greeting"}),
       {"press ExtensionBrowser ExtensionMoveLastButton"}},
      {"LogOff", kCoverHeld, {"logoff"}},
  };
  return commands;
}

const Command* FindCommand(const std::string& name) {
  for (const Command& command : Commands())
    if (name == command.name) return &command;
  return nullptr;
}

// ---- The operations ----------------------------------------------------------------------------

// The answers by which an operation refuses what was asked (the catalogue's refusal rows).
struct Refusal {
  const char* op;
  const char* rule;
  std::vector<std::string> values;
};
#define QV_OPERATION(k, Op, sent, request, response)
#define QV_FIELD(name, type)
#define QV_REFUSAL(Op, rule, ...) {#Op, #rule, {__VA_ARGS__}},
const Refusal kRefusals[] = {
#include "service_messages/OperationCatalogue.def"
};

// The answer a row gives for a refusing reply: one the rule names.
std::string RefusingAnswer(const std::string& op) {
  for (const Refusal& refusal : kRefusals) {
    if (op != refusal.op) continue;
    const std::string rule = refusal.rule;
    if (rule == "below") return "0";
    if (rule == "all_but") return std::isdigit(static_cast<unsigned char>(refusal.values[0][0])) ? "3" : "FAILED";
    return refusal.values.back();
  }
  return std::string();
}

// The operations that change the items the server holds (LogOut ends a session and changes none).
const std::set<std::string> kWrites = {
    "DeleteItem", "DuplicateItem", "SetAttributesByXml", "SetItemsByXml", "SetItemName", "SetItemDisplayName",
    "CheckOutPageItem", "CheckInPageItem", "ExecuteWorkflowCommand", "SaveMediaDocumentByteArray",
    "AddMediaDocumentByteArray", "AddLibraryFolder", "ProcessDragAndDropCommand", "ProcessCopyAndPasteCommand",
    "ProcessCopyAndPasteCommandExtensionBrowser", "CreateStaticTextItem", "AddSoftTextItem", "AddMasterSnippetItem",
    "RenumberPagesInFolder", "RenumberPagesInDocument", "AddItem", "AddStickyNote", "AddContentMergeItem",
    "AddItemFromBranch", "MoveItem", "ExecuteTask", "SetDataFieldValue", "SetDataFieldsValues",
    "SetItemsContentByXml"};

// ---- The rows ----------------------------------------------------------------------------------

enum class Mode { kDropped, kFault, kCut, kRefusal };
const char* const kModeNames[] = {"dropped", "fault", "cut", "refused"};

struct Row {
  std::string command;
  std::string op;
  int nth;  // the call is the nth (from 0) of its operation in the command
  Mode mode;
  std::string what;
  std::string writes;  // the writes of the command played without failures, " Op" each
};

bool Writes(const std::string& op) { return kWrites.count(op) > 0; }

void PrintTo(const Row& row, std::ostream* out) { *out << row.what; }

const char kFaultReason[] = "the item store is busy";

// The script entry that makes the row's call fail.
std::string FailingEntry(const Row& row) {
  const std::string head = R"({"op": ")" + row.op + R"(", "skip": )" + std::to_string(row.nth) + ", ";
  switch (row.mode) {
    case Mode::kDropped:
      return head + R"("drop": true})";
    case Mode::kFault:
      return head + R"("fault": {"code": "Receiver", "reason": ")" + kFaultReason + R"("}})";
    case Mode::kCut:
      return head + R"("drop_after_bytes": 20})";
    case Mode::kRefusal:
      break;
  }
  return head + R"("reply": {")" + row.op + R"(Result": ")" + RefusingAnswer(row.op) + R"("}})";
}

// ---- Playing a command ---------------------------------------------------------------------------

struct CommandRun {
  bool ran = false;          // every line of the command and before it ran
  std::string seen;          // what the user saw during the command's own lines
  std::string itemsBefore;   // the server's items when the command was given
  std::vector<qvtest::Json> calls;  // the SOAP requests of the command, in order
};

class CommandPlayer : public ScenarioFixture {
 protected:
  void TestBody() override {}

  // Plays the command; with failing, the script entry is queued ahead of the scenario's own scripted
  // replies when the command is given.
  CommandRun Play(const Command& command, const std::string& failing = std::string()) {
    CommandRun played;
    fShell = std::make_unique<HostShell>(fOut, fRoot);
    if (!fShell->StartLinked(GetPlugIn(), QV_PLUGIN_RESOURCES)) return played;
    for (const std::string& line : command.before)
      if (!RunLine(line)) return played;
    played.itemsBefore = Items();
    const qvtest::Json before = fServer.Requests();
    const double since = before.size() ? before[before.size() - 1]["seq"].AsNumber() : 0;
    if (!failing.empty()) {
      fServer.Control("POST", "reset", R"({"what": ["scripts"]})");
      fServer.Script(failing);
      ScriptReplies(fServer);
    }
    const size_t from = fOut.str().size();
    played.ran = true;
    for (const std::string& line : command.lines)
      if (!RunLine(line)) {
        played.ran = false;
        break;
      }
    played.seen = fOut.str().substr(from);
    // A verb the host refused (a button not offered) is no command given.
    if (failing.empty() && played.seen.find("  host: ") != std::string::npos) played.ran = false;
    const qvtest::Json requests = fServer.Requests();
    for (const qvtest::Json& request : requests.AsArray())
      if (request["seq"].AsNumber() > since && request["kind"].AsString() == "soap") played.calls.push_back(request);
    return played;
  }
  // A verb line, or "server script <entries>": the server's next replies, queued as the scenario
  // player queues them (a script of the command's own lines comes after the failing entry).
  bool RunLine(const std::string& line) {
    const std::string prefix = "server script ";
    if (line.rfind(prefix, 0) != 0) return fShell->Run(WithServer(line, fServer.Url()));
    fServer.Script(WithServer(line.substr(prefix.size()), fServer.Url()));
    return true;
  }
  std::string Items() {
    std::string body;
    qvtest::HttpExchange(fServer.port(), "GET", "/_control/items", "", body);
    return body;
  }
};

// Plays each command once without failures and answers its operations in call order.
class Recorder : public CommandPlayer {
 public:
  std::vector<std::string> Record(const Command& command) {
    SetUp();
    const CommandRun played = Play(command);
    TearDown();
    std::vector<std::string> ops;
    if (!played.ran) {
      // Its rows are left out, and the reason is shown where the table is listed.
      std::cerr << "fault table: the command " << command.name << " did not play:\n" << fOut.str() << "\n";
      return ops;
    }
    for (const qvtest::Json& call : played.calls) ops.push_back(call["op"].AsString());
    return ops;
  }
};

// The recorded operations of every command: recorded in this process, or read from the file an
// earlier process of this build wrote (CTest records once before the table's shards start, with
// QV_FAULT_TABLE_RECORD set; a program run by hand records when the file is older than it).
std::map<std::string, std::vector<std::string>> RecordedCalls() {
  const std::string file = std::string(QV_BINARY_DIR) + "/tests/fault-table-calls.txt";
  const int lock = ::open((file + ".lock").c_str(), O_CREAT | O_RDWR, 0644);
  if (lock >= 0) ::flock(lock, LOCK_EX);
  std::map<std::string, std::vector<std::string>> recorded;
  struct stat program {}, kept {};
  if (!std::getenv("QV_FAULT_TABLE_RECORD") && ::stat("/proc/self/exe", &program) == 0 &&
      ::stat(file.c_str(), &kept) == 0 && kept.st_mtime >= program.st_mtime) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
      std::istringstream words(line);
      std::string name;
      words >> name;
      std::vector<std::string>& ops = recorded[name];
      for (std::string op; words >> op;) ops.push_back(op);
    }
  } else {
    Recorder recorder;
    std::ofstream out(file + ".new");
    for (const Command& command : Commands()) {
      recorded[command.name] = recorder.Record(command);
      out << command.name;
      for (const std::string& op : recorded[command.name]) out << ' ' << op;
      out << '\n';
    }
    out.close();
    std::rename((file + ".new").c_str(), file.c_str());
  }
  if (lock >= 0) ::close(lock);
  return recorded;
}

std::vector<Row> Rows() {
  std::vector<Row> rows;
  const std::map<std::string, std::vector<std::string>> recorded = RecordedCalls();
  for (const Command& command : Commands()) {
    const auto found = recorded.find(command.name);
    if (found == recorded.end()) continue;
    std::string writes;
    for (const std::string& op : found->second)
      if (Writes(op)) writes += " " + op;
    std::map<std::string, int> seen;
    const std::vector<std::string>& ops = found->second;
    for (size_t i = 0; i < ops.size(); ++i) {
      const std::string& op = ops[i];
      const int nth = seen[op]++;
      // Three or more calls of one operation in a row are one loop over items (a tree's rows, a
      // page's frames): its first and last calls stand for the ones between them.
      if (i > 0 && i + 1 < ops.size() && ops[i - 1] == op && ops[i + 1] == op) continue;
      for (Mode mode : {Mode::kDropped, Mode::kFault, Mode::kCut, Mode::kRefusal}) {
        if (mode == Mode::kRefusal && RefusingAnswer(op).empty()) continue;
        // A question's reply cut short loses its answer as a dropped connection does, and the
        // server changed nothing for it: only a write's cut reply is a case of its own.
        if (mode == Mode::kCut && !Writes(op)) continue;
        rows.push_back({command.name, op, nth, mode,
                        std::string(command.name) + "_" + op + "_" + std::to_string(nth) + "_" +
                            kModeNames[static_cast<int>(mode)],
                        writes});
      }
    }
  }
  return rows;
}

// ---- What the user was told ------------------------------------------------------------------------

// Texts that tell the cause of a failed call (the reasons the plug-in gives for each way a call ends).
const char* const kCauses[] = {
    "the server gave no answer", "The server cannot be reached: it did not answer", "the server did not answer in time",
    "the server's answer could not be read", "its answer was lost", "no connection to the server could be made",
    "the server refused it", kFaultReason};
// Texts that tell the user a command was done.
const char* const kSuccesses[] = {
    "The item is checked out to you.", "The item is checked in.", "The master document is saved.",
    "The items were saved", "The content was saved to the server.", "You are logged in.", "was created.",
    "was made on the server.", "were made on the server.", "The snapshot was made.", "was moved", "was copied",
    "was added.", "was done for", "The item was changed."};
// Texts that tell the user that the server may hold part of what was asked, and what it holds
// (what of a master's save reached the server before it stopped).
const char* const kMayHaveBeenDone[] = {"so it may have been done", "was read back", "reached the server"};
// Texts that tell the user what a save stored before a part of it was refused, naming each item
// or page stored (the plug-in gives them only with a name after them: a save that stored nothing
// says nothing of the kind, and the check below still fails when the server changed).
const char* const kStoredNamed[] = {"Stored on the server: "};

// Texts that tell that what a panel shows could not be read again, and claim nothing of the
// command's own work.
const char* const kNotShown[] = {"could not be read from the server, and are not shown",
                                 "could not be read from the server, and is not shown"};

// The alerts the user saw, one text each.
std::vector<std::string> Alerts(const std::string& seen) {
  std::vector<std::string> alerts;
  for (size_t at = seen.find("alert ("); at != std::string::npos; at = seen.find("alert (", at + 1))
    alerts.push_back(seen.substr(at, seen.find('\n', at) - at));
  return alerts;
}

bool Holds(const std::string& text, const char* const* parts, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (text.find(parts[i]) != std::string::npos) return true;
  return false;
}

class FaultTableTest : public CommandPlayer, public ::testing::WithParamInterface<Row> {};

// Rows whose fault is known and not mended yet, by name pattern (fnmatch), each with its reason. A
// row listed here must still show a fault: once it passes, it leaves the list. None is known now.
struct Known {
  const char* rows;
  const char* reason;
};
const std::vector<Known> kKnownFaults = {};

const char* KnownFault(const Row& row) {
  for (const auto& known : kKnownFaults)
    if (::fnmatch(known.rows, row.what.c_str(), 0) == 0) return known.reason;
  return nullptr;
}

// The script key by which the failing entry answers in each mode.
const char* const kModeKeys[] = {"drop", "fault", "drop_after_bytes", "reply"};

TEST_P(FaultTableTest, TheUserIsToldTheCauseAndTheServerHoldsWhatTheUserIsTold) {
  const Row& row = GetParam();
  const Command* command = FindCommand(row.command);
  ASSERT_NE(command, nullptr);
  const CommandRun played = Play(*command, FailingEntry(row));
  ASSERT_TRUE(played.ran) << played.seen;
  // The call failed as the row says (the command made it as it did when recorded).
  size_t failed = played.calls.size();
  for (size_t i = 0, nth = 0; i < played.calls.size() && failed == played.calls.size(); ++i)
    if (played.calls[i]["op"].AsString() == row.op && nth++ == static_cast<size_t>(row.nth)) failed = i;
  ASSERT_LT(failed, played.calls.size()) << "the call was not made:\n" << played.seen;
  ASSERT_TRUE(played.calls[failed]["script"].Has(kModeKeys[static_cast<int>(row.mode)])) << "the call did not fail";

  std::vector<std::string> faults;
  bool told = false;
  for (const std::string& alert : Alerts(played.seen)) {
    if (Holds(alert, kSuccesses, std::size(kSuccesses))) continue;
    // A refusing answer is told by what the operation refuses; any other failure by its cause.
    told = told || Holds(alert, kCauses, std::size(kCauses)) ||
           (row.mode == Mode::kRefusal && alert.rfind("alert (modal)", 0) != 0);
  }
  // Done is told only when every write of the command was made and done (a write whose reply was
  // cut was done by the server).
  std::string writes;
  for (const qvtest::Json& call : played.calls)
    if (Writes(call["op"].AsString())) writes += " " + call["op"].AsString();
  const bool allDone = (!Writes(row.op) || row.mode == Mode::kCut) && writes == row.writes;
  const bool toldDone = Holds(played.seen, kSuccesses, std::size(kSuccesses));
  if (toldDone && !allDone) faults.push_back("told as done, and not all was done");
  // A failure is told with its cause, unless the command found out that all was done after all.
  if (!told && !(toldDone && allDone)) faults.push_back("the user was not told the cause");
  // After a failed question nothing more is written, but what undoes this command's own change:
  // a check-in of a page it checked out, the delete of an item it made.
  if (!Writes(row.op)) {
    std::string written;
    bool checkedOut = false;
    for (size_t i = 0; i < played.calls.size(); ++i) {
      const std::string op = played.calls[i]["op"].AsString();
      checkedOut = checkedOut || op == "CheckOutPageItem";
      const bool undoes = (op == "CheckInPageItem" && checkedOut) ||
                          (op == "DeleteItem" && played.itemsBefore.find('"' + played.calls[i]["values"]["itemID"].AsString() +
                                                                         '"') == std::string::npos);
      if (i > failed && Writes(op) && !undoes) written += " " + op;
    }
    if (!written.empty()) faults.push_back("written after the failed question:" + written);
  }
  // The server holds what the user was told: what was done, what may have been, or (with
  // nothing claimed of the work, only that a panel is not shown) anything.
  bool claimed = false;
  for (const std::string& alert : Alerts(played.seen))
    claimed = claimed || (alert.rfind("alert (modal)", 0) != 0 && !Holds(alert, kNotShown, std::size(kNotShown)));
  if (!toldDone && claimed && !Holds(played.seen, kMayHaveBeenDone, std::size(kMayHaveBeenDone)) &&
      !Holds(played.seen, kStoredNamed, std::size(kStoredNamed)) && Items() != played.itemsBefore)
    faults.push_back("the server's items changed, and the user was not told so");

  std::string found;
  for (const std::string& fault : faults) found += fault + "\n";
  if (const char* known = KnownFault(row)) {
    EXPECT_NE(found, "") << "a row of the known faults passes (" << known << "): take it off the list";
  } else {
    EXPECT_EQ(found, "") << played.seen;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryCall, FaultTableTest, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& info) { return info.param.what; });

}  // namespace
