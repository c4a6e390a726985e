/*
 * Writes values to a memory stream, reads its bytes back through a second one and compares the
 * results. The same Xfer calls serve both directions, so a reader must make them in the order of
 * the writer. The tests also cover a stream cut short and a boss object that streams its own
 * implementations.
 */
#include "HostTest.h"
#include "IDataBase.h"
#include "IPMStream.h"
#include "InterfacePtr.h"
#include "PMString.h"
#include "TestImplementations.h"
#include "WideString.h"

using namespace coretest;

class StreamTest : public host::HostTest {};

TEST_F(StreamTest, NumbersAndStringsReadBackAsWritten) {
  host::MemoryStream out;
  int16 small = -2;
  int32 big = 0x12345678;
  PMString text("K\u00e9y \U0001F600");
  WideString wide("wide");
  PMString empty;
  out.XferInt16(small);
  out.XferInt32(big);
  out.XferPMString(text);
  out.XferWideString(wide);
  out.XferPMString(empty);
  // A string takes a 4-byte count plus 2 bytes per UTF-16 unit. The emoji needs two units, so text
  // has 6 and the total is 2 + 4 + 16 + 12 + 4 = 38.
  EXPECT_EQ(out.Bytes().size(), 2u + 4u + (4u + 2u * 6u) + (4u + 2u * 4u) + 4u);

  host::MemoryStream in(out.Bytes());
  int16 small2 = 0;
  int32 big2 = 0;
  // Starts as "old" so that reading an empty string has to clear it.
  PMString text2("old"), empty2("old");
  WideString wide2;
  in.XferInt16(small2);
  in.XferInt32(big2);
  in.XferPMString(text2);
  in.XferWideString(wide2);
  in.XferPMString(empty2);
  EXPECT_EQ(small2, -2);
  EXPECT_EQ(big2, 0x12345678);
  EXPECT_EQ(text2, text);
  EXPECT_EQ(wide2, wide);
  EXPECT_TRUE(empty2.IsEmpty());
  EXPECT_FALSE(in.HasFailed());
  EXPECT_EQ(in.Position(), out.Bytes().size());
}

TEST_F(StreamTest, DamagedStreamFailsInsteadOfReadingBeyondItsEnd) {
  host::MemoryStream out;
  int32 hugeCount = 1000000;
  out.XferInt32(hugeCount);  // a string count with no text after it
  host::MemoryStream in(out.Bytes());
  PMString text("old");
  in.XferPMString(text);
  EXPECT_TRUE(in.HasFailed());
  EXPECT_TRUE(text.IsEmpty());
  int32 after = 7;
  // Once failed, the stream gives zero and does not leave the 7 in place.
  in.XferInt32(after);
  EXPECT_EQ(after, 0);
}

TEST_F(StreamTest, ObjectStreamsItsPersistentImplementations) {
  RegisterTestClasses();
  IDataBase db("doc");
  UID source = db.NewUID(kBigThingBoss);
  UID target = db.NewUID(kBigThingBoss);
  InterfacePtr<ICounter>(UIDRef(&db, source), kCounterIID)->Set(31);
  host::MemoryStream out;
  db.GetBoss(source)->ReadWrite(&out);
  EXPECT_EQ(out.Bytes().size(), 4u);  // the counter only: the label is not persistent

  host::MemoryStream in(out.Bytes());
  db.GetBoss(target)->ReadWrite(&in);
  EXPECT_EQ(InterfacePtr<ICounter>(UIDRef(&db, target), kCounterIID)->Get(), 31);
}
