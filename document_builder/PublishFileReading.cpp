// Reading a publish file: its bytes read and decoded, its Books and Documents found, what of it
// is refused or no UTF-8 logged, and each Document cut into a temporary file beside it.
#include "document_builder/PublishingRun.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CmdUtils.h"
#include "ErrorUtils.h"
#include "FileUtils.h"
#include "ICommand.h"
#include "IDFile.h"
#include "IDocumentCommands.h"
#include "TaskProgressBar.h"
#include "InterfacePtr.h"
#include "document_builder/OversetText.h"
#include "document_helpers/StringHelpers.h"
#include "document_helpers/XmlHelpers.h"
#include "document_builder/PublishingRunParts.h"
#include "document_builder/PublishLog.h"
#include "document_builder/PublishText.h"
#include "page_builder/PathStatus.h"
#include "page_builder/PublishNumbers.h"
#include "plugin_frame/FolionetID.h"
#include "service_client/Downloads.h"

using publishing_run::Listed;
using publishing_run::Number;

namespace {

// The whole file's bytes, or false when it cannot be opened. *size is its length (-1 when it
// cannot be measured); a file beyond the limit is not read.
bool ReadPublishBytes(const IDFile& file, std::string* bytes, int64_t* size) {
  std::FILE* f = FileUtils::OpenFile(file, "rb");
  if (!f) return false;
  *size = -1;
  if (std::fseek(f, 0, SEEK_END) == 0) *size = static_cast<int64_t>(std::ftell(f));
  std::rewind(f);
  if (*size > 0 && *size <= kMaxPublishFileBytes) {
    bytes->resize(static_cast<size_t>(*size));
    bytes->resize(std::fread(bytes->data(), 1, bytes->size(), f));
  }
  std::fclose(f);
  return true;
}

// Writes the declaration and the element into the temporary file opened as f, and closes it; false
// when it was not opened or cannot be written. The file's bytes are those of the publish text,
// each of the element's forbidden references (FindForbiddenReferences, in text order) written as
// kReplacementReference. The pieces are handed to the system as they lie in the text, the stream
// keeping no buffer of its own.
bool WriteTempFile(std::FILE* f, std::string_view text, const PublishFileLayout& layout, size_t index,
                   const std::vector<std::pair<size_t, size_t>>& forbidden) {
  if (!f) return false;
  // The pieces of the file in order: the declaration, then the element between its forbidden
  // references and the replacement of each.
  const std::string_view replacement(kReplacementReference);
  std::vector<std::string_view> pieces{text.substr(layout.declaration.first, layout.declaration.second - layout.declaration.first)};
  size_t from = layout.documents[index].first;
  for (const auto& [begin, end] : forbidden) {
    pieces.push_back(text.substr(from, begin - from));
    pieces.push_back(replacement);
    from = end;
  }
  pieces.push_back(text.substr(from, layout.documents[index].second - from));
  bool ok = std::setvbuf(f, nullptr, _IONBF, 0) == 0;
  for (const std::string_view& piece : pieces)
    if (ok && !piece.empty()) ok = std::fwrite(piece.data(), 1, piece.size(), f) == piece.size();
  return std::fclose(f) == 0 && ok;
}

// The most forbidden references of one Document the log names one by one; the rest are counted.
constexpr size_t kNamedForbiddenReferences = 8;

// The log's messages for the forbidden references of the Document whose start tag begins at begin
// (FindForbiddenReferences): each of the first kNamedForbiddenReferences by its text, the rest
// counted in one.
std::vector<PMString> ForbiddenReferenceMessages(const PublishText& text, const PublishMarkup& markup, int32 begin,
                                                 const std::vector<std::pair<size_t, size_t>>& forbidden) {
  std::vector<PMString> messages;
  const PMString label = PublishElementLabel(text, markup, "Document", begin);
  for (size_t i = 0; i < forbidden.size() && i < kNamedForbiddenReferences; ++i) {
    PMString message = label;
    message.Append(NonTranslatable(": the character reference \""));
    message.Append(PublishTextFromBytes(
        std::string_view(text.Bytes()).substr(forbidden[i].first, forbidden[i].second - forbidden[i].first)));
    message.Append(NonTranslatable("\" names no character an XML file may hold; U+FFFD stands in its place"));
    messages.push_back(message);
  }
  if (forbidden.size() > kNamedForbiddenReferences) {
    PMString message = label;
    message.Append(NonTranslatable(": "));
    message.AppendNumber(static_cast<int32>(forbidden.size() - kNamedForbiddenReferences));
    message.Append(NonTranslatable(" more character references name no character an XML file may hold; U+FFFD stands in the "
                         "place of each"));
    messages.push_back(message);
  }
  return messages;
}

// The most malformed runs of one Document (or of the text outside the Documents) the log names
// one by one; the rest are counted.
constexpr size_t kNamedMalformedRuns = 8;
// The most bytes of a malformed run a message shows.
constexpr size_t kShownMalformedBytes = 8;

// The log's messages for the bytes of [begin, end) of the publish text that are no UTF-8, each
// message beginning with the label: the first kNamedMalformedRuns runs by their offsets, bytes
// and why, the rest counted in one.
std::vector<PMString> MalformedUtf8Messages(const PMString& label, std::string_view bytes, size_t begin,
                                            size_t end) {
  std::vector<PMString> messages;
  size_t further = 0;
  for (const MalformedUtf8& run : FindMalformedUtf8(bytes, begin, end, kNamedMalformedRuns, &further)) {
    std::string text = run.end - run.begin == 1
                           ? ": byte " + std::to_string(run.begin) + " of the publish file ("
                           : ": bytes " + std::to_string(run.begin) + " to " + std::to_string(run.end - 1) +
                                 " of the publish file (";
    for (size_t i = run.begin; i < run.end && i < run.begin + kShownMalformedBytes; ++i) {
      static const char kDigits[] = "0123456789ABCDEF";
      if (i > run.begin) text += ' ';
      const auto byte = static_cast<unsigned char>(bytes[i]);
      text += std::string("0x") + kDigits[(byte >> 4) & 0xF] + kDigits[byte & 0xF];
    }
    if (run.end - run.begin > kShownMalformedBytes) text += " ...";
    text += run.end - run.begin == 1 ? ") is no UTF-8: " : ") are no UTF-8: ";
    text += run.why;
    text += run.end - run.begin == 1 ? "; U+FFFD stands in its place" : "; U+FFFD stands in the place of each";
    messages.push_back(label + NonTranslatable(text.c_str()));
  }
  if (further > 0) {
    PMString message = label;
    message.Append(NonTranslatable(": "));
    message.Append(Number(static_cast<int64_t>(further)));
    message.Append(NonTranslatable(further == 1 ? " more run of bytes is no UTF-8; U+FFFD stands in the place of each byte"
                                      : " more runs of bytes are no UTF-8; U+FFFD stands in the place of each byte"));
    messages.push_back(message);
  }
  return messages;
}

}  // namespace

TemporaryFiles::~TemporaryFiles() {
  for (const PMString& path : fPaths) {
    const IDFile file(path);
    if (FileUtils::DoesFileExist(file) && !FileUtils::IsDirectory(file)) FileUtils::DeleteFile(file);
  }
}

bool PublishingRun::ReadPublishFile(const PMString& path, PublishFile* file) {
  if (!LoadPublishText(path, &file->text)) return false;
  Trace(NonTranslatable("Reading XML"));
  // The files the publish file names that its download did not fetch.
  if (fLog)
    for (const FileNotFetched& missing : downloads::FilesNotFetched(path)) fLog->AddError(NonTranslatable("Publish"), missing.Message());
  if (!FindBooksAndDocuments(path, file)) return false;
  ReportMalformedUtf8(path, *file);
  // From here on every path the run reads or writes is claimed: the publish file and the files it
  // names first.
  const PMString folder = FileUtils::GetPathOnly(path);
  fClaims = OutputClaims(fLog);
  fClaims.AddInput(path);
  fClaims.AddNamedInputs(file->text, *file->markup, folder);
  WriteTemporaryFiles(folder, file);
  // The Documents are in their files: from here on the run reads only the start tags of the
  // Project, the Books and the Documents, and the rest of the file goes.
  const PublishMarkup& markup = *file->markup;
  const int32 declarationEnd = markup.HasDeclaration() ? static_cast<int32>(markup.Declaration().second) : 0;
  std::vector<int32> kept{markup.StartTag("Project", declarationEnd)};
  for (const PublishBookElement& book : file->structure.books) kept.push_back(book.begin);
  for (const PublishDocumentElement& document : file->structure.documents) kept.push_back(document.begin);
  file->text.KeepStartTags(std::move(kept));
  file->markup->ForgetAllStartTags();
  return true;
}

bool PublishingRun::LoadPublishText(const PMString& path, PublishText* text) {
  std::string bytes;
  int64_t size = -1;
  if (!ReadPublishBytes(IDFile(path), &bytes, &size)) {
    if (fLog) fLog->AddError(NonTranslatable("Publish"), NonTranslatable("Xml-File not found: ") + path);
    return false;
  }
  Trace(NonTranslatable("Obtaining file size"));
  Trace(NonTranslatable("file size: ") + Number(size));
  if (size <= 0) {
    Trace(NonTranslatable("file empty"));
    Error(NonTranslatable("Xml-File ") + path + NonTranslatable(" is empty; nothing is built."));
    return false;
  }
  if (size > kMaxPublishFileBytes) {
    Error("Xml-File too large");
    return false;
  }
  Trace(NonTranslatable("Loading file in buffer"));
  Trace(NonTranslatable("buffer size: ") + Number(static_cast<int64_t>(bytes.size())));
  std::string problem;
  if (!DecodePublishFile(&bytes, &problem)) {
    Error(NonTranslatable("Xml-File ") + path + NonTranslatable(" cannot be read: ") + PMString(problem) + NonTranslatable("; nothing is built."));
    return false;
  }
  *text = PublishText(std::move(bytes));
  return true;
}

bool PublishingRun::FindBooksAndDocuments(const PMString& path, PublishFile* file) {
  const PublishText& text = file->text;
  const std::string& whole = text.Bytes();  // the whole file's, until only its start tags are kept
  file->markup = std::make_unique<PublishMarkup>(whole);
  const PublishMarkup& markup = *file->markup;
  // An entity the file declares (or one it does not) would reach the documents and the names of
  // the outputs as the reference itself: such a file is refused, naming the entity.
  if (markup.HasEntityReference()) {
    const auto [begin, end] = markup.EntityReference();
    constexpr size_t kShown = 80;  // of a long name, its start
    PMString entity =
        DecodePublishValue(PublishTextFromBytes(std::string_view(whole).substr(begin, std::min(end - begin, kShown))));
    if (end - begin > kShown) entity.Append(NonTranslatable("..."));
    Error(NonTranslatable("Xml-File ") + path + NonTranslatable(" refers to the entity ") + entity +
          NonTranslatable(", which the run does not expand (it reads only &amp;, &lt;, &gt;, &quot;, &apos; and character "
                "references); nothing is built."));
    return false;
  }
  const int32 declarationEnd = markup.HasDeclaration() ? static_cast<int32>(markup.Declaration().second) : 0;
  file->structure = FindPublishStructure(markup, declarationEnd, static_cast<int32>(whole.size()));
  const PublishStructure& structure = file->structure;
  // XML that is not well-formed is no publish file, and no Document's XML: what a reader would
  // make of it is a guess. A fault in a Document leaves that Document out (its import fails); one
  // elsewhere, the whole file.
  size_t line = 1, counted = 0;
  for (const PublishMarkup::MarkupFault& fault : markup.MarkupFaults()) {
    line += static_cast<size_t>(std::count(whole.begin() + static_cast<std::ptrdiff_t>(counted),
                                           whole.begin() + static_cast<std::ptrdiff_t>(fault.at), '\n'));
    counted = fault.at;
    const std::string where = "line " + std::to_string(line);
    // The Document it lies in: the last to begin at or before it (they are in file order).
    std::vector<PublishDocumentElement>& documents = file->structure.documents;
    auto document = std::upper_bound(documents.begin(), documents.end(), fault.at,
                                     [](size_t at, const PublishDocumentElement& d) { return at < static_cast<size_t>(d.begin); });
    if (document != documents.begin() && fault.at < static_cast<size_t>((--document)->end)) {
      if (document->markupFault.empty()) document->markupFault = where + " of the publish file: " + fault.what;
      continue;
    }
    Error(NonTranslatable("Xml-File ") + path + NonTranslatable(" is no well-formed XML: ") +
          NonTranslatable((where + ": " + fault.what).c_str()) + NonTranslatable("; nothing is built."));
    return false;
  }
  if (!structure.anyDocument && structure.books.empty()) {
    // A file that is no XML at all (a picture, a page of plain text) is named as that.
    const size_t first = whole.find_first_not_of(" \t\r\n", whole.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0);
    PMString why = NonTranslatable(" holds no Book and no Document");
    if (first != std::string::npos && whole[first] != '<')
      why = NonTranslatable(" is no XML: it begins with \"") + QuotedStart(WideString(PMString(whole.substr(first, 160)))) +
            NonTranslatable("\", where markup belongs");
    else if (markup.AllStartTags().empty())
      why = NonTranslatable(" is no XML: it holds no element");
    Error(NonTranslatable("Xml-File ") + path + why + NonTranslatable("; nothing is built."));
    return false;
  }
  // A file cut short (a download or copy that stopped) ends inside its elements: what it holds of
  // the Books it ends inside would look like the whole of them. Those Books are left out, and one
  // error says so, naming them and their Documents; a Document it ends inside is named there.
  const bool endsEarly = ReportEarlyEnd(path, *file, declarationEnd);
  for (const UnbuiltElement& element : structure.unbuilt)
    if (!endsEarly || element.why != UnbuiltElement::Why::kNotClosed) Error(UnbuiltElementMessage(text, markup, element));
  return true;
}

bool PublishingRun::ReportEarlyEnd(const PMString& path, const PublishFile& file, int32 declarationEnd) {
  const PublishText& text = file.text;
  const PublishMarkup& markup = *file.markup;
  // The elements the text ends inside, in text order, as the log names them.
  std::vector<std::pair<int32, PMString>> open;
  bool containerOpen = false;
  for (const char* name : {"Project", "Books", "Book", "Documents", "Document"})
    for (const auto& [begin, end] : markup.Elements(name)) {
      if (begin < declarationEnd || end >= 0) continue;
      const bool labelled = std::strcmp(name, "Book") == 0 || std::strcmp(name, "Document") == 0;
      open.emplace_back(begin, labelled ? PublishElementLabel(text, markup, name, begin) : NonTranslatable(name));
      if (std::strcmp(name, "Documents") != 0 && std::strcmp(name, "Document") != 0) containerOpen = true;
    }
  if (!containerOpen) return false;
  std::sort(open.begin(), open.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<PMString> inside;
  for (const auto& element : open) inside.push_back(element.second);
  PMString message = NonTranslatable("Xml-File ") + path + NonTranslatable(" ends early, inside ") + Listed(inside) +
                     NonTranslatable(": it is cut short, and whatever followed is not in it.");
  for (const PublishBookElement& book : file.structure.books) {
    if (markup.ElementEnd(book.begin) >= 0) continue;
    std::vector<PMString> documents;
    for (const size_t index : book.documents)
      documents.push_back(PublishElementLabel(text, markup, "Document", file.structure.documents[index].begin));
    for (const UnbuiltElement& element : file.structure.unbuilt)
      if (element.why == UnbuiltElement::Why::kNotClosed && element.begin > book.begin)
        documents.push_back(PublishElementLabel(text, markup, "Document", element.begin));
    message.Append(NonTranslatable(" Nothing of ") + PublishElementLabel(text, markup, "Book", book.begin) +
                   NonTranslatable(" is built or written"));
    if (!documents.empty()) message.Append(NonTranslatable("; left out: ") + Listed(documents));
    message.Append(NonTranslatable("."));
  }
  Error(message);
  return true;
}

void PublishingRun::ReportMalformedUtf8(const PMString& path, const PublishFile& file) {
  // Bytes that are no UTF-8 reach the documents as U+FFFD: each run is an error naming where it
  // lies, in its Document or outside them all.
  const std::string& whole = file.text.Bytes();
  const PMString outside = NonTranslatable("Xml-File ") + path;
  size_t from = 0;
  for (const PublishDocumentElement& document : file.structure.documents) {
    const size_t begin = static_cast<size_t>(document.begin), end = static_cast<size_t>(document.end);
    for (const PMString& message : MalformedUtf8Messages(outside, whole, from, begin)) Error(message);
    for (const PMString& message :
         MalformedUtf8Messages(PublishElementLabel(file.text, *file.markup, "Document", document.begin), whole, begin, end))
      Error(message);
    from = end;
  }
  for (const PMString& message : MalformedUtf8Messages(outside, whole, from, whole.size())) Error(message);
}

void PublishingRun::WriteTemporaryFiles(const PMString& folder, PublishFile* file) {
  const std::string& whole = file->text.Bytes();
  const PublishMarkup& markup = *file->markup;
  const PublishStructure& structure = file->structure;
  PublishFileLayout layout;
  layout.hasDeclaration = markup.HasDeclaration();
  if (layout.hasDeclaration) layout.declaration = markup.Declaration();
  layout.hasDocuments = !structure.documents.empty();
  for (const PublishDocumentElement& document : structure.documents)
    layout.documents.emplace_back(static_cast<size_t>(document.begin), static_cast<size_t>(document.end));

  file->temporaryFiles.assign(layout.documents.size(), PMString());
  for (size_t k = 0; k < layout.documents.size(); ++k) {
    PMString tempPath = folder;
    tempPath.SetTranslatable(kFalse);
    tempPath.Append(FileUtils::GetDirectorySeparator());
    tempPath.Append(NonTranslatable("tmpDocXml"));
    tempPath.AppendNumber(static_cast<int32>(k + 1));
    tempPath.Append(NonTranslatable(".xml"));
    // Written here and read by the Document's import: an output, then an input of the run.
    std::FILE* tempFile = nullptr;
    tempPath = fClaims.ClaimTemporaryFile(tempPath, &tempFile);
    // A file opened is the run's: it goes when the run ends, whatever happens to its Document.
    if (tempFile) file->written.Add(tempPath);
    // A character reference XML forbids would end or garble the text it stands in as the import
    // reads it: U+FFFD stands in its place, and the log names it.
    const std::vector<std::pair<size_t, size_t>> forbidden =
        FindForbiddenReferences(whole, layout.documents[k].first, layout.documents[k].second);
    for (const PMString& message : ForbiddenReferenceMessages(file->text, markup, structure.documents[k].begin, forbidden))
      Error(message);
    if (!WriteTempFile(tempFile, whole, layout, k, forbidden)) {
      // A file cut short (a full disk) is no Document's XML: it goes at once, and its Document is
      // left out (the loop logs it).
      Trace(NonTranslatable(tempFile ? "Error writing temp file " : "Error opening temp file ") + tempPath);
      if (tempFile) FileUtils::DeleteFile(IDFile(tempPath));
      continue;
    }
    file->temporaryFiles[k] = tempPath;
  }
}
