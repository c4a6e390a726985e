// The text and number helpers, one table per rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document_helpers/StringHelpers.h"
#include "host/StringTable.h"

namespace {

std::vector<std::string> Pieces(const K2Vector<PMString>& list) {
  std::vector<std::string> out;
  for (const PMString& p : list) out.push_back(p.GetUTF8String());
  return out;
}

TEST(StringHelpersTest, SplitString) {
  struct Row {
    const char* text;
    const char* separator;
    std::vector<std::string> pieces;
  };
  const Row rows[] = {
      {"a|b|", "|", {"a", "b"}},
      {"a||b", "|", {"a", "", "b"}},
      {"|a", "|", {"", "a"}},
      {"abc", "|", {"abc"}},
      {"|", "|", {"", ""}},  // a text that is only the separator keeps it: one cut at position 0
      {"1;2;3", ";", {"1", "2", "3"}},
      {"x#y#", "#", {"x", "y"}},
      {"a|b||", "|", {"a", "b", ""}},  // only one trailing separator is dropped
  };
  for (const Row& row : rows) {
    const K2Vector<PMString> list = SplitString(row.text, row.separator);
    EXPECT_EQ(Pieces(list), row.pieces) << row.text;
    for (const PMString& p : list) EXPECT_FALSE(p.IsTranslatable()) << row.text;
  }
}

TEST(StringHelpersTest, NonTranslatableKeepsTheTextAndIsNeverLookedUp) {
  for (const char* text : {"", "Publish", "Caf\xC3\xA9.indd", "0x149700kSaveLinkedFramesTextQuestionStringKey"}) {
    const PMString fromText = NonTranslatable(text);
    EXPECT_EQ(fromText.GetUTF8String(), text);
    EXPECT_FALSE(fromText.IsTranslatable()) << text;
    const PMString fromString = NonTranslatable(PMString(text));
    EXPECT_EQ(fromString.GetUTF8String(), text);
    EXPECT_FALSE(fromString.IsTranslatable()) << text;
  }
  EXPECT_TRUE(NonTranslatable().IsEmpty());
}

TEST(StringHelpersTest, ReplaceAll) {
  struct Row {
    const char* text;
    const char* searched;
    const char* replacement;
    const char* result;
  };
  const Row rows[] = {
      {"a b c", " ", "%20", "a%20b%20c"},
      {"aab", "ab", "b", "b"},                 // a replacement's result is searched again
      {"{4711}", "{", "", "4711}"},
      {"host:8080", ":", "", "host8080"},
      {"C:\\x\\y", "\\", "\\", "C:\\x\\y"},     // equal texts: nothing changes
      {"C:\\x\\y", "\\", "/", "C:/x/y"},
      {"abc", "", "x", "abc"},                 // empty searched text: nothing changes
      // Replacements as long or longer whose repeated first-occurrence rule ends: text they
      // form is searched again from the start.
      {"aab", "ab", "ba", "baa"},
      {"abab", "ab", "ba", "bbaa"},
      {"aab", "ab", "bba", "bbbbaa"},
      {"a b", " ", "%20", "a%20b"},
      // Where the rule would not end, each occurrence is replaced once, left to right.
      {"a.b.c", ".", "..", "a..b..c"},         // the replacement holds the searched text
      {"xx", "x", "xyx", "xyxxyx"},
      {"aab", "ab", "bbaa", "abbaa"},          // forms "ab" again after every pass without holding it
      {"none", "z", "y", "none"},
      {"", "a", "b", ""},
  };
  for (const Row& row : rows) {
    PMString text(row.text);
    ReplaceAll(text, row.searched, row.replacement);
    EXPECT_EQ(text.GetUTF8String(), row.result) << row.text << " / " << row.searched;
  }
  // Occurrences that move one place per pass: 40 x 40 passes, all within the rule's bounds.
  PMString moving(std::string(40, 'a') + std::string(40, 'b'));
  ReplaceAll(moving, "ab", "ba");
  EXPECT_EQ(moving.GetUTF8String(), std::string(40, 'b') + std::string(40, 'a'));
  // The text keeps its translation flags.
  PMString key("0x149700kSome Key");
  ReplaceAll(key, " ", "");
  EXPECT_EQ(key.GetUTF8String(), "0x149700kSomeKey");
  EXPECT_TRUE(key.IsTranslatable());
  PMString runTime("a b", kFalse);
  ReplaceAll(runTime, " ", "%20");
  EXPECT_FALSE(runTime.IsTranslatable());
}

TEST(StringHelpersTest, StripPrefixOrSuffix) {
  struct Row {
    const char* text;
    const char* affix;
    bool fromStart;
    const char* text2;
    const char* affix2;
  };
  const Row rows[] = {
      {"HTTP://Server/", "http://", true, "server/", "http://"},
      {"HTTP://Server/", "https://", true, "http://server/", "https://"},
      {"Server/Path/", "/", false, "server/path/", "/"},  // the first "/" does not end the text
      {"abcABC", "ABC", false, "abcabc", "abc"},           // the first occurrence is not at the end
      {"name.XML", ".xml", false, "name", ".xml"},
      {"abc", "x", false, "abc", "x"},
      {"abc", "B", true, "abc", "b"},
  };
  for (const Row& row : rows) {
    PMString text(row.text), affix(row.affix);
    StripPrefixOrSuffix(text, affix, row.fromStart);
    EXPECT_EQ(text.GetUTF8String(), row.text2) << row.text << " / " << row.affix;
    EXPECT_EQ(affix.GetUTF8String(), row.affix2) << row.text << " / " << row.affix;
  }
}

TEST(StringHelpersTest, CutAtSeparator) {
  struct Row {
    const char* text;
    bool atFirst;
    const char* part;
  };
  const Row rows[] = {
      {"host/path/x", true, "host"}, {"host/path/x", false, "host/path"},
      {"host", true, "host"},        {"host", false, "host"},
      {"/x", true, ""},              {"/x", false, ""},
      {"x/", false, "x"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(CutAtSeparator(row.text, "/", row.atFirst).GetUTF8String(), row.part) << row.text << row.atFirst;
}

TEST(StringHelpersTest, IsNullOrEmpty) {
  struct Row {
    PMString text;
    bool result;
  };
  PMString translated("null");
  translated.Translate();
  const Row rows[] = {
      {PMString(""), true}, {PMString("null"), true}, {translated, true}, {PMString("Null"), false},
      {PMString(" "), false}, {PMString("nul"), false}, {PMString("nulll"), false},
  };
  for (const Row& row : rows) EXPECT_EQ(IsNullOrEmpty(row.text) != kFalse, row.result) << row.text.GetUTF8String();
}

TEST(StringHelpersTest, EqualWideStrings) {
  struct Row {
    const char* a;
    const char* b;
    bool caseSensitive;
    bool result;
  };
  const Row rows[] = {
      {"False", "false", false, true}, {"False", "false", true, false}, {"True", "true", false, true},
      {"ÄBC", "äbc", false, true},     {"abc", "abd", false, false},    {"", "", true, true},
      {"abc", "abcd", false, false},   {"ABCD", "abc", false, false},   {"", "a", false, false},
      {"ΑΒΓ Жук", "αβγ жук", false, true}, {"ΑΒΓ", "αβγ", true, false}, {"İ", "i", false, false},
      {"Ÿ", "ÿ", false, true},        {"Ω", "ω", false, true},         {"ℂ", "ℂ", false, true},
  };
  for (const Row& row : rows)
    EXPECT_EQ(EqualWideStrings(row.a, row.b, row.caseSensitive) != kFalse, row.result) << row.a << row.b;
}

TEST(StringHelpersTest, StripTrailingSeparator) {
  struct Row {
    const char* text;
    const char* separator;
    const char* result;
  };
  const Row rows[] = {
      {"a;b;", ";", "a;b"}, {"a;b", ";", "a;b"}, {";", ";", ";"}, {"a;;", ";;", "a;;"}, {"", ";", ""},
  };
  for (const Row& row : rows)
    EXPECT_EQ(StripTrailingSeparator(row.text, row.separator).GetUTF8String(), row.result) << row.text;
}

TEST(StringHelpersTest, ToStdWStringStopsAtTheFirstNul) {
  EXPECT_EQ(ToStdWString("abc"), L"abc");
  EXPECT_EQ(ToStdWString(PMString(std::u16string(u"ab\0cd", 5))), L"ab");
  EXPECT_EQ(ToStdWString(PMString(u"\U0001F600x")), std::wstring(L"\U0001F600x"));  // one code point
}

TEST(StringHelpersTest, NumbersInText) {
  EXPECT_EQ(WideStringToInt("42"), 42);
  EXPECT_EQ(WideStringToInt(" -7 "), -7);
  EXPECT_EQ(WideStringToInt("12.5"), 0);  // no integer: the host leaves the start value
  EXPECT_EQ(WideStringToInt("abc"), 0);
  EXPECT_EQ(WideStringToBool("1"), 1);
  EXPECT_EQ(WideStringToBool("70000"), 0);  // out of the 16-bit range
  EXPECT_DOUBLE_EQ(WideStringToReal("12.25"), 12.25);
  EXPECT_DOUBLE_EQ(WideStringToReal("10mm"), 0.0);
}

// The one filler of message texts: both ways the string tables write a place, every parameter
// however many, one pass, names after, never translated again.
TEST(StringHelpersTest, KeyTextWithParametersFillsEitherKindOfPlace) {
  struct Row {
    const char* text;  // the string table's text of the key
    std::vector<const char*> parameters;
    std::vector<const char*> names;
    const char* shown;
  };
  const Row rows[] = {
      {"Not done: ^1.", {"no answer"}, {}, "Not done: no answer."},
      {"The page %1% holds changes.", {"Cover"}, {}, "The page Cover holds changes."},
      {"^2 before ^1", {"a", "b"}, {}, "b before a"},
      {"%1% version %2%", {"Folionet", "1.0"}, {}, "Folionet version 1.0"},
      // Seven and more parameters: none is dropped, in either way of writing a place.
      {"^1^2^3^4^5^6^7^8^9", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}, {}, "123456789"},
      {"%7%-%10%-%1%", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}, {}, "g-j-a"},
      // A place without its parameter is empty; a parameter without a place is not shown.
      {"%1% version %2%", {"one"}, {}, "one version "},
      {"Log Off", {"ann"}, {}, "Log Off"},
      {"^3|%3%|%123456789012345678901234567890%", {"x"}, {}, "||"},
      // What is no place stays as written.
      {"100% ^0 ^ %% %0% %x% 50%", {"p"}, {}, "100% ^0 ^ %% %0% %x% 50%"},
      // A parameter that holds a place is not filled again.
      {"^1 and %2%", {"^2", "%1%"}, {}, "^2 and %1%"},
      {"Not saved: ", {}, {"Title", "Price"}, "Not saved: Title, Price"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    host::SetTranslation(PMString("0x149700kTestStringKey"), PMString(row.text));
    std::vector<PMString> parameters, names;
    for (const char* p : row.parameters) parameters.emplace_back(p, kFalse);
    for (const char* n : row.names) names.emplace_back(n, kFalse);
    const PMString shown = KeyTextWithParameters("0x149700kTestStringKey", parameters, names);
    EXPECT_EQ(shown.GetUTF8String(), row.shown);
    EXPECT_FALSE(shown.IsTranslatable());
  }
  host::ClearTranslations();
  // A key the tables lack shows as itself.
  EXPECT_EQ(KeyTextWithParameters("0x149700kMissingStringKey", {PMString("x")}).GetUTF8String(),
            "0x149700kMissingStringKey");
}

TEST(StringHelpersTest, ShownNameIsTheDisplayNameElseTheNameElseTheId) {
  struct Row {
    const char* displayName;
    const char* name;
    const char* shown;
    int nameAsked;
  };
  const Row rows[] = {
      {"Cover page", "Cover", "Cover page", 0},
      {"", "Cover", "Cover", 1},
      {"", "", "page-cover", 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.shown);
    int asked = 0;
    const PMString shown = ShownName(PMString(row.displayName), [&] {
      ++asked;
      return PMString(row.name);
    }, PMString("page-cover"));
    EXPECT_EQ(shown.GetUTF8String(), row.shown);
    EXPECT_FALSE(shown.IsTranslatable());
    EXPECT_EQ(asked, row.nameAsked);
  }
}

TEST(StringHelpersTest, TranslatedReadsTheStringTables) {
  host::SetTranslation(PMString("0x149700kTestStringKey"), PMString("Refresh"));
  EXPECT_EQ(Translated("0x149700kTestStringKey").GetUTF8String(), "Refresh");
  host::ClearTranslations();
  EXPECT_EQ(Translated("0x149700kTestStringKey").GetUTF8String(), "0x149700kTestStringKey");
}

}  // namespace
