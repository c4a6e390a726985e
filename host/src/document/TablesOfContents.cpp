// Tables of contents: the TOC styles of a document's workspace, the table of contents a story
// holds, and the update-TOC command, which writes the story's table of contents again: one line
// per paragraph of the styles the TOC style lists, with the number of its page.
#include <algorithm>
#include <tuple>

#include "Command.h"
#include "DocCommands.h"
#include "DocImpl.h"
#include "DocumentImpls.h"
#include "IBook.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "ISession.h"
#include "ITOC.h"
#include "StoryObjects.h"

namespace host::doc {

namespace {

enum TOCImplId : uint32 {
  kTOCStyleListImpl = 64200,
  kTOCStyleInfoImpl,
  kTOCDataImpl,
  kStoryTOCEntriesImpl,
  kTOCStyleCmdDataImpl,
  kUpdateTOCCmdImpl,
};

const Node* TOCStyle(const Model& m, UID uid) {
  const Node* n = m.Get(uid);
  return n && n->kind == NodeKind::kTOCStyle ? n : nullptr;
}

class TOCStyleListImpl : public DocImpl<ITOCStyleList> {
 public:
  using DocImpl::DocImpl;
  int32 GetTOCStyleCount() const override { return M() ? static_cast<int32>(M()->tocStyles.size()) : 0; }
  UID GetNthTOCStyle(int32 index) const override {
    if (index < 0 || index >= GetTOCStyleCount()) return kInvalidUID;
    return M()->tocStyles[static_cast<size_t>(index)];
  }
  UID FindTOCStyle(const PMString& name) const override {
    return M() ? M()->FirstNamedIn(M()->tocStyles, name.GetUTF16()) : kInvalidUID;
  }
};

class TOCStyleInfoImpl : public DocImpl<ITOCStyleInfo> {
 public:
  using DocImpl::DocImpl;
  PMString GetName() const override { return N() ? ToPM(N()->name) : PMString(); }
  int32 GetEntryStyleCount() const override { return N() ? static_cast<int32>(N()->resource->tocEntryStyles.size()) : 0; }
  PMString GetNthEntryStyle(int32 index) const override {
    if (index < 0 || index >= GetEntryStyleCount()) return PMString();
    return ToPM(N()->resource->tocEntryStyles[static_cast<size_t>(index)]);
  }
  bool16 GetIncludeBookDocuments() const override { return N() && N()->resource->tocBookDocuments ? kTrue : kFalse; }
  void SetIncludeBookDocuments(bool16 include) override {
    Node* n = N();
    if (!n || n->resource->tocBookDocuments == (include != kFalse)) return;
    n->resource->tocBookDocuments = include != kFalse;
    M()->Touch();
    NotifySubject(Ref(), kDirectChange, kTOCStyleInfoIID);
  }
};

// On a story: the TOC style of the table of contents it holds.
class TOCDataImpl : public DocImpl<ITOCData> {
 public:
  using DocImpl::DocImpl;
  UID GetTOCStyle() const override { return N() ? N()->content->tocStyle : kInvalidUID; }
};

class StoryTOCEntriesImpl : public DocImpl<IStoryTOCEntries> {
 public:
  using DocImpl::DocImpl;
  bool16 GetTOCEntries(UID story, UIDList* entries) const override {
    const Model* m = M();
    const Node* s = m ? m->Get(story) : nullptr;
    if (!s || s->kind != NodeKind::kStory || s->content->tocStyle == kInvalidUID || !entries) return kFalse;
    entries->Append(UIDRef(DB(), story));
    return kTrue;
  }
};

class TOCStyleCmdDataImpl : public CPMUnknown<ITOCStyleCmdData> {
 public:
  using CPMUnknown::CPMUnknown;
  void SetTOCStyle(const UIDRef& style) override { fStyle = style; }
  UIDRef GetTOCStyle() const override { return fStyle; }

 private:
  UIDRef fStyle;
};

// The documents whose paragraphs a table of contents lists: the document alone, or, when the TOC
// style includes the book's documents and an open book lists the document's file, every document
// of that book that is open, in book order (documents of the book that are not open are left out).
std::vector<const Model*> ListedDocuments(const Model& m, const Node& style) {
  std::vector<const Model*> documents{&m};
  if (!style.resource->tocBookDocuments) return documents;
  InterfacePtr<IDocument> document(UIDRef(m.DB(), m.root), kDocumentIID);
  if (!document) return documents;
  const std::string own = document->GetDocFile().GetSysPath();
  InterfacePtr<IBookList> books(GetExecutionContextSession(), kBookListIID);
  InterfacePtr<IApplication> application(GetExecutionContextSession(), kApplicationIID);
  InterfacePtr<IDocumentList> open(application ? application->QueryDocumentList() : nullptr);
  for (int32 b = 0; books && open && !own.empty() && b < books->GetBookCount(); ++b) {
    InterfacePtr<IBookContentMgr> content(books->GetNthBook(b), kBookContentMgrIID);
    if (!content) continue;
    std::vector<IDFile> files;
    bool listsThis = false;
    for (int32 i = 0; i < content->GetContentCount(); ++i) {
      files.push_back(content->GetNthContentFile(i));
      listsThis = listsThis || files.back().GetSysPath() == own;
    }
    if (!listsThis) continue;
    documents.clear();
    for (const IDFile& file : files)
      if (IDocument* listed = open->FindDoc(file))
        if (const Model* model = ModelOf(::GetUIDRef(listed))) documents.push_back(model);
    return documents;
  }
  return documents;
}

// The lines of one document: per paragraph of a listed style that a frame on a page shows (its
// first character), its text and, after a tab, its page number. Ordered by page, then story, then
// position; paragraphs in overset text, on master pages or on the pasteboard are left out, and so
// are the tables of contents themselves and empty paragraphs.
std::vector<std::u16string> DocumentLines(const Model& m, const std::vector<std::u16string>& styles) {
  const std::vector<UID> pages = AllPages(m);
  std::vector<std::tuple<size_t, size_t, size_t, std::u16string>> lines;  // page, story, position, line
  for (size_t storyIndex = 0; storyIndex < m.stories.size(); ++storyIndex) {
    const Node* s = m.Get(m.stories[storyIndex]);
    if (!s || s->kind != NodeKind::kStory || s->content->xmlStory || s->content->tocStyle != kInvalidUID || s->content->frames.empty()) continue;
    std::vector<std::pair<int32, int32>> shown;  // per frame: first character and count
    for (UID frame : s->content->frames) {
      int32 at = 0, count = 0;
      FrameTextRange(m, frame, &at, &count);
      shown.emplace_back(at, count);
    }
    CharRecords::Reader records(s->content->records);
    size_t start = 0;
    while (start < s->content->text.size()) {
      size_t end = s->content->text.find(kEndOfStory, start);
      if (end == std::u16string::npos) end = s->content->text.size();
      const std::u16string& style = s->content->styles[static_cast<size_t>(records.At(static_cast<int32>(start)).paraStyle)];
      std::u16string text;
      for (size_t i = start; i < end; ++i)
        if (s->content->text[i] >= 0x20 && s->content->text[i] != kTextChar_ObjectReplacement) text.push_back(s->content->text[i]);
      UID column;
      for (size_t f = 0; f < shown.size(); ++f)
        if (static_cast<int64_t>(start) >= shown[f].first &&
            static_cast<int64_t>(start) < static_cast<int64_t>(shown[f].first) + shown[f].second)
          column = s->content->frames[f];
      const Node* c = m.Get(column);
      const UID page = c ? PageOfItem(m, c->parent) : kInvalidUID;
      const auto pageAt = std::find(pages.begin(), pages.end(), page);
      if (!text.empty() && pageAt != pages.end() && std::find(styles.begin(), styles.end(), style) != styles.end())
        lines.emplace_back(static_cast<size_t>(pageAt - pages.begin()), storyIndex, start,
                           text + u"\t" + PageText(m, page));
      start = end + 1;
    }
  }
  std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
    return std::tie(std::get<0>(a), std::get<1>(a), std::get<2>(a)) < std::tie(std::get<0>(b), std::get<1>(b), std::get<2>(b));
  });
  std::vector<std::u16string> texts;
  for (auto& line : lines) texts.push_back(std::move(std::get<3>(line)));
  return texts;
}

// Command 71190: its item list the document's workspace, IBoolData true (update an existing table
// of contents; the stand-in places no new one and fails false), ITOCStyleCmdData a TOC style of the
// document, IUIDData a story of the document that holds a table of contents. The story's text
// becomes the lines of the listed documents, in document order, one paragraph each; the story then
// holds the table of contents of that style.
class UpdateTOCCmd : public Command {
 public:
  using Command::Command;

 protected:
  void Do() override {
    Model* m = ModelOf(GetItemList()->GetDataBase());
    auto* replace = DataOf<IBoolData>(this, kBoolDataIID);
    auto* styleData = DataOf<ITOCStyleCmdData>(this, kTOCStyleCmdDataIID);
    auto* storyData = DataOf<IUIDData>(this, kUIDDataIID);
    if (!m || !replace || !styleData || !storyData || GetItemList()->Length() != 1 ||
        GetItemList()->At(0) != m->workspace || !replace->GetBool())
      return Fail();
    const UIDRef styleRef = styleData->GetTOCStyle();
    const UIDRef storyRef = storyData->GetRef();
    const Node* style = styleRef.GetDataBase() == m->DB() ? TOCStyle(*m, styleRef.GetUID()) : nullptr;
    Node* story = storyRef.GetDataBase() == m->DB() ? m->Get(storyRef.GetUID()) : nullptr;
    if (!style || !story || story->kind != NodeKind::kStory || story->content->tocStyle == kInvalidUID) return Fail();
    std::u16string text;
    for (const Model* document : ListedDocuments(*m, *style))
      for (const std::u16string& line : DocumentLines(*document, style->resource->tocEntryStyles)) {
        if (!text.empty()) text.push_back(kEndOfStory);
        text += line;
      }
    StoryDelete(*m, storyRef.GetUID(), 0, static_cast<int32>(story->content->text.size()) - 1);
    StoryInsert(*m, storyRef.GetUID(), 0, text);
    m->Get(storyRef.GetUID())->content->tocStyle = styleRef.GetUID();
    m->Touch();
    fStory = storyRef;
  }
  void DoNotify() override {
    if (fStory.GetDataBase()) NotifySubject(fStory, kDirectChange, kTextModelIID);
  }

 private:
  UIDRef fStory;
};

}  // namespace

void RegisterTablesOfContents(Registrar& r) {
  r.Impl<TOCStyleListImpl>(kTOCStyleListImpl);
  r.Impl<TOCStyleInfoImpl>(kTOCStyleInfoImpl);
  r.Impl<TOCDataImpl>(kTOCDataImpl);
  r.Impl<StoryTOCEntriesImpl>(kStoryTOCEntriesImpl);
  r.Impl<TOCStyleCmdDataImpl>(kTOCStyleCmdDataImpl);
  r.Impl<UpdateTOCCmd>(kUpdateTOCCmdImpl);
  auto b = [](PMIID iid, uint32 impl) { return InterfaceBinding{iid, ImplementationID(impl)}; };
  ObjectModel& model = r.Model();
  model.DefineClass({kTOCStyleBoss, kInvalidClass, {b(kTOCStyleInfoIID, kTOCStyleInfoImpl), {kSubjectIID, kSubjectImpl}}});
  model.DefineClass({kUpdateTOCCmdBoss, kInvalidClass,
                     {b(kCommandIID, kUpdateTOCCmdImpl), b(kBoolDataIID, kBoolDataImpl),
                      b(kTOCStyleCmdDataIID, kTOCStyleCmdDataImpl), b(kUIDDataIID, kUIDDataImpl)}});
  model.AddInterfaces(kDocWorkspaceBoss, {b(kTOCStyleListIID, kTOCStyleListImpl)});
  model.AddInterfaces(kDocBoss, {b(kStoryTOCEntriesIID, kStoryTOCEntriesImpl)});
  model.AddInterfaces(kTextStoryBoss, {b(kTOCDataIID, kTOCDataImpl)});
}

}  // namespace host::doc
