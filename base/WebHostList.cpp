/*
 * Reads and edits the list of web hosts held by the list widget, and checks the form of a host
 * entry. Each list operation builds a HostList from the panel and does nothing when that is
 * incomplete. Edits are made on a copy of the strings, which is written back before the tree is
 * told to show them.
 */
#include "base/WebHostList.h"

#include <boost/regex.hpp>

#include "CAlert.h"
#include "IControlView.h"
#include "IPanelControlData.h"
#include "IStringListData.h"
#include "ITreeViewController.h"
#include "ITreeViewMgr.h"
#include "InterfacePtr.h"
#include "base/FolionetID.h"
#include "base/MTConnectionsNodeID.h"

namespace {

// The list widget and its host interfaces; all null when one is missing.
struct HostList {
  InterfacePtr<IStringListData> data;
  InterfacePtr<ITreeViewController> controller;
  InterfacePtr<ITreeViewMgr> mgr;

  explicit HostList(IPanelControlData* panel) {
    IControlView* list = panel ? panel->FindWidget(kMTConnectionsListWidgetID, 9999) : nullptr;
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
    NodeIDList selected;
    controller->GetSelectedItems(selected);
    // A row of another node type is refused too, as the callers read the node as an
    // MTConnectionsNodeID.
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
  if (entries.Location(host) >= 0) {
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kMTDomainAlreadyExistsStringKey"));
    return;
  }
  entries.push_back(host);
  list.data->SetStringList(entries);
  list.mgr->ChangeRoot(kTrue);
  // Row numbers count from 1, so the length after the append is the new row's number: a third host
  // gets 3 and lies at index 2.
  list.SelectAndShow(MakeConnectionsNodeID(host, entries.Length()));
}

void EditWebHost(IPanelControlData* panel, const PMString& host) {
  HostList list(panel);
  if (!list.IsThere()) return;
  NodeID selected = list.SingleSelection();
  if (!selected.IsValid()) return;
  const int32 number = TreeNodePtr<MTConnectionsNodeID>(selected)->GetNumber();
  K2Vector<PMString> entries = list.data->GetStringList();
  // A number kept across a rebuild may name no entry any more: then nothing changes.
  if (number < 1 || number > entries.Length()) return;
  // A node is made from host and number, so a new text means a new node: the old one is announced
  // before the strings change, the new one after.
  list.mgr->BeforeNodeDeleted(selected);
  entries[static_cast<size_t>(number - 1)] = host;
  list.data->SetStringList(entries);
  NodeID changed = MakeConnectionsNodeID(host, number);
  list.mgr->NodeChanged(changed, kFalse, kTrue);
  list.SelectAndShow(changed);
}

void DeleteSelectedWebHost(IPanelControlData* panel) {
  HostList list(panel);
  if (!list.IsThere()) return;
  NodeID selected = list.SingleSelection();
  if (!selected.IsValid()) return;
  K2Vector<PMString> entries = list.data->GetStringList();
  // The entry is found by the row's text, not its number; when no entry has that text, none is
  // erased.
  const int32 index = entries.Location(TreeNodePtr<MTConnectionsNodeID>(selected)->GetHostText());
  if (index >= 0) entries.erase(entries.begin() + index);
  list.data->SetStringList(entries);
  list.mgr->ChangeRoot(kTrue);
}

bool ValidateHostUrl(const PMString& host) {
  static const boost::regex pattern(
      R"re(^(https?:\/\/)?(?=.{1,254}$)(?:(?<ipaddress>(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)(?:\.(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)){3}(?:\:[\d]{2,5})?(?:\/?)$)|(?<hostname>(?:[a-zA-Z0-9\-]{1,63}\.){0,4}(?:[a-zA-Z0-9\-]){2,}(?:\:[\d]{2,5})?(?:\/?)$)))re",
      boost::regex::perl);
  return boost::regex_match(host.GetUTF8String(), pattern);
}
