#include "document_sync/MasterDocuments.h"

#include <set>
#include <string>

#include "CAlert.h"
#include "CmdUtils.h"
#include "FileUtils.h"
#include "HostIds.h"
#include "ICommand.h"
#include "IDocFileHandler.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "ISession.h"
#include "ISpread.h"
#include "IXMLElement.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "document_builder/PublishText.h"
#include "document_helpers/StringHelpers.h"
#include "document_sync/AttributeSave.h"
#include "document_sync/DocumentSetupXml.h"
#include "page_builder/DocumentHelpers.h"
#include "item_trees/DocumentServer.h"
#include "plugin_frame/OptionKeys.h"
#include "item_trees/PanelServerAccess.h"
#include "server_alerts/CallAlerts.h"
#include "plugin_frame/ProjectFolder.h"
#include "item_trees/ItemTrees.h"
#include "item_trees/TreeQueries.h"
#include "plugin_frame/FolionetID.h"
#include "document_helpers/LayerHelpers.h"
#include "document_helpers/PageItemTags.h"
#include "document_helpers/TagKeys.h"
#include "plugin_frame/MTFacade.h"
#include "item_trees/PageItemCollections.h"
#include "service_client/Downloads.h"
#include "service_client/ServiceClient.h"

namespace {

constexpr int32 kMaxTemporaryBaseLength = 100 - 12;  // 12: "indTMP2.indd"


// Every XML element below the structure's root goes, first child after first child. A child that
// the host does not delete ends the loop rather than repeating it.
void EmptyXmlStructure(const UIDRef& document) {
  InterfacePtr<IXMLUtils> xml(UtilsBoss::QueryUtils<IXMLUtils>());
  if (!xml) return;
  InterfacePtr<IIDXMLElement> root(xml->GetRootElement(document.GetDataBase()).Instantiate());
  if (!root) return;
  for (int32 count = root->GetChildCount(); count > 0; count = root->GetChildCount()) {
    xml->DeleteElement(root->GetNthChild(0));
    if (root->GetChildCount() >= count) return;
  }
}

// One delete-page command for every page of the document but the first.
void DeleteAllButFirstPage(const UIDRef& document) {
  InterfacePtr<IPageList> pages(document, kPageListIID);
  if (!pages || pages->GetPageCount() <= 1) return;
  UIDList others(document.GetDataBase());
  for (int32 i = 1; i < pages->GetPageCount(); ++i) others.Append(pages->GetNthPageUID(i));
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kDeletePageCmdBoss));
  if (!command) return;
  InterfacePtr<IBoolData> option(command, kBoolDataIID);
  if (option) option->Set(kFalse);
  command->SetItemList(others);
  CmdUtils::ProcessCommand(command);
}

// The page items of every ordinary spread, on its pages and on its pasteboard, each once.
UIDList SpreadPageItems(const UIDRef& document) {
  UIDList all(document.GetDataBase());
  InterfacePtr<ISpreadList> spreads(document, kSpreadListIID);
  if (!spreads) return all;
  std::set<UID> seen;
  for (int32 s = 0; s < spreads->GetSpreadCount(); ++s) {
    InterfacePtr<ISpread> spread(UIDRef(document.GetDataBase(), spreads->GetNthSpreadUID(s)), kSpreadIID);
    if (!spread) continue;
    for (int32 p = 0; p < spread->GetNumPages(); ++p) {
      UIDList items(document.GetDataBase());
      spread->GetItemsOnPage(p, &items, 1);
      for (int32 i = 0; i < items.Length(); ++i)
        if (seen.insert(items[i]).second) all.Append(items[i]);
    }
  }
  return all;
}

void DeleteTemporaryFile(const IDFile& file) {
  if (FileUtils::DoesFileExist(file)) FileUtils::DeleteFile(file);
}

// Brings the document to the front again (opening the copy put the copy there).
void BringToFront(const UIDRef& document) {
  InterfacePtr<IApplication> application(GetExecutionContextSession(), kApplicationIID);
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  if (application && doc && application->GetFrontDocument() != doc) application->SetFrontDocument(doc);
}

// Makes the stripped copy of the document and uploads it; the answer of the upload, "" when
// nothing was sent. Both temporary files are gone afterwards, and so is the copy, or the user is
// told that it stays open.
PMString UploadStrippedCopy(ServiceClient* client, const UIDRef& document, const PMString& name, const PMString& id,
                            bool16 addNew, CallFailures& calls) {
  const IDFile folder = MasterCacheFolder();
  if (folder.IsEmpty()) return PMString();
  const IDFile whole = MasterTemporaryFile(folder, name, 1);
  const IDFile stripped = MasterTemporaryFile(folder, name, 2);
  InterfacePtr<IDocFileHandler> files(UtilsBoss::QueryUtils<IDocFileHandler>());
  InterfacePtr<IDocumentUtils> documents(UtilsBoss::QueryUtils<IDocumentUtils>());
  if (!files || !documents) return PMString();

  if (files->SaveACopy(document, whole) != kSuccess) {
    DeleteTemporaryFile(whole);
    return PMString();
  }
  // An untitled copy holds no file of its own, so the first file can go at once.
  const UIDRef copy = documents->OpenDocumentCopy(whole);
  DeleteTemporaryFile(whole);
  if (!copy.IsValid()) {
    BringToFront(document);
    return PMString();
  }
  StripDocumentForMaster(copy, 1);
  PMString answer;
  if (files->SaveACopy(copy, stripped) == kSuccess)
    answer = calls.Take(client->AddOrSaveMediaDocumentByteArray(id, FileUtils::GetFileName(stripped.GetPath()),
                                                                stripped.GetPath(), addNew));
  DeleteTemporaryFile(stripped);
  if (!files->CanClose(copy) || files->Close(copy) != kSuccess)
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kMasterCopyNotClosedStringKey"));
  BringToFront(document);
  return answer;
}

}  // namespace

bool16 DocumentMayBeSavedAsMaster(const UIDRef& document, const PMString& masterId) {
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  if (!doc || masterId.IsEmpty()) return kFalse;
  const PMString openedFrom = GetPageItemTag(document, PMString(kMasterIdTagKey));
  if (!openedFrom.IsEmpty()) return openedFrom == masterId ? kTrue : kFalse;
  return GetPageItemTag(document, PMString(kServerIdTagKey)).IsEmpty() && ListDocumentServerIds(doc).empty() ? kTrue
                                                                                                             : kFalse;
}

bool16 DocumentOpenedFromAnotherMaster(const UIDRef& document, const PMString& masterId) {
  const PMString openedFrom = GetPageItemTag(document, PMString(kMasterIdTagKey));
  return !openedFrom.IsEmpty() && openedFrom != masterId ? kTrue : kFalse;
}

void AlertDocumentIsNotTheMaster(const PMString& masterName, const UIDRef& document) {
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  CAlert::ErrorAlert(
      KeyTextWithParameters(kFolionetStringPrefix "kNotTheMasterStringKey", {masterName, doc ? doc->GetName() : PMString()}));
}

bool16 UploadAnswerStored(const PMString& answer, const PMString& id, bool16 addNew) {
  // "" after a call that failed, refusing answers ("FAILED") among them.
  if (answer.IsEmpty()) return kFalse;
  if (addNew) return kTrue;
  return answer == PMString("SUCCESS") || answer == id ? kTrue : kFalse;
}

IDFile ServerCacheFolder(const PMString& name) {
  const PMString projectFolder = OptionValue(kProjectFolderOptionKey);
  const PMString serverHost = OptionValue(kServerHostOptionKey);
  if (!IsAbsoluteProjectFolder(projectFolder) || !downloads::IsSafePathComponent(serverHost)) return IDFile();
  IDFile folder(projectFolder);
  FileUtils::AppendPath(&folder, serverHost);
  FileUtils::AppendPath(&folder, name);
  if (!FileUtils::CreateFolderIfNeeded(folder, kTrue)) return IDFile();
  return folder;
}

IDFile MasterCacheFolder() { return ServerCacheFolder(PMString("Master Documents")); }

IDFile MasterTemporaryFile(const IDFile& folder, const PMString& name, int32 number) {
  // The uploaded file's name is an item name on the server, at most 100 characters: the master's
  // name keeps what leaves room for the suffix.
  PMString fileName = SafeFileName(name);
  if (fileName.CharCount() > kMaxTemporaryBaseLength) {
    const char16_t last = fileName.GetUTF16()[kMaxTemporaryBaseLength - 1];
    const bool splitsPair = last >= 0xD800 && last <= 0xDBFF;  // never half a character
    fileName = fileName.Substring(0, kMaxTemporaryBaseLength - (splitsPair ? 1 : 0));
  }
  fileName.Append(PMString("indTMP"));
  fileName.AppendNumber(number);
  fileName.Append(PMString(".indd"));
  IDFile file = folder;
  FileUtils::AppendPath(&file, fileName);
  return file;
}

void OpenMasterOfSelectedDocument(ItemTree tree, const PMString& folderItem) {
  ServiceClient* client = GetPanelServiceClient();
  switch (ParseItemKind(OptionValue(kSelectedMasterOptionKey))) {
    case ItemKind::kDocument: {
      const PMString documentId = OptionValue(kSelectedItemIDOptionKey);
      if (!ItemExistsOrAlert(client, documentId)) return;
      const ServiceResult<PMString> reference = client->GetDataFieldValue(documentId, PMString("Reference"));
      // A question that went unanswered says nothing of the master: its cause is told.
      if (AlertIfCallUnanswered(reference.Outcome())) return;
      const PMString& masterId = *reference;
      if (masterId.IsEmpty()) {
        CAlert::ErrorAlert(PMString(kFolionetStringPrefix "kNoMasterAssignedStringKey"));
        return;
      }
      DownloadMasterDocument(masterId, folderItem, tree, MasterOf::kDocument);
      break;
    }
    case ItemKind::kMasterDocument:
    case ItemKind::kFile: {
      const PMString masterId = OptionValue(kSelectedItemIDOptionKey);
      if (ItemExistsOrAlert(client, masterId)) DownloadMasterDocument(masterId, folderItem, tree, MasterOf::kItself);
      break;
    }
    default:
      break;
  }
}

void DownloadMasterDocument(const PMString& masterId, const PMString& folderItem, ItemTree tree, MasterOf of) {
  const PMString displayName = GetNodeDisplayName(masterId, tree);
  const ServiceResult<PMString> downloaded = GetPanelServiceClient()->DownloadMaster(masterId, folderItem);
  // A call that went unanswered or found the session ended is told by that cause.
  if (AlertIfCallUnanswered(downloaded.Outcome())) return;
  // The server's answer that it has no file for the master ("FAILED", or "") refuses the download:
  // for a document it names no master it can give; a master chosen itself is there, so its refusal
  // is told as such, never as a missing master.
  if (downloaded.RefusedByAnswer()) {
    if (of == MasterOf::kDocument) {
      CAlert::InformationAlert(PMString(kFolionetStringPrefix "kNoMasterAssignedStringKey"));
    } else {
      AlertNotDoneBecause(kFolionetStringPrefix "kMasterNotGivenStringKey", downloaded.Outcome());
    }
    return;
  }
  // A fault the server answered with a reason of its own is told by that reason.
  if (downloaded.Status() == CallStatus::kRefused) {
    AlertNotDoneBecause(kFolionetStringPrefix "kMasterNotGivenStringKey", downloaded.Outcome());
    return;
  }
  const PMString& path = *downloaded;
  // A download that failed or was cut short, and a file the host cannot open (a whole-looking
  // reply that is no document), open nothing, and the user is told.
  const IDFile file(path);
  if (path.IsEmpty() || !FileUtils::DoesFileExist(file)) {
    CAlert::ErrorAlert(PMString(kFolionetStringPrefix "kMasterNotOpenedStringKey"));
    return;
  }
  InterfacePtr<IDocumentUtils> documents(UtilsBoss::QueryUtils<IDocumentUtils>());
  const UIDRef opened = documents ? documents->OpenDocumentCopy(file) : kInvalidUIDRef;
  FileUtils::DeleteFile(file);
  if (!opened.IsValid()) {
    CAlert::ErrorAlert(PMString(kFolionetStringPrefix "kMasterNotOpenedStringKey"));
    return;
  }
  RenameDocumentKeepingSuffix(opened, displayName);
  EnsureDefaultLayers(opened);
  RecordSessionServer(opened);
  SetPageItemTag(opened, PMString(kMasterIdTagKey), masterId);
}

PMString UploadMasterDocument(const PMString& name, const PMString& id, bool16 addNew, CallFailures& calls,
                              bool16* attributesStored) {
  if (attributesStored) *attributesStored = kFalse;
  ServiceClient* client = GetPanelServiceClient();
  IDocument* front = GetFrontDocument();
  if (!front) return PMString();
  const UIDRef document = ::GetUIDRef(front);
  if (addNew) EnsureDefaultLayers(document);
  const PMString answer = UploadStrippedCopy(client, document, name, id, addNew, calls);
  // Only the service's success is one: a save answers "SUCCESS" (or the item's id), an add the new
  // item's id. Any other answer ("FAILED" among them) stored no file, and nothing more is sent.
  if (!UploadAnswerStored(answer, id, addNew)) return PMString();
  // A new media item is the one the answer names; a saved one is the item the file went to.
  const PMString target = addNew ? answer : id;
  const bool16 resources = SaveDocumentResources(document, target, calls);
  const bool16 setup = resources && SaveDocumentSetup(document, target, calls);
  if (attributesStored) *attributesStored = resources && setup ? kTrue : kFalse;
  return answer;
}

void StripDocumentForMaster(const UIDRef& document, int16 deletePages) {
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  if (!doc) return;
  EmptyXmlStructure(document);
  if (deletePages) DeleteAllButFirstPage(document);
  const UIDList items = SpreadPageItems(document);
  if (!items.IsEmpty()) DeletePageItems(items);
}

bool16 SaveDocumentSetup(const UIDRef& document, const PMString& id, CallFailures& calls) {
  const PMString xml = ExportDocumentSetup(document);
  if (xml.IsEmpty()) return kFalse;
  return calls.Note(GetPanelServiceClient()->SetAttributesByXml(id, xml).Outcome()) ? kTrue : kFalse;
}

bool16 SaveDocumentResources(const UIDRef& document, const PMString& id, CallFailures& calls) {
  return calls.Note(GetPanelServiceClient()->SetAttributesByXml(id, ExportDocumentResources(document)).Outcome())
             ? kTrue
             : kFalse;
}
