#include "HostTest.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "PMString.h"
#include "host/DragDrop.h"
#include "host/Failures.h"
#include "host/FileRoot.h"
#include "host/Journal.h"
#include "host/ObjectModel.h"
#include "host/PlatformState.h"
#include "host/ScriptedUser.h"
#include "host/Session.h"
#include "host/UI.h"

namespace host {

void HostTest::ResetHostState() {
  EndSession();
  TakeFailures();
  ClearAnswers();
  GetJournal().Clear();
  GetJournal().SetRecording(true);
  ui::KeepAdapterCalls(true);
  ResetPlatformState();
  SetFileRoot(PMString());
}

void HostTest::SetUp() {
  ResetHostState();
  std::string pattern = (std::filesystem::temp_directory_path() / "host-test-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  fFileRoot = pattern;
  SetFileRoot(PMString(fFileRoot));
  StartSession();
  fReferencesBefore = HeldReferences();
}

void HostTest::TearDown() {
  // Shown panels' observers hold what they attached (a scroll bar's link to its panorama); they
  // let go when the panels close, as when the application quits.
  ui::HideAllPanels();
  // A drag a test played only in part ends, as the application ends a drag when the mouse goes
  // up: the controller lets go of its handlers.
  ResetDrag();
  if (fCheckReferences) {
    EXPECT_EQ(HeldReferences(), fReferencesBefore) << "references still held at the end of the test:\n"
                                   << DescribeHeldReferences();
  }
  EndSession();
  ReportUnusedAnswers();
  for (const std::string& failure : TakeFailures()) ADD_FAILURE() << "host stand-in: " << failure;
  std::error_code ignored;
  std::filesystem::remove_all(fFileRoot, ignored);
  ResetHostState();
}

}  // namespace host
