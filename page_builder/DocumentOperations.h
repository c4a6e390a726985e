// Host document, page and master operations of the publishing run and the builders: each makes
// its host command, fills its data, processes it and keeps nothing; a missing interface or command
// gives the empty result.
#pragma once

#include "IDFile.h"
#include "PMString.h"
#include "UIDList.h"
#include "UIDRef.h"

class IDataBase;

// A transaction of a database for the life of the object: the end call follows the begin call on
// every path. Nothing for a null database.
class DatabaseTransaction {
 public:
  explicit DatabaseTransaction(IDataBase* db);
  ~DatabaseTransaction();
  DatabaseTransaction(const DatabaseTransaction&) = delete;
  DatabaseTransaction& operator=(const DatabaseTransaction&) = delete;

 private:
  IDataBase* fDB;
};

// Imports the XML file into the document's structure as its root element (XML import command with
// an import data object and the document's import preferences), inside a transaction of the
// document's database, and deletes the file after the command ran. Nothing is imported, and the
// file stays, when it does not exist or an interface is missing.
void ImportXmlFileIntoDocument(const IDFile& file, const UIDRef& document);

// One new page in the last spread of the document at position (-1: after its last page), with
// the master when it is valid; the new page's UID, kInvalidUID on failure.
UID AddPage(const UIDRef& document, int32 position, const UIDRef& master);
void DeletePage(UID page, const UIDRef& document);

// A master as the publish file names it: "prefix-base".
PMString MasterSpreadName(const PMString& prefix, const PMString& baseName);
// The master spread of that prefix and base name; kInvalidUIDRef when either is empty or none has
// them.
UIDRef FindMasterSpread(const UIDRef& document, PMString prefix, PMString baseName);
// Applies the master of that prefix and base name to the page; true when the command succeeded.
bool16 ApplyMasterToPage(const UIDRef& document, UID page, PMString prefix, PMString baseName);
// Applies the master spread to the page (kInvalidUIDRef: the page shows no master); true when the
// command succeeded.
bool16 ApplyMasterSpreadToPage(const UIDRef& document, UID page, const UIDRef& master);

// Deletes the page items; true when the command succeeded (nothing for an empty list).
bool16 RemovePageItems(const UIDList& items);

// Overrides every master item of the pages (the host's master-item utilities) and answers the
// last copy that lies on the layer of that name (compared ignoring case); the null reference when
// none does.
UIDRef OverrideMasterItemOnLayer(const UIDList& pages, PMString layerName);
