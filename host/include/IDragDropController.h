// The drag-and-drop controller of the session (kDragDropControllerIID, on the session): the drag
// under way, its point, its drag items and the data-exchange handlers of its flavors.
#pragma once

#include "DragDropTypes.h"
#include "IPMUnknown.h"
#include "PMPoint.h"

#pragma GCC visibility push(default)

class IDataExchangeHandler;

class IDragDropController : public IPMUnknown {
 public:
  enum { kDefaultIID = 40111 };  // kDragDropControllerIID
  // The drag's current point, in the coordinates of the view under the pointer.
  virtual PMPoint GetDragPoint() const = 0;

  // Source side. The data-exchange handler of the flavor for this drag, made on first asking
  // from the class registered for the flavor (a class whose IDataExchangeHandler reports it),
  // with a reference; null when no class handles the flavor.
  virtual IDataExchangeHandler* QueryHandler(PMFlavor flavor) = 0;
  // The handler whose data the drag carries (a reference is kept for the drag).
  virtual void SetSourceHandler(IDataExchangeHandler* handler) = 0;
  // Adds drag items; the new last one, owned by the drag; null when none could be added.
  virtual IPMDataObject* AddDragItem(int32 count) = 0;

  // Target side. Makes the drag's data of the flavor available to the target: the target
  // handler becomes the handler that carries it. kSuccess, or the failure: the drag offers no
  // such flavor, or no handler carries its data. An external flavor is not supported:
  // anything but kNoExternalFlavor fails.
  virtual ErrorCode InternalizeDrag(PMFlavor externalFlavor, PMFlavor flavor) = 0;
  // The handler of the last internalized flavor, with a reference; null before.
  virtual IDataExchangeHandler* QueryTargetHandler() const = 0;
};

#pragma GCC visibility pop
