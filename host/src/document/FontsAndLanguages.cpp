// The document font manager (families by name with a "missing" flag for families the application
// has not installed) and the language lists of the application and of documents, with the
// add-language command.
#include <algorithm>

#include "Command.h"
#include "DocCommands.h"
#include "DocImpl.h"
#include "IStyleAttributes.h"
#include "ISession.h"
#include "StyleObjects.h"
#include "host/Session.h"

namespace host::doc {

namespace {

// The font families the stand-in's application has installed, with their faces.
struct InstalledFamily {
  // Compared by content with the requested name, and exactly: "arial" does not find "Arial".
  const char16_t* name;
  // GetFamilyStyles returns the faces in this order.
  std::vector<const char16_t*> faces;
};
// The missing flag of a family is worked out once, when GetFontFamilyUID creates it, so a new row
// here does not clear the flag on families already in a document.
const InstalledFamily kInstalledFamilies[] = {
    {u"Arial", {u"Regular", u"Bold", u"Italic", u"Bold Italic"}},
    {u"Courier", {u"Regular", u"Bold", u"Oblique", u"Bold Oblique"}},
    {u"Helvetica", {u"Regular", u"Bold", u"Oblique", u"Bold Oblique"}},
    {u"Times", {u"Roman", u"Bold", u"Italic", u"Bold Italic"}},
};

// The result points into the constant table and stays valid; null means the family is not
// installed.
const InstalledFamily* FindInstalled(const std::u16string& name) {
  for (const InstalledFamily& f : kInstalledFamilies)
    if (name == f.name) return &f;
  return nullptr;
}

// The languages the application knows.
const char16_t* const kApplicationLanguages[] = {u"English: USA", u"English: UK", u"German", u"French",
                                                  u"Spanish",      u"Italian",     u"Dutch"};

UID FindNamed(const Model& m, const std::vector<UID>& list, const std::u16string& name) {
  return m.FirstNamedIn(list, name);
}

class DocFontMgrImpl : public DocImpl<IDocFontMgr> {
 public:
  using DocImpl::DocImpl;
  // Finds the document's family of that name or, if addMissing is not zero, creates it. An
  // existing family is returned whatever addMissing says, which keeps names unique in the list.
  // Without a model or with an empty name the result is kInvalidUID and nothing is created.
  UID GetFontFamilyUID(const PMString& familyName, int32 addMissing) override {
    Model* m = M();
    const std::u16string name = FromPM(familyName);
    if (!m || name.empty()) return kInvalidUID;
    const UID found = FindNamed(*m, m->fontFamilies, name);
    if (found != kInvalidUID || addMissing == 0) return found;
    // The node must be of the text resource kind, because its resource record is written below
    // without a null check.
    const UID uid = m->New(kFontFamilyBoss, NodeKind::kTextResource);
    if (uid == kInvalidUID) return kInvalidUID;
    Node* n = m->Get(uid);
    n->parent = m->workspace;
    m->SetName(uid, name);
    // A request for "Arial" clears the flag; a name outside the installed table sets it, and the
    // family is added all the same.
    n->resource->missing = !IsInstalledFontFamily(name);
    m->fontFamilies.push_back(uid);
    m->Touch();
    return uid;
  }
  PMString GetFamilyName(UID family) const override { return Family(family) ? ToPM(Family(family)->name) : PMString(); }
  // A missing or unknown family gives an empty list, as does one that is not flagged but has no
  // row in the installed table.
  std::vector<PMString> GetFamilyStyles(UID family) const override {
    std::vector<PMString> faces;
    const Node* n = Family(family);
    if (const InstalledFamily* installed = n && !n->resource->missing ? FindInstalled(n->name) : nullptr)
      for (const char16_t* face : installed->faces) faces.push_back(PMString(std::u16string(face)));
    return faces;
  }
  // kFalse is also the answer for a UID that is not a font family of this document, so it does not
  // prove that the family is installed.
  bool16 IsFamilyMissing(UID family) const override {
    const Node* n = Family(family);
    return n && n->resource->missing ? kTrue : kFalse;
  }

 private:
  // Checks the UID against the family list before fetching the node, so the UID of some other
  // object in the document is never read as a font family.
  const Node* Family(UID family) const {
    const Model* m = M();
    if (!m || std::find(m->fontFamilies.begin(), m->fontFamilies.end(), family) == m->fontFamilies.end()) return nullptr;
    return m->Get(family);
  }
};

// The application's languages: objects of the session's database, made when first asked for.
class ApplicationLanguageListImpl : public CPMUnknown<ILanguageList> {
 public:
  using CPMUnknown::CPMUnknown;
  int32 GetLanguageCount() const override { return static_cast<int32>(Languages().size()); }
  // The index is checked while still signed; cast first, -1 would become a huge position. With all
  // seven languages made, 0 to 6 are valid.
  UID GetNthLanguageUID(int32 index) const override {
    return index >= 0 && index < GetLanguageCount() ? Languages()[static_cast<size_t>(index)].first : kInvalidUID;
  }
  UID FindLanguage(const PMString& name) const override {
    for (const auto& [uid, text] : Languages())
      if (text == FromPM(name)) return uid;
    return kInvalidUID;
  }
  PMString GetLanguageName(UID language) const override {
    for (const auto& [uid, text] : Languages())
      if (uid == language) return ToPM(text);
    return PMString();
  }

 private:
  // Fills the list on first use, one kLanguageBoss object per known name in table order. With no
  // database the list stays empty and the next call tries again. A language whose UID cannot be
  // made is skipped, which moves later ones down an index.
  const std::vector<std::pair<UID, std::u16string>>& Languages() const {
    if (fLanguages.empty())
      if (IDataBase* db = ::GetDataBase(this))
        for (const char16_t* name : kApplicationLanguages) {
          const UID uid = db->NewUID(kLanguageBoss);
          if (uid != kInvalidUID) fLanguages.emplace_back(uid, name);
        }
    return fLanguages;
  }
  // Mutable because the const getters fill it. The name is stored beside the UID, as kLanguageBoss
  // is defined with no interfaces that could supply it.
  mutable std::vector<std::pair<UID, std::u16string>> fLanguages;
};

// The document's counterpart of the list above: it reads the model's own language list, takes
// names from the nodes and creates nothing.
class DocLanguageListImpl : public DocImpl<ILanguageList> {
 public:
  using DocImpl::DocImpl;
  int32 GetLanguageCount() const override { return M() ? static_cast<int32>(M()->languages.size()) : 0; }
  UID GetNthLanguageUID(int32 index) const override {
    // M() needs no check of its own here: without a model the count is 0 and every index fails the
    // range test.
    return index >= 0 && index < GetLanguageCount() ? M()->languages[static_cast<size_t>(index)] : kInvalidUID;
  }
  UID FindLanguage(const PMString& name) const override {
    return M() ? FindNamed(*M(), M()->languages, name.GetUTF16()) : kInvalidUID;
  }
  PMString GetLanguageName(UID language) const override {
    const Model* m = M();
    if (!m || std::find(m->languages.begin(), m->languages.end(), language) == m->languages.end()) return PMString();
    return ToPM(m->Get(language)->name);
  }
};

// Keeps a UIDRef and not a bare UID, so that AddLanguageCmd can tell which database the language
// belongs to.
class LanguageDataImpl : public CPMUnknown<ILanguageData> {
 public:
  using CPMUnknown::CPMUnknown;
  void Set(const UIDRef& applicationLanguage) override { fLanguage = applicationLanguage; }
  UIDRef Get() const override { return fLanguage; }

 private:
  UIDRef fLanguage;
};

// Adds the application language its ILanguageData names to the language list of the document
// whose workspace is its item list.
class AddLanguageCmd : public Command {
 public:
  using Command::Command;

 protected:
  // All checks come before the first change to the model, so a failed command leaves the language
  // list as it was.
  void Do() override {
    ILanguageData* data = DataOf<ILanguageData>(this, kLanguageDataIID);
    Model* m = ModelOf(GetItemList()->GetDataBase());
    if (!data || !m || GetItemList()->Length() != 1 || GetItemList()->At(0) != m->workspace) return Fail();
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IPMUnknown> workspace(session ? reinterpret_cast<IPMUnknown*>(session->QueryWorkspace()) : nullptr);
    // The same interface id is bound to ApplicationLanguageListImpl on the session's workspace and
    // to DocLanguageListImpl on a document's, so the boss that is queried decides which list this
    // is.
    InterfacePtr<ILanguageList> application(workspace, kLanguageListIID);
    // A UID has meaning only within its database. Without this comparison, a document's UID could
    // happen to equal an application language's and add the wrong one. Any mismatch leaves the
    // name empty, which fails below.
    const PMString name = application && data->Get().GetDataBase() == SessionDataBase()
                              ? application->GetLanguageName(data->Get().GetUID())
                              : PMString();
    // A language the document already lists is a failure, not a silent success: adding "English:
    // USA" to a document that got it from AddDefaultLanguages fails.
    if (name.IsEmpty() || FindNamed(*m, m->languages, name.GetUTF16()) != kInvalidUID) return Fail();
    const UID uid = m->New(kLanguageBoss, NodeKind::kTextResource);
    if (uid == kInvalidUID) return Fail();
    m->Get(uid)->parent = m->workspace;
    m->SetName(uid, FromPM(name));
    m->languages.push_back(uid);
    m->Touch();
    fAdded = uid;
  }
  void DoNotify() override { NotifyHierarchy(GetItemList()->GetDataBase(), this, {fAdded}, {}, {}); }

 private:
  // Set at the end of Do so that DoNotify can report the new language.
  UID fAdded;
};

}  // namespace

bool IsInstalledFontFamily(const std::u16string& name) { return FindInstalled(name) != nullptr; }

// Gives the model the first entry of kApplicationLanguages, "English: USA", so reordering that
// table changes the default. There is no check for an existing entry, so the caller must pass a
// model that does not list it yet.
void AddDefaultLanguages(Model& m) {
  const UID uid = m.New(kLanguageBoss, NodeKind::kTextResource);
  if (uid == kInvalidUID) return;
  m.Get(uid)->parent = m.workspace;
  m.SetName(uid, kApplicationLanguages[0]);
  m.languages.push_back(uid);
}

// Registers the implementations first, then the classes and bindings that refer to them by id.
void RegisterFontAndLanguageImpls(Registrar& r) {
  r.Impl<DocFontMgrImpl>(kDocFontMgrImpl);
  r.Impl<ApplicationLanguageListImpl>(kApplicationLanguageListImpl);
  r.Impl<DocLanguageListImpl>(kLanguageListImpl);
  r.Impl<LanguageDataImpl>(kLanguageDataImpl);
  r.Impl<AddLanguageCmd>(kAddLanguageCmdImpl);
  auto b = [](PMIID iid, uint32 impl) { return InterfaceBinding{iid, ImplementationID(impl)}; };
  ObjectModel& model = r.Model();
  model.DefineClass({kLanguageBoss, kInvalidClass, {}});
  model.DefineClass({kAddLanguageCmdBoss, kInvalidClass,
                     {b(kCommandIID, kAddLanguageCmdImpl), b(kLanguageDataIID, kLanguageDataImpl)}});
  // Adds to the workspace class of documents, whereas the next call adds the application's list to
  // the workspace class of the session.
  model.AddInterfaces(kDocWorkspaceBoss, {b(kDocFontMgrIID, kDocFontMgrImpl), b(kLanguageListIID, kLanguageListImpl)});
  model.AddInterfaces(kWorkspaceBoss, {b(kLanguageListIID, kApplicationLanguageListImpl)});
}

}  // namespace host::doc
