// Streams of the plug-in's persistent implementations other than the option store: the object
// data and the control views, each through the function its registration names.
#include <vector>

#include "FolionetTest.h"
#include "IPMStream.h"
#include "InterfacePtr.h"
#include "host/ObjectModel.h"
#include "host/Session.h"
#include "plugin_frame/IMTObjectData.h"

namespace {

// Checks how the object data is streamed and when it marks its boss changed. The streaming
// function is looked up in the current session's registration records and called directly on the
// object, so the test covers what the plug-in registered.
class PersistenceTest : public FolionetTest {
 protected:
  // Null both when nothing is registered under the id and when the implementation was registered
  // without a streaming function; callers must check before calling.
  static ReadWriteImplFunc ReadWriteOf(ImplementationID implementation) {
    const host::RegistrationRecord* record = host::CurrentObjectModel()->FindImplementation(implementation);
    return record ? record->readWrite : nullptr;
  }
};

TEST_F(PersistenceTest, ObjectDataStreamsVersionOneThenItsText) {
  InterfacePtr<IMTObjectData> data(static_cast<IMTObjectData*>(::CreateObject(kMTObjectDataBoss, IID_IMTOBJECTDATA)));
  ASSERT_TRUE(data);
  data->Set(WideString(PMString("item-17")));
  ReadWriteImplFunc readWrite = ReadWriteOf(kMTObjectDataPersistImpl);
  ASSERT_NE(readWrite, nullptr);

  host::MemoryStream out;
  readWrite(data, &out, kMTObjectDataPersistImpl);
  // The expected bytes come from the same transfer calls, so the test fixes the order and types of
  // the fields, not how the stream encodes them.
  host::MemoryStream expected;
  int16 version = 1;
  WideString text(PMString("item-17"));
  expected.XferInt16(version);
  expected.XferWideString(text);
  EXPECT_EQ(out.Bytes(), expected.Bytes());

  // A reader takes the text whatever the version says.
  host::MemoryStream other;
  // Version 7 differs from the 1 that is written, yet the new text must replace item-17.
  int16 otherVersion = 7;
  WideString otherText(PMString("item-18"));
  other.XferInt16(otherVersion);
  other.XferWideString(otherText);
  host::MemoryStream in(other.Bytes());
  readWrite(data, &in, kMTObjectDataPersistImpl);
  EXPECT_EQ(data->Get(), otherText);
}

TEST_F(PersistenceTest, ObjectDataIsMarkedChangedOnlyByANewValue) {
  InterfacePtr<IMTObjectData> data(static_cast<IMTObjectData*>(::CreateObject(kMTObjectDataBoss, IID_IMTOBJECTDATA)));
  ASSERT_TRUE(data);
  host::Boss* boss = host::BossOf(data);
  // A new object's text is already empty, so setting an empty one is no change and leaves the flag
  // alone.
  data->Set(WideString());
  EXPECT_FALSE(boss->IsDirty());
  data->Set(WideString(PMString("x")));
  EXPECT_TRUE(boss->IsDirty());
}

}  // namespace
