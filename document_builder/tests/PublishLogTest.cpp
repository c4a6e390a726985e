// The publish log's entries, kept as given and escaped when written out as XML.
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

}  // namespace
