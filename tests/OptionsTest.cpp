// The option store: key order, KeyAt, stream format and merge, the keys kept out of the stream.
#include <utility>
#include <vector>

#include "FolionetTest.h"
#include "IPMStream.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "host/ObjectModel.h"
#include "host/Session.h"
#include "plugin_frame/MTOptions.h"

namespace {

// Tests drive the option store on the session's workspace through its interface and compare what
// it streams with byte vectors built by hand. Write and StreamOf both yield the bytes of a memory
// stream, so a format check is one comparison; Read goes the other way and feeds such bytes to a
// store. The tests count from an empty store and share the workspace's changed flag, so a test
// about that flag clears it after its setup and before the step it judges. Stores for the reading
// tests may also come from a command boss, apart from the workspace.
class OptionsTest : public FolionetTest {
 protected:
  // The option store on the session's workspace.
  InterfacePtr<IMTOptions> Store() { return InterfacePtr<IMTOptions>(host::WorkspaceBoss(), IID_IMTOPTIONS); }
  // ReadWrite is called on the implementation class, hence the downcast. It is unchecked, so the
  // pointer must come from a boss whose IID_IMTOPTIONS is bound to MTOptions.
  static MTOptions* Impl(IMTOptions* options) { return static_cast<MTOptions*>(options); }

  static std::vector<uint8> Write(IMTOptions* options) {
    host::MemoryStream out;
    Impl(options)->ReadWrite(&out, kMTOptionsImpl);
    return out.Bytes();
  }
  // The bytes of a stream holding the given count and pairs.
  static std::vector<uint8> StreamOf(int32 count, const std::vector<std::pair<const char*, const char*>>& pairs) {
    // The count is written as given and not checked against the pairs, which lets a test build a
    // stream whose count lies.
    host::MemoryStream out;
    out.XferInt32(count);
    for (const auto& pair : pairs) {
      PMString key(pair.first);
      PMString value(pair.second);
      out.XferPMString(key);
      out.XferPMString(value);
    }
    return out.Bytes();
  }
  static void Read(IMTOptions* options, std::vector<uint8> bytes) {
    // A stream constructed from bytes is read from, while a default-constructed one is written to;
    // the same ReadWrite call serves both directions.
    host::MemoryStream in(std::move(bytes));
    Impl(options)->ReadWrite(&in, kMTOptionsImpl);
  }
};

TEST_F(OptionsTest, EmptyKeyChangesNothingAndDoesNotMarkTheStoreChanged) {
  InterfacePtr<IMTOptions> store = Store();
  ASSERT_TRUE(store);
  host::WorkspaceBoss()->ClearDirty();
  store->SetValue(PMString(""), PMString("true"));
  EXPECT_EQ(store->Count(), 0);
  EXPECT_FALSE(host::WorkspaceBoss()->IsDirty());
  // A real key must set the flag, which shows that the check before it did not pass merely because
  // the flag never changes.
  store->SetValue(PMString("UseHighRes"), PMString("true"));
  EXPECT_TRUE(host::WorkspaceBoss()->IsDirty());
}

TEST_F(OptionsTest, SettingAKeyAgainReplacesItsValue) {
  InterfacePtr<IMTOptions> store = Store();
  store->SetValue(PMString("UseHighRes"), PMString("true"));
  store->SetValue(PMString("UseHighRes"), PMString("false"));
  EXPECT_EQ(store->Count(), 1);
  EXPECT_EQ(store->GetValue(PMString("UseHighRes")), PMString("false"));
}

TEST_F(OptionsTest, UnsetAndEmptyValuesReadAsEmpty) {
  InterfacePtr<IMTOptions> store = Store();
  store->SetValue(PMString("URL"), PMString(""));
  // The key counts although its value is empty, so only Count tells it from a key that was never
  // set; GetValue answers the same for both.
  EXPECT_EQ(store->Count(), 1);
  EXPECT_TRUE(store->GetValue(PMString("URL")).IsEmpty());
  EXPECT_TRUE(store->GetValue(PMString("Username")).IsEmpty());
}

TEST_F(OptionsTest, KeyAtCountsInKeyOrderAndFallsBackToTheFirstKey) {
  InterfacePtr<IMTOptions> store = Store();
  EXPECT_TRUE(store->KeyAt(0).IsEmpty());
  store->SetValue(PMString("Username"), PMString("anna"));
  store->SetValue(PMString("URL"), PMString("http://localhost/"));
  store->SetValue(PMString("LanguageIndex"), PMString("0"));
  // The keys were set in the reverse of their order. With three keys the valid indexes are 0 to 2,
  // so 3 is the first one past the end; it, -1 and 1000 all give the key at 0.
  const std::pair<int32, const char*> table[] = {
      {0, "LanguageIndex"}, {1, "URL"}, {2, "Username"}, {3, "LanguageIndex"}, {-1, "LanguageIndex"},
      {1000, "LanguageIndex"},
  };
  for (const auto& row : table) EXPECT_EQ(store->KeyAt(row.first), PMString(row.second)) << "index " << row.first;
}

TEST_F(OptionsTest, StreamHoldsTheCountThenKeysAndValuesInKeyOrder) {
  InterfacePtr<IMTOptions> store = Store();
  store->SetValue(PMString("URL"), PMString(""));
  store->SetValue(PMString("LanguageIndex"), PMString("0"));
  EXPECT_EQ(Write(store), StreamOf(2, {{"LanguageIndex", "0"}, {"URL", ""}}));
}

TEST_F(OptionsTest, ReadingMergesIntoTheStoreWithoutMarkingItChanged) {
  InterfacePtr<IMTOptions> store = Store();
  store->SetValue(PMString("LanguageIndex"), PMString("3"));
  store->SetValue(PMString("Username"), PMString("anna"));
  // The two SetValue calls above mark the workspace changed, so the flag is cleared here to leave
  // the read as the only thing judged.
  host::WorkspaceBoss()->ClearDirty();
  Read(store, StreamOf(2, {{"LanguageIndex", "0"}, {"URL", ""}}));
  // Two keys held and two read, with LanguageIndex in both, make three: its value 3 becomes 0, URL
  // is added between the others, and Username stays.
  EXPECT_EQ(store->Count(), 3);
  EXPECT_EQ(store->GetValue(PMString("LanguageIndex")), PMString("0"));
  EXPECT_EQ(store->KeyAt(1), PMString("URL"));
  EXPECT_EQ(store->GetValue(PMString("Username")), PMString("anna"));
  EXPECT_FALSE(host::WorkspaceBoss()->IsDirty());
}

TEST_F(OptionsTest, TheWorkspaceStreamsTheStoreThroughItsRegisteredPersistence) {
  InterfacePtr<IMTOptions> store = Store();
  store->SetValue(PMString("cpItemID"), PMString("item-7"));
  host::MemoryStream out;
  host::WorkspaceBoss()->ReadWrite(&out);
  // The workspace adds nothing of its own around the store's bytes: a count of 1 and the one pair
  // are the whole stream.
  EXPECT_EQ(out.Bytes(), StreamOf(1, {{"cpItemID", "item-7"}}));
}

// The log-in password is never kept, and neither it nor the session cookies are written to the
// workspace's stream; a stream that holds them (written by an older version) does not bring them back.
TEST_F(OptionsTest, PasswordIsNeverKeptAndSessionKeysStayOutOfTheStream) {
  InterfacePtr<IMTOptions> store = Store();
  store->SetValue(PMString("Password"), PMString("secret"));
  store->SetValue(PMString("CookiesCollection"), PMString("SESSION|abc|/|localhost,"));
  store->SetValue(PMString("Username"), PMString("anna"));
  // The password is already gone on reading it back, before any streaming, whereas the cookies
  // stay readable in memory and are left out only on writing.
  EXPECT_TRUE(store->GetValue(PMString("Password")).IsEmpty());
  EXPECT_EQ(store->GetValue(PMString("CookiesCollection")), PMString("SESSION|abc|/|localhost,"));
  // The count must be that of the pairs written, 1, and not of the 2 keys the store holds, or a
  // reader would look for a pair that is not there.
  EXPECT_EQ(Write(store), StreamOf(1, {{"Username", "anna"}}));

  // A separate store that starts empty, so whatever it holds after the read came from the stream.
  InterfacePtr<IMTOptions> other(static_cast<IMTOptions*>(::CreateObject(kMTChangeOptionsCmdBoss, IID_IMTOPTIONS)));
  ASSERT_TRUE(other);
  // The two refused pairs come first and must still be read through, or Username behind them would
  // not be reached.
  Read(other, StreamOf(3, {{"CookiesCollection", "old|1|/|h,"}, {"Password", "old"}, {"Username", "bob"}}));
  EXPECT_EQ(other->Count(), 1);
  EXPECT_EQ(other->GetValue(PMString("Username")), PMString("bob"));
}

// A corrupt stream ends the read at the first failed transfer: no loop over a huge count, no
// pair made of half-read data.
TEST_F(OptionsTest, CorruptStreamsStopAtTheFailure) {
  struct Row {
    const char* what;
    std::vector<uint8> bytes;
    int32 pairsRead;
  };
  std::vector<uint8> truncated = StreamOf(2, {{"LanguageIndex", "0"}, {"URL", "http://localhost/"}});
  // The last three bytes belong to the second value, so the count, the first pair and the second
  // key remain whole.
  truncated.resize(truncated.size() - 3);
  // A count of -5 reads nothing though a pair follows. The huge count reads its one pair, then
  // fails on the next key and stops there instead of trying two billion times.
  const Row rows[] = {
      {"negative count", StreamOf(-5, {{"LanguageIndex", "0"}}), 0},
      {"huge count", StreamOf(0x7FFFFFFF, {{"LanguageIndex", "0"}}), 1},
      {"value cut short", truncated, 1},
      {"no count", {}, 0},
  };
  for (const Row& row : rows) {
    // A new store for each row, so pairs from one stream cannot add to the next row's count.
    InterfacePtr<IMTOptions> data(static_cast<IMTOptions*>(::CreateObject(kMTChangeOptionsCmdBoss, IID_IMTOPTIONS)));
    ASSERT_TRUE(data);
    Read(data, row.bytes);
    EXPECT_EQ(data->Count(), row.pairsRead) << row.what;
    if (row.pairsRead == 1) {
      EXPECT_EQ(data->GetValue(PMString("LanguageIndex")), PMString("0")) << row.what;
    }
  }
}

}  // namespace
