// Text resources of a document: paragraph, character, table and cell styles with their managers
// and create commands, font families and the font tests, text variables with their table,
// utility and instances.
#include <algorithm>

#include "CmdUtils.h"
#include "Command.h"
#include "DocCommands.h"
#include "DocImpl.h"
#include "ErrorUtils.h"
#include "IObjectStyles.h"
#include "ITextStyles.h"
#include "ITextVariables.h"
#include "StoryObjects.h"
#include "StyleObjects.h"
#include "host/Journal.h"

namespace host::doc {

namespace {

// One kind of style: its list in the model, its class, its style type and its root style's name.
struct StyleKind {
  // A pointer to member, so one table row serves whichever Model is at hand: m.*(kind.list) gives
  // that model's own list.
  std::vector<UID> Model::*list;
  ClassID cls;
  // The number that CreateStyleCmd compares with the style type in the command's data, and that
  // GetStyleType reports for a style of this class.
  int32 type;
  const char16_t* root;
};
// Rows are found by their type or class, not by their position. A further kind needs a row here
// and a branch in the class test of CreateStyleCmd::Do. Two roots may both be called "[None]"
// because names are looked up within one list at a time.
const StyleKind kStyleKinds[] = {
    {&Model::characterStyles, kCharacterStyleBoss, 0, u"[None]"},
    {&Model::paragraphStyles, kParagraphStyleBoss, 1, u"[No Paragraph Style]"},
    {&Model::tableStyles, kTableStyleBoss, 2, u"[Basic Table]"},
    {&Model::cellStyles, kCellStyleBoss, 3, u"[None]"},
};

// Callers read kInvalidUID as "no such name". The search covers the given list alone, so a
// paragraph style and a cell style may share a name without clashing.
UID FindNamed(const Model& m, const std::vector<UID>& list, const std::u16string& name) {
  return m.FirstNamedIn(list, name);
}

// A linear search. The getters below use it to turn away UIDs of other kinds before they read the
// node.
bool Contains(const std::vector<UID>& list, UID uid) { return std::find(list.begin(), list.end(), uid) != list.end(); }

// A new text resource of the class in the list.
UID NewResource(Model& m, std::vector<UID>& list, ClassID cls, const std::u16string& name) {
  // When no node can be made the list is left as it was, so it gains no invalid entry.
  const UID uid = m.New(cls, NodeKind::kTextResource);
  if (uid == kInvalidUID) return kInvalidUID;
  Node* n = m.Get(uid);
  n->parent = m.workspace;
  m.SetName(uid, name);
  // Appending keeps the entry at index 0 in place, which the style managers report as the root
  // style. Names are not compared here; callers that need them unique search with FindNamed first.
  list.push_back(uid);
  return uid;
}

// The list is a template argument, so paragraph, character, table and cell managers are four
// instances of the same code, each bound to its own list of the model.
template <std::vector<UID> Model::*List>
class TextStyleManagerImpl : public DocImpl<IStyleGroupManager> {
 public:
  using DocImpl::DocImpl;
  int32 GetStyleCount() const override {
    const Model* m = M();
    return m ? static_cast<int32>((m->*List).size()) : 0;
  }
  // Negative and too large indexes give kInvalidUID. Since the root style is fetched through here
  // as well, an empty list has kInvalidUID for its root.
  UID GetNthStyleUID(int32 index) const override {
    const Model* m = M();
    if (!m || index < 0 || static_cast<size_t>(index) >= (m->*List).size()) return kInvalidUID;
    return (m->*List)[static_cast<size_t>(index)];
  }
  UID FindByName(const PMString& name) const override {
    const Model* m = M();
    return m ? FindNamed(*m, m->*List, name.GetUTF16()) : kInvalidUID;
  }
  // The membership test comes first, so a UID from another list yields an empty name, and the node
  // is read only for a UID that this list holds.
  PMString GetStyleName(UID style) const override {
    const Model* m = M();
    return m && Contains(m->*List, style) ? ToPM(m->Get(style)->name) : PMString();
  }
  // The root is known by its position, not by its name. EnsureRootStyles keeps this true by moving
  // the named root style to the front of the list.
  UID GetRootStyleUID() const override { return GetNthStyleUID(0); }
  UID GetDefaultStyleUID() const override { return GetRootStyleUID(); }
};

// Reads the style's node afresh at each call and keeps no copy, so a changed base or name shows at
// once. Without a node the answers are an empty name and kInvalidUID.
class StyleInfoImpl : public DocImpl<IStyleInfo> {
 public:
  using DocImpl::DocImpl;
  PMString GetName() const override { return N() ? ToPM(N()->name) : PMString(); }
  UID GetBasedOn() const override { return N() ? N()->resource->basedOn : kInvalidUID; }
  UID GetNextStyle() const override { return N() ? N()->resource->nextStyle : kInvalidUID; }
};

// On a command its own fields; on a style a view of the style's node (setters do nothing there).
class NewStyleCmdDataImpl : public DocImpl<INewStyleCmdData> {
 public:
  using DocImpl::DocImpl;
  // Goes through the single setters, so it too does nothing on a style. The style group is no
  // parameter here and keeps its earlier value.
  void SetStyleInfo(UID basedOn, UID nextStyle, const PMString& name, int32 styleType, int32 flag) override {
    SetBasedOn(basedOn);
    SetNextStyle(nextStyle);
    SetName(name, kFalse);
    SetStyleType(styleType);
    SetFlag(flag != 0 ? kTrue : kFalse);
  }
  void SetBasedOn(UID basedOn) override { if (!N()) fBasedOn = basedOn; }
  void SetNextStyle(UID nextStyle) override { if (!N()) fNext = nextStyle; }
  void SetStyleGroup(UID group) override { if (!N()) fGroup = group; }
  void SetName(const PMString& name, bool16) override { if (!N()) fName = name; }
  void SetStyleType(int32 styleType) override { if (!N()) fType = styleType; }
  void SetFlag(bool16 flag) override { if (!N()) fFlag = flag; }
  UID GetBasedOn() const override { return N() ? N()->resource->basedOn : fBasedOn; }
  UID GetNextStyle() const override { return N() ? N()->resource->nextStyle : fNext; }
  // A style reports no group; the value set by SetStyleGroup can be read back from a command only.
  UID GetStyleGroup() const override { return N() ? kInvalidUID : fGroup; }
  PMString GetName() const override { return N() ? ToPM(N()->name) : fName; }
  // On a style the type is derived from the node's class through the table: a kCellStyleBoss node
  // gives 3. A class without a row gives -1.
  int32 GetStyleType() const override {
    if (!N()) return fType;
    for (const StyleKind& k : kStyleKinds)
      if (k.cls == N()->cls) return k.type;
    return -1;
  }
  bool16 GetFlag() const override { return N() ? kFalse : fFlag; }

 private:
  // These fields count only while there is no node behind the object, that is, on a command.
  UID fBasedOn, fNext, fGroup;
  PMString fName;
  // With -1 matching no row of the table, a command whose type was never set is refused by
  // CreateStyleCmd.
  int32 fType = -1;
  bool16 fFlag = kFalse;
};

// Makes a style of the command class's kind in the workspace of its item list. Refused: no
// workspace, an empty name or one in use, a style type of another kind, a based-on or next style
// that is no style of the same kind. Afterwards the item list holds the new style.
class CreateStyleCmd : public Command {
 public:
  using Command::Command;

 protected:
  // Every check on the input comes before NewResource, so a refused command leaves the model as it
  // was.
  void Do() override {
    INewStyleCmdData* data = DataOf<INewStyleCmdData>(this, kNewStyleCmdDataIID);
    Model* m = ModelOf(GetItemList()->GetDataBase());
    const ClassID cls = host::BossOf(this) ? host::BossOf(this)->GetClass() : kInvalidClass;
    const StyleKind* kind = nullptr;
    // The command's class, not its data, picks the kind. Two command classes lead to table styles.
    // Any other class leaves kind null, and the command fails below.
    for (const StyleKind& k : kStyleKinds)
      if ((cls == kCreateCharStyleCmdBoss && k.type == 0) || (cls == kCreateParaStyleCmdBoss && k.type == 1) ||
          ((cls == kCreateTableStyleCmdBoss || cls == kNewTableStyleCmdBoss) && k.type == 2) || (cls == kCreateCellStyleCmdBoss && k.type == 3))
        kind = &k;
    if (!data || !m || !kind || GetItemList()->Length() != 1 || GetItemList()->At(0) != m->workspace) return Fail();
    std::vector<UID>& list = m->*(kind->list);
    const std::u16string name = FromPM(data->GetName());
    // kInvalidUID is accepted and means that the style has no base or no next style. Any other UID
    // must already be in the list, so a new style cannot name itself.
    auto styleOrNone = [&](UID uid) { return uid == kInvalidUID || Contains(list, uid); };
    // The type in the data must agree with the command's class: kCreateCellStyleCmdBoss with type
    // 2 fails, although 2 is a valid type for another command.
    if (name.empty() || FindNamed(*m, list, name) != kInvalidUID || data->GetStyleType() != kind->type ||
        !styleOrNone(data->GetBasedOn()) || !styleOrNone(data->GetNextStyle()))
      return Fail();
    const UID uid = NewResource(*m, list, kind->cls, name);
    if (uid == kInvalidUID) return Fail();
    // The base and next style were checked against the list above, so they can be stored as they
    // are.
    m->Get(uid)->resource->basedOn = data->GetBasedOn();
    m->Get(uid)->resource->nextStyle = data->GetNextStyle();
    m->Get(uid)->resource->styleAttributes = CommandStyleAttributes(this);
    // The item list held the workspace until now. DoNotify takes its first item as the new style,
    // so the exchange has to be made before the notification.
    UIDList made(m->DB());
    made.Append(uid);
    SetItemList(made);
  }
  void DoNotify() override { NotifyHierarchy(GetItemList()->GetDataBase(), this, {GetItemList()->At(0)}, {}, {}); }
};

class TableStyleUtilsImpl : public CPMUnknown<ITableStyleUtils> {
 public:
  using CPMUnknown::CPMUnknown;
  // Wraps the create command for callers that know the base style by name. A base name that is not
  // among the table styles becomes kInvalidUID, which the command accepts as "no base".
  ErrorCode CreateTableStyle(const UIDRef& workspace, const PMString& name, const PMString& basedOn) override {
    Model* m = ModelOf(workspace);
    if (!m) return kFailure;
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kCreateTableStyleCmdBoss));
    if (!command) return kFailure;
    InterfacePtr<INewStyleCmdData> data(command, kNewStyleCmdDataIID);
    // The 2 is the table style's type in kStyleKinds; with another number the command would refuse
    // the data.
    data->SetStyleInfo(FindNamed(*m, m->tableStyles, basedOn.GetUTF16()), kInvalidUID, name, 2, 0);
    command->SetItemList(UIDList(workspace));
    // Other error codes are folded into kFailure, so a caller sees just these two results.
    return CmdUtils::ProcessCommand(command) == kSuccess ? kSuccess : kFailure;
  }
};

class FontFamilyListImpl : public DocImpl<IFontFamilyList> {
 public:
  using DocImpl::DocImpl;
  // Finds a family by name and, if addMissing is set, adds one that is not there yet. A second
  // query for the same name finds the first entry, so repeated queries do not add duplicates.
  UID QueryFamily(const PMString& name, bool16 addMissing) override {
    Model* m = M();
    if (!m || name.IsEmpty()) return kInvalidUID;
    const UID found = FindNamed(*m, m->fontFamilies, name.GetUTF16());
    if (found != kInvalidUID || !addMissing) return found;
    const UID uid = NewResource(*m, m->fontFamilies, kFontFamilyBoss, FromPM(name));
    // Whether the font is installed is settled once, when the family is added. A later query that
    // finds the entry returns it without testing again.
    if (uid != kInvalidUID) m->Get(uid)->resource->missing = !IsInstalledFontFamily(FromPM(name));
    return uid;
  }
  int32 GetFamilyCount() const override { return M() ? static_cast<int32>(M()->fontFamilies.size()) : 0; }
  UID GetNthFamily(int32 index) const override {
    // GetFamilyCount is 0 without a model, so the range test also keeps M() from being used when
    // it is null.
    return index >= 0 && index < GetFamilyCount() ? M()->fontFamilies[static_cast<size_t>(index)] : kInvalidUID;
  }
  PMString GetFamilyName(UID family) const override {
    return M() && Contains(M()->fontFamilies, family) ? ToPM(M()->Get(family)->name) : PMString();
  }
};

class FontUtilsImpl : public CPMUnknown<IFontUtils> {
 public:
  using CPMUnknown::CPMUnknown;
  // Words are matched as substrings with their case: "SemiBold" counts as bold, "Semibold" does
  // not, because it holds "bold" and not "Bold".
  bool16 IsBoldFace(const PMString& face) const override {
    return Holds(face, {u"Bold", u"Black", u"Heavy"}) ? kTrue : kFalse;
  }
  bool16 IsItalicFace(const PMString& face) const override { return Holds(face, {u"Italic", u"Oblique"}) ? kTrue : kFalse; }
  bool16 IsBoldItalicFace(const PMString& face) const override {
    // Both tests must pass, with any of their words: "Black Oblique" is a bold italic face, "Bold"
    // alone is not.
    return IsBoldFace(face) && IsItalicFace(face) ? kTrue : kFalse;
  }

 private:
  // One matching word is enough, wherever it stands in the face name.
  static bool Holds(const PMString& face, std::initializer_list<const char16_t*> words) {
    const std::u16string text = FromPM(face);
    return std::any_of(words.begin(), words.end(), [&](const char16_t* w) { return text.find(w) != std::u16string::npos; });
  }
};

class TextVariableTableImpl : public DocImpl<ITextVariableTable> {
 public:
  using DocImpl::DocImpl;
  int32 GetVariableCount() const override { return M() ? static_cast<int32>(M()->textVariables.size()) : 0; }
  // As with font families, a count of 0 without a model guards the access to M().
  UID GetNthVariable(int32 index) const override {
    return index >= 0 && index < GetVariableCount() ? M()->textVariables[static_cast<size_t>(index)] : kInvalidUID;
  }
  UID FindVariable(const PMString& name) const override {
    return M() ? FindNamed(*M(), M()->textVariables, name.GetUTF16()) : kInvalidUID;
  }
  PMString GetVariableName(UID variable) const override {
    return M() && Contains(M()->textVariables, variable) ? ToPM(M()->Get(variable)->name) : PMString();
  }
  // The type is the class that DoAddTextVariable stored in the resource. A UID outside the
  // variable list gives kInvalidClass.
  ClassID GetVariableType(UID variable) const override {
    return M() && Contains(M()->textVariables, variable) ? M()->Get(variable)->resource->resourceType : kInvalidClass;
  }
};

class TextVariableTextImpl : public DocImpl<ITextVariableText> {
 public:
  using DocImpl::DocImpl;
  PMString GetText() const override { return N() ? ToPM(N()->resource->contents) : PMString(); }
  // Writes straight into the node without processing a command. The text is stored before
  // observers are told, so that they read the new value.
  void SetText(const PMString& text) override {
    if (Node* n = N()) {
      n->resource->contents = FromPM(text);
      M()->Touch();
      NotifySubject(Ref(), kDirectChange, kTextVariableTextIID);
    }
  }
};

class TextVariableInstanceImpl : public DocImpl<ITextVariableInstance> {
 public:
  using DocImpl::DocImpl;
  // An instance holds no name of its own. It follows linkTarget to the variable each time, so a
  // renamed variable shows its new name; a target that no longer resolves gives an empty name.
  PMString GetVariableName() const override {
    const Node* variable = N() && M() ? M()->Get(N()->hyperlink->linkTarget) : nullptr;
    return variable ? ToPM(variable->name) : PMString();
  }
  UID GetVariable() const override { return N() ? N()->hyperlink->linkTarget : kInvalidUID; }
};

// Adds a variable: target the document, text the name, text2 the contents, integer the type.
void DoAddTextVariable(ICommand*, DocCmdArgs& a, const UIDList&) {
  Model* m = ModelOf(a.target);
  if (!m || a.text.empty()) return Fail();
  // A known name is updated instead of added twice. The variable keeps its UID, so instances that
  // link to it stay attached and lead to the new contents.
  UID uid = FindNamed(*m, m->textVariables, a.text);
  if (uid == kInvalidUID) {
    uid = NewResource(*m, m->textVariables, kTextVariableBoss, a.text);
    if (uid == kInvalidUID) return Fail();
    a.added.push_back(uid);
  } else {
    a.changed.push_back(uid);
  }
  m->Get(uid)->resource->contents = a.text2;
  // The type travels as an int32 in the arguments; this cast reverses the one in AddVariable.
  m->Get(uid)->resource->resourceType = ClassID(static_cast<uint32>(a.integer));
  a.result = UIDRef(m->DB(), uid);
  m->Touch();
}

// Replaces (integer, integer2) of the story by an instance of the variable named text.
void DoInsertVariableInstance(ICommand*, DocCmdArgs& a, const UIDList&) {
  Model* m = ModelOf(a.target);
  Node* s = m ? m->Get(a.target.GetUID()) : nullptr;
  const UID variable = m ? FindNamed(*m, m->textVariables, a.text) : kInvalidUID;
  // The end must lie below the text's length, so the last character can never be replaced: in a
  // text of 6 characters the end is at most 5, which covers indexes 0 to 4. An equal start and end
  // inserts without deleting. A locked story is refused.
  if (!s || s->kind != NodeKind::kStory || variable == kInvalidUID || a.integer < 0 || a.integer2 < a.integer ||
      a.integer2 >= static_cast<int32>(s->content->text.size()) || s->content->storyLock1)
    return Fail();
  // The range goes first, so that the placeholder can then be put in at the same start index.
  StoryDelete(*m, a.target.GetUID(), a.integer, a.integer2 - a.integer);
  const UID instance = m->New(kTextVariableInstanceBoss, NodeKind::kVariableInstance);
  if (instance == kInvalidUID) return Fail();
  m->Get(instance)->parent = a.target.GetUID();
  m->Get(instance)->hyperlink->linkTarget = variable;
  // One object replacement character stands in the text for the instance. The anchor is set after
  // the insertion, when index a.integer is the placeholder, and ties that character to the
  // instance's node.
  StoryInsert(*m, a.target.GetUID(), a.integer, std::u16string(1, kTextChar_ObjectReplacement));
  m->Get(a.target.GetUID())->content->records.SetAnchor(a.integer, instance.Get());
  a.result = UIDRef(m->DB(), instance);
  a.changed.push_back(a.target.GetUID());
  a.changedProtocol = kTextModelIID;
}

class TextVariableUtilsImpl : public CPMUnknown<ITextVariableUtils> {
 public:
  using CPMUnknown::CPMUnknown;
  // The table serves only to find the database. The command is aimed at the document's root and
  // gets an empty item list, because it reads its target from the arguments.
  UID AddVariable(ITextVariableTable* table, const AddVariableInfo& info) override {
    Model* m = table ? ModelOf(::GetDataBase(table)) : nullptr;
    if (!m) return kInvalidUID;
    DocCmdArgs a;
    a.what = "add text variable";
    a.target = UIDRef(m->DB(), m->root);
    a.text = FromPM(info.GetName());
    a.text2 = FromPM(info.GetContents());
    a.integer = static_cast<int32>(info.GetType().Get());
    DocCmdArgs after;
    if (ProcessDocCommand(kAddTextVariableCmdBoss, a, UIDList(m->DB()), &after) != kSuccess) return kInvalidUID;
    // The UID is that of the new variable, or of the existing one when the name was already in
    // use.
    return after.result.GetUID();
  }
  // Passes the command's own error code on; the UID of the new instance is not handed back.
  ErrorCode InsertInstance(const UIDRef& story, int32 start, int32 end, const PMString& variableName) override {
    DocCmdArgs a;
    a.what = "variable instance";
    a.target = story;
    a.integer = start;
    a.integer2 = end;
    a.text = FromPM(variableName);
    return ProcessDocCommand(kInsertVariableInstanceCmdBoss, a, UIDList(story), nullptr);
  }
};

}  // namespace

// Appends without looking for styles already present, so it suits empty lists, where each root
// style lands at index 0. For lists that may be filled, EnsureRootStyles does the job.
void AddDefaultTextStyles(Model& m) {
  for (const StyleKind& kind : kStyleKinds) NewResource(m, m.*(kind.list), kind.cls, kind.root);
}

// Brings each style list to the state the managers count on, with the root style at index 0.
// Running it again changes nothing.
void EnsureRootStyles(Model& m) {
  auto ensure = [&m](std::vector<UID>& list, ClassID cls, NodeKind kind, const std::u16string& root) {
    const UID named = FindNamed(m, list, root);
    // An existing root is moved, not made anew: a list of A, [None], B becomes [None], A, B. Its
    // UID stays the same, so styles based on it keep their link.
    if (named != kInvalidUID) {
      list.erase(std::find(list.begin(), list.end(), named));
      list.insert(list.begin(), named);
      return;
    }
    // NewResource would append, and always with the kind kTextResource; here the style has to go
    // to the front, and the node kind varies.
    const UID uid = m.New(cls, kind);
    if (uid == kInvalidUID) return;
    m.Get(uid)->parent = m.workspace;
    m.SetName(uid, root);
    list.insert(list.begin(), uid);
  };
  for (const StyleKind& kind : kStyleKinds) ensure(m.*(kind.list), kind.cls, NodeKind::kTextResource, kind.root);
  // Object styles have no row in kStyleKinds and use another node kind, so they are handled on
  // their own.
  ensure(m.objectStyles, kObjectStyleBoss, NodeKind::kObjectStyle, u"[None]");
}

void RegisterTextResourceImpls(Registrar& r) {
  // Four implementation IDs for one template; the bindings on the workspace below use them to
  // reach the right list.
  r.Impl<TextStyleManagerImpl<&Model::paragraphStyles>>(kParaStyleManagerImpl);
  r.Impl<TextStyleManagerImpl<&Model::characterStyles>>(kCharStyleManagerImpl);
  r.Impl<TextStyleManagerImpl<&Model::tableStyles>>(kTableStyleManagerImpl);
  r.Impl<TextStyleManagerImpl<&Model::cellStyles>>(kCellStyleManagerImpl);
  r.Impl<StyleInfoImpl>(kStyleInfoImpl);
  r.Impl<NewStyleCmdDataImpl>(kNewStyleCmdDataImpl);
  r.Impl<CreateStyleCmd>(kCreateStyleCmdImpl);
  r.Impl<TableStyleUtilsImpl>(kTableStyleUtilsImpl);
  r.Impl<FontFamilyListImpl>(kFontFamilyListImpl);
  r.Impl<FontUtilsImpl>(kFontUtilsImpl);
  r.Impl<TextVariableTableImpl>(kTextVariableTableImpl);
  r.Impl<TextVariableTextImpl>(kTextVariableTextImpl);
  r.Impl<TextVariableInstanceImpl>(kTextVariableInstanceImpl);
  r.Impl<TextVariableUtilsImpl>(kTextVariableUtilsImpl);
  // DocCommand turns the plain function into a command implementation, so the two variable
  // commands need no classes of their own.
  r.Impl<DocCommand<&DoAddTextVariable>>(kTextResourceCmdImpl);
  r.Impl<DocCommand<&DoInsertVariableInstance>>(kInsertVariableInstanceCmdImpl);

  ObjectModel& model = r.Model();
  auto b = [](PMIID iid, uint32 impl) { return InterfaceBinding{iid, ImplementationID(impl)}; };
  // The create-style commands carry the new style's attributes: text styles under 0x21B, table
  // and cell styles under 0xB615.
  for (ClassID cls : {kCreateParaStyleCmdBoss, kCreateCharStyleCmdBoss, kCreateCellStyleCmdBoss, kCreateTableStyleCmdBoss,
                      kNewTableStyleCmdBoss}) {
    const bool text = cls == kCreateParaStyleCmdBoss || cls == kCreateCharStyleCmdBoss;
    // All five classes share the same command implementation, which asks for its own class to
    // learn the kind of style. The attribute list is one implementation too, bound under one of
    // two interface IDs.
    model.DefineClass({cls, kInvalidClass, {b(kCommandIID, kCreateStyleCmdImpl), b(kNewStyleCmdDataIID, kNewStyleCmdDataImpl),
                                            b(text ? kTextStyleAttributesIID : kTableStyleAttributesIID, kStyleAttributeListImpl)}});
  }
  model.DefineClass({kAddTextVariableCmdBoss, kInvalidClass,
                     {b(kCommandIID, kTextResourceCmdImpl), b(kItemAttrCmdDataIID, kItemCmdDataImpl)}});
  model.DefineClass({kInsertVariableInstanceCmdBoss, kInvalidClass,
                     {b(kCommandIID, kInsertVariableInstanceCmdImpl), b(kItemAttrCmdDataIID, kItemCmdDataImpl)}});
  const InterfaceBinding subject{kSubjectIID, kSubjectImpl};
  for (ClassID cls : {kParagraphStyleBoss, kCharacterStyleBoss, kTableStyleBoss, kCellStyleBoss}) {
    const bool text = cls == kParagraphStyleBoss || cls == kCharacterStyleBoss;
    // The command data interface is bound to the styles as well, so a reader can query a style and
    // a create command in the same way.
    model.DefineClass({cls, kInvalidClass, {b(kStyleInfoIID, kStyleInfoImpl), b(kNewStyleCmdDataIID, kNewStyleCmdDataImpl),
                                            b(text ? kTextStyleAttributesIID : kTableStyleAttributesIID, kStyleAttributeListImpl),
                                            subject}});
  }
  // A family has no interfaces of its own; its name is read through the IFontFamilyList on the
  // workspace.
  model.DefineClass({kFontFamilyBoss, kInvalidClass, {}});
  model.DefineClass({kTextVariableBoss, kInvalidClass, {b(kTextVariableTextIID, kTextVariableTextImpl), subject}});
  model.DefineClass({kTextVariableInstanceBoss, kInvalidClass, {b(kTextVariableInstanceIID, kTextVariableInstanceImpl)}});
  model.AddInterfaces(kDocWorkspaceBoss, {b(kParaStyleGroupManagerIID, kParaStyleManagerImpl),
                                          b(kCharStyleGroupManagerIID, kCharStyleManagerImpl),
                                          b(kTableStyleGroupManagerIID, kTableStyleManagerImpl),
                                          b(kCellStyleGroupManagerIID, kCellStyleManagerImpl),
                                          b(kFontFamilyListIID, kFontFamilyListImpl),
                                          b(kTextVariableTableIID, kTextVariableTableImpl)});
  model.AddInterfaces(kUtilsBoss, {b(kTableStyleUtilsIID, kTableStyleUtilsImpl), b(kFontUtilsIID, kFontUtilsImpl),
                                   b(kTextVariableUtilsIID, kTextVariableUtilsImpl)});
  // Gives a one-line description of the data, for example: style "Body" type 1 based-on 12 next
  // 15. The cast relies on being handed the interface registered under this ID.
  SetDataDescriber(kNewStyleCmdDataIID, [](IPMUnknown* data) {
    const auto* info = static_cast<INewStyleCmdData*>(data);
    return "style \"" + info->GetName().GetUTF8String() + "\" type " + std::to_string(info->GetStyleType()) +
           " based-on " + std::to_string(info->GetBasedOn().Get()) + " next " + std::to_string(info->GetNextStyle().Get());
  });
}

}  // namespace host::doc
