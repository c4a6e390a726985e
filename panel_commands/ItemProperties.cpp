#include "panel_commands/ItemProperties.h"

#include <functional>
#include <utility>

#include "CAlert.h"
#include "ITreeNodeIDData.h"
#include "ITreeViewController.h"
#include "ITreeViewHierarchyAdapter.h"
#include "IWidgetParent.h"
#include "InterfacePtr.h"
#include "K2Vector.h"
#include "WidgetBaseIds.h"
#include "panel_commands/CommandSupport.h"
#include "panel_commands/TreeNodeMouse.h"
#include "plugin_frame/OptionKeys.h"
#include "dialogs/ModalDialogs.h"
#include "item_trees/PanelServerAccess.h"
#include "server_alerts/CallAlerts.h"
#include "item_trees/ItemTrees.h"
#include "item_trees/ProjectTVDataNode.h"
#include "item_trees/TreeQueries.h"
#include "plugin_frame/FolionetID.h"
#include "item_trees/PageItemCollections.h"
#include "document_helpers/StringHelpers.h"
#include "document_sync/SaveSupport.h"
#include "service_client/ServiceClient.h"

namespace {

const PMString kSeparator("|");

// The item's names as the server holds them and as the dialog gave them back.
struct ItemNames {
  PMString name;
  PMString displayName;
  PMString newName;
  PMString newDisplayName;
};

// The field values of the reply, by position, an empty last one included. False when the reply
// holds fewer values than the count of names asked for, or when the call failed: that is told by
// its cause, since no values were read.
bool ReadFields(ServiceClient* client, const PMString& itemId, const char* names, size_t count,
                K2Vector<PMString>* values) {
  const ServiceResult<PMString> reply = client->GetDataFieldsValues(itemId, PMString(names), kSeparator);
  if (AlertIfCallFailed(reply.Outcome())) return false;
  *values = SplitReplyValues(*reply, kSeparator);
  return values->size() >= count;
}

// "null" reads as empty.
PMString TextValue(const PMString& value) { return IsNullOrEmpty(value) ? PMString() : value; }

bool16 IsTrueText(const PMString& value) { return value.Compare(kFalse, PMString("true")) == 0; }

const char* TrueFalse(bool16 on) { return on ? "True" : "False"; }

// The writes of one edit, in order. A write that was not done ends the edit, told by why; when the
// server may hold part of the edit then (a write of it was done before, or the failed write's answer
// was lost after the server got it), the item's row is read again and the user is told that what
// the server holds of it was read back: never that the edit was not made at all.
class EditWrites {
 public:
  EditWrites(const PMString& itemId, const RowTree& tree) : fItemId(itemId), fTree(tree) {}
  // True when the write was done; otherwise the edit ends, and tellNotDone tells why.
  template <typename T>
  bool Done(const ServiceResult<T>& written, const std::function<void(const ServiceOutcome&)>& tellNotDone) {
    if (written.Done()) {
      fWritten = true;
      return true;
    }
    if (RereadIfMayHaveBeenDone(written.Outcome(), [this] { ReloadTreeAtItem(fTree, fItemId); })) return false;
    tellNotDone(written.Outcome());
    if (fWritten) {
      ReloadTreeAtItem(fTree, fItemId);
      CAlert::ErrorAlert(PMString(kFolionetStringPrefix "kEditPartlyWrittenStringKey"));
    }
    return false;
  }
  // Whether a write of the edit was done.
  bool Any() const { return fWritten; }

 private:
  PMString fItemId;
  RowTree fTree;
  bool fWritten = false;
};

// Tells why a name or display-name write was not done: a name the server answers is not valid
// shows "kNoValidNameStringKey", an item it does not know "kInvalidMasterSnippetReference"; an item
// the user may not rename, or any other refusal, "kNameNotChangedStringKey" with the reason; a
// call that failed otherwise its cause.
void AlertNameNotWritten(const ServiceOutcome& written) {
  if (!written.RefusedByAnswer()) {
    AlertCallFailed(written);
    return;
  }
  switch (NameRefusalOf(written)) {
    case NameRefusal::kNotValid:
      CAlert::ErrorAlert(PMString(kFolionetStringPrefix "kNoValidNameStringKey"));
      return;
    case NameRefusal::kUnknownItem:
      CAlert::WarningAlert(PMString(kFolionetStringPrefix "kInvalidMasterSnippetReference"));
      return;
    case NameRefusal::kNotAllowed:
      CAlert::ErrorAlert(KeyTextWithParameters(kFolionetStringPrefix "kNameNotChangedStringKey",
                                               {KeyTextWithParameters(kFolionetStringPrefix "kReasonRenameNotAllowedStringKey", {})}));
      return;
    case NameRefusal::kOther:
      CAlert::ErrorAlert(KeyTextWithParameters(kFolionetStringPrefix "kNameNotChangedStringKey", {CallFailureReason(written)}));
      return;
  }
}

// Writes the changed name and display name. False when a write was not done, told by why
// (AlertNameNotWritten).
bool WriteNames(ServiceClient* client, const PMString& itemId, const ItemNames& names, EditWrites& writes) {
  if (names.newName != names.name && !writes.Done(client->SetItemName(itemId, names.newName), AlertNameNotWritten))
    return false;
  return names.newDisplayName == names.displayName ||
         writes.Done(client->SetItemDisplayName(itemId, names.newDisplayName), AlertNameNotWritten);
}

// Tells why a field write was not done: a write the server refused by its answer by the alert of
// refusedKey when one is given, else as not stored (AlertItemNotSaved); a call that failed
// otherwise by its cause.
void AlertFieldsNotWritten(const ServiceOutcome& written, const char* refusedKey) {
  if (!written.RefusedByAnswer()) {
    AlertCallFailed(written);
  } else if (refusedKey) {
    CAlert::ErrorAlert(PMString(refusedKey));
  } else {
    CallFailures calls;
    calls.Note(written);
    AlertItemNotSaved(calls);
  }
}

// A field write the server stored; one it did not is told (AlertFieldsNotWritten).
bool FieldStoredOrAlert(const ServiceResult<int32>& written, const char* refusedKey, EditWrites& writes) {
  return writes.Done(written, [refusedKey](const ServiceOutcome& failed) { AlertFieldsNotWritten(failed, refusedKey); });
}

// A document or a pages folder: names, and a renumbering from the start number when asked.
bool EditRenumbered(ServiceClient* client, const PMString& itemId, ItemNames* names, const PMString& startNumber,
                    bool document, bool16* reload, EditWrites& writes) {
  bool16 renumber = kFalse;
  PMString newStart;
  if (!RunRenumberPagesDialog(PMString(kFolionetStringPrefix "kMTRenumberPagesTitleStringKey"), names->name, names->displayName, startNumber,
                              &renumber, &names->newName, &names->newDisplayName, &newStart))
    return false;
  if (!WriteNames(client, itemId, *names, writes)) return false;
  if (!renumber) return writes.Any();
  const ServiceResult<bool16> renumbered = document ? client->RenumberPagesInDocument(itemId, newStart)
                                                     : client->RenumberPagesInFolder(itemId, newStart);
  *reload = renumbered.Done();
  // Not renumbered, by the server's refusal or a failed call: told with the cause.
  return writes.Done(renumbered, [](const ServiceOutcome& failed) {
    if (failed.RefusedByAnswer())
      CAlert::ErrorAlert(
          KeyTextWithParameters(kFolionetStringPrefix "kPagesNotRenumberedStringKey", {CallFailureReason(failed)}));
    else
      AlertCallFailed(failed);
  });
}

// A page field written alone when the user changed it, with the field's error alert when refused.
struct PageField {
  const char* name;
  size_t position;       // in the reply
  const char* errorKey;
};
constexpr PageField kPageFields[] = {
    {"MasterPrefix", 0, kFolionetStringPrefix "kMasterPrefixNotChangedStringKey"},
    {"MasterBase", 1, kFolionetStringPrefix "kMasterNameNotChangedStringKey"},
    {"Spread ID", 4, kFolionetStringPrefix "kSpreadNotChangedStringKey"},
    {"FlowMasterPrefix", 2, kFolionetStringPrefix "kMasterPrefixNotChangedStringKey"},
    {"FlowMasterBase", 3, kFolionetStringPrefix "kMasterNameNotChangedStringKey"},
};

bool EditPage(ServiceClient* client, const PMString& itemId, ItemNames* names, EditWrites& writes) {
  K2Vector<PMString> read;
  if (!ReadFields(client, itemId, "MasterPrefix|MasterBase|FlowMasterPrefix|FlowMasterBase|Spread ID|Flow", 6, &read))
    return false;
  // The five texts in reply order, then the flow flag.
  PMString texts[5];
  PMString edited[5];
  for (size_t i = 0; i < 5; ++i) texts[i] = TextValue(read[i]);
  const bool16 flow = IsTrueText(read[5]);
  bool16 newFlow = flow;
  if (!RunPagePropertiesDialog(PMString(kFolionetStringPrefix "kMTChangePageDialog"), names->name, names->displayName, texts[0], texts[1],
                               texts[2], texts[3], texts[4], flow, &names->newName, &names->newDisplayName, &edited[0],
                               &edited[1], &edited[2], &edited[3], &edited[4], &newFlow))
    return false;
  if (!WriteNames(client, itemId, *names, writes)) return false;
  for (const PageField& field : kPageFields) {
    if (edited[field.position] == texts[field.position]) continue;
    if (!FieldStoredOrAlert(client->SetDataFieldValue(itemId, PMString(field.name), edited[field.position]),
                            field.errorKey, writes))
      return false;
  }
  if (newFlow != flow &&
      !FieldStoredOrAlert(client->SetDataFieldValue(itemId, PMString("Flow"), PMString(TrueFalse(newFlow))), nullptr,
                          writes))
    return false;
  return writes.Any();
}

bool EditTextFrame(ServiceClient* client, const PMString& itemId, ItemNames* names, EditWrites& writes) {
  K2Vector<PMString> read;
  if (!ReadFields(client, itemId, "FlowName|FlowOrder|FitFrame|Item Field|Item Reference", 5, &read)) return false;
  const PMString flowName = TextValue(read[0]);
  const PMString flowOrder = read[1];
  const bool16 fit = read[2] == PMString("1") || IsTrueText(read[2]);
  bool16 newFit = fit;
  PMString newFlowName;
  PMString newFlowOrder;
  if (!RunTextFramePropertiesDialog(PMString(kFolionetStringPrefix "kMTChangeTextFrameDialog"), names->name, names->displayName, flowName,
                                    flowOrder, &newFit, &names->newName, &names->newDisplayName, &newFlowName,
                                    &newFlowOrder, kFalse))
    return false;
  if (!WriteNames(client, itemId, *names, writes)) return false;
  if (newFlowName == flowName && newFlowOrder == flowOrder && newFit == fit) return writes.Any();
  PMString values(newFlowName);
  values.Append(kSeparator);
  values.Append(newFlowOrder);
  values.Append(kSeparator);
  values.Append(TrueFalse(newFit));
  // The fields' answer stands for the whole edit.
  if (!FieldStoredOrAlert(client->SetDataFieldsValues(itemId, PMString("FlowName|FlowOrder|FitFrame"), values, kSeparator),
                          nullptr, writes))
    return false;
  // A frame taken out of its flow is shown in the layout.
  if (newFlowName.IsEmpty()) RevealPageItemByServerId(itemId);
  return true;
}

bool EditContentMerge(ServiceClient* client, const PMString& itemId, ItemNames* names, EditWrites& writes) {
  const ServiceResult<PMString> scalings = client->FetchImageScalingMethods();
  if (AlertIfCallFailed(scalings.Outcome())) return false;
  const PMString& scalingPairs = *scalings;
  K2Vector<PMString> read;
  if (!ReadFields(client, itemId, "Image scaling|Path|Field|Child items|Single table", 5, &read)) return false;
  const PMString scaling = TextValue(read[0]);
  const PMString path = TextValue(read[1]);
  const PMString field = TextValue(read[2]);
  const bool16 childItems = read[3] == PMString("1");
  const bool16 singleTable = read[4] == PMString("1");
  PMString newScaling;
  PMString newPath;
  PMString newField;
  bool16 newChildItems = childItems;
  bool16 newSingleTable = singleTable;
  if (!RunSnippetPropertiesDialog(PMString(kFolionetStringPrefix "kMTDialogTitleStringKey"), names->name, names->displayName, scaling, path,
                                  field, scalingPairs, &names->newName, &names->newDisplayName, &newScaling, &newPath,
                                  &newField, &newChildItems, &newSingleTable))
    return false;
  if (!WriteNames(client, itemId, *names, writes)) return false;
  if (newScaling == scaling && newPath == path && newField == field && newChildItems == childItems &&
      newSingleTable == singleTable)
    return writes.Any();
  PMString values(newScaling);
  for (const PMString& value : {newPath, newField, PMString(newChildItems ? "1" : "0"),
                                PMString(newSingleTable ? "1" : "0")}) {
    values.Append(kSeparator);
    values.Append(value);
  }
  return FieldStoredOrAlert(client->SetDataFieldsValues(
                                itemId, PMString("Image scaling|Path|Field|Child items|Single table"), values, kSeparator),
                            nullptr, writes);
}

// Any other kind: the name dialog (or the rename dialog of a master snippet) and the names alone.
bool EditNames(ServiceClient* client, const PMString& itemId, ItemNames* names, ItemKind kind, EditWrites& writes) {
  bool confirmed;
  if (kind == ItemKind::kMasterSnippet) {
    confirmed = RunRenameDialog(PMString(kFolionetStringPrefix "kRenameStringKey"), names->name, names->displayName, PMString(), PMString(),
                                &names->newName, &names->newDisplayName);
  } else {
    const PMString title = kind == ItemKind::kImageFrame ? PMString(kFolionetStringPrefix "kMTChangeImageFrameDialogStringKey")
                                                                    : PMString(kFolionetStringPrefix "kRenameStringKey");
    confirmed = RunNameDialog(title, names->name, PMString(kFolionetStringPrefix "kMTItemNameStringKey"), names->displayName,
                              PMString(kFolionetStringPrefix "kMTItemDisplayNameStringKey"), &names->newName, &names->newDisplayName);
  }
  return confirmed && WriteNames(client, itemId, *names, writes) && writes.Any();
}

}  // namespace

bool EditItemProperties(IPMUnknown* row, bool16* reload) {
  // The clicked row's node, and the tree view around it.
  InterfacePtr<ITreeNodeIDData> nodeData(row, kTreeNodeIDDataIID);
  InterfacePtr<IWidgetParent> parent(row, kWidgetParentIID);
  if (!nodeData || !parent) return false;
  InterfacePtr<ITreeViewHierarchyAdapter> adapter(
      static_cast<ITreeViewHierarchyAdapter*>(parent->QueryParentFor(kTreeViewHierarchyAdapterIID)));
  InterfacePtr<ITreeViewController> controller(adapter, kTreeViewControllerIID);
  const NodeID node = nodeData->Get();
  PMString itemId;
  if (!controller || !ItemIdOfNode(node, &itemId)) return false;

  {
    // The selection asks the server of the item: when a question of it failed (told already), the
    // server is not answering as it should, and no edit is begun on it.
    const OneFailureTold selecting;
    controller->DeselectAll(kTrue, kTrue);
    controller->Select(node, kTrue, kTrue);
    if (selecting.Told()) return false;
  }
  // Selecting a work-box row has marked the work box; its items are not edited from there.
  if (OptionValue(kFromWorkBoxOptionKey).Compare(kFalse, PMString("true")) == 0) {
    CAlert::ErrorAlert(PMString(kFolionetStringPrefix "kNoChangesFromWorkBoxKey"));
    return false;
  }
  // A field of the content browser is no item to edit.
  if (!GetNodeItemType(itemId, ItemTree::kContentFields).IsEmpty()) return false;

  ServiceClient* client = GetPanelServiceClient();
  const ServiceResult<PMString> kindName = client->GetItemTemplateName(itemId);
  if (AlertIfCallFailed(kindName.Outcome()) || kindName.value().IsEmpty()) return false;
  const ItemKind kind = ParseItemKind(*kindName);
  if (!CheckRightOrAlert(client, itemId, "rename") || !CheckRightOrAlert(client, itemId, "write")) return false;
  switch (kind) {
    case ItemKind::kContentBrowserSettings:
    case ItemKind::kLibraryBrowserSettings:
    case ItemKind::kExtensionsBrowserSettings:
      CAlert::WarningAlert(PMString(kFolionetStringPrefix "kLevelDeniedStringKey"));
      return false;
    default:
      break;
  }
  ItemNames names;
  // Names that were not read would show empty in the dialog and be taken for the item's own.
  ServiceResult<PMString> name = client->GetItemNameByID(itemId);
  if (AlertIfCallFailed(name.Outcome())) return false;
  ServiceResult<PMString> displayName = client->GetItemDisplayNameByID(itemId);
  if (AlertIfCallFailed(displayName.Outcome())) return false;
  names.name = std::move(name).value();
  names.name.SetTranslatable(kFalse);
  names.displayName = std::move(displayName).value();
  names.displayName.SetTranslatable(kFalse);

  RowTree tree;
  FindRowTree(row, &tree);
  EditWrites writes(itemId, tree);
  switch (kind) {
    case ItemKind::kDocument:
      return EditRenumbered(client, itemId, &names, PMString("1"), true, reload, writes);
    case ItemKind::kPage:
      return EditPage(client, itemId, &names, writes);
    case ItemKind::kTextFrame:
      return EditTextFrame(client, itemId, &names, writes);
    case ItemKind::kPagesFolder: {
      const ServiceResult<PMString> start = client->FetchStartNumberFirstPage(itemId);
      if (AlertIfCallFailed(start.Outcome())) return false;
      return EditRenumbered(client, itemId, &names, *start, false, reload, writes);
    }
    case ItemKind::kContentMergeNode:
      return EditContentMerge(client, itemId, &names, writes);
    default:
      return EditNames(client, itemId, &names, kind, writes);
  }
}
