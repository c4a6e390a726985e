// The replace responder: content placed into an image frame that shows no server field drops
// the frame's media link tags; every other frame keeps its tags.
#include <gtest/gtest.h>

#include "IHierarchy.h"
#include "IK2ServiceProvider.h"
#include "ILink.h"
#include "host/Journal.h"
#include "host/Signals.h"
#include "plugin/MTReplaceResponder.h"
#include "tests/plugin_frame/TagsFixture.h"

namespace {

class ReplaceResponderTest : public TagsFixture {
 protected:
  void TagAll(const UIDRef& frame, const char* field) {
    SetTag(frame, "QuorvaneID", "item-1");
    SetTag(frame, "RenderingID", "render-2");
    SetTag(frame, "QuorvaneMediaID", "media-3");
    SetTag(frame, "ItemReferenceID", "ref-4");
    SetTag(frame, "QuorvaneFieldname", field);
  }
  static size_t SetTagCommands() { return host::GetJournal().OfClass(kMTSetScriptTagCmdBoss).size(); }
  // Sends the replace signal with data made by hand.
  static int32 Signal(int32 state, IPMUnknown* content, const UIDList& items) {
    InterfacePtr<IPlaceSignalData> data(
        static_cast<IPlaceSignalData*>(::CreateObject(kPlaceSignalDataBoss, kPlaceSignalDataIID)));
    data->Set(state, content, items);
    return host::FireSignal(kReplaceSignal, data);
  }
};

TEST_F(ReplaceResponderTest, PlacingIntoAnUnboundImageFrameEmptiesItsMediaLinkTags) {
  const UIDRef frame = GraphicFrame();
  TagAll(frame, "");
  const UIDRef image = Items()->PlaceImage(frame, ImageFile());
  ASSERT_TRUE(image.IsValid());

  EXPECT_EQ(Tag(frame, "QuorvaneFieldname"), PMString(""));
  EXPECT_EQ(Tag(frame, "QuorvaneMediaID"), PMString(""));
  EXPECT_EQ(Tag(frame, "ItemReferenceID"), PMString(""));
  EXPECT_EQ(Tag(frame, "QuorvaneID"), PMString("item-1"));
  EXPECT_EQ(Tag(frame, "RenderingID"), PMString("render-2"));

  // One set-tag command on the frame alone, whose notification reaches the frame.
  const auto commands = host::GetJournal().OfClass(kMTSetScriptTagCmdBoss);
  for (const auto& e : commands) {
    ASSERT_EQ(e.items.size(), 1u);
    EXPECT_EQ(e.items[0], frame);
    EXPECT_EQ(e.result, kSuccess);
  }
  EXPECT_EQ(commands.size(), 1u);
  size_t told = 0;
  for (const auto& e : host::GetJournal().OfClass(kMTSetScriptTagCmdBoss, host::JournalKind::kNotification))
    if (e.items.size() == 1 && e.items[0] == frame) ++told;
  EXPECT_EQ(told, 1u);
}

TEST_F(ReplaceResponderTest, AFrameThatShowsAFieldKeepsEveryTag) {
  const UIDRef frame = GraphicFrame();
  TagAll(frame, "Picture");
  ASSERT_TRUE(Items()->PlaceImage(frame, ImageFile()).IsValid());
  EXPECT_EQ(Tag(frame, "QuorvaneFieldname"), PMString("Picture"));
  EXPECT_EQ(Tag(frame, "QuorvaneMediaID"), PMString("media-3"));
  EXPECT_EQ(Tag(frame, "ItemReferenceID"), PMString("ref-4"));
  EXPECT_EQ(SetTagCommands(), 0u);
}

TEST_F(ReplaceResponderTest, OnlyAPlacedStateWithContentOnAnImageFrameCounts) {
  const UIDRef frame = GraphicFrame();
  const UIDRef image = Items()->PlaceImage(frame, ImageFile());
  ASSERT_TRUE(image.IsValid());
  TagAll(frame, "");
  const size_t before = SetTagCommands();  // the placing itself ran one
  const UIDList placed(image);
  InterfacePtr<IPMUnknown> content(image, kIPMUnknownIID);

  EXPECT_EQ(Signal(0, content, placed), 1);  // not the placed state
  EXPECT_EQ(Signal(1, nullptr, placed), 1);  // no content
  EXPECT_EQ(Signal(1, content, UIDList(fDoc.GetDataBase())), 1);  // no item
  EXPECT_EQ(Signal(1, content, UIDList(frame)), 1);  // the frame's parent is a spread layer
  EXPECT_EQ(SetTagCommands(), before);
  EXPECT_EQ(Tag(frame, "QuorvaneMediaID"), PMString("media-3"));

  // A text frame's content: its kind is no image frame.
  const UIDRef text = TextFrame();
  TagAll(text, "");
  InterfacePtr<IHierarchy> hierarchy(text, kHierarchyIID);
  const UIDList column(UIDRef(fDoc.GetDataBase(), hierarchy->GetChildUID(0)));
  EXPECT_EQ(Signal(1, content, column), 1);
  EXPECT_EQ(Tag(text, "QuorvaneMediaID"), PMString("media-3"));
  EXPECT_EQ(SetTagCommands(), before);

  // The same data for the image of the image frame empties the tags.
  EXPECT_EQ(Signal(1, content, placed), 1);
  EXPECT_EQ(SetTagCommands(), before + 1);
  EXPECT_EQ(Tag(frame, "QuorvaneMediaID"), PMString(""));
}

TEST_F(ReplaceResponderTest, AnItemUnderAGroupChangesNoTag) {
  const UIDRef frame = GraphicFrame();
  const UIDRef image = Items()->PlaceImage(frame, ImageFile());
  ASSERT_TRUE(image.IsValid());
  InterfacePtr<IPMUnknown> content(image, kIPMUnknownIID);
  const size_t before = SetTagCommands();

  // A group holds the item: the group is no image frame, whatever its tags.
  const UIDRef a = Rectangle(), b = Rectangle(300, 100, 400, 150);
  const UIDRef group = Items()->Group(ListOf({a, b}));
  ASSERT_TRUE(group.IsValid());
  TagAll(group, "");
  EXPECT_EQ(Signal(1, content, UIDList(a)), 1);
  EXPECT_EQ(SetTagCommands(), before);
  EXPECT_EQ(Tag(group, "QuorvaneMediaID"), PMString("media-3"));
  EXPECT_EQ(Tag(group, "ItemReferenceID"), PMString("ref-4"));
}

TEST_F(ReplaceResponderTest, ProviderOffersTheReplaceServiceOnly) {
  InterfacePtr<IK2ServiceProvider> provider(
      static_cast<IK2ServiceProvider*>(::CreateObject(kMTReplaceResponderBoss, kServiceProviderIID)));
  ASSERT_TRUE(provider);
  EXPECT_EQ(provider->GetServiceID(), kReplaceSignal);
  K2Vector<ServiceID> ids;
  ids.push_back(ServiceID(7));
  provider->GetServiceIDs(ids);
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(ids[0], ServiceID(7));
  EXPECT_EQ(ids[1], kReplaceSignal);
  PMString name;
  provider->GetName(&name);
  EXPECT_EQ(name, PMString("Replace Responder Service"));
  EXPECT_TRUE(name.IsTranslatable());
  EXPECT_FALSE(provider->IsDefaultServiceProvider());
  EXPECT_TRUE(provider->HasMultipleIDs());
}

}  // namespace
