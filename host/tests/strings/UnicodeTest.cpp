// Transcoding between the host strings (UTF-16) and std::wstring (UTF-32 here) and UTF-8.
#include <gtest/gtest.h>

#include "PMString.h"
#include "host/Unicode.h"
#include "WideString.h"

namespace {

// "Grüße €" and U+1D11E (musical G clef, outside the basic plane) with a trailing "x".
const std::u16string kUtf16 = u"Gr\u00FC\u00DFe \u20AC\xD834\xDD1Ex";
const std::wstring kUtf32 = L"Gr\u00FC\u00DFe \u20AC\U0001D11Ex";
const std::string kUtf8 = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC\xF0\x9D\x84\x9Ex";

TEST(Unicode, NonBmpCharacterRoundTripsThroughWString) {
  const PMString s{std::u16string(kUtf16)};
  EXPECT_EQ(s.CharCount(), 10);  // the clef is two UTF-16 code units
  const std::wstring w = s.GetWString();
  EXPECT_EQ(w, kUtf32);
  EXPECT_EQ(w.size(), 9u);  // and one code point
  EXPECT_EQ(PMString(w).GetUTF16(), kUtf16);
  EXPECT_EQ(WideString(w).GetUTF16(), kUtf16);
  EXPECT_EQ(WideString(w).GetWString(), kUtf32);
}

TEST(Unicode, Utf8BothWays) {
  EXPECT_EQ(PMString(kUtf8).GetUTF16(), kUtf16);
  EXPECT_EQ(PMString(std::u16string(kUtf16)).GetUTF8String(), kUtf8);
  EXPECT_EQ(WideString(kUtf8.c_str()).GetUTF8String(), kUtf8);
}

// Unpaired surrogates cannot be written as UTF-32 or UTF-8: each becomes U+FFFD, and the rest of
// the text is kept.
TEST(Unicode, UnpairedSurrogatesBecomeReplacementCharacters) {
  const std::u16string lonely{u'a', char16_t(0xD800), u'b', char16_t(0xDC00), char16_t(0xD834)};
  EXPECT_EQ(PMString(lonely).GetWString(), std::wstring(L"a\uFFFDb\uFFFD\uFFFD"));
  EXPECT_EQ(PMString(lonely).GetUTF8String(), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD");
  // A low surrogate before a high one is not a pair.
  const std::u16string reversed{char16_t(0xDD1E), char16_t(0xD834)};
  EXPECT_EQ(PMString(reversed).GetWString(), std::wstring(L"\uFFFD\uFFFD"));
}

// A text of ASCII alone, or one that leaves ASCII only after a while, gives the same bytes as it
// did character by character.
TEST(Unicode, AsciiTextAndAsciiLeadsNarrowAsTheyStand) {
  EXPECT_EQ(host::Utf16ToUtf8(u""), "");
  EXPECT_EQ(host::Utf16ToUtf8(u"/tmp/pictures/picture-7.png"), "/tmp/pictures/picture-7.png");
  EXPECT_EQ(host::Utf16ToUtf8(u"\x7F\x01"), "\x7F\x01");
  EXPECT_EQ(host::Utf16ToUtf8(std::u16string(1000, u'a') + u"\u00E9" + u"z"), std::string(1000, 'a') + "\xC3\xA9z");
  const std::u16string leadThenLonely{u'/', u'x', char16_t(0xDC00), u'y', char16_t(0xD834), char16_t(0xDD1E)};
  EXPECT_EQ(host::Utf16ToUtf8(leadThenLonely), "/x\xEF\xBF\xBDy\xF0\x9D\x84\x9E");
}

TEST(Unicode, SurrogateAndOutOfRangeCodePointsInWStringBecomeReplacementCharacters) {
  std::wstring w = L"a";
  w.push_back(static_cast<wchar_t>(0xD800));
  w.push_back(static_cast<wchar_t>(0x110000));
  w.push_back(L'z');
  EXPECT_EQ(PMString(w).GetUTF16(), std::u16string(u"a\uFFFD\uFFFDz"));
}

TEST(Unicode, MalformedUtf8BytesBecomeReplacementCharacters) {
  // A lone continuation byte, an overlong "/", a cut-off three-byte sequence, an encoded surrogate.
  EXPECT_EQ(PMString(std::string("a\x80" "b")).GetUTF16(), std::u16string(u"a\uFFFDb"));
  EXPECT_EQ(PMString(std::string("\xC0\xAF")).GetUTF16(), std::u16string(u"\uFFFD\uFFFD"));
  EXPECT_EQ(PMString(std::string("\xE2\x82")).GetUTF16(), std::u16string(u"\uFFFD\uFFFD"));
  EXPECT_EQ(PMString(std::string("\xED\xA0\x80")).GetUTF16(),
            std::u16string(u"\uFFFD\uFFFD\uFFFD"));
}

TEST(Unicode, WideStringAppendsCodePointsAsSurrogatePairs) {
  WideString w("x");
  w.Append(U'\U0001D11E');
  w.Append(U'\u00E9');
  EXPECT_EQ(w.GetUTF16(), std::u16string(u"x\xD834\xDD1E\u00E9"));
}

// Appending UTF-8 to a string gives the units Utf8ToUtf16 gives, after what the string held,
// however the text is cut into pieces; malformed bytes become replacement characters there too.
TEST(Unicode, Utf8AppendedGivesTheUnitsOfTheWholeConversion) {
  struct Case {
    std::string utf8;
    std::u16string units;
  };
  const std::vector<Case> cases = {
      {"", u""},
      {"plain ascii", u"plain ascii"},
      {kUtf8, kUtf16},
      {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
      {"a\xFF" "b", u"a\xFFFD" "b"},
      {"\xC3", u"\xFFFD"},
      {"\xE2\x82", u"\xFFFD\xFFFD"},
      {"\xED\xA0\x80", u"\xFFFD\xFFFD\xFFFD"},  // an encoded surrogate
      {"\xC0\xAF", u"\xFFFD\xFFFD"},           // an overlong form
      {std::string("nul\0in", 6), std::u16string(u"nul\0in", 6)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host::Utf8ToUtf16(c.utf8), c.units) << c.utf8;
    std::u16string text = u"before ";
    host::AppendUtf8ToUtf16(text, c.utf8);
    EXPECT_EQ(text, u"before " + c.units) << c.utf8;
  }
  // All the texts appended one after another to one string: their units in order.
  std::string whole;
  std::u16string expected, appended;
  for (int round = 0; round < 50; ++round)
    for (const Case& c : cases) {
      whole += c.utf8;
      expected += c.units;
      host::AppendUtf8ToUtf16(appended, c.utf8);
    }
  EXPECT_EQ(appended, expected);
  EXPECT_EQ(host::Utf8ToUtf16("x" + std::string(1000, 'a') + "\xC3\xA9"), u"x" + std::u16string(1000, u'a') + u"\u00E9");
}

}  // namespace
