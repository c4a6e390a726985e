// PDF export styles and the PDF export provider, the book export and print commands with their
// print styles and jobs, and the fonts a document uses. Pages are drawn by Renderer.cpp.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "CPMUnknown.h"
#include "CServiceProvider.h"
#include "Command.h"
#include "ErrorUtils.h"
#include "HostIds.h"
#include "IBook.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "IExport.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "host/Exports.h"
#include "host/Faults.h"
#include "host/ObjectModel.h"
#include "host/Session.h"
#include "../document/DocCommands.h"
#include "Renderer.h"

namespace host {
namespace {

// The command, data and style-list classes here keep their lasting results in one shared
// ExportState: style lists read it, commands check their data against it before changing it, and
// exports and print jobs take the chosen styles from it. A caller fills the data interface that
// sits on a command's boss, then runs the command, which reads it back through DataOf. Book export
// and print both gather their documents through BookDocuments, and PDF output from the provider
// and the book command meets in ExportPages. The font lists keep no state and work out their
// answer from the document model on each call. RegisterExportImplementations resets the state and
// ties the classes to their bosses.
constexpr ImplementationID kPDFStyleListImpl{66000};
constexpr ImplementationID kPDFExportPrefsImpl{66001};
constexpr ImplementationID kSetPDFExportPrefsCmdImpl{66002};
constexpr ImplementationID kPDFExportProviderImpl{66003};
constexpr ImplementationID kPDFServiceProviderImpl{66004};
constexpr ImplementationID kBookOutputDataImpl{66005};
constexpr ImplementationID kBookExportCmdImpl{66006};
constexpr ImplementationID kBookPrintCmdImpl{66007};
constexpr ImplementationID kPrintStyleListImpl{66008};
constexpr ImplementationID kPrintDataImpl{66009};
constexpr ImplementationID kBookPrintPresetDataImpl{66010};
constexpr ImplementationID kBookPrintPresetCmdImpl{66011};
constexpr ImplementationID kUsedFontListImpl{66012};
constexpr ImplementationID kDocFontListImpl{66013};

// The PDF export settings current in a new session are those of its first style, as the
// application always has current settings.
struct ExportState {
  std::vector<std::string> pdfStyles{"[High Quality Print]", "[Press Quality]", "[Smallest File Size]"};
  // Initialised from pdfStyles, so it must stay declared after it: members are built in
  // declaration order, and front() needs the finished list. After that it holds a listed name, or
  // is empty when the list is empty.
  std::string currentPdfStyle{pdfStyles.front()};
  std::vector<std::string> printStyles{"[Default]"};
  // Keyed by the system path of the book file. The preset command writes and the print command
  // looks up with the same GetSysPath text, so both must go on building the key the same way.
  std::map<std::string, std::string> bookPrintStyles;  // book file to the style it was given
  std::vector<PrintJob> jobs;
};
// The state is built on first use and shared by the objects of this file, which is why the
// implementation classes can be created and dropped freely without losing settings or jobs.
ExportState& State() {
  static ExportState state;
  return state;
}

using doc::DataOf;
using doc::Fail;

PMString Plain(const std::string& text) { return PMString(text.c_str(), kFalse); }

// Compares the UTF-8 text exactly, case included. Gives the first match when a name is listed
// twice and -1 when it is absent, which callers use as their test for an unknown style.
int32 IndexOf(const std::vector<std::string>& names, const PMString& name) {
  const auto it = std::find(names.begin(), names.end(), name.GetUTF8String());
  return it == names.end() ? -1 : static_cast<int32>(it - names.begin());
}

// ---- PDF export styles ----

class PDFExportPrefsImpl : public CPMUnknown<IPDFExportPrefs> {
 public:
  using CPMUnknown::CPMUnknown;
  PMString GetStyleName() const override { return Plain(fName); }
  // A null source clears the name. The command then looks the empty name up in the style list like
  // any other name.
  void CopyPrefs(const IPDFExportPrefs* other) override { fName = other ? other->GetStyleName().GetUTF8String() : ""; }
  std::string fName;
};

// Holds nothing itself: each call reads the current list in ExportState, so an index is good only
// until SetPDFExportStyles replaces that list.
class PDFStyleListImpl : public CPMUnknown<IPDFExptStyleListMgr> {
 public:
  using CPMUnknown::CPMUnknown;
  int32 GetNumStyles() const override { return static_cast<int32>(State().pdfStyles.size()); }
  int32 GetStyleIndexByName(const PMString& name) const override { return IndexOf(State().pdfStyles, name); }
  PMString GetNthStyleName(int32 index) const override {
    // The range check comes first because the cast to size_t would turn a negative index into a
    // huge one. An index out of range gives an empty name.
    return index < 0 || index >= GetNumStyles() ? PMString() : Plain(State().pdfStyles[static_cast<size_t>(index)]);
  }
  IPMUnknown* QueryNthStylePrefs(int32 index) const override {
    ObjectModel* model = CurrentObjectModel();
    if (!model || index < 0 || index >= GetNumStyles()) return nullptr;
    // The downcast holds only because kPDFExportStyleBoss is defined below with PDFExportPrefsImpl
    // behind this interface. Mapping another class there would make the cast, and the write to
    // fName, invalid.
    auto* prefs = static_cast<PDFExportPrefsImpl*>(model->CreateObject(kPDFExportStyleBoss, kPDFExportPrefsIID));
    if (prefs) prefs->fName = State().pdfStyles[static_cast<size_t>(index)];
    return prefs;
  }
};

// Command 9479: its data's settings become the current PDF export settings.
class SetPDFExportPrefsCmd : public Command {
 public:
  using Command::Command;

 protected:
  void Do() override {
    const auto* prefs = DataOf<IPDFExportPrefs>(this, kPDFExportPrefsIID);
    // The name is checked against the list before anything is stored, so a failed command leaves
    // the current settings as they were.
    if (!prefs || IndexOf(State().pdfStyles, prefs->GetStyleName()) < 0) return Fail();
    State().currentPdfStyle = prefs->GetStyleName().GetUTF8String();
  }
  PMString* CreateName() override { return new PMString("Set PDF Export Preferences", kFalse); }
};

// What the PDF of documents says of itself: the document's or book's name as its title (never a
// path of this machine), the preset as its subject (none when no settings are current). An export
// that fails sets the global error code with why as its error string.
bool ExportPages(const std::string& path, const std::vector<const doc::Model*>& models, const std::string& title) {
  std::vector<exporting::PageRef> pages;
  for (const doc::Model* m : models)
    for (UID page : doc::AllPages(*m)) pages.push_back({m, page});
  std::string error;
  const std::string& preset = State().currentPdfStyle;
  // With "[Press Quality]" current the subject reads "PDF export preset [Press Quality]". An empty
  // preset leaves the whole subject empty instead of a prefix with nothing after it.
  if (exporting::WritePdf(path, pages, title, preset.empty() ? std::string() : "PDF export preset " + preset, &error))
    return true;
  const PMString why = Plain(error);
  ErrorUtils::PMSetGlobalErrorCode(kFailure, &why);
  return false;
}

// The last part of a path: a file's name.
std::string FileName(const std::string& path) {
  // Both separators are searched, so "books/a.indd" and "books\a.indd" each give "a.indd". Without
  // a separator the text comes back whole, and a path ending in one gives an empty name.
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

class PDFServiceProvider : public CServiceProvider {
 public:
  using CServiceProvider::CServiceProvider;
  ServiceID GetServiceID() override { return kExportProviderService; }
};

// Sits on the same boss as PDFServiceProvider, which answers with the export provider service ID
// for it. The style used is the current one in ExportState, not something passed in by the caller.
class PDFExportProviderImpl : public CPMUnknown<IExportProvider> {
 public:
  using CPMUnknown::CPMUnknown;
  bool16 CanExportThisFormat(IDocument* document, const PMString& formatName) override {
    return document && doc::ModelOf(::GetUIDRef(document)) && formatName.GetUTF8String() == "Adobe PDF" ? kTrue : kFalse;
  }
  ErrorCode ExportToFile(const IDFile& file, IDocument* document, const PMString& formatName, int32) override {
    // CanExportThisFormat has already tested the document pointer and its model, which is why both
    // are used below without another check. Keep this test ahead of them.
    if (!CanExportThisFormat(document, formatName) || file.IsEmpty()) return kFailure;
    const doc::Model* m = doc::ModelOf(::GetUIDRef(document));
    // The name the document goes by: its file's, else the name it was made with.
    const IDFile source = document->GetDocFile();
    const std::string name = source.IsEmpty() ? document->GetName().GetUTF8String() : source.GetSysPath();
    return ExportPages(file.GetSysPath(), {m}, FileName(name)) ? kSuccess : kFailure;
  }
};

// ---- Book export and print ----

class BookOutputDataImpl : public CPMUnknown<IBookOutputData> {
 public:
  using CPMUnknown::CPMUnknown;
  // Plain storage between the caller and the command. An empty document list has a meaning of its
  // own: BookDocuments takes it as the whole book. The integer arguments of these setters are not
  // used.
  void SetBookFile(const IDFile& bookFile) override { fBook = bookFile; }
  IDFile GetBookFile() const override { return fBook; }
  void SetDocuments(const K2Vector<IDFile>& documents, int32) override { fDocuments = documents; }
  K2Vector<IDFile> GetDocuments() const override { return fDocuments; }
  void SetOutputFile(const IDFile& file, int32) override { fOutput = file; }
  IDFile GetOutputFile() const override { return fOutput; }
  void SetOutputUIID(int32) override {}
  void SetRemainingSetting(int32) override {}

 private:
  IDFile fBook;
  K2Vector<IDFile> fDocuments;
  IDFile fOutput;
};

// The documents of the book named by the data (the listed ones, or all), each open: those the
// book opened for this are closed again when the list goes.
class BookDocuments {
 public:
  // Resolves the book first and leaves Found() false if that fails. Null data ends up there too,
  // as it yields an empty book reference, so a command may pass its data unchecked and must test
  // Found() before reading it.
  explicit BookDocuments(const IBookOutputData* data) {
    InterfacePtr<IBookList> books(GetExecutionContextSession(), kBookListIID);
    const UIDRef book = books && data ? books->FindBook(data->GetBookFile()) : UIDRef();
    InterfacePtr<IBookContentMgr> content(book, kBookContentMgrIID);
    if (!content) return;
    // Set before any document is looked at, so Found() speaks of the book alone: a book without
    // documents is found and simply leaves both lists empty.
    fFound = true;
    K2Vector<IDFile> files = data->GetDocuments();
    // Only an empty list is filled from the book, in content order. A list the caller gave is used
    // as it stands, in the caller's order.
    if (files.empty())
      for (int32 i = 0; i < content->GetContentCount(); ++i) files.push_back(content->GetNthContentFile(i));
    InterfacePtr<IApplication> application(GetExecutionContextSession(), kApplicationIID);
    InterfacePtr<IDocumentList> open(application ? application->QueryDocumentList() : nullptr);
    InterfacePtr<IDocumentUtils> utils(UtilsBoss::QueryUtils<IDocumentUtils>());
    for (const IDFile& file : files) {
      // A document that is already open is used as it is and kept out of fOpened, so the
      // destructor does not close it under its user.
      IDocument* document = open ? open->FindDoc(file) : nullptr;
      UIDRef ref = document ? ::GetUIDRef(document) : UIDRef();
      if (!document && utils) {
        ref = utils->OpenDocument(file);
        // Noted as soon as it opens, before the model is asked for, so that it is closed again
        // even if it has no model and is skipped below.
        if (ref.GetDataBase()) fOpened.push_back(ref);
      }
      const doc::Model* m = doc::ModelOf(ref);
      if (!m) continue;
      // Pushed together with its source path, so models[i] and sources[i] describe the same
      // document. A file that gives no model is left out of both lists.
      models.push_back(m);
      sources.push_back(file.GetSysPath());
    }
  }
  // The pointers in models belong to open documents, so nothing taken from that list may be used
  // after this object goes out of scope.
  ~BookDocuments() {
    InterfacePtr<IDocumentUtils> utils(UtilsBoss::QueryUtils<IDocumentUtils>());
    for (const UIDRef& ref : fOpened)
      if (utils) utils->CloseDocument(ref);
  }
  // A copy would hold the same opened references and close them a second time.
  BookDocuments(const BookDocuments&) = delete;
  BookDocuments& operator=(const BookDocuments&) = delete;
  bool Found() const { return fFound; }

  std::vector<const doc::Model*> models;
  std::vector<std::string> sources;

 private:
  bool fFound = false;
  std::vector<UIDRef> fOpened;
};

// Command 65563: the book's documents, in book order, into one PDF file.
class BookExportCmd : public Command {
 public:
  using Command::Command;

 protected:
  void Do() override {
    const auto* data = DataOf<IBookOutputData>(this, kBookOutputDataIID);
    if (!data || data->GetOutputFile().IsEmpty()) return Fail();
    BookDocuments documents(data);
    if (!documents.Found()) return Fail();
    // The result is not tested here because ExportPages has already put a failure and its reason
    // in the global error code. The documents object lives to the end of the method, which keeps
    // the models open while the pages are drawn.
    ExportPages(data->GetOutputFile().GetSysPath(), documents.models, FileName(data->GetBookFile().GetSysPath()));
  }
  PMString* CreateName() override { return new PMString("Export Book", kFalse); }
};

// Command 65562: a print job of the book with the print style it was given (none: its current
// settings). No device: the job is recorded.
class BookPrintCmd : public Command {
 public:
  using Command::Command;

 protected:
  void Do() override {
    const auto* data = DataOf<IBookOutputData>(this, kBookOutputDataIID);
    BookDocuments documents(data);
    // This also covers null data, so the dereferences that follow depend on this test staying
    // first.
    if (!documents.Found()) return Fail();
    PrintJob job;
    job.book = data->GetBookFile().GetSysPath();
    const auto style = State().bookPrintStyles.find(job.book);
    if (style != State().bookPrintStyles.end()) job.style = style->second;
    // The job takes copies of paths and a page total, not model pointers, so it remains readable
    // after the documents are closed at the end of the method.
    job.documents = documents.sources;
    // Adds up the pages of the documents that gave a model: ones of 3 and 5 pages add 8.
    for (const doc::Model* m : documents.models) job.pages += static_cast<int32>(doc::AllPages(*m).size());
    State().jobs.push_back(job);
  }
  PMString* CreateName() override { return new PMString("Print Book", kFalse); }
};

class PrintDataImpl : public CPMUnknown<IPrintData> {
 public:
  using CPMUnknown::CPMUnknown;
  PMString GetStyleName() const override { return Plain(fName); }
  std::string fName;
};

class PrintStyleListImpl : public CPMUnknown<IPrStStyleListMgr> {
 public:
  using CPMUnknown::CPMUnknown;
  int32 GetNumStyles() const override { return static_cast<int32>(State().printStyles.size()); }
  int32 GetStyleIndexByName(const PMString& name) const override { return IndexOf(State().printStyles, name); }
  IPMUnknown* QueryNthStylePrintData(int32 index) const override {
    ObjectModel* model = CurrentObjectModel();
    if (!model || index < 0 || index >= GetNumStyles()) return nullptr;
    // As with the PDF styles, the cast depends on kPrintStyleBoss being defined with PrintDataImpl
    // for this interface.
    auto* data = static_cast<PrintDataImpl*>(model->CreateObject(kPrintStyleBoss, kPrintDataIID));
    if (data) data->fName = State().printStyles[static_cast<size_t>(index)];
    return data;
  }
};

class BookPrintPresetDataImpl : public CPMUnknown<IBookPrintPresetData> {
 public:
  using CPMUnknown::CPMUnknown;
  void Set(const IDFile& bookFile, const IPrintData* printData) override {
    fBook = bookFile;
    // Only the style's name is kept, so the print data object need not outlive this call. Null
    // print data gives an empty name, which the command then looks up among the print styles.
    fStyle = printData ? printData->GetStyleName() : PMString();
  }
  IDFile GetBookFile() const override { return fBook; }
  PMString GetStyleName() const override { return fStyle; }

 private:
  IDFile fBook;
  PMString fStyle;
};

// Command 65564: the book prints with the style's settings from now on.
class BookPrintPresetCmd : public Command {
 public:
  using Command::Command;

 protected:
  void Do() override {
    const auto* data = DataOf<IBookPrintPresetData>(this, kBookPrintPresetDataIID);
    InterfacePtr<IBookList> books(GetExecutionContextSession(), kBookListIID);
    // The tests run left to right and stop at the first failure, so data and books are known to be
    // there before they are used. The book must be found in the session's list and the style must
    // be listed.
    if (!data || !books || !books->FindBook(data->GetBookFile()).GetDataBase() ||
        IndexOf(State().printStyles, data->GetStyleName()) < 0)
      return Fail();
    // Setting a second style for the same book replaces the first, as the map has one entry for
    // each path. Jobs already recorded keep the style they were made with.
    State().bookPrintStyles[data->GetBookFile().GetSysPath()] = data->GetStyleName().GetUTF8String();
  }
  PMString* CreateName() override { return new PMString("Set Book Print Preset", kFalse); }
};

// ---- Fonts in use ----

struct DocumentFont {
  std::string name;
  std::string face;
  bool missing = false;
};

// The fonts the document uses: those its paragraph and character styles name (in list order),
// then those local formatting gives its stories' text (in story order), each family and face once,
// with the family's missing flag. A face not given is "Regular".
std::vector<DocumentFont> FontsOf(const IPMUnknown* object) {
  std::vector<DocumentFont> fonts;
  const doc::Model* m = doc::ModelOf(::GetUIDRef(object).GetDataBase());
  if (!m) return fonts;
  // Drops an unknown family and any family and face pair already listed. The empty face is turned
  // into "Regular" before the comparison, so a style without a face and one that names "Regular"
  // make one entry.
  auto add = [&](const doc::Node* family, const std::u16string& face) {
    if (!family) return;
    DocumentFont font;
    font.name = PMString(family->name).GetUTF8String();
    font.face = face.empty() ? "Regular" : PMString(face).GetUTF8String();
    // The flag belongs to the family, so each of its faces in the list carries the same value.
    font.missing = family->resource->missing;
    for (const DocumentFont& known : fonts)
      if (known.name == font.name && known.face == font.face) return;
    fonts.push_back(font);
  };
  // Checks that the UID is in the family list before fetching the node, so a UID of some other
  // kind of object gives null instead of a node taken for a font.
  auto family = [m](UID uid) -> const doc::Node* {
    return std::find(m->fontFamilies.begin(), m->fontFamilies.end(), uid) == m->fontFamilies.end() ? nullptr
                                                                                                 : m->Get(uid);
  };
  constexpr uint32 kStyleFontFamily = 0x1B2B, kStyleFontFace = 0x1B02;
  for (const std::vector<UID>* list : {&m->paragraphStyles, &m->characterStyles})
    for (UID uid : *list) {
      const doc::Node* style = m->Get(uid);
      if (!style) continue;
      const doc::Node* named = nullptr;
      std::u16string face;
      // Family and face are gathered over the whole loop before add is called, since the
      // attributes may come in either order. If one appears twice, the later value wins. A style
      // with a face but no family adds nothing.
      for (const auto& [cls, value] : style->resource->styleAttributes) {
        if (cls == kStyleFontFamily) named = family(value.uid);
        if (cls == kStyleFontFace) face = value.text;
      }
      add(named, face);
    }
  // Local formatting names a family by its UID (as text) or by its name.
  auto familyOfText = [&](const std::u16string& text) -> const doc::Node* {
    const std::string digits = PMString(text).GetUTF8String();
    // At most nine digits are accepted, so the largest value, 999999999, fits in 32 bits and stoul
    // cannot overflow. Text such as "231" is tried as a UID first. If no family has it, the search
    // by name below still finds a family called "231".
    if (!digits.empty() && digits.size() < 10 && digits.find_first_not_of("0123456789") == std::string::npos)
      if (const doc::Node* byUid = family(UID(static_cast<uint32>(std::stoul(digits))))) return byUid;
    for (UID uid : m->fontFamilies)
      if (const doc::Node* n = m->Get(uid); n && n->name == text) return n;
    return nullptr;
  };
  for (const auto& [uid, node] : m->nodes) {
    // Read through a const node: a story read through one that is not const counts as written.
    const doc::Node& n = *node;
    if (n.kind != doc::NodeKind::kStory) continue;
    // Marks the attribute sets that some run of text refers to, so a set left in the table without
    // text does not count as a font in use. With three sets and runs using 0 and 2, only used[2]
    // becomes true.
    std::vector<bool> used(n.content->attrSets.size(), false);
    // The bounds check keeps a run whose index lies outside the table from writing past the end of
    // used.
    for (const doc::CharRecords::Run& run : n.content->records.Runs())
      if (run.info.attrs > 0 && static_cast<size_t>(run.info.attrs) < used.size()) used[static_cast<size_t>(run.info.attrs)] = true;
    // Starts at 1 because index 0 is not marked above. Within a story the fonts come in the order
    // of the sets, not of the text.
    for (size_t i = 1; i < n.content->attrSets.size(); ++i) {
      if (!used[i]) continue;
      const auto& set = n.content->attrSets[i];
      const auto named = set.find(kTextAttrFontFamilyBoss.Get());
      // A set that names a face but no family is passed over, as there is no family to list the
      // face under.
      if (named == set.end()) continue;
      const auto face = set.find(kTextAttrFontStyleBoss.Get());
      add(familyOfText(named->second), face == set.end() ? std::u16string() : face->second);
    }
  }
  return fonts;
}

class UsedFontListImpl : public CPMUnknown<IUsedFontList> {
 public:
  using CPMUnknown::CPMUnknown;
  int32 GetMissingFontCount(int32) const override {
    const std::vector<DocumentFont> fonts = FontsOf(this);
    // Counts family and face pairs, not families: a missing family used in "Regular" and "Bold"
    // counts as 2.
    return static_cast<int32>(std::count_if(fonts.begin(), fonts.end(), [](const DocumentFont& f) { return f.missing; }));
  }
};

// Each call builds the list afresh, and a lookup by index builds it once for the range check and
// once for the entry. An index therefore holds only while the document's fonts stay the same.
class DocFontListImpl : public CPMUnknown<IDocFontList> {
 public:
  using CPMUnknown::CPMUnknown;
  int32 GetFontCount() const override { return static_cast<int32>(FontsOf(this).size()); }
  PMString GetNthFontName(int32 index) const override { return In(index) ? Plain(At(index).name) : PMString(); }
  PMString GetNthFontFace(int32 index) const override { return In(index) ? Plain(At(index).face) : PMString(); }
  bool16 IsNthFontMissing(int32 index) const override { return In(index) && At(index).missing ? kTrue : kFalse; }

 private:
  bool In(int32 index) const { return index >= 0 && index < GetFontCount(); }
  // Has no range check of its own, so callers must test In(index) first, as the getters above do.
  DocumentFont At(int32 index) const { return FontsOf(this)[static_cast<size_t>(index)]; }
};

}  // namespace

// If "[Press Quality]" is current and the new list is "A", "B", the current style becomes "A". If
// the new list still has "[Press Quality]", at any position, it stays current.
void SetPDFExportStyles(const std::vector<std::string>& names) {
  ExportState& state = State();
  state.pdfStyles = names;
  // Settings of a style no longer listed give way to the first style's (none without a style).
  if (std::find(names.begin(), names.end(), state.currentPdfStyle) == names.end())
    state.currentPdfStyle = names.empty() ? std::string() : names.front();
}
std::string CurrentPDFExportStyle() { return State().currentPdfStyle; }
void SetPrintStyles(const std::vector<std::string>& names) { State().printStyles = names; }
// Returns a reference to the live list, so it shows jobs added later and is emptied when the
// implementations are registered again.
const std::vector<PrintJob>& PrintJobs() { return State().jobs; }

void RegisterSwfExportImplementations(ObjectModel& model);  // SwfExport.cpp
void RegisterSnapshotImplementations(ObjectModel& model);  // Snapshots.cpp

void RegisterExportImplementations(ObjectModel& model) {
  // Starts from fresh defaults, so styles, book presets and jobs from an earlier registration do
  // not carry over into this one.
  State() = ExportState();
  FailPdfDrawingFromPage(0);
  RegisterSwfExportImplementations(model);
  RegisterSnapshotImplementations(model);
  RegisterHostImpl<PDFStyleListImpl>(model, kPDFStyleListImpl);
  RegisterHostImpl<PDFExportPrefsImpl>(model, kPDFExportPrefsImpl);
  RegisterHostImpl<SetPDFExportPrefsCmd>(model, kSetPDFExportPrefsCmdImpl);
  RegisterHostImpl<PDFExportProviderImpl>(model, kPDFExportProviderImpl);
  RegisterHostImpl<PDFServiceProvider>(model, kPDFServiceProviderImpl);
  RegisterHostImpl<BookOutputDataImpl>(model, kBookOutputDataImpl);
  RegisterHostImpl<BookExportCmd>(model, kBookExportCmdImpl);
  RegisterHostImpl<BookPrintCmd>(model, kBookPrintCmdImpl);
  RegisterHostImpl<PrintStyleListImpl>(model, kPrintStyleListImpl);
  RegisterHostImpl<PrintDataImpl>(model, kPrintDataImpl);
  RegisterHostImpl<BookPrintPresetDataImpl>(model, kBookPrintPresetDataImpl);
  RegisterHostImpl<BookPrintPresetCmd>(model, kBookPrintPresetCmdImpl);
  RegisterHostImpl<UsedFontListImpl>(model, kUsedFontListImpl);
  RegisterHostImpl<DocFontListImpl>(model, kDocFontListImpl);

  model.DefineClass({kPDFExportStyleBoss, kInvalidClass, {{kPDFExportPrefsIID, kPDFExportPrefsImpl}}});
  // The command and its data share one boss, which is how DataOf finds the data from the command.
  // The same prefs class also serves the style boss above, so a style's prefs can be copied into
  // the command with CopyPrefs.
  model.DefineClass({kSetPDFExportPrefsCmdBoss, kInvalidClass,
                     {{kCommandIID, kSetPDFExportPrefsCmdImpl}, {kPDFExportPrefsIID, kPDFExportPrefsImpl}}});
  model.DefineClass({kPDFExportProviderBoss, kInvalidClass,
                     {{kServiceProviderIID, kPDFServiceProviderImpl}, {kExportProviderIID, kPDFExportProviderImpl}}});
  model.DefineClass({kBookExportCmdBoss, kInvalidClass,
                     {{kCommandIID, kBookExportCmdImpl}, {kBookOutputDataIID, kBookOutputDataImpl}}});
  model.DefineClass({kBookPrintCmdBoss, kInvalidClass,
                     {{kCommandIID, kBookPrintCmdImpl}, {kBookOutputDataIID, kBookOutputDataImpl}}});
  model.DefineClass({kPrintStyleBoss, kInvalidClass, {{kPrintDataIID, kPrintDataImpl}}});
  model.DefineClass({kBookPrintPresetCmdBoss, kInvalidClass,
                     {{kCommandIID, kBookPrintPresetCmdImpl}, {kBookPrintPresetDataIID, kBookPrintPresetDataImpl}}});
  // The style lists join the workspace boss and the font lists the document boss. The latter
  // matters to FontsOf, which finds its model through the database of the object it sits on.
  model.AddInterfaces(kWorkspaceBoss,
                      {{kPDFExportStyleListMgrIID, kPDFStyleListImpl}, {kPrStStyleListMgrIID, kPrintStyleListImpl}});
  model.AddInterfaces(kDocBoss, {{kUsedFontListIID, kUsedFontListImpl}, {kDocFontListIID, kDocFontListImpl}});
}

}  // namespace host
