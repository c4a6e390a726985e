// Hyperlinks: text and page-item sources, URL destinations and the hyperlinks that join them; the
// utility that makes them through one command class, the document's table that lists them, and
// how they follow the text and objects they name.
#include <algorithm>

#include "Command.h"
#include "DocCommands.h"
#include "DocImpl.h"
#include "ErrorUtils.h"
#include "IHyperlinks.h"
#include "StoryObjects.h"

namespace host::doc {

// Makes hyperlink objects as nodes in the document model, keeps one UID list each for sources,
// destinations and hyperlinks, and reads them back by position. The create methods pack their
// arguments into a DocCmdArgs and send it through one command, whose do step checks the target,
// picks a free name with UniqueName, creates the node and hands the name and UID back. A source
// must exist before a hyperlink can join it to a destination, because the do step looks both up.
// The shift, move and forget functions work on the same lists directly, so stored ranges and
// references follow edits to stories and items.
std::u16string UniqueName(const Model& m, const std::vector<UID>& list, const std::u16string& name) {
  auto taken = [&](const std::u16string& candidate) {
    return std::any_of(list.begin(), list.end(), [&](UID uid) {
      const Node* n = m.Get(uid);
      return n && n->name == candidate;
    });
  };
  // A free name is kept as it is; otherwise numbering starts at 2. With "Link" and "Link 2" taken,
  // the result is "Link 3".
  if (!taken(name)) return name;
  for (int32 n = 2;; ++n) {
    const std::u16string candidate = name + u" " + PMString(std::to_string(n)).GetUTF16();
    if (!taken(candidate)) return candidate;
  }
}

// A positive delta is an insertion at position, a negative one a deletion of -delta characters
// from there on. Only text sources of this story are touched, since a page item source has no
// range to adjust.
void ShiftTextSources(Model& m, UID story, int32 position, int32 delta) {
  for (UID uid : m.hyperlinkSources) {
    Node* s = m.Get(uid);
    if (!s || s->cls != kHyperlinkTextSourceBoss || s->hyperlink->linkTarget != story) continue;
    // Both ends are taken before anything is changed, because the code below overwrites rangeStart
    // and still needs the old end.
    const int32 start = s->hyperlink->rangeStart, end = s->hyperlink->rangeStart + s->hyperlink->rangeLength;
    if (delta > 0) {
      // Text inserted at the start of the range or before it moves the range; inside it widens it.
      if (position <= start) s->hyperlink->rangeStart += delta;
      else if (position < end) s->hyperlink->rangeLength += delta;
      continue;
    }
    const int32 from = position, to = position - delta;  // the deleted range
    // An end before the deletion stays, one behind it moves back, and one inside it lands on the
    // deletion's start. Deleting four characters at 3 turns a source over 5 to 10 into start 3,
    // length 3.
    auto moved = [&](int32 at) { return at <= from ? at : (at >= to ? at + delta : from); };
    s->hyperlink->rangeStart = moved(start);
    // The length is measured from the start just stored, so the order of these two lines matters.
    // A source whose text is deleted entirely keeps its place in the list with length 0.
    s->hyperlink->rangeLength = moved(end) - s->hyperlink->rangeStart;
  }
}

// Hands the text sources of one story over to another: offset is added to each start and lengths
// stay the same. With offset 10, a source at 4 ends up at 14 in the new story.
void MoveTextSources(Model& m, UID from, UID into, int32 offset) {
  for (UID uid : m.hyperlinkSources) {
    Node* s = m.Get(uid);
    if (!s || s->cls != kHyperlinkTextSourceBoss || s->hyperlink->linkTarget != from) continue;
    s->hyperlink->linkTarget = into;
    s->hyperlink->rangeStart += offset;
  }
}

void ForgetHyperlinkObjectsOf(Model& m, UID deleted) {
  if (m.hyperlinkSources.empty() && m.hyperlinkDestinations.empty() && m.hyperlinks.empty()) return;
  // The deleted UID may itself be a source, destination or hyperlink, so it leaves all three lists
  // before they are searched for objects that refer to it.
  for (auto* list : {&m.hyperlinkSources, &m.hyperlinkDestinations, &m.hyperlinks})
    list->erase(std::remove(list->begin(), list->end(), deleted), list->end());
  // Sources of the deleted story or item, then hyperlinks of a deleted source or destination.
  std::vector<UID> gone;
  for (UID uid : m.hyperlinkSources)
    if (const Node* s = m.Get(uid); s && s->hyperlink->linkTarget == deleted) gone.push_back(uid);
  for (UID uid : m.hyperlinks)
    if (const Node* h = m.Get(uid); h && (h->hyperlink->linkTarget == deleted || h->hyperlink->linkDestination == deleted))
      gone.push_back(uid);
  // The UIDs were gathered first so that no list is being walked while objects are deleted. The
  // lookup skips an object that is no longer in the model when its turn comes.
  for (UID uid : gone)
    if (m.Get(uid)) m.Delete(uid);
}

namespace {

// Makes one hyperlink object from its IDocCmdData: what is "text source", "page item source",
// "url destination" or "hyperlink"; target names the story, item, document or source; other the
// destination; integer and integer2 a text range; text the name, text2 a URL; numbers the options.
void DoNewHyperlinkObject(ICommand*, DocCmdArgs& a, const UIDList&) {
    Model* m = ModelOf(a.target);
    if (!m) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
    // This may be null; each branch below tests it before using it.
    const Node* target = m->Get(a.target.GetUID());
    const std::string& w = a.what;
    // Has no value yet: each branch either sets it or returns with a failure. The kind and list
    // below start out right for both sorts of source, so only the other two branches replace them.
    ClassID cls;
    NodeKind kind = NodeKind::kHyperlinkSource;
    std::vector<UID>* list = &m->hyperlinkSources;
    std::u16string name = a.text;
    if (w == "text source") {
      // The size counts the end-of-story character. With a size of 11, start 4 and length 6 pass
      // because 10 is the limit, while length 7 fails. The sum is formed in 64 bits so that two
      // large values can't overflow past the test.
      const int32 size = target && target->kind == NodeKind::kStory ? static_cast<int32>(target->content->text.size()) : 0;
      // The range lies in the story before its end-of-story character.
      if (!target || target->kind != NodeKind::kStory || a.integer < 0 || a.integer2 < 0 ||
          a.integer + static_cast<int64_t>(a.integer2) > size - 1)
        return ErrorUtils::PMSetGlobalErrorCode(kFailure);
      cls = kHyperlinkTextSourceBoss;
      if (name.empty()) name = u"Hyperlink source";
    } else if (w == "page item source") {
      // A text column is refused even where IsPageItem accepts it.
      if (!IsPageItem(target) || target->kind == NodeKind::kTextColumn)
        return ErrorUtils::PMSetGlobalErrorCode(kFailure);
      cls = kHyperlinkPageItemSourceBoss;
      name = u"Hyperlink source";
    } else if (w == "url destination") {
      if (!target || target->kind != NodeKind::kDocument) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
      cls = kHyperlinkURLDestinationBoss;
      kind = NodeKind::kHyperlinkDestination;
      list = &m->hyperlinkDestinations;
      if (name.empty()) name = a.text2;
    } else if (w == "hyperlink") {
      const Node* destination = m->Get(a.other.GetUID());
      // Both ends must be in one database, because the destination is stored as a bare UID and
      // looked up in the source's model.
      if (!target || target->kind != NodeKind::kHyperlinkSource || a.other.GetDataBase() != a.target.GetDataBase() ||
          !destination || destination->kind != NodeKind::kHyperlinkDestination)
        return ErrorUtils::PMSetGlobalErrorCode(kFailure);
      cls = kHyperlinkBoss;
      kind = NodeKind::kHyperlink;
      list = &m->hyperlinks;
      if (name.empty()) name = u"Hyperlink";
    } else {
      return ErrorUtils::PMSetGlobalErrorCode(kFailure);
    }
    // Names are unique within one list only: text and page item sources share theirs, but a
    // hyperlink may have the same name as a source.
    name = UniqueName(*m, *list, name);
    // The node is made after all the checks, so a refused request leaves nothing behind in the
    // model.
    const UID uid = m->New(cls, kind);
    if (uid == kInvalidUID) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
    Node* n = m->Get(uid);
    n->parent = m->root;
    m->SetName(uid, name);
    // What linkTarget means depends on the object: the story or item for a source, the document
    // for a URL destination, the source for a hyperlink.
    n->hyperlink->linkTarget = a.target.GetUID();
    n->hyperlink->linkDestination = a.other.GetUID();
    n->hyperlink->rangeStart = a.integer;
    n->hyperlink->rangeLength = a.integer2;
    n->linked->uri = a.text2;
    n->hyperlink->characterStyle = UID(static_cast<uint32>(a.number));
    // Options are kept by position, in the order the create method sent them; a flag arrives as
    // 1.0 or 0.0 and is stored as 1 or 0.
    for (double option : a.numbers) n->hyperlink->linkOptions.push_back(static_cast<int32>(option));
    list->push_back(uid);
    // The name may have gained a number, so it is written back for Make to report to the caller.
    a.text = name;
    a.result = UIDRef(a.target.GetDataBase(), uid);
    a.added.push_back(uid);
    m->Touch();
}

class HyperlinkUtilsImpl : public CPMUnknown<IHyperlinkUtils> {
 public:
  using CPMUnknown::CPMUnknown;
  UIDRef CreateTextSource(const UIDRef& story, int32 start, int32 length, const PMString& name, UID characterStyle,
                          bool16 visible, PMString* madeName) override {
    DocCmdArgs a = Args("text source", story, name);
    a.integer = start;
    a.integer2 = length;
    // The style's UID travels as a plain number, which the do step turns back into a UID.
    a.number = characterStyle.Get();
    a.numbers = {visible ? 1.0 : 0.0};
    return Make(a, madeName);
  }
  // Takes no name from the caller: the do step starts from its fixed default and numbers it when
  // needed.
  UIDRef CreatePageItemSource(const UIDRef& item, int32 flag, PMString* madeName) override {
    DocCmdArgs a = Args("page item source", item, PMString());
    a.numbers = {static_cast<double>(flag)};
    return Make(a, madeName);
  }
  UIDRef CreateURLDestination(IDataBase* db, const PMString& url, const PMString& name, bool16 shared, int32 reserved,
                              PMString* madeName) override {
    Model* m = ModelOf(db);
    // A URL destination has no story or item to point at, so the document's root serves as its
    // target.
    DocCmdArgs a = Args("url destination", UIDRef(db, m ? m->root : kInvalidUID), name);
    a.text2 = FromPM(url);
    a.numbers = {shared ? 1.0 : 0.0, static_cast<double>(reserved)};
    return Make(a, madeName);
  }
  UIDRef CreateHyperlink(const UIDRef& source, const UIDRef& destination, const PMString& name, bool16 visible,
                         bool16 shared, bool16 hidden, int32 highlight, UID style, int32 option1, int32 option2,
                         PMString* madeName) override {
    DocCmdArgs a = Args("hyperlink", source, name);
    a.other = destination;
    // The order is the storage format: highlight is at index 3, the style's UID at 4 and the two
    // further options at 5 and 6.
    a.numbers = {visible ? 1.0 : 0.0, shared ? 1.0 : 0.0, hidden ? 1.0 : 0.0, static_cast<double>(highlight),
                 static_cast<double>(style.Get()), static_cast<double>(option1), static_cast<double>(option2)};
    return Make(a, madeName);
  }

 private:
  static DocCmdArgs Args(const char* what, const UIDRef& target, const PMString& name) {
    DocCmdArgs a;
    a.what = what;
    a.target = target;
    a.text = FromPM(name);
    return a;
  }
  // Returns kInvalidUIDRef when the target has no model or the command fails, and in both cases
  // leaves madeName unwritten. The result and final name are read from the arguments as they stand
  // after the command.
  static UIDRef Make(const DocCmdArgs& args, PMString* madeName) {
    if (!ModelOf(args.target)) return kInvalidUIDRef;
    DocCmdArgs after;
    if (ProcessDocCommand(kNewHyperlinkObjectCmdBoss, args, UIDList(args.target.GetDataBase()), &after) != kSuccess)
      return kInvalidUIDRef;
    if (madeName) *madeName = ToPM(after.text);
    return after.result;
  }
};

class HyperlinkTableImpl : public DocImpl<IHyperlinkTable> {
 public:
  using DocImpl::DocImpl;
  int32 GetSourceCount() const override { return M() ? static_cast<int32>(M()->hyperlinkSources.size()) : 0; }
  HyperlinkSourceInfo GetNthSource(int32 index) const override {
    HyperlinkSourceInfo info;
    // Nth writes the UID straight into info. For an index out of range the caller gets a default
    // info.
    if (const Node* n = Nth(&Model::hyperlinkSources, index, &info.uid)) {
      info.name = ToPM(n->name);
      info.isText = n->cls == kHyperlinkTextSourceBoss ? kTrue : kFalse;
      info.target = n->hyperlink->linkTarget;
      info.start = n->hyperlink->rangeStart;
      info.length = n->hyperlink->rangeLength;
      info.characterStyle = n->hyperlink->characterStyle;
    }
    return info;
  }
  int32 GetDestinationCount() const override {
    return M() ? static_cast<int32>(M()->hyperlinkDestinations.size()) : 0;
  }
  HyperlinkDestinationInfo GetNthDestination(int32 index) const override {
    HyperlinkDestinationInfo info;
    if (const Node* n = Nth(&Model::hyperlinkDestinations, index, &info.uid)) {
      info.name = ToPM(n->name);
      info.url = ToPM(n->linked->uri);
    }
    return info;
  }
  int32 GetHyperlinkCount() const override { return M() ? static_cast<int32>(M()->hyperlinks.size()) : 0; }
  HyperlinkInfo GetNthHyperlink(int32 index) const override {
    HyperlinkInfo info;
    if (const Node* n = Nth(&Model::hyperlinks, index, &info.uid)) {
      info.name = ToPM(n->name);
      info.source = n->hyperlink->linkTarget;
      info.destination = n->hyperlink->linkDestination;
    }
    return info;
  }

 private:
  // The pointer to member lets the three lists share one range check. The UID is written before
  // the node is looked up, so it can be set even when null is returned.
  const Node* Nth(std::vector<UID> Model::*list, int32 index, UID* uid) const {
    const Model* m = M();
    if (!m || index < 0 || index >= static_cast<int32>((m->*list).size())) return nullptr;
    *uid = (m->*list)[static_cast<size_t>(index)];
    return m->Get(*uid);
  }
};

}  // namespace

void RegisterHyperlinkImpls(Registrar& r) {
  r.Impl<HyperlinkUtilsImpl>(kHyperlinkUtilsImpl);
  r.Impl<HyperlinkTableImpl>(kHyperlinkTableImpl);
  r.Impl<DocCommand<&DoNewHyperlinkObject>>(kNewHyperlinkObjectCmdImpl);
  ObjectModel& model = r.Model();
  auto b = [](PMIID iid, uint32 impl) { return InterfaceBinding{iid, ImplementationID(impl)}; };
  model.DefineClass({kNewHyperlinkObjectCmdBoss, kInvalidClass,
                     {b(kCommandIID, kNewHyperlinkObjectCmdImpl), b(kItemAttrCmdDataIID, kItemCmdDataImpl)}});
  // These classes have no parent and no interfaces; their data is in the model's nodes and is read
  // through the table.
  for (ClassID cls : {kHyperlinkTextSourceBoss, kHyperlinkPageItemSourceBoss, kHyperlinkURLDestinationBoss, kHyperlinkBoss})
    model.DefineClass({cls, kInvalidClass, {}});
  model.AddInterfaces(kDocBoss, {b(kHyperlinkTableIID, kHyperlinkTableImpl)});
  model.AddInterfaces(kUtilsBoss, {b(kHyperlinkUtilsIID, kHyperlinkUtilsImpl)});
}

}  // namespace host::doc
