// The settings dialog's web-host list, run in the host's dialogs from the plug-in's resource file
// with the scripted user: host check, add, edit, delete, cancel, project folder, and the list's
// node ids.
#include <string>
#include <vector>

#include "IControlView.h"
#include "IDialogMgr.h"
#include "IDocumentCommands.h"
#include "IPMStream.h"
#include "IPanelControlData.h"
#include "ISession.h"
#include "IStringListData.h"
#include "ITextControlData.h"
#include "ITreeViewController.h"
#include "ITreeViewMgr.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "host/Failures.h"
#include "host/Journal.h"
#include "host/ObjectModel.h"
#include "host/ScriptedUser.h"
#include "host/UI.h"
#include "dialogs/MTDialogController.h"
#include "plugin_frame/FolionetID.h"
#include "dialogs/MTAddConnectionDialogController.h"
#include "dialogs/MTConnectionsNodeID.h"
#include "dialogs/WebHostList.h"
#include "tests/FolionetTest.h"

namespace {

// ---- The host check -----------------------------------------------------------------------------

struct HostCase {
  // The text goes to the check exactly as written, so leading and trailing spaces and a newline
  // are part of the case.
  std::string host;
  bool accepted;
};

TEST(ValidateHostUrlTest, AcceptsAndRefusesAsTheTableSays) {
  const std::string a254(254, 'a');
  const std::vector<HostCase> cases = {
      {"localhost", true},
      {"ab", true},
      {"my-server", true},
      {"a.b.c.d.ee", true},
      {"1.2.3.4", true},
      {"1.2.3.4:8080/", true},
      {"server:12", true},
      {"https://server:8080/", true},
      {"http://10.0.0.1:80/", true},
      {"007.1.1.1", true},
      {"1.2.3.400", true},          // a host name: its last label has three characters
      {"999.999.999.999", true},
      {"123", true},                // a label may be all digits
      {"-a-", true},                // "-" anywhere
      {a254, true},
      {"http://" + a254, true},
      {std::string(63, 'b') + ".com", true},
      {"a", false},
      {"http://a", false},
      {"", false},
      {"http://", false},
      {"host.", false},
      {"host_name", false},
      {"host/path", false},
      {"host//", false},
      {"server:8", false},
      {"server:123456", false},
      {"HTTP://server", false},
      {"Http://server", false},
      {"ftp://server", false},
      {"256.1.1.1", false},
      {"1.2.3", false},
      {"a.b.c.d.e.ff", false},
      {"my server", false},
      {" server", false},
      {"server ", false},
      {"server\n", false},
      {"user@server", false},
      {"server?x=1", false},
      {std::string(255, 'a'), false},
      {std::string(64, 'b') + ".com", false},
  };
  // EXPECT rather than ASSERT lets one run report each wrong row. The quotes and the size in the
  // message make a stray space, a newline or an overlong host visible.
  for (const HostCase& c : cases)
    EXPECT_EQ(ValidateHostUrl(PMString(c.host)), c.accepted) << "\"" << c.host << "\" (" << c.host.size() << ")";
}

// ---- Node ids -----------------------------------------------------------------------------------

TEST(ConnectionsNodeIDTest, RowsAreNamedByNumberAndStreamOnlyTheirText) {
  // Two nodes share the number and differ in text, two share the text and differ in number, so the
  // comparisons below show that the number alone decides identity and order.
  NodeID first = MakeConnectionsNodeID(PMString("alpha"), 1);
  NodeID sameRow = MakeConnectionsNodeID(PMString("beta"), 1);
  NodeID second = MakeConnectionsNodeID(PMString("alpha"), 2);
  // The type is compared with the number itself, not with a named constant, so a changed id is
  // noticed here.
  EXPECT_EQ(first.GetNodeType(), 0x14970E);
  EXPECT_TRUE(first == sameRow);
  EXPECT_FALSE(first == second);
  EXPECT_TRUE(first < second);
  // Clone hands back a plain pointer, which the unique_ptr takes over and deletes. The text needs
  // its own check, because Compare looks at the number and would not notice a clone that lost its
  // text.
  std::unique_ptr<NodeIDClass> clone(first.Get()->Clone());
  EXPECT_EQ(static_cast<MTConnectionsNodeID*>(clone.get())->GetHostText().GetUTF8String(), "alpha");
  EXPECT_EQ(clone->Compare(first.Get()), 0);

  // A round trip through memory: the bytes written by one node are read into another that starts
  // out different.
  host::MemoryStream out;
  first.Get()->Write(&out);
  host::MemoryStream in(out.Bytes());
  // The empty text and the 7 are chosen to differ from the written node: afterwards the text must
  // have become "alpha", while the 7 must still be there, since the stream carries no row number.
  // Whoever reads a node has to supply its number.
  MTConnectionsNodeID read(PMString(""), 7);
  read.Read(&in);
  EXPECT_EQ(read.GetHostText().GetUTF8String(), "alpha");
  EXPECT_EQ(read.GetNumber(), 7);
  EXPECT_EQ(out.Bytes().size(), 4u + 5u * 2u);  // the count and the UTF-16 text, no number
}

// Number 0 with an empty text stands for the list itself, the root above the rows; the rows count
// from 1.
TEST(ConnectionsNodeIDTest, ANodeDescribesItselfByItsNumberAndText) {
  const struct {
    const char* text;
    int32 number;
    const char* description;
  } rows[] = {
      {"alpha", 1, "web host 1 \"alpha\""},
      {"https://server:8080/", 12, "web host 12 \"https://server:8080/\""},
      {"", 0, "web host list"},
  };
  for (const auto& row : rows) {
    const NodeID node = MakeConnectionsNodeID(PMString(row.text), row.number);
    EXPECT_EQ(node.Get()->GetDescription().GetUTF8String(), row.description) << row.number;
    // The description contains text typed by the user, so it must not be marked for lookup in the
    // string table.
    EXPECT_FALSE(node.Get()->GetDescription().IsTranslatable()) << row.number;
  }
}

// ---- The dialog -----------------------------------------------------------------------------------

class SettingsDialogTest : public FolionetTest {
 protected:
  // The dialog is released before the base class takes down its part. Left to the member's
  // destructor, it would live until after the base TearDown had run.
  void TearDown() override {
    dialog.reset();
    FolionetTest::TearDown();
  }

  // The project folder the dialog shows when it opens: a full path, as config.ini gives it.
  std::string PresetFolder() const { return FileRootPath() + "/CachedData/InDesignProjects"; }
  // Opens the settings dialog with the hosts and the preset project folder and runs its modal loop
  // on the queued answers.
  void RunSettings(const std::vector<std::string>& hosts) {
    // The fatal assertions return from this function when they fail, which is why it has to return
    // void.
    InterfacePtr<IDialogMgr> manager(GetExecutionContextSession());
    ASSERT_TRUE(manager);
    // The dialog goes into the fixture's member, not into a local, so the tests can still read its
    // widgets after the modal loop has ended. A second call in the same test replaces the earlier
    // dialog.
    dialog.reset(manager->CreateNewDialog(
        RsrcSpec(WLocaleSetting::GetLocale(), kFolionetPluginID, kViewRsrcType, kMTSettingsDialogRsrcID, kTrue),
        IDialog::kMovableModal));
    ASSERT_TRUE(dialog);
    IControlView* list = List();
    ASSERT_NE(list, nullptr);
    K2Vector<PMString> entries;
    for (const std::string& host : hosts) entries.push_back(PMString(host));
    // The tree's root, the hosts and the folder are all in place before Open, so the first queued
    // answer already finds a filled list.
    InterfacePtr<ITreeViewMgr>(list)->ChangeRoot(kTrue);
    InterfacePtr<IStringListData>(list)->SetStringList(entries);
    // The last kFalse sets the text without a change notification: presetting the folder is not to
    // look like the user typing in the field.
    InterfacePtr<ITextControlData>(Widget(kProjectFolderTextWidgetID))
        ->SetString(PMString(PresetFolder().c_str(), kFalse), kTrue, kFalse);
    // The loop takes its input from the answer queue, so a test must queue everything, including
    // the closing "ok" or "cancel", before it calls RunSettings. Checks made after the call see
    // the dialog as it was left.
    dialog->Open();
    dialog->WaitForDialog();
  }
  IPanelControlData* Panel() { return InterfacePtr<IPanelControlData>(dialog->GetDialogPanel()).get(); }
  IControlView* List() { return host::ui::FindWidget(dialog, kWebHostListWidgetID); }
  IControlView* Widget(WidgetID id) { return host::ui::FindWidget(dialog, id); }
  // Reads the list's data, whereas Rows() reads what the widgets display. A test that compares
  // both notices a changed list whose rows were not rebuilt.
  std::vector<std::string> Hosts() {
    std::vector<std::string> hosts;
    for (const PMString& entry : InterfacePtr<IStringListData>(List())->GetStringList())
      hosts.push_back(entry.GetUTF8String());
    return hosts;
  }
  // The rows as the list shows them: the text of each row's text widget.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (const auto& row : host::ui::TreeRows(List())) {
      InterfacePtr<IPanelControlData> rowPanel(row.widget);
      // A row without a panel or text widget yields "?" instead of being skipped, so the rows
      // behind it keep their positions and the mismatch shows in the failure message.
      InterfacePtr<ITextControlData> text(rowPanel ? rowPanel->FindWidget(kWebHostRowTextWidgetID) : nullptr);
      rows.push_back(text ? text->GetString().GetUTF8String() : "?");
    }
    return rows;
  }
  // Numbers of the selected rows.
  std::vector<int32> Selected() {
    // The numbers come from the node ids and start at 1, unlike the "select" answers, which count
    // rows from 0: selecting "1" gives {2} here.
    NodeIDList selected;
    InterfacePtr<ITreeViewController>(List())->GetSelectedItems(selected);
    std::vector<int32> numbers;
    for (const NodeID& node : selected) numbers.push_back(TreeNodePtr<MTConnectionsNodeID>(node)->GetNumber());
    return numbers;
  }
  bool Enabled(WidgetID id) { return Widget(id)->IsEnabled() != kFalse; }
  // Joins the alert's kind and its string key, for example "warning
  // 0x149700kMTDomainNotValidLabelKey", so one comparison covers kind, message, number and order
  // of the alerts.
  std::vector<std::string> Alerts() {
    std::vector<std::string> alerts;
    for (const auto& entry : host::GetJournal().OfKind(host::JournalKind::kAlert))
      alerts.push_back(entry.what + " " + entry.text);
    return alerts;
  }
  // Queues answers for dialogs only. Alerts and the folder chooser need their own QueueAnswer
  // call, placed between the dialog answers at the point where the question comes up, because the
  // queue is worked through in order.
  static void Answer(std::initializer_list<std::string> answers) {
    for (const std::string& answer : answers) host::QueueAnswer("dialog", answer);
  }

  // Owned by the fixture from RunSettings until TearDown; the helpers above need it to be set.
  InterfacePtr<IDialog> dialog;
};

// The single "ok" closes the dialog without any editing, so the rows and button states seen here
// are those it opened with.
TEST_F(SettingsDialogTest, TheListShowsTheHostsAsNumberedRows) {
  Answer({"ok"});
  RunSettings({"alpha", "beta"});
  EXPECT_EQ(Rows(), (std::vector<std::string>{"alpha", "beta"}));
  std::vector<host::ui::TreeRow> rows = host::ui::TreeRows(List());
  EXPECT_EQ(TreeNodePtr<MTConnectionsNodeID>(rows[1].node)->GetNumber(), 2);
  // The host names the rows by their node ids' descriptions.
  EXPECT_EQ(rows[0].description, "web host 1 \"alpha\"");
  EXPECT_EQ(rows[1].description, "web host 2 \"beta\"");
  EXPECT_NE(host::ui::DescribeWidgetTree(List()).find("row web host 2 \"beta\""), std::string::npos)
      << host::ui::DescribeWidgetTree(List());
  EXPECT_FALSE(Enabled(kEditHostButtonWidgetID));  // as the dialog resource has them
  EXPECT_FALSE(Enabled(kDeleteHostButtonWidgetID));
}

TEST_F(SettingsDialogTest, AddingToAnEmptyListSelectsTheNewRowAndEnablesEditAndDelete) {
  // Answers go to whichever dialog is in front: the first "ok" closes the add dialog, the second
  // the settings dialog.
  Answer({host::ui::DialogAction("press", kAddHostButtonWidgetID), host::ui::DialogAction("set", kEntryTextWidgetID, "server1"), "ok", "ok"});
  RunSettings({});
  EXPECT_EQ(Hosts(), (std::vector<std::string>{"server1"}));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"server1"}));
  EXPECT_EQ(Selected(), (std::vector<int32>{1}));
  // The new row must also be scrolled into view, not just selected.
  EXPECT_EQ(TreeNodePtr<MTConnectionsNodeID>(host::ui::ScrolledToNode(List()))->GetNumber(), 1);
  EXPECT_TRUE(Enabled(kEditHostButtonWidgetID));
  EXPECT_TRUE(Enabled(kDeleteHostButtonWidgetID));
  // The add dialog opened with its title, an empty host, the label and the translated hint.
  bool found = false;
  // Add and edit use the same dialog, 278; only the title key tells them apart in the journal.
  for (const auto& entry : host::GetJournal().OfKind(host::JournalKind::kDialog))
    if (entry.what == "open" && entry.id == 278) {
      found = true;
      EXPECT_EQ(entry.text, "0x149700kMTAddStringKey");
      // The journal keeps the label as its key; the hint was translated from the string table.
      EXPECT_EQ(entry.details,
                (std::vector<std::string>{host::ui::WidgetNumber(kEntryLabelWidgetID) + " \"0x149700kMTWebserverStringKey\"", host::ui::WidgetNumber(kEntryTextWidgetID) + " \"\"",
                                          host::ui::WidgetNumber(kEntryHintWidgetID) + " \"A host name or IP address, with http:// or https:// and a "
                                          "port if needed, for example content.example.com:8080\""}));
    }
  EXPECT_TRUE(found);
}

TEST_F(SettingsDialogTest, ADuplicateWarnsAndAddsNothingButCaseMakesAnotherHost) {
  // A duplicate closes the add dialog after its warning, so the button has to be pressed again for
  // the second try. The comparison respects case, hence "Server" is added as row 2.
  Answer({host::ui::DialogAction("press", kAddHostButtonWidgetID), host::ui::DialogAction("set", kEntryTextWidgetID, "server"), "ok",    // duplicate
          host::ui::DialogAction("press", kAddHostButtonWidgetID), host::ui::DialogAction("set", kEntryTextWidgetID, "Server"), "ok",    // another host
          "ok"});
  RunSettings({"server"});
  EXPECT_EQ(Alerts(), (std::vector<std::string>{"warning 0x149700kMTDomainAlreadyExistsStringKey"}));
  EXPECT_EQ(Hosts(), (std::vector<std::string>{"server", "Server"}));
  EXPECT_EQ(Selected(), (std::vector<int32>{2}));
}

TEST_F(SettingsDialogTest, AnInvalidHostKeepsTheAddDialogOpenOnTheHostField) {
  // Unlike a duplicate, an invalid host leaves the add dialog open: the second "set" corrects the
  // same field with no new press of the add button. The last "ok" belongs to the settings dialog.
  Answer({host::ui::DialogAction("press", kAddHostButtonWidgetID), host::ui::DialogAction("set", kEntryTextWidgetID, "bad_host"), "ok", host::ui::DialogAction("set", kEntryTextWidgetID, "good-host"), "ok", "ok"});
  RunSettings({});
  EXPECT_EQ(Alerts(), (std::vector<std::string>{"warning 0x149700kMTDomainNotValidLabelKey"}));
  // Collects each refused closing with the dialog's id and the widget that got the focus. Exactly
  // one is expected, since "good-host" is taken at once.
  std::vector<std::string> kept;
  for (const auto& entry : host::GetJournal().OfKind(host::JournalKind::kDialog))
    if (entry.what == "kept open") kept.push_back(std::to_string(entry.id) + " " + entry.details.at(0));
  EXPECT_EQ(kept, (std::vector<std::string>{"278 " + host::ui::DialogAction("focus", kEntryTextWidgetID)}));
  EXPECT_EQ(Hosts(), (std::vector<std::string>{"good-host"}));
}

TEST_F(SettingsDialogTest, EditReplacesTheSelectedHostInItsPlace) {
  // Answer "1" is the second row, "b". The replacement keeps its position and its number 2, and it
  // stays selected.
  Answer({host::ui::DialogAction("select", kWebHostListWidgetID, "1"), host::ui::DialogAction("press", kEditHostButtonWidgetID), host::ui::DialogAction("set", kEntryTextWidgetID, "b2"), "ok", "ok"});
  RunSettings({"a", "b", "c"});
  EXPECT_EQ(Hosts(), (std::vector<std::string>{"a", "b2", "c"}));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"a", "b2", "c"}));
  EXPECT_EQ(Selected(), (std::vector<int32>{2}));
  // The edit dialog was preset with the selected host.
  for (const auto& entry : host::GetJournal().OfKind(host::JournalKind::kDialog))
    if (entry.what == "open" && entry.id == 278) {
      EXPECT_EQ(entry.text, "0x149700kMTEditStringKey");
      // The details list the label first and the text field second, so index 1 is the preset host.
      EXPECT_EQ(entry.details.at(1), host::ui::WidgetNumber(kEntryTextWidgetID) + " \"b\"");
    }
}

TEST_F(SettingsDialogTest, EditIntoAnotherHostsTextKeepsBothAndDeleteRemovesTheFirst) {
  // Editing, unlike adding, accepts a text the list already has: after the first "ok" the list is
  // "aa", "cc", "cc". Deletion goes by the host's text, not by the row's position.
  Answer({host::ui::DialogAction("select", kWebHostListWidgetID, "1"), host::ui::DialogAction("press", kEditHostButtonWidgetID), host::ui::DialogAction("set", kEntryTextWidgetID, "cc"), "ok",  // bb becomes cc
          host::ui::DialogAction("select", kWebHostListWidgetID, "2"), host::ui::DialogAction("press", kDeleteHostButtonWidgetID)});                         // delete the third row, cc
  // Must be queued after the delete press and before the final "ok", or the alert would meet a
  // dialog answer at the head of the queue.
  host::QueueAnswer("alert", "OK");
  Answer({"ok"});
  RunSettings({"aa", "bb", "cc"});
  EXPECT_EQ(Hosts(), (std::vector<std::string>{"aa", "cc"}));  // the first "cc" went: the edited one
  EXPECT_FALSE(Enabled(kEditHostButtonWidgetID));
  EXPECT_FALSE(Enabled(kDeleteHostButtonWidgetID));
}

TEST_F(SettingsDialogTest, DeleteAsksAndCancelLeavesListAndButtons) {
  Answer({host::ui::DialogAction("select", kWebHostListWidgetID, "0"), host::ui::DialogAction("press", kDeleteHostButtonWidgetID)});
  host::QueueAnswer("alert", "Cancel");
  Answer({"ok"});
  RunSettings({"a", "b"});
  EXPECT_EQ(Hosts(), (std::vector<std::string>{"a", "b"}));
  // The row is still selected after the cancelled question, so both buttons still have something
  // to act on.
  EXPECT_TRUE(Enabled(kEditHostButtonWidgetID));
  EXPECT_TRUE(Enabled(kDeleteHostButtonWidgetID));
  const auto alerts = host::GetJournal().OfKind(host::JournalKind::kAlert);
  ASSERT_EQ(alerts.size(), 1u);
  // Button 2, "Cancel", is the default, so confirming without a choice keeps the host. The 2 after
  // the arrow is the button that was answered.
  EXPECT_EQ(alerts[0].Line(),
            "alert modal \"0x149700kDeleteMessageStringKey\" | shown \"Do you want to remove the selected web "
            "server from the list?\" | button 1 \"OK\" | button 2 \"Cancel\" | default 2 | icon 4 -> 2");
}

TEST_F(SettingsDialogTest, ConfirmedDeleteRemovesTheEntryAndDisablesEditAndDelete) {
  Answer({host::ui::DialogAction("select", kWebHostListWidgetID, "0"), host::ui::DialogAction("press", kDeleteHostButtonWidgetID)});
  // An alert can be answered by button number as well as by its text; 1 is "OK".
  host::QueueAnswer("alert", "1");
  Answer({"ok"});
  RunSettings({"a", "b"});
  EXPECT_EQ(Hosts(), (std::vector<std::string>{"b"}));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"b"}));
  // The remaining "b" moves up to the first row but is not selected in place of the deleted one,
  // so there is nothing to edit or delete.
  EXPECT_FALSE(Enabled(kEditHostButtonWidgetID));
  EXPECT_FALSE(Enabled(kDeleteHostButtonWidgetID));
}

// An alert nobody answered names no button; it is no confirmation, so nothing is deleted.
TEST_F(SettingsDialogTest, ADeleteQuestionLeftUnansweredDeletesNothing) {
  Answer({host::ui::DialogAction("select", kWebHostListWidgetID, "0"), host::ui::DialogAction("press", kDeleteHostButtonWidgetID)});
  host::QueueAnswer("dialog", "ok");  // the alert finds this answer at the head: it stays unanswered
  RunSettings({"aa", "bb"});
  // Takes the host's record of the unanswered alert, which this test expects. The "ok" the alert
  // left in the queue then closes the settings dialog, so there is exactly one failure.
  std::vector<std::string> failures = host::TakeFailures();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("unanswered alert"), std::string::npos) << failures[0];
  EXPECT_EQ(Hosts(), (std::vector<std::string>{"aa", "bb"}));
  EXPECT_TRUE(Enabled(kDeleteHostButtonWidgetID));
}

TEST_F(SettingsDialogTest, CancelledAddOrEditLeavesTheListAndClearsTheDialogCancelledFlag) {
  // Set beforehand so that the false at the end can only come from the run itself.
  SetDialogCancelled(true);
  // Both ways through the entry dialog are cancelled after a text was typed, so neither "new-host"
  // nor "other" may reach the list.
  Answer({host::ui::DialogAction("press", kAddHostButtonWidgetID), host::ui::DialogAction("set", kEntryTextWidgetID, "new-host"), "cancel", host::ui::DialogAction("select", kWebHostListWidgetID, "0"), host::ui::DialogAction("press", kEditHostButtonWidgetID),
          host::ui::DialogAction("set", kEntryTextWidgetID, "other"), "cancel", "ok"});
  RunSettings({"a"});
  EXPECT_EQ(Hosts(), (std::vector<std::string>{"a"}));
  EXPECT_FALSE(IsDialogCancelled());
  EXPECT_TRUE(IsAddConnectionCancelled());
}

TEST_F(SettingsDialogTest, ChosenProjectFolderGoesToTheFolderField) {
  host::QueueAnswer("dialog", host::ui::DialogAction("press", kProjectFolderButtonWidgetID));
  // The chooser asks between the press and the "ok", so its answer stands between them. The folder
  // differs from the preset one, which makes the change of the field visible.
  host::QueueAnswer("folder", FileRootPath() + "/Projects");
  host::QueueAnswer("dialog", "ok");
  RunSettings({});
  InterfacePtr<ITextControlData> folder(Widget(kProjectFolderTextWidgetID));
  EXPECT_EQ(folder->GetString().GetUTF8String(), FileRootPath() + "/Projects");
  const auto dialogs = host::GetJournal().OfKind(host::JournalKind::kDialog);
  bool asked = false;
  for (const auto& entry : dialogs) asked = asked || entry.what == "folder chooser";
  EXPECT_TRUE(asked);
}

TEST_F(SettingsDialogTest, ProjectFolderWithAnOpenDocumentShowsTheErrorAndNeverOpensTheChooser) {
  InterfacePtr<IDocumentUtils> documents(UtilsBoss::QueryUtils<IDocumentUtils>());
  ASSERT_TRUE(documents);
  // The document stays open while the dialog runs; without it the button would ask for a folder.
  ASSERT_NE(documents->NewDocument(612, 792, PMRect(36, 36, 36, 36), 1, 1, PMString("open")), kInvalidUIDRef);
  Answer({host::ui::DialogAction("press", kProjectFolderButtonWidgetID), "ok"});  // no "folder" answer: asking for one would fail the test
  RunSettings({});
  EXPECT_EQ(Alerts(), (std::vector<std::string>{"error 0x149700kMTCloseOpenedDocuments"}));
  for (const auto& entry : host::GetJournal().OfKind(host::JournalKind::kDialog))
    EXPECT_NE(entry.what, "folder chooser");
  // The refused press leaves the preset folder in the field, and as that is a full path the
  // following "ok" can close the dialog.
  EXPECT_EQ(InterfacePtr<ITextControlData>(Widget(kProjectFolderTextWidgetID))->GetString().GetUTF8String(),
            PresetFolder());
}

// A project folder that is no full path keeps the dialog open on the folder field with the
// warning; a full path is taken.
TEST_F(SettingsDialogTest, AProjectFolderThatIsNoFullPathIsRefusedWithTheWarning) {
  // A leading "~" is not expanded and "./" is not resolved; both count as relative, and so does an
  // empty field.
  for (const char* folder : {"relative-dir", "./Projects", "~/Projects", "Projects/../x", ""}) {
    SCOPED_TRACE(folder);
    // Each pass must see its own single warning, not those of the passes before it.
    host::GetJournal().Clear();
    // The first "ok" is refused and leaves the dialog open, so the second "set" works on the same
    // field and the second "ok" closes it.
    for (const std::string& answer : {host::ui::DialogAction("set", kProjectFolderTextWidgetID, folder), std::string("ok"),
                                      host::ui::DialogAction("set", kProjectFolderTextWidgetID, FileRootPath() + "/Projects"), std::string("ok")})
      host::QueueAnswer("dialog", answer);
    RunSettings({});
    EXPECT_EQ(Alerts(), (std::vector<std::string>{"warning 0x149700kMTProjectFolderNotAbsoluteStringKey"}));
    EXPECT_EQ(InterfacePtr<ITextControlData>(Widget(kProjectFolderTextWidgetID))->GetString().GetUTF8String(),
              FileRootPath() + "/Projects");
    EXPECT_FALSE(IsDialogCancelled());
  }
}

TEST_F(SettingsDialogTest, EditWithASelectionThatNamesNoEntryChangesNothing) {
  Answer({"ok"});
  RunSettings({"a", "b"});
  // The dialog has already closed, but the fixture still holds it, so the list functions can be
  // called directly on its panel, without buttons or queued answers.
  InterfacePtr<IPanelControlData> panel(dialog->GetDialogPanel());
  // A row number kept from before a rebuild: the list has two entries now.
  InterfacePtr<ITreeViewController>(List())->Select(MakeConnectionsNodeID(PMString("c"), 3), kTrue, kFalse);
  // Number 3 would be index 2, past the last entry of a list of two, so the edit must leave both
  // entries alone rather than append or overwrite.
  EditWebHost(panel, PMString("x"));
  EXPECT_EQ(Hosts(), (std::vector<std::string>{"a", "b"}));
  // The host comes from the selected node's own text, not from the list's entries, so even a row
  // number that is out of date yields "c".
  EXPECT_EQ(GetSelectedWebHost(panel).GetUTF8String(), "c");
  // Nothing selected, or two rows: no host is the selected one, and edit and delete do nothing.
  InterfacePtr<ITreeViewController>(List())->DeselectAll(kTrue, kFalse);
  EXPECT_TRUE(GetSelectedWebHost(panel).IsEmpty());
  // No alert answer is queued: with nothing selected the function has to return before it asks for
  // confirmation.
  DeleteSelectedWebHost(panel);
  EXPECT_EQ(Hosts(), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
