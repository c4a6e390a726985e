/*
 * Changes a document by host commands: it imports XML, adds and deletes pages, applies masters,
 * and deletes or overrides page items. Most functions follow one path: create the command, fill
 * its data and item list, process it, then turn the status or the resulting items into the answer.
 * ApplyMasterToPage builds on FindMasterSpread and ApplyMasterSpreadToPage. Only the import opens
 * a DatabaseTransaction, whose lifetime brackets the work.
 */
#include "page_builder/DocumentOperations.h"

#include "CmdUtils.h"
#include "FileUtils.h"
#include "HostIds.h"
#include "ICommand.h"
#include "IDataBase.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "IObjectModel.h"
#include "IMasterItems.h"
#include "ISpread.h"
#include "IXMLElement.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "document_helpers/LayerHelpers.h"

DatabaseTransaction::DatabaseTransaction(IDataBase* db) : fDB(db) {
  if (fDB) fDB->BeginTransaction();
}

DatabaseTransaction::~DatabaseTransaction() {
  // Runs on each way out of the owner's scope, early returns included, so begin and end stay
  // paired. The database is only pointed to and must outlive this object.
  if (fDB) fDB->EndTransaction();
}

void ImportXmlFileIntoDocument(const IDFile& file, const UIDRef& document) {
  if (!FileUtils::DoesFileExist(file)) return;
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  if (!doc) return;
  // Opened after the file and document checks, so a call with nothing to import starts no
  // transaction; the returns below end it through the destructor.
  DatabaseTransaction transaction(document.GetDataBase());
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kXMLImportCmdBoss));
  if (!command) return;
  InterfacePtr<IXMLImportData> import(static_cast<IXMLImportData*>(::CreateObject(kXMLImportDataBoss, kXMLImportDataIID)));
  if (!import) return;
  import->Set(document.GetDataBase(), file, kInvalidXMLReference, 0);
  InterfacePtr<IXMLImportOptions> options(import, kXMLImportOptionsIID);
  // The workspace offers the same interface as the import data, which is what lets CopyFrom take
  // the document's preferences over.
  InterfacePtr<IXMLImportOptions> preferences(doc->GetDocWorkSpace(), kXMLImportOptionsIID);
  if (!options || !preferences) return;
  options->SetOption(IXMLImportOptions::kImportAsRoot, 1);
  options->CopyFrom(preferences);
  InterfacePtr<IPointerData> pointer(command, kPointerDataIID);
  if (!pointer) return;
  // The command reaches the import data through this plain pointer, so the local import has to
  // stay alive until the command has been processed.
  pointer->Set(import);
  CmdUtils::ProcessCommand(command);
  FileUtils::DeleteFile(file);
}

UID AddPage(const UIDRef& document, int32 position, const UIDRef& master) {
  InterfacePtr<ISpreadList> spreads(document, kSpreadListIID);
  // A missing spread list counts as no spreads, so one test covers both cases.
  const int32 spreadCount = spreads ? spreads->GetSpreadCount() : 0;
  if (spreadCount < 1) return kInvalidUID;
  // The index is zero-based: with three spreads the page goes into number 2.
  const UIDRef spread(document.GetDataBase(), spreads->GetNthSpreadUID(spreadCount - 1));
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kNewPageCmdBoss));
  if (!command) return kInvalidUID;
  InterfacePtr<INewPageCmdData> data(command, kNewPageCmdDataIID);
  if (!data) return kInvalidUID;
  data->Set(spread, 1, position, 0);
  // Without a valid master the command's master data is left untouched, and the page is still
  // made.
  if (master.GetDataBase() && master.GetUID() != kInvalidUID) {
    InterfacePtr<IApplyMasterCmdData> masterData(command, kApplyMasterCmdDataIID);
    if (masterData) masterData->SetApplyMasterCmdData(master, 0);
  }
  if (CmdUtils::ProcessCommand(command) != kSuccess) return kInvalidUID;
  const UIDList* made = command->GetItemList();
  // The list is checked even after success, because At(0) needs an entry.
  return made && made->Length() > 0 ? made->At(0) : kInvalidUID;
}

// Gives no result, so a caller that must know whether the page is gone has to look for itself.
void DeletePage(UID page, const UIDRef& document) {
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kDeletePageCmdBoss));
  if (!command) return;
  // The page comes as a bare UID; the list supplies the database it belongs to.
  UIDList items(document.GetDataBase());
  items.Append(page);
  command->SetItemList(items);
  CmdUtils::ProcessCommand(command);
}

// Prefix "A" and base name "Cover" give "A-Cover".
PMString MasterSpreadName(const PMString& prefix, const PMString& baseName) {
  PMString name(prefix);
  name.SetTranslatable(kFalse);
  name.Append(PMString("-", kFalse));
  name.Append(baseName);
  return name;
}

UIDRef FindMasterSpread(const UIDRef& document, PMString prefix, PMString baseName) {
  if (prefix.IsEmpty() || baseName.IsEmpty()) return kInvalidUIDRef;
  InterfacePtr<IMasterSpreadList> masters(document, kMasterSpreadListIID);
  if (!masters) return kInvalidUIDRef;
  const UID master = masters->FindMasterSpread(prefix, baseName);
  // A miss becomes kInvalidUIDRef rather than a reference with a database and an invalid UID, so
  // callers see one form of "none".
  return master == kInvalidUID ? kInvalidUIDRef : UIDRef(document.GetDataBase(), master);
}

bool16 ApplyMasterToPage(const UIDRef& document, UID page, PMString prefix, PMString baseName) {
  const UIDRef master = FindMasterSpread(document, prefix, baseName);
  // This return is essential: passed on, the invalid reference would take the present master off
  // the page instead of reporting an unknown name.
  if (master.GetUID() == kInvalidUID) return kFalse;
  return ApplyMasterSpreadToPage(document, page, master);
}

bool16 ApplyMasterSpreadToPage(const UIDRef& document, UID page, const UIDRef& master) {
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kApplyMasterCmdBoss));
  if (!command) return kFalse;
  InterfacePtr<IApplyMasterCmdData> data(command, kApplyMasterCmdDataIID);
  if (!data) return kFalse;
  // The master is not checked, because an invalid one is the way to ask for a page without a
  // master.
  data->SetApplyMasterCmdData(master, 0);
  UIDList items(document.GetDataBase());
  items.Append(page);
  command->SetItemList(items);
  return CmdUtils::ProcessCommand(command) == kSuccess ? kTrue : kFalse;
}

bool16 RemovePageItems(const UIDList& items) {
  // An empty list answers kFalse without running a command, so kFalse alone does not mean that the
  // host refused.
  if (items.IsEmpty()) return kFalse;
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kDeleteCmdBoss));
  if (!command) return kFalse;
  command->SetItemList(items);
  return CmdUtils::ProcessCommand(command) == kSuccess ? kTrue : kFalse;
}

UIDRef OverrideMasterItemOnLayer(const UIDList& pages, PMString layerName) {
  InterfacePtr<IMasterItemUtils> utils(UtilsBoss::QueryUtils<IMasterItemUtils>());
  if (!utils) return UIDRef();
  // Covers the master items of the pages on every layer; the layer name only selects the answer,
  // so the other copies stay on the pages even when the null reference is returned.
  InterfacePtr<ICommand> command(utils->CreateOverrideMasterItemsCmd(pages, 0, 14));
  InterfacePtr<IOverrideMasterItemData> data(command, kOverrideMasterItemDataIID);
  if (!command || !data || CmdUtils::ProcessCommand(command) != kSuccess) return UIDRef();
  // Read after processing, since the copies exist only once the command has run.
  const UIDList copies = data->GetOverriddenItems();
  UIDRef found;
  // Runs on after a match, so a later one replaces it: if copies 0 and 2 lie on the layer, copy 2
  // is answered.
  for (int32 i = 0; i < copies.Length(); ++i)
    if (GetPageItemLayerName(copies.GetRef(i)).IsEqual(layerName, kFalse)) found = copies.GetRef(i);
  return found;
}
