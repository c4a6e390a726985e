#include "document_builder/PublishingRun.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sys/stat.h>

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
#include "ErrorUtils.h"
#include "document_builder/BookOperations.h"
#include "document_builder/EarlierFiles.h"
#include "document_builder/OversetText.h"
#include "document_helpers/StringHelpers.h"
#include "document_helpers/XmlHelpers.h"
#include "page_builder/DocumentOperations.h"
#include "document_builder/PostPublish.h"
#include "document_builder/PublishDocumentBuilder.h"
#include "document_builder/PublishLog.h"
#include "document_builder/PublishText.h"
#include "document_builder/PublishingSteps.h"
#include "page_builder/DocumentHelpers.h"
#include "page_builder/NamedFiles.h"
#include "page_builder/PathStatus.h"
#include "page_builder/PublishNumbers.h"
#include "page_builder/RunPictures.h"
#include "plugin_frame/ConfigFile.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/HostProduct.h"
#include "plugin_frame/OptionKeys.h"
#include "plugin_frame/IMTFacade.h"
#include "plugin_frame/MTFacade.h"
#include "document_helpers/DocumentChangeBurst.h"
#include "plugin_frame/ProjectFolder.h"
#include "plugin_frame/ServerHostFolder.h"
#include "service_client/Downloads.h"

namespace {

// Why the host's last call failed, after ": ", as its global error string says; "" when it says
// nothing.
PMString HostFailureCause() {
  const PMString* why = ErrorUtils::PMGetGlobalErrorString();
  return why ? NonTranslatable(": ") + *why : PMString();
}

PMString Number(int64_t value) {
  PMString text = NonTranslatable(std::to_string(value).c_str());
  return text;
}

// The texts joined by ", ".
PMString Listed(const std::vector<PMString>& texts) {
  PMString list;
  list.SetTranslatable(kFalse);
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) list.Append(NonTranslatable(", "));
    list.Append(texts[i]);
  }
  return list;
}


// The error for what a Document of a Type that builds no pages of its own (Static; TableOfContents
// and Index, which take only their Flows) holds that it leaves out: each child element of the root
// but those of the tag kept, by its tag, Pages with their number of pages. "" when it holds none.
PMString ContentNotBuilt(const PMString& label, const PMString& type, const XMLReference& root, const char* kept) {
  std::vector<PMString> left;
  for (const XMLReference& child : ElementChildren(root)) {
    const WideString tag = TagOf(child);
    if (kept && tag == WideString(kept)) continue;
    PMString name(tag);
    name.SetTranslatable(kFalse);
    if (tag == WideString("Pages")) {
      int32 pages = 0;
      for (const XMLReference& page : ElementChildren(child)) pages += TagOf(page) == WideString("Page") ? 1 : 0;
      name.Append(NonTranslatable(" ("));
      name.AppendNumber(pages);
      name.Append(NonTranslatable(pages == 1 ? " page)" : " pages)"));
    }
    left.push_back(name);
  }
  if (left.empty()) return PMString();
  return label + NonTranslatable("Type=\"") + type +
         NonTranslatable(kept ? "\" builds none of the Document's own content: its table is made from the book's "
                                "documents and goes on as its Flows say; left out: "
                              : "\" builds none of the Document's own content: the document is what it was opened as; "
                                "left out: ") +
         Listed(left) + NonTranslatable(".");
}

// The master document a MasterFilename names, as the run opens it (named_files::LocateNamedFile):
// the file itself when it lies in the publish folder or the server's cache folder, else the file
// its download kept by its file name in the publish folder. A name that leads elsewhere is never
// read, and a name that gives no file name opens nothing: error says so, naming it; leftOut when
// no file is opened for it. path is "" for an empty name (a new default document).
struct MasterFile {
  PMString path;
  PMString error;
  bool leftOut = false;
};

// A master as its messages name it: the MasterFilename as written and, where it differs, the
// file it gives; then ".".
PMString MasterNamed(const PMString& name, const PMString& path) {
  PMString text = NonTranslatable("\"");
  text.Append(name);
  text.Append(NonTranslatable("\""));
  if (!path.IsEmpty() && path != name) text.Append(NonTranslatable(" (") + path + NonTranslatable(")"));
  text.Append(NonTranslatable("."));
  return text;
}

MasterFile LocateMaster(const PMString& name, const std::filesystem::path& publish,
                        const std::filesystem::path& server) {
  MasterFile master;
  if (name.IsEmpty()) return master;
  const auto plain = [](const std::filesystem::path& path) {
    PMString text(path.string());
    text.SetTranslatable(kFalse);
    return text;
  };
  const auto quoted = [&name](const char* before, const char* after) {
    PMString text = NonTranslatable(before);
    text.Append(NonTranslatable("\""));
    text.Append(name);
    text.Append(NonTranslatable("\""));
    text.Append(NonTranslatable(after));
    return text;
  };
  const named_files::NamedFile file = named_files::LocateNamedFile(name, publish, server);
  if (file.noFileName) {
    master.error = quoted("MasterFilename ", " names no file; the Document is left out.");
    master.leftOut = true;
    return master;
  }
  std::error_code status;
  const bool placed = !file.place.empty() && std::filesystem::is_regular_file(file.place, status);
  if (!file.foreign && !file.allowed) {
    if (!placed) {
      master.error = quoted("MasterFilename ",
                            " leads outside the publish folder and the server's cache folder and is not read; "
                            "the Document is left out.");
      master.leftOut = true;
      return master;
    }
    master.error = quoted("MasterFilename ",
                          " leads outside the publish folder and the server's cache folder and is not read; the "
                          "file of its name in the publish folder is opened: ") +
                   plain(file.place);
    master.path = plain(file.place);
    return master;
  }
  if (file.allowed && std::filesystem::is_regular_file(file.named, status)) {
    master.path = plain(file.named);
  } else if (placed) {
    master.path = plain(file.place);
  } else {
    // Where it was looked for: the file the name gives, else its place in the publish folder.
    const std::filesystem::path& looked = file.allowed || file.place.empty() ? file.named : file.place;
    master.error = NonTranslatable("Document of MasterFilename attribute not found: ") +
                   MasterNamed(name, looked.empty() ? PMString() : plain(looked));
    master.leftOut = true;
  }
  return master;
}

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

void PublishingRun::Trace(const PMString& message, const char* tag) {
  if (fLog) fLog->AddTrace(NonTranslatable(tag), message);
}

void PublishingRun::Error(const char* message) {
  if (fLog) fLog->AddError(NonTranslatable("Publish"), NonTranslatable(message));
}

void PublishingRun::Error(const PMString& message) {
  if (fLog) fLog->AddError(NonTranslatable("Publish"), message);
}


TemporaryFiles::~TemporaryFiles() {
  for (const PMString& path : fPaths) {
    const IDFile file(path);
    if (FileUtils::DoesFileExist(file) && !FileUtils::IsDirectory(file)) FileUtils::DeleteFile(file);
  }
}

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
  request.closeDocuments = !sender.IsEqual(NonTranslatable("1"), kFalse) || IsHostProduct(HostProduct::kThirdProduct) ? 1 : 0;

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

// The text of a progress task: what is done and the file it is done to, by its name.
PMString ProgressTask(const char* what, const PMString& path) {
  PMString task = NonTranslatable(what);
  task.Append(NonTranslatable(" "));
  task.Append(FileUtils::GetFileName(path));
  task.SetTranslatable(kFalse);
  return task;
}

}  // namespace

// What every Book of a run works with: the publish text and what was found in it, the request,
// the folders outputs and masters are resolved in, the host's utilities and the progress bar.
struct PublishingRun::RunScope {
  const PublishText& text;  // the start tags of the Project, the Books and the Documents
  const PublishMarkup& markup;
  const PublishStructure& structure;
  const std::vector<PMString>& tempPaths;  // per Document of the structure; "" for one without
  const PublishRequest& request;
  const PMString& folder;   // the publish folder
  const PMString& project;  // the server's cache folder: outputs named by a full path are kept only there
  // The publish folder and the server's cache folder resolved: masters are read only there.
  const std::filesystem::path& publish;
  const std::filesystem::path& server;
  IDocFileHandler* handler;
  IDocumentUtils* documents;
  IXMLUtils* xml;
  IApplication* application;
  TaskProgressBar& progress;
};

// A document a Book lists: the document, its label (the Document as the log names it, and ": "),
// where its file is in the Book's produced, and the files its exports are to write. An export the
// run writes has a path of its own, claimed as every output is; one it does not write keeps the
// name it was given.
struct PublishingRun::ListedDocument {
  UIDRef document;
  PMString label;
  size_t produced = 0;
  PMString pdf;
  PMString swf;
};

// One Book of the run: what it asks for and where its outputs go (PlanBook, PlanBookOutputs), its
// book (StartBook), what its Documents made (PublishDocument), and what FinishBook saves, exports,
// lists and closes.
struct PublishingRun::BookRun {
  // A file the Book wrote, listed in the result when it was written as asked.
  struct Produced {
    PMString path;
    bool written = true;
  };

  int32 start = -1;       // its "<Book"
  PMString tag;           // its start tag, the only place the output steps read their settings from
  PMString elementLabel;  // the Book as the log names it
  PMString name;          // elementLabel and ":"
  PMString label;         // name and " ": the beginning of the Book's messages
  // Its True/False attributes.
  bool bookOn = false;  // a book is made; false again when it cannot be
  bool exportPdf = false;
  bool exportSwf = false;
  bool convertVars = false;
  int16 highRes = 0;
  bool printBook = false;
  // A Book that asks for a book exports no document on its own, also when its book cannot be made.
  bool bookAsked = false;
  // Its outputs: the book, the book's PDF, each document's PDF and SWF (the names the Book gives
  // them, "" for a generated one per document), the print style.
  PMString bookPath;
  bool bookNamed = false;
  bool bookPdfOn = false;
  bool documentPdfs = false;
  bool documentSwfs = false;
  PMString pdfName;
  PMString swfName;
  PMString bookPdfPath;
  PMString printPreset;
  IDFile bookFile;
  // The book made; where it is in produced (listed when its last save wrote it); whether the file
  // at its path is the run's own (nothing was there before the book was made), so that a book whose
  // last save fails is removed, and one that was there is written only when the Book ends.
  UIDRef book;
  size_t bookProduced = SIZE_MAX;
  bool bookWritten = false;
  // What the Book wrote, in order; listed at its end when written as asked.
  std::vector<Produced> produced;
  // The documents listed, in order; those to update as a table of contents or an index; those of a
  // Type that is none of the four.
  std::vector<ListedDocument> listed;
  std::vector<UIDRef> tocDocuments;
  std::vector<UIDRef> unlisted;
  // The Documents (their labels) that are not in the Book whole: left out, not saved, not added to
  // the book. A book or book PDF that was there before the run is then left as it was.
  std::vector<PMString> incomplete;
  // How many Documents the Book gives.
  size_t documents = 0;
};

// One Document of a Book as PublishDocument builds it.
struct PublishingRun::DocumentRun {
  int32 start = -1;  // its "<Document"
  PMString label;    // the Document as the log names it, and ": "
  PMString target;   // the file it is saved as
  bool fromMaster = false;
  UIDRef document;
  size_t produced = 0;  // where it is in the Book's produced
};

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

void PublishingRun::PlanBook(const RunScope& run, int32 bookStart, BookRun* book) {
  const PublishText& text = run.text;
  book->start = bookStart;
  const int32 tagEnd = StartTagEnd(text, bookStart);
  const std::string_view tag = text.From(bookStart);
  book->tag = PublishTextFromBytes(tagEnd < 0 ? tag : tag.substr(0, static_cast<size_t>(tagEnd - bookStart)));
  book->elementLabel = PublishElementLabel(text, run.markup, "Book", bookStart);
  fStage = book->elementLabel;
  book->name = book->elementLabel + NonTranslatable(":");
  book->label = book->name + NonTranslatable(" ");

  // The Book's True/False attributes, each by the one rule (ReadFlagText): a text that is neither
  // word is an error naming it, and the attribute takes its default. The book's own options are
  // read where they are applied, by the same rule, and reported here when there is a book.
  const auto flag = [&](const char* name, bool otherwise, FlagWords words = FlagWords::kAnyCase) {
    const PMString value = ReadPublishAttribute(text, name, bookStart);
    bool other = false;
    const bool on = ReadFlagText(WideString(value), otherwise, words, &other);
    if (other)
      Error(FlagErrorMessage(WideString(book->name), name, WideString(value),
                             NonTranslatable(on ? "it is taken as True" : "it is taken as False")));
    return on;
  };
  book->bookOn = flag("CreateBook", false);
  book->exportPdf = flag("ExportPDF", false);
  book->exportSwf = flag("ExportSWF", false);
  book->convertVars = flag("ConvertVars", false);
  book->highRes = flag("UseHighRes", false) ? 1 : 0;
  book->printBook = book->bookOn && flag("PrintBook", false);
  if (book->bookOn) {
    flag("UpdateBook", true, FlagWords::kExactCase);
    flag("BlankPage", false);
    flag("AutoUpdate", true);
  }
  PlanBookOutputs(run, book);
}

void PublishingRun::PlanBookOutputs(const RunScope& run, BookRun* book) {
  const PublishText& text = run.text;
  const PMString& folder = run.folder;
  const int32 bookStart = book->start;
  const int16 snapshotMode = run.request.snapshotMode;
  const PMString bookFileAsked = ReadPublishAttribute(text, "BookFilename", bookStart);
  PMString bookPath = ResolveRelativePath(bookFileAsked, folder, run.project);
  const bool bookNamed = !bookFileAsked.IsEmpty();
  if (book->bookOn && bookPath.IsEmpty()) bookPath = MakeOutputFileName(text, folder, bookStart, NonTranslatable(".indb"), fLog);
  if (book->bookOn && !snapshotMode) ReportOutputName(bookFileAsked, bookPath, "book", folder, true);
  const bool bookPdfOn = book->bookOn && !snapshotMode && book->exportPdf;
  // The PDF and SWF names serve the book or each document; their kinds' extensions are theirs
  // once for the Book, and a name changed for it is an error when a file of it is written.
  const bool documentPdfs = !snapshotMode && !book->bookOn && book->exportPdf;
  const bool documentSwfs = !snapshotMode && !book->bookOn && book->exportSwf;
  const PMString pdfAsked = ReadPublishAttribute(text, "PDFFilename", bookStart);
  const PMString swfAsked = ReadPublishAttribute(text, "SWFFilename", bookStart);
  const PMString pdfAttribute = ResolveRelativePath(pdfAsked, folder, run.project);
  const PMString swfAttribute = ResolveRelativePath(swfAsked, folder, run.project);
  ReportOutputName(pdfAsked, pdfAttribute, "PDF", folder, bookPdfOn || documentPdfs);
  ReportOutputName(swfAsked, swfAttribute, "SWF", folder, documentSwfs);
  // A book is exported as one PDF; SWF files are written for the documents of a Book without one.
  if (!snapshotMode && book->bookOn && book->exportSwf) {
    PMString message = book->label + NonTranslatable("ExportSWF=\"True\" asks for each document's SWF, which only a Book "
                                                     "without a book (CreateBook) writes; no SWF is written");
    if (!swfAsked.IsEmpty()) message.Append(NonTranslatable(", not SWFFilename=\"") + swfAsked + NonTranslatable("\""));
    message.Append(NonTranslatable("."));
    Error(message);
  }
  const PMString pdfName = FitOutput(pdfAttribute, "PDF", ".pdf", true, bookPdfOn || documentPdfs);
  const PMString swfName = FitOutput(swfAttribute, "SWF", ".swf", true, documentSwfs);
  PMString bookPdfPath =
      !bookPdfOn ? PMString() : pdfName.IsEmpty() ? MakeOutputFileName(text, folder, bookStart, NonTranslatable(".pdf"), fLog) : pdfName;
  if (snapshotMode) {
    Trace(NonTranslatable("Creating snapshot, no book file needed"));
    book->bookOn = false;
  }
  book->printPreset = ReadPublishAttribute(text, "PrintPreset", bookStart);

  if (book->bookOn) {
    bookPath = fClaims.Claim(FitOutput(bookPath, "book", ".indb", bookNamed, true), "book", bookNamed);
    if (bookPdfOn)
      bookPdfPath = fClaims.Claim(FitOutput(bookPdfPath, "book PDF", ".pdf", false, true), "book PDF", !pdfName.IsEmpty());
  }
  book->bookPath = bookPath;
  book->bookNamed = bookNamed;
  book->bookPdfOn = bookPdfOn;
  book->documentPdfs = documentPdfs;
  book->documentSwfs = documentSwfs;
  book->pdfName = pdfName;
  book->swfName = swfName;
  book->bookPdfPath = bookPdfPath;
  book->bookFile = IDFile(bookPath);
  book->bookAsked = book->bookOn;
}

void PublishingRun::StartBook(BookRun* book) {
  if (book->bookOn) {
    Trace(NonTranslatable("Creating book"));
    struct stat before;
    book->bookWritten = !PathStatus(book->bookFile.GetSysPath(), false, &before) && errno == ENOENT;
    book->book = CreateBook(book->bookFile);
    fBook = book->book;
    if (!book->book.GetDataBase()) {
      Error(book->label + NonTranslatable("Book of BookFilename attribute could not be created: ") + book->bookPath);
      book->bookOn = false;
    } else {
      // Written at once, and again when the Book ends: the last save decides. A book that was there
      // before the run is not written until the Book ends, so that a Book that cannot build all its
      // documents leaves it as it was.
      if (!book->bookWritten)
        Trace(NonTranslatable("book there before the run, written when the Book ends: ") + book->bookPath);
      else if (!SaveBook(book->book))
        Trace(NonTranslatable("book not written yet: ") + book->bookPath);
      Trace(book->bookPath, "BookFilename");
      book->bookProduced = book->produced.size();
      book->produced.push_back({book->bookPath, true});
      fBookFiles.push_back(book->bookPath);
    }
  } else {
    Trace(NonTranslatable("No book needed"));
  }
  Trace(NonTranslatable("start of publish all documents"));
}

bool PublishingRun::PublishDocument(const RunScope& run, size_t index, BookRun* book) {
  DocumentRun doc;
  doc.start = run.structure.documents[index].begin;
  Trace(NonTranslatable("publishing document"));
  fStage = PublishElementLabel(run.text, run.markup, "Document", doc.start);
  doc.label = fStage + NonTranslatable(": ");
  const PMString tempPath = index < run.tempPaths.size() ? run.tempPaths[index] : PMString();
  if (tempPath.IsEmpty()) {
    // Nothing of the Document could be imported: no document is made for it.
    Error(doc.label + NonTranslatable("its XML could not be written to a temporary file; it is left out."));
    return false;
  }
  if (!OpenDocumentForElement(run, &doc)) return false;
  const UIDRef& document = doc.document;
  fBookDocuments.push_back(document);
  // The Document's XML goes into the untitled document before it is saved under its name, so that
  // a Document whose XML does not import leaves a file of that name as it was. Imported, it takes
  // the place of the structure's root.
  const XMLReference before = run.xml ? run.xml->GetRootElement(document.GetDataBase()) : XMLReference();
  ImportXmlFileIntoDocument(IDFile(tempPath), document);
  Trace(NonTranslatable("XML file imported"));
  const XMLReference root = run.xml ? run.xml->GetRootElement(document.GetDataBase()) : XMLReference();
  InterfacePtr<IIDXMLElement> rootElement(root.Instantiate());
  const std::string& markupFault = run.structure.documents[index].markupFault;
  if (!rootElement || rootElement->GetTagString() != WideString("Document") || root == before || !markupFault.empty()) {
    // An untitled document with nothing of the publication in it: it goes again, unsaved.
    const bool existing = FileUtils::DoesFileExist(IDFile(doc.target));
    const PMString why = markupFault.empty() ? PMString()
                                             : NonTranslatable(" (it is no well-formed XML: ") + NonTranslatable(markupFault.c_str()) +
                                                   NonTranslatable(")");
    Error(doc.label + NonTranslatable("XML file of the Document could not be imported") + why + NonTranslatable("; nothing of it is built, and ") +
          (existing ? doc.target + NonTranslatable(" is left as it was.") : NonTranslatable("no file ") + doc.target + NonTranslatable(" is written.")));
    rootElement.reset();
    CloseBookDocument(run.handler, document);
    return false;
  }
  if (run.handler && run.handler->CanSaveAs(document)) {
    // The file the document replaces is kept aside until the document is whole, and put back when
    // it is not.
    EarlierFile earlier;
    std::string why;
    if (!earlier.Keep(doc.target.GetUTF8String(), &why)) {
      Error(doc.label + NonTranslatable("the file ") + doc.target + NonTranslatable(" cannot be kept aside until the document is whole (") +
            PMString(why) + NonTranslatable("); it is left as it was, and nothing of the Document is built."));
      rootElement.reset();
      CloseBookDocument(run.handler, document);
      return false;
    }
    if (run.handler->SaveAs(document, IDFile(doc.target)) != kSuccess) {
      // An untitled document that holds nothing of the publication yet: it goes again.
      const PMString reason = HostFailureCause();
      Error(doc.label + NonTranslatable("Document could not be saved under its DocFilename: ") + doc.target + reason +
            PutBackEarlierFile(&earlier, doc.target));
      rootElement.reset();
      CloseBookDocument(run.handler, document);
      return false;
    }
    fEarlierFiles[doc.target.GetUTF8String()] = std::move(earlier);
  }
  fBookFiles.push_back(doc.target);
  InterfacePtr<IDocument> hostDocument(document, kDocumentIID);
  if (!hostDocument) return false;
  doc.produced = book->produced.size();
  book->produced.push_back({doc.target, true});

  PMString type(rootElement->GetAttributeValue(WideString("Type")));
  if (type.IsEmpty()) type = NonTranslatable("Dynamic");
  // A Type that is none of the four builds nothing: the file keeps what it was saved as, the
  // document goes where every other one goes (its book, the book's PDF) and is closed as they
  // are, and the error says what the file holds and where it went.
  PMString unknownType;
  switch (BuildDocumentOfType(run, type, root, hostDocument, doc, book)) {
    case BuiltAs::kNotSaved:
      // Closed at once, unsaved: its file is what it was before the run.
      rootElement.reset();
      hostDocument.reset();
      CloseBookDocument(run.handler, document);
      return false;
    case BuiltAs::kBuilt:
      ListDocument(run, doc, book);
      break;
    case BuiltAs::kUnknownType:
      unknownType = UnknownDocumentTypeMessage(run.text, doc.start, type, doc.target, doc.fromMaster);
      book->unlisted.push_back(document);
      break;
  }
  return CompleteDocument(run, root, doc, unknownType, book);
}

PMString PublishingRun::PutBackEarlierFile(EarlierFile* earlier, const PMString& path) {
  fEarlierFiles.erase(path.GetUTF8String());
  fBookFiles.erase(std::remove(fBookFiles.begin(), fBookFiles.end(), path), fBookFiles.end());
  const bool existed = earlier->Existed();
  std::string why;
  if (!earlier->PutBack(&why))
    return NonTranslatable("; ") + path + NonTranslatable(" could not be put back as it was before the run (") + PMString(why) +
           NonTranslatable(").");
  return existed ? NonTranslatable("; ") + path + NonTranslatable(" is left as it was before the run.")
                 : NonTranslatable("; no file ") + path + NonTranslatable(" is left.");
}

bool PublishingRun::OpenDocumentForElement(const RunScope& run, DocumentRun* doc) {
  const PublishText& text = run.text;
  const PMString masterName = ReadPublishAttribute(text, "MasterFilename", doc->start);
  const MasterFile masterFile = LocateMaster(masterName, run.publish, run.server);
  const PMString& master = masterFile.path;
  const PMString targetAsked = ReadPublishAttribute(text, "DocFilename", doc->start);
  PMString target = ResolveRelativePath(targetAsked, run.folder, run.project);
  const bool targetNamed = !targetAsked.IsEmpty();
  if (target.IsEmpty()) target = MakeOutputFileName(text, run.folder, doc->start, NonTranslatable(".indd"), fLog);
  ReportOutputName(targetAsked, target, "document", run.folder, true);
  target = fClaims.Claim(FitOutput(target, "document", ".indd", targetNamed, true), "document", targetNamed);
  doc->target = target;
  Trace(NonTranslatable("document filename: ") + target);
  run.progress.DoTask(ProgressTask("Building", target));

  // The application's list of open documents, searched by file.
  InterfacePtr<IDocumentList> open(run.application ? run.application->QueryDocumentList() : nullptr);
  if (open && open->FindDoc(IDFile(target))) {
    Error(doc->label + NonTranslatable("Document of DocFilename attribute is already open."));
    return false;
  }
  Trace(NonTranslatable("Opening master document"));
  if (!masterFile.error.IsEmpty()) Error(doc->label + masterFile.error);
  if (masterFile.leftOut) return false;
  doc->fromMaster = !master.IsEmpty();
  UIDRef document;
  if (master.IsEmpty()) {
    document = CreateDefaultDocument();
    if (!document.GetDataBase()) {
      Error(doc->label + NonTranslatable("no new document could be made; it is left out."));
      return false;
    }
  } else {
    if (!FileUtils::DoesFileExist(IDFile(master)) || FileUtils::IsDirectory(IDFile(master))) {
      Error(doc->label + NonTranslatable("Document of MasterFilename attribute not found: ") + MasterNamed(masterName, master));
      return false;
    }
    if (open && open->FindDoc(IDFile(master))) {
      Error(doc->label + NonTranslatable("Document of MasterFilename attribute is already open: ") + MasterNamed(masterName, master));
      return false;
    }
    // An untitled copy of the master: the master file itself is never written.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    if (run.documents) document = run.documents->OpenDocumentCopy(IDFile(master));
    if (!document.GetDataBase()) {
      PMString named = MasterNamed(masterName, master);
      const PMString why = HostFailureCause();
      if (!why.IsEmpty()) named = named.Substring(0, named.CharCount() - 1) + why + NonTranslatable(".");
      Error(doc->label + NonTranslatable("Document of MasterFilename attribute could not be opened: ") + named);
      return false;
    }
    // A document an earlier run built gives what a master gives, its master pages: what it holds
    // of that run would be built again with this Document.
    const int32 builtPages = KeepOnlyMasterPages(document);
    if (builtPages > 0)
      Error(doc->label + NonTranslatable("MasterFilename \"") + masterName + NonTranslatable("\" (") + master +
            NonTranslatable(") is a document a publishing run built: only its master pages are taken, and the content of its ") +
            Number(builtPages) + NonTranslatable(builtPages == 1 ? " page" : " pages") + NonTranslatable(" and its XML structure are left out."));
  }
  // The document's ids are of the session's server: the document carries it from the start, so
  // that every file saved of it says which server its ids name items of.
  RecordSessionServer(document);
  doc->document = document;
  return true;
}

PublishingRun::BuiltAs PublishingRun::BuildDocumentOfType(const RunScope& run, const PMString& type,
                                                          const XMLReference& root, IDocument* hostDocument,
                                                          const DocumentRun& doc, BookRun* book) {
  const UIDRef& document = doc.document;
  if (type.IsEqual(NonTranslatable("Dynamic"), kFalse)) {
    PublishDocumentBuilder builder(run.request.unitsMm, book->highRes, run.folder, fLog);
    builder.BuildDocument(document, root, book->exportSwf ? 1 : 0);
    if (hostDocument->IsModified() && run.handler && run.handler->CanSave(document) &&
        run.handler->Save(document) != kSuccess) {
      DocumentNotSaved(doc.label, doc.target);
      book->produced[doc.produced].written = false;
      return BuiltAs::kNotSaved;
    }
    return BuiltAs::kBuilt;
  }
  if (type.IsEqual(NonTranslatable("Static"), kFalse)) {
    const PMString notBuilt = ContentNotBuilt(doc.label, type, root, nullptr);
    if (!notBuilt.IsEmpty()) Error(notBuilt);
    return BuiltAs::kBuilt;
  }
  if (type.IsEqual(NonTranslatable("TableOfContents"), kFalse) || type.IsEqual(NonTranslatable("Index"), kFalse)) {
    const PMString notBuilt = ContentNotBuilt(doc.label, type, root, "Flows");
    if (!notBuilt.IsEmpty()) Error(notBuilt);
    book->tocDocuments.push_back(document);
    return BuiltAs::kBuilt;
  }
  return BuiltAs::kUnknownType;
}

void PublishingRun::DocumentNotSaved(const PMString& label, const PMString& path) {
  const PMString reason = HostFailureCause();
  PMString putBack;
  const auto earlier = fEarlierFiles.find(path.GetUTF8String());
  if (earlier != fEarlierFiles.end()) {
    EarlierFile kept = std::move(earlier->second);
    putBack = PutBackEarlierFile(&kept, path);
  }
  Error(label + NonTranslatable("Document could not be saved: ") + path + reason + putBack);
}

void PublishingRun::ListDocument(const RunScope& run, const DocumentRun& doc, BookRun* book) {
  ListedDocument listed;
  listed.document = doc.document;
  listed.label = doc.label;
  listed.produced = doc.produced;
  // Each document's exports get their own file: the Book's name for the first document that
  // uses it, numbered for the others; a generated name per document otherwise. Only exports
  // that are written claim their paths.
  listed.pdf = book->pdfName.IsEmpty() ? MakeOutputFileName(run.text, run.folder, doc.start, NonTranslatable(".pdf"), fLog)
                                       : book->pdfName;
  listed.swf = book->swfName.IsEmpty() ? MakeOutputFileName(run.text, run.folder, doc.start, NonTranslatable(".swf"), fLog)
                                       : book->swfName;
  if (book->documentPdfs)
    listed.pdf = fClaims.Claim(FitOutput(listed.pdf, "PDF", ".pdf", false, true), "PDF", !book->pdfName.IsEmpty());
  if (book->documentSwfs)
    listed.swf = fClaims.Claim(FitOutput(listed.swf, "SWF", ".swf", false, true), "SWF", !book->swfName.IsEmpty());
  book->listed.push_back(std::move(listed));
}

bool PublishingRun::CompleteDocument(const RunScope& run, const XMLReference& root, const DocumentRun& doc,
                                     PMString unknownType, BookRun* book) {
  const UIDRef& document = doc.document;
  InterfacePtr<ICommand> built(CmdUtils::CreateCommand(kDocumentBuiltCmdBoss));
  if (built) {
    built->SetItemList(UIDList(document));
    CmdUtils::ProcessCommand(built);
  }
  RunDocumentScript(document, root, run.folder, fLog);
  ApplyPageCountParity(document, root, fLog, PublishElementLabel(run.text, run.markup, "Document", doc.start) + NonTranslatable(":"));
  const bool inBook = book->bookOn && AddDocumentToBook(book->bookFile, book->book, document);
  if (book->bookOn && !inBook) Error(doc.label + NonTranslatable("the document could not be added to the book ") + book->bookPath);
  if (!unknownType.IsEmpty()) {
    if (inBook) {
      unknownType.Append(NonTranslatable(" It is in the book ") + book->bookPath);
      if (book->bookPdfOn) unknownType.Append(NonTranslatable(" and goes into the book's PDF ") + book->bookPdfPath);
      unknownType.Append(NonTranslatable("."));
    }
    Error(unknownType);
  }
  return !book->bookOn || inBook;
}

void PublishingRun::FinishBook(const RunScope& run, BookRun* book, K2Vector<PMString>* results) {
  fStage = book->elementLabel;  // what follows the Book's documents
  Trace(NonTranslatable("end of publishing all documents"));
  UpdateBookDocuments(run, *book);
  const int32 missingFonts = SaveAndExportDocuments(run, book);
  // The documents left are whole on disk: the files they replaced go.
  for (auto& [path, earlier] : fEarlierFiles) earlier.Drop();
  fEarlierFiles.clear();
  if (book->bookOn) {
    FinishBookFile(run, book, missingFonts);
  } else if (book->bookAsked && book->bookPdfOn) {
    Error(book->label + NonTranslatable("the book's PDF is not written: the book could not be created."));
  }
  for (const BookRun::Produced& file : book->produced)
    if (file.written) {
      results->push_back(file.path);
      fFinished.push_back(file.path);
    }
  // The Book is done with: what it opened is closed or stays open as the run asks.
  fBook = UIDRef();
  fBookDocuments.clear();
  fBookFiles.clear();
}

void PublishingRun::UpdateBookDocuments(const RunScope& run, const BookRun& book) {
  const PMString& folder = run.folder;
  Trace(NonTranslatable("Updating toc and indexes"));
  for (const UIDRef& toc : book.tocDocuments) UpdateTocAndIndexDocuments(folder, toc, fLog);
  if (book.bookOn) ApplyBookOptions(book.book, book.tag);
  Trace(NonTranslatable("start of converting variables"));
  std::vector<UIDRef> documents;
  for (const ListedDocument& listed : book.listed) documents.push_back(listed.document);
  for (const UIDRef& document : documents) {
    FillPageNumberVariables(folder, document, documents);
    if (!book.convertVars) continue;
    ConvertIndexVariables(folder, document);
    ProcessFlowFrames(folder, document);
  }
  Trace(NonTranslatable("end of converting variables"));
  const PublishRequest& request = run.request;
  if (book.listed.empty()) {
    Trace(NonTranslatable("number of documents empty"));
  } else if (request.snapshotMode) {
    Trace(NonTranslatable("Creating snapshot"));
    // The one snapshot file of the run serves each Book: a later Book's takes the next number, as
    // the run's own rule, traced.
    const PMString snapshot =
        fClaims.Claim(FitOutput(request.snapshotFile, "snapshot", ".jpg", true, true, ".jpeg"), "snapshot", false);
    run.progress.DoTask(ProgressTask("Writing the snapshot", snapshot));
    if (MakeSnapshots(book.listed.front().document, snapshot, request.snapshotResolution, request.snapshotFirstPage).IsEmpty())
      Error(book.listed.front().label + NonTranslatable("the snapshot could not be written: ") + snapshot + HostFailureCause());
  } else {
    Trace(NonTranslatable("no snapshot needed"));
  }
}

int32 PublishingRun::SaveAndExportDocuments(const RunScope& run, BookRun* book) {
  IDocFileHandler* handler = run.handler;
  int32 missingFonts = 0;
  for (const ListedDocument& listed : book->listed) {
    const UIDRef& document = listed.document;
    const PMString& label = listed.label;
    const int32 missing = ReportMissingFonts(document);
    if (missing >= 0) missingFonts += missing;
    // What the document's frames cannot show reaches neither its pages nor its PDF.
    ReportOversetText(document, label, [this](const PMString& message) { Error(message); });
    InterfacePtr<IDocument> doc(document, kDocumentIID);
    if (!doc) continue;
    if (doc->IsModified()) {
      Trace(NonTranslatable("trying to save document"));
      if (handler && handler->CanSave(document) && handler->Save(document) != kSuccess) {
        // The document is not whole on disk: it leaves the book and is not exported, its file is
        // what it was before the run, and it is closed unsaved.
        BookRun::Produced& file = book->produced[listed.produced];
        file.written = false;
        DocumentNotSaved(label, file.path);
        if (book->bookOn && !RemoveDocumentFromBook(book->bookFile, book->book, IDFile(file.path)))
          Error(label + NonTranslatable("the document could not be taken out of the book ") + book->bookPath);
        book->incomplete.push_back(label.Substring(0, label.CharCount() - 2));  // without its ": "
        doc.reset();
        CloseBookDocument(handler, document);
        continue;
      }
    }
    if (!run.request.snapshotMode && !book->bookAsked)
      ExportDocument(run, listed, missing, book);
    if (run.request.closeDocuments) CloseBookDocument(handler, document);
  }
  // Closed as the listed ones are, unsaved: their files keep what the error says they hold.
  for (const UIDRef& document : book->unlisted)
    if (run.request.closeDocuments) CloseBookDocument(handler, document);
  return missingFonts;
}

void PublishingRun::ExportDocument(const RunScope& run, const ListedDocument& exports, int32 missingFonts,
                                   BookRun* book) {
  const PMString& label = exports.label;
  // Each export lists its file when written, and is an error when the Book asked for it.
  const auto listed = [&](bool written, bool asked, const char* notWritten, const PMString& path) {
    if (written) {
      book->produced.push_back({path, true});
      fBookFiles.push_back(path);
    } else if (asked) {
      Error(label + NonTranslatable(notWritten) + path + HostFailureCause());
    }
  };
  if (book->documentPdfs) run.progress.DoTask(ProgressTask("Exporting the PDF", exports.pdf));
  listed(ExportDocumentToPdf(exports.document, book->tag, missingFonts, exports.pdf), book->documentPdfs,
         "the PDF could not be written: ", exports.pdf);
  if (book->documentSwfs) run.progress.DoTask(ProgressTask("Exporting the SWF", exports.swf));
  listed(ExportDocumentToSwf(exports.document, book->tag, missingFonts, exports.swf), book->documentSwfs,
         "the SWF could not be written: ", exports.swf);
}

void PublishingRun::FinishBookFile(const RunScope& run, BookRun* book, int32 missingFonts) {
  // A Book that could not build all its documents leaves a book and a book PDF that were there
  // before the run as they were; a new book lists the documents that are whole.
  const PMString missing = Listed(book->incomplete);
  const auto keptBecause = [&missing](const PMString& what) {
    return what + NonTranslatable(" is left as it was before the run, since not every Document of the Book is in it whole: ") +
           missing + NonTranslatable(".");
  };
  // What the run started of the book goes when it writes none: a file it made or wrote is no book
  // of this run.
  const auto removeStarted = [book] {
    struct stat left;
    if (book->bookWritten && PathStatus(book->bookFile.GetSysPath(), false, &left) && S_ISREG(left.st_mode))
      FileUtils::DeleteFile(book->bookFile);
  };
  // A book none of whose Documents is whole would list nothing of what the Book asks for.
  const bool noneWhole = book->documents > 0 && book->incomplete.size() >= book->documents;
  Trace(NonTranslatable("saving book"));
  if (!book->incomplete.empty() && !book->bookWritten) {
    Error(book->label + NonTranslatable("the book ") + keptBecause(book->bookPath));
    book->produced[book->bookProduced].written = false;
  } else if (noneWhole) {
    Error(book->label + NonTranslatable("no book ") + book->bookPath +
          NonTranslatable(book->bookPdfOn ? " and no book PDF are written" : " is written") +
          NonTranslatable(", since no Document of the Book is whole: ") + missing + NonTranslatable("."));
    book->produced[book->bookProduced].written = false;
    removeStarted();
  } else if (!SaveBook(book->book)) {
    Error(book->label + NonTranslatable("the book could not be written: ") + book->bookPath + HostFailureCause());
    book->produced[book->bookProduced].written = false;
    removeStarted();
  } else if (!book->incomplete.empty()) {
    Error(book->label + NonTranslatable("the book ") + book->bookPath +
          NonTranslatable(book->bookPdfOn ? " and its PDF hold" : " holds") +
          NonTranslatable(" only the Documents that are whole; left out: ") + missing + NonTranslatable("."));
  }
  Trace(NonTranslatable("exporting book to PDF"));
  if (book->bookPdfOn) {
    struct stat before;
    if (!book->incomplete.empty() && PathStatus(IDFile(book->bookPdfPath).GetSysPath(), false, &before)) {
      Error(book->label + NonTranslatable("the book's PDF ") + keptBecause(book->bookPdfPath));
    } else if (noneWhole) {
      if (!book->bookWritten)
        Error(book->label + NonTranslatable("no book PDF ") + book->bookPdfPath +
              NonTranslatable(" is written, since no Document of the Book is whole: ") + missing + NonTranslatable("."));
    } else {
      run.progress.DoTask(ProgressTask("Exporting the book's PDF", book->bookPdfPath));
      if (ExportBookToPdf(book->book, book->tag, missingFonts, book->bookPdfPath)) {
        book->produced.push_back({book->bookPdfPath, true});
        fBookFiles.push_back(book->bookPdfPath);
      } else {
        Error(book->label + NonTranslatable("the book's PDF could not be written: ") + book->bookPdfPath + HostFailureCause());
      }
    }
  }
  if (book->printBook && !PrintBook(book->book, book->printPreset))
    Error(book->label + NonTranslatable("the book could not be printed."));
  CloseBook(book->book);
  fBook = UIDRef();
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
