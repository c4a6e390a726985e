// UIDList keeps up to kInlineUIDs items inside the object and the rest on the heap. These tests
// run every operation on lists on both sides of that boundary and check each answer against a
// plain vector of the expected UIDs; under the sanitizers a lost heap block, a double free or a
// read of a freed one fails the run.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "UIDList.h"

namespace {

// Lists only compare and hand back database pointers, so two distinct addresses serve as two
// databases.
alignas(8) char gDatabaseA[8];
alignas(8) char gDatabaseB[8];
IDataBase* const kDBA = reinterpret_cast<IDataBase*>(gDatabaseA);
IDataBase* const kDBB = reinterpret_cast<IDataBase*>(gDatabaseB);

// Sizes on both sides of the inline room: empty, inline, full, first heap size, and longer.
const std::vector<int32> kSizes = {0, 1, 2, 3, 4, 5, 17, 64};

// first, first + 1, ... (never kInvalidUID)
std::vector<uint32> Sequence(int32 count, uint32 first) {
  std::vector<uint32> uids;
  for (int32 i = 0; i < count; ++i) uids.push_back(first + static_cast<uint32>(i));
  return uids;
}

UIDList Make(IDataBase* db, const std::vector<uint32>& uids) {
  UIDList list(db);
  for (uint32 uid : uids) EXPECT_EQ(list.Append(UID(uid)), kTrue);
  return list;
}

// Every query of list answers as a list of db holding exactly want, in order.
void ExpectItems(const UIDList& list, IDataBase* db, const std::vector<uint32>& want) {
  const int32 n = static_cast<int32>(want.size());
  EXPECT_EQ(list.GetDataBase(), db);
  ASSERT_EQ(list.Length(), n);
  EXPECT_EQ(list.IsEmpty(), n == 0 ? kTrue : kFalse);
  for (int32 i = 0; i < n; ++i) {
    const UID uid(want[static_cast<size_t>(i)]);
    EXPECT_EQ(list.At(i), uid) << "index " << i;
    EXPECT_EQ(list[i], uid) << "index " << i;
    EXPECT_EQ(list.GetRef(i), UIDRef(db, uid)) << "index " << i;
    EXPECT_EQ(list.Location(uid), i) << "index " << i;
    EXPECT_EQ(list.Contains(uid), kTrue) << "index " << i;
  }
  EXPECT_EQ(list.At(-1), kInvalidUID);
  EXPECT_EQ(list.At(n), kInvalidUID);
  EXPECT_EQ(list.GetRef(-1), kInvalidUIDRef);
  EXPECT_EQ(list.GetRef(n), kInvalidUIDRef);
  EXPECT_EQ(list.Location(UID(999999)), -1);
  EXPECT_EQ(list.Contains(UID(999999)), kFalse);
}

// Appends to both lists and checks each got only its own item: catches two lists sharing one
// block after a copy or a move.
void ExpectIndependent(UIDList& a, IDataBase* dbA, std::vector<uint32> wantA, UIDList& b, IDataBase* dbB,
                       std::vector<uint32> wantB) {
  ASSERT_EQ(a.Append(UID(500001)), kTrue);
  wantA.push_back(500001);
  ASSERT_EQ(b.Append(UID(500002)), kTrue);
  wantB.push_back(500002);
  ExpectItems(a, dbA, wantA);
  ExpectItems(b, dbB, wantB);
}

TEST(UIDListTest, NewListsAnswerAsTheyWereMade) {
  ExpectItems(UIDList(), nullptr, {});
  ExpectItems(UIDList(kDBA), kDBA, {});
  ExpectItems(UIDList(UIDRef(kDBA, UID(7))), kDBA, {7});
  ExpectItems(UIDList(kInvalidUIDRef), nullptr, {});
  // A ref with a database but no object gives an empty list of that database.
  ExpectItems(UIDList(UIDRef(kDBA, kInvalidUID)), kDBA, {});
}

TEST(UIDListTest, AppendAnswersAsBeforeWhateverTheSize) {
  for (int32 n : kSizes) {
    SCOPED_TRACE(n);
    std::vector<uint32> want = Sequence(n, 10);
    UIDList list = Make(kDBA, want);
    ExpectItems(list, kDBA, want);
    EXPECT_EQ(list.Append(kInvalidUID), kFalse);
    EXPECT_EQ(list.Append(UIDRef(kDBB, UID(3))), kFalse);
    EXPECT_EQ(list.Append(kInvalidUIDRef), kFalse);
    ExpectItems(list, kDBA, want);
    EXPECT_EQ(list.Append(UIDRef(kDBA, UID(3))), kTrue);
    want.push_back(3);
    ExpectItems(list, kDBA, want);
  }
}

TEST(UIDListTest, ListWithoutDatabaseTakesTheFirstRefsDatabase) {
  UIDList list;
  EXPECT_EQ(list.Append(UID(4)), kFalse);
  ExpectItems(list, nullptr, {});
  EXPECT_EQ(list.Append(UIDRef(kDBB, UID(4))), kTrue);
  EXPECT_EQ(list.Append(UIDRef(kDBA, UID(5))), kFalse);
  for (uint32 uid = 5; uid < 12; ++uid) EXPECT_EQ(list.Append(UIDRef(kDBB, UID(uid))), kTrue);
  ExpectItems(list, kDBB, Sequence(8, 4));
}

TEST(UIDListTest, GrowsPastTheInlineRoomAndShrinksBack) {
  std::vector<uint32> want;
  UIDList list(kDBA);
  for (uint32 uid = 1; uid <= 40; ++uid) {
    ASSERT_EQ(list.Append(UID(uid)), kTrue);
    want.push_back(uid);
    ExpectItems(list, kDBA, want);
  }
  // Remove from the middle, the front and the back in turn until nothing is left.
  for (int32 step = 0; !want.empty(); ++step) {
    const int32 n = static_cast<int32>(want.size());
    const int32 index = step % 3 == 0 ? n / 2 : step % 3 == 1 ? 0 : n - 1;
    list.Remove(index);
    want.erase(want.begin() + index);
    ExpectItems(list, kDBA, want);
  }
  // Out of range removes change nothing.
  list.Remove(0);
  list.Remove(-1);
  ExpectItems(list, kDBA, {});
  // A list that once was long takes items again, across the boundary once more.
  for (uint32 uid = 100; uid < 106; ++uid) {
    ASSERT_EQ(list.Append(UID(uid)), kTrue);
    want.push_back(uid);
    ExpectItems(list, kDBA, want);
  }
  list.Remove(6);
  list.Remove(-3);
  ExpectItems(list, kDBA, want);
}

TEST(UIDListTest, RemoveEachIndexAtEverySize) {
  for (int32 n : kSizes) {
    for (int32 index = 0; index < n; ++index) {
      SCOPED_TRACE(testing::Message() << n << " items, remove " << index);
      std::vector<uint32> want = Sequence(n, 20);
      UIDList list = Make(kDBA, want);
      list.Remove(index);
      want.erase(want.begin() + index);
      ExpectItems(list, kDBA, want);
    }
  }
}

TEST(UIDListTest, ClearKeepsTheDatabaseAndTheListTakesItemsAgain) {
  for (int32 n : kSizes) {
    SCOPED_TRACE(n);
    UIDList list = Make(kDBB, Sequence(n, 30));
    list.Clear();
    ExpectItems(list, kDBB, {});
    const std::vector<uint32> want = Sequence(n + 1, 60);
    for (uint32 uid : want) ASSERT_EQ(list.Append(UID(uid)), kTrue);
    ExpectItems(list, kDBB, want);
  }
}

TEST(UIDListTest, CopyConstructionAtEverySize) {
  for (int32 n : kSizes) {
    SCOPED_TRACE(n);
    const std::vector<uint32> want = Sequence(n, 40);
    UIDList source = Make(kDBA, want);
    UIDList copy(source);
    ExpectItems(copy, kDBA, want);
    ExpectItems(source, kDBA, want);
    EXPECT_TRUE(copy == source);
    ExpectIndependent(source, kDBA, want, copy, kDBA, want);
  }
}

TEST(UIDListTest, MoveConstructionAtEverySize) {
  for (int32 n : kSizes) {
    SCOPED_TRACE(n);
    const std::vector<uint32> want = Sequence(n, 40);
    UIDList source = Make(kDBA, want);
    UIDList moved(std::move(source));
    ExpectItems(moved, kDBA, want);
    // The moved-from list keeps its database, is empty and stays usable.
    ExpectItems(source, kDBA, {});  // NOLINT(bugprone-use-after-move)
    ExpectIndependent(source, kDBA, {}, moved, kDBA, want);
  }
}

// Copy and move assignment from every size onto every size, the two lists of different databases.
TEST(UIDListTest, AssignmentBetweenEverySizeOfList) {
  for (int32 from : kSizes) {
    for (int32 to : kSizes) {
      SCOPED_TRACE(testing::Message() << from << " onto " << to);
      const std::vector<uint32> wantFrom = Sequence(from, 1000);
      const std::vector<uint32> wantTo = Sequence(to, 2000);
      {
        UIDList source = Make(kDBA, wantFrom);
        UIDList target = Make(kDBB, wantTo);
        target = source;
        ExpectItems(target, kDBA, wantFrom);
        ExpectItems(source, kDBA, wantFrom);
        EXPECT_TRUE(target == source);
        ExpectIndependent(source, kDBA, wantFrom, target, kDBA, wantFrom);
      }
      {
        UIDList source = Make(kDBA, wantFrom);
        UIDList target = Make(kDBB, wantTo);
        target = std::move(source);
        ExpectItems(target, kDBA, wantFrom);
        ExpectItems(source, kDBA, {});  // NOLINT(bugprone-use-after-move)
        ExpectIndependent(source, kDBA, {}, target, kDBA, wantFrom);
      }
    }
  }
}

TEST(UIDListTest, SelfAssignmentKeepsTheList) {
  for (int32 n : kSizes) {
    SCOPED_TRACE(n);
    const std::vector<uint32> want = Sequence(n, 70);
    UIDList list = Make(kDBA, want);
    UIDList& same = list;
    list = same;
    ExpectItems(list, kDBA, want);
    list = std::move(same);
    ExpectItems(list, kDBA, want);
    ASSERT_EQ(list.Append(UID(9)), kTrue);
    std::vector<uint32> more = want;
    more.push_back(9);
    ExpectItems(list, kDBA, more);
  }
}

TEST(UIDListTest, EqualityLooksAtDatabaseAndItemsOnly) {
  for (int32 n : kSizes) {
    SCOPED_TRACE(n);
    const std::vector<uint32> want = Sequence(n, 80);
    UIDList a = Make(kDBA, want);
    EXPECT_TRUE(a == Make(kDBA, want));
    EXPECT_FALSE(a != Make(kDBA, want));
    EXPECT_TRUE(a != Make(kDBB, want));
    std::vector<uint32> longer = want;
    longer.push_back(5);
    EXPECT_TRUE(a != Make(kDBA, longer));
    if (n > 0) {
      std::vector<uint32> changed = want;
      changed.back() = 5;
      EXPECT_TRUE(a != Make(kDBA, changed));
    }
    // A list that went to the heap and came back to n items equals one that never left.
    UIDList shrunk = Make(kDBA, Sequence(n + 10, 80));
    for (int32 i = 0; i < 10; ++i) shrunk.Remove(n);
    EXPECT_TRUE(shrunk == a);
  }
  EXPECT_TRUE(UIDList() == UIDList(kInvalidUIDRef));
  EXPECT_TRUE(UIDList() != UIDList(kDBA));
}

TEST(UIDListTest, ListsInAGrowingVectorKeepTheirItems) {
  std::vector<UIDList> lists;
  std::vector<std::vector<uint32>> wants;
  for (int32 i = 0; i < 40; ++i) {
    wants.push_back(Sequence(i % 6, static_cast<uint32>(100 * (i + 1))));
    lists.push_back(Make(i % 2 == 0 ? kDBA : kDBB, wants.back()));
  }
  for (size_t i = 0; i < lists.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectItems(lists[i], i % 2 == 0 ? kDBA : kDBB, wants[i]);
  }
  lists.erase(lists.begin(), lists.begin() + 7);
  wants.erase(wants.begin(), wants.begin() + 7);
  for (size_t i = 0; i < lists.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectItems(lists[i], (i + 7) % 2 == 0 ? kDBA : kDBB, wants[i]);
  }
}

}  // namespace
