/*
 * Compares a feature set's high byte with a product: 0x0102 matches kLayout, while 0xFF02 matches
 * every product.
 */
#include "plugin_frame/HostProduct.h"

#include "WLocaleSetting.h"

bool IsHostProduct(HostProduct product, uint16 featureSet) {
  const uint8 high = static_cast<uint8>(featureSet >> 8);
  return high == static_cast<uint8>(product) || high == 0xFF;
}

bool IsHostProduct(HostProduct product) {
  return IsHostProduct(product, WLocaleSetting::GetLocale().GetFeatureSetId());
}
