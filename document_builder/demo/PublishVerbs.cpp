/*
 * Adds three shell commands that fetch a publish XML file from the service, run a publishing pass
 * over it and list the files of a folder. A download leaves its path in fDownloaded, which a later
 * publish without arguments takes as its input; each publish replaces fResults and fLogErrors. The
 * handlers answer false only when the arguments do not fit, so a failed download is reported as
 * output and still answers true.
 */
#include "document_builder/demo/PublishVerbs.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "PMString.h"
#include "document_builder/PublishLog.h"
#include "document_builder/PublishingRun.h"
#include "panel_commands/CommandSupport.h"
#include "service_client/ServiceClient.h"

namespace {

// The size test has to come first: with a text shorter than the ending, the unsigned subtraction
// would wrap round.
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The results of a run: the paths, each followed by ";".
std::vector<std::string> SplitResults(const std::string& text) {
  // Empty entries are skipped and text after the last ";" is dropped: "a;;b;c" gives "a" and "b".
  std::vector<std::string> paths;
  size_t begin = 0;
  for (size_t end = text.find(';'); end != std::string::npos; begin = end + 1, end = text.find(';', begin))
    if (end > begin) paths.push_back(text.substr(begin, end - begin));
  return paths;
}

}  // namespace

// The lambdas hold a bare this, so the object has to live for as long as the shell can call these
// verbs.
void PublishVerbs::AddTo(HostShell& shell) {
  shell.AddVerb("download", [this](const std::string& arguments) { return Download(arguments); });
  shell.AddVerb("publish", [this](const std::string& arguments) { return Publish(arguments); });
  shell.AddVerb("show files", [this](const std::string& arguments) { return Files(arguments); });
}

bool PublishVerbs::Download(const std::string& arguments) {
  // The blank belongs to the prefix: "publish 42" asks for item "42", while "publish" and "publish
  // " are both refused.
  const std::string prefix = "publish ";
  if (arguments.rfind(prefix, 0) != 0 || arguments.size() == prefix.size()) return false;
  const PMString item(arguments.substr(prefix.size()));
  ServiceClient* client =
      GetServiceClient(OptionValue("Username"), static_cast<int16>(OptionValue("LanguageIndex").GetAsNumber()),
                       OptionValue("URL"), OptionValue("ProjectFolder"), OptionValue("ServerHost"));
  const PMString path =
      client ? client->BuildPublishXml(item, OptionValue("UseHighRes") == PMString("true"), kFalse) : PMString();
  if (path.IsEmpty()) {
    fShell.Out() << "no publish file for " << item.GetUTF8String() << "\n";
    // Forgetting the earlier file keeps a bare publish from running the previous item again.
    fDownloaded.clear();
    return true;
  }
  fDownloaded = path.GetUTF8String();
  fShell.Out() << "publish file " << fShell.Shown(fDownloaded) << ", beside it:\n";
  ShowFiles(std::filesystem::path(fDownloaded).parent_path().string());
  return true;
}

bool PublishVerbs::Publish(const std::string& arguments) {
  const std::string file = arguments.empty() ? fDownloaded : arguments;
  // Cleared before the early return, so a publish without a file leaves no results of the run
  // before.
  fResults.clear();
  fLogErrors.clear();
  if (file.empty()) {
    fShell.Out() << "nothing to publish: no publish file was downloaded\n";
    return true;
  }
  // Declared before the run that is given its address, and so destroyed after it.
  PublishLog log;
  PublishingRun run(&log);
  fResults = SplitResults(run.RunPublishingInstance(PMString(file), 0, PMString(), PMString(), 0).GetUTF8String());
  for (const PMString& entry : log.Errors()) fLogErrors.push_back(entry.GetUTF8String());
  std::ostream& out = fShell.Out();
  out << "publishing run of " << fShell.Shown(file) << ": " << fResults.size() << " results\n";
  for (const std::string& path : fResults) {
    const char* kind = EndsWith(path, ".indb") ? "book"
                       : EndsWith(path, ".pdf") ? "PDF"
                       : EndsWith(path, ".swf") ? "SWF"
                                                : "document";
    // With an error code, a result that has no file is printed as missing instead of throwing.
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    out << "  " << kind << " " << fShell.Shown(path);
    if (error) out << " (missing)\n";
    else out << " (" << size << " bytes)\n";
  }
  out << "publish log: " << fLogErrors.size() << (fLogErrors.size() == 1 ? " error" : " errors") << "\n";
  for (const std::string& entry : fLogErrors) out << "  " << fShell.Shown(entry);
  for (const std::string& path : fResults)
    if (EndsWith(path, ".indb")) fShell.ShowBookFile(path);
  fShell.ShowDocuments();
  return true;
}

bool PublishVerbs::Files(const std::string& arguments) {
  if (arguments.empty()) return false;
  ShowFiles(arguments);
  return true;
}

void PublishVerbs::ShowFiles(const std::string& folder) {
  // A folder that cannot be opened sets the error and ends the loop at once, so nothing is listed.
  std::error_code error;
  std::vector<std::filesystem::path> files;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    if (it->is_regular_file()) files.push_back(it->path());
  // Directory iteration has no fixed order; sorting makes the listing repeatable.
  std::sort(files.begin(), files.end());
  for (const std::filesystem::path& file : files)
    fShell.Out() << "  " << fShell.Shown(file.string()) << " (" << std::filesystem::file_size(file, error) << " bytes)\n";
}
