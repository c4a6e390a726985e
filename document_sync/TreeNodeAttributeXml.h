// The attribute XML of a page item linked to a node of an item tree: the node names the item's
// kind (its item type) and, for image frames, the image item (its first child). The writers by
// kind are those of PageItemAttributeXml.h.
#pragma once

#include "IDTypes.h"
#include "PMString.h"
#include "UIDRef.h"
#include "item_trees/ItemTrees.h"
#include "document_helpers/ItemKind.h"

class CallFailures;

// The XML of the item by the kind. For image frames (empty or not) the image item is the first
// child of the item id's node in the tree: the Image element when the node has a first child whose
// id is neither empty nor "null", otherwise "". The tree is asked for children only for those two
// kinds; a read of them that fails goes into calls.
PMString ExportAttrsByKind(const UIDRef& item, const PMString& itemId, ItemKind kind, ItemTree tree,
                           CallFailures& calls);
// The same for a kind named as the server names it (compared without case).
PMString ExportAttrsByKind(const UIDRef& item, const PMString& itemId, const PMString& kind, ItemTree tree,
                           CallFailures& calls);

// ExportAttrsByKind with the item type of the item id's node in the tree as the kind ("" when the
// node is not loaded there).
PMString ExportItemAttrs(const UIDRef& item, const PMString& itemId, ItemTree tree, CallFailures& calls);

// ExportItemAttrs on the project tree.
PMString ExportSelectedItemAttrs(const UIDRef& item, const PMString& itemId, CallFailures& calls);
