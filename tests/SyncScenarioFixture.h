// The fixture of the sync scenario tests: the host shell plays a scenario of tools/host-shell in
// parts, so that between them the test changes the server (another session's calls, scripted
// replies), with helpers that read what the server holds and received.
#pragma once

#include <cctype>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/ScenarioFixture.h"

namespace scenario {

class SyncScenarioTest : public ScenarioTest {
 protected:
  // Starts the shell and plays the script from after the line startAfter (from its start when
  // empty) up to the line stopAt (to its end when empty); answers what the user saw in this part,
  // with "host-shell: stopped" when it did not run through.
  std::string PlayedPart(const std::string& script, const std::string& stopAt, const std::string& startAfter = "") {
    if (!fShell) {
      fShell = std::make_unique<HostShell>(fOut, fRoot);
      if (!fShell->StartLinked(GetPlugIn(), QV_PLUGIN_RESOURCES)) fOut << "host-shell: stopped\n";
    }
    const size_t from = fOut.str().size();
    if (!scenario::Play(*fShell, script, fServer.Url(), stopAt, startAfter)) fOut << "host-shell: stopped\n";
    return fOut.str().substr(from);
  }
  // BuildPublishXml of the item answers, once, the URL of a rendition file that the server then
  // serves with the text.
  void ServeRenditionOnce(const std::string& item, const std::string& file, const std::string& xml) {
    fServer.Script(R"({"op": "BuildPublishXml", "match": {"itemID": ")" + item +
                   R"("}, "reply": {"BuildPublishXmlResult": ")" + fServer.Url() + "quillworks/files/renditions/" +
                   file + R"("}})");
    fServer.Script(R"({"path": "/quillworks/files/renditions/)" + file + R"(", "http_status": 200, "raw": )" +
                   qvtest::Json::Quote(xml) + "}");
  }
  // The item ids of the snippets' children below the page, in tree order.
  std::vector<std::string> SnippetMembers(const std::string& pageId) {
    std::vector<std::string> members;
    const qvtest::Json page = Item(pageId);
    for (const std::string& child : Strings(page["children"]))
      if (Item(child)["kind"].AsString() == "P_Snippet")
        for (const std::string& member : Strings(Item(child)["children"])) members.push_back(member);
    return members;
  }
  // The recorded requests of the operation after the request numbered seq.
  size_t RequestsAfter(const char* op, double seq) {
    size_t count = 0;
    const qvtest::Json requests = fServer.Requests(op);
    for (const qvtest::Json& request : requests.AsArray()) count += request["seq"].AsNumber() > seq;
    return count;
  }
  // Expects that the session logged in twice and sent none of the operations after the second.
  void ExpectNoneAfterSecondLogIn(std::initializer_list<const char*> ops) {
    const qvtest::Json logIns = fServer.Requests("LogIn");
    ASSERT_EQ(logIns.size(), 2u);
    for (const char* op : ops) EXPECT_EQ(RequestsAfter(op, logIns[1]["seq"].AsNumber()), 0u) << op;
  }
};

// A case's name in the test's name: its what, with a "_" for each character other than a letter
// or a digit.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  std::string name = info.param.what;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

}  // namespace scenario
