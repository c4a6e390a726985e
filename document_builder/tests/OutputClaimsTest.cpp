// The claims of a publishing run on real files: the path each output is written under, what the
// log says of a changed name, and what a link or a temporary file's name leaves on disk.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document_builder/OutputClaims.h"
#include "document_builder/PublishLog.h"
#include "document_builder/PublishText.h"
#include "document_builder/tests/PublishFixture.h"

namespace {

namespace fs = std::filesystem;

using qvtest::ReadBytes;
using qvtest::U8;

class OutputClaimsTest : public qvtest::PublishFixture {
 protected:
  // The log's traces that hold the text.
  static std::vector<std::string> TracesHolding(const PublishLog& log, const std::string& part) {
    std::vector<std::string> found;
    for (const PMString& trace : log.Traces())
      if (U8(trace).find(part) != std::string::npos) found.push_back(U8(trace));
    return found;
  }
};

// Each claim in order, on one set of claims whose input is the publish file: the path written and
// how the log tells a changed name.
TEST_F(OutputClaimsTest, EachOutputGetsAPathNoOtherOutputOrInputHas) {
  fs::create_directories(Path("sub"));
  const std::string publish = Write("publish.xml", "<Project/>");
  struct Case {
    std::string asked;
    bool named;
    std::string written;
    std::string error;  // "" for none
    std::string trace;  // "" for none
  };
  const std::vector<Case> cases = {
      {Path("a.indd"), false, Path("a.indd"), "", ""},
      {Path("a.indd"), false, Path("a-2.indd"), "",
       "document " + Path("a.indd") + " is written already in this run; written as " + Path("a-2.indd")},
      // The same file by another spelling is the same output.
      {Path("sub/../a.indd"), false, Path("sub/../a-3.indd"), "",
       "document " + Path("sub/../a.indd") + " is written already in this run; written as " + Path("sub/../a-3.indd")},
      // A name the publish file gave is an error whatever took it.
      {Path("a.indd"), true, Path("a-4.indd"),
       "document " + Path("a.indd") + " is written already in this run; written as " + Path("a-4.indd"), ""},
      {publish, false, Path("publish-2.xml"),
       "document " + publish + " would overwrite an input of the run; written as " + Path("publish-2.xml"), ""},
      {"", false, "", "", ""},
  };
  PublishLog log;
  OutputClaims claims(&log);
  claims.AddInput(PMString(publish));
  for (const Case& c : cases) {
    const int32 errorsBefore = log.ErrorCount();
    const size_t tracesBefore = log.Traces().size();
    EXPECT_EQ(U8(claims.Claim(PMString(c.asked), "document", c.named)), c.written) << c.asked;
    if (c.error.empty()) {
      EXPECT_EQ(log.ErrorCount(), errorsBefore) << c.asked;
    } else {
      ASSERT_EQ(log.ErrorCount(), errorsBefore + 1) << c.asked;
      EXPECT_EQ(U8(log.ErrorMessage(static_cast<size_t>(errorsBefore))), c.error);
    }
    const std::vector<PMString> traces = log.Traces();
    if (c.trace.empty()) {
      EXPECT_EQ(traces.size(), tracesBefore) << c.asked;
    } else {
      ASSERT_EQ(traces.size(), tracesBefore + 1) << c.asked;
      EXPECT_NE(U8(traces.back()).find(c.trace), std::string::npos) << U8(traces.back());
    }
  }
}

// A link under a free name is taken away and the output written in its place: the file it leads to
// keeps its bytes. The pictures the publish text names are inputs, at their source and by name.
TEST_F(OutputClaimsTest, ALinkUnderAFreeNameGoesAndANamedPictureIsAnInput) {
  const std::string kept = Write("kept.txt", "the bytes a link leads to");
  ASSERT_EQ(::symlink(kept.c_str(), Path("linked.pdf").c_str()), 0);
  Write("photo.jpg", "jpeg");
  const PublishText text(std::string("<Project><Books><Book><Documents><Document><Image LowResSrc=\"photo.jpg\"/>"
                                     "</Document></Documents></Book></Books></Project>"));
  const PublishMarkup markup(text.Bytes());

  PublishLog log;
  OutputClaims claims(&log);
  claims.AddNamedInputs(text, markup, PMString(FileRootPath()));
  EXPECT_EQ(U8(claims.Claim(PMString(Path("linked.pdf")), "PDF", false)), Path("linked.pdf"));
  EXPECT_FALSE(fs::is_symlink(Path("linked.pdf")));
  EXPECT_EQ(ReadBytes(kept), "the bytes a link leads to");
  EXPECT_EQ(TracesHolding(log, "PDF " + Path("linked.pdf") + " was a symbolic link to " + kept).size(), 1u);

  EXPECT_EQ(U8(claims.Claim(PMString(Path("photo.jpg")), "snapshot", false)), Path("photo-2.jpg"));
  EXPECT_TRUE(Logged(log, "snapshot " + Path("photo.jpg") + " would overwrite an input of the run; written as " +
                              Path("photo-2.jpg")));
  EXPECT_EQ(ReadBytes(Path("photo.jpg")), "jpeg");
}

// A temporary file is made under its own name when nothing is there, under the next free name when
// a file is, and is an input once claimed: no later output is written over it.
TEST_F(OutputClaimsTest, ATemporaryFileTakesAFreeNameAndIsThenAnInput) {
  Write("tmp2.xml", "an earlier file");
  PublishLog log;
  OutputClaims claims(&log);
  std::FILE* file = nullptr;
  EXPECT_EQ(U8(claims.ClaimTemporaryFile(PMString(Path("tmp1.xml")), &file)), Path("tmp1.xml"));
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  EXPECT_TRUE(fs::is_regular_file(Path("tmp1.xml")));

  file = nullptr;
  EXPECT_EQ(U8(claims.ClaimTemporaryFile(PMString(Path("tmp2.xml")), &file)), Path("tmp2.xml"));
  ASSERT_NE(file, nullptr);  // a file there from before, not the run's: claimed as any output is
  std::fclose(file);

  EXPECT_EQ(U8(claims.Claim(PMString(Path("tmp1.xml")), "document", false)), Path("tmp1-2.xml"));
  EXPECT_TRUE(Logged(log, "would overwrite an input of the run; written as " + Path("tmp1-2.xml")));
  EXPECT_EQ(log.ErrorCount(), 1);
}

}  // namespace
