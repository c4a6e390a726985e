#include "item_trees/DocumentServer.h"

#include <filesystem>
#include <iterator>

#include "IDocument.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/MTFacade.h"
#include "plugin_frame/OptionKeys.h"
#include "item_trees/PageItemCollections.h"
#include "document_helpers/PageItemTags.h"
#include "plugin_frame/ProjectFolder.h"
#include "item_trees/TreeQueries.h"

namespace {

// The first folder below the project folder that the document's file lies in: the server host
// folder of the cache; "" when the file lies outside the project folder or the document has none.
PMString CacheServerFolder(const UIDRef& document) {
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  const PMString projectFolder = OptionValue(kProjectFolderOptionKey);
  if (!doc || !IsAbsoluteProjectFolder(projectFolder)) return PMString();
  const std::string file = doc->GetDocFile().GetSysPath();
  if (file.empty()) return PMString();
  namespace fs = std::filesystem;
  const fs::path relative = fs::path(file).lexically_normal().lexically_relative(
      fs::path(IDFile(projectFolder).GetSysPath()).lexically_normal());
  if (relative.empty() || *relative.begin() == ".." || std::distance(relative.begin(), relative.end()) < 2)
    return PMString();
  return PMString(relative.begin()->string().c_str());
}

}  // namespace

PMString DocumentServerHost(const UIDRef& document) {
  const PMString recorded = GetPageItemTag(document, PMString(kServerHostTagKey));
  return recorded.IsEmpty() ? CacheServerFolder(document) : recorded;
}

bool16 DocumentCarriesServerIds(const UIDRef& document) {
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  if (!doc) return kFalse;
  if (!GetPageItemTag(document, PMString(kServerIdTagKey)).IsEmpty() || !ListDocumentServerIds(doc).empty())
    return kTrue;
  const UIDList items = CollectDocumentPageItems(document, kFalse);
  for (int32 i = 0; i < items.Length(); ++i)
    if (!GetPageItemServerId(items.GetRef(i)).IsEmpty()) return kTrue;
  return kFalse;
}

bool16 DocumentIsOfSessionServer(const UIDRef& document) {
  const PMString session = OptionValue(kServerHostOptionKey);
  const PMString owner = DocumentServerHost(document);
  if (!owner.IsEmpty()) return owner == session ? kTrue : kFalse;
  return DocumentCarriesServerIds(document) ? kFalse : kTrue;
}

DocumentClaim ClaimDocumentForSession(const UIDRef& document) {
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  const PMString session = OptionValue(kServerHostOptionKey);
  if (!doc || session.IsEmpty()) return DocumentClaim::kClaimed;
  const PMString owner = DocumentServerHost(document);
  if (!owner.IsEmpty() && owner != session) return DocumentClaim::kOfAnotherServer;
  // Ids without their server may be any server's: sent to this one they could name other items.
  if (owner.IsEmpty() && DocumentCarriesServerIds(document)) return DocumentClaim::kOfNoServer;
  // A server told only by the cache folder is recorded too: the folder is a setting, and a
  // document of this session must not pass to another server when the setting changes.
  if (!OptionValue(kUsernameOptionKey).IsEmpty()) RecordSessionServer(document);
  return DocumentClaim::kClaimed;
}

PMString ServerDocumentOfNode(const PMString& itemId, ItemTree tree) {
  if (itemId.IsEmpty()) return PMString();
  return FindAncestorIdOfKind(itemId, ItemKind::kDocument, tree);
}

IDocument* FindOpenDocumentOf(const PMString& documentItemId) {
  if (documentItemId.IsEmpty()) return nullptr;
  InterfacePtr<IApplication> application(GetExecutionContextSession(), kApplicationIID);
  InterfacePtr<IDocumentList> documents(application ? application->QueryDocumentList() : nullptr);
  for (int32 i = 0; documents && i < documents->GetDocCount(); ++i) {
    IDocument* document = documents->GetNthDoc(i);
    if (document && GetPageItemTag(::GetUIDRef(document), PMString(kServerIdTagKey)) == documentItemId) return document;
  }
  return nullptr;
}

bool BringDocumentOfNodeToFront(const PMString& itemId, ItemTree tree) {
  IDocument* own = FindOpenDocumentOf(ServerDocumentOfNode(itemId, tree));
  if (!own) return false;
  InterfacePtr<IApplication> application(GetExecutionContextSession(), kApplicationIID);
  if (!application) return false;
  if (application->GetFrontDocument() != own) application->SetFrontDocument(own);
  return application->GetFrontDocument() == own;
}

bool16 FrontDocumentIsOfNode(const PMString& itemId, ItemTree tree) {
  IDocument* front = GetFrontDocument();
  const PMString owner = ServerDocumentOfNode(itemId, tree);
  if (!front || owner.IsEmpty()) return kTrue;
  const PMString linked = GetPageItemTag(::GetUIDRef(front), PMString(kServerIdTagKey));
  // A document built from no server document holds no server page: a page id it carries was put
  // there by a render into the wrong document. Without one it only takes a document's master.
  return linked == owner || (linked.IsEmpty() && ListDocumentServerIds(front).empty()) ? kTrue : kFalse;
}
