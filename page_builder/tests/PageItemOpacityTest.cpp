// The opacity of one page item.
#include <gtest/gtest.h>

#include "HostIds.h"
#include "HostTest.h"
#include "IDocumentCommands.h"
#include "ILayer.h"
#include "IPageItem.h"
#include "ISpread.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "host/Faults.h"
#include "host/Journal.h"
#include "page_builder/PageItemOpacity.h"

namespace {

// Checks that setting the opacity of one page item changes that item alone, and that the call has
// no effect when the page item utility is missing. SetUp gives each test a new document with two
// rectangles side by side on its first layer; the second one is the control. The tests call
// SetItemOpacity, read the value back through the item's graphic style and look in the host
// journal for the commands behind it.
class PageItemOpacityTest : public host::HostTest {
 protected:
  void SetUp() override {
    host::HostTest::SetUp();
    InterfacePtr<IDocumentUtils> docs(UtilsBoss::QueryUtils<IDocumentUtils>());
    const UIDRef doc = docs->NewDocument(600, 800, PMRect(36, 36, 36, 36), 1, 1, "Opacity");
    InterfacePtr<ISpreadList> spreads(doc, kSpreadListIID);
    InterfacePtr<ILayerList> layers(doc, kLayerListIID);
    InterfacePtr<ISpread> spread(doc.GetDataBase(), spreads->GetNthSpreadUID(0), kSpreadIID);
    const UIDRef layer(doc.GetDataBase(), spread->QueryLayer(layers->GetNthLayerUID(0)));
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
  // This must hold before items[0] is read, and it shows that the command was given one rectangle,
  // not both.
  ASSERT_EQ(commands.back().items.size(), 1u);
  EXPECT_EQ(commands.back().items[0], fFirst);
  SetItemOpacity(fFirst, 100.0);
  EXPECT_DOUBLE_EQ(Opacity(fFirst), 100.0);
}

TEST_F(PageItemOpacityTest, NothingWithoutTheUtility) {
  host::MakeUtilityMissing(IPageItemUtils::kDefaultIID);
  // The size is taken after the utility is removed and before the call, so an equal size
  // afterwards means that the call recorded nothing, not even a failed attempt.
  const size_t entries = host::GetJournal().Size();
  SetItemOpacity(fFirst, 40.0);
  EXPECT_DOUBLE_EQ(Opacity(fFirst), 100.0);
  EXPECT_EQ(host::GetJournal().Size(), entries);
}

}  // namespace
