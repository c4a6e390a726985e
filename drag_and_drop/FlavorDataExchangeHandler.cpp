/*
 * Keeps a drag's scrap on the handler's own boss. PrepareScrapItem makes the root item there,
 * Clear empties it and IsEmpty reports on it; the interfaces are queried anew in each call, so the
 * class holds no state.
 */
#include "drag_and_drop/FlavorDataExchangeHandler.h"

#include "CmdUtils.h"
#include "HostIds.h"
#include "ICommand.h"
#include "IDataBase.h"
#include "INewPageItemCmdData.h"
#include "IPageItemScrapData.h"
#include "InterfacePtr.h"

void ScrapDataExchangeHandler::PrepareScrapItem() {
  IDataBase* scrapDataBase = ::GetDataBase(this);
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kNewPageItemCmdBoss));
  InterfacePtr<INewPageItemCmdData> data(command, kNewPageItemCmdDataIID);
  if (!command || !data) return;
  data->Set(scrapDataBase, kScrapRootItemBoss, PMPointList{PMPoint(0, 0), PMPoint(0, 0)});
  CmdUtils::ProcessCommand(command);
  const UIDList* made = command->GetItemList();
  InterfacePtr<IPageItemScrapData> scrap(this, kPageItemScrapDataIID);
  // The command's item list decides: when it is empty, the scrap keeps the root it had.
  if (scrap && made && made->Length() > 0) scrap->SetRootNode(UIDRef(scrapDataBase, made->At(0)));
}

void ScrapDataExchangeHandler::Clear() {
  InterfacePtr<IPageItemScrapData> scrap(this, kPageItemScrapDataIID);
  InterfacePtr<IPageItemLayerData> layers(this, kPageItemLayerDataIID);
  // The two are tested separately, so a missing interface does not keep the other from being
  // cleared.
  if (scrap) scrap->Clear();
  if (layers) layers->Clear();
}

bool16 ScrapDataExchangeHandler::IsEmpty() const {
  InterfacePtr<IPageItemScrapData> scrap(this, kPageItemScrapDataIID);
  return scrap ? scrap->IsEmpty() : kTrue;
}
