/*
 * Looks up layers by name, creates missing ones through a host command, and changes a layer's lock
 * or visibility only where it differs. FindOrCreateLayer is the base: the default layers and the
 * spread-layer lookup both go through it. The functions report failure only through their return
 * value, and the two setters not at all.
 */
#include "document_helpers/LayerHelpers.h"

#include "CmdUtils.h"
#include "HostIds.h"
#include "ICommand.h"
#include "IDocumentCommands.h"
#include "IHierarchy.h"
#include "ILayer.h"
#include "ISpread.h"
#include "InterfacePtr.h"
#include "UIDList.h"
#include "UtilsBoss.h"

UID FindOrCreateLayer(const UIDRef& document, PMString name, bool16 visible, bool16 locked) {
  InterfacePtr<ILayerList> layers(document, kLayerListIID);
  if (!layers) return kInvalidUID;
  // An existing layer is returned as it stands: the visible and locked flags count only for a new
  // layer, so a hidden layer of that name stays hidden.
  const UID existing = layers->FindByName(name);
  if (existing != kInvalidUID) return existing;

  InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kNewLayerCmdBoss));
  if (!cmd) return kInvalidUID;
  InterfacePtr<INewLayerCmdData> data(cmd, kNewLayerCmdDataIID);
  if (!data) return kInvalidUID;
  data->Set(document, name, visible, locked, kFalse, kFalse, kInvalidUID, kTrue, kTrue);
  if (CmdUtils::ProcessCommand(cmd) != kSuccess) return kInvalidUID;
  // The command's item list names the new layer, so it is read only after the command succeeded.
  const UIDList* made = cmd->GetItemList();
  return made && !made->IsEmpty() ? made->At(0) : kInvalidUID;
}

void EnsureDefaultLayers(const UIDRef& document) {
  // A reference that offers no document interface ends here, before any layer is made.
  InterfacePtr<IPMUnknown> doc(document, kDocumentIID);
  if (!doc) return;
  FindOrCreateLayer(document, "Default", kTrue, kFalse);
  FindOrCreateLayer(document, "Notes", kTrue, kFalse);
}

UIDRef GetSpreadLayerByName(const UIDRef& document, UID pageOrItem, PMString name) {
  IDataBase* db = document.GetDataBase();
  UIDRef result(db, pageOrItem);
  InterfacePtr<IHierarchy> hierarchy(result, kHierarchyIID);
  if (!hierarchy) return result;
  // From here on each early return gives the spread instead of the item passed in, so a caller
  // cannot tell from a valid result that the layer was found.
  result = UIDRef(db, hierarchy->GetSpreadUID());

  InterfacePtr<ILayerList> layers(document, kLayerListIID);
  if (!layers) return result;
  // This can add the layer to the document even when a later step fails and the spread is
  // returned.
  const UID layer = FindOrCreateLayer(document, name, kTrue, kFalse);

  InterfacePtr<IDocumentLayer> documentLayer(db, layer, kDocumentLayerIID);
  InterfacePtr<ISpread> spread(result, kSpreadIID);
  if (!documentLayer || !spread) return result;
  const UID spreadLayer = spread->QueryLayer(layer, 0, 0);
  if (spreadLayer == kInvalidUID) return result;
  return UIDRef(db, spreadLayer);
}

PMString GetPageItemLayerName(const UIDRef& pageItem) {
  PMString name;
  name.SetTranslatable(kFalse);
  InterfacePtr<IHierarchy> hierarchy(pageItem, kHierarchyIID);
  if (!hierarchy) return name;
  InterfacePtr<ILayerUtils> utils(UtilsBoss::QueryUtils<ILayerUtils>());
  if (!utils) return name;
  InterfacePtr<IDocumentLayer> layer(utils->QueryDocumentLayer(pageItem));
  if (!layer) return name;
  // The flag is set again after the assignment, because the assigned name can bring its own
  // translation flag along.
  name = layer->GetName();
  name.SetTranslatable(kFalse);
  return name;
}

void SetLayerLocked(const UIDRef& anyInDocument, UID layer, bool16 locked) {
  InterfacePtr<IDocumentLayer> documentLayer(anyInDocument.GetDataBase(), layer, kDocumentLayerIID);
  if (!documentLayer) return;
  // Comparing both sides with kFalse turns each bool16 into a plain yes or no, so two different
  // nonzero values count as equal.
  if ((documentLayer->IsLocked() != kFalse) != (locked != kFalse)) documentLayer->SetLocked(locked);
}

void SetLayerVisible(const UIDRef& anyInDocument, UID layer, bool16 visible) {
  IDataBase* db = anyInDocument.GetDataBase();
  InterfacePtr<IDocumentLayer> documentLayer(db, layer, kDocumentLayerIID);
  if (!documentLayer) return;
  // A layer already in the wanted state returns here, so no command is processed for it.
  if ((documentLayer->IsVisible() != kFalse) == (visible != kFalse)) return;
  InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kShowLayerCmdBoss));
  if (!cmd) return;
  InterfacePtr<IBoolData> show(cmd, kBoolDataIID);
  if (!show) return;
  show->Set(visible);
  UIDList list(db);
  list.Append(layer);
  cmd->SetItemList(list);
  CmdUtils::ProcessCommand(cmd);
}
