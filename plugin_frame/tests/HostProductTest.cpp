// The host-product test: the high byte of the host locale's feature set names the product, and
// 0xFF stands for every product.
#include <gtest/gtest.h>

#include "host/Locale.h"
#include "plugin_frame/HostProduct.h"

namespace {

TEST(HostProductTest, TheFeatureSetsHighByteNamesTheProduct) {
  const struct {
    uint16 featureSet;
    bool layout;
    bool copyEditing;
    bool layoutServer;
  } rows[] = {
      {0x0100, true, false, false},  {0x01FF, true, false, false},  {0x0200, false, true, false},
      {0x0203, false, true, false},  {0x0400, false, false, true},  {0x04FF, false, false, true},
      {0xFF00, true, true, true},    {0xFFFF, true, true, true},    {0x0000, false, false, false},
      {0x0300, false, false, false}, {0x0600, false, false, false}, {0x00FF, false, false, false},
      {0xFE00, false, false, false}, {0x8000, false, false, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << std::hex << row.featureSet);
    EXPECT_EQ(IsHostProduct(HostProduct::kLayout, row.featureSet), row.layout);
    EXPECT_EQ(IsHostProduct(HostProduct::kCopyEditing, row.featureSet), row.copyEditing);
    EXPECT_EQ(IsHostProduct(HostProduct::kLayoutServer, row.featureSet), row.layoutServer);
    // The host's own locale answers the same.
    host::SetLocaleFeatureSet(row.featureSet);
    EXPECT_EQ(IsHostProduct(HostProduct::kLayout), row.layout);
    EXPECT_EQ(IsHostProduct(HostProduct::kCopyEditing), row.copyEditing);
    EXPECT_EQ(IsHostProduct(HostProduct::kLayoutServer), row.layoutServer);
  }
  host::SetLocaleFeatureSet(host::kLayoutHostFeatureSet);
}

}  // namespace
