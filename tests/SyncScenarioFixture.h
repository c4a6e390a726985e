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
  // The next Load of the brochure takes the publish file given (once); later ones take what the
  // server composes. The document's master stays the demo's.
  void ScriptBrochureOnce(const std::string& publishXml) {
    fServer.Control("POST", "reset", R"({"what": ["scripts"]})");
    ServeRenditionOnce("doc-brochure", "brochure-once.xml", publishXml);
    fServer.Script(R"({"op": "GetDataFieldValue", "match": {"itemID": "doc-brochure", "fieldname": "Reference"}, )"
                   R"("times": -1, "reply": {"GetDataFieldValueResult": "master-a4"}})");
  }
  static std::string DemoBrochure() {
    return ReadText(fs::path(QV_SOURCE_DIR) / "tools/content-server/demo-data/files/publish/brochure-demo.xml");
  }
  // The demo brochure whose cover also holds a text frame "Caption" the server does not know yet
  // (no QuorvaneID), reading "Spring collection", below the cover's other frames: a new item, which
  // the cover's first save makes a server item of, in the cover's new snippet after the backdrop.
  // The attributes given are the frame's too (a field it shows).
  static std::string BrochureWithCaption(const std::string& attributes = std::string()) {
    std::string brochure = DemoBrochure();
    const std::string end = "</Page>";
    const size_t at = brochure.find(end);
    if (at == std::string::npos) return brochure;
    brochure.insert(at, R"(<TextFrame X="105" Y="230" Width="170" Height="30" Z-Index="3" Name="Caption")" +
                            attributes + R"(><ParagraphStyle>Spring collection</ParagraphStyle></TextFrame>)");
    return brochure;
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
  // The id of the frame's static-text item; "" when it has none.
  std::string StaticTextOf(const std::string& frameId) {
    for (const std::string& child : Strings(Item(frameId)["children"]))
      if (Item(child)["kind"].AsString() == "P_Text") return child;
    return std::string();
  }
  // The frame's text as the server gives it out: its static-text item's, else its content.
  std::string ServerText(const std::string& frameId) {
    const std::string text = StaticTextOf(frameId);
    return text.empty() ? Item(frameId)["content_xml"].AsString() : Item(text)["fields"]["Content"].AsString();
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
