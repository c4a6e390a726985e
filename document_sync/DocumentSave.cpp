#include "document_sync/DocumentSave.h"

#include "CAlert.h"
#include "IDocument.h"
#include "InterfacePtr.h"
#include "TaskProgressBar.h"
#include "document_sync/MasterDocuments.h"
#include "document_sync/PageSave.h"
#include "base/OptionKeys.h"
#include "base/ModalDialogs.h"
#include "base/PanelServerAccess.h"
#include "base/TreeQueries.h"
#include "base/FolionetID.h"
#include "base/IMTFacade.h"
#include "base/MTFacade.h"
#include "base/PageItemCollections.h"
#include "service_client/ServiceClient.h"

namespace {

PMString Option(const char* key) {
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  return facade ? facade->GetValue(PMString(key)) : PMString();
}

PMString Translated(const PMString& key) {
  PMString text = key;
  text.Translate();
  return text;
}

// Saves every linked page two levels below the document's node. Answers the number of pages
// saved when the user cancelled inside a page loop, -1 otherwise (done, or cancelled between
// two children).
int32 SaveLinkedPages(const PMString& documentId, const UIDRef& document, WidgetID panelWidgetId,
                      WidgetID treeWidgetId) {
  const int32 children = GetNodeChildCount(documentId, panelWidgetId, treeWidgetId);
  TaskProgressBar bar(PMString(kFolionetStringPrefix "kSProgressSavingStringKey"), children);
  int32 saved = 0;
  for (int32 c = 0; c < children; ++c) {
    bar.DoTask(PMString(kFolionetStringPrefix "kUpdatingStringKey"));
    const PMString child = GetNthChildId(documentId, c, panelWidgetId, treeWidgetId);
    const int32 grandchildren = GetNodeChildCount(child, panelWidgetId, treeWidgetId);
    TaskProgressBar pagesBar(PMString(), grandchildren);
    for (int32 g = 0; g < grandchildren; ++g) {
      pagesBar.DoTask(PMString(kFolionetStringPrefix "kUpdatingStringKey"));
      const PMString pageId = GetNthChildId(child, g, panelWidgetId, treeWidgetId);
      const UID page = FindPageItemByServerId(pageId);
      if (page != kInvalidUID) {
        SavePageToServer(pageId, page, document, 1, 0);
        ++saved;
      }
      if (pagesBar.WasCancelled()) return saved;
    }
    if (bar.WasCancelled()) return -1;
  }
  return -1;
}

}  // namespace

PMString CancelledSaveMessage(int32 pagesSaved) {
  PMString message = Translated(PMString(kFolionetStringPrefix "kMTID2StringKey"));
  message.AppendNumber(pagesSaved);
  message.Append(PMString(" "));
  message.Append(Translated(PMString(kFolionetStringPrefix "kMTID3StringKey")));
  message.SetTranslatable(kFalse);
  return message;
}

void SaveDocumentToServer(WidgetID panelWidgetId, WidgetID treeWidgetId) {
  IDocument* front = GetFrontDocument();
  if (!front) return;
  const UIDRef document = ::GetUIDRef(front);
  ServiceClient* client = GetPanelServiceClient();
  const PMString documentId = Option(kSelectedItemIDOptionKey);

  const PMString masterId = client->GetDataFieldValue(documentId, PMString("Reference"));
  if (masterId.IsEmpty()) {
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kNoMasterAssignedStringKey"));
    return;
  }
  const bool16 masterWritable = client->CheckRequestedPrivelege(masterId, PMString("write")) &&
                                client->CheckIfItemCanBeEdited(masterId);
  bool16 saveMaster = masterWritable;
  bool16 savePages = kTrue;
  if (!RunSaveOptionsDialog(PMString(kFolionetStringPrefix "kSaveDocumentStringKey"),
                            PMString(kFolionetStringPrefix "kMTSaveMasterStringKey"),
                            PMString(kFolionetStringPrefix "kMTSaveDocsStringKey"), &saveMaster, &savePages,
                            masterWritable ? kFalse : kTrue, kFalse))
    return;

  if (saveMaster) {
    const PMString masterName = client->GetItemNameByID(masterId);
    if (masterName.IsEmpty()) return;
    UploadMasterDocument(masterName, masterId, kFalse);
    SaveDocumentSetup(document, documentId);
    if (!savePages) CAlert::InformationAlert(PMString(kFolionetStringPrefix "kMTID1StringKey"));
  }
  if (savePages) {
    const int32 cancelledAfter = SaveLinkedPages(documentId, document, panelWidgetId, treeWidgetId);
    if (cancelledAfter >= 0) CAlert::InformationAlert(CancelledSaveMessage(cancelledAfter));
  }
}
