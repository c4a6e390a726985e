/*
 * Gets the plug-in's suite for the current selection and answers from it which page items are
 * selected, giving an empty list or kInvalidUIDRef when there is no suite or nothing is selected.
 */
#include "item_trees/PageItemCollections.h"

#include "HostIds.h"
#include "ISelection.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "document_helpers/TextFrameLinks.h"
#include "plugin_frame/ISelectionSuite.h"

// The selection functions that read the layout selection through the plug-in's selection suite.

ISelectionSuite* QuerySelectionSuite() {
  InterfacePtr<ISelectionUtils> selectionUtils(UtilsBoss::QueryUtils<ISelectionUtils>());
  if (!selectionUtils) return nullptr;
  // The reference passes to the caller, who must release it; the callers below do so by holding it
  // in an InterfacePtr.
  return static_cast<ISelectionSuite*>(selectionUtils->QuerySuite(IID_ISELECTIONSUITE));
}

UIDList GetSelectedPageItems() {
  InterfacePtr<ISelectionSuite> suite(QuerySelectionSuite());
  if (suite && !suite->IsSelectionEmpty()) return suite->GetSelectedItems();
  return UIDList();
}

UIDRef SelectPageItemByServerId(const PMString& serverId) {
  const ServerIdList ids{serverId};
  SelectPageItemsByServerIds(&ids, 0);
  // The result is read back from the selection, so the suite is queried only after the select
  // call.
  InterfacePtr<ISelectionSuite> suite(QuerySelectionSuite());
  if (!suite || suite->IsSelectionEmpty()) return kInvalidUIDRef;
  const UIDList selected = suite->GetSelectedItems();
  // Two selected items give kInvalidUIDRef, as neither can be named as the one meant.
  return selected.Length() == 1 ? selected.GetRef(0) : kInvalidUIDRef;
}

void RevealPageItemByServerId(const PMString& serverId) {
  const UIDRef item = SelectPageItemByServerId(serverId);
  if (CanUnlinkTextFrame(item)) UnlinkTextFrame(item);
}
