// Base of implementations: an implementation is one part of a boss and forwards QueryInterface,
// AddRef and Release to that boss, so that every interface of the boss shares one reference
// count. QueryInterface for kIPMUnknownIID answers the boss itself.
#pragma once

#include "IPMUnknown.h"

#pragma GCC visibility push(default)

namespace host::detail {
// Marks the boss (and the database it lives in) changed; see CPMUnknown::PreDirty.
void PreDirtyBoss(const IPMUnknown* boss, ImplementationID implementation, bool16 allowModification);
}  // namespace host::detail

template <class Interface>
class CPMUnknown : public Interface {
 public:
  explicit CPMUnknown(IPMUnknown* boss) : fBoss(boss) {}

  IPMUnknown* QueryInterface(PMIID interfaceID) const override {
    return fBoss ? fBoss->QueryInterface(interfaceID) : nullptr;
  }
  void AddRef() const override {
    if (fBoss) fBoss->AddRef();
  }
  void Release() const override {
    if (fBoss) fBoss->Release();
  }

 protected:
  // A persistent implementation calls this before it changes its state: the boss is marked
  // changed, so that the host writes it again. kInvalidImpl names the calling implementation.
  void PreDirty(ImplementationID implementation = kInvalidImpl, bool16 allowModification = kTrue) {
    host::detail::PreDirtyBoss(fBoss, implementation, allowModification);
  }
  IPMUnknown* GetBoss() const { return fBoss; }

  IPMUnknown* fBoss;
};

#pragma GCC visibility pop
