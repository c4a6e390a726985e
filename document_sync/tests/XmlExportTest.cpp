// The text forms of the XML exporters: the escape table and the number forms.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "StringNumeric.h"
#include "document_sync/XmlExport.h"

namespace {

TEST(XmlExportTest, EscapeTable) {
  struct Row {
    std::u16string in;
    std::u16string out;
  };
  const Row rows[] = {
      {u"", u""},
      {u"plain text 12", u"plain text 12"},
      {u"<", u"&lt;"},
      {u">", u"&gt;"},
      {u"&", u"&amp;"},
      {u"'", u"&apos;"},
      {u"\"", u"&quot;"},
      {u"a<b>&'\"c", u"a&lt;b&gt;&amp;&apos;&quot;c"},
      {u"&amp;", u"&amp;amp;"},                 // an entity in the text is escaped again
      {u"\U0001F600<\U00010348", u"\U0001F600&lt;\U00010348"},  // characters beyond the plane stay whole
      {u"\t\n\r\x01\x1F", u"&#9;&#10;&#13;"},  // tabs and breaks as references; characters XML does not allow dropped
      {u"a\x02<\uFFFE\uFFFFb", u"a&lt;b"},
      {u"\u00E9\u4E2D", u"\u00E9\u4E2D"},
  };
  for (const Row& row : rows) {
    const PMString in(row.in);
    EXPECT_EQ(EscapeXmlText(in).GetUTF16(), row.out) << PMString(row.in).GetUTF8String();
    EXPECT_EQ(in.GetUTF16(), row.in);  // the input is not changed
  }
  // A lone surrogate is no character XML allows: it goes, a pair stays.
  const std::u16string lone{u'a', char16_t(0xD800), u'&', char16_t(0xDC00)};
  EXPECT_EQ(EscapeXmlText(PMString(lone)).GetUTF16(), u"a&amp;");
}

TEST(XmlExportTest, AttrElementSpacingAndEscaping) {
  EXPECT_EQ(MakeAttrXml("Name", "a \"b\" & <c>").GetUTF8String(),
            R"(<attr name="Name" value="a &quot;b&quot; &amp; &lt;c&gt;" />)");
  EXPECT_EQ(MakeAttrXml("", "").GetUTF8String(), R"(<attr name="" value="" />)");
}

// The number forms read back, through the readers' conversion (15 digits after the point), to
// the value the host's 15-digit text gives, and are never longer than it.
TEST(XmlExportTest, RealFormsReadBackEqual) {
  struct Row {
    double value;
    const char* text;  // the expected text; nullptr: only the reading back is checked
  };
  const Row rows[] = {
      {0.0, "0"},       {-0.0, "0"},   {25.4, "25.4"},    {1.0 / 3.0, "0.333333333333333"},
      {0.1 + 0.2, "0.3"}, {100.0, "100"}, {-12.5, "-12.5"}, {59.999999999999986, "59.999999999999986"},
      {1e-7, "0.0000001"}, {1e-16, "0"}, {123456.789, "123456.789"}, {72.0 / 25.4, nullptr},
      {1e15 + 0.25, nullptr}, {-2.0 / 3.0, nullptr}, {4503599627370497.0, nullptr},
  };
  for (const Row& row : rows) {
    const WideString text = RealToWideString(row.value);
    const WideString fifteen = stringnumeric::ToString(row.value, 15);
    PMReal fromText = -1.0, fromFifteen = -2.0;
    ASSERT_EQ(stringnumeric::FromString(text, fromText), kSuccess) << text.GetUTF8String();
    ASSERT_EQ(stringnumeric::FromString(fifteen, fromFifteen), kSuccess);
    EXPECT_EQ(double(fromText), double(fromFifteen)) << row.value << " as " << text.GetUTF8String();
    EXPECT_LE(text.CharCount(), fifteen.CharCount());
    EXPECT_EQ(text.GetUTF8String().find_first_of("eE"), std::string::npos);
    if (row.text) {
      EXPECT_EQ(text.GetUTF8String(), row.text) << row.value;
    }
    EXPECT_EQ(RealText(row.value).GetUTF8String(), text.GetUTF8String());
  }
}

TEST(XmlExportTest, IntegerForm) {
  const std::pair<int32, const char*> rows[] = {{0, "0"}, {7, "7"}, {-12, "-12"}, {2147483647, "2147483647"},
                                                {-2147483647 - 1, "-2147483648"}};
  for (const auto& [value, text] : rows) EXPECT_EQ(IntToWideString(value).GetUTF8String(), text);
}

}  // namespace
