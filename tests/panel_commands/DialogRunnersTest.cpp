// The dialog runners: OK hands the widgets back, Cancel leaves every out-argument untouched, and a
// cancelled flag left from an earlier dialog never cancels a later one.
#include "dialogs/MTDialogController.h"
#include "dialogs/ModalDialogs.h"
#include "tests/panel_commands/SessionFixture.h"

namespace {

// Scripts modal dialogs ahead of time: a test queues the user's actions, calls a runner, which
// returns once the script has closed its dialog, and then compares what came back. The answers
// have to be queued before the call, since the test gets no control while the dialog is open.
class DialogRunnersTest : public SessionFixture {
 protected:
  // Queues the answers in the order given, on the "dialog" queue only; alerts take theirs from a
  // separate "alert" queue. Each script in these tests finally reaches an "ok" or "cancel" that
  // closes the dialog, and a new one should too.
  static void Answer(std::initializer_list<std::string> answers) {
    for (const std::string& answer : answers) host::QueueAnswer("dialog", answer);
  }
};

// Each case goes through three runs of the same lambda: OK, cancel, then OK again with the same
// answers. The repeat must give the same text as the first run, so a lambda has to declare its
// out-arguments afresh on every call and keep nothing between calls.
TEST_F(DialogRunnersTest, EachRunnerGivesItsValuesOnOkAndNothingOnCancel) {
  struct Case {
    const char* name;
    std::vector<std::string> okAnswers;
    // Seeds the out-arguments, calls one runner and flattens the results into one string, so that
    // runners with different signatures can share the loop below. It must set confirmed on every
    // call, because the loop passes the same variable to all three runs.
    std::function<std::string(bool* confirmed)> run;  // the out-arguments as text
    const char* expected;                              // after OK
  };
  // A start value that no script enters and no preset contains, so finding it afterwards means the
  // runner did not write that argument. The lambdas capture it by reference, so it has to outlive
  // the table.
  const std::string untouched = "untouched";
  const Case cases[] = {
      {"comment", {host::ui::DialogAction("set", kCommentTextWidgetID, "looks good"), "ok"},
       [&](bool* confirmed) {
         PMString out(untouched.c_str());
         *confirmed = RunCommentDialog(PMString("0x149700kMTCommentTitle"), PMString("preset"), PMString("label"), &out);
         return Str(out);
       },
       "looks good"},
      {"name", {host::ui::DialogAction("set", kEntryTextWidgetID, "Page 2"), host::ui::DialogAction("set", kDisplayNameTextWidgetID, "Second page"), "ok"},
       [&](bool* confirmed) {
         PMString name(untouched.c_str());
         PMString display(untouched.c_str());
         *confirmed = RunNameDialog(PMString("title"), PMString("New Page"), PMString("n"), PMString(""),
                                    PMString("d"), &name, &display);
         return Str(name) + "/" + Str(display);
       },
       "Page 2/Second page"},
      {"amount", {host::ui::DialogAction("set", kAmountNumberWidgetID, "3"), "ok"},
       [&](bool* confirmed) {
         // This runner reports through its return value alone, with -1.0 standing for cancel.
         // std::to_string prints six decimals, hence "3.000000" for 3 and "-1.000000" after
         // cancel.
         const PMReal amount = RunAmountDialog(PMString("title"), 1.0, PMString("label"));
         *confirmed = amount != -1.0;
         return std::to_string(ToDouble(amount));
       },
       "3.000000"},
      {"language", {host::ui::DialogAction("choose", kLanguageListWidgetID, "2"), "ok"},
       [&](bool* confirmed) {
         K2Vector<PMString> entries;
         // The list is chosen by zero-based index, so the answer "2" picks the third entry, and
         // both that index and its text come back.
         for (const char* entry : {"English", "Deutsch", "Français"}) entries.push_back(PMString(entry));
         PMString text(untouched.c_str());
         const int32 index = RunSelectLanguageDialog(PMString("title"), entries, 0, PMString("label"), &text);
         *confirmed = index >= 0;
         return std::to_string(index) + " " + Str(text);
       },
       "2 Français"},
      {"settings", {host::ui::DialogAction("set", kProjectFolderTextWidgetID, "/projects"), "ok"},
       [&](bool* confirmed) {
         PMString folder(untouched.c_str());
         // The preset holds a doubled and a trailing bar. OK returns
         // "a.example.com|b.example.com", so empty entries are dropped even when the user leaves
         // the list alone.
         PMString hosts(untouched.c_str());
         *confirmed = RunSettingsDialog(PMString("title"), PMString("/old"), PMString("a.example.com||b.example.com|"),
                                        &folder, &hosts);
         return Str(folder) + " " + Str(hosts);
       },
       "/projects a.example.com|b.example.com"},
      {"find", {host::ui::DialogAction("set", kEntryTextWidgetID, "sunset"), "ok"},
       [&](bool* confirmed) {
         PMString out(untouched.c_str());
         *confirmed = RunFindDialog(PMString("0x149700kIVFindButtonStringKey"), PMString(""), PMString("label"),
                                    PMString(""), &out, 252);
         return Str(out);
       },
       "sunset"},
      {"add item", {host::ui::DialogAction("set", kItemNameWidgetID, "Spring"), host::ui::DialogAction("choose", kBranchListWidgetID, "1"), "ok"},
       [&](bool* confirmed) {
         PMString name(untouched.c_str());
         PMString display(untouched.c_str());
         // The branch list is a flat string of id and label pairs. Choosing row 1 takes the second
         // pair, "br-2|With pages", and hands back its id, "br-2". The display name is not filled
         // in, so it is written as empty, which gives the double slash in "Spring//br-2".
         PMString branch(untouched.c_str());
         *confirmed = RunAddItemDialog(PMString("t"), PMString("New Project"), PMString(""), PMString("b"),
                                       PMString("br-1|Plain|br-2|With pages"), &name, &display, &branch);
         return Str(name) + "/" + Str(display) + "/" + Str(branch);
       },
       "Spring//br-2"},
      {"rename", {host::ui::DialogAction("set", kItemDisplayNameWidgetID, "Shown"), "ok"},
       [&](bool* confirmed) {
         PMString name(untouched.c_str());
         // Only the display name is edited here; the name comes back as its preset "n1", so OK
         // writes unedited fields too.
         PMString display(untouched.c_str());
         *confirmed = RunRenameDialog(PMString("t"), PMString("n1"), PMString("d1"), PMString("x"), PMString("y"),
                                      &name, &display);
         return Str(name) + "/" + Str(display);
       },
       "n1/Shown"},
      {"save options", {host::ui::DialogAction("check", kSaveFirstCheckWidgetID, "on"), "ok"},
       [&](bool* confirmed) {
         // The start values equal the presets passed to the dialog. The script ticks only the
         // first box, so it alone tells OK ("on/on") from cancel ("off/on").
         bool16 first = kFalse;
         bool16 second = kTrue;
         *confirmed = RunSaveOptionsDialog(PMString("t"), PMString("Frames"), PMString("Content"), &first, &second,
                                           kFalse, kTrue);
         return std::string(first ? "on" : "off") + "/" + (second ? "on" : "off");
       },
       "on/on"},
      {"renumber", {host::ui::DialogAction("set", kStartNumberWidgetID, "7"), host::ui::DialogAction("check", kRenumberCheckWidgetID, "off"), "ok"},
       [&](bool* confirmed) {
         // Starts as kTrue, so that clearing the box on OK shows as "off" while a cancel still
         // reads "on". The two null arguments show that a caller may leave out results it does not
         // want.
         bool16 renumber = kTrue;
         PMString start(untouched.c_str());
         *confirmed = RunRenumberPagesDialog(PMString("t"), PMString("p"), PMString("d"), PMString("1"), &renumber,
                                             nullptr, nullptr, &start);
         return Str(start) + (renumber ? " on" : " off");
       },
       "7 off"},
      {"text frame", {host::ui::DialogAction("set", kFlowOrderWidgetID, "3"), "ok"},
       [&](bool* confirmed) {
         // The script changes only the order, from "1" to "3"; the flow comes back as its preset
         // "main".
         bool16 fit = kTrue;
         PMString order(untouched.c_str());
         PMString flow(untouched.c_str());
         *confirmed = RunTextFramePropertiesDialog(PMString("t"), PMString("f"), PMString("d"), PMString("main"),
                                                   PMString("1"), &fit, nullptr, nullptr, &flow, &order, kTrue);
         return Str(flow) + "/" + Str(order) + (fit ? " on" : " off");
       },
       "main/3 on"},
      {"page", {host::ui::DialogAction("set", kMasterPrefixWidgetID, "B"), host::ui::DialogAction("check", kFlowCheckWidgetID, "on"), "ok"},
       [&](bool* confirmed) {
         PMString prefix(untouched.c_str());
         // No answer touches the spread, so "s-4" after OK is the preset handed back, whereas the
         // prefix changes from "A" to "B".
         PMString spread(untouched.c_str());
         bool16 flow = kFalse;
         *confirmed = RunPagePropertiesDialog(PMString("t"), PMString("p"), PMString("d"), PMString("A"),
                                              PMString("Master"), PMString(""), PMString(""), PMString("s-4"), kFalse,
                                              nullptr, nullptr, &prefix, nullptr, nullptr, nullptr, &spread, &flow);
         return Str(prefix) + "/" + Str(spread) + (flow ? " on" : " off");
       },
       "B/s-4 on"},
      {"snippet", {host::ui::DialogAction("choose", kScalingListWidgetID, "0"), host::ui::DialogAction("check", kSingleTableCheckWidgetID, "on"), "ok"},
       [&](bool* confirmed) {
         // The preset "fit" selects the second pair; choosing row 0 moves to "none|None" and
         // returns the first element, "none". The child flag is not touched by the script and
         // stays off.
         PMString scaling(untouched.c_str());
         bool16 child = kFalse;
         bool16 table = kFalse;
         *confirmed = RunSnippetPropertiesDialog(PMString("t"), PMString("s"), PMString("d"), PMString("fit"),
                                                 PMString("/p"), PMString("Body"), PMString("none|None|fit|Fit"),
                                                 nullptr, nullptr, &scaling, nullptr, nullptr, &child, &table);
         return Str(scaling) + (child ? " on" : " off") + (table ? " on" : " off");
       },
       "none off on"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts false so that the first run has to set it; after that the value alternates true,
    // false, true.
    bool confirmed = false;
    for (const std::string& answer : c.okAnswers) host::QueueAnswer("dialog", answer);
    EXPECT_EQ(c.run(&confirmed), c.expected);
    EXPECT_TRUE(confirmed);

    host::QueueAnswer("dialog", "cancel");
    // The returned text now shows the start values of the lambda's variables, or the cancel value
    // where the runner returns its result directly.
    const std::string cancelled = c.run(&confirmed);
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(IsDialogCancelled(), true);
    // Out-arguments untouched (the amount and language runners answer their cancel values).
    if (std::string(c.name) == "amount") EXPECT_EQ(cancelled, "-1.000000");
    else if (std::string(c.name) == "save options") EXPECT_EQ(cancelled, "off/on");
    else if (std::string(c.name) == "renumber") EXPECT_EQ(cancelled, "untouched on");
    else if (std::string(c.name) == "text frame") EXPECT_EQ(cancelled, "untouched/untouched on");
    else if (std::string(c.name) == "page") EXPECT_EQ(cancelled, "untouched/untouched off");
    else if (std::string(c.name) == "snippet") EXPECT_EQ(cancelled, "untouched off off");
    else if (std::string(c.name) == "language") EXPECT_EQ(cancelled, "-1 untouched");
    else EXPECT_EQ(cancelled.find_first_not_of("untouched/ "), std::string::npos) << cancelled;

    // The flag is still set from the cancel; the next run clears it before it opens.
    for (const std::string& answer : c.okAnswers) host::QueueAnswer("dialog", answer);
    EXPECT_EQ(c.run(&confirmed), c.expected);
    EXPECT_TRUE(confirmed);
  }
}

// With an empty pair list there is no row to select, so the branch keeps its seed although the
// dialog was confirmed. The name, by contrast, is written from the preset "New Page".
TEST_F(DialogRunnersTest, AnAddItemDialogWithoutBranchesLeavesTheBranchUnwritten) {
  Answer({"ok"});
  PMString branch("untouched");
  PMString name;
  EXPECT_TRUE(RunAddItemDialog(PMString("t"), PMString("New Page"), PMString(""), PMString("b"), PMString(""), &name,
                               nullptr, &branch));
  EXPECT_EQ(Str(branch), "untouched");
  EXPECT_EQ(Str(name), "New Page");
}

// A dialog that is not the log-in dialog is validated by the base alone: OK with empty fields closes it.
TEST_F(DialogRunnersTest, OnlyTheLogInDialogChecksItsFields) {
  Answer({"ok"});
  PMString name("untouched");
  EXPECT_TRUE(RunNameDialog(PMString("t"), PMString(""), PMString("n"), PMString(""), PMString("d"), &name, nullptr));
  // Empty rather than "untouched": the empty field was accepted and written, not skipped.
  EXPECT_EQ(Str(name), "");
}

// The current image scaling preselects its pair by either element; an empty one looks for "None".
TEST_F(DialogRunnersTest, TheSnippetDialogPreselectsTheCurrentImageScaling) {
  // Each row confirms the dialog without choosing anything, so the result depends on the
  // preselection alone. "Fit" matches the label of the pair "fit|Fit", and the id "fit" is what
  // comes back.
  struct Case {
    const char* current;
    const char* pairs;
    const char* chosen;  // the branch out after OK without a choice
  } const cases[] = {
      {"Fit", "none|None|fit|Fit", "fit"},     // the second element of a pair
      {"fit", "none|None|fit|Fit", "fit"},     // the first element
      {"", "none|None|fit|Fit", "none"},       // empty: the pair holding "None"
      {"", "fit|Fit", "untouched"},            // no "None": nothing selected, nothing written
      {"gone", "none|None|fit|Fit", "untouched"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.current) + " in " + c.pairs);
    Answer({"ok"});
    // Seeded anew for each row, because two rows expect the seed to survive a confirmed dialog.
    PMString scaling("untouched");
    EXPECT_TRUE(RunSnippetPropertiesDialog(PMString("t"), PMString("s"), PMString("d"), PMString(c.current),
                                           PMString(""), PMString(""), PMString(c.pairs), nullptr, nullptr, &scaling,
                                           nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(Str(scaling), c.chosen);
  }
}

TEST_F(DialogRunnersTest, ATooLongWebHostListIsRefusedAndTheDialogOpensAgainWithIt) {
  // Hosts of 100 characters each: 26 of them joined are 2,625 characters, one host fewer 2,524.
  std::string host(95, 'h');
  std::string hosts;
  // Each host is 95 letters plus a five-digit number, which makes it 100 characters long and
  // distinct. The bar goes before every host but the first: 26 x 100 + 25 = 2,625.
  for (int i = 0; i < 26; ++i) hosts += (i ? "|" : "") + host + std::to_string(10000 + i);
  // The first "ok" is refused with a warning and the dialog opens again; the next two answers
  // select the first host and press delete. The final "ok" is queued below and meets the shortened
  // list.
  Answer({"ok", host::ui::DialogAction("select", kWebHostListWidgetID, "0"), host::ui::DialogAction("press", kDeleteHostButtonWidgetID)});
  host::QueueAnswer("alert", "OK");  // the delete question
  Answer({"ok"});
  PMString folder;
  PMString joined;
  // Marks the journal before the run, so that the first alert found after it is the length
  // warning, ahead of the delete question.
  const size_t from = JournalSize();
  ASSERT_TRUE(RunSettingsDialog(PMString("title"), PMString("/p"), PMString(hosts.c_str()), &folder, &joined));
  EXPECT_EQ(Alerts(from).front(), "warning 0x149700kMTDomainCountExeededStringKey");
  // Deleting the first host removes its 100 characters and the bar after it, 101 in all, leaving
  // 2,524.
  EXPECT_EQ(Str(joined), hosts.substr(101));
  EXPECT_LE(joined.GetUTF16().size(), static_cast<size_t>(kMaxWebHostsLength));
}

TEST_F(DialogRunnersTest, AWebHostListOfExactlyTheLimitIsAcceptedAndOneMoreIsNot) {
  // Tests both sides of the boundary with one unbroken host name, so no separators enter into the
  // length.
  for (size_t length : {static_cast<size_t>(kMaxWebHostsLength), static_cast<size_t>(kMaxWebHostsLength) + 1}) {
    SCOPED_TRACE(length);
    const std::string hosts(length, 'h');
    Answer({"ok"});
    // A refused OK leaves the user in a reopened dialog, so the overlong run needs a second answer
    // to get out.
    if (length > static_cast<size_t>(kMaxWebHostsLength)) {
      Answer({"cancel"});
    }
    PMString joined("untouched");
    const bool confirmed = RunSettingsDialog(PMString("t"), PMString("/p"), PMString(hosts.c_str()), nullptr, &joined);
    EXPECT_EQ(confirmed, length <= static_cast<size_t>(kMaxWebHostsLength));
    // After a refused OK followed by cancel, the expected text is empty, not the seed "untouched".
    // That differs from the plain cancel of the settings case in the table above, which keeps its
    // seed.
    EXPECT_EQ(Str(joined), confirmed ? hosts : std::string());
  }
}

}  // namespace
