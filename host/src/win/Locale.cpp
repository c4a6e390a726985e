/*
 * Keeps one feature set for the whole process, which SetLocaleFeatureSet replaces and GetLocale
 * wraps in a new PMLocaleId.
 */
#include "WLocaleSetting.h"
#include "host/Locale.h"

namespace {
uint16& FeatureSet() {
  static uint16 featureSet = host::kLayoutHostFeatureSet;
  return featureSet;
}
}  // namespace

PMLocaleId WLocaleSetting::GetLocale() { return PMLocaleId(FeatureSet()); }

namespace host {
void SetLocaleFeatureSet(uint16 featureSet) { FeatureSet() = featureSet; }
}  // namespace host
