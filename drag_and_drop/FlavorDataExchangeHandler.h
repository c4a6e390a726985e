// The data-exchange handlers of the plug-in's drag flavors: one behaviour, with the flavor as the
// only difference. The handler's boss is the drag's data of its flavor: the drag data
// (IMTDragData) that the drag source writes and the host's scrap (IPageItemScrapData,
// IPageItemLayerData), whose root item lies in the handler's own scrap database.
#pragma once

#include "CDataExchangeHandlerFor.h"
#include "DragDropTypes.h"

class ScrapDataExchangeHandler : public CDataExchangeHandlerFor {
 public:
  explicit ScrapDataExchangeHandler(IPMUnknown* boss) : CDataExchangeHandlerFor(boss) {}
  ~ScrapDataExchangeHandler() override = default;

  // The new-page-item command makes one scrap root item (from (0, 0) to (0, 0)) in the handler's
  // own database, and the first item it made becomes the scrap's root. Nothing when the command
  // or its data cannot be made.
  void PrepareScrapItem() override;
  // Empties the scrap, then its layers.
  void Clear() override;
  // The scrap's own answer; empty also when the boss has no scrap.
  bool16 IsEmpty() const override;
};

template <PMFlavor kFlavor>
class FlavorDataExchangeHandler : public ScrapDataExchangeHandler {
 public:
  explicit FlavorDataExchangeHandler(IPMUnknown* boss) : ScrapDataExchangeHandler(boss) {}
  ~FlavorDataExchangeHandler() override = default;

  PMFlavor GetFlavor() const override { return kFlavor; }
};
