// What the plug-in's drag sources share. A drag out of a tree row or a thumbnail puts one drag
// item on the session's drag-drop controller: either one of the plug-in's flavors, with the drag
// data (IMTDragData) written on the data-exchange handler of that flavor, or the host's
// page-item flavor without data. Either way the dragged item's id is left in the options, where
// the targets that read no drag data (the project tree's rows) find it as "dragItemId".
#pragma once

#include <functional>
#include <initializer_list>

#include "DragDropTypes.h"
#include "PMString.h"

class IDragDropController;
class IMTDragData;
class IPMUnknown;

// One option a drag writes once its content is on the controller.
struct DragOption {
  const char* key;
  PMString value;
};

// Writes the drag data of the dragged thing; false when it cannot be written entirely (the drag
// then adds no content, whatever was written so far stays).
using DragDataWriter = std::function<bool(IMTDragData* data)>;

// Puts a drag of the plug-in's flavor on the controller: the controller's data-exchange handler
// of the flavor with its drag data and its scrap; the writer run inside the begin/end bracket of
// the scrap's database; the handler's scrap cleared and the handler made the drag's source
// handler; one drag item promising the flavor; then the options. False, and no drag item, when
// the controller, the handler, its drag data, its scrap or the scrap's root item is missing, or
// the writer refuses; false also when the controller adds no drag item.
bool AddFlavorDragContent(IDragDropController* controller, PMFlavor flavor, const DragDataWriter& write,
                          std::initializer_list<DragOption> options);

// Puts a drag of the host's page-item flavor without data on the controller: one drag item that
// promises it. False when the controller adds no drag item.
bool AddPageItemDragContent(IDragDropController* controller);

// Whether a drag may start on a row of the content browser's item tree or of the extension
// browser: the row has an item node, lies in a server-fed tree whose model is registered and is
// not its root. Then the node's id is written to "dragItemId" (nothing is written otherwise) and
// the answer is yes when the id is not empty.
bool16 WillDragTreeRow(const IPMUnknown* row);

// Writes the option through the option facade.
void SetDragOption(const char* key, const PMString& value);
