// Transcoding between the host strings (UTF-16) and std::wstring (UTF-32 here) and UTF-8.
#include <gtest/gtest.h>

#include "PMString.h"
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

}  // namespace
