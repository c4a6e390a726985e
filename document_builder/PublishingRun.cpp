// The publishing run itself: the run as a whole (its stop for want of memory, the Project's
// Units and RequestSender), the loop over the Books, the names of its outputs and the log.
#include "document_builder/PublishingRun.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "CmdUtils.h"
#include "ErrorUtils.h"
#include "FileUtils.h"
#include "HostIds.h"
#include "ICommand.h"
#include "IDFile.h"
#include "IDocFileHandler.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "ISession.h"
#include "TaskProgressBar.h"
#include "IXMLElement.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "document_builder/BookOperations.h"
#include "document_builder/EarlierFiles.h"
#include "document_builder/OversetText.h"
#include "document_helpers/StringHelpers.h"
#include "document_helpers/XmlHelpers.h"
#include "document_builder/PublishingRunParts.h"
#include "document_builder/PublishLog.h"
#include "document_builder/PublishText.h"
#include "page_builder/NamedFiles.h"
#include "page_builder/PathStatus.h"
#include "page_builder/PublishNumbers.h"
#include "page_builder/RunPictures.h"
#include "plugin_frame/ConfigFile.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/HostProduct.h"
#include "document_helpers/DocumentChangeBurst.h"
#include "plugin_frame/ProjectFolder.h"
#include "service_client/Downloads.h"

using publishing_run::Listed;
using publishing_run::Number;

namespace publishing_run {

PMString HostFailureCause() {
  const PMString* why = ErrorUtils::PMGetGlobalErrorString();
  return why ? NonTranslatable(": ") + *why : PMString();
}

PMString Number(int64_t value) {
  PMString text = NonTranslatable(std::to_string(value).c_str());
  return text;
}

PMString Listed(const std::vector<PMString>& texts) {
  PMString list;
  list.SetTranslatable(kFalse);
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) list.Append(NonTranslatable(", "));
    list.Append(texts[i]);
  }
  return list;
}

PMString ProgressTask(const char* what, const PMString& path) {
  PMString task = NonTranslatable(what);
  task.Append(NonTranslatable(" "));
  task.Append(FileUtils::GetFileName(path));
  task.SetTranslatable(kFalse);
  return task;
}

}  // namespace publishing_run

void PublishingRun::Trace(const PMString& message, const char* tag) { LogTrace(fLog, message, tag); }

void PublishingRun::Error(const char* message) { LogError(fLog, NonTranslatable(message)); }

void PublishingRun::Error(const PMString& message) { LogError(fLog, message); }

void PublishingRun::ReportOutputName(const PMString& asked, const PMString& path, const char* what,
                                     const PMString& folder, bool written) {
  if (asked.IsEmpty()) return;
  namespace fs = std::filesystem;
  // The file asked for: a rooted path as it is, any other in the publish folder, both with their
  // "." and ".." parts taken as a path takes them.
  const std::string askedText = asked.GetUTF8String();
  const fs::path wanted =
      (askedText[0] == '/' ? fs::path(askedText) : fs::path(folder.GetUTF8String()) / askedText).lexically_normal();
  const fs::path used = fs::path(path.GetUTF8String()).lexically_normal();
  if (!path.IsEmpty() && wanted == used) return;
  PMString message = NonTranslatable(what);
  message.Append(NonTranslatable(" "));
  message.Append(asked);
  if (path.IsEmpty()) {
    message.Append(NonTranslatable(" names no file; a name is made for each file written"));
  } else {
    // What of it changed: the folder (a path that leads elsewhere, a folder of its own, a "\" taken
    // for a separator), the file's name (characters a file name does not take, no name at all).
    const size_t cut = askedText.find_last_of("/\\");
    const std::string askedName = cut == std::string::npos ? askedText : askedText.substr(cut + 1);
    const bool nameChanged = askedName != used.filename().string();
    const bool folderChanged = wanted.parent_path() != used.parent_path() || askedText.find('\\') != std::string::npos;
    if (askedName.empty() || askedName == "." || askedName == "..") {
      message.Append(NonTranslatable(" names no file"));
    } else {
      if (folderChanged) message.Append(NonTranslatable(" is no file of the publish folder"));
      if (folderChanged && nameChanged) message.Append(NonTranslatable(" and"));
      if (nameChanged) message.Append(NonTranslatable(" holds characters a file name does not take"));
    }
    message.Append(NonTranslatable("; written as "));
    message.Append(path);
  }
  if (written) Error(message);
  else Trace(message);
}

PMString PublishingRun::FitOutput(const PMString& path, const char* what, const char* extension, bool named,
                                  bool written, const char* alternative) {
  if (path.IsEmpty()) return path;
  int changes = kNameKeptAsIs;
  const PMString fitted = FitOutputName(path, extension, &changes, alternative);
  if (changes == kNameKeptAsIs) return fitted;
  PMString message = NonTranslatable(what);
  message.Append(NonTranslatable(" "));
  message.Append(path);
  if (changes & kNameGotExtension) {
    message.Append(NonTranslatable(" does not end in "));
    message.Append(NonTranslatable(extension));
  }
  if (changes == (kNameGotExtension | kNameShortened)) message.Append(NonTranslatable(" and"));
  if (changes & kNameShortened) message.Append(NonTranslatable(" is a longer name than the file system takes"));
  message.Append(NonTranslatable("; written as "));
  message.Append(fitted);
  if (named && written) Error(message);
  else Trace(message);
  return fitted;
}

PMString PublishingRun::RunPublishingInstance(PMString path, int16 snapshotMode, PMString snapshotFile,
                                              PMString snapshotResolution, int16 snapshotFirstPage) {
  // The run's changes refresh the review tree once, when it ends.
  const DocumentChangeBurst burst;
  fStage = NonTranslatable("the publish file ") + path;
  fFinished.clear();
  fBookFiles.clear();
  fBookDocuments.clear();
  fBook = UIDRef();
  fEarlierFiles.clear();
  fCloseDocuments = 1;
  fOutOfMemory = false;
  K2Vector<PMString> results;
  try {
    PublishRequest request;
    request.publishPath = std::move(path);
    request.snapshotMode = snapshotMode;
    request.snapshotFile = std::move(snapshotFile);
    request.snapshotResolution = std::move(snapshotResolution);
    request.snapshotFirstPage = snapshotFirstPage;
    results = Publish(std::move(request));
  } catch (const std::bad_alloc&) {
    // What the run held is freed by now; the Books finished keep their files.
    fOutOfMemory = true;
    results.swap(fFinished);
    StopForWantOfMemory();
  }
  PMString joined;
  joined.SetTranslatable(kFalse);
  for (const PMString& result : results) {
    joined.Append(result);
    joined.Append(NonTranslatable(";"));
  }
  return joined;
}

void PublishingRun::CloseBookDocument(IDocFileHandler* handler, const UIDRef& document) {
  if (handler && handler->CanClose(document)) handler->Close(document);
  fBookDocuments.erase(std::remove(fBookDocuments.begin(), fBookDocuments.end(), document), fBookDocuments.end());
}

void PublishingRun::StopForWantOfMemory() {
  // Each step may want memory again; whatever of it cannot be done is left.
  std::vector<PMString> putBack;
  try {
    // The files the Book's documents replaced go back under their names.
    for (auto& [path, earlier] : fEarlierFiles)
      if (earlier.Abandon()) {
        const PMString name(path);
        fBookFiles.erase(std::remove(fBookFiles.begin(), fBookFiles.end(), name), fBookFiles.end());
        putBack.push_back(name);
      }
    fEarlierFiles.clear();
    InterfacePtr<IDocFileHandler> handler(UtilsBoss::QueryUtils<IDocFileHandler>());
    if (fCloseDocuments)
      while (!fBookDocuments.empty()) CloseBookDocument(handler, fBookDocuments.back());
    if (fBook.GetDataBase()) CloseBook(fBook);
  } catch (const std::bad_alloc&) {
  }
  fBookDocuments.clear();
  fBook = UIDRef();
  try {
    PMString message = NonTranslatable("The run ran out of memory while building ");
    message.Append(fStage);
    message.Append(NonTranslatable(" and stopped there: nothing after it was built, and the files listed are those of the "
                         "Books finished before it"));
    if (!fBookFiles.empty())
      message.Append(NonTranslatable("; of its Book, ") + Listed(fBookFiles) +
                     NonTranslatable(" are left as they were when it stopped and are not listed"));
    if (!putBack.empty()) message.Append(NonTranslatable("; ") + Listed(putBack) + NonTranslatable(" hold what they held before the run"));
    message.Append(NonTranslatable("."));
    if (fLog) fLog->AddError(NonTranslatable("Publish"), message);
  } catch (const std::bad_alloc&) {
  }
  fBookFiles.clear();
}

K2Vector<PMString> PublishingRun::Publish(PublishRequest request) {
  Trace(NonTranslatable("Start of publishing instance"));
  PublishFile file;
  if (!ReadPublishFile(request.publishPath, &file)) return K2Vector<PMString>();
  const PublishText& text = file.text;
  const PublishMarkup& markup = *file.markup;

  const int32 projectStart =
      markup.StartTag("Project", markup.HasDeclaration() ? static_cast<int32>(markup.Declaration().second) : 0);
  const PMString units = ReadPublishAttribute(text, "Units", projectStart);
  request.unitsMm = units.IsEqual(NonTranslatable("mm"), kFalse) ? 1 : 0;
  // Lengths are points but for "mm": a unit that is neither is read as points, never silently.
  if (!units.IsEmpty() && !request.unitsMm && !units.IsEqual(NonTranslatable("pt"), kFalse))
    Error(UnknownValueMessage(WideString("Project"), "Units", WideString(units), "mm and pt",
                              "every length of the file is read as points"));
  const PMString sender = ReadPublishAttribute(text, "RequestSender", projectStart);
  request.closeDocuments = !sender.IsEqual(NonTranslatable("1"), kFalse) || IsHostProduct(HostProduct::kLayoutServer) ? 1 : 0;

  Trace(NonTranslatable("Reading book"));
  fCloseDocuments = request.closeDocuments;
  K2Vector<PMString> results = PublishBooks(text, markup, file.structure, file.temporaryFiles, request);
  Trace(NonTranslatable("result files size: ") + Number(static_cast<int64_t>(results.size())));
  Trace(NonTranslatable("End of cycle"));
  return results;
}

namespace {

// The tasks of the run's progress bar: one per Document, and one per export the Books ask for
// (the book's PDF, each document's PDF and SWF, the snapshot). A Document left out takes its
// exports with it, so a run with errors may end with fewer tasks done.
int32 PlannedProgressTasks(const PublishText& text, const PublishStructure& structure, int16 snapshotMode) {
  int32 tasks = 0;
  for (const PublishBookElement& book : structure.books) {
    const int32 documents = static_cast<int32>(book.documents.size());
    const auto on = [&](const char* name) { return ReadFlagText(WideString(ReadPublishAttribute(text, name, book.begin)), false); };
    tasks += documents;
    if (documents == 0) continue;
    if (snapshotMode) tasks += 1;
    else if (on("CreateBook")) tasks += on("ExportPDF") ? 1 : 0;
    else tasks += documents * ((on("ExportPDF") ? 1 : 0) + (on("ExportSWF") ? 1 : 0));
  }
  return tasks;
}

}  // namespace

K2Vector<PMString> PublishingRun::PublishBooks(const PublishText& text, const PublishMarkup& markup,
                                               const PublishStructure& structure,
                                               const std::vector<PMString>& tempPaths, const PublishRequest& request) {
  K2Vector<PMString> results;
  const PMString folder = FileUtils::GetPathOnly(request.publishPath);
  // Outputs named by a full path are kept only in the server's cache folder, masters read only
  // there and in the publish folder.
  const PMString project = SessionServerCacheFolder();
  const std::filesystem::path publish = named_files::Resolved(SlashedPath(folder.GetUTF8String()));
  const std::filesystem::path server = named_files::ResolvedSessionServerFolder();
  // The run's pictures: each file decoded once for all its frames, their pixels within the budget.
  RunPictures pictures(PicturePixelBudget());
  InterfacePtr<IDocFileHandler> handler(UtilsBoss::QueryUtils<IDocFileHandler>());
  InterfacePtr<IDocumentUtils> documents(UtilsBoss::QueryUtils<IDocumentUtils>());
  InterfacePtr<IXMLUtils> xml(UtilsBoss::QueryUtils<IXMLUtils>());
  InterfacePtr<IApplication> application(GetExecutionContextSession(), kApplicationIID);
  // The run shows its progress, a task per document and export; it is not cancelled halfway.
  TaskProgressBar progress(PMString(kFolionetStringPrefix "kPublishingProgressStringKey"),
                           PlannedProgressTasks(text, structure, request.snapshotMode), kFalse);
  const RunScope run{text,    markup,   structure, tempPaths, request,     folder,      project,
                     publish, server,   handler,   documents, xml,         application, progress};

  for (const PublishBookElement& element : structure.books) {
    // A Book the file ends inside is left out (ReportEarlyEnd).
    if (markup.ElementEnd(element.begin) < 0) continue;
    BookRun book;
    book.documents = element.documents.size();
    PlanBook(run, element.begin, &book);
    StartBook(&book);
    for (const size_t index : element.documents)
      if (!PublishDocument(run, index, &book)) book.incomplete.push_back(fStage);
    FinishBook(run, &book, &results);
  }
  Trace(NonTranslatable("pictures decoded: ") + Number(pictures.FilesDecoded()) + NonTranslatable(", pixels placed: ") +
        Number(pictures.PixelsPlaced()));
  return results;
}

int64_t PublishingRun::PicturePixelBudget() {
  PMString refused;
  const int64 megapixels = ConfigFile::GetMaxPictureMegapixels(&refused);
  if (megapixels > 0) return megapixels * 1000000;
  if (!refused.IsEmpty())
    Error(NonTranslatable("MaxPictureMegapixels=\"") + refused +
          NonTranslatable("\" in config.ini is no whole number from 1 to 1000000; the run's pictures have the default budget of ") +
          Number(RunPictures::kDefaultPixelBudget / 1000000) + NonTranslatable(" million pixels."));
  return RunPictures::kDefaultPixelBudget;
}
