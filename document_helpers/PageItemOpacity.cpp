/*
 * Sets one item's opacity by wrapping its reference in a list, the form the host's utility takes.
 */
#include "document_helpers/PageItemOpacity.h"

#include "IPageItem.h"
#include "InterfacePtr.h"
#include "UIDList.h"
#include "UtilsBoss.h"

void SetItemOpacity(const UIDRef& pageItem, PMReal opacity) {
  if (!pageItem.IsValid()) return;
  InterfacePtr<IPageItemUtils> utils(UtilsBoss::QueryUtils<IPageItemUtils>());
  if (!utils) return;
  UIDList items(pageItem);
  utils->SetOpacity(items, opacity);
}
