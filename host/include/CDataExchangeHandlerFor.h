// Base of a data-exchange handler of a drag flavor; the derived class gives the behaviour. The
// defaults make no scrap item, have nothing to clear, an empty scrap and no flavor.
#pragma once

#include "CPMUnknown.h"
#include "IDataExchangeHandler.h"

#pragma GCC visibility push(default)

class CDataExchangeHandlerFor : public CPMUnknown<IDataExchangeHandler> {
 public:
  explicit CDataExchangeHandlerFor(IPMUnknown* boss) : CPMUnknown<IDataExchangeHandler>(boss) {}
  void PrepareScrapItem() override {}
  void Clear() override {}
  bool16 IsEmpty() const override { return kTrue; }
  PMFlavor GetFlavor() const override { return kNoExternalFlavor; }
};

#pragma GCC visibility pop
