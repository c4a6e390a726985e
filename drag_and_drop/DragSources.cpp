/*
 * Gives the panels' drag sources their common steps: a row check before the drag, then content
 * built through the data-exchange handler that the controller has for the flavor. Values also
 * travel outside the drag data, as options set on the facade.
 */
#include "drag_and_drop/DragSources.h"

#include "HostIds.h"
#include "IDataBase.h"
#include "IDataExchangeHandler.h"
#include "IDragDropController.h"
#include "IPageItemScrapData.h"
#include "InterfacePtr.h"
#include "plugin_frame/OptionKeys.h"
#include "item_trees/TreeQueries.h"
#include "panels/TreeViews.h"
#include "plugin_frame/IMTDragData.h"
#include "plugin_frame/IMTFacade.h"
#include "plugin_frame/MTFacade.h"

void SetDragOption(const char* key, const PMString& value) {
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  if (facade) facade->SetValue(PMString(key), value);
}

bool AddFlavorDragContent(IDragDropController* controller, PMFlavor flavor, const DragDataWriter& write,
                          std::initializer_list<DragOption> options) {
  if (!controller) return false;
  InterfacePtr<IDataExchangeHandler> handler(controller->QueryHandler(flavor));
  InterfacePtr<IMTDragData> data(handler, IMTDragData::kDefaultIID);
  InterfacePtr<IPageItemScrapData> scrap(handler, kPageItemScrapDataIID);
  IDataBase* scrapDataBase = scrap ? scrap->GetRootNode().GetDataBase() : nullptr;
  // This also covers a missing handler, since both interfaces are queried from it.
  if (!data || !scrapDataBase) return false;

  scrapDataBase->BeginTransaction();
  const bool written = write(data);
  // The transaction is ended even when the writer refuses, so fields it had already set are not
  // undone.
  scrapDataBase->EndTransaction();
  if (!written) return false;

  handler->Clear();
  controller->SetSourceHandler(handler);
  IPMDataObject* item = controller->AddDragItem(1);
  if (!item) return false;
  item->PromiseFlavor(flavor, 0);
  // Options come last, so a drag that failed earlier leaves their former values in place.
  for (const DragOption& option : options) SetDragOption(option.key, option.value);
  return true;
}

// Promises the page item flavor only; it sets neither a source handler nor options.
bool AddPageItemDragContent(IDragDropController* controller) {
  IPMDataObject* item = controller ? controller->AddDragItem(1) : nullptr;
  if (!item) return false;
  item->PromiseFlavor(kPageItemFlavor, 0);
  return true;
}

bool16 WillDragTreeRow(const IPMUnknown* row) {
  PMString itemId;
  ItemTree tree = ItemTree::kProjectTree;
  if (!ReadRowItemId(row, &itemId) || !FindRowItemTree(row, &tree)) return kFalse;
  if (!FindItemTreeModel(tree) || itemId == GetTreeRootId(tree)) return kFalse;
  // An empty id that passes the checks above still overwrites the option, and only then is the
  // drag refused.
  SetDragOption(kDragItemIdOptionKey, itemId);
  return itemId.IsEmpty() ? kFalse : kTrue;
}
