// The host string's editing, searching, comparing, number and translation behaviour.
#include <gtest/gtest.h>

#include <cmath>

#include "IPMStream.h"
#include "PMString.h"
#include "StringNumeric.h"
#include "WideString.h"
#include "host/StringTable.h"

namespace {

// Exercises the host string classes through their public calls and compares the results with
// literal texts. PMString is first edited, searched and compared in place. Numbers then go into
// text and back by two routes: the lenient GetAsNumber and GetAsDouble, which read a leading
// number, and the strict stringnumeric functions, which refuse the text as a whole. A stream round
// trip follows. The Translation tests come last; they share one global translation table, which
// the fixture empties after each test.
TEST(PMString, SearchAndEdit) {
  PMString s("host/path/x");
  EXPECT_EQ(s.IndexOf("/"), 4);
  EXPECT_EQ(s.IndexOf('/', 5), 9);
  EXPECT_EQ(s.LastIndexOf("/"), 9);
  // The backward search starts at index 8, so the slash at 9 lies beyond it and the one at 4 is
  // found.
  EXPECT_EQ(s.LastIndexOf('/', 8), 4);
  EXPECT_EQ(s.IndexOf("zz"), -1);
  EXPECT_EQ(s.IndexOf("/", 50), -1);
  EXPECT_EQ(s.Substring(5, 4), PMString("path"));
  EXPECT_EQ(s.Substring(5), PMString("path/x"));
  EXPECT_EQ(s.Substring(11), PMString(""));  // at the end: empty
  EXPECT_EQ(s.Substring(3, 100), PMString("t/path/x"));

  // The arguments are position and count: five units from index 4 are "/path", which leaves
  // "host/x".
  s.Remove(4, 5);
  EXPECT_EQ(s, PMString("host/x"));
  s.Insert("ed", 4);
  EXPECT_EQ(s, PMString("hosted/x"));
  // Only one unit is left from index 7 on, so a count of 10 is cut to the end of the string.
  s.Remove(7, 10);
  EXPECT_EQ(s, PMString("hosted/"));
  s.Append("a").Append(u'|');
  EXPECT_EQ(s, PMString("hosted/a|"));
}

TEST(PMString, LowerCaseAndComparisonWithoutCase) {
  PMString s("HTTP://Sérveur/ÄÖ");
  s.ToLower();
  EXPECT_EQ(s, PMString("http://sérveur/äö"));
  EXPECT_EQ(PMString("P_Page").Compare(kFalse, "p_page"), 0);
  EXPECT_NE(PMString("P_Page").Compare(kTrue, "p_page"), 0);
  EXPECT_LT(PMString("abc").Compare(kTrue, "abd"), 0);
  // When one text is the beginning of the other, the longer one sorts after it.
  EXPECT_GT(PMString("abcd").Compare(kTrue, "abc"), 0);
  WideString w("True");
  w.ToLower();
  EXPECT_EQ(w, WideString("true"));
  EXPECT_EQ(WideString("False").Compare(kFalse, "false"), 0);
}

TEST(PMString, StripWhiteSpace) {
  struct Case {
    PMString::WhiteSpaceType type;
    const char* expected;
  } cases[] = {{PMString::kLeadingWhiteSpace, "a b \r\n"},
               {PMString::kTrailingWhiteSpace, " \t a b"},
               {PMString::kLeadingAndTrailingWhiteSpace, "a b"},
               {PMString::kAllWhiteSpace, "ab"}};
  for (const Case& c : cases) {
    // Built anew for each case, because StripWhiteSpace edits the string in place.
    PMString s(" \t a b \r\n");
    s.StripWhiteSpace(c.type);
    EXPECT_EQ(s, PMString(c.expected)) << c.type;
  }
}

TEST(PMString, AppendNumber) {
  // Precision -1 writes as many digits as the value needs to read back. Otherwise it is the most
  // digits after the point: 1.23456 at 3 gives 1.235. Zeros are padded only on request, so 1.5
  // gives 1.500 but 2.0 at 2 gives "+2" with the plus flag. A value that rounds to zero loses its
  // sign, as -0.0001 at 2 does.
  struct Case {
    double value;
    int32 precision;
    bool16 zeros;
    bool16 plus;
    const char* expected;
  } cases[] = {
      {209.99999999999997, -1, kFalse, kFalse, "209.99999999999997"},
      {12.5, -1, kFalse, kFalse, "12.5"},
      {3.0, -1, kFalse, kFalse, "3"},
      {0.1, -1, kFalse, kFalse, "0.1"},
      {1.23456, 3, kFalse, kFalse, "1.235"},
      {1.5, 3, kTrue, kFalse, "1.500"},
      {2.0, 2, kFalse, kTrue, "+2"},
      {-0.0001, 2, kFalse, kFalse, "0"},
      {-7.25, -1, kFalse, kFalse, "-7.25"},
  };
  for (const Case& c : cases) {
    PMString s("v=");
    s.AppendNumber(c.value, c.precision, c.zeros, c.plus);
    EXPECT_EQ(s.GetUTF8String(), std::string("v=") + c.expected) << c.value;
  }
  PMString n;
  // The integer and the real number are appended with nothing between them: "-42" and "0.5" join
  // to "-420.5".
  n.AppendNumber(-42);
  n.AppendNumber(PMReal(0.5));
  EXPECT_EQ(n, PMString("-420.5"));
}

TEST(PMString, DefaultPrecisionReadsBackToTheSameValue) {
  for (double v : {1.0 / 3.0, 595.2755905511812, 1e-7, 123456789.125}) {
    PMString s;
    s.AppendNumber(v);
    // Compared exactly and not within a tolerance, since the default precision has to bring back
    // the same double.
    EXPECT_EQ(s.GetAsDouble(), v) << s.GetUTF8String();
  }
}

TEST(PMString, GetAsNumberAndGetAsDouble) {
  int32 error = -5;
  // Leading space is skipped and reading stops at the first character that cannot belong to the
  // number, so "-3|x" gives -3 and "12.5" gives 12. Without any digit the result is 0 with
  // kFailure.
  EXPECT_EQ(PMString(" 42").GetAsNumber(&error), 42);
  EXPECT_EQ(error, kSuccess);
  EXPECT_EQ(PMString("-3|x").GetAsNumber(&error), -3);
  EXPECT_EQ(PMString("12.5").GetAsNumber(), 12);
  EXPECT_EQ(PMString("abc").GetAsNumber(&error), 0);
  EXPECT_EQ(error, kFailure);
  EXPECT_EQ(PMString("").GetAsNumber(&error), 0);
  EXPECT_EQ(error, kFailure);
  // A number too large for int32 is held at the largest int32 instead of wrapping.
  EXPECT_EQ(PMString("99999999999").GetAsNumber(), 2147483647);

  EXPECT_DOUBLE_EQ(PMString("12.75").GetAsDouble(&error), 12.75);
  EXPECT_EQ(error, kSuccess);
  EXPECT_DOUBLE_EQ(PMString("-.5mm").GetAsDouble(), -0.5);
  EXPECT_DOUBLE_EQ(PMString("1.5e3").GetAsDouble(), 1500.0);
  // An "e" without digits after it is not part of the number, so the 7 before it still counts.
  EXPECT_DOUBLE_EQ(PMString("7e").GetAsDouble(), 7.0);
  EXPECT_EQ(PMString("x1").GetAsDouble(&error), 0.0);
  EXPECT_EQ(error, kFailure);
  EXPECT_EQ(PMString(".").GetAsDouble(&error), 0.0);
  EXPECT_EQ(error, kFailure);
}

// Text that is no number leaves the caller's value untouched and reports kFailure.
TEST(StringNumeric, FromString) {
  int32 i = 7;
  EXPECT_EQ(stringnumeric::FromString(WideString(" -12 "), i), kSuccess);
  EXPECT_EQ(i, -12);
  // Unlike GetAsNumber, trailing text is refused here, and so are a fraction for an integer and
  // 2147483648, one more than int32 holds.
  for (const char* bad : {"", "abc", "12abc", "12.5", "2147483648", "-", "1 2"}) {
    i = 7;
    EXPECT_EQ(stringnumeric::FromString(WideString(bad), i), kFailure) << bad;
    EXPECT_EQ(i, 7) << bad;
  }
  int16 s = 3;
  EXPECT_EQ(stringnumeric::FromString(WideString("-32768"), s), kSuccess);
  EXPECT_EQ(s, -32768);
  // The range checked is that of the target type: 32768 would fit an int32 but is one too many for
  // int16.
  EXPECT_EQ(stringnumeric::FromString(WideString("32768"), s), kFailure);
  EXPECT_EQ(s, -32768);

  PMReal r = 4.0;
  EXPECT_EQ(stringnumeric::FromString(WideString("2.5e1"), r, 15), kSuccess);
  EXPECT_EQ(ToDouble(r), 25.0);
  EXPECT_EQ(stringnumeric::FromString(WideString("0.123456"), r, 2), kSuccess);
  EXPECT_EQ(ToDouble(r), 0.12);
  r = 4.0;
  EXPECT_EQ(stringnumeric::FromString(WideString("10 mm"), r, 15), kFailure);
  EXPECT_EQ(ToDouble(r), 4.0);
}

// A real read with a precision is the number its text rounded to that many digits reads as: the
// same for whole numbers and short binary fractions, which need no rounding, as for the rest.
TEST(StringNumeric, FromStringRoundsToThePrecision) {
  struct Row {
    const char* text;
    int32 precision;
    double value;
  };
  // 9007199254740993 is 2^53 + 1, which no double can hold, so its neighbour 9007199254740992 is
  // expected. 0.0000000000000001 has its first digit in the sixteenth place and vanishes at 15
  // digits.
  const Row rows[] = {
      {"105", 15, 105.0},
      {"-80", 15, -80.0},
      {"12.5", 15, 12.5},
      {"0.375", 15, 0.375},
      {"2.25", 2, 2.25},
      {"0.1", 15, 0.1},
      {"1234.567890123", 15, 1234.567890123},
      {"0.1234567890123456789", 15, 0.123456789012346},
      {"0.0000000000000001", 15, 0.0},
      {"3.14159", 2, 3.14},
      {"7", 0, 7.0},
      {"9007199254740993", 15, 9007199254740992.0},
      {"1e300", 15, 1e300},
      {"-1e-300", 15, 0.0},
      {"0.1234567890123456789", -1, 0.1234567890123456789},
  };
  for (const Row& row : rows) {
    PMReal r = 4.0;
    EXPECT_EQ(stringnumeric::FromString(WideString(row.text), r, row.precision), kSuccess) << row.text;
    EXPECT_EQ(ToDouble(r), row.value) << row.text << " precision " << row.precision;
  }
  // A zero read with a precision carries no sign, as its text has none; without rounding the
  // sign stays.
  for (const char* zero : {"-0", "-0.0", "-0.00000000000000001"}) {
    PMReal r = 4.0;
    ASSERT_EQ(stringnumeric::FromString(WideString(zero), r, 15), kSuccess) << zero;
    EXPECT_EQ(ToDouble(r), 0.0) << zero;
    // Negative zero compares equal to zero, so only signbit can tell whether the sign was dropped.
    EXPECT_FALSE(std::signbit(ToDouble(r))) << zero;
  }
  PMReal kept = 4.0;
  ASSERT_EQ(stringnumeric::FromString(WideString("-0"), kept, -1), kSuccess);
  EXPECT_TRUE(std::signbit(ToDouble(kept)));
}

TEST(StringNumeric, ToStringReadsBack) {
  EXPECT_EQ(stringnumeric::ToString(3.0, 0), WideString("3"));
  EXPECT_EQ(stringnumeric::ToString(-2.6, 0), WideString("-3"));
  EXPECT_EQ(stringnumeric::ToString(0.1, 15), WideString("0.1"));
  PMReal back;
  const double v = 1234.567890123;
  ASSERT_EQ(stringnumeric::FromString(stringnumeric::ToString(v, 15), back, 15), kSuccess);
  EXPECT_EQ(ToDouble(back), v);
}

TEST(PMString, ReadWriteRoundTripsThroughAStream) {
  PMString id(u"item \xD834\xDD1E 7");
  WideString xml("<a>\u00E9</a>");
  host::MemoryStream out;
  id.ReadWrite(&out);
  xml.ReadWrite(&out);
  // The strings carry no names in the stream, so they must be read in the order in which they were
  // written.
  host::MemoryStream in(out.Bytes());
  PMString idBack("old");
  WideString xmlBack("old");
  idBack.ReadWrite(&in);
  xmlBack.ReadWrite(&in);
  EXPECT_FALSE(in.HasFailed());
  EXPECT_EQ(idBack, id);
  EXPECT_EQ(xmlBack, xml);
}

class Translation : public ::testing::Test {
 protected:
  void TearDown() override { host::ClearTranslations(); }
};

TEST_F(Translation, KeyMapsToItselfUntilTheTableHoldsIt) {
  PMString s("0x149700kMTOwnedBy");
  s.Translate();
  EXPECT_EQ(s, PMString("0x149700kMTOwnedBy"));
  // The flag says that Translate has run on a key, not that the table held an entry.
  EXPECT_TRUE(s.HasTranslated());

  host::SetTranslation("0x149700kMTOwnedBy", "Owned by");
  PMString t("0x149700kMTOwnedBy");
  t.Translate();
  EXPECT_EQ(t, PMString("Owned by"));
  t.Translate();  // once only: the translation is not taken as a key again
  EXPECT_EQ(t, PMString("Owned by"));
}

TEST_F(Translation, NotTranslatableTextIsKeptAndSetKeyMakesAKey) {
  host::SetTranslation("Name", "Translated name");
  // With kFalse the text is no key, so Translate passes it by although the table holds "Name".
  PMString s("Name", kFalse);
  s.Translate();
  EXPECT_EQ(s, PMString("Name"));
  EXPECT_FALSE(s.HasTranslated());
  s.SetKey("Name");
  s.Translate();
  EXPECT_EQ(s, PMString("Translated name"));
}

TEST_F(Translation, ParametersGoIntoTheTranslatedText) {
  host::SetTranslation("0x149700kDeleteSelectedItemStringKey", "Delete ^1 (^2)?");
  PMString s("0x149700kDeleteSelectedItemStringKey");
  s.Translate();
  // The text is searched once: ^1 becomes "Page ^2", and the ^2 inside it stays while the
  // template's own ^2 becomes "x".
  StringUtils::ReplaceStringParameters(&s, "Page ^2", "x");
  EXPECT_EQ(s, PMString("Delete Page ^2 (x)?"));  // inserted text is not searched again
  EXPECT_TRUE(s.HasTranslated());
  PMString missing("a^1b^7^");
  // With no parameters given, ^1 is replaced by nothing, while ^7 and the lone ^ at the end are
  // kept as text.
  StringUtils::ReplaceStringParameters(&missing);
  EXPECT_EQ(missing, PMString("ab^7^"));
}

}  // namespace
