// Renders from the server: the server's publish XML of an item (BuildPublishXml, downloaded into
// the cache) is imported into a document's XML structure under a temporary element, built into
// host content by a page-content builder (lengths in millimetres, high-resolution images when the
// option "UseHighRes" is "true" in any case, the downloaded file's folder as publish folder), and
// the temporary element is deleted again.
//
// What a render replaces (a page's items, the items linked to an item's children, one page item)
// is removed only after the rendition was fetched and imported and the build made what replaces
// it whole: a failed fetch or a rendition with nothing to build leaves the document as it was and
// shows the warning "kRenditionNotAvailableStringKey"; a rendition that asks for an item of a kind
// no builder makes, or whose build reports an error (a number no page can hold, a refused image
// or script) or makes no page item, leaves it as it was too: what the build made is taken back
// (its page items and pages) and the warning "kRenditionNotBuiltStringKey" is shown. Every step
// works on one document: the one given, or the front document taken once at the start; a document
// of another server than the session's is refused first (ClaimDocumentForSessionOrAlert).
#pragma once

#include "IDFile.h"
#include "IDTypes.h"
#include "IXMLElement.h"
#include "PMString.h"
#include "UIDRef.h"
#include "item_trees/ItemTrees.h"
#include "item_trees/PageItemCollections.h"
#include "service_client/ServiceResult.h"

// Imports the file into the document's XML structure as the last child of the parent element;
// true when the host's XML import command succeeded. False for a reference without a document.
bool ImportRenditionXml(const UIDRef& document, const IDFile& file, const XMLReference& parent);

// True when the frame is a text frame and the file's root element is "TextFrame"
// (exact). The file is imported into the frame's own document under a temporary element that is
// deleted before the answer.
bool IsTextFrameRendition(const UIDRef& frame, const IDFile& file);

// Replaces the text of the frame's story with the paragraphs of the rendered TextFrame: nothing
// changes and the answer is false unless the frame lies in the document and the test above holds.
// With keepStyle, the paragraph style that ruled the whole frame before (none when several did) is
// applied to the whole story again. True when the text was replaced.
bool ApplyRenditionToTextFrame(const UIDRef& document, const UIDRef& frame, bool keepStyle, const IDFile& file);
bool ApplyRenditionKeepingStyle(const UIDRef& document, const UIDRef& frame, const IDFile& file);

// RefreshPageItemFromServer on the front document when the node is an image frame, text frame,
// ellipse, rectangle, path, line, script, polygon or sticky note; nothing otherwise or without a
// front document.
void RefreshPageItemOfNode(const PMString& itemId, ItemTree tree);

// Replaces the page item of the document linked to the id by a new rendering of the item: the
// root element of the rendition is built as one page item on the page of the old item (without
// one: the front view's page when the document is in front, else the document's first page).
// The old item is deleted only when exactly one page item carries the id; when it lay in a group
// that still exists after the delete, the new item joins that group as its last member.
void RefreshPageItemFromServer(const UIDRef& document, const PMString& itemId);

// Rebuilds the front document's page linked to the server page: its page items are deleted and
// the Pages of the rendition built. False without a front document or when the render failed.
bool RenderPageFromServer(const PMString& pageItemId, ItemTree tree);

// Rebuilds every page below the item's node in the front document: the items of each linked
// page below it are deleted and the rendition's root element built as pages. False without a
// front document or when the render failed.
bool RenderPagesOfItemFromServer(const PMString& itemId, ItemTree tree);

// Renders the item's page items onto the front view's page of the front document, replacing the
// page items linked to the children of the item's node. On a layout host a child's items are
// deleted only when exactly one carries its id, and a new item of a "Grid" goes back into the
// group its old item lay in when that group still exists; when one no longer does, the new items
// are grouped by their GroupID attributes. On a copy-editing host (locale feature set 0x02xx or
// 0xFFxx) every item linked to a child is deleted and the new items grouped by their GroupIDs.
// Text frames with a flow name are threaded into their flows.
// A render whose read of the children (for the pages render, of a node on the way to the pages)
// failed, now or before and kept on the node, places nothing: the error "kRenderNotReadStringKey"
// names the node with the reason, as the items the new ones replace are not known.
void RenderItemIntoDocument(const PMString& itemId, ItemTree tree);

// Renders the item's page items onto the front view's page of the front document as a copy beside
// what the document holds: no page item is replaced, deleted or changed, those linked to the
// item's children included. Groups and flows are made as the render above makes them for items
// without an old group. The answer is what the render placed (groups by their members): none when
// the rendition could not be fetched or built whole (the render's warning says which).
UIDList RenderItemCopyIntoDocument(const PMString& itemId);

// ---- The steps after the fetch -----------------------------------------------------------------
// Each render above fetches the rendition (the warning and nothing changed when the server gives
// none) and goes on with the file here, on the document given. False, with the warning and
// nothing removed, when the rendition holds nothing to build (the page renders: no Pages element
// with a Page or Flow child where the builder looks for one, or no page-item element of a kind
// the builders make in them; the item render: no such element with a Z-Index of 0 or more, in a
// Grid or not; the refresh: no page item built from the root), and when the build was not whole
// (above). The old items are read before the build and deleted after it.
bool RefreshPageItemFromFile(const UIDRef& document, const PMString& itemId, const PMString& path);
bool RenderPageFromFile(const UIDRef& document, const PMString& pageItemId, const PMString& path);
bool RenderPagesOfItemFromFile(const UIDRef& document, const PMString& itemId, ItemTree tree, const PMString& path);
// The item render's items go onto the front view's page when the document is in front, else onto
// its first page.
bool RenderItemFromFile(const UIDRef& document, const PMString& itemId, ItemTree tree,
                        const PMString& path);
// The copy's items, with the rendition downloaded to the path.
UIDList RenderItemCopyFromFile(const UIDRef& document, const PMString& path);

// ---- Shared with the soft-text fill ------------------------------------------------------------
// Fills the frame's story from the first child that the file's root element holds, imported
// under a temporary element of the document. False, and nothing changes, when the frame is not in
// the document or the rendition holds no element.
bool FillFrameFromRenditionFile(const UIDRef& document, const UIDRef& frame, const PMString& path);
// Shows the warning that a render could not replace content because the server gave none.
void AlertRenditionNotAvailable();

// ---- The server's page and what the document got of it ------------------------------------------
// A render of pages records each page it built as got from the server (document_sync/PageState.h).

// The server's page as its rendition gives it now: fetched (BuildPublishXml) and read in the
// document's XML structure under a temporary element, without a warning when there is none.
struct ServerPage {
  bool read = false;       // the rendition was fetched and holds a Page element of the page
  PMString path;           // the downloaded rendition
  PMString state;          // RenditionPageState of its Page element
  ServerIdList itemIds;    // the ids of the items it holds
  ServiceOutcome fetched;  // the outcome of the call that fetched it (ReadServerPage): done when the
                           // server answered, though its file could not be kept
};
ServerPage ReadServerPage(const UIDRef& document, const PMString& pageId);
// The same with the rendition downloaded to the path (nothing read for "" or no file).
ServerPage ReadServerPageFile(const UIDRef& document, const PMString& pageId, const PMString& path);

// What a check-out found of the server's page.
enum class PageUpdate {
  kNoLinkedPage,  // the document has no page linked to the id: nothing to bring up to date
  kUpToDate,      // the server's page is what the document last got
  kRefreshed,     // the server's page had changed: the document's page was rebuilt from it
  kRefreshedNotKnown,  // the server's page could not be read when the document got it: the
                       // document's page was rebuilt from the server's page as it is now
  kNotRead,       // the server's page could not be fetched or read
  kNotBuilt,      // it had changed, and its rendition could not be built (told by the render)
};
// Compares the server's page with what the document last got of it and, when it changed, rebuilds
// the linked page from it as the page render does (a page the server holds empty is emptied); a
// page whose server state could not be read when the document got it is rebuilt in the same way.
// The page is rebuilt from what can be built: the items of the rendition that cannot be are named
// with why (the warning "kItemsNotBuiltStringKey") and left on the server, not linked in the page.
// A page without a record of what the document got is left as it is, and the server's page as it
// is now recorded as got. The failure of the call that fetched the server's page goes into calls.
PageUpdate BringLinkedPageUpToDate(const UIDRef& document, const PMString& pageId, CallFailures& calls);

// Records, for every page of the document linked to a server page, what a Load built it from: the
// state of its Page element in the publish file at the path, and the items the document holds on
// it. A page whose server page cannot be read now, or that the file does not hold, is recorded as
// not known. A check-out then finds a page built from a file that lagged behind the server changed,
// and rebuilds it from the server. The failure of each read of a server page goes into calls, and
// the page's server id into notRead.
void RecordServerStateOfPages(const UIDRef& document, const PMString& path, CallFailures& calls,
                              std::vector<PMString>& notRead);
