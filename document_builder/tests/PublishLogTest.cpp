// The publish log's entries, kept as given and escaped when written out as XML.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document_builder/PublishLog.h"

namespace {

std::string U8(const PMString& text) { return text.GetUTF8String(); }

TEST(PublishLogTest, EntriesHaveTheirExactLineForms) {
  PublishLog log;
  log.AddError(PMString("Publish"), PMString("Xml-File not found"));
  log.AddTrace(PMString("BookFilename"), PMString("/pub/b.indb"));
  EXPECT_EQ(log.ErrorCount(), 1);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_EQ(U8(log.Errors()[0]), "    <melding niveau=\"2\" functie=\"Publish\">Xml-File not found</melding>\n");
  ASSERT_EQ(log.Traces().size(), 1u);
  EXPECT_EQ(U8(log.Traces()[0]), "<BookFilename>/pub/b.indb</BookFilename>\n");
}

TEST(PublishLogTest, DisabledLogKeepsNothing) {
  PublishLog log(kFalse);
  log.AddError(PMString("Publish"), PMString("x"));
  log.AddTrace(PMString("Publish"), PMString("y"));
  EXPECT_EQ(log.ErrorCount(), 0);
  EXPECT_TRUE(log.Errors().empty());
  EXPECT_TRUE(log.Traces().empty());
  log.SetEnabled(kTrue);
  log.AddTrace(PMString("Publish"), PMString("y"));
  EXPECT_EQ(log.Traces().size(), 1u);
}

TEST(PublishLogTest, MarkupIsKeptAsGivenAndEscapedWhenWritten) {
  PublishLog log;
  log.AddError(PMString("Pub\"lish"), PMString("a <b> & c\x01"));
  log.AddTrace(PMString("Publish"), PMString("</Publish><x>"));
  log.AddTrace(PMString("bad tag"), PMString("v"));
  EXPECT_EQ(U8(log.Errors()[0]), "    <melding niveau=\"2\" functie=\"Pub\"lish\">a <b> & c\x01</melding>\n");
  EXPECT_EQ(U8(log.WriteErrorsXml()),
            "<meldingen>\n    <melding niveau=\"2\" functie=\"Pub&quot;lish\">a &lt;b&gt; &amp; c\\u0001</melding>\n"
            "</meldingen>\n");
  EXPECT_EQ(U8(log.WriteTracesXml()),
            "<trace>\n<Publish>&lt;/Publish&gt;&lt;x&gt;</Publish>\n<entry name=\"bad tag\">v</entry>\n</trace>\n");
}

// The traces keep at most their bound of text: a run of very many documents writes very many
// lines, and those past the bound are counted, then named by one line at the end. Errors are all
// kept.
TEST(PublishLogTest, TracesPastTheirBoundAreCountedAndSaidNotKept) {
  PublishLog log;
  const PMString line(std::u16string(PublishLog::kMaxTraceUnits / 4, u'x'));
  for (int i = 0; i < 6; ++i) {
    log.AddTrace(PMString("Publish"), line);
    log.AddError(PMString("Publish"), PMString(std::to_string(i).c_str()));
  }
  const std::vector<PMString> traces = log.Traces();
  ASSERT_EQ(traces.size(), 4u);  // three lines fit, with their tags
  EXPECT_EQ(traces[2], PMString("<Publish>") + line + PMString("</Publish>\n"));
  EXPECT_EQ(U8(traces[3]),
            "<Publish>3 further trace entries are left out: the trace keeps at most 32 MiB of text</Publish>\n");
  const std::string written = U8(log.WriteTracesXml());
  EXPECT_NE(written.find("<Publish>3 further trace entries are left out"), std::string::npos);
  EXPECT_EQ(log.ErrorCount(), 6);
  EXPECT_EQ(U8(log.ErrorMessage(5)), "5");
}

// Entries of every size, across the blocks the log keeps them in (one larger than a block among
// them), come back whole and in order, and the log holds little room beyond their text: a run of
// very many errors never holds a copy of them, or twice their size.
TEST(PublishLogTest, ManyEntriesOfEverySizeComeBackWholeWithLittleRoomBeyondThem) {
  PublishLog log;
  std::vector<std::u16string> messages;
  for (size_t i = 0; i < 3000; ++i) {
    const size_t size = i == 1500 ? PublishLog::kBlockUnits * 3 + 5 : (i * 37) % 200;
    std::u16string message(size, static_cast<char16_t>(u'a' + i % 26));
    if (!message.empty()) message.front() = static_cast<char16_t>(0x4E00 + i);  // unlike its neighbours
    messages.push_back(message);
    log.AddError(PMString(("F" + std::to_string(i % 7)).c_str()), PMString(message));
  }
  ASSERT_EQ(log.ErrorCount(), 3000);
  const std::vector<PMString> lines = log.Errors();
  ASSERT_EQ(lines.size(), messages.size());
  for (size_t i = 0; i < messages.size(); ++i) {
    ASSERT_EQ(log.ErrorMessage(i).GetUTF16(), messages[i]) << i;
    ASSERT_EQ(lines[i].GetUTF16(), u"    <melding niveau=\"2\" functie=\"F" + std::u16string(1, u'0' + i % 7) + u"\">" +
                                       messages[i] + u"</melding>\n")
        << i;
  }
  EXPECT_EQ(log.ErrorMessage(3000).GetUTF16(), u"");
  size_t units = 0;
  for (size_t i = 0; i < messages.size(); ++i) units += 2 + messages[i].size();
  EXPECT_EQ(log.Units(), units);
  // The last block's room, and what entries that did not fit the rest of a block left there.
  EXPECT_GE(log.HeldUnits(), units);
  EXPECT_LE(log.HeldUnits(), units + PublishLog::kBlockUnits + 200 * (units / PublishLog::kBlockUnits + 8)) << units;
}

}  // namespace
