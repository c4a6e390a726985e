/*
 * Lets a shell script download a publish file, run it and inspect what came out. Download leaves
 * its path in fDownloaded, which Snapshot uses and Publish falls back on when given no file, so a
 * download must come before those. Both hand over to Run, which refills fResults and fLogErrors
 * and prints them. A handler returns false only for arguments it cannot use; a step that fails is
 * reported through the shell and still returns true.
 */
#include "plugin/demo/PublishVerbs.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>

#include "PMString.h"
#include "plugin_frame/OptionKeys.h"
#include "document_builder/PublishLog.h"
#include "document_builder/PublishingRun.h"
#include "host/Images.h"
#include "panel_commands/CommandSupport.h"
#include "service_client/ServiceClient.h"

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
  // The size test comes first because the subtraction would wrap around for a text shorter than
  // the ending. Case counts.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The results of a run: the paths, each followed by ";".
std::vector<std::string> SplitResults(const std::string& text) {
  std::vector<std::string> paths;
  size_t begin = 0;
  // Only text closed by ";" becomes a path, and empty stretches are skipped: "a;;b;" gives a and
  // b.
  for (size_t end = text.find(';'); end != std::string::npos; begin = end + 1, end = text.find(';', begin))
    if (end > begin) paths.push_back(text.substr(begin, end - begin));
  return paths;
}

}  // namespace

void PublishVerbs::AddTo(HostShell& shell) {
  // The handlers capture this object, so it must outlive the last script the shell runs.
  shell.AddVerb("download", [this](const std::string& arguments) { return Download(arguments); });
  shell.AddVerb("publish", [this](const std::string& arguments) { return Publish(arguments); });
  shell.AddVerb("snapshot", [this](const std::string& arguments) { return Snapshot(arguments); });
  shell.AddVerb("show files", [this](const std::string& arguments) { return Files(arguments); });
}

bool PublishVerbs::Download(const std::string& arguments) {
  const std::string prefix = "publish ";
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test. The prefix alone, without an item id, is refused too.
  if (arguments.rfind(prefix, 0) != 0 || arguments.size() == prefix.size()) return false;
  const PMString item(arguments.substr(prefix.size()));
  // The options are read anew on each download, so a log-in or settings change earlier in the
  // script takes effect here.
  ServiceClient* client =
      GetServiceClient(OptionValue(kUsernameOptionKey), static_cast<int16>(OptionValue(kLanguageIndexOptionKey).GetAsNumber()),
                       OptionValue(kURLOptionKey), OptionValue(kProjectFolderOptionKey), OptionValue(kServerHostOptionKey));
  if (!client) {
    fShell.Failed("no publish file for " + item.GetUTF8String());
    // Forgetting the earlier file keeps a later publish or snapshot from quietly working on the
    // wrong item.
    fDownloaded.clear();
    return true;
  }
  const ServiceResult<PMString> published =
      client->BuildPublishXml(item, OptionValue(kUseHighResOptionKey) == PMString("true"), kFalse);
  // A download that failed names how its call ended.
  const PMString path = published.Failed() ? PMString() : *published;
  // An empty path counts as a failure even when the call itself succeeded; the message then
  // carries no call status.
  if (path.IsEmpty()) {
    fShell.Failed("no publish file for " + item.GetUTF8String() +
                  (published.Failed() ? std::string(" (") + CallStatusName(published.Status()) + ")" : std::string()));
    fDownloaded.clear();
    return true;
  }
  fDownloaded = path.GetUTF8String();
  fShell.Out() << "publish file " << fShell.Shown(fDownloaded) << ", beside it:\n";
  ShowFiles(std::filesystem::path(fDownloaded).parent_path().string(), fDownloaded);
  return true;
}

bool PublishVerbs::Publish(const std::string& arguments) {
  const std::string file = arguments.empty() ? fDownloaded : arguments;
  Run(file, 0, std::string(), std::string(), 0);
  // Run has already reported the missing file as a failed step, so there are no books or documents
  // to show.
  if (file.empty()) return true;
  for (const std::string& path : fResults)
    if (EndsWith(path, ".indb")) fShell.ShowBookFile(path);
  fShell.ShowDocuments();
  return true;
}

bool PublishVerbs::Snapshot(const std::string& arguments) {
  std::istringstream words(arguments);
  std::string jpeg, resolution, what, extra;
  // Exactly three words are accepted: a fourth makes the second read succeed and the command is
  // refused. The JPEG path therefore cannot contain spaces.
  if (!(words >> jpeg >> resolution >> what) || (words >> extra) || (what != "page" && what != "items")) return false;
  Run(fDownloaded, 1, jpeg, resolution, what == "page" ? 1 : 0);
  std::string bytes;
  std::error_code error;
  if (std::filesystem::is_regular_file(jpeg, error)) {
    std::ifstream in(jpeg, std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    bytes = std::move(read).str();
  }
  std::vector<uint8> rgb;
  int32 width = 0, height = 0;
  const auto* data = reinterpret_cast<const uint8*>(bytes.data());
  if (!bytes.empty() && host::images::Decode(host::images::Format::kJPEG, data, bytes.size(), &rgb, &width, &height))
    fShell.Out() << "snapshot " << fShell.Shown(jpeg) << ": " << width << " x " << height << " pixels\n";
  else
    fShell.Failed("no snapshot in " + fShell.Shown(jpeg));
  return true;
}

void PublishVerbs::Run(const std::string& file, int16 snapshotMode, const std::string& snapshotFile,
                       const std::string& resolution, int16 firstPage) {
  // Cleared before the check for a file, so that a run that never starts does not leave the
  // previous run's results behind.
  fResults.clear();
  fLogErrors.clear();
  if (file.empty()) {
    fShell.Failed("nothing to publish: no publish file was downloaded");
    return;
  }
  // The log is declared before the run that holds a pointer to it, so it is destroyed after it.
  PublishLog log;
  PublishingRun run(&log);
  fResults = SplitResults(run.RunPublishingInstance(PMString(file), snapshotMode, PMString(snapshotFile),
                                                    PMString(resolution), firstPage)
                              .GetUTF8String());
  // Each error as its message, which the transcript shows as the user reads it.
  for (size_t i = 0; i < static_cast<size_t>(log.ErrorCount()); ++i) fLogErrors.push_back(log.ErrorMessage(i).GetUTF8String());
  // What the user saw while the run ran (its progress bar) comes before what it gave.
  fShell.PrintSeen();
  std::ostream& out = fShell.Out();
  out << "publishing run of " << fShell.Shown(file) << (snapshotMode ? " in snapshot mode" : "") << ": "
      << fResults.size() << " results\n";
  for (const std::string& path : fResults) {
    // The run names every output with its kind's extension.
    const char* kind = EndsWith(path, ".indb")  ? "book"
                       : EndsWith(path, ".pdf") ? "PDF"
                       : EndsWith(path, ".swf") ? "SWF"
                       : EndsWith(path, ".indd") ? "document"
                                                 : "file";
    std::error_code error;
    // With an error code, file_size does not throw for an output that is not there; the line is
    // marked as missing and the listing goes on.
    const auto size = std::filesystem::file_size(path, error);
    out << "  " << kind << " " << fShell.Shown(path);
    if (error) out << " (missing)\n";
    else out << " (" << size << " bytes)\n";
  }
  out << "publish log: " << fLogErrors.size() << (fLogErrors.size() == 1 ? " error" : " errors") << "\n";
  // Something the publish file asks for was left unbuilt or unwritten: the step failed.
  if (!fLogErrors.empty()) fShell.StepFailed();
  for (const std::string& entry : fLogErrors) out << "  " << fShell.Shown(entry) << "\n";
}

bool PublishVerbs::Files(const std::string& arguments) {
  if (arguments.empty()) return false;
  ShowFiles(arguments);
  return true;
}

// Subfolders are included. A folder that cannot be opened sets the error at once, so nothing is
// listed.
void PublishVerbs::ShowFiles(const std::string& folder, const std::string& besides) {
  std::error_code error;
  std::vector<std::filesystem::path> files;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    // Kept apart from the loop's own error code, so that a failed comparison does not end the
    // walk. The comparison asks whether both paths lead to the same file, which also holds when
    // they are spelled differently.
    std::error_code unlike;
    if (it->is_regular_file() && (besides.empty() || !std::filesystem::equivalent(it->path(), besides, unlike)))
      files.push_back(it->path());
  }
  // Directory iteration has no guaranteed order; sorting keeps the transcript the same from run to
  // run.
  std::sort(files.begin(), files.end());
  for (const std::filesystem::path& file : files)
    fShell.Out() << "  " << fShell.Shown(file.string()) << " (" << std::filesystem::file_size(file, error) << " bytes)\n";
}
