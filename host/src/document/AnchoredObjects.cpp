// Anchored objects: the create-anchored-object command turns an anchor character of a story
// into a frame hanging on it, with its anchoring settings; the break-character command inserts
// a column break. Their data interfaces and the settings record on page items.
#include <cmath>

#include "Command.h"
#include "DocCommands.h"
#include "DocImpl.h"
#include "ErrorUtils.h"
#include "IAnchoredObjects.h"
#include "IDocumentCommands.h"
#include "StoryObjects.h"
#include "host/Journal.h"

namespace host::doc {

namespace {

constexpr char16_t kColumnBreak = 0x001D;

// The range of characters a command works on, from start up to but not including end. Set stores
// the numbers unchecked; each command tests them against the story's text.
class RangeDataImpl : public CPMUnknown<IRangeData> {
 public:
  using CPMUnknown::CPMUnknown;
  void Set(int32 start, int32 end) override {
    fStart = start;
    fEnd = end;
  }
  int32 GetStart() const override { return fStart; }
  int32 GetEnd() const override { return fEnd; }

 private:
  // Unset values are refused by both commands: with start -1 the create command wants an end of 0
  // and finds -1, and the break command rejects a negative start.
  int32 fStart = -1, fEnd = -1;
};

class AnchoredObjectDataImpl : public CPMUnknown<IAnchoredObjectData> {
 public:
  using CPMUnknown::CPMUnknown;
  void Set(const AnchoredObjectSettings& settings) override { fSettings = settings; }
  AnchoredObjectSettings Get() const override { return fSettings; }

 private:
  AnchoredObjectSettings fSettings;
};

class AnchoredFrameDataImpl : public CPMUnknown<IAnchoredFrameData> {
 public:
  using CPMUnknown::CPMUnknown;
  void Set(int32 contentType, PMReal width, PMReal height, UID objectStyle, UID paragraphStyle) override {
    fType = contentType;
    fWidth = width;
    fHeight = height;
    fObjectStyle = objectStyle;
    fParagraphStyle = paragraphStyle;
  }
  int32 GetContentType() const override { return fType; }
  PMReal GetWidth() const override { return fWidth; }
  PMReal GetHeight() const override { return fHeight; }
  UID GetObjectStyle() const override { return fObjectStyle; }
  UID GetParagraphStyle() const override { return fParagraphStyle; }

 private:
  // If Set is never called, type 2 leads to FrameKind::kNone, and the zero sizes pass the
  // command's size check.
  int32 fType = 2;
  PMReal fWidth = 0.0, fHeight = 0.0;
  UID fObjectStyle, fParagraphStyle;
};

// Reads the anchoring that CreateAnchoredObjectCmd writes into the item's graphic part. Without a
// node the answers are kFalse and default settings.
class AnchoredObjectSettingsImpl : public DocImpl<IAnchoredObjectSettings> {
 public:
  using DocImpl::DocImpl;
  bool16 IsAnchored() const override { return N() && N()->graphic->anchored ? kTrue : kFalse; }
  // Answers the stored record whether or not the item is anchored, so a caller that cares must ask
  // IsAnchored first.
  AnchoredObjectSettings Get() const override { return N() ? *N()->graphic->anchoring : AnchoredObjectSettings(); }
};

bool Listed(const std::vector<UID>& list, UID uid) { return std::find(list.begin(), list.end(), uid) != list.end(); }

// Item list: the story. The range must be one anchor character without an object; a frame of
// the content type and size hangs on it afterwards, and the item list holds the frame. Refused:
// a range that is not one free anchor character, a size that is no finite number from 0 to 1e6
// points, an object style or paragraph style the document does not have.
class CreateAnchoredObjectCmd : public Command {
 public:
  using Command::Command;

 protected:
  // The input is checked before the model is touched, so a refused request leaves the story
  // unchanged. The order after that matters: the frame must exist before the character can point
  // to it, and before a text column can hang under it.
  void Do() override {
    auto* range = DataOf<IRangeData>(this, kRangeDataIID);
    auto* anchoring = DataOf<IAnchoredObjectData>(this, kAnchoredObjectDataIID);
    auto* frame = DataOf<IAnchoredFrameData>(this, kAnchoredFrameDataIID);
    Model* m = ModelOf(GetItemList()->GetDataBase());
    if (!range || !anchoring || !frame || !m || GetItemList()->Length() != 1) return Fail();
    const UID storyUID = GetItemList()->At(0);
    Node* story = m->Get(storyUID);
    const int32 at = range->GetStart();
    // The tests run from left to right, so the position is known to be inside the text before it
    // is used as an index. The story's last character is left out: with a text of 5 characters,
    // positions 0 to 3 can pass. A record with an anchor other than 0 already has its object.
    if (!story || story->kind != NodeKind::kStory || range->GetEnd() != at + 1 || at < 0 ||
        at >= static_cast<int32>(story->content->text.size()) - 1 || story->content->text[static_cast<size_t>(at)] != kTextChar_ObjectReplacement ||
        story->content->records.At(at).anchor != 0)
      return Fail();
    const double width = frame->GetWidth(), height = frame->GetHeight();
    // isfinite turns away NaN and infinity; 0 and 1e6 themselves are accepted.
    auto size = [](double v) { return std::isfinite(v) && v >= 0 && v <= 1e6; };
    if (!size(width) || !size(height)) return Fail();
    const UID objectStyle = frame->GetObjectStyle(), paragraphStyle = frame->GetParagraphStyle();
    // kInvalidUID stands for no style and passes; any other UID must be in the document's own list
    // for that kind of style.
    if ((objectStyle != kInvalidUID && !Listed(m->objectStyles, objectStyle)) ||
        (paragraphStyle != kInvalidUID && !Listed(m->paragraphStyles, paragraphStyle)))
      return Fail();
    const int32 type = frame->GetContentType();
    // The spline is made with the story as its parent, which puts it among the story's children
    // until the erase below. Types 0 and 1 select text and graphic, and every other number gives
    // kNone.
    const UID item = NewSpline(*m, storyUID, ShapeKind::kRectangle,
                               type == 0 ? FrameKind::kText : type == 1 ? FrameKind::kGraphic : FrameKind::kNone,
                               PMRect(0, 0, width, height), {});
    if (item == kInvalidUID) return Fail();
    // An anchored item hangs on its character, not among the story's children.
    story = m->Get(storyUID);
    story->children.erase(std::remove(story->children.begin(), story->children.end(), item), story->children.end());
    // Looked up by UID after NewSpline has added to the model, instead of relying on a node
    // pointer taken before.
    Node* n = m->Get(item);
    // No scaling or rotation, only a shift by half the size: a frame of 100 by 40 gets the offset
    // (50, 20).
    n->item->matrix = PMMatrix(1, 0, 0, 1, width / 2, height / 2);
    n->graphic->objectStyle = objectStyle;
    // The flag and the settings copied next are what AnchoredObjectSettingsImpl reports for this
    // item.
    n->graphic->anchored = true;
    *n->graphic->anchoring = anchoring->Get();
    // This ties the character to the frame now that the frame is no longer a child of the story.
    // It also makes a second create command at the same position fail the anchor test.
    story->content->records.SetAnchor(at, item.Get());
    // Only a text frame gets a column and a story of its own. The links must be set in both
    // directions: the column names its parent and its story, while the frame lists the column as a
    // child and the story lists it in its thread.
    if (type == 0) {
      const UID column = m->New(kMultiColumnItemBoss, NodeKind::kTextColumn);
      const UID inner = NewStory(*m);
      m->Get(column)->parent = item;
      m->Get(column)->column->story = inner;
      m->Get(item)->children.push_back(column);
      ThreadOf(*m->Get(inner)).push_back(column);
      if (paragraphStyle != kInvalidUID) {
        Node* s = m->Get(inner);
        // The inner story refers to styles by index into its own table of names, so the name is
        // appended first and its index taken. If the table held one name before, the new index is
        // 1, and it is set on the character at position 0.
        s->content->styles.push_back(m->Get(paragraphStyle)->name);
        const int32 index = static_cast<int32>(s->content->styles.size() - 1);
        s->content->records.Update(0, 1, [index](CharInfo& c) { c.paraStyle = index; });
      }
    }
    m->Touch();
    // From here the command's item list holds the new frame in place of the story, and DoNotify
    // depends on that.
    UIDList made(m->DB());
    made.Append(item);
    SetItemList(made);
  }
  // At(0) is the frame that Do put in the list, so the hierarchy change is reported for the new
  // item and not for the story.
  void DoNotify() override { NotifyHierarchy(GetItemList()->GetDataBase(), this, {GetItemList()->At(0)}, {}, {}); }
};

// Item list: the story. Replaces the range by a column break (U+001D) when the flag is set;
// refused for a range outside the text or a story locked against insertion.
class InsertBreakCharacterCmd : public Command {
 public:
  using Command::Command;

 protected:
  // Start and end may be equal, which inserts without replacing. The end must stay below the text
  // size, so the last character is never replaced: with 6 characters, the range 5 to 5 is accepted
  // and 5 to 6 is refused.
  void Do() override {
    auto* range = DataOf<IRangeData>(this, kRangeDataIID);
    auto* flag = DataOf<IBoolData>(this, kBoolDataIID);
    Model* m = ModelOf(GetItemList()->GetDataBase());
    const Node* story = m && GetItemList()->Length() == 1 ? m->Get(GetItemList()->At(0)) : nullptr;
    if (!range || !flag || !story || story->kind != NodeKind::kStory || story->content->storyLock1 || range->GetStart() < 0 ||
        range->GetEnd() < range->GetStart() || range->GetEnd() >= static_cast<int32>(story->content->text.size()))
      return Fail();
    // A cleared flag is no failure; the text just stays as it is. The range and the lock were
    // tested before, so a bad request fails even with the flag cleared.
    if (!flag->GetBool()) return;
    // Deleting first keeps the start valid for the insertion. In a text of 6 characters, the range
    // 2 to 4 loses two characters and gains one break at position 2, leaving 5.
    StoryDelete(*m, GetItemList()->At(0), range->GetStart(), range->GetEnd() - range->GetStart());
    StoryInsert(*m, GetItemList()->At(0), range->GetStart(), std::u16string(1, kColumnBreak));
  }
  // Do leaves the item list alone, so the first entry is still the story, and the change is
  // announced there under the text model's interface.
  void DoNotify() override { NotifySubject(GetItemList()->GetRef(0), kInsertBreakCharacterCmdBoss, kTextModelIID, this); }
};

}  // namespace

// Registers the implementations first, then binds them to the two command classes. Both commands
// use the same range implementation, each command object with its own values.
void RegisterAnchoredObjectImpls(Registrar& r) {
  r.Impl<RangeDataImpl>(kRangeDataImpl);
  r.Impl<AnchoredObjectDataImpl>(kAnchoredObjectDataImpl);
  r.Impl<AnchoredFrameDataImpl>(kAnchoredFrameDataImpl);
  r.Impl<AnchoredObjectSettingsImpl>(kAnchoredObjectSettingsImpl);
  r.Impl<CreateAnchoredObjectCmd>(kCreateAnchoredObjectCmdImpl);
  r.Impl<InsertBreakCharacterCmd>(kInsertBreakCharacterCmdImpl);
  ObjectModel& model = r.Model();
  // Wraps the plain number of an implementation in the ID type a binding needs, to keep the tables
  // below short.
  auto b = [](PMIID iid, uint32 impl) { return InterfaceBinding{iid, ImplementationID(impl)}; };
  model.DefineClass({kCreateAnchoredObjectCmdBoss, kInvalidClass,
                     {b(kCommandIID, kCreateAnchoredObjectCmdImpl), b(kRangeDataIID, kRangeDataImpl),
                      b(kAnchoredObjectDataIID, kAnchoredObjectDataImpl), b(kAnchoredFrameDataIID, kAnchoredFrameDataImpl)}});
  model.DefineClass({kInsertBreakCharacterCmdBoss, kInvalidClass,
                     {b(kCommandIID, kInsertBreakCharacterCmdImpl), b(kRangeDataIID, kRangeDataImpl),
                      b(kBoolDataIID, kBoolDataImpl)}});
  // Extends a class instead of defining one, so items of this class can be asked for their
  // anchoring.
  model.AddInterfaces(kGroupItemBoss, {b(kAnchoredObjectSettingsIID, kAnchoredObjectSettingsImpl)});
  // Describes the data as text, for example "range 3 4". The cast relies on the describer being
  // called only with the interface it is registered for.
  SetDataDescriber(kRangeDataIID, [](IPMUnknown* data) {
    const auto* range = static_cast<IRangeData*>(data);
    return "range " + std::to_string(range->GetStart()) + " " + std::to_string(range->GetEnd());
  });
  SetDataDescriber(kAnchoredFrameDataIID, [](IPMUnknown* data) {
    const auto* frame = static_cast<IAnchoredFrameData*>(data);
    // Goes through PMString because std::to_string would write a double with six decimals.
    auto number = [](PMReal v) { return PMString().AppendNumber(double(v)).GetUTF8String(); };
    return "frame type " + std::to_string(frame->GetContentType()) + " size " + number(frame->GetWidth()) + " " +
           number(frame->GetHeight()) + " object-style " + std::to_string(frame->GetObjectStyle().Get()) +
           " paragraph-style " + std::to_string(frame->GetParagraphStyle().Get());
  });
}

}  // namespace host::doc
