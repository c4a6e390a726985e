// The library browser's commands: a new folder inside one of its special folders, moving an item
// among its siblings (shared with the extension browser), and pasting the cut or copied item with
// the server's answer reported from one table.
#pragma once

#include <cstddef>
#include <functional>

#include "PMString.h"
#include "panel_commands/CommandSupport.h"  // AlertKind

struct BrowserTree;

// The Add-folder button: a folder named in the name dialog inside the selected special folder,
// made with that folder's kind as its template name.
void CreateLibraryFolder();
// A folder below the parent, named in the name dialog (title "kLBAddNewFolderStringKey") and
// checked by the server, made with the template name. Made: the tree reloads at the parent and the
// information alert "kMTButtonEvents3StringKey" follows; refused: the warning
// "kMTButtonEvents4StringKey". True when made.
bool AddFolderAfterNameDialog(const PMString& parentId, const PMString& defaultName, const PMString& templateName,
                              void (*reload)(const PMString&));

// The server's move types.
enum class MoveType : int32 { kUp = 1, kDown = 2, kFirst = 3, kLast = 4 };
// The move of every tree's move buttons: the item "SelectedItemID" after its "write" right and
// edit lock are checked. True when the server answered "SUCCESS" (exact text); any other reply
// shows the error alert "kMoveSelectedItemFailedStringKey". A move whose answer was lost after the
// server got it may have been made: `reread` shows the tree as the server holds it before the user
// is told so (RereadIfMayHaveBeenDone), and the answer is false.
bool MoveSelectedItem(MoveType type, const std::function<void()>& reread);
// Moves the item "SelectedItemID" after the "write" right and the edit lock are checked; on
// "SUCCESS" (exact text) the browser reloads at the item's parent, any other reply shows the
// error alert "kMoveSelectedItemFailedStringKey".
void MoveBrowserItem(const BrowserTree& browser, MoveType type);
void MoveLibraryItemUpDown(bool up);
void MoveLibraryItemFirstLast(bool first);

// What a paste reply code makes the library browser do.
using PasteAlert = AlertKind;
enum class PasteSnapshot { kNone, kDocumentItems, kCurrentPage };
struct PasteReplyRow {
  int32 code;
  PasteAlert alert;
  const char* key;          // the alert's key; null with kNone
  bool reload;              // the source's parent and the target are reloaded
  PasteSnapshot snapshot;   // a page snapshot is made first; its alert only when that worked
};
extern const PasteReplyRow kLibraryPasteReplies[];
extern const size_t kLibraryPasteReplyCount;
// The row of the code; codes the table does not name show nothing and reload.
PasteReplyRow LibraryPasteReply(int32 code);

class ServiceClient;

// What a paste hands the server: the target "SelectedItemID", the source "cpItemID" and the
// command "cpCommand" ("cut" or "copy"), with the client.
struct PasteRequest {
  PMString targetId;
  PMString sourceId;
  PMString command;
  ServiceClient* client = nullptr;
};
// Whether the cut or copied item may go below the target in the browser, decided before any call:
// - an item of this browser's tree never goes into itself or one of its descendants (the warning
//   "kPasteIntoItselfStringKey");
// - an item of the other browser's tree (the library and the extension browser share the
//   clipboard) goes only into a folder that holds items of its kind, a special folder the items
//   its kind names (the warning "kLBButtonEvents38StringKey" otherwise);
// - an item loaded in neither tree is left to the server.
bool PasteFitsTarget(const BrowserTree& browser, const PMString& sourceId, const PMString& targetId);
// Reads the request of the browser's Paste button; false when nothing is cut or copied (no call is
// made), when the item does not fit the target (PasteFitsTarget, no call is made) or when the
// "create" right on the target is refused (the error alert is shown).
bool ReadPasteRequest(const BrowserTree& browser, PasteRequest* paste);

// The Paste button: "cpItemID" ("cut" or "copy" in "cpCommand") goes below "SelectedItemID".
// Nothing is sent while nothing is cut or copied. True when the server answered other than 0.
bool PasteLibraryItem();
