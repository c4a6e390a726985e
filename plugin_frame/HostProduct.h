// Which host product the plug-in runs in, from the host's locale.
#pragma once

#include "HostTypes.h"

// The host products, by the high byte of the feature set (the first 16-bit field of the host
// locale's id) that stands for each.
enum class HostProduct : uint8 {
  kLayout = 0x01,
  kCopyEditing = 0x02,
  // The layout host run as a server, without a user: a publishing run closes every document it
  // built, frames may show an overflow marker, pages get no guides.
  kLayoutServer = 0x04,
};

// True when the feature set's high byte is the product's, or 0xFF, which stands for every product.
bool IsHostProduct(HostProduct product, uint16 featureSet);
// The same for the feature set of the host's locale.
bool IsHostProduct(HostProduct product);
