// Saving linked page items (frames) to their server items: the attribute and text item lists, the
// frame save of a tree node's children with its dialog, and the static/dynamic switch of a text
// frame.
#pragma once

#include <vector>

#include "IDTypes.h"
#include "PMString.h"
#include "UIDList.h"
#include "UIDRef.h"
#include "item_trees/ItemTrees.h"
#include "document_sync/ItemListXml.h"

class CallFailures;

// Each of these sends through calls of its own and notes every call's failure in calls.
// Sends the attribute list (also when it holds no item); true when the server stored every item.
bool16 SendAttributeList(const std::vector<ItemListEntry>& items, CallFailures& calls);
// Sends the texts of the frames, each where the server keeps the frame's text (one place): into the
// static-text item (text child) of a frame item that has one, else in one content list
// (SetItemsContentByXml) when it holds an item; true when there was none to send or the server
// stored the text of every frame.
bool16 SendTextList(const std::vector<ItemListEntry>& items, CallFailures& calls);

// Saves the page items that have a server id: with saveAttributes 1 their attribute XML (kind from
// the item tree) in one SetItemsByXml, with saveText 1 the story XML of the text frames among them
// in one SetItemsContentByXml. An empty list shows the warning "kNoFramesToSaveStringKey", sends
// nothing and answers false; otherwise false when the server did not store a list that was sent.
bool16 SaveFramesToServer(ItemTree tree, int16 saveAttributes, int16 saveText, const UIDList& items,
                          CallFailures& calls);

// Asks what to save and saves the page items linked to the children of the node. On the layout
// host the save-options dialog (frames on, content off); on the copy-editing host an OK/Cancel
// question, and text only. Then "kItemsSavedRemindMasterStringKey" when saved, or
// the error of AlertItemNotSaved, with its reason, when the server did not store what was sent.
// When the node's children could not be read (now, or before and kept on the node), nothing is
// sent and the error "kFramesNotReadStringKey" names the node with the reason. Always 0.
int32 SaveFramesDialog(ItemTree tree, const PMString& nodeId);

// Records on the server whether a linked text frame shows static text or a field. A frame marked
// "StaticToDynamic" loses its static-text item (and the mark); then, when it has no static-text
// item, a frame with a field name gets "Item Reference" (when its parent has none) and "Item Field",
// and a frame without one gets a static-text item holding its story XML (when longer than one
// character). Calls with an empty item id are not made. False when something was not done: when the
// question whether the frame has a static-text item (or the parent's reference) went unanswered
// nothing is written; a static-text item the server did not delete keeps the frame's mark, and
// nothing more is written. written, when given, is set once one of its writes was done.
bool16 SwitchStaticDynamicText(const UIDRef& frame, CallFailures& calls, bool16* written = nullptr);
