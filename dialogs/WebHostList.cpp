/*
 * Keeps the settings dialog's web hosts inside the list widget itself, so the widget's string list
 * is the only state and rows are numbered from 1 along it. Each operation finds the widget through
 * HostList, takes the strings out, changes them, stores them and only then has the tree manager
 * rebuild or refresh rows. The host check at the end touches no widget: it peels scheme, slash and
 * port off the text and gives the rest to two matchers.
 */
#include "dialogs/WebHostList.h"

#include <string>
#include <string_view>
#include <vector>

#include "CAlert.h"
#include "IControlView.h"
#include "IPanelControlData.h"
#include "IStringListData.h"
#include "ITreeViewController.h"
#include "ITreeViewMgr.h"
#include "InterfacePtr.h"
#include "plugin_frame/FolionetID.h"
#include "dialogs/MTConnectionsNodeID.h"

namespace {

// The list widget and its host interfaces; all null when one is missing.
struct HostList {
  InterfacePtr<IStringListData> data;
  InterfacePtr<ITreeViewController> controller;
  InterfacePtr<ITreeViewMgr> mgr;

  explicit HostList(IPanelControlData* panel) {
    IControlView* list = panel ? panel->FindWidget(kWebHostListWidgetID, 9999) : nullptr;
    if (!list) return;
    data = InterfacePtr<IStringListData>(list);
    controller = InterfacePtr<ITreeViewController>(list);
    mgr = InterfacePtr<ITreeViewMgr>(list);
    if (!data || !controller || !mgr) {
      data.reset();
      controller.reset();
      mgr.reset();
    }
  }
  bool IsThere() const { return data && controller && mgr; }

  // The selected row when exactly one row of this list is selected.
  NodeID SingleSelection() const {
    // Uses the controller unchecked, so callers test IsThere first.
    NodeIDList selected;
    controller->GetSelectedItems(selected);
    // The type test guards the callers, which read the node as an MTConnectionsNodeID; a row of
    // another type counts as no selection.
    if (selected.size() != 1 || selected[0].GetNodeType() != kMTConnectionsNodeType) return NodeID();
    return selected[0];
  }
  void SelectAndShow(const NodeID& node) {
    controller->Select(node, kTrue, kTrue);
    controller->ScrollToNode(node);
  }
};

}  // namespace

PMString GetSelectedWebHost(IPanelControlData* panel) {
  HostList list(panel);
  if (!list.IsThere()) return PMString();
  NodeID node = list.SingleSelection();
  return node.IsValid() ? TreeNodePtr<MTConnectionsNodeID>(node)->GetHostText() : PMString();
}

void AddWebHost(IPanelControlData* panel, const PMString& host) {
  HostList list(panel);
  if (!list.IsThere()) return;
  K2Vector<PMString> entries = list.data->GetStringList();
  // Location gives a negative index for a host not listed.
  if (entries.Location(host) >= 0) {
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kMTDomainAlreadyExistsStringKey"));
    return;
  }
  entries.push_back(host);
  list.data->SetStringList(entries);
  // The new strings are stored before the rebuild, so the tree is rebuilt over the longer list.
  list.mgr->ChangeRoot(kTrue);
  // The length is taken after the append, so it is the new row's number: a third host gets 3.
  list.SelectAndShow(MakeConnectionsNodeID(host, entries.Length()));
}

void EditWebHost(IPanelControlData* panel, const PMString& host) {
  HostList list(panel);
  if (!list.IsThere()) return;
  NodeID selected = list.SingleSelection();
  if (!selected.IsValid()) return;
  // Place and text both come from the node; the number picks the entry, so an equal text elsewhere
  // is not touched.
  const int32 number = TreeNodePtr<MTConnectionsNodeID>(selected)->GetNumber();
  K2Vector<PMString> entries = list.data->GetStringList();
  // A number kept across a rebuild may name no entry any more: then nothing changes.
  if (number < 1 || number > entries.Length()) return;
  // The node carries the host text, so the edited row becomes a different node. The old one is
  // announced as going while the strings still hold its text.
  list.mgr->BeforeNodeDeleted(selected);
  // Numbers count from 1 and entries from 0: row 3 is entries[2].
  entries[static_cast<size_t>(number - 1)] = host;
  list.data->SetStringList(entries);
  NodeID changed = MakeConnectionsNodeID(host, number);
  // Other rows keep their number and text, so one row is refreshed instead of the whole tree.
  list.mgr->NodeChanged(changed, kFalse, kTrue);
  list.SelectAndShow(changed);
}

void DeleteSelectedWebHost(IPanelControlData* panel) {
  HostList list(panel);
  if (!list.IsThere()) return;
  NodeID selected = list.SingleSelection();
  if (!selected.IsValid()) return;
  K2Vector<PMString> entries = list.data->GetStringList();
  const int32 index = entries.Location(TreeNodePtr<MTConnectionsNodeID>(selected)->GetHostText());
  // A text that is not listed erases nothing; the same strings are then stored and the tree is
  // still rebuilt.
  if (index >= 0) entries.erase(entries.begin() + index);
  list.data->SetStringList(entries);
  // Rows after the deleted one move up by one number, so refreshing a single row would not do.
  list.mgr->ChangeRoot(kTrue);
}

namespace {

// Plain range tests keep the result independent of the locale, and the bytes of non-ASCII UTF-8
// characters fail them.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLabelCharacter(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-'; }

// True for an empty text, so callers check the length themselves.
bool AllOf(std::string_view text, bool (*test)(char)) {
  for (const char c : text)
    if (!test(c)) return false;
  return true;
}

// The text split at every ".".
std::vector<std::string_view> Labels(std::string_view text) {
  // The result has at least one label, which makes back() valid for callers: "" gives one empty
  // label and "a..b" gives "a", "" and "b". The labels are views into the caller's text and must
  // not outlive it.
  std::vector<std::string_view> labels;
  for (size_t from = 0;;) {
    const size_t dot = text.find('.', from);
    labels.push_back(text.substr(from, dot == std::string_view::npos ? std::string_view::npos : dot - from));
    if (dot == std::string_view::npos) return labels;
    from = dot + 1;
  }
}

// Four numbers of 1 to 3 digits, each at most 255, separated by ".".
bool IsIPv4Address(std::string_view text) {
  const std::vector<std::string_view> parts = Labels(text);
  if (parts.size() != 4) return false;
  for (const std::string_view part : parts) {
    if (part.empty() || part.size() > 3 || !AllOf(part, IsDigit)) return false;
    int value = 0;
    // At most three digits get here, so the value stays within 999 and cannot overflow; "010"
    // counts as 10.
    for (const char c : part) value = 10 * value + (c - '0');
    if (value > 255) return false;
  }
  return true;
}

// Up to four labels of 1 to 63 letters, digits or "-", each followed by ".", then a last label of
// two or more.
bool IsHostName(std::string_view text) {
  const std::vector<std::string_view> labels = Labels(text);
  if (labels.size() > 5 || labels.back().size() < 2 || !AllOf(labels.back(), IsLabelCharacter)) return false;
  // Stops before the last label, tested above. A single label such as "localhost" never enters the
  // loop.
  for (size_t i = 0; i + 1 < labels.size(); ++i)
    if (labels[i].empty() || labels[i].size() > 63 || !AllOf(labels[i], IsLabelCharacter)) return false;
  return true;
}

}  // namespace

bool ValidateHostUrl(const PMString& host) {
  // Must stay a named local, since every view below points into it.
  const std::string utf8 = host.GetUTF8String();
  std::string_view text(utf8);
  for (const std::string_view scheme : {std::string_view("http://"), std::string_view("https://")})
    if (text.substr(0, scheme.size()) == scheme) {
      text.remove_prefix(scheme.size());
      // One scheme at most is removed; a second one leaves a ":" followed by slashes, which fails
      // as a port.
      break;
    }
  // The limit counts port and slash but not the scheme. The empty test also protects back() below.
  if (text.empty() || text.size() > 254) return false;
  // Only one slash goes: "web01//" keeps one, which no label accepts. A lone "/" becomes empty and
  // fails both matchers.
  if (text.back() == '/') text.remove_suffix(1);
  const size_t colon = text.rfind(':');
  if (colon != std::string_view::npos) {
    const std::string_view port = text.substr(colon + 1);
    if (port.size() < 2 || port.size() > 5 || !AllOf(port, IsDigit)) return false;
    text = text.substr(0, colon);
  }
  return IsIPv4Address(text) || IsHostName(text);
}
