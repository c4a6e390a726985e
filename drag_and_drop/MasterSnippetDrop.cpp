#include "drag_and_drop/MasterSnippetDrop.h"

#include "CAlert.h"
#include "UIDList.h"
#include "document_helpers/PageItemTags.h"
#include "document_sync/Render.h"
#include "item_trees/PageItemCollections.h"
#include "plugin_frame/FolionetID.h"
#include "document_helpers/TransformHelpers.h"
#include "service_client/Downloads.h"

ErrorCode DropMasterSnippetAtPoint(const UIDRef& pageItem, const PMPoint& point, const PMString& itemId) {
  if (pageItem.IsValid()) {
    // A master snippet goes onto an empty place only: it would cover the item.
    CAlert::InformationAlert(PMString(kFolionetStringPrefix "kMTDropHandler1StringKey"));
    return kSuccess;
  }
  // The id names the rendition's cache folder.
  if (!downloads::IsSafePathComponent(downloads::NormalizeCacheId(itemId))) return kSuccess;

  // The master snippet is placed as a copy: what the document held, the items linked to the
  // snippet's children included, stays where and as it was. Only what the render placed is cut
  // loose from the server and moved.
  const UIDList placed = RenderItemCopyIntoDocument(itemId);
  DeselectAll();
  for (int32 i = 0; i < placed.Length(); ++i) SetPageItemTag(placed.GetRef(i), PMString(kServerIdTagKey), PMString());
  if (placed.IsEmpty()) return kSuccess;  // nothing was placed: nothing to move

  ErrorCode moved = kSuccess;
  if (!MovePageItemsTo(placed, point, &moved)) return kFailure;
  return moved;
}
