// Stories, text frames and the text commands.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "DocCommands.h"
#include "DocImpl.h"
#include "DocumentImpls.h"
#include "TextLayout.h"
#include "ErrorUtils.h"
#include "ITextModel.h"
#include "ITextAttributes.h"

namespace host::doc {

namespace {

// The node to read: a part read through a node that is not const counts as written (and a text
// frame's settings or its story's text read that way would have the text layout set it again).
const Node* Reading(const Node* node) { return node; }

// The index of the name in a story's table of style names, added at its end when missing.
int32 IndexOf(std::vector<std::u16string>& table, const std::u16string& name) {
  auto at = std::find(table.begin(), table.end(), name);
  if (at != table.end()) return static_cast<int32>(at - table.begin());
  // Names are only ever added at the end, so the indexes the records already hold stay right: with
  // two names in the table, a third gets index 2.
  table.push_back(name);
  return static_cast<int32>(table.size() - 1);
}

// The runs of one style name, from the runs of the records: neighbours of the same style (and
// other records) are one run.
K2Vector<TextRun> Runs(const Node& s, bool paragraph) {
  K2Vector<TextRun> runs;
  // No style has index -1, so the first run always goes on to look up its name.
  int32 last = -1;  // the style index of the last run
  s.content->records.ForEachRun([&](int32 start, int32 end, const CharInfo& c) {
    const int32 index = paragraph ? c.paraStyle : c.charStyle;
    // The same index means the same name, so the run grows without the name being converted again.
    // Records 0 to 5 and 5 to 8 of one style, then 8 to 10 of another, give two runs, of lengths 8
    // and 2.
    if (index == last) {
      runs.back().length += end - start;
      return;
    }
    const PMString name = ToPM(s.content->styles[static_cast<size_t>(index)]);
    last = index;
    // Two indexes can still give equal names, so the names are compared as well before a new run
    // is begun.
    if (!runs.empty() && runs.back().name == name) {
      runs.back().length += end - start;
    } else {
      TextRun run;
      run.start = start;
      run.length = end - start;
      run.name = name;
      runs.push_back(run);
    }
  });
  return runs;
}

// Answers questions about a story from its text and its character records, which share the same
// positions. Without a node the answers are zero, empty or kInvalidUID, and nothing here changes
// the story.
class TextModelImpl : public DocImpl<ITextModel> {
 public:
  using DocImpl::DocImpl;
  int32 TotalLength() const override {
    const Node* s = Reading(N());
    return s ? static_cast<int32>(s->content->text.size()) : 0;
  }
  WideString GetText(int32 start, int32 length) const override {
    const Node* s = N();
    if (!s) return WideString();
    const int32 size = static_cast<int32>(s->content->text.size());
    // The start is brought into the text first, because the room left for the length depends on
    // it. In a text of 10, start 8 with length 5 gives 2 characters; start -3 with length 5 gives
    // the first 5, as the length is not shortened for the part before the text.
    start = std::clamp(start, 0, size);
    length = std::clamp(length, 0, size - start);
    return WideString(s->content->text.substr(static_cast<size_t>(start), static_cast<size_t>(length)));
  }
  K2Vector<TextRun> GetParagraphStyleRuns() const override { return N() ? Runs(*N(), true) : K2Vector<TextRun>(); }
  K2Vector<TextRun> GetCharacterStyleRuns() const override { return N() ? Runs(*N(), false) : K2Vector<TextRun>(); }
  // A record keeps only an index into the story's table of style names, shared by paragraph and
  // character styles. A position outside the records gives an empty name.
  PMString GetParagraphStyleAt(int32 position) const override {
    const Node* s = Reading(N());
    const CharInfo* c = At(s, position);
    return c ? ToPM(s->content->styles[static_cast<size_t>(c->paraStyle)]) : PMString();
  }
  PMString GetCharacterStyleAt(int32 position) const override {
    const Node* s = Reading(N());
    const CharInfo* c = At(s, position);
    return c ? ToPM(s->content->styles[static_cast<size_t>(c->charStyle)]) : PMString();
  }
  // Gives the overrides set on the character itself, keyed by attribute class number; what its
  // styles set is not mixed in.
  std::map<uint32, PMString> GetAttributesAt(int32 position) const override {
    std::map<uint32, PMString> result;
    const Node* s = Reading(N());
    if (const CharInfo* c = At(s, position))
      for (const auto& pair : s->content->attrSets[static_cast<size_t>(c->attrs)]) result[pair.first] = ToPM(pair.second);
    return result;
  }
  UID GetAnchoredItem(int32 position) const override {
    const CharInfo* c = At(Reading(N()), position);
    return c ? UID(c->anchor) : kInvalidUID;
  }
  int32 GetOversetCount() const override { return M() ? StoryOverflowCount(*M(), Self()) : 0; }

 private:
  // The record of the character at the position of the story's node s; null without one.
  static const CharInfo* At(const Node* s, int32 position) {
    if (!s || position < 0 || position >= s->content->records.Size()) return nullptr;
    // This points into the story's own records, so callers read it at once and do not keep it over
    // an edit.
    return &s->content->records.At(position);
  }
};

// Builds text commands for the story and changes no text itself. Each method packs its request
// into the command's arguments, which the Do functions below read back when the command is carried
// out; a command that could not be made comes back as null.
class TextModelCmdsImpl : public DocImpl<ITextModelCmds> {
 public:
  using DocImpl::DocImpl;
  ICommand* InsertCmd(int32 position, const WideString& text) override {
    return Make(kInsertTextCmdBoss, "insert", position, 0, text.GetUTF16());
  }
  ICommand* DeleteCmd(int32 start, int32 length) override {
    return Make(kDeleteTextCmdBoss, "delete", start, length, u"");
  }
  ICommand* ReplaceCmd(int32 start, int32 length, const WideString& text) override {
    return Make(kReplaceTextCmdBoss, "replace", start, length, text.GetUTF16());
  }
  ICommand* ApplyParagraphStyleCmd(int32 start, int32 length, const PMString& style) override {
    // The label does more than describe the command: DoApplyTextStyle compares it with this exact
    // wording to tell a paragraph style from a character style, since both use the same boss.
    return Make(kApplyTextStyleCmdBoss, "paragraph style", start, length, style.GetUTF16());
  }
  ICommand* ApplyCharacterStyleCmd(int32 start, int32 length, const PMString& style) override {
    return Make(kApplyTextStyleCmdBoss, "character style", start, length, style.GetUTF16());
  }
  ICommand* ApplyAttributeCmd(int32 start, int32 length, uint32 attribute, const PMString& value) override {
    // DoApplyTextAttr looks for the label "attribute" to take the single pair of number and text;
    // under any other label it reads the list of attributes.
    ICommand* command = Make(kApplyTextAttrCmdBoss, "attribute", start, length, value.GetUTF16());
    if (command) {
      IPMUnknown* data = command->QueryInterface(kItemAttrCmdDataIID);
      if (data) {
        static_cast<IDocCmdData*>(data)->Args().number = attribute;
        data->Release();
      }
    }
    return command;
  }
  ICommand* ApplyAttributesCmd(int32 start, int32 length, const AttributeBossList& attributes) override {
    // The text stays empty because the values travel in the attribute list instead.
    ICommand* command = Make(kApplyTextAttrCmdBoss, "attributes", start, length, u"");
    if (command) {
      IPMUnknown* data = command->QueryInterface(kItemAttrCmdDataIID);
      if (data) {
        auto& list = static_cast<IDocCmdData*>(data)->Args().attributes;
        // Each attribute is reduced to its class number and value text, so the command keeps no
        // reference to the objects of the caller's list.
        for (int32 i = 0; i < attributes.CountBosses(); ++i)
          list.push_back({attributes.GetBossN(i)->GetAttributeClass().Get(),
                          attributes.GetBossN(i)->GetValueText().GetUTF16()});
        data->Release();
      }
    }
    return command;
  }
  ICommand* InsertAnchoredObjectCmd(int32 position, const UIDRef& item) override {
    // The object is stood for in the text by one U+FFFC character. DoInsertText ties the item to
    // it when the text is exactly that character and the other reference is valid.
    ICommand* command = Make(kInsertTextCmdBoss, "anchored object", position, 0, u"\xFFFC");
    if (command) {
      IPMUnknown* data = command->QueryInterface(kItemAttrCmdDataIID);
      if (data) {
        static_cast<IDocCmdData*>(data)->Args().other = item;
        data->Release();
      }
    }
    return command;
  }

 private:
  // The command's arguments are set where the command keeps them, the text copied into the room
  // its args have: a text command is made for every range of text that goes in or is styled.
  ICommand* Make(ClassID cls, const char* what, int32 start, int32 length, std::u16string_view text) {
    ICommand* command = MakeDocCommandWith(cls, [&](DocCmdArgs& args) {
      args.what = what;
      args.target = Ref();
      // For every text command integer is the first position and integer2 the number of
      // characters, not the end; an insertion passes 0 as its length.
      args.integer = start;
      args.integer2 = length;
      args.text.assign(text);
    });
    if (!command) return nullptr;
    // The story alone, in a list made for the command and taken over by it.
    UIDList items(DB());
    items.Append(Self());
    command->SetItemList(std::move(items));
    return command;
  }
};

// The frames a story runs through, in thread order. This interface sits on the story itself, so
// its own UID is the story's, and a text column's GetFrameListRef hands out the story's reference.
class FrameListImpl : public DocImpl<IFrameList> {
 public:
  using DocImpl::DocImpl;
  int32 GetFrameCount() const override { return N() ? static_cast<int32>(Reading(N())->content->frames.size()) : 0; }
  UID GetNthFrameUID(int32 index) const override {
    const Node* s = N();
    if (!s || index < 0 || index >= static_cast<int32>(s->content->frames.size())) return kInvalidUID;
    return s->content->frames[static_cast<size_t>(index)];
  }
  // Gives -1 when the frame is not one of this story's, or when there is no story.
  int32 GetFrameIndex(UID frame) const override {
    const Node* s = N();
    if (!s) return -1;
    auto at = std::find(s->content->frames.begin(), s->content->frames.end(), frame);
    return at == s->content->frames.end() ? -1 : static_cast<int32>(at - s->content->frames.begin());
  }
  UID GetStoryUID() const override { return Self(); }
};

// Settings and thread position of one text column. Getters read through Reading so that asking
// does not count as a change, while setters write the node, touch the model and then notify under
// kTextFrameColumnIID. The column knows its story, and its neighbours come from that story's list
// of frames.
class TextFrameColumnImpl : public DocImpl<ITextFrameColumn> {
 public:
  using DocImpl::DocImpl;
  UID GetTextModelUID() const override { return N() ? Reading(N())->column->story : kInvalidUID; }
  UIDRef GetFrameListRef() const override { return N() ? UIDRef(DB(), Reading(N())->column->story) : kInvalidUIDRef; }
  // TextStart and TextSpan each ask FrameTextRange for the whole range and keep one half of it;
  // both are 0 without a model.
  int32 TextStart() const override {
    int32 start = 0, count = 0;
    if (M()) FrameTextRange(*M(), Self(), &start, &count);
    return start;
  }
  int32 TextSpan() const override {
    int32 start = 0, count = 0;
    if (M()) FrameTextRange(*M(), Self(), &start, &count);
    return count;
  }
  int32 GetCapacity() const override { return M() ? FrameCapacity(*M(), Self()) : 0; }
  void SetCapacityOverride(int32 characters) override {
    if (Node* n = N()) {
      // Every negative count is stored as the single value -1, while 0 is kept as given.
      n->column->capacityOverride = characters < 0 ? -1 : characters;
      M()->Touch();
      NotifySubject(Ref(), kDirectChange, kTextFrameColumnIID);
    }
  }
  int32 GetColumnCount() const override { return N() ? Reading(N())->column->columns : 1; }
  PMReal GetGutter() const override { return N() ? Reading(N())->column->gutter : 0.0; }
  // A gutter or inset that is no finite number is not taken (the count still is): the document
  // file holds finite numbers only, so every saved document opens again.
  void SetColumns(int32 count, PMReal gutter) override {
    if (Node* n = N()) {
      // There is always at least one column: a count of 0 or -2 is stored as 1.
      n->column->columns = std::max(1, count);
      if (std::isfinite(double(gutter))) n->column->gutter = gutter;
      M()->Touch();
      NotifySubject(Ref(), kDirectChange, kTextFrameColumnIID);
    }
  }
  PMRect GetInsets() const override { return N() ? Reading(N())->column->insets : PMRect(); }
  void SetInsets(const PMRect& insets) override {
    const double sides[4] = {insets.Left(), insets.Top(), insets.Right(), insets.Bottom()};
    // All four sides are checked before any is stored, so one bad side leaves the old insets
    // whole, with no touch and no notice.
    for (double side : sides)
      if (!std::isfinite(side)) return;
    if (Node* n = N()) {
      n->column->insets = insets;
      M()->Touch();
      NotifySubject(Ref(), kDirectChange, kTextFrameColumnIID);
    }
  }
  UID GetNextFrame() const override { return Neighbour(1); }
  UID GetPreviousFrame() const override { return Neighbour(-1); }
  UID GetFrameItemUID() const override { return N() ? Reading(N())->parent : kInvalidUID; }
  // Neighbour also gives kInvalidUID when the node is missing, so the node is tested first;
  // otherwise a missing column would count as the first in its thread.
  bool16 IsFirstInThread() const override { return N() && GetPreviousFrame() == kInvalidUID ? kTrue : kFalse; }
  bool16 IsLastInThread() const override { return N() && GetNextFrame() == kInvalidUID ? kTrue : kFalse; }
  bool16 IsAloneInThread() const override { return IsFirstInThread() && IsLastInThread() ? kTrue : kFalse; }
  bool16 GetBalanceColumns() const override { return N() && Reading(N())->column->balanceColumns ? kTrue : kFalse; }
  void SetBalanceColumns(bool16 balance) override {
    if (Node* n = N()) {
      n->column->balanceColumns = balance != kFalse;
      M()->Touch();
      NotifySubject(Ref(), kDirectChange, kTextFrameColumnIID);
    }
  }
  int32 GetVerticalJustification() const override { return N() ? Reading(N())->column->verticalJustification : 0; }
  void SetVerticalJustification(int32 code) override {
    if (Node* n = N()) {
      n->column->verticalJustification = code;
      M()->Touch();
      NotifySubject(Ref(), kDirectChange, kTextFrameColumnIID);
    }
  }
  bool16 TakesNoText() const override { return !M() || FrameTakesNoText(*M(), Self()) ? kTrue : kFalse; }

 private:
  // Finds this column in its story's frames and steps from there, 1 for the next and -1 for the
  // previous. In a thread of three, the column at index 0 has no previous one (index -1) and the
  // one at index 2 no next one (index 3).
  UID Neighbour(int32 step) const {
    const Model* m = M();
    const Node* n = N();
    const Node* s = m && n ? m->Get(n->column->story) : nullptr;
    if (!s) return kInvalidUID;
    auto at = std::find(s->content->frames.begin(), s->content->frames.end(), Self());
    if (at == s->content->frames.end()) return kInvalidUID;
    // The difference of iterators is signed, so stepping back from the first frame gives -1, which
    // the range test below catches, and not a huge unsigned number.
    const auto index = (at - s->content->frames.begin()) + step;
    if (index < 0 || index >= static_cast<long>(s->content->frames.size())) return kInvalidUID;
    return s->content->frames[static_cast<size_t>(index)];
  }
};

// Reads and writes the same column count and gutter as TextFrameColumnImpl, but its changes are
// announced under kTextColumnSizerIID.
class TextColumnSizerImpl : public DocImpl<ITextColumnSizer> {
 public:
  using DocImpl::DocImpl;
  int32 GetNumberOfColumns() const override { return N() ? Reading(N())->column->columns : 1; }
  void SetNumberOfColumns(int32 count) override {
    if (Node* n = N()) Change([&] { n->column->columns = std::max(1, count); });
  }
  PMReal GetGutter() const override { return N() ? Reading(N())->column->gutter : 0.0; }
  void SetGutter(PMReal gutter) override {
    // A gutter that is not finite is dropped before Change, so the model is not touched and nobody
    // is notified.
    if (Node* n = N(); n && std::isfinite(double(gutter))) Change([&] { n->column->gutter = gutter; });
  }

 private:
  template <class F>
  void Change(F change) {
    // The value is stored before the notice goes out, so an observer that reads it back sees the
    // new one.
    change();
    M()->Touch();
    NotifySubject(Ref(), kDirectChange, kTextColumnSizerIID);
  }
};

class FrameListComposerImpl : public DocImpl<IFrameListComposer> {
 public:
  using DocImpl::DocImpl;
  bool16 RecomposeThruLastFrame() override { return N() ? kTrue : kFalse; }
};

// Finds the story a command aims at. The model is handed back through the pointer even when the
// target is no story, and a story that is not null means the model is not null either, so callers
// need only test the story.
Node* StoryFor(const DocCmdArgs& a, Model** model) {
  *model = ModelOf(a.target);
  Node* s = *model ? (*model)->Get(a.target.GetUID()) : nullptr;
  return s && s->kind == NodeKind::kStory ? s : nullptr;
}

}  // namespace

// Inserts before the character at the position, which must exist. In "abc" and its closing return,
// four characters, position 3 adds after the c and position 4 is refused. A refused insertion sets
// the global error code and leaves the story as it was.
void DoInsertText(ICommand*, DocCmdArgs& a, const UIDList&) {
  Model* m = nullptr;
  Node* s = StoryFor(a, &m);
  if (!s || a.text.empty() || a.integer < 0 || a.integer >= static_cast<int32>(s->content->text.size()))
    return ErrorUtils::PMSetGlobalErrorCode(kFailure);
  if (s->content->storyLock1) return ErrorUtils::PMSetGlobalErrorCode(kFailure);  // insertion is locked
  StoryInsert(*m, a.target.GetUID(), a.integer, a.text);
  if (a.other.IsValid() && a.text == u"\xFFFC") {
    // The anchored item leaves its parent and hangs on the anchor character.
    Node* item = m->Get(a.other.GetUID());
    if (IsPageItem(item)) {
      // The item is taken out of its old parent's children before it gets a new parent, or it
      // would stay listed in a place it no longer belongs to.
      if (Node* parent = m->Get(item->parent))
        parent->children.erase(std::remove(parent->children.begin(), parent->children.end(), a.other.GetUID()),
                               parent->children.end());
      item->parent = a.target.GetUID();
      // The anchor can be set only after the insertion, when the record at this position is that
      // of the new U+FFFC character.
      m->Get(a.target.GetUID())->content->records.SetAnchor(a.integer, a.other.GetUID().Get());
    }
  }
  a.changed.push_back(a.target.GetUID());
  a.changedProtocol = kTextModelIID;
}

// Refuses negative values only and leaves the upper end of the range to StoryDelete. The insertion
// lock is not asked about here, since it does not hold back deletions.
void DoDeleteText(ICommand*, DocCmdArgs& a, const UIDList&) {
  Model* m = nullptr;
  Node* s = StoryFor(a, &m);
  if (!s || a.integer < 0 || a.integer2 < 0) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
  StoryDelete(*m, a.target.GetUID(), a.integer, a.integer2);
  a.changed.push_back(a.target.GetUID());
  a.changedProtocol = kTextModelIID;
}

// Deletes the range (never the end-of-story character) and inserts the text where it began; an
// insertion-locked story refuses it, as it refuses an insertion.
void DoReplaceText(ICommand*, DocCmdArgs& a, const UIDList&) {
  Model* m = nullptr;
  Node* s = StoryFor(a, &m);
  if (!s || a.integer < 0 || a.integer2 < 0 || a.integer >= static_cast<int32>(s->content->text.size()))
    return ErrorUtils::PMSetGlobalErrorCode(kFailure);
  // The lock is tested before anything is deleted, so a refused replacement leaves the old text in
  // place. With an empty text this is a plain deletion, which the lock allows.
  if (!a.text.empty() && s->content->storyLock1) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
  // The start stays a valid place to insert because the closing character survives: replacing 10
  // characters from position 1 of "abcd" leaves "a" and its return, and the new text goes in at 1.
  StoryDelete(*m, a.target.GetUID(), a.integer, a.integer2);
  if (!a.text.empty()) StoryInsert(*m, a.target.GetUID(), a.integer, a.text);
  a.changed.push_back(a.target.GetUID());
  a.changedProtocol = kTextModelIID;
}

// Sets a paragraph or character style on a range by writing the style's index into its records;
// for a paragraph style the range is first widened to whole paragraphs.
void DoApplyTextStyle(ICommand*, DocCmdArgs& a, const UIDList&) {
  Model* m = nullptr;
  Node* s = StoryFor(a, &m);
  if (!s || a.integer < 0 || a.integer2 < 0) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
  const bool paragraph = a.what == "paragraph style";
  const int32 size = s->content->records.Size();
  // The start is held to the last character, so that the paragraph search below begins inside the
  // text.
  int32 from = std::min(a.integer, size - 1), to = std::min(a.integer + a.integer2, size);
  if (paragraph) {
    // Paragraph styles cover whole paragraphs: from after the previous CR to the paragraph's CR.
    while (from > 0 && s->content->text[static_cast<size_t>(from - 1)] != kEndOfStory) --from;
    // An empty range at the start of a paragraph would otherwise end right after the previous
    // return, and the search would stop at once with nothing to style. In "ab", return, "cde",
    // return, start 3 with length 0 makes this end 4, and the loop carries it to 7, past the
    // second return.
    to = std::max(to, from + 1);
    while (to < size && s->content->text[static_cast<size_t>(to - 1)] != kEndOfStory) ++to;
  }
  const int32 index = IndexOf(s->content->styles, a.text);
  // A range that holds the style already keeps its runs as they are, not cut at its ends and
  // joined again.
  bool holds = true;
  s->content->records.ForEachRun(from, to, [&](int32, int32, const CharInfo& c) {
    holds = holds && (paragraph ? c.paraStyle : c.charStyle) == index;
  });
  if (!holds)
    s->content->records.Update(from, to, [&](CharInfo& c) { (paragraph ? c.paraStyle : c.charStyle) = index; });
  // The model is touched and the story reported as changed even when the range held the style
  // already.
  m->Touch();
  a.changed.push_back(a.target.GetUID());
  a.changedProtocol = kTextModelIID;
}

// Adds, replaces or removes overrides on a range. Characters do not hold their overrides
// themselves but the index of a set in the story's table, so a change means pointing each run at
// another set.
void DoApplyTextAttr(ICommand*, DocCmdArgs& a, const UIDList&) {
  Model* m = nullptr;
  Node* s = StoryFor(a, &m);
  if (!s || a.integer < 0 || a.integer2 < 0) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
  const int32 size = s->content->records.Size();
  std::vector<std::pair<uint32, std::u16string>> changes = a.attributes;
  if (a.what == "attribute") changes = {{static_cast<uint32>(a.number), a.text}};
  std::vector<std::map<uint32, std::u16string>>& sets = s->content->attrSets;
  // Each run's set is worked out once: the set of every index the range holds, changed, found among
  // the story's sets or added to them.
  std::map<int32, int32> changed;  // a set's index before the change, after it
  s->content->records.Update(std::min(a.integer, size), std::min(a.integer + a.integer2, size), [&](CharInfo& c) {
    auto known = changed.find(c.attrs);
    if (known != changed.end()) {
      c.attrs = known->second;
      return;
    }
    // A copy is changed, never the set in the table, because characters outside the range may
    // share that set.
    std::map<uint32, std::u16string> set = sets[static_cast<size_t>(c.attrs)];
    for (const auto& change : changes) {
      // An empty value removes the override. A set with A at 1 and B at 2, changed by an empty A
      // and C at 3, becomes B at 2 and C at 3.
      if (change.second.empty())
        set.erase(change.first);
      else
        set[change.first] = change.second;
    }
    // An equal set already in the table is used again, so characters with the same overrides end
    // up with the same index.
    auto at = std::find(sets.begin(), sets.end(), set);
    int32 index = static_cast<int32>(at - sets.begin());
    if (at == sets.end()) {
      sets.push_back(std::move(set));
      index = static_cast<int32>(sets.size() - 1);
    }
    // The old index is the key, so it must be noted before the next line overwrites it.
    changed[c.attrs] = index;
    c.attrs = index;
  });
  m->Touch();
  a.changed.push_back(a.target.GetUID());
  a.changedProtocol = kTextModelIID;
}

// Moves the text of args.other's story to the end of args.target's story.
void DoMergeStories(ICommand*, DocCmdArgs& a, const UIDList&) {
  Model* m = nullptr;
  Node* into = StoryFor(a, &m);
  Node* from = m ? m->Get(a.other.GetUID()) : nullptr;
  // The source was looked up in the target's model by UID alone, and the same number in another
  // database could name some unrelated node there; comparing the databases rules that out. A story
  // cannot be merged into itself.
  if (!into || !from || from->kind != NodeKind::kStory || a.other.GetDataBase() != a.target.GetDataBase() ||
      a.other == a.target)
    return ErrorUtils::PMSetGlobalErrorCode(kFailure);
  AppendStoryText(*m, a.other.GetUID(), a.target.GetUID());
  // Both stories are reported, as one loses its text and the other gains it.
  a.changed = {a.other.GetUID(), a.target.GetUID()};
  a.changedProtocol = kTextModelIID;
}

// Ties the interface classes above to their implementation ids; the Do functions are not
// registered here.
void RegisterTextImpls(Registrar& r) {
  r.Impl<FrameListComposerImpl>(kFrameListComposerImpl);
  r.Impl<TextModelImpl>(kTextModelImpl);
  r.Impl<TextModelCmdsImpl>(kTextModelCmdsImpl);
  r.Impl<FrameListImpl>(kFrameListImpl);
  r.Impl<TextFrameColumnImpl>(kTextFrameColumnImpl);
  r.Impl<TextColumnSizerImpl>(kTextColumnSizerImpl);
}

}  // namespace host::doc
