// The opacity of one page item.
#include <gtest/gtest.h>

#include "HostIds.h"
#include "HostTest.h"
#include "TestSupport.h"
#include "IDocumentCommands.h"
#include "ILayer.h"
#include "IPageItem.h"
#include "ISpread.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "host/Faults.h"
#include "host/Journal.h"
#include "document_helpers/PageItemOpacity.h"

namespace {

class PageItemOpacityTest : public host::HostTest {
 protected:
  void SetUp() override {
    host::HostTest::SetUp();
    const UIDRef layer = host::NewTestDocument("Opacity").layer;
    InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
    fFirst = items->CreateRectangle(layer, PMRect(0, 0, 50, 50));
    fSecond = items->CreateRectangle(layer, PMRect(60, 0, 110, 50));
  }
  static PMReal Opacity(const UIDRef& item) {
    InterfacePtr<IGraphicStyleAttributes> style(item, IGraphicStyleAttributes::kDefaultIID);
    return style->GetOpacity();
  }
  UIDRef fFirst;
  UIDRef fSecond;
};

TEST_F(PageItemOpacityTest, SetsTheOneItemOnly) {
  SetItemOpacity(fFirst, 40.0);
  EXPECT_DOUBLE_EQ(Opacity(fFirst), 40.0);
  EXPECT_DOUBLE_EQ(Opacity(fSecond), 100.0);
  const auto commands = host::GetJournal().OfKind(host::JournalKind::kCommand);
  ASSERT_FALSE(commands.empty());
  ASSERT_EQ(commands.back().items.size(), 1u);
  EXPECT_EQ(commands.back().items[0], fFirst);
  SetItemOpacity(fFirst, 100.0);
  EXPECT_DOUBLE_EQ(Opacity(fFirst), 100.0);
}

TEST_F(PageItemOpacityTest, NothingWithoutTheUtility) {
  host::MakeUtilityMissing(IPageItemUtils::kDefaultIID);
  const size_t entries = host::GetJournal().Size();
  SetItemOpacity(fFirst, 40.0);
  EXPECT_DOUBLE_EQ(Opacity(fFirst), 100.0);
  EXPECT_EQ(host::GetJournal().Size(), entries);
}

}  // namespace
