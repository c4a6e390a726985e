// The publishing run when memory runs out, through the real run on real files: the process's
// allocations go through this program's operator new, which a test makes fail (each allocation of
// at least some size, or the next one) as an exhausted machine would. Running out of memory is an
// error of the run, never an abort: the run stops, lists the files of the Books it finished, closes
// what it opened and leaves no temporary file; and the host takes the next run as before.
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "IDocument.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "document_builder/PublishLog.h"
#include "document_builder/PublishingRun.h"
#include "document_builder/tests/PublishFixture.h"
#include "host/Scripts.h"
#include "tests/InstalledScripts.h"

namespace {

// Allocations of at least this many bytes fail; and the allocation this many allocations from now
// (0: the next one) fails, once; -1 for none.
std::atomic<size_t> gFailFrom{SIZE_MAX};
std::atomic<long> gFailIn{-1};

void* Allocate(std::size_t size) {
  const long in = gFailIn.load();
  if (in >= 0) {
    gFailIn = in - 1;
    if (in == 0) throw std::bad_alloc();
  }
  if (size >= gFailFrom.load()) throw std::bad_alloc();
  void* memory = std::malloc(size == 0 ? 1 : size);
  if (!memory) throw std::bad_alloc();
  return memory;
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept { return operator new(size, nothrow); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

using qvtest::U8;

class PublishMemoryTest : public qvtest::PublishFixture {
 protected:
  void TearDown() override {
    gFailFrom = SIZE_MAX;
    gFailIn = -1;
    qvtest::PublishFixture::TearDown();
  }
  // The publish file, in a folder of its own (the scripts folder is not one the run downloads into).
  std::string WritePublish(const std::string& books) const {
    std::filesystem::create_directories(Path("pub"));
    return Write("pub/publish.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project><Books>" + books +
                                        "</Books></Project>");
  }
  std::string Output(const std::string& name) const { return Path("pub/" + name); }
  // The names of the files of the publish folder that the run left behind as temporary files.
  std::vector<std::string> TemporaryFilesLeft() const {
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(Path("pub")))
      if (entry.path().filename().string().rfind("tmpDocXml", 0) == 0) left.push_back(entry.path().filename());
    return left;
  }
  static int OpenDocuments() {
    InterfacePtr<IApplication> app(GetExecutionContextSession(), kApplicationIID);
    InterfacePtr<IDocumentList> documents(app->QueryDocumentList());
    return documents->GetDocCount();
  }
};

// A publish file the memory left cannot hold: the run says so and builds nothing; the process goes
// on, and a file that fits is published as ever.
TEST_F(PublishMemoryTest, APublishFileTheMemoryCannotHoldIsAnErrorOfTheRun) {
  const std::string filler(1 << 20, 'x');
  const std::string publish = WritePublish("<!-- " + filler + " --><Book><Documents><Document DocFilename=\"a.indd\">"
                                           "</Document></Documents></Book>");
  PublishLog log;
  PublishingRun run(&log);
  gFailFrom = 512 * 1024;
  const std::string result = U8(run.RunPublishingInstance(PMString(publish), 0, PMString(), PMString(), 0));
  gFailFrom = SIZE_MAX;
  EXPECT_EQ(result, "");
  EXPECT_TRUE(run.RanOutOfMemory());
  ASSERT_EQ(log.ErrorCount(), 1) << Errors(log);
  EXPECT_EQ(U8(log.ErrorMessage(0)),
            "The run ran out of memory while building the publish file " + publish +
                " and stopped there: nothing after it was built, and the files listed are those of the Books "
                "finished before it.");
  EXPECT_TRUE(TemporaryFilesLeft().empty());
  EXPECT_FALSE(std::filesystem::exists(Output("a.indd")));
  EXPECT_EQ(OpenDocuments(), 0);

  PublishLog again;
  EXPECT_EQ(Run(publish, again), std::vector<std::string>{Output("a.indd")});
  EXPECT_EQ(again.ErrorCount(), 0) << Errors(again);
  CloseAll();
}

// Memory that runs out in the middle of a Book (here in the document script of its first
// Document, as the host runs it) stops the run there: the files of the Books finished before it
// are listed, the Book's documents are closed and its files named as left unlisted, nothing after
// it is built, and no temporary file stays. The next run publishes the file whole.
TEST_F(PublishMemoryTest, RunningOutOfMemoryInTheMiddleStopsTheRunAndListsTheBooksFinished) {
  const std::string script = qvtest::InstallScript("exhaust.jsx");
  bool armed = true;
  host::RegisterScript(script, [&armed](const RunScriptParams&) {
    if (armed) gFailIn = 0;  // the next allocation, made as the host records the script's run
    return ErrorCode(kSuccess);
  });
  const std::string publish = WritePublish(
      "<Book><Documents><Document DocFilename=\"first.indd\"><Pages><Page/></Pages></Document></Documents></Book>"
      "<Book Name=\"second\"><Documents><Document DocFilename=\"stops.indd\" ScriptFilename=\"exhaust.jsx\">"
      "<Pages><Page/></Pages></Document><Document DocFilename=\"never.indd\"><Pages><Page/></Pages></Document>"
      "</Documents></Book>"
      "<Book><Documents><Document DocFilename=\"after.indd\"/></Documents></Book>");
  PublishLog log;
  PublishingRun run(&log);
  const std::string result = U8(run.RunPublishingInstance(PMString(publish), 0, PMString(), PMString(), 0));
  EXPECT_EQ(result, Output("first.indd") + ";");
  EXPECT_TRUE(run.RanOutOfMemory());
  ASSERT_EQ(log.ErrorCount(), 1) << Errors(log);
  EXPECT_EQ(U8(log.ErrorMessage(0)),
            "The run ran out of memory while building Document DocFilename=\"stops.indd\" and stopped there: "
            "nothing after it was built, and the files listed are those of the Books finished before it; of its "
            "Book, " + Output("stops.indd") + " are left as they were when it stopped and are not listed.");
  EXPECT_TRUE(TemporaryFilesLeft().empty());
  EXPECT_EQ(OpenDocuments(), 0);
  for (const char* unbuilt : {"never.indd", "after.indd"}) EXPECT_FALSE(std::filesystem::exists(Output(unbuilt))) << unbuilt;

  armed = false;
  PublishLog again;
  EXPECT_EQ(Run(publish, again), (std::vector<std::string>{Output("first.indd"), Output("stops.indd"), Output("never.indd"),
                                                          Output("after.indd")}));
  EXPECT_EQ(again.ErrorCount(), 0) << Errors(again);
  CloseAll();
}

// Memory that runs out while the host imports a Document's XML is the run's want of memory, as
// anywhere else, not a Document whose XML could not be imported: the first Book's script leaves
// no room for the large Document of the second, whose import then stops the run there.
TEST_F(PublishMemoryTest, MemoryThatRunsOutInTheXmlImportStopsTheRun) {
  const std::string script = qvtest::InstallScript("tighten.jsx");
  bool armed = true;
  host::RegisterScript(script, [&armed](const RunScriptParams&) {
    if (armed) gFailFrom = 256 * 1024;  // what the second Document's XML takes to read
    return ErrorCode(kSuccess);
  });
  const std::string filler(512 * 1024, 'x');
  const std::string publish = WritePublish(
      "<Book><Documents><Document DocFilename=\"first.indd\" ScriptFilename=\"tighten.jsx\"><Pages><Page/></Pages>"
      "</Document></Documents></Book>"
      "<Book><Documents><Document DocFilename=\"large.indd\"><!-- " + filler + " --><Pages><Page/></Pages>"
      "</Document></Documents></Book>");
  PublishLog log;
  PublishingRun run(&log);
  const std::string result = U8(run.RunPublishingInstance(PMString(publish), 0, PMString(), PMString(), 0));
  gFailFrom = SIZE_MAX;
  EXPECT_EQ(result, Output("first.indd") + ";");
  EXPECT_TRUE(run.RanOutOfMemory());
  ASSERT_EQ(log.ErrorCount(), 1) << Errors(log);
  EXPECT_EQ(U8(log.ErrorMessage(0)),
            "The run ran out of memory while building Document DocFilename=\"large.indd\" and stopped there: "
            "nothing after it was built, and the files listed are those of the Books finished before it.");
  EXPECT_TRUE(TemporaryFilesLeft().empty());
  EXPECT_EQ(OpenDocuments(), 0);
  EXPECT_FALSE(std::filesystem::exists(Output("large.indd")));

  armed = false;
  PublishLog again;
  EXPECT_EQ(Run(publish, again), (std::vector<std::string>{Output("first.indd"), Output("large.indd")}));
  EXPECT_EQ(again.ErrorCount(), 0) << Errors(again);
  CloseAll();
}

}  // namespace
