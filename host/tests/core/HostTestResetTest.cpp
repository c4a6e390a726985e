// The fixture's reset: every process-wide hook the host offers is back at its default after it,
// so that no test sees what an earlier one set.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "HostIds.h"
#include "HostTest.h"
#include "IScriptUtils.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "WLocaleSetting.h"
#include "host/Failures.h"
#include "host/Faults.h"
#include "host/FileRoot.h"
#include "host/Journal.h"
#include "host/Locale.h"
#include "host/ObjectModel.h"
#include "host/PlugInResources.h"
#include "host/ScriptedUser.h"
#include "host/Scripts.h"
#include "host/Session.h"
#include "host/StringTable.h"
#include "host/UI.h"
#include "host/StandInPlatform.h"
#include "host/WinApi.h"

namespace {

// Ids used for this test's own class, command, view and interface, so that finding one after the
// reset can only mean that a hook was left behind.
constexpr PluginID kResetPlugin{0x7E0000};
constexpr ClassID kResetClass{0x7E0001};
constexpr ClassID kResetCommand{0x7E0002};
constexpr ViewID kResetView{0x7E0003};
constexpr PMIID kResetInterface{0x7E0005};

// One hook: how a test sets it, and whether it is at its default. After the reset the checks
// run in a new session: the hooks that last a session must not come back with the next one.
struct Hook {
  const char* name;
  std::function<void()> set;
  // Asked twice, once after set and once in the new session. The checks therefore look up the
  // current object model each time and do not capture it.
  std::function<bool()> atDefault;
};

// The test's own source hands out the same GUID every time, so the comparison of the two fails
// while it is set. The version is the top four bits of Data3: 0x4A1B >> 12 is 4.
bool GuidsAreRandom() {
  host::GUID a, b;
  if (host::CoCreateGuid(&a) != 0 || host::CoCreateGuid(&b) != 0) return false;
  // Version 4 GUIDs, and two of them differ.
  return (a.Data3 >> 12) == 4 && (b.Data3 >> 12) == 4 && host::GuidToString(a) != host::GuidToString(b);
}

// Looks at the reported failures without forgetting them.
bool NoFailuresReported() {
  const std::vector<std::string> failures = host::TakeFailures();
  // Taking the failures empties the host's list, so each is reported again in its old order.
  for (const std::string& failure : failures) host::ReportFailure(failure);
  return failures.empty();
}

// Runs the script through the scripting utility as a plug-in would. It answers kFailure when the
// utility or the runner is missing, and the script hook's check also expects kFailure for a script
// that is no longer registered.
ErrorCode RunScript(const std::string& path) {
  InterfacePtr<IScriptUtils> utils(UtilsBoss::QueryUtils<IScriptUtils>());
  if (!utils) return kFailure;
  InterfacePtr<IScriptRunner> runner(utils->QueryScriptRunner(IScriptUtils::kJavaScriptManagerID));
  return runner ? runner->RunFile(IDFile(PMString(path)), RunScriptParams(runner)) : kFailure;
}

class HostTestResetTest : public host::HostTest {};

TEST_F(HostTestResetTest, EveryProcessWideHookIsBackAtItsDefault) {
  // Both paths are worked out before any hook is set, so the file root hook cannot change them.
  const std::string script = FileRootPath() + "/reset.jsx";
  const std::string defaultRoot = (std::filesystem::temp_directory_path() / "folionet-host").string();
  // The order of the list matters, because each hook is set while the earlier ones still hold. The
  // journal entry comes before recording is turned off, or it would not be kept; the script
  // callback comes before the scripting utility goes missing, or the script could not run.
  const std::vector<Hook> hooks = {
      {"string table", [] { host::SetTranslation("kResetKey", "Reset text"); },
       [] { return host::TranslationOf("kResetKey") == PMString("kResetKey"); }},
      {"scripted user queue", [] { host::QueueAnswer("alert", "1"); }, [] { return host::QueuedAnswers() == 0; }},
      {"reported failures", [] { host::ReportFailure("left over by the test"); }, NoFailuresReported},
      {"journal",
       [] {
         host::JournalEntry entry;
         entry.kind = host::JournalKind::kAlert;
         entry.text = "left over";
         host::GetJournal().Add(entry);
       },
       [] { return host::GetJournal().Size() == 0; }},
      {"journal recording", [] { host::GetJournal().SetRecording(false); },
       [] { return host::GetJournal().IsRecording(); }},
      {"GUID source",
       [] {
         host::SetGuidSource([](host::GUID& g) {
           g = host::GUID();
           return true;
         });
       },
       GuidsAreRandom},
      {"locale", [] { host::SetLocaleFeatureSet(host::kCopyEditingHostFeatureSet); },
       [] { return WLocaleSetting::GetLocale().GetFeatureSetId() == host::kLayoutHostFeatureSet; }},
      {"opened documents", [] { host::ShellExecuteW("open", "https://example.invalid/", 1); },
       [] { return host::OpenedDocuments().empty(); }},
      {"file root", [] { host::SetFileRoot(PMString("/nowhere/reset-root")); },
       [defaultRoot] { return host::FileRoot().GetUTF8String() == defaultRoot; }},
      {"script callbacks",
       [script] {
         host::RegisterScript(script, [](const RunScriptParams&) { return kSuccess; });
         // Run once so that a run is on record as well as the callback. The check reads the
         // recorded runs first and only then tries the script, so its own attempt cannot count
         // against it.
         RunScript(script);
       },
       [script] { return host::ScriptRuns().empty() && RunScript(script) == kFailure; }},
      {"interface removed from a class", [] { host::RemoveInterfaceFromClass(kResetClass, kResetInterface); },
       [] { return !host::CurrentObjectModel()->IsRemovedFromClass(kResetClass, kResetInterface); }},
      {"missing utility", [] { host::MakeUtilityMissing(kScriptUtilsIID); },
       [] { return InterfacePtr<IScriptUtils>(UtilsBoss::QueryUtils<IScriptUtils>()) != nullptr; }},
      {"failing command", [] { host::FailCommand(kResetCommand, kFailure); },
       [] { return host::CurrentObjectModel()->CommandFailure(kResetCommand) == kSuccess; }},
      {"failing command creation", [] { host::FailCommandCreation(kResetCommand); },
       [] { return !host::CurrentObjectModel()->CreationFails(kResetCommand); }},
      {"plug-in resources",
       [] {
         host::PlugInResources resources;
         resources.plugin = kResetPlugin;
         resources.name = "reset";
         resources.classes.push_back({kResetClass, kInvalidClass, {}});
         resources.strings.push_back({"kResetPlugInKey", "Plug-in text"});
         std::string error;
         // Reports the resource's own error here; otherwise a refused resource would only show as
         // a hook that did not take hold.
         EXPECT_TRUE(host::ApplyPlugInResources(resources, *host::CurrentObjectModel(), &error)) << error;
       },
       [] {
         // Class and string are both asked for, so a reset that drops the one and keeps the other
         // fails.
         return !host::CurrentObjectModel()->HasClass(kResetClass) &&
                host::TranslationOf("kResetPlugInKey") == PMString("kResetPlugInKey");
       }},
      {"view resources",
       [] {
         host::ViewResource view;
         view.plugin = kResetPlugin;
         view.id = kResetView;
         view.widgetID = WidgetID(0x7E0004);
         host::AddViewResource(view);
       },
       [] { return host::FindViewResource(kResetPlugin, kResetView) == nullptr; }},
  };

  // Setting a hook shows in its check, so that the check can fail.
  for (const Hook& hook : hooks) {
    // Set and checked one at a time, with EXPECT and the hook's name, so one bad hook does not
    // hide the others.
    hook.set();
    EXPECT_FALSE(hook.atDefault()) << hook.name << " after it was set";
  }

  ResetHostState();
  EXPECT_FALSE(host::HasSession());
  // The reset leaves no session, and the checks need one: they ask for the object model and for
  // utilities.
  host::StartSession();
  for (const Hook& hook : hooks) EXPECT_TRUE(hook.atDefault()) << hook.name << " after the reset";
}

}  // namespace
