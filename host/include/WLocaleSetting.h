// The host's locale. Its first 16-bit field is the feature set that tells the host products
// apart: a high byte of 0x01 (or 0xFF) for the layout host, 0x02 for the copy-editing host.
// The stand-in starts as the layout host (0x0100); tests and the shell change it with
// host::SetLocaleFeatureSet (host/Locale.h).
#pragma once

#include "HostTypes.h"

#pragma GCC visibility push(default)

class PMLocaleId {
 public:
  constexpr explicit PMLocaleId(uint16 featureSet = 0x0100) : fFeatureSet(featureSet) {}
  constexpr uint16 GetFeatureSetId() const { return fFeatureSet; }
  friend constexpr bool operator==(PMLocaleId a, PMLocaleId b) {
    return a.fFeatureSet == b.fFeatureSet;
  }

 private:
  uint16 fFeatureSet;
};

class WLocaleSetting {
 public:
  static PMLocaleId GetLocale();
};

#pragma GCC visibility pop
