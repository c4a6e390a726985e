// The interface of a data-exchange handler of a drag flavor. The boss that carries it is the
// drag's data of that flavor: its scrap (kPageItemScrapDataIID, kPageItemLayerDataIID) and
// whatever the handler's class adds.
#pragma once

#include "DragDropTypes.h"
#include "IPMUnknown.h"

#pragma GCC visibility push(default)

class IDataExchangeHandler : public IPMUnknown {
 public:
  enum { kDefaultIID = 40109 };  // kDataExchangeHandlerIID
  // Makes the scrap's root item (in the handler's own scrap database).
  virtual void PrepareScrapItem() = 0;
  // Empties the scrap.
  virtual void Clear() = 0;
  virtual bool16 IsEmpty() const = 0;
  // The flavor the handler carries.
  virtual PMFlavor GetFlavor() const = 0;
};

#pragma GCC visibility pop
