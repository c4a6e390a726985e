// What a drag is made of: flavors (the kinds of data a drag offers), the drag items that promise
// them, the iterator over a drag's data that a target asks, and the answer a target gives.
#pragma once

#include "HostTypes.h"

#pragma GCC visibility push(default)

// A flavor: the kind of data a drag item promises. Plug-ins use their own numbers (16 bits).
using PMFlavor = uint32;
constexpr PMFlavor kNoExternalFlavor = 0;
// The host's flavor of page items dragged from the layout: the layout selection.
constexpr PMFlavor kPageItemFlavor = 0x7001;

namespace DragDrop {
// A target's answer to a drag. fFlavorOffered is non-zero when the drag offers the flavor
// concerned (the iterator's flavor query gives the place of the first drag item that promises
// it, counted from 1); a target that accepts answers it with its two further fields set.
struct TargetResponse {
  int16 fFlavorOffered = 0;
  int16 fAccept = 0;  // 1: the target takes the drop
  int16 fMove = 0;    // 1: the target takes it as a move rather than a copy
  constexpr TargetResponse() = default;
  constexpr TargetResponse(int16 offered, int16 accept, int16 move)
      : fFlavorOffered(offered), fAccept(accept), fMove(move) {}
  constexpr bool operator==(const TargetResponse& o) const {
    return fFlavorOffered == o.fFlavorOffered && fAccept == o.fAccept && fMove == o.fMove;
  }
  constexpr bool operator!=(const TargetResponse& o) const { return !(*this == o); }
};
// The answer of a target that does not take the drag.
constexpr TargetResponse kWontAcceptTargetResponse{};

// What a target's ProcessDragDropCommand is asked to do; only the drop itself is played by the
// stand-in's drags.
enum CommandType : int32 { kDropCommand = 2 };
}  // namespace DragDrop

// One drag item: the flavors it promises, in order.
class IPMDataObject {
 public:
  virtual ~IPMDataObject() = default;
  // Promises the flavor (again: nothing changes); the flags are accepted for the host's signature.
  virtual ErrorCode PromiseFlavor(PMFlavor flavor, uint32 flags) = 0;
  virtual int32 GetFlavorCount() const = 0;
  virtual PMFlavor GetNthFlavor(int32 index) const = 0;  // 0 outside
};

// The drag's data as a target sees it while hovering and at the drop.
class DataObjectIterator {
 public:
  virtual ~DataObjectIterator() = default;
  // Whether a drag item promises the flavor: fFlavorOffered the place of the first that does
  // (from 1), the two further fields 0; kWontAcceptTargetResponse when none does.
  virtual DragDrop::TargetResponse FindFlavor(PMFlavor flavor) const = 0;
};

#pragma GCC visibility pop
