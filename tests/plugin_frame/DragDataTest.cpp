// The drag data: four texts, each empty when made and set on its own.
#include <gtest/gtest.h>

#include "plugin_frame/IMTDragData.h"
#include "tests/plugin_frame/TagsFixture.h"

namespace {

// Makes a drag data object through the host's object factory and checks that its four texts start
// empty and do not affect one another. Only the first is set at the start, so a setter that wrote
// into a neighbour's text would show.
class DragDataTest : public FolionetTest {};

TEST_F(DragDataTest, FourTextsEmptyWhenMadeAndSetOneByOne) {
  // The new object comes with a reference that the smart pointer takes over and releases at the
  // end of the test.
  InterfacePtr<IMTDragData> drag(static_cast<IMTDragData*>(::CreateObject(kMTDragDataBoss, IID_IMTDRAGDATA)));
  ASSERT_TRUE(drag);
  EXPECT_TRUE(drag->GetItemID().IsEmpty());
  EXPECT_TRUE(drag->GetSelectedProjectItemID().IsEmpty());
  EXPECT_TRUE(drag->GetDataItemID().IsEmpty());
  EXPECT_TRUE(drag->GetDisplayName().IsEmpty());

  drag->SetItemID("node-1");
  EXPECT_EQ(drag->GetItemID(), PMString("node-1"));
  EXPECT_TRUE(drag->GetSelectedProjectItemID().IsEmpty());
  EXPECT_TRUE(drag->GetDataItemID().IsEmpty());
  EXPECT_TRUE(drag->GetDisplayName().IsEmpty());

  PMString name("Headline");
  drag->SetSelectedProjectItemID("item-2");
  drag->SetDataItemID("data-3");
  drag->SetDisplayName(name);
  name = "changed";  // the setter kept a copy
  EXPECT_EQ(drag->GetItemID(), PMString("node-1"));
  EXPECT_EQ(drag->GetSelectedProjectItemID(), PMString("item-2"));
  EXPECT_EQ(drag->GetDataItemID(), PMString("data-3"));
  EXPECT_EQ(drag->GetDisplayName(), PMString("Headline"));
}

}  // namespace
