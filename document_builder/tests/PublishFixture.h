// Fixture of the tests that run publish files through the real run: files in the test's own file
// root, the run with a log and its result list, and the log's errors and the saved documents read
// back.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "HostIds.h"
#include "HostTest.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "ISession.h"
#include "IXMLElement.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "document_builder/PublishLog.h"
#include "document_builder/PublishingRun.h"

namespace qvtest {

inline std::string U8(const PMString& text) { return text.GetUTF8String(); }

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The log's error messages in order.
inline std::vector<std::string> ErrorMessages(const PublishLog& log) {
  std::vector<std::string> messages;
  for (size_t i = 0; i < static_cast<size_t>(log.ErrorCount()); ++i) messages.push_back(U8(log.ErrorMessage(i)));
  return messages;
}

class PublishFixture : public host::HostTest {
 protected:
  std::string Path(const std::string& name) const { return FileRootPath() + "/" + name; }
  std::string Write(const std::string& name, const std::string& content) const {
    std::ofstream(Path(name), std::ios::binary) << content;
    return Path(name);
  }
  // Runs the file with the log; the result list split at its ";".
  static std::vector<std::string> Run(const std::string& path, PublishLog& log) {
    PublishingRun run(&log);
    const std::string joined = U8(run.RunPublishingInstance(PMString(path), 0, PMString(), PMString(), 0));
    std::vector<std::string> results;
    for (size_t at = 0; at < joined.size();) {
      const size_t end = joined.find(';', at);
      EXPECT_NE(end, std::string::npos) << joined;
      if (end == std::string::npos) break;
      results.push_back(joined.substr(at, end - at));
      at = end + 1;
    }
    return results;
  }
  static void CloseAll() {
    InterfacePtr<IDocumentUtils> utils(UtilsBoss::QueryUtils<IDocumentUtils>());
    InterfacePtr<IApplication> app(GetExecutionContextSession(), kApplicationIID);
    while (IDocument* front = app->GetFrontDocument()) ASSERT_EQ(utils->CloseDocument(::GetUIDRef(front)), kSuccess);
  }
  // Whether an error message of the log holds the text.
  static bool Logged(const PublishLog& log, const std::string& part) {
    for (size_t i = 0; i < static_cast<size_t>(log.ErrorCount()); ++i)
      if (U8(log.ErrorMessage(i)).find(part) != std::string::npos) return true;
    return false;
  }
  static std::string Errors(const PublishLog& log) { return U8(log.WriteErrorsXml()); }

  // The root element's Marker of a saved document ("(not opened)" when it does not open).
  static std::string MarkerOf(const std::string& path) {
    InterfacePtr<IDocumentUtils> utils(UtilsBoss::QueryUtils<IDocumentUtils>());
    const UIDRef doc = utils->OpenDocument(IDFile(PMString(path)));
    if (!doc.IsValid()) return "(not opened)";
    InterfacePtr<IXMLUtils> xml(UtilsBoss::QueryUtils<IXMLUtils>());
    std::string marker = "(no root)";
    if (InterfacePtr<IIDXMLElement> root{xml->GetRootElement(doc.GetDataBase()).Instantiate()})
      marker = PMString(root->GetAttributeValue(WideString("Marker"))).GetUTF8String();
    utils->CloseDocument(doc);
    return marker;
  }
};

}  // namespace qvtest
