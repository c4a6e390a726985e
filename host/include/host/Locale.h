// Sets the feature set of the host's locale (WLocaleSetting::GetLocale): 0x0100 plays the
// layout host, 0x0200 the copy-editing host.
#pragma once

#include "HostTypes.h"

#pragma GCC visibility push(default)

namespace host {

constexpr uint16 kLayoutHostFeatureSet = 0x0100;
constexpr uint16 kCopyEditingHostFeatureSet = 0x0200;

void SetLocaleFeatureSet(uint16 featureSet);

}  // namespace host

#pragma GCC visibility pop
