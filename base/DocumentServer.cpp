/*
 * Decides which server a document counts as belonging to and whether the session may use it. The
 * tag recorded on the document is asked first, its place under the project folder second. A claim
 * compares that answer with the session's host as a whole string and writes the tag just when both
 * sources are empty.
 */
#include "base/DocumentServer.h"

#include <filesystem>
#include <iterator>

#include "CAlert.h"
#include "IDocument.h"
#include "InterfacePtr.h"
#include "base/FolionetID.h"
#include "base/IMTFacade.h"
#include "base/MTFacade.h"
#include "base/OptionKeys.h"
#include "base/PageItemTags.h"
#include "base/ProjectFolder.h"

namespace {

PMString Option(const char* key) {
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  return facade ? facade->GetValue(PMString(key)) : PMString();
}

// The first folder below the project folder that the document's file lies in: the server host
// folder of the cache; "" when the file lies outside the project folder or the document has none.
PMString CacheServerFolder(const UIDRef& document) {
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  const PMString projectFolder = Option(kProjectFolderOptionKey);
  if (!doc || !IsAbsoluteProjectFolder(projectFolder)) return PMString();
  const std::string file = doc->GetDocFile().GetSysPath();
  if (file.empty()) return PMString();
  namespace fs = std::filesystem;
  // Both paths are normalised as text, without looking at the disk. With project folder /cache,
  // the file /cache/srv_80/a/b.indd gives srv_80/a/b.indd, and so the answer srv_80.
  const fs::path relative = fs::path(file).lexically_normal().lexically_relative(
      fs::path(IDFile(projectFolder).GetSysPath()).lexically_normal());
  // A single part, as for /cache/b.indd, is the file itself and names no server folder.
  if (relative.empty() || *relative.begin() == ".." || std::distance(relative.begin(), relative.end()) < 2)
    return PMString();
  return PMString(relative.begin()->string().c_str());
}

}  // namespace

PMString DocumentServerHost(const UIDRef& document) {
  const PMString recorded = GetPageItemTag(document, PMString(kServerHostTagKey));
  return recorded.IsEmpty() ? CacheServerFolder(document) : recorded;
}

bool16 ClaimDocumentForSessionOrAlert(const UIDRef& document) {
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  const PMString session = Option(kServerHostOptionKey);
  if (!doc || session.IsEmpty()) return kTrue;
  const PMString owner = DocumentServerHost(document);
  if (owner.IsEmpty()) {
    // Without a user name the call still succeeds but records nothing, so the next call decides
    // afresh.
    if (!Option(kUsernameOptionKey).IsEmpty()) SetPageItemTag(document, PMString(kServerHostTagKey), session);
    return kTrue;
  }
  if (owner == session) return kTrue;
  CAlert::WarningAlert(PMString(kFolionetStringPrefix "kDocumentOfAnotherServerStringKey"));
  return kFalse;
}
