/*
 * Gathers what the attribute writers need from an item's tree node, a kind and an image item id;
 * the entry points narrow down to the ItemKind overload, where the child reads happen.
 */
#include "document_sync/TreeNodeAttributeXml.h"

#include "document_sync/PageItemAttributeXml.h"
#include "item_trees/ItemTrees.h"
#include "item_trees/TreeQueries.h"

PMString ExportAttrsByKind(const UIDRef& item, const PMString& itemId, ItemKind kind, ItemTree tree,
                           CallFailures& calls) {
  PMString imageItemId;
  switch (kind) {
    case ItemKind::kImageFrame:
    case ItemKind::kEmptyImageFrame: {
      // Asking for children may fetch them from the server: only an image frame needs its first child.
      const int32 reads = TreeReadMark(tree);
      // The count guards the index: child 0 is asked for only when there is one, otherwise the
      // image id stays empty.
      if (GetNodeChildCount(itemId, tree) > 0)
        imageItemId = GetNthChildId(itemId, 0, tree);
      // The mark precedes both reads, so failures of the count and of the child lookup are both
      // included; a failure is recorded but does not stop the export.
      calls.Add(TreeReadFailuresSince(tree, reads));
      break;
    }
    default:
      break;
  }
  return ExportAttrsForKind(item, kind, imageItemId);
}

PMString ExportAttrsByKind(const UIDRef& item, const PMString& itemId, const PMString& kind, ItemTree tree,
                           CallFailures& calls) {
  return ExportAttrsByKind(item, itemId, ParseItemKind(kind), tree, calls);
}

PMString ExportItemAttrs(const UIDRef& item, const PMString& itemId, ItemTree tree, CallFailures& calls) {
  return ExportAttrsByKind(item, itemId, GetNodeItemKind(itemId, tree), tree, calls);
}

PMString ExportSelectedItemAttrs(const UIDRef& item, const PMString& itemId, CallFailures& calls) {
  return ExportItemAttrs(item, itemId, ItemTree::kProjectTree, calls);
}
