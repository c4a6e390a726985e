#include "plugin_frame/HostProduct.h"

#include "WLocaleSetting.h"

bool IsCopyEditingHost() {
  const uint16 high = static_cast<uint16>(WLocaleSetting::GetLocale().GetFeatureSetId() >> 8);
  return high == 0x02 || high == 0xFF;
}
