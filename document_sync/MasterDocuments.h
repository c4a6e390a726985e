// Master documents on the server: a server document names its master in its data field
// "Reference" (the id of a media item holding a host document file). Opening a master downloads
// it and opens it as a new, untitled document; uploading makes a stripped copy of the front
// document (first page, resources, no page items, no XML structure) and sends it as the master's
// file, then writes the document's resources and setup to the server item.
//
// Server calls use the client of the connection options, read at the start of each operation.
#pragma once

#include "IDTypes.h"
#include "IDFile.h"
#include "PMString.h"
#include "UIDRef.h"
#include "item_trees/ItemTrees.h"

class CallFailures;

// Runs for the node in the options "SelectedMaster" and "SelectedItemID": a document node
// opens its master (warning "kInvalidMasterSnippetReference" when the server no longer knows the
// document, error "kNoMasterAssignedStringKey" when it names no master); a master document or
// file node opens itself (the same warning when it is gone). Other kinds: nothing. The master is
// downloaded under folderItem, as DownloadMasterDocument.
void OpenMasterOfSelectedDocument(ItemTree tree, const PMString& folderItem);

// Downloads the master into the cache folder of its folder item (which the command's panel names:
// the library browser's selected node from the library browser, else the project tree's root) and
// opens it as an untitled copy, named after the master's node (in the tree) with the suffix of its
// new name, given the layers "Default" and "Notes" and tagged with the master's id (kMasterIdTagKey), which the copy's file keeps. The
// downloaded file is deleted after the open. A server answer that refuses the download ("FAILED",
// "") shows, for the master of a document, the information alert "kNoMasterAssignedStringKey", and
// for a master chosen itself the error "kMasterNotGivenStringKey" with the server's refusal; a call
// that went unanswered is told by its cause; a download that gave no file (a failed or cut
// transfer) or a file the host does not open shows the error "kMasterNotOpenedStringKey".
enum class MasterOf { kDocument, kItself };
void DownloadMasterDocument(const PMString& masterId, const PMString& folderItem, ItemTree tree, MasterOf of);

// Sends a stripped copy of the front document as the file of the media item id (addNew set: as a
// new media item under the folder id). When the server takes it, the front document's resources
// and setup are written to the item that holds the file (the new item's id, or the id), and the
// server's answer is returned; "" when nothing was uploaded or the server did not store the file
// (UploadAnswerStored), and then nothing more is sent. When attributesStored is given it
// tells whether the server stored both the resources and the setup (false when nothing was
// uploaded); the setup is sent only after the resources were stored. The front document is not changed. The failures of its calls go into calls.
// The temporary files lie in the master cache folder under the name made safe and are deleted
// before the call returns; a copy that the host cannot close is reported with the warning
// "kMasterCopyNotClosedStringKey".
PMString UploadMasterDocument(const PMString& name, const PMString& id, bool16 addNew, CallFailures& calls,
                              bool16* attributesStored = nullptr);
// True when the document may be saved as the file of the master id: it was opened from that
// master (its kMasterIdTagKey tag), or it is a new document, opened from no master, linked to no
// server document and with no page linked to a server page. Any other document (one loaded from
// a server document, one opened from another master) would replace the master's file with a copy
// of itself.
bool16 DocumentMayBeSavedAsMaster(const UIDRef& document, const PMString& masterId);
// True when the document was opened from a master other than the master id (its kMasterIdTagKey
// tag names another): a document's save must not send it as that document's master.
bool16 DocumentOpenedFromAnotherMaster(const UIDRef& document, const PMString& masterId);
// The error "kNotTheMasterStringKey": the master (by the name given) was not saved, as the
// document is not that master.
void AlertDocumentIsNotTheMaster(const PMString& masterName, const UIDRef& document);

// True when the answer of the upload says the server stored the file: for a save "SUCCESS" or
// the media item's id, for an add a new item's id; never "", the answer of a call that failed or
// that the server refused by its answer.
bool16 UploadAnswerStored(const PMString& answer, const PMString& id, bool16 addNew);

// Empties the document's XML structure, deletes every page but the first when deletePages is set
// (and there is more than one), and deletes every page item of the document's spreads, on the
// pages and on the pasteboard. Master spreads, swatches, styles and layers stay.
void StripDocumentForMaster(const UIDRef& document, int16 deletePages);

// Writes the document's setup attributes (page width, height and bleed) to the server item;
// nothing is sent when the document has no page setup. False when the server did not store them
// (or there was no setup to send). The call's failure goes into calls, as for SaveDocumentResources.
bool16 SaveDocumentSetup(const UIDRef& document, const PMString& id, CallFailures& calls);
// Writes the document's colours, layers, styles and text preferences to the server item; true
// when the server stored them.
bool16 SaveDocumentResources(const UIDRef& document, const PMString& id, CallFailures& calls);

// The folder of uploaded masters: option "ProjectFolder" / option "ServerHost" / "Master
// Documents", made when missing. Empty when either option is empty, the server host is no plain
// folder name, or the folder cannot be made.
IDFile MasterCacheFolder();
// The folder of that name below option "ProjectFolder" / option "ServerHost", made when missing,
// with the same conditions.
IDFile ServerCacheFolder(const PMString& name);
// The temporary file of an upload under the name: the name made safe as a file name and cut to 88
// code units (the file's name, at most 100, is the uploaded item's name), followed by "indTMP" and
// the number and ".indd", in the folder.
IDFile MasterTemporaryFile(const IDFile& folder, const PMString& name, int32 number);
