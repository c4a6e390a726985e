// The work box's readers of server replies, in a session with the plug-in registered and the work
// box panel shown. The first byte picks the reply, the second a position, the rest is the reply as
// UTF-8 text:
// - even: a workflow information reply, split into its nine fields (SplitWorkflowInfo); its
//   commands fill the panel's command list (FillWorkflowCommandList) and each shown name is
//   mapped back to its command id (WorkflowCommandId);
// - odd: the language list of GetLanguageAsString, split at "|" as the language choice splits it
//   and shown in the language dialog (RunSelectLanguageDialog), where the scripted user chooses
//   the entry at the position.
//
// Invariants: nine fields; the first eight hold no "|", and the fields joined by "|" give the
// reply again; the command list shows the names of the pairs in order (none for an empty or
// "null" list, which disables the list and the Accept button) and each shown name maps to the id
// before it; the language dialog answers the chosen entry's position and shows its text
// unchanged; no host failure, no reference held beyond those held before.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzFiles.h"
#include "FuzzPlugIn.h"
#include "HostChecks.h"
#include "HostIds.h"
#include "IControlView.h"
#include "IPanelMgr.h"
#include "ISession.h"
#include "IStringListControlData.h"
#include "InterfacePtr.h"
#include "K2Vector.h"
#include "PMString.h"
#include "host/FileRoot.h"
#include "host/ObjectModel.h"
#include "host/ScriptedUser.h"
#include "host/Session.h"
#include "host/UI.h"
#include "dialogs/ModalDialogs.h"
#include "panel_commands/WorkBoxCommands.h"
#include "item_trees/ItemTrees.h"
#include "document_helpers/StringHelpers.h"
#include "plugin_frame/FolionetID.h"

namespace {

std::vector<std::u16string> SplitAll(const std::u16string &text, char16_t separator) {
  std::vector<std::u16string> parts(1);
  for (char16_t unit : text) {
    if (unit == separator)
      parts.emplace_back();
    else
      parts.back().push_back(unit);
  }
  return parts;
}

void CheckWorkflowInfo(const PMString &reply) {
  const std::vector<PMString> fields = SplitWorkflowInfo(reply);
  QV_FUZZ_CHECK(fields.size() == 9);
  const std::vector<std::u16string> pieces = SplitAll(reply.GetUTF16(), u'|');
  std::u16string joined;
  for (size_t i = 0; i < fields.size(); ++i) {
    const std::u16string &field = fields[i].GetUTF16();
    if (i < 8) QV_FUZZ_CHECK(field.find(u'|') == std::u16string::npos);
    // Fields past the reply's end are empty and add nothing.
    if (i < pieces.size()) joined += (i ? u"|" : u"") + field;
    else QV_FUZZ_CHECK(field.empty());
  }
  QV_FUZZ_CHECK(joined == reply.GetUTF16());

  const PMString &commands = fields[8];
  FillWorkflowCommandList(commands);
  IControlView *panel = host::ui::GetPanel(kWorkBoxWidgetID);
  IControlView *list = host::ui::FindWidget(panel, kWorkBoxCommandListWidgetID);
  InterfacePtr<IStringListControlData> entries(list, kStringListControlDataIID);
  QV_FUZZ_CHECK(list && entries);
  if (commands.IsEmpty() || commands == PMString("null")) {
    QV_FUZZ_CHECK(entries->Length() == 0);
    QV_FUZZ_CHECK(!list->IsEnabled() && !host::ui::FindWidget(panel, kWorkBoxAcceptButtonWidgetID)->IsEnabled());
    return;
  }
  const K2Vector<PMString> pairs = SplitString(commands, PMString("|"));
  QV_FUZZ_CHECK(static_cast<size_t>(entries->Length()) == pairs.size() / 2);
  for (int32 i = 0; i < entries->Length(); ++i) {
    QV_FUZZ_CHECK(entries->GetString(i) == pairs[2 * i + 1]);
    QV_FUZZ_CHECK(WorkflowCommandId(commands, i) == pairs[2 * i]);
  }
  QV_FUZZ_CHECK(WorkflowCommandId(commands, entries->Length()).IsEmpty());
  QV_FUZZ_CHECK(WorkflowCommandId(commands, -1).IsEmpty());
}

void CheckLanguageList(const PMString &reply, uint8_t position) {
  const K2Vector<PMString> languages = SplitString(reply, PMString("|"));
  for (const PMString &language : languages) QV_FUZZ_CHECK(language.GetUTF16().find(u'|') == std::u16string::npos);
  if (languages.empty()) return;
  const size_t chosen = position % languages.size();
  host::QueueAnswer("dialog", host::ui::DialogAction("choose", kLanguageListWidgetID, std::to_string(chosen)));
  host::QueueAnswer("dialog", "ok");
  PMString shown;
  const int32 answer = RunSelectLanguageDialog(PMString("Language"), languages, 0, PMString("Language:"), &shown);
  QV_FUZZ_CHECK(answer == static_cast<int32>(chosen));
  QV_FUZZ_CHECK(shown == languages[chosen]);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  qv::fuzz::StartSessionWithPlugIn();
  InterfacePtr<IPanelMgr> panels(GetExecutionContextSession(), kPanelMgrIID);
  QV_FUZZ_CHECK(panels);
  panels->ShowPanelByWidgetID(kWorkBoxWidgetID);
  QV_FUZZ_CHECK(host::ui::GetPanel(kWorkBoxWidgetID));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2) return 0;
  const PMString reply(std::string(reinterpret_cast<const char *>(data + 2), size - 2));
  const int32 heldBefore = host::HeldReferences();
  if (data[0] % 2 == 0)
    CheckWorkflowInfo(reply);
  else
    CheckLanguageList(reply, data[1]);
  host::ReportUnusedAnswers();
  qv::fuzz::CheckHostAfterInput(heldBefore);
  return 0;
}
