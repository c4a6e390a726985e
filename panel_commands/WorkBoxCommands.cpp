/*
 * The work box panel is kept in step with the selected item, and workflow commands are run on that
 * item. UpdateWorkBoxInfo asks the server about the item in the selected-item option, splits the
 * "|" separated answer, fills the panel's texts and stores the last field, the command list, in an
 * option. RunWorkflowCommand later uses the drop-down's index to find the command in that stored
 * list, so the list shown and the list stored must match. ReloadWorkBox refreshes the tree and
 * then the buttons and texts for the node still selected.
 */
#include "panel_commands/WorkBoxCommands.h"

#include <vector>

#include "AcquireWaitCursor.h"
#include "CAlert.h"
#include "HostIds.h"
#include "IControlView.h"
#include "IDropDownListController.h"
#include "IPanelControlData.h"
#include "IPanelMgr.h"
#include "ISession.h"
#include "IStringListControlData.h"
#include "ITreeViewController.h"
#include "ITreeViewMgr.h"
#include "InterfacePtr.h"
#include "panel_commands/MainPanelButtons.h"
#include "panel_commands/MenuStates.h"
#include "plugin_frame/OptionKeys.h"
#include "dialogs/ModalDialogs.h"
#include "panel_commands/ProjectTreeCommands.h"
#include "item_trees/PanelServerAccess.h"
#include "server_alerts/CallAlerts.h"
#include "item_trees/ItemTrees.h"
#include "item_trees/ProjectTVDataNode.h"
#include "item_trees/TreeQueries.h"
#include "panels/TreeViews.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/IMTFacade.h"
#include "plugin_frame/MTFacade.h"
#include "document_helpers/StringHelpers.h"
#include "dialogs/WidgetHelpers.h"
#include "panels/PanelWidgets.h"
#include "service_client/ServiceClient.h"

namespace {
// The ninth field, index 8, is itself a "|" list, so only the first eight bars separate fields.
constexpr int kWorkflowFields = 9;

// Translated key, a blank, the text.
PMString Labelled(const char* key, const PMString& text) {
  PMString shown = Translated(key);
  shown.Append(PMString(" "));
  shown.Append(text);
  return shown;
}

void SetText(const PMString& text, WidgetID widget) { SetPanelWidgetText(text, widget, kWorkBoxWidgetID); }

// A missing manager, panel or widget ends in null, which the callers or their interface pointers
// test.
IControlView* FindWorkBoxWidget(WidgetID widget) {
  InterfacePtr<IPanelMgr> panels(GetExecutionContextSession(), kPanelMgrIID);
  IControlView* panel = panels ? panels->GetPanelFromWidgetID(kWorkBoxWidgetID) : nullptr;
  InterfacePtr<IPanelControlData> widgets(panel, kPanelControlDataIID);
  return widgets ? widgets->FindWidget(widget, 9999) : nullptr;
}

// The command drop-down's entries, with a reference; null when the panel or widget is missing.
IStringListControlData* QueryCommandList() {
  IControlView* list = FindWorkBoxWidget(kWorkBoxCommandListWidgetID);
  // QueryInterface adds a reference, so the result must go into an InterfacePtr, which releases
  // it.
  return list ? static_cast<IStringListControlData*>(list->QueryInterface(kStringListControlDataIID)) : nullptr;
}

// Removes the entries only; the callers also disable the commands, because the list's widgets stay
// enabled otherwise.
void ClearCommandList() {
  InterfacePtr<IStringListControlData> entries(QueryCommandList());
  if (entries) entries->Clear();
}

// List and accept button are switched together, so that the button is not left enabled beside a
// list without commands.
void EnableCommands(bool16 enable) {
  EnablePanelWidget(kWorkBoxCommandListWidgetID, enable, kWorkBoxWidgetID);
  EnablePanelWidget(kWorkBoxAcceptButtonWidgetID, enable, kWorkBoxWidgetID);
}

// Matches the word "null" that stands in a field without a value. An empty field does not match;
// IsNullOrEmpty is used where both count.
bool IsNull(const PMString& field) { return field == PMString("null"); }

// Empties the owner, workflow, state and information texts.
void ClearWorkflowTexts() {
  for (WidgetID text : {kWorkBoxOwnerTextWidgetID, kWorkBoxWorkflowTextWidgetID, kWorkBoxStateTextWidgetID,
                        kWorkBoxInfoLine1WidgetID, kWorkBoxInfoLine2WidgetID})
    SetText(PMString(), text);
}

}  // namespace

// The result has nine fields whatever the text holds, so f[0] to f[8] can be read without a size
// check. "Flow|Draft" fills fields 0 and 1 and leaves the other seven empty.
std::vector<PMString> SplitWorkflowInfo(const PMString& text) {
  std::vector<PMString> fields(kWorkflowFields);
  const std::u16string& all = text.GetUTF16();
  size_t from = 0;
  for (int i = 0; i < kWorkflowFields; ++i) {
    // The last field looks for no bar and takes the whole rest: a text ending in
    // "|10|Approve|20|Reject" after the eighth field gives "10|Approve|20|Reject" as field 8.
    const size_t bar = i + 1 < kWorkflowFields ? all.find(u'|', from) : std::u16string::npos;
    const size_t end = bar == std::u16string::npos ? all.size() : bar;
    fields[i] = PMString(all.substr(from, end - from));
    // Must leave before the next step: npos + 1 wraps to 0 and the search would start again at the
    // beginning.
    if (bar == std::u16string::npos) break;
    from = bar + 1;
  }
  return fields;
}

namespace {

// The id (part 0) or the name (part 1) of the command at the index of the "id|name|..." list.
PMString WorkflowCommandPart(const PMString& commands, int32 index, size_t part) {
  // Pair i lies at 2i and 2i + 1. In "10|Approve|20|Reject" index 1 gives "20" for part 0 and
  // "Reject" for part 1, while index 2 needs position 5 of 4 parts and gives "".
  const K2Vector<PMString> pairs = SplitString(commands, PMString("|"));
  // The drop-down shows the name of every pair; an id without a name shows nothing.
  if (index < 0 || static_cast<size_t>(2 * index) + 1 >= pairs.size()) return PMString();
  PMString text = pairs[2 * index + part];
  // Ids and names are server data and must not be taken for string keys.
  text.SetTranslatable(kFalse);
  return text;
}

// The name the drop-down shows for the command at the index; "" when there is none.
PMString WorkflowCommandName(const PMString& commands, int32 index) { return WorkflowCommandPart(commands, index, 1); }

}  // namespace

PMString WorkflowCommandId(const PMString& commands, int32 index) { return WorkflowCommandPart(commands, index, 0); }

void FillWorkflowCommandList(const PMString& commands) {
  InterfacePtr<IStringListControlData> entries(QueryCommandList());
  if (!entries) return;
  entries->Clear();
  // An empty text and the word "null" both mean no commands. The owner, workflow, state and
  // information texts are then emptied along with the list.
  if (commands.IsEmpty() || IsNull(commands)) {
    EnableCommands(kFalse);
    ClearWorkflowTexts();
    return;
  }
  EnableCommands(kTrue);
  entries->AddRef();  // FillDropDownFromPairs takes over one reference
  FillDropDownFromPairs(commands, entries);
  InterfacePtr<IDropDownListController> selection(entries, kDropDownListControllerIID);
  // The first command is preselected, so that RunWorkflowCommand finds a valid index even when the
  // user never opened the list.
  if (selection && entries->Length() > 0) selection->Select(0);
}

// The item comes from the selected-item option, not from the tree, so that option must hold the
// new item before this is called. A failed question, an empty answer and a workflow text are
// handled apart.
void UpdateWorkBoxInfo() {
  const PMString itemId = OptionValue(kSelectedItemIDOptionKey);
  const ServiceResult<PMString> asked = GetPanelServiceClient()->GetItemWorkflowInfo(itemId);
  if (asked.Failed()) {
    // No answer: nothing is shown as one (no owner, no workflow), the commands of the item shown
    // before go, and why is told.
    ClearWorkflowTexts();
    ClearCommandList();
    EnableCommands(kFalse);
    AlertCallFailed(asked.Outcome());
    return;
  }
  const PMString& info = *asked;
  // An empty answer is a valid one, unlike a failed question: the item has no workflow, and the
  // panel says so and names nobody as owner.
  if (info.IsEmpty()) {
    SetText(Labelled(kFolionetStringPrefix "kMTOwnedBy", Translated(kFolionetStringPrefix "kMTOwnedByUserNobody")),
            kWorkBoxOwnerTextWidgetID);
    SetText(Translated(kFolionetStringPrefix "kWBNoWorkflowAttached"), kWorkBoxWorkflowTextWidgetID);
    for (WidgetID text : {kWorkBoxStateTextWidgetID, kWorkBoxInfoLine1WidgetID, kWorkBoxInfoLine2WidgetID}) SetText(PMString(), text);
    ClearCommandList();
    EnableCommands(kFalse);
    return;
  }
  const size_t firstBar = info.GetUTF16().find(u'|');
  // A text without a bar, or with nothing before the first one, is not split, and no widget is
  // changed.
  if (firstBar == 0 || firstBar == std::u16string::npos) return;
  // As used below: 0 workflow, 1 state, 2 and 3 the assignment line, 4 and 5 the due line, 6 the
  // information, 7 the owner, 8 the commands.
  const std::vector<PMString> f = SplitWorkflowInfo(info);

  SetText(Labelled(kFolionetStringPrefix "kWBWorkflow", f[0]), kWorkBoxWorkflowTextWidgetID);
  SetText(IsNullOrEmpty(f[1]) ? Translated(kFolionetStringPrefix "kWBNoState")
                              : Labelled(kFolionetStringPrefix "kWBState", f[1]),
          kWorkBoxStateTextWidgetID);
  // The assignment and due lines are shown together or not at all: one "null" among fields 2 to 5
  // drops both, and only the information text is left, in the second line.
  if (IsNull(f[2]) || IsNull(f[3]) || IsNull(f[4]) || IsNull(f[5])) {
    SetText(PMString(), kWorkBoxInfoLine1WidgetID);
    SetText(IsNull(f[6]) ? PMString() : Labelled(kFolionetStringPrefix "kWBInfo", f[6]), kWorkBoxInfoLine2WidgetID);
  } else {
    SetText(KeyTextWithParameters(kFolionetStringPrefix "kWorkBoxAssignedOnStringKey", {f[2], f[3]}), kWorkBoxInfoLine1WidgetID);
    // The due text is given two parameters, so field 5, the information label and field 6 are
    // joined into the second.
    PMString second = f[5];
    second.Append(PMString(" "));
    second.Append(Translated(kFolionetStringPrefix "kWBInfo"));
    second.Append(f[6]);
    SetText(KeyTextWithParameters(kFolionetStringPrefix "kWorkBoxDueOnStringKey", {f[4], second}), kWorkBoxInfoLine2WidgetID);
  }
  SetText(Labelled(kFolionetStringPrefix "kMTOwnedBy",
                   IsNullOrEmpty(f[7]) ? Translated(kFolionetStringPrefix "kMTOwnedByUserNobody") : f[7]),
          kWorkBoxOwnerTextWidgetID);
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  // RunWorkflowCommand looks the drop-down's index up in this option. Option and drop-down must
  // come from the same field, or the index would name another command.
  if (facade) facade->SetValue(PMString(kWorkflowCommandsOptionKey), f[8]);
  FillWorkflowCommandList(f[8]);
}

namespace {

// Refresh and Open-project by the selected node's kind: Refresh while a user is logged in,
// Open-project for the kinds that lie in a project. Answers whether Open-project was enabled.
bool EnableWorkBoxNavigation(SelectedKind selected) {
  const PMString user = OptionValue(kUsernameOptionKey);
  // Refresh is enabled first and taken back below only when the kind is not openable and no user
  // is logged in.
  EnablePanelWidget(kWorkBoxRefreshButtonWidgetID, kTrue, kWorkBoxWidgetID);
  static constexpr ItemKindSet kProjectKinds{
      ItemKind::kProject, ItemKind::kBook,      ItemKind::kDocument, ItemKind::kPage,   ItemKind::kSnippet,
      ItemKind::kMasterSnippet, ItemKind::kImage, ItemKind::kImageFrame, ItemKind::kRectangle,
      ItemKind::kEllipse, ItemKind::kPath,      ItemKind::kLine,     ItemKind::kScript, ItemKind::kTextFrame,
      ItemKind::kPolygon, ItemKind::kPattern};
  // An empty selection ends the test before the kind is read.
  const bool openable = selected && kProjectKinds.Contains(*selected);
  if (openable) {
    EnablePanelWidget(kWorkBoxOpenProjectButtonWidgetID, kTrue, kWorkBoxWidgetID);
    return true;
  }
  EnablePanelWidget(kWorkBoxOpenProjectButtonWidgetID, kFalse, kWorkBoxWidgetID);
  if (user.IsEmpty()) EnablePanelWidget(kWorkBoxRefreshButtonWidgetID, kFalse, kWorkBoxWidgetID);
  return false;
}

}  // namespace

SelectedKind WorkBoxKindOf(const PMString& itemType) {
  const SelectedKind selected = SelectedKindOf(itemType);
  // A type that SelectedKindOf takes for a pattern but the case-aware parser does not becomes
  // kUnknown. It still counts as a selection, so its workflow is asked for, but Open-project stays
  // disabled.
  if (selected == ItemKind::kPattern && ParseItemKindWithCase(itemType) != ItemKind::kPattern) return ItemKind::kUnknown;
  return selected;
}

// Asks the server whenever there is a selection; without one the workflow area is emptied locally.
void UpdateWorkBoxButtons(SelectedKind selected) {
  const PMString user = OptionValue(kUsernameOptionKey);
  if (!selected)
    FillWorkflowCommandList(PMString());
  else
    UpdateWorkBoxInfo();
  // The navigation call stands first in the condition so that its buttons are set in every case.
  // The workflow area is emptied when the item is not openable and nobody is logged in.
  if (!EnableWorkBoxNavigation(selected) && user.IsEmpty()) FillWorkflowCommandList(PMString());
}

void AlignWorkBoxButtons() {
  const PMString selectedId = GetSelectedNodeId(ItemTree::kWorkBox);
  const SelectedKind selected =
      selectedId.IsEmpty() ? std::nullopt : WorkBoxKindOf(GetNodeItemType(selectedId, ItemTree::kWorkBox));
  if (!selected) {
    UpdateWorkBoxButtons(std::nullopt);
    return;
  }
  // With a selection only the navigation buttons are set; the workflow texts and commands stay,
  // and the server is not asked about them.
  EnableWorkBoxNavigation(selected);
}

// An empty id or the root's own id reloads from the root, any other id only that item's branch.
// Without a user the tree is emptied.
void ReloadWorkBox(const PMString& itemId) {
  AcquireWaitCursor wait;
  const OneFailureTold once;
  PanelTreeView view(ItemTree::kWorkBox);
  if (!view.Complete()) return;
  if (OptionValue(kUsernameOptionKey).IsEmpty()) {
    ClearTreeItems(ItemTree::kWorkBox);
    view.manager->ChangeRoot(kFalse);
  } else if (itemId.IsEmpty() || itemId == GetTreeRootId(ItemTree::kWorkBox)) {
    // A root question that went unanswered is told, and the tree stays as it is.
    const ServiceResult<PMString> rootId =
        GetPanelServiceClient()->GetDefaultSettingRootItemId(WireText(ItemKind::kProjectsRootFolder));
    // A failed question or an empty root id returns before SetTreeRoot, so the loaded nodes are
    // kept.
    if (AlertIfCallFailed(rootId.Outcome()) || (*rootId).IsEmpty()) return;
    const ServiceOutcome root = SetTreeRoot(*rootId, ItemTree::kWorkBox);
    // The view is told before the outcome is examined, so that it follows the tree data even when
    // setting the root failed.
    view.manager->ChangeRoot(kFalse);
    if (AlertIfCallFailed(root)) return;
  } else if (const ServiceResult<ItemOnServer> state = AskItemOnServer(GetPanelServiceClient(), itemId);
             ItemOnServerAnswer(state) == ItemOnServer::kExists) {
    // The loaded children are reset before the view is told of the change; in the reverse order it
    // could draw the old ones.
    ResetTreeNodeChildren(itemId, ItemTree::kWorkBox);
    view.manager->NodeChanged(MakeProjectTVNodeID(itemId), kTrue);
  } else if (*state == ItemOnServer::kUnanswered) {
    AlertCallFailed(state.Outcome());  // told; the tree stays as it is
  } else {
    // Reached when the server did answer, but not that the item exists; only this node is removed.
    RemoveTreeNode(itemId, ItemTree::kWorkBox);
  }
  const PMString selectedId = view.SelectedItemId();
  if (selectedId.IsEmpty()) return;
  // The reload may have dropped the selected node, so it is looked up again and the buttons are
  // updated only if it is still loaded.
  const ProjectTVDataNode* node = FindTreeNode(selectedId, ItemTree::kWorkBox);
  if (node) UpdateWorkBoxButtons(WorkBoxKindOf(node->GetItemType()));
}

void RunWorkflowCommand() {
  const PMString itemId = OptionValue(kSelectedItemIDOptionKey);
  IControlView* list = FindWorkBoxWidget(kWorkBoxCommandListWidgetID);
  InterfacePtr<IDropDownListController> selection(list, kDropDownListControllerIID);
  if (!selection) return;
  // The id sent to the server is fixed here, before the comment dialog; cancelling that dialog
  // sends nothing.
  const PMString commandId = WorkflowCommandId(OptionValue(kWorkflowCommandsOptionKey), selection->GetSelected());

  PMString comment;
  if (!RunCommentDialog(PMString(kFolionetStringPrefix "kMTCommentTitle"), PMString(kFolionetStringPrefix "kMTCommentText"),
                        PMString(kFolionetStringPrefix "kMTCommentTitle"), &comment))
    return;
  // The item as the work box shows it, read before the reload.
  const PMString item = GetNodeShownName(itemId, ItemTree::kWorkBox);
  // The name serves the two alerts only; the server is given the id.
  const PMString command = WorkflowCommandName(OptionValue(kWorkflowCommandsOptionKey), selection->GetSelected());
  const ServiceResult<PMString> run = GetPanelServiceClient()->ExecuteWorkflowCommand(itemId, commandId, comment);
  // A command the server refused by its answer ("", "FAILED", "false"), or whose call failed, was
  // not done: the user is told so with the cause, by the command's name and the item's. A command
  // done is told too.
  if (run.Failed()) {
    CAlert::ErrorAlert(KeyTextWithParameters(kFolionetStringPrefix "kWBWorkflowCommandFailed",
                                             {command, item, CallFailureReason(run.Outcome())}));
    FollowSessionEnded(run.Outcome());
  } else {
    PMString done = KeyTextWithParameters(kFolionetStringPrefix "kWBWorkflowCommandDoneStringKey", {command, item});
    // The text is already translated and has the names filled in, so it must not be looked up as a
    // key again.
    done.SetTranslatable(kFalse);
    CAlert::InformationAlert(done);
  }
  // Both outcomes reload from the root. The information is then asked for separately, because the
  // reload does so only while a node is still selected.
  ReloadWorkBox(PMString());
  UpdateWorkBoxInfo();
}

void LookupProjectOfDocument() {
  ServiceClient* client = GetPanelServiceClient();
  const PMString itemId = GetSelectedNodeId(ItemTree::kWorkBox);
  // Without the project's answer the main panel keeps the project it shows.
  const ServiceResult<PMString> project = client->LookupProject(itemId);
  if (AlertIfCallFailed(project.Outcome())) return;
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  // Stored before the reload, which is given no id and so has only this option to learn the
  // project from.
  if (facade) facade->SetValue(PMString(kProjectItemIDOptionKey), *project);
  ReloadProjectTree(PMString());
  // Follows the reload, since the path to the item has to be opened in the newly loaded tree. The
  // id taken from the work box is used unchanged there.
  ExpandTreeToItem(ItemTree::kProjectTree, itemId, ItemKind::kPage);
  HidePanel(kMainPanelWidgetID, kFalse);
  RevealItemInProjectTree(itemId, ItemTree::kProjectTree);
}
