#include "tools/host-shell/HostShell.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <optional>
#include <ostream>
#include <regex>
#include <sstream>
#include <unordered_set>
#include <utility>
#include <vector>

#include "HostIds.h"
#include "IActionManager.h"
#include "IMenuManager.h"
#include "host/Menus.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "IDocument.h"
#include "IPageItem.h"
#include "ISelection.h"
#include "host/Books.h"
#include "host/DragDrop.h"
#include "host/Documents.h"
#include "host/FileRoot.h"
#include "host/Journal.h"
#include "host/ObjectModel.h"
#include "host/PlugInLoader.h"
#include "host/Session.h"
#include "host/Failures.h"
#include "host/ScriptedUser.h"
#include "host/Signals.h"
#include "host/StringTable.h"
#include "host/UI.h"
#include "host/WinApi.h"
#include "UtilsBoss.h"
#include "IControlView.h"
#include "IDialogMgr.h"
#include "ITreeViewController.h"
#include "IPanelMgr.h"
#include "IPMStream.h"
#include "IPanelControlData.h"
#include "ITextControlData.h"
#include "ITreeViewMgr.h"
#include "WidgetBaseIds.h"
#include "tools/host-shell/LayoutVerbs.h"
#include "tools/host-shell/WidgetNames.h"

namespace {

std::string Hex(uint32 value) {
  std::ostringstream out;
  out << "0x" << std::uppercase << std::hex << value;
  return out.str();
}

// The number of a widget or view id written as "0x..." or in decimal; false for anything else.
bool ParseId(const std::string& text, uint32* value) {
  if (text.empty() || text[0] == '-') return false;
  char* end = nullptr;
  const unsigned long number = std::strtoul(text.c_str(), &end, 0);
  if (!end || *end != '\0') return false;
  *value = static_cast<uint32>(number);
  return true;
}

// A finite number written in decimal ("12", "-3.5"); nothing for any other text.
std::optional<double> ParseReal(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double number = std::strtod(text.c_str(), &end);
  if (!end || *end != '\0' || !std::isfinite(number)) return std::nullopt;
  return number;
}

// The words of a verb's arguments.
std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// What the user reads for a text of the plug-in: the string table's text of a key; any other
// text as it is.
std::string Translated(const std::string& text) {
  return text.empty() ? text : host::TranslationOf(PMString(text)).GetUTF8String();
}

// A drop-down's entries as the journal keeps them ("[a|b|c]" after the widget) with their
// translations, as the drop-down shows them.
std::string TranslatedEntries(const std::string& detail) {
  const size_t open = detail.find(" [");
  const size_t close = detail.rfind(']');
  if (open == std::string::npos || close == std::string::npos || close < open + 2) return detail;
  std::string entries;
  std::istringstream list(detail.substr(open + 2, close - open - 2));
  bool first = true;
  for (std::string entry; std::getline(list, entry, '|'); first = false) entries += (first ? "" : "|") + Translated(entry);
  return detail.substr(0, open + 2) + entries + detail.substr(close);
}

// The dialog entries whose texts the journal keeps as given (keys): the title of an opened
// dialog, of the folder chooser or of a progress bar, a progress bar's task, and the preset fields
// of an opened dialog ('<widget> "<text>"', a check box's label, a drop-down's entries), with their
// translations.
host::JournalEntry TranslatedDialogEntry(host::JournalEntry entry) {
  if (entry.what != "open" && entry.what != "folder chooser" && entry.what.rfind("progress", 0) != 0) return entry;
  entry.text = Translated(entry.text);
  if (entry.what != "open") return entry;
  for (std::string& detail : entry.details) {
    const size_t quote = detail.find(" \"");
    if (quote == std::string::npos || detail.size() < quote + 3 || detail.back() != '"') {
      detail = TranslatedEntries(detail);
      continue;
    }
    const std::string text = detail.substr(quote + 2, detail.size() - quote - 3);
    detail = detail.substr(0, quote) + " \"" + Translated(text) + "\"";
  }
  return entry;
}

// A check box of an opened dialog as the user sees it: its label, then whether it is checked
// ('<widget> "<label>" on', "off" or "mixed"), from the journal's '<widget> state <0|1|2> "<label>"'.
std::string CheckBoxShown(const std::string& detail) {
  static const std::regex kCheckBox("^(.*) state ([012])( \".*\")?$");
  std::smatch match;
  if (!std::regex_match(detail, match, kCheckBox)) return detail;
  static const char* const kStates[] = {"off", "mixed", "on"};
  return match[1].str() + match[3].str() + " " + kStates[match[2].str()[0] - '0'];
}

// The panel, shown first as the user opens it; null when the host has no such panel.
IControlView* ShownPanel(uint32 panelId) {
  InterfacePtr<IPanelMgr> panels(GetExecutionContextSession(), kPanelMgrIID);
  IControlView* panel = panels ? panels->GetPanelFromWidgetID(WidgetID(panelId)) : nullptr;
  if (panel) panels->ShowPanelByWidgetID(WidgetID(panelId));
  return panel;
}

// What a drop left on the layout: the page items that were not there before it, each as its kind
// and UID ("new page items: text frame 98"), or "no new page item".
std::string NewPageItems(const std::vector<UIDRef>& before, const std::vector<UIDRef>& after) {
  std::unordered_set<uint32> old;
  for (const UIDRef& item : before) old.insert(item.GetUID().Get());
  std::string made;
  size_t count = 0;
  for (const UIDRef& item : after) {
    if (old.count(item.GetUID().Get()) != 0) continue;
    InterfacePtr<IPageItemKind> kind(item, kPageItemKindIID);
    if (kind && (kind->GetKind() == IPageItemKind::kTextColumn || kind->GetKind() == IPageItemKind::kImage)) continue;
    const char* name = !kind                                           ? "page item"
                       : kind->GetKind() == IPageItemKind::kTextFrame    ? "text frame"
                       : kind->GetKind() == IPageItemKind::kGraphicFrame ? "graphic frame"
                                                                         : "shape";
    made += (made.empty() ? "" : ", ") + std::string(name) + " " + std::to_string(item.GetUID().Get());
    ++count;
  }
  if (count == 0) return "no new page item";
  return (count == 1 ? "new page item: " : "new page items: ") + made;
}

// What a verb says of a tree that is not there.
std::string NoTree(uint32 panelId, uint32 treeId) {
  return "no tree " + widget_names::Named(treeId) + " in panel " + widget_names::Named(panelId);
}

// The text with the widget number that begins it (after blanks) printed with its name.
std::string WithLeadingWidgetNamed(const std::string& text) {
  const size_t at = text.find_first_not_of(' ');
  if (at == std::string::npos || text.compare(at, 2, "0x") != 0) return text;
  const size_t end = std::min(text.find(' ', at), text.size());
  const std::optional<uint32> id = widget_names::WidgetOfWord(text.substr(at, end - at));
  return id ? text.substr(0, at) + widget_names::Named(*id) + text.substr(end) : text;
}

// A dialog's journal entry with the widgets it names printed with their names: the preset fields
// of an opened dialog, the widget a dialog kept open focuses, the widget of a user's answer.
host::JournalEntry NamedDialogEntry(host::JournalEntry entry) {
  if (entry.what == "open") {
    for (std::string& detail : entry.details) detail = CheckBoxShown(WithLeadingWidgetNamed(detail));
  } else if (entry.what == "kept open") {
    for (std::string& detail : entry.details)
      if (detail.rfind("focus ", 0) == 0) detail = "focus " + WithLeadingWidgetNamed(detail.substr(6));
  } else if (entry.what == "user") {
    const size_t blank = entry.text.find(' ');
    if (blank != std::string::npos) entry.text = entry.text.substr(0, blank + 1) + WithLeadingWidgetNamed(entry.text.substr(blank + 1));
  }
  return entry;
}

std::string Trim(const std::string& text) {
  const char* blanks = " \t\r\n";
  size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return std::string();
  size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

// A string key of the plug-in's resources ("0x149700kSomethingStringKey"), as an alert shows it when
// no translation was found.
bool IsStringKey(const std::string& text) {
  return text.rfind("0x", 0) == 0 && text.find('k') != std::string::npos && text.size() > 3 &&
         text.compare(text.size() - 3, 3, "Key") == 0 && text.find(' ') == std::string::npos;
}

// A modal alert's icon by its kind, its number beside it ("question icon (4)"); any other detail
// of an alert as it is.
std::string AlertIconNamed(const std::string& detail) {
  static const char* const kIcons[] = {"no icon", "error icon", "warning icon", "information icon", "question icon"};
  if (detail.rfind("icon ", 0) != 0) return detail;
  const std::string number = detail.substr(5);
  uint32 icon = 0;
  if (!ParseId(number, &icon) || icon >= sizeof kIcons / sizeof kIcons[0]) return detail;
  return std::string(kIcons[icon]) + " (" + number + ")";
}

}  // namespace

HostShell::HostShell(std::ostream& out, std::string fileRoot, std::string name)
    : fOut(out), fFileRoot(std::move(fileRoot)), fName(std::move(name)) {
  AddLayoutVerbs(*this);
}

HostShell::~HostShell() { Stop(); }

void HostShell::BeginSession() {
  std::error_code ignored;
  std::filesystem::create_directories(fFileRoot, ignored);
  host::SetFileRoot(PMString(fFileRoot));
  host::StartSession();
  // The journal keeps only what the shell shows (alerts and dialogs), and only until shown: a
  // session of any length keeps no more than one verb's.
  host::GetJournal().SetRecordedKinds({host::JournalKind::kAlert, host::JournalKind::kDialog});
  host::GetJournal().Clear();
  // Nor does it keep what its trees asked their adapters, which nothing of it reads.
  host::ui::KeepAdapterCalls(false);
  // A progress bar is on screen while its work goes on, not only once the verb has ended: a long
  // wait shows what it waits for.
  host::ui::SetProgressShownHandler([this] {
    PrintSeen();
    fOut.flush();
  });
}

bool HostShell::Start(const std::string& pluginPath) {
  BeginSession();
  std::string error;
  fLibrary = host::PlugInLibrary::Load(pluginPath, &error);
  if (!fLibrary) {
    fOut << fName << ": the plug-in cannot be loaded: " << error << "\n";
    host::EndSession();
    return false;
  }
  fResources = fLibrary->Resources();
  Started(fLibrary->GetPlugIn());
  return true;
}

bool HostShell::StartLinked(IPlugIn* plugIn, const std::string& resourceFile) {
  BeginSession();
  std::string error;
  const IDFile resources{PMString(resourceFile)};
  if (!plugIn || !host::RegisterPlugIn(plugIn, &error, &resources, &fResources)) {
    fOut << fName << ": the plug-in cannot be registered: " << error << "\n";
    host::EndSession();
    return false;
  }
  Started(plugIn);
  return true;
}

void HostShell::Started(IPlugIn* plugIn) {
  fStarted = true;
  size_t registered = 0;
  for (const host::RegistrationRecord& record : host::CurrentObjectModel()->RegistrationLog())
    if (record.plugin == fResources.plugin && record.accepted) ++registered;
  fOut << "plug-in " << Hex(fResources.plugin.Get()) << " \"" << fResources.name << "\" loaded: " << registered
       << " implementations registered\n";
  if (plugIn->LoadsAtStartup()) {
    host::RunStartupServices();
    fOut << "start-up services started\n";
  }
  PrintSeen();
}

void HostShell::AddVerb(const std::string& name, Verb verb) { fVerbs.emplace_back(name, std::move(verb)); }

bool HostShell::RunScript(const std::string& scriptPath) {
  std::ifstream script(scriptPath);
  if (!script) {
    fOut << fName << ": the script " << scriptPath << " cannot be read\n";
    return false;
  }
  std::string line;
  while (std::getline(script, line)) {
    std::string verb = Trim(line);
    if (verb.empty() || verb[0] == '#') continue;
    if (!Run(verb)) return false;
  }
  if (fFailedSteps > 0)
    fOut << fName << ": " << fFailedSteps << (fFailedSteps == 1 ? " step" : " steps") << " of the script failed\n";
  return true;
}

void HostShell::Failed(const std::string& line) {
  fOut << line << "\n";
  StepFailed();
}

// The line as the shell echoes it: the password of a log-in is never printed.
std::string HostShell::Echoed(const std::string& line) {
  if (line.rfind("login ", 0) != 0) return line;
  std::istringstream in(line);
  std::string verb, server, user;
  in >> verb >> server >> user;
  return verb + " " + server + " " + user + " (password hidden)";
}

bool HostShell::Run(const std::string& line) {
  fOut << "> " << Echoed(line) << "\n";
  fStepFailed = false;
  fVerbError.clear();
  const bool ran = RunVerb(line);
  if (ran) PrintSeen();
  if (fStepFailed) ++fFailedSteps;
  return ran;
}

bool HostShell::RunVerb(const std::string& line) {
  if (line == "show registrations") {
    ShowRegistrations();
  } else if (line == "show options") {
    ShowOptions();
  } else if (line == "show menu") {
    ShowMenu();
  } else if (line == "show config") {
    ShowConfig();
  } else if (line == "shut down") {
    ShutDown();
  } else if (line.rfind("login ", 0) == 0) {
    if (!LogIn(line.substr(6))) {
      fOut << fName << ": malformed verb \"" << line << "\"\n";
      return false;
    }
  } else if (line == "logoff") {
    LogOff();
  } else if (line == "show documents") {
    ShowDocuments();
  } else if (line.rfind("show book ", 0) == 0) {
    if (!ShowBookFile(Trim(line.substr(10)))) {
      fOut << fName << ": malformed verb \"" << line << "\"\n";
      return false;
    }
  } else if (line.rfind("choose ", 0) == 0) {
    const ActionID action = host::FindMenuAction(line.substr(7));
    if (action == kInvalidActionID) {
      fOut << fName << ": no menu item \"" << line.substr(7) << "\"\n";
      return false;
    }
    host::ChooseMenuAction(action);
  } else if (line.rfind("answer ", 0) == 0 || line.rfind("show panel ", 0) == 0 || line.rfind("press ", 0) == 0 ||
             line.rfind("select ", 0) == 0 || line.rfind("open dialog ", 0) == 0 ||
             line.rfind("show tree ", 0) == 0 || line.rfind("drag ", 0) == 0 ||
             line.rfind("drop selection ", 0) == 0 || line.rfind("right click ", 0) == 0) {
    bool done = false;
    if (line.rfind("answer ", 0) == 0) done = Answer(line.substr(7));
    else if (line.rfind("right click ", 0) == 0) done = RightClickTreeNode(line.substr(12));
    else if (line.rfind("show tree ", 0) == 0) done = ShowTree(line.substr(10));
    else if (line.rfind("select node ", 0) == 0) done = SelectTreeNode(line.substr(12));
    else if (line.rfind("select item ", 0) == 0) done = SelectPageItem(line.substr(12));
    else if (line.rfind("drop selection ", 0) == 0) done = DropSelectionOnRow(line.substr(15));
    else if (line.rfind("drag ", 0) == 0) done = DragTreeNode(line.substr(5));
    else if (line.rfind("show panel ", 0) == 0) done = ShowPanel(line.substr(11));
    else if (line.rfind("press ", 0) == 0) done = PressButton(line.substr(6));
    else if (line.rfind("select ", 0) == 0) done = SelectTreeRow(line.substr(7));
    else done = OpenDialog(line.substr(12));
    if (!done) {
      if (fVerbError.empty()) fOut << fName << ": malformed verb \"" << line << "\"\n";
      else fOut << fName << ": " << fVerbError << " in \"" << line << "\"\n";
      return false;
    }
  } else {
    auto verb = std::find_if(fVerbs.begin(), fVerbs.end(), [&](const std::pair<std::string, Verb>& known) {
      return line == known.first || line.rfind(known.first + " ", 0) == 0;
    });
    if (verb == fVerbs.end()) {
      fOut << fName << ": unknown verb \"" << line << "\"\n";
      return false;
    }
    if (!verb->second(Trim(line.substr(verb->first.size())))) {
      fOut << fName << ": malformed verb \"" << line << "\"\n";
      return false;
    }
  }
  return true;
}

void WriteStandardOutputByLines() {
  // The stream library writes standard output through the C library's buffer, which writes each
  // line as it ends when buffered by lines. The buffer holds the longest line the shell prints.
  static char buffer[1 << 20];
  std::setvbuf(stdout, buffer, _IOLBF, sizeof buffer);
}

void HostShell::Stop() {
  host::ui::SetProgressShownHandler(nullptr);
  if (!fStarted) return;
  if (!fShutDown) host::RunShutdownServices();
  host::EndSession();
  fLibrary.reset();
  fStarted = false;
}

void HostShell::ShowRegistrations() {
  if (!fStarted) return;
  const host::PlugInResources& resources = fResources;
  std::vector<const host::RegistrationRecord*> records;
  for (const host::RegistrationRecord& record : host::CurrentObjectModel()->RegistrationLog())
    if (record.plugin == resources.plugin) records.push_back(&record);
  fOut << records.size() << " implementations of plug-in " << Hex(resources.plugin.Get())
       << ", in the order the host received them:\n";
  for (const host::RegistrationRecord* record : records) {
    fOut << "  " << widget_names::ImplementationNamed(record->implementation.Get());
    if (record->readWrite) fOut << "  persistent";
    if (!record->accepted) fOut << "  refused";
    fOut << "\n";
  }
}

// The option store is a persistent implementation on the workspace. The shell reaches it as the
// host does when it saves the workspace: the workspace writes its persistent data into a memory
// stream, which reads back as a count and that many (key, value) texts. What is shown is what
// the workspace keeps: keys the store holds for the session only (the password, the session's
// cookies) are not written, so they are not shown.
void HostShell::ShowOptions() {
  host::MemoryStream written;
  if (host::Boss* workspace = host::WorkspaceBoss()) workspace->ReadWrite(&written);
  if (written.Bytes().empty()) {
    fOut << "no option store on the workspace\n";
    return;
  }
  host::MemoryStream read(written.Bytes());
  int32 count = 0;
  read.XferInt32(count);
  std::vector<std::pair<PMString, PMString>> options;
  for (int32 i = 0; i < count && !read.HasFailed(); ++i) {
    PMString key;
    PMString value;
    read.XferPMString(key);
    read.XferPMString(value);
    if (!read.HasFailed()) options.emplace_back(key, value);
  }
  if (count < 0 || read.HasFailed() || read.Position() != read.Bytes().size()) {
    fOut << "the workspace keeps " << written.Bytes().size() << " bytes that are not a list of options\n";
    return;
  }
  fOut << options.size() << " options:\n";
  for (const auto& option : options)
    fOut << "  " << option.first.GetUTF8String() << " = \"" << Shown(option.second.GetUTF8String()) << "\"\n";
}

void HostShell::ShowMenu() {
  ISession* session = GetExecutionContextSession();
  InterfacePtr<IMenuManager> menus(session, kMenuManagerIID);
  InterfacePtr<IActionManager> actions(session, kActionManagerIID);
  if (!menus || !actions) return;
  std::vector<PMString> names = menus->GetMenuNames();
  if (names.empty()) fOut << "no menu items\n";
  for (const PMString& name : names) {
    // Menus are named by their keys; the user reads the key's text.
    const std::string key = name.GetUTF8String();
    const std::string shown = Translated(key);
    fOut << "menu \"" << shown << "\"";
    if (shown == key && IsStringKey(key)) fOut << " (a string key without its translation)";
    fOut << ":\n";
    for (const IMenuManager::MenuItem& item : menus->GetMenuItems(name)) {
      fOut << "  " << std::fixed << std::setprecision(1) << item.position.GetValue() << "  action "
           << ActionNamed(item.action.Get());
      if (!actions->IsActionEnabled(item.action)) fOut << "  disabled";
      if (actions->IsActionChecked(item.action)) fOut << "  checked";
      fOut << "\n";
    }
  }
}

void HostShell::ShowConfig() {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  std::error_code error;
  fs::path cached = fs::path(fFileRoot) / "CachedData";
  if (fs::is_directory(cached, error)) {
    for (const fs::directory_entry& entry : fs::directory_iterator(cached, error)) {
      fs::path config = entry.path() / "config.ini";
      if (fs::is_regular_file(config, error)) files.push_back(config);
    }
  }
  std::sort(files.begin(), files.end());
  if (files.empty()) fOut << "no config.ini\n";
  for (const fs::path& file : files) {
    fOut << Shown(file.string()) << ":\n";
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) fOut << "  " << Shown(line) << "\n";
  }
}

void HostShell::ShutDown() {
  if (!fStarted || fShutDown) return;
  host::RunShutdownServices();
  fShutDown = true;
  fOut << "shut-down services stopped\n";
}

// "answer dialog <action>", "answer alert <button>", "answer folder <path or cancel>", "answer
// progress never|<tasks>": queued for the next question of that kind.
bool HostShell::Answer(const std::string& rest) {
  const size_t blank = rest.find(' ');
  const std::string question = rest.substr(0, blank);
  if (blank == std::string::npos ||
      (question != "dialog" && question != "alert" && question != "folder" && question != "progress"))
    return false;
  std::string answer = rest.substr(blank + 1);
  if (question == "dialog") {
    // "<verb> <widget> [rest]": the widget by its name or number, queued as its number.
    std::vector<std::string> words = Words(answer);
    if (words.size() >= 2 && words[0] != "ok" && words[0] != "cancel") {
      uint32 widget = 0;
      if (!WidgetWord(words[1], &widget)) return false;
      const size_t at = answer.find(words[1], answer.find(words[0]) + words[0].size());
      answer = host::ui::DialogAction(words[0], WidgetID(widget), Trim(answer.substr(at + words[1].size())));
    }
  }
  host::QueueAnswer(question, answer);
  return true;
}

bool HostShell::WidgetWord(const std::string& word, uint32* id) {
  const std::optional<uint32> widget = widget_names::WidgetOfWord(word);
  if (!widget) {
    if (widget_names::IsNameWord(word)) fVerbError = "no widget is named \"" + word + "\"";
    return false;
  }
  *id = *widget;
  return true;
}

// "show panel <panel widget id>": shows the panel and prints its widgets.
bool HostShell::ShowPanel(const std::string& rest) {
  uint32 id = 0;
  if (!WidgetWord(Trim(rest), &id)) return false;
  IControlView* panel = ShownPanel(id);
  if (!panel) {
    Failed("no panel " + widget_names::Named(id));
    return true;
  }
  PrintWidgetTree(panel);
  return true;
}

// "press <panel> <button>": shows the panel, as the user opens it to press one of its buttons,
// and presses the button.
bool HostShell::PressButton(const std::string& rest) {
  std::vector<std::string> words = Words(rest);
  uint32 panelId = 0, buttonId = 0;
  if (words.size() != 2 || !WidgetWord(words[0], &panelId) || !WidgetWord(words[1], &buttonId)) return false;
  IControlView* panel = ShownPanel(panelId);
  host::ui::PressButton(panel ? host::ui::FindWidget(panel, WidgetID(buttonId)) : nullptr);
  return true;
}

// "select <panel widget id> <tree widget id> <row>" (row 0 is the first shown; "none" deselects).
bool HostShell::SelectTreeRow(const std::string& rest) {
  std::vector<std::string> words = Words(rest);
  uint32 panelId = 0, treeId = 0, row = 0;
  if (words.size() != 3 || !WidgetWord(words[0], &panelId) || !WidgetWord(words[1], &treeId) ||
      (words[2] != "none" && !ParseId(words[2], &row)))
    return false;
  IControlView* panel = host::ui::GetPanel(WidgetID(panelId));
  host::ui::SelectTreeRow(panel ? host::ui::FindWidget(panel, WidgetID(treeId)) : nullptr,
                          words[2] == "none" ? -1 : static_cast<int32>(row));
  if (panel) PrintWidgetTree(panel);
  return true;
}

namespace {

// The tree view of a panel, the panel shown first; null when either is missing.
IControlView* ShownTree(uint32 panelId, uint32 treeId) {
  IControlView* panel = ShownPanel(panelId);
  return panel ? host::ui::FindWidget(panel, WidgetID(treeId)) : nullptr;
}

// The texts of a row's visible widgets, as the user reads them, joined by blanks.
std::string RowText(IControlView* row) {
  InterfacePtr<IPanelControlData> widgets(row, kPanelControlDataIID);
  std::string text;
  for (int32 i = 0; widgets && i < widgets->Length(); ++i) {
    IControlView* widget = widgets->GetWidget(i);
    InterfacePtr<ITextControlData> data(widget, kTextControlDataIID);
    if (!widget->IsVisible() || !data || data->GetString().IsEmpty()) continue;
    PMString shown = data->GetString();
    shown.Translate();
    text += (text.empty() ? "" : " ") + shown.GetUTF8String();
  }
  return text;
}

}  // namespace

// "show tree <panel widget id> <tree widget id> <levels>": shows the panel, expands the tree's
// rows until the given number of levels below the root is shown, and prints the rows.
bool HostShell::ShowTree(const std::string& rest) {
  std::vector<std::string> words = Words(rest);
  uint32 panelId = 0, treeId = 0, levels = 0;
  if (words.size() != 3 || !WidgetWord(words[0], &panelId) || !WidgetWord(words[1], &treeId) ||
      !ParseId(words[2], &levels))
    return false;
  IControlView* tree = ShownTree(panelId, treeId);
  InterfacePtr<ITreeViewMgr> manager(tree, kTreeViewMgrIID);
  if (!manager) {
    Failed(NoTree(panelId, treeId));
    return true;
  }
  // The root's children are level 1 (row depth 0): expand every row above the last level, as
  // often as expanding shows new rows.
  for (bool expanded = true; expanded;) {
    expanded = false;
    for (const host::ui::TreeRow& row : host::ui::TreeRows(tree)) {
      if (row.depth + 2 > static_cast<int32>(levels) || manager->IsNodeExpanded(row.node)) continue;
      manager->ExpandNode(row.node);
      expanded = true;
    }
  }
  PrintSeen();
  PrintTreeRows(tree);
  return true;
}

namespace {

// A tree row named as "<panel widget id> <tree widget id> <row text>": false for arguments that
// do not name one.
bool ParseTreeRow(HostShell& shell, const std::string& rest, uint32* panelId, uint32* treeId, std::string* text) {
  std::vector<std::string> words = Words(rest);
  if (words.size() < 3 || !shell.WidgetWord(words[0], panelId) || !shell.WidgetWord(words[1], treeId)) return false;
  const size_t textAt = rest.find(words[2], rest.find(words[1]) + words[1].size());
  *text = Trim(rest.substr(textAt));
  return true;
}

// The first shown row of the panel's tree (the panel shown first) that reads the text; the tree
// through tree. -1, with a line saying why, when the tree or such a row is missing.
int32 FindShownRow(HostShell& shell, uint32 panelId, uint32 treeId, const std::string& text, IControlView** tree) {
  *tree = ShownTree(panelId, treeId);
  if (!*tree) {
    shell.Failed(NoTree(panelId, treeId));
    return -1;
  }
  const std::vector<host::ui::TreeRow> rows = host::ui::TreeRows(*tree);
  for (size_t index = 0; index < rows.size(); ++index)
    if (RowText(rows[index].widget) == text) return static_cast<int32>(index);
  shell.Failed("no row reads \"" + text + "\"");
  return -1;
}

// A shown row named as "<panel widget id> <tree widget id> <row text>".
struct NamedRow {
  uint32 panelId = 0, treeId = 0;
  std::string text;
  IControlView* tree = nullptr;
  int32 index = -1;  // -1 when the tree or the row is missing
  IControlView* Widget() const { return index < 0 ? nullptr : host::ui::TreeRows(tree)[static_cast<size_t>(index)].widget; }
};

// False for arguments that name no row; a row that is missing leaves the index -1, with a line
// saying why (FindShownRow).
bool FindNamedRow(HostShell& shell, const std::string& rest, NamedRow* row) {
  if (!ParseTreeRow(shell, rest, &row->panelId, &row->treeId, &row->text)) return false;
  row->index = FindShownRow(shell, row->panelId, row->treeId, row->text, &row->tree);
  return true;
}

}  // namespace

// "select node <panel widget id> <tree widget id> <row text>": selects the first shown row that
// reads the text, and prints the tree.
bool HostShell::SelectTreeNode(const std::string& rest) {
  NamedRow row;
  if (!FindNamedRow(*this, rest, &row)) return false;
  if (row.index < 0) return true;
  host::ui::SelectTreeRow(row.tree, row.index);
  PrintSeen();
  PrintTreeRows(row.tree);
  return true;
}

// "right click <panel widget id> <tree widget id> <row text>": the right button clicked on the first
// shown row that reads the text (the event goes to the row's handlers, from the row outwards), and
// what the user saw of it.
bool HostShell::RightClickTreeNode(const std::string& rest) {
  NamedRow row;
  if (!FindNamedRow(*this, rest, &row)) return false;
  if (row.index < 0) return true;
  host::ui::ClickWidget(row.Widget(), true);
  PrintSeen();
  return true;
}

// "drag <panel widget id> <tree widget id> <row text> at <x> <y>": drags the first shown row that
// reads the text to the point of the front layout view (points from the left-top corner of the
// page it shows) and drops it there, printing what the user sees: the drop's alerts, then whether
// the layout took the drag and the drop's result.
bool HostShell::DragTreeNode(const std::string& rest) {
  if (rest.find(" onto ") != std::string::npos) return DragTreeNodeOntoRow(rest);
  const std::vector<std::string> words = Words(rest);
  if (words.size() < 6 || words[words.size() - 3] != "at") return false;
  const std::optional<double> x = ParseReal(words[words.size() - 2]);
  const std::optional<double> y = ParseReal(words[words.size() - 1]);
  NamedRow row;
  if (!x || !y || !FindNamedRow(*this, rest.substr(0, rest.rfind(" at ")), &row)) return false;
  if (row.index < 0) return true;
  InterfacePtr<IApplication> application(GetExecutionContextSession(), kApplicationIID);
  IDocument* document = application ? application->GetFrontDocument() : nullptr;
  if (!document) {
    Failed("no document is open");
    return true;
  }
  const std::vector<UIDRef> before = PageItemsOf(document);
  const host::DragResult result = host::DragToLayout(row.Widget(), PMPoint(*x, *y));
  PrintSeen();
  // What was dragged, from which tree, to which point of which document, and what came of it.
  const std::string what = "\"" + Shown(row.text) + "\" of " + widget_names::Named(row.treeId);
  const std::string where = words[words.size() - 2] + " " + words[words.size() - 1] + " on \"" +
                            document->GetName().GetUTF8String() + "\"";
  if (!result.dropped) {
    fOut << what << " not dropped at " << where << ": " << host::DescribeDragResult(result) << "\n";
    return true;
  }
  const std::string taker = widget_names::ClassNamed(result.helper.Get(), kDragDropTargetFlavorHelperIID.Get());
  fOut << "dropped " << what << " at " << where << " (taken by " << taker << "; result "
       << result.result << (result.result == kSuccess ? ", success" : ", failure") << "): "
       << NewPageItems(before, PageItemsOf(document)) << "\n";
  return true;
}

// "drag <panel> <tree> <row text> onto <panel> <tree> <row text>": drags the first shown row of the
// one tree that reads the first text onto the first shown row of the other that reads the second,
// through the row's drag source and the target row's drop target (host::DragToWidget), printing the
// drop's alerts, then whether the target took the drag and the drop's result.
bool HostShell::DragTreeNodeOntoRow(const std::string& rest) {
  const size_t onto = rest.find(" onto ");
  NamedRow from, to;
  if (!FindNamedRow(*this, rest.substr(0, onto), &from)) return false;
  if (from.index < 0) return true;
  // The source row is read before the target's tree is shown: showing a panel lays out its rows.
  IControlView* source = from.Widget();
  if (!FindNamedRow(*this, rest.substr(onto + 6), &to)) return false;
  if (to.index < 0) return true;
  const host::DragResult result = host::DragToWidget(source, to.Widget());
  PrintSeen();
  const std::string what = "\"" + Shown(from.text) + "\" of " + widget_names::Named(from.treeId) + " onto \"" +
                           Shown(to.text) + "\" of " + widget_names::Named(to.treeId);
  if (!result.dropped) {
    fOut << what << " not dropped: " << host::DescribeDragResult(result) << "\n";
    return true;
  }
  fOut << "dropped " << what << " (result " << result.result << (result.result == kSuccess ? ", success" : ", failure")
       << ")\n";
  return true;
}

// "select item <name>": the front document's page item whose "Name" tag is the name becomes the
// layout's selection, as the user clicks it with the selection tool; a frame the plug-in made
// without a name (a placed content-merge text) is found by the server id it is linked to.
bool HostShell::SelectPageItem(const std::string& rest) {
  const std::string name = Trim(rest);
  if (name.empty()) return false;
  InterfacePtr<IApplication> application(GetExecutionContextSession(), kApplicationIID);
  IDocument* document = application ? application->GetFrontDocument() : nullptr;
  UIDRef item = FindNamedPageItem(document, name);
  if (!item.IsValid()) item = FindTaggedPageItem(document, "QuorvaneID", name);
  if (!document) {
    Failed("no document is open");
    return true;
  }
  if (!item.IsValid()) {
    Failed("no page item is named \"" + name + "\"");
    return true;
  }
  InterfacePtr<ISelectionUtils> selections(UtilsBoss::QueryUtils<ISelectionUtils>());
  InterfacePtr<ILayoutSelectionSuite> layout(
      selections ? static_cast<ILayoutSelectionSuite*>(selections->QuerySuite(kLayoutSelectionSuiteIID)) : nullptr);
  if (!layout) {
    Failed("the layout has no selection");
    return true;
  }
  layout->SelectPageItems(UIDList(item), ILayoutSelectionSuite::kReplace, ILayoutSelectionSuite::kDontScroll);
  PrintSeen();
  fOut << "selected \"" << name << "\" on \"" << document->GetName().GetUTF8String() << "\"\n";
  return true;
}

// "drop selection <panel widget id> <tree widget id> <row text>": drags the layout's selection onto
// the first shown row that reads the text and drops it there, printing the drop's alerts, then
// whether the row took the drag and the drop's result.
bool HostShell::DropSelectionOnRow(const std::string& rest) {
  NamedRow row;
  if (!FindNamedRow(*this, rest, &row)) return false;
  if (row.index < 0) return true;
  const host::DragResult result = host::DragSelectionToWidget(row.Widget());
  PrintSeen();
  const std::string onto = "\"" + Shown(row.text) + "\" of " + widget_names::Named(row.treeId);
  if (!result.dropped) {
    fOut << "the selection not dropped onto " << onto << ": " << host::DescribeDragResult(result) << "\n";
    return true;
  }
  fOut << "dropped the selection onto " << onto << " (result " << result.result
       << (result.result == kSuccess ? ", success" : ", failure") << ")\n";
  return true;
}

void HostShell::PrintTreeRows(IControlView* tree) {
  InterfacePtr<ITreeViewMgr> manager(tree, kTreeViewMgrIID);
  InterfacePtr<ITreeViewController> controller(tree, kTreeViewControllerIID);
  NodeIDList selected;
  if (controller) controller->GetSelectedItems(selected);
  const std::vector<host::ui::TreeRow> rows = host::ui::TreeRows(tree);
  if (rows.empty()) fOut << "  | (no rows)\n";
  for (const host::ui::TreeRow& row : rows) {
    InterfacePtr<IPanelControlData> widgets(row.widget, kPanelControlDataIID);
    std::string expander = " ";
    int32 icon = 0;
    for (int32 i = 0; widgets && i < widgets->Length(); ++i) {
      IControlView* widget = widgets->GetWidget(i);
      InterfacePtr<IPMUnknown> button(widget, kTriStateControlDataIID);
      if (button && widget->IsVisible()) expander = manager && manager->IsNodeExpanded(row.node) ? "-" : "+";
      if (widget->GetRsrcID() != 0) icon = widget->GetRsrcID();
    }
    const bool isSelected = std::find(selected.begin(), selected.end(), row.node) != selected.end();
    fOut << "  | " << std::string(static_cast<size_t>(row.depth + 1) * 2, ' ') << expander << " "
         << Shown(RowText(row.widget));
    if (icon != 0) fOut << "  [icon " << icon << "]";
    if (isSelected) fOut << "  (selected)";
    fOut << "\n";
  }
}

// "open dialog <view id>": opens the plug-in's view as a modal dialog, runs it on the queued
// "dialog" answers and prints its widgets as the user left them.
bool HostShell::OpenDialog(const std::string& rest) {
  uint32 view = 0;
  if (!ParseId(Trim(rest), &view) || !fStarted) return false;
  InterfacePtr<IDialogMgr> dialogs(GetExecutionContextSession(), kDialogMgrIID);
  InterfacePtr<IDialog> dialog(dialogs ? dialogs->CreateNewDialog(RsrcSpec(WLocaleSetting::GetLocale(),
                                                                           fResources.plugin,
                                                                           kViewRsrcType, static_cast<RsrcID>(view)),
                                                                  IDialog::kMovableModal)
                                       : nullptr);
  if (!dialog) {
    Failed("no dialog view " + std::to_string(view));
    return true;
  }
  dialog->Open();
  dialog->WaitForDialog();
  PrintSeen();
  PrintWidgetTree(dialog);
  return true;
}

void HostShell::PrintWidgetTree(const IPMUnknown* widget) {
  std::istringstream lines(host::ui::DescribeWidgetTree(widget));
  for (std::string line; std::getline(lines, line);) fOut << "  | " << Shown(WithLeadingWidgetNamed(line)) << "\n";
}

void HostShell::PrintSeen() {
  host::Journal& journal = host::GetJournal();
  for (size_t i = 0; i < journal.Size(); ++i) {
    const host::JournalEntry& entry = journal.Entries()[i];
    if (entry.kind == host::JournalKind::kAlert) {
      // The text the user reads (the journal's "shown" detail when the key was translated); a
      // string key is shown only where its translation is missing, marked as such.
      const std::string prefix = "shown \"";
      std::string shown = entry.text;
      std::vector<std::string> details;
      for (const std::string& detail : entry.details) {
        if (detail.rfind(prefix, 0) == 0 && detail.size() > prefix.size() && detail.back() == '"')
          shown = detail.substr(prefix.size(), detail.size() - prefix.size() - 1);
        else
          details.push_back(detail);
      }
      if (entry.what == "error") StepFailed();
      fOut << "  alert (" << entry.what << "): \"" << Shown(shown) << "\"";
      if (shown == entry.text && IsStringKey(shown)) fOut << " (a string key without its translation)";
      for (const std::string& detail : details) fOut << "; " << Shown(AlertIconNamed(detail));
      if (entry.what == "modal") fOut << "; answered " << entry.result;
      fOut << "\n";
    } else if (entry.kind == host::JournalKind::kDialog) {
      host::JournalEntry shown = NamedDialogEntry(TranslatedDialogEntry(entry));
      // The dialog by the name of its view's widget, its view's number beside it.
      if (shown.id != 0) {
        shown.what += " " + DialogNamed(shown.id);
        shown.id = 0;
      }
      fOut << "  " << Shown(shown.Line()) << "\n";
    }
  }
  journal.Clear();
  for (const std::string& failure : host::TakeFailures()) {
    fOut << "  host: " << Shown(HostTextNamed(failure)) << "\n";
    StepFailed();
  }
}

namespace {

// A character that continues a file or folder name (a root's neighbour of this kind makes the
// match part of a longer name).
bool NameCharacter(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return std::isalnum(u) || u >= 0x80 || c == '.' || c == '_' || c == '-' || c == '+' || c == '~';
}

}  // namespace

// The root is replaced only where it stands as a whole path: at the start of a path and followed
// by the path's next folder or its end, so that a short root such as "r" leaves words alone.
std::string HostShell::Shown(const std::string& text) const {
  std::string root = fFileRoot;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  if (root.empty()) return text;
  std::string result;
  size_t from = 0;
  for (size_t at = text.find(root); at != std::string::npos; at = text.find(root, at + 1)) {
    const size_t end = at + root.size();
    const bool starts = at == 0 || (text[at - 1] != '/' && !NameCharacter(text[at - 1]));
    const bool ends = end == text.size() || !NameCharacter(text[end]);
    if (at < from || !starts || !ends) continue;
    result.append(text, from, at - from);
    result += "<root>";
    from = end;
  }
  result.append(text, from, std::string::npos);
  return result;
}

std::string HostShell::DialogNamed(uint32 view) const {
  const host::ViewResource* resource = host::FindViewResource(fResources.plugin, ViewID(view));
  const std::string names = resource ? widget_names::NamesOf(resource->widgetID.Get()) : std::string();
  return names.empty() ? Hex(view) : names + " (" + Hex(view) + ")";
}

std::string HostShell::ActionNamed(uint32 action) const {
  InterfacePtr<IActionManager> actions(GetExecutionContextSession(), kActionManagerIID);
  const std::string name = actions ? Translated(actions->GetActionName(ActionID(action)).GetUTF8String()) : "";
  return name.empty() ? Hex(action) : "\"" + name + "\" (" + Hex(action) + ")";
}

// The host names a dialog by its view's number ("dialog 278") and an action by its number
// ("action 0x149707"); the shell adds their names, and the widgets' names as WithNames does.
std::string HostShell::HostTextNamed(const std::string& text) const {
  static const std::regex kReference("\\b(dialog|action) (0x[0-9A-Fa-f]+|[0-9]+)\\b");
  return widget_names::WithNames(widget_names::WithReferencesNamed(
      text, kReference, [this](const std::string& word, uint32 number) {
        return word == "dialog" ? DialogNamed(number) : ActionNamed(number);
      }));
}

namespace {

// The actions of the plug-in's popup menu, k<Name>Action, by the plug-in's table of their names
// and numbers; the shell chooses log in and log off.
#define QV_ACTION(Name, id) constexpr uint32 k##Name##Action = id;
#include "plugin_frame/ActionIds.def"
#undef QV_ACTION

// Chooses the action from its menu as the user does; the answers queued for it go when the host
// refuses the choice (the action is no menu item or is disabled), so that none is left over.
void RunPlugInAction(uint32 action) {
  if (!host::ChooseMenuAction(ActionID(action))) host::ClearAnswers();
}

}  // namespace

std::string HostShell::LayoutConfigFile() const {
  return (std::filesystem::path(fFileRoot) / "CachedData" / "InDesignFolionet" / "config.ini").string();
}

bool HostShell::LogIn(const std::string& rest) {
  std::istringstream words(rest);
  std::string server;
  std::string user;
  std::string password;
  std::string extra;
  if (!(words >> server >> user >> password) || (words >> extra)) return false;
  // The log-in dialog offers the web hosts of config.ini after its placeholder entry; a server the
  // list lacks is added first, as the user would add it in the settings dialog.
  const std::u16string file = PMString(LayoutConfigFile().c_str()).GetUTF16();
  const std::u16string section = u"IDFolionet";
  char16_t buffer[4096] = {};
  host::GetPrivateProfileStringW(section.c_str(), u"WebHosts", u"", buffer, 4096, file.c_str());
  std::string hosts = PMString(std::u16string(buffer)).GetUTF8String();
  int entry = 0;
  int found = 0;
  std::istringstream list(hosts);
  for (std::string host; std::getline(list, host, '|');) {
    if (host.empty()) continue;
    ++entry;
    if (host == server && found == 0) found = entry;
  }
  if (found == 0) {
    hosts += (hosts.empty() || hosts.back() == '|' ? "" : "|") + server;
    if (!host::WritePrivateProfileStringW(section.c_str(), u"WebHosts", PMString(hosts.c_str()).GetUTF16().c_str(),
                                          file.c_str())) {
      // The dialog would offer no entry for this server: the log-in is not tried.
      Failed("config.ini could not be written: WebHosts does not offer " + server + " (" + Shown(LayoutConfigFile()) +
             ")");
      return true;
    }
    found = entry + 1;
    fOut << "config.ini: WebHosts now offers " << server << "\n";
  }
  host::QueueAnswer("dialog", host::ui::DialogAction("set", WidgetID(widget_names::kLogInUser), user));
  host::QueueAnswer("dialog", host::ui::DialogAction("set", WidgetID(widget_names::kLogInPassword), password));
  host::QueueAnswer("dialog",
                    host::ui::DialogAction("choose", WidgetID(widget_names::kLogInServer), std::to_string(found)));
  host::QueueAnswer("dialog", "ok");
  RunPlugInAction(kMTLogInAction);
  return true;
}

void HostShell::LogOff() {
  host::QueueAnswer("alert", "Yes");
  RunPlugInAction(kMTLogOffAction);
}

// Every open document, in the host's document-list order, as host::DescribeDocument pictures it
// up to its XML structure (the last part, one line per element, starting with "<"), of which only
// the number of elements is shown.
void HostShell::ShowDocuments() {
  InterfacePtr<IApplication> application(GetExecutionContextSession(), kApplicationIID);
  InterfacePtr<IDocumentList> documents(application ? application->QueryDocumentList() : nullptr);
  const int32 count = documents ? documents->GetDocCount() : 0;
  fOut << count << (count == 1 ? " document" : " documents") << " open\n";
  for (int32 i = 0; i < count; ++i) {
    std::istringstream picture(host::DescribeDocument(::GetUIDRef(documents->GetNthDoc(i))));
    size_t elements = 0;
    for (std::string line; std::getline(picture, line);) {
      if (elements > 0 || line.rfind('<', 0) == 0) {
        if (line.find_first_not_of(' ') != std::string::npos && line[line.find_first_not_of(' ')] == '<') ++elements;
        continue;
      }
      fOut << Shown(line) << "\n";
    }
    fOut << "XML structure: " << elements << (elements == 1 ? " element" : " elements") << "\n";
  }
}

bool HostShell::ShowBookFile(const std::string& path) {
  if (path.empty()) return false;
  host::BookFileContents book;
  std::string error;
  if (!host::ReadBookFile(path, &book, &error)) {
    Failed("no book: " + Shown(error));
    return true;
  }
  // The book's page order as the pagination options name it: from the page after the document
  // before, on the next odd or on the next even page.
  static const char* const kPageOrders[] = {"continuing", "on the next odd page", "on the next even page"};
  const std::string order = book.pageOrder >= 0 && book.pageOrder <= 2 ? kPageOrders[book.pageOrder]
                                                                        : std::to_string(book.pageOrder);
  fOut << "book " << Shown(path) << ": page order " << order << (book.insertBlankPage ? ", blank pages" : "")
       << (book.autoRepaginate ? ", repaginated automatically" : "") << ", " << book.documents.size() << " documents\n";
  for (const std::string& document : book.documents) fOut << "  " << Shown(document) << "\n";
  return true;
}
