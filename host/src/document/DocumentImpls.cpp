// The application, its document list and layout view, and the document object's interfaces.
#include <algorithm>

#include "Application.h"
#include "DocImpl.h"
#include "DocumentImpls.h"
#include "StoryObjects.h"
#include "StyleObjects.h"
#include "IControlView.h"
#include "IDocument.h"
#include "ILayer.h"
#include "ISpread.h"
#include "ITextModel.h"
#include "host/Session.h"

namespace host::doc {

namespace {
// Borrowed pointer to the Application held inside the live ApplicationImpl: its constructor sets
// it, its destructor clears it. It stays null until App() first asks the session for the
// interface.
Application* gApp = nullptr;

// Owns the Application by value in fApp, so the documents live exactly as long as this object. The
// other classes here keep no pointer to it and go through App() on each call.
class ApplicationImpl : public CPMUnknown<IApplication> {
 public:
  explicit ApplicationImpl(IPMUnknown* boss) : CPMUnknown(boss) { gApp = &fApp; }
  ~ApplicationImpl() override {
    // The test keeps an instance being destroyed from clearing a pointer that another instance has
    // since set. This body runs before fApp is destroyed, so gApp is already null while the
    // documents are torn down.
    if (gApp == &fApp) gApp = nullptr;
  }
  // The reference taken by QueryInterface passes to the caller, who must release it.
  // GetFrontDocument differs: DocumentOf has already released its reference, so that pointer is
  // only borrowed.
  IDocumentList* QueryDocumentList() const override {
    return static_cast<IDocumentList*>(QueryInterface(kDocumentListIID));
  }
  IDocument* GetFrontDocument() const override { return fApp.front ? DocumentOf(fApp.front) : nullptr; }
  // The document is matched by its database; one that is not in the open list leaves the front
  // document as it was.
  void SetFrontDocument(IDocument* document) override {
    if (OpenDocument* doc = fApp.Find(::GetDataBase(document))) fApp.SetFront(doc);
  }
  // The view object outlives the documents, so it is reported only while there is a front
  // document.
  IPMUnknown* GetFrontLayoutView() const override { return fApp.front ? fApp.view : nullptr; }

  Application fApp;
};

class DocumentListImpl : public CPMUnknown<IDocumentList> {
 public:
  using CPMUnknown::CPMUnknown;
  int32 GetDocCount() const override { return App() ? static_cast<int32>(App()->documents.size()) : 0; }
  // Indexes follow the order in which documents were added and shift down when an earlier one
  // closes, so an index must not be kept across a close.
  IDocument* GetNthDoc(int32 index) const override {
    Application* app = App();
    if (!app || index < 0 || index >= GetDocCount()) return nullptr;
    return DocumentOf(app->documents[static_cast<size_t>(index)].get());
  }
  // Documents with an empty file are skipped, so a search for an empty IDFile finds nothing
  // instead of the first document that has no file.
  IDocument* FindDoc(const IDFile& file) const override {
    if (Application* app = App())
      for (auto& doc : app->documents)
        if (!doc->file.IsEmpty() && doc->file == file) return DocumentOf(doc.get());
    return nullptr;
  }
};

class LayoutControlDataImpl : public CPMUnknown<ILayoutControlData> {
 public:
  using CPMUnknown::CPMUnknown;
  IDocument* GetDocument() const override {
    Application* app = App();
    return app && app->front ? DocumentOf(app->front) : nullptr;
  }
  // The spread is derived from the viewed page through GetPage, so a page that has gone is
  // replaced before its spread is looked up.
  UIDRef GetSpreadRef() const override {
    Application* app = App();
    if (!app || !app->front) return kInvalidUIDRef;
    return UIDRef(app->front->db.get(), SpreadOf(*app->front->model, GetPage()));
  }
  // A page that is gone gives way to the document's first page.
  UID GetPage() const override {
    Application* app = App();
    if (!app || !app->front) return kInvalidUID;
    // A UID that now resolves to a node of another kind counts as gone too. The replacement is
    // written back to the shared Application although the method is const, so later callers see
    // the same page. With no pages left, kInvalidUID is stored and returned.
    const Node* page = app->front->model->Get(app->viewPage);
    if (!page || page->kind != NodeKind::kPage) {
      const std::vector<UID> pages = AllPages(*app->front->model);
      app->viewPage = pages.empty() ? kInvalidUID : pages.front();
    }
    return app->viewPage;
  }
  UIDRef GetPageRef() const override {
    Application* app = App();
    const UID page = GetPage();
    // A valid page implies that app and its front document are not null, because GetPage returns
    // kInvalidUID in both of those cases; that is why they are not tested again here.
    return page != kInvalidUID ? UIDRef(app->front->db.get(), page) : kInvalidUIDRef;
  }
  void SetPage(UID page) override {
    if (Application* app = App()) app->SetViewPage(page);
  }
};

class ControlViewImpl : public CPMUnknown<IControlView> {
 public:
  using CPMUnknown::CPMUnknown;
  bool16 IsVisible() const override { return App() && App()->front ? kTrue : kFalse; }
};

// ---- The document object ---------------------------------------------------------------------

class DocumentImpl : public DocImpl<IDocument> {
 public:
  using DocImpl::DocImpl;
  void GetName(PMString& name) const override { name = GetName(); }
  // The name is kept in the OpenDocument, not in the model, so it is found through the database. A
  // database that is not in the open list gives an empty name.
  PMString GetName() const override {
    const OpenDocument* doc = App() ? App()->Find(DB()) : nullptr;
    PMString name = doc ? ToPM(doc->name) : PMString();
    // A document name is user text, so it is marked as not to be translated.
    name.SetTranslatable(kFalse);
    return name;
  }
  IDFile GetDocFile() const override {
    const OpenDocument* doc = App() ? App()->Find(DB()) : nullptr;
    return doc ? doc->file : IDFile();
  }
  bool16 IsModified() const override { return DB() && DB()->IsModified() ? kTrue : kFalse; }
  UIDRef GetDocWorkSpace() const override {
    const Model* m = M();
    return m ? UIDRef(DB(), m->workspace) : kInvalidUIDRef;
  }
  IDataBase* GetDocDataBase() const override { return DB(); }
  PMReal GetPageWidth() const override { return M() ? M()->pageWidth : PMReal(0); }
  PMReal GetPageHeight() const override { return M() ? M()->pageHeight : PMReal(0); }
  PMRect GetMargins() const override { return M() ? M()->margins : PMRect(); }
  // Without a model the answer is 1, not 0, which matches the minimum that MakeNew enforces.
  int32 GetPagesPerSpread() const override { return M() ? M()->pagesPerSpread : 1; }
};

// Bounds-checked lookup shared by the list classes: for three entries, indexes 0 to 2 give a UID,
// while -1 and 3 give kInvalidUID.
UID At(const std::vector<UID>& list, int32 index) {
  return (index >= 0 && index < static_cast<int32>(list.size())) ? list[static_cast<size_t>(index)] : kInvalidUID;
}
// The reverse of At: the position of the first match, or -1 when the UID is not in the list.
int32 IndexIn(const std::vector<UID>& list, UID uid) {
  auto at = std::find(list.begin(), list.end(), uid);
  return at == list.end() ? -1 : static_cast<int32>(at - list.begin());
}

class SpreadListImpl : public DocImpl<ISpreadList> {
 public:
  using DocImpl::DocImpl;
  int32 GetSpreadCount() const override { return M() ? static_cast<int32>(M()->spreads.size()) : 0; }
  UID GetNthSpreadUID(int32 index) const override { return M() ? At(M()->spreads, index) : kInvalidUID; }
  int32 GetSpreadIndex(UID spread) const override { return M() ? IndexIn(M()->spreads, spread) : -1; }
};

class MasterSpreadListImpl : public DocImpl<IMasterSpreadList> {
 public:
  using DocImpl::DocImpl;
  int32 GetMasterSpreadCount() const override { return M() ? static_cast<int32>(M()->masters.size()) : 0; }
  UID GetNthMasterSpreadUID(int32 index) const override { return M() ? At(M()->masters, index) : kInvalidUID; }
  // Prefix and base name must both match; the master that MakeNew creates is found with "A" and
  // "Master". Entries whose node no longer resolves are passed over.
  UID FindMasterSpread(const PMString& prefix, const PMString& baseName) const override {
    const Model* m = M();
    if (!m) return kInvalidUID;
    for (UID uid : m->masters)
      if (const Node* n = m->Get(uid))
        if (n->layout->prefix == FromPM(prefix) && n->name == FromPM(baseName)) return uid;
    return kInvalidUID;
  }
};

class PageListImpl : public DocImpl<IPageList> {
 public:
  using DocImpl::DocImpl;
  // Counted and found spread by spread, without a list of every page: callers ask for the count
  // and the n-th page once per page of a loop over the pages.
  int32 GetPageCount() const override {
    const Model* m = M();
    return m ? static_cast<int32>(PageIndexOf(*m).pages.size()) : 0;
  }
  UID GetNthPageUID(int32 index) const override {
    const Model* m = M();
    if (!m || index < 0) return kInvalidUID;
    // This is the same list that GetPageCount measures, so with five pages index 4 is the last
    // valid one and index 5 gives kInvalidUID.
    const std::vector<UID>& pages = PageIndexOf(*m).pages;
    return static_cast<size_t>(index) < pages.size() ? pages[static_cast<size_t>(index)] : kInvalidUID;
  }
  int32 GetPageIndex(UID page) const override { return M() ? PageIndexIn(*M(), page) : -1; }
  // The four flags are unnamed because they have no effect on the text. Without a model the text
  // is set to empty, so the caller's old content does not remain.
  void GetPageString(UID page, PMString* text, bool16, bool16, bool16, bool16) const override {
    if (!text) return;
    *text = M() ? ToPM(PageText(*M(), page)) : PMString();
    text->SetTranslatable(kFalse);
  }
  // A page starts at most one section through this call: an existing entry for firstPage is
  // overwritten in place, otherwise a new one is added. The list is changed before the
  // notification, so an observer reading it sees the new values.
  void SetSection(UID firstPage, int32 start, const PMString& prefix) override {
    Model* m = M();
    if (!m) return;
    for (Section& section : m->sections)
      if (section.firstPage == firstPage) {
        section.start = start;
        section.prefix = FromPM(prefix);
        m->Touch();
        NotifySubject(Ref(), kDirectChange, kPageListIID);
        return;
      }
    // New sections go at the end, so the list is in order of creation, not in page order.
    m->sections.push_back({firstPage, start, FromPM(prefix)});
    m->Touch();
    NotifySubject(Ref(), kDirectChange, kPageListIID);
  }
};

class LayerListImpl : public DocImpl<ILayerList> {
 public:
  using DocImpl::DocImpl;
  int32 GetCount() const override { return M() ? static_cast<int32>(M()->layers.size()) : 0; }
  UID GetNthLayerUID(int32 index) const override { return M() ? At(M()->layers, index) : kInvalidUID; }
  int32 GetLayerIndex(UID layer) const override { return M() ? IndexIn(M()->layers, layer) : -1; }
  UID FindByName(const PMString& name) const override {
    const Model* m = M();
    return m ? m->FirstNamedIn(m->layers, name.GetUTF16()) : kInvalidUID;
  }
  UID GetActiveLayerUID() const override { return M() ? M()->activeLayer : kInvalidUID; }
  void SetActiveLayerUID(UID layer) override {
    Model* m = M();
    // A UID outside the layer list is ignored, and choosing the layer that is already active sends
    // no notification.
    if (!m || IndexIn(m->layers, layer) < 0 || m->activeLayer == layer) return;
    m->activeLayer = layer;
    NotifySubject(Ref(), kDirectChange, kLayerListIID);
  }
};

class StoryListImpl : public DocImpl<IStoryList> {
 public:
  using DocImpl::DocImpl;
  int32 GetStoryCount() const override { return M() ? static_cast<int32>(M()->stories.size()) : 0; }
  UID GetNthStoryUID(int32 index) const override { return M() ? At(M()->stories, index) : kInvalidUID; }
};

}  // namespace

// ---- Application --------------------------------------------------------------------------------

Application* App() {
  if (gApp) return gApp;
  Boss* session = SessionBoss();
  if (!session) return nullptr;
  // The application lives on the session; building it once sets gApp.
  IPMUnknown* app = session->QueryInterface(kApplicationIID);
  // The session keeps the object alive, so this reference is not needed. The result is gApp
  // because app points to the interface, not to the Application inside it.
  if (app) app->Release();
  return gApp;
}

// Returns a borrowed pointer that callers must not release. The model's root must already be set,
// since that is the object instantiated.
IDocument* DocumentOf(const OpenDocument* doc) {
  if (!doc || !doc->db || !doc->model) return nullptr;
  IPMUnknown* document = doc->db->Instantiate(doc->model->root, kDocumentIID);
  if (!document) return nullptr;
  document->Release();  // the database keeps the document
  return static_cast<IDocument*>(document);
}

Application::~Application() {
  // The session is ending (the application goes with the session object): the active context
  // goes with it, so it is not told of the documents closing.
  while (!documents.empty()) {
    OpenDocument* doc = documents.back().get();
    // The model is unregistered while its database still exists; otherwise the registration would
    // outlast the objects that pop_back frees.
    UnregisterModel(doc->db.get());
    documents.pop_back();
  }
  if (view) view->Discard();
  if (abstractSelection) abstractSelection->Discard();
  if (layoutSelection) layoutSelection->Discard();
}

// Matches by database address. The list holds unique_ptrs, so the returned pointer survives the
// list growing, but not the document's close.
OpenDocument* Application::Find(const IDataBase* db) {
  for (auto& doc : documents)
    if (doc->db.get() == db) return doc.get();
  return nullptr;
}

// Adds a registered document with a database and a model but no root, pages or styles. The caller
// has to fill it in before making it the front document.
OpenDocument* Application::MakeEmpty(const std::u16string& name) {
  auto doc = std::make_unique<OpenDocument>();
  doc->name = name;
  doc->db = std::make_unique<IDataBase>(CurrentObjectModel(), Utf8(name));
  doc->model = std::make_unique<Model>(doc->db.get());
  RegisterModel(doc->db.get(), doc->model.get());
  documents.push_back(std::move(doc));
  // The local doc is empty after the move, so the result is read back from the list.
  return documents.back().get();
}

std::u16string Application::UntitledName() const {
  // Numbered from the count of open documents: with two open, the next name is "Untitled-3". The
  // text is plain ASCII, so copying it char by char gives valid UTF-16.
  const std::string untitled = "Untitled-" + std::to_string(documents.size() + 1);
  return std::u16string(untitled.begin(), untitled.end());
}

OpenDocument* Application::MakeNew(const DocumentSetup& setup) {
  std::u16string name = setup.name;
  if (name.empty()) name = UntitledName();
  OpenDocument* doc = MakeEmpty(name);
  Model& m = *doc->model;
  m.pageWidth = setup.pageWidth;
  m.pageHeight = setup.pageHeight;
  m.margins = setup.margins;
  // At least 1, because the page loop below subtracts this many at a time and would never end with
  // 0.
  m.pagesPerSpread = std::max(1, setup.pagesPerSpread);
  m.root = m.New(kDocBoss, NodeKind::kDocument);
  doc->db->SetRootUID(m.root);
  m.workspace = m.New(kDocWorkspaceBoss, NodeKind::kWorkspace);
  AddDefaultSwatches(m);
  AddLayer(m, u"Layer 1", true, false);
  const UID master = AddSpread(m, true, -1, m.pagesPerSpread);
  m.Get(master)->layout->prefix.assign(1, u'A');
  m.SetName(master, u"Master");
  // Five pages at two per spread give spreads of 2, 2 and 1. The minimum of one page also ensures
  // that AllPages has a first element for the section set up below.
  int32 remaining = std::max(1, setup.pageCount);
  while (remaining > 0) {
    const int32 count = std::min(remaining, m.pagesPerSpread);
    AddSpread(m, false, -1, count);
    remaining -= count;
  }
  m.sections.push_back({AllPages(m).front(), 1, u""});
  m.xmlStory = NewStory(m);
  m.Get(m.xmlStory)->content->xmlStory = true;
  m.xmlRoot = m.NewElement();
  m.Element(m.xmlRoot)->tag = m.xmlNames.Intern(u"Root");
  LayoutXML(m);
  AddDefaultStyles(m);
  AddDefaultTextStyles(m);
  AddDefaultLanguages(m);
  // Building the defaults must not count as an edit, so the flag is cleared after the last of them
  // and IsModified starts out false.
  doc->db->ClearModified();
  // Comes last because SetFront reads the page list and instantiates the root object.
  SetFront(doc);
  return doc;
}

void Application::Close(OpenDocument* doc) {
  auto at = std::find_if(documents.begin(), documents.end(), [&](const auto& d) { return d.get() == doc; });
  if (at == documents.end()) return;
  // Noted before the erase, which frees the document. From then until SetFront runs, front still
  // holds the old address, so nothing in between may use it. Closing a document that is not in
  // front leaves the selection and viewed page alone.
  const bool wasFront = front == doc;
  UnregisterModel(doc->db.get());
  documents.erase(at);
  // The most recently added of the remaining documents comes to the front; with none left, null
  // clears the active context.
  if (wasFront) SetFront(documents.empty() ? nullptr : documents.back().get());
}

// Resets the per-document view state even when doc is already in front. The text story and viewed
// page are UIDs of the previous document and would mean something else in another database.
void Application::SetFront(OpenDocument* doc) {
  front = doc;
  selection.clear();
  textStory = kInvalidUIDRef;
  // The view is made on first use and then shared by all documents. If there is no object model
  // yet, it stays null and the next call tries again.
  if (!view) view = CurrentObjectModel() ? CurrentObjectModel()->NewOwnedBoss(kLayoutViewBoss) : nullptr;
  viewPage = kInvalidUID;
  if (doc) {
    const std::vector<UID> pages = AllPages(*doc->model);
    if (!pages.empty()) viewPage = pages.front();
  }
  IControlView* control = nullptr;
  if (doc && view) {
    IPMUnknown* c = view->QueryInterface(kControlViewIID);
    if (c) {
      c->Release();  // the application keeps the view
      control = static_cast<IControlView*>(c);
    }
  }
  host::SetActiveContext(doc ? DocumentOf(doc) : nullptr, control);
}

// UIDs that are not pages of the front document are ignored, so the current page stays.
void Application::SetViewPage(UID page) {
  if (!front) return;
  const Node* n = front->model->Get(page);
  if (n && n->kind == NodeKind::kPage) viewPage = page;
}

// The classes are local to this file, so this table is what makes them available by implementation
// ID; a new class above needs its own entry here.
void RegisterDocumentImpls(Registrar& r) {
  r.Impl<ApplicationImpl>(kApplicationImpl);
  r.Impl<DocumentListImpl>(kDocumentListImpl);
  r.Impl<LayoutControlDataImpl>(kLayoutControlDataImpl);
  r.Impl<ControlViewImpl>(kControlViewImpl);
  r.Impl<DocumentImpl>(kDocumentImpl);
  r.Impl<SpreadListImpl>(kSpreadListImpl);
  r.Impl<MasterSpreadListImpl>(kMasterSpreadListImpl);
  r.Impl<PageListImpl>(kPageListImpl);
  r.Impl<LayerListImpl>(kLayerListImpl);
  r.Impl<StoryListImpl>(kStoryListImpl);
}

}  // namespace host::doc
