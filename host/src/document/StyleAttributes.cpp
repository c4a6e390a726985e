// Style attributes: the value interfaces of attribute objects, the host's table of the attribute
// classes of styles with the value interface of each, tab stops, the attribute list of styles and
// of their commands, and the edit-style commands.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "CmdUtils.h"
#include "Command.h"
#include "DocCommands.h"
#include "DocImpl.h"
#include "ErrorUtils.h"
#include "IDocumentCommands.h"
#include "IObjectModel.h"
#include "IStyleAttributes.h"
#include "ITables.h"
#include "ITextStyles.h"
#include "StoryObjects.h"
#include "StyleObjects.h"
#include "host/Journal.h"

// One default per thread, so setting an align-to character on one thread does not affect tab stops
// made on another.
thread_local char16_t TabStop::tl_DefaultAlignChar = u'.';

// A new stop starts with the character last given to SetAlignToChar on this thread, or a full stop
// if there was none.
TabStop::TabStop() : fAlignToChar(tl_DefaultAlignChar) {}

// Besides changing this stop, it changes what later stops on the thread start with. Code that only
// rebuilds stops has to save and restore the default, as MakeAttribute does.
void TabStop::SetAlignToChar(char16_t c) {
  fAlignToChar = c;
  tl_DefaultAlignChar = c;
}

bool TabStop::operator==(const TabStop& other) const {
  return fPosition == other.fPosition && fAlignment == other.fAlignment && fAlignToChar == other.fAlignToChar &&
         fLeader == other.fLeader;
}

// Keeps the stops in ascending order of position with one stop per position. With stops at 10 and
// 30, a stop at 20 goes between them, and another at 30 replaces the old one.
void TabStopTable::Insert(const TabStop& stop) {
  auto at = std::find_if(fStops.begin(), fStops.end(),
                         [&](const TabStop& s) { return s.GetPosition() >= stop.GetPosition(); });
  // The test for the end must come first, since at cannot be read there. Past the last stop the
  // insert appends.
  if (at != fStops.end() && at->GetPosition() == stop.GetPosition())
    *at = stop;
  else
    fStops.insert(at, stop);
}

namespace host::doc {

namespace {

// The value interfaces of attribute objects: interface id, kind of value, implementation.
struct ValueInterface {
  uint32 iid;
  // ReadAttrValue and MakeAttribute choose their cast by this kind. A row whose kind does not fit
  // its interface would make them call through the wrong type.
  AttrKind kind;
  uint32 impl;
};
// Several interface ids may share a kind and an implementation; what has to be unique is the id,
// since ValueInterfaceOf returns the first match.
const ValueInterface kValueInterfaces[] = {
    {0x1B01, AttrKind::kUID, kAttrUIDImpl},           {0x1B02, AttrKind::kInt16, kTextAttrInt16Impl},
    {0x1B04, AttrKind::kInt32, kAttrInt32Impl},       {0x1B05, AttrKind::kTabStops, kAttrTabStopsImpl},
    {0x1B06, AttrKind::kReal, kTextAttrRealImpl},         {0x1B07, AttrKind::kInt16, kTextAttrInt16Impl},
    {0x1B08, AttrKind::kString, kTextAttrStringImpl},     {0x1B09, AttrKind::kInt32, kAttrInt32Impl},
    {0x1B0B, AttrKind::kInt16, kTextAttrInt16Impl},       {0x1B0C, AttrKind::kInt16, kTextAttrInt16Impl},
    {0x1B0D, AttrKind::kString, kTextAttrStringImpl},     {0x1B0E, AttrKind::kInt16, kTextAttrInt16Impl},
    {0x1B0F, AttrKind::kInt16, kTextAttrInt16Impl},       {0x1B10, AttrKind::kInt16, kTextAttrInt16Impl},
    {0x1B13, AttrKind::kInt16, kAttrRuleWidthImpl},   {0x1B6E, AttrKind::kStrokeType, kAttrStrokeTypeImpl},
    {0x1A400, AttrKind::kInt32, kAttrInt32Impl},      {0x1A401, AttrKind::kInt16, kTextAttrInt16Impl},
    {0x1A403, AttrKind::kInt32, kAttrInt32Impl},      {0xB602, AttrKind::kInt32, kTableAttrIntImpl},
    {0xB614, AttrKind::kReal, kTableAttrRealImpl},         {0xB61C, AttrKind::kUID, kAttrUIDImpl},
    {0xB626, AttrKind::kStrokeType, kAttrStrokeTypeImpl}, {0xB648, AttrKind::kInt16, kTextAttrInt16Impl},
};

// The attribute classes of styles, by the value interface each has.
struct AttributeClasses {
  uint32 valueIID;
  std::vector<uint32> classes;
};
// Feeds both the lookup by class and the class definitions made at registration, so a new
// attribute needs just its class number in the row of its value interface. That interface must
// also have a row in kValueInterfaces.
const AttributeClasses kAttributeClasses[] = {
    // Text styles.
    {0x1B01, {0x1B2B, 0x1B01, 0x1B1D, 0x1A41F, 0x1A420, 0x1B12, 0x1B8D, 0x1B8E, 0x1B96, 0x1B97, 0x1B4C, 0x1B77,
              0x1B53, 0x1B7B}},
    {0x1B02, {0x1B73, 0x1A419, 0x1B44, 0x1B43, 0x1B22, 0x1B68, 0x1B85, 0x1B92, 0x1B8F, 0x1B3D, 0x1B9B, 0x1B98,
              0x1B40, 0x1B38, 0x1B5C, 0x1B5A, 0x1B79, 0x1B86, 0x1B5D, 0x1B5B, 0x1B7D,
              0x1B08, 0x1B24}},  // ligatures, no break
    {0x1B04, {0x1A407}},
    {0x1B05, {0x1B29}},
    {0x1B06, {0x1B03, 0x1B30, 0x1B1B, 0x1B16, 0x1B17, 0x1B18, 0x1B65, 0x1B06, 0x1B15, 0x1B10, 0x1B4B, 0x1B42,
              0x1B41, 0x1B0A, 0x1B25, 0x1B2F, 0x1B2E, 0x1B2D, 0x1B35, 0x1B34, 0x1B33, 0x1B32, 0x1B31, 0x1B1A,
              0x1B94, 0x1B91, 0x1B93, 0x1B90, 0x1B9E, 0x1B9A, 0x1B9C, 0x1B99, 0x1B4D, 0x1B4E, 0x1B78, 0x1B4F,
              0x1B50, 0x1B51, 0x1B54, 0x1B55, 0x1B7C, 0x1B56, 0x1B57, 0x1B58,
              0x1B0B}},  // tracking
    {0x1B07, {0x1B14, 0x1B83, 0x1B21, 0x1B20, 0x1B23, 0x1B3A, 0x1B3B, 0x1B39}},
    {0x1B08, {0x1A424, 0x1A423}},
    {0x1B09, {0x1B7E, 0x1A421, 0x1A422, 0x1B6B}},
    {0x1B0B, {0x1B1F}},
    {0x1B0C, {0x1B11}},
    {0x1B0D, {0x1B02}},
    {0x1B0E, {0x1B37}},
    {0x1B0F, {0x1B3C}},
    {0x1B10, {0x1B2A}},
    {0x1B13, {0x1B52, 0x1B59}},
    {0x1B6E, {0x1B95, 0x1B9D, 0x1B71, 0x1B72}},
    {0x1A400, {0x1A40B}},
    {0x1A401, {0x1A401}},
    {0x1A403, {0x1A406}},
    // Cell and table styles.
    {0xB602, {0xB677, 0xB676, 0xB686, 0xB68C, 0xB687, 0xB68D, 0xB6E2, 0xB6E4, 0xB6E3, 0xB6E5, 0xB683, 0xB67D,
              0xB681, 0xB67E, 0xB682, 0xB695, 0xB697, 0xB696, 0xB698}},
    {0xB614, {0xB62B, 0xB62C, 0xB62D, 0xB62E, 0xB678, 0xB6D2, 0xB675, 0xB645, 0xB647, 0xB646, 0xB648, 0xB6A8,
              0xB6AA, 0xB6A9, 0xB6AB, 0x1040F, 0x10411, 0x10410, 0x10412, 0xB63E, 0xB6D8, 0xB6DB, 0x10413,
              0xB653, 0xB659, 0xB656, 0xB65C, 0xB6AC, 0xB6AE, 0xB6AD, 0xB6AF, 0x10418, 0x1041A, 0x10419, 0x1041B,
              0xB662, 0xB663, 0xB690, 0xB692, 0xB6B4, 0xB6B6, 0x1041C, 0x1041E, 0xB691, 0xB693, 0xB6B5, 0xB6B7,
              0x1041D, 0x1041F, 0xB6B0, 0xB6B2, 0xB6B1, 0xB6B3}},
    {0xB61C, {0xB649, 0xB64A, 0xB64B, 0xB64C, 0x10420, 0x10422, 0x10421, 0x10423, 0xB63D, 0xB6DA, 0x10424,
              0xB654, 0xB65A, 0xB657, 0xB65D, 0x10429, 0x1042B, 0x1042A, 0x1042C, 0xB684, 0xB68A, 0x1042D,
              0x1042F, 0xB685, 0xB68B, 0x1042E, 0x10430, 0xB67B, 0xB67F, 0xB67C, 0xB680}},
    {0xB626, {0xB64D, 0xB64F, 0xB64E, 0xB650, 0xB6D9, 0xB655, 0xB65B, 0xB658, 0xB65E, 0xB688, 0xB68E, 0xB689,
              0xB68F}},
    {0xB648, {0xB6DE, 0xB6BA, 0xB6BC, 0xB6BB, 0xB6BD, 0x10431, 0x10433, 0x10432, 0x10434, 0xB639, 0xB6D3, 0xB6D5,
              0xB6D6, 0xB6DC, 0x10435, 0xB6D7, 0xB6BE, 0xB6C0, 0xB6BF, 0xB6C1, 0x1043A, 0x1043C, 0x1043B, 0x1043D,
              0xB6C6, 0xB6C8, 0x1043E, 0x10440, 0xB6C7, 0xB6C9, 0x1043F, 0x10441, 0xB6C2, 0xB6C4, 0xB6C3,
              0xB6C5}},
};

// Null for an id that has no row. Callers that take the id from kAttributeClasses use the result
// unchecked, so each valueIID there needs a row above.
const ValueInterface* ValueInterfaceOf(uint32 iid) {
  for (const ValueInterface& v : kValueInterfaces)
    if (v.iid == iid) return &v;
  return nullptr;
}

// Attribute class to its value interface.
const std::map<uint32, uint32>& ValueInterfaceByClass() {
  // Built on the first call and kept for the life of the program. The language makes this
  // initialisation run once even when threads call it together. Of a class listed twice, emplace
  // keeps the first entry.
  static const std::map<uint32, uint32> table = [] {
    std::map<uint32, uint32> t;
    for (const AttributeClasses& a : kAttributeClasses)
      for (uint32 cls : a.classes) t.emplace(cls, a.valueIID);
    return t;
  }();
  return table;
}

using Int32ValueImpl = ValueImpl<ITextAttrInt32, int32>;
using UIDValueImpl = ValueImpl<ITextAttrUID, UID>;

// A new rule-width attribute holds 1: the rule is as wide as the column.
class RuleWidthValueImpl : public ValueImpl<ITextAttrInt16, int16> {
 public:
  explicit RuleWidthValueImpl(IPMUnknown* boss) : ValueImpl(boss) { fValue = 1; }
};

// A value of two parts that are set together: the class of the stroke type and the UID of a style.
// They travel as type and uid in an AttrValue.
class StrokeTypeValueImpl : public CPMUnknown<ITextAttrStrokeType> {
 public:
  using CPMUnknown::CPMUnknown;
  void Set(ClassID type, UID style) override {
    fType = type;
    fStyle = style;
  }
  ClassID GetType() const override { return fType; }
  UID GetStyle() const override { return fStyle; }

 private:
  ClassID fType;
  UID fStyle;
};

class TabStopsValueImpl : public CPMUnknown<ITextAttrTabStops> {
 public:
  using CPMUnknown::CPMUnknown;
  void Set(const TabStopTable& table) override { fTable = table; }
  TabStopTable Get() const override { return fTable; }

 private:
  TabStopTable fTable;
};

// The value of an attribute object; false when its class is none of the table's or it lacks its
// value interface.
bool ReadAttrValue(const IAttrReport* attribute, uint32* cls, AttrValue* value) {
  *cls = attribute->GetAttributeClass().Get();
  auto found = ValueInterfaceByClass().find(*cls);
  if (found == ValueInterfaceByClass().end()) return false;
  // Adds a reference, which is given back at the end once the value has been copied out. No path
  // between the two returns early.
  IPMUnknown* data = attribute->QueryInterface(PMIID(found->second));
  if (!data) return false;
  value->kind = ValueInterfaceOf(found->second)->kind;
  // Table and cell styles' 32-bit and real values are the table attributes' interfaces.
  const bool table = found->second == kTableAttrInt32IID.Get() || found->second == kTableAttrRealIID.Get();
  // The kind alone does not settle the cast for 32-bit and real values: text and table attributes
  // hold them behind different interfaces, which is what the table flag tells apart.
  switch (value->kind) {
    case AttrKind::kInt16: value->integer = static_cast<ITextAttrInt16*>(data)->Get(); break;
    case AttrKind::kInt32:
      value->integer = table ? static_cast<ITableAttrInt*>(data)->Get() : static_cast<ITextAttrInt32*>(data)->Get();
      break;
    case AttrKind::kReal:
      value->real = table ? static_cast<ITableAttrReal*>(data)->Get() : static_cast<ITextAttrReal*>(data)->Get();
      break;
    case AttrKind::kString: value->text = FromPM(static_cast<ITextAttrString*>(data)->Get()); break;
    case AttrKind::kUID: value->uid = static_cast<ITextAttrUID*>(data)->Get(); break;
    case AttrKind::kStrokeType:
      value->type = static_cast<ITextAttrStrokeType*>(data)->GetType();
      value->uid = static_cast<ITextAttrStrokeType*>(data)->GetStyle();
      break;
    case AttrKind::kTabStops: {
      // This table hides the flag of the same name within the case. The stops are copied field by
      // field into plain values, so they outlive the attribute object.
      const TabStopTable table = static_cast<ITextAttrTabStops*>(data)->Get();
      for (int32 i = 0; i < table.size(); ++i)
        value->tabs.push_back({table[i].GetPosition(), table[i].GetAlignment(), table[i].GetAlignToChar(),
                               table[i].GetLeader().GetUTF16()});
      break;
    }
  }
  data->Release();
  return true;
}

// A new attribute object of the class holding the value; null when the host cannot make it.
IPMUnknown* MakeAttribute(uint32 cls, const AttrValue& value) {
  // The reverse of ReadAttrValue. The interface is found from the class but the cast follows the
  // value's kind, so the two must belong together, as they do for a value that ReadAttrValue
  // filled in for the same class.
  auto found = ValueInterfaceByClass().find(cls);
  if (found == ValueInterfaceByClass().end()) return nullptr;
  // Returns the object through its value interface, with a reference that the caller has to
  // release.
  IPMUnknown* data = CreateObject(ClassID(cls), PMIID(found->second));
  if (!data) return nullptr;
  const bool table = found->second == kTableAttrInt32IID.Get() || found->second == kTableAttrRealIID.Get();
  switch (value.kind) {
    // Narrows to 16 bits. A value read through ITextAttrInt16 fits, but a larger one set by other
    // means would lose its upper bits.
    case AttrKind::kInt16: static_cast<ITextAttrInt16*>(data)->Set(static_cast<int16>(value.integer)); break;
    case AttrKind::kInt32:
      if (table)
        static_cast<ITableAttrInt*>(data)->Set(value.integer);
      else
        static_cast<ITextAttrInt32*>(data)->Set(value.integer);
      break;
    case AttrKind::kReal:
      if (table)
        static_cast<ITableAttrReal*>(data)->Set(value.real);
      else
        static_cast<ITextAttrReal*>(data)->Set(value.real);
      break;
    case AttrKind::kString: static_cast<ITextAttrString*>(data)->Set(ToPM(value.text), kTrue); break;
    case AttrKind::kUID: static_cast<ITextAttrUID*>(data)->Set(value.uid); break;
    case AttrKind::kStrokeType: static_cast<ITextAttrStrokeType*>(data)->Set(value.type, value.uid); break;
    case AttrKind::kTabStops: {
      // Tab stops made here keep the thread's default align-to character as it was.
      const char16_t defaultChar = TabStop::tl_DefaultAlignChar;
      TabStopTable table;
      for (const TabStopValue& t : value.tabs) {
        TabStop stop;
        stop.SetPosition(t.position);
        stop.SetAlignment(t.alignment);
        stop.SetAlignToChar(t.alignTo);
        stop.SetLeader(WideString(t.leader));
        // Insert puts the stops in order of position, and of two at the same position the later
        // one stays.
        table.Insert(stop);
      }
      // Has to follow the last SetAlignToChar. Without it, rebuilding a style whose last stop
      // aligns to a comma would make the thread's next new stop start with a comma.
      TabStop::tl_DefaultAlignChar = defaultChar;
      static_cast<ITextAttrTabStops*>(data)->Set(table);
      break;
    }
  }
  return data;
}

// A value a document file can hold: no real that is not finite.
bool Storable(const AttrValue& value) {
  // Infinity and NaN are refused here, for plain real values and for the positions of tab stops
  // below.
  if (value.kind == AttrKind::kReal) return std::isfinite(value.real);
  // A value of another kind has no tabs, so the loop is skipped and the value passes.
  for (const TabStopValue& t : value.tabs)
    if (!std::isfinite(t.position)) return false;
  return true;
}

// The attributes a style keeps of a list: those of the host's classes with a storable value.
StyleAttributes ToStyleAttributes(const AttributeBossList& list) {
  // Attributes that cannot be read or stored are dropped without an error, and the rest keep their
  // order.
  StyleAttributes out;
  for (int32 i = 0; i < list.CountBosses(); ++i) {
    uint32 cls = 0;
    // Made anew for each attribute, because ReadAttrValue appends tab stops. A value shared
    // between rounds would carry the tabs of one attribute into the next.
    AttrValue value;
    if (ReadAttrValue(list.GetBossN(i), &cls, &value) && Storable(value)) out.emplace_back(cls, value);
  }
  return out;
}

// On a command its own list; on a style a view of the style's attributes (read only).
class StyleAttributeListImpl : public DocImpl<IStyleAttributeList> {
 public:
  using DocImpl::DocImpl;
  void ClearAttributes() override {
    // A style has a node, so the call does nothing there. A style's attributes are changed through
    // EditStyleCmd.
    if (!N()) fList.Clear();
  }
  void ApplyAttributes(const AttributeBossList* list) override {
    // On a style, or without a list, nothing is applied. On a command the attributes go into the
    // list it already has, so a caller who wants a fresh start calls ClearAttributes first.
    if (N() || !list) return;
    for (int32 i = 0; i < list->CountBosses(); ++i) fList.ApplyAttribute(list->GetBossN(i));
  }
  // The list is allocated here and belongs to the caller, who has to delete it. Changing it
  // affects neither the command nor the style.
  AttributeBossList* CreateAttributeList() const override {
    auto* list = new AttributeBossList;
    if (!N()) {
      *list = fList;
      return list;
    }
    // A style stores plain values, so attribute objects are built from them on each call. A value
    // for which no object can be made is left out.
    for (const auto& [cls, value] : N()->resource->styleAttributes)
      if (IPMUnknown* attribute = MakeAttribute(cls, value)) {
        list->ApplyAttribute(attribute);
        // Gives up the reference from MakeAttribute once the list has applied the attribute.
        // Without this, each call would leak an object per attribute.
        attribute->Release();
      }
    return list;
  }

 private:
  AttributeBossList fList;
};

// The kind of style an edit command changes: its style classes and the attribute interface.
struct EditKind {
  ClassID command;
  ClassID styles[2];
  PMIID attributes;
};
// Text styles come in two classes under one command. The other kinds name their class twice, so
// that EditStyleCmd can compare both places without a special case.
const EditKind kEditKinds[] = {
    {kEditTextStyleCmdBoss, {kParagraphStyleBoss, kCharacterStyleBoss}, kTextStyleAttributesIID},
    {kEditCellStyleCmdBoss, {kCellStyleBoss, kCellStyleBoss}, kTableStyleAttributesIID},
    {kEditTableStyleCmdBoss, {kTableStyleBoss, kTableStyleBoss}, kTableStyleAttributesIID},
};

// Returns a pointer to a member, which the caller applies to its own model with ->*. A class that
// matches none of the tests gets the cell styles, so the class should be checked beforehand.
std::vector<UID> Model::*ListOf(ClassID styleClass) {
  if (styleClass == kParagraphStyleBoss) return &Model::paragraphStyles;
  if (styleClass == kCharacterStyleBoss) return &Model::characterStyles;
  if (styleClass == kTableStyleBoss) return &Model::tableStyles;
  return &Model::cellStyles;
}

// These numbers are compared with the style type the command's data reports, so they have to match
// what callers put there. As in ListOf, the last return also takes in unknown classes.
int32 StyleTypeOf(ClassID styleClass) {
  if (styleClass == kCharacterStyleBoss) return 0;
  if (styleClass == kParagraphStyleBoss) return 1;
  if (styleClass == kTableStyleBoss) return 2;
  return 3;
}

// Edits the style its IUIDData names, of the command's kind, in the document whose workspace is
// its item list: the style takes the command's information (name, based-on, next style) and its
// attribute list as a whole. Refused: a style of another kind, another document's workspace, a
// type of another kind, an empty name or one another style of the kind has, a based-on or next
// style that is no style of the kind, a style based on itself, a style group.
class EditStyleCmd : public Command {
 public:
  using Command::Command;

 protected:
  void Do() override {
    // One implementation serves the three edit commands, and the class of the boss it sits on
    // tells which one is running.
    const ClassID cls = host::BossOf(this) ? host::BossOf(this)->GetClass() : kInvalidClass;
    const EditKind* kind = nullptr;
    // If no row matches, kind stays null and the command is refused below.
    for (const EditKind& k : kEditKinds)
      if (k.command == cls) kind = &k;
    IUIDData* target = DataOf<IUIDData>(this, kUIDDataIID);
    INewStyleCmdData* info = DataOf<INewStyleCmdData>(this, kNewStyleCmdDataIID);
    Model* m = target ? ModelOf(target->GetRef()) : nullptr;
    const UID style = target ? target->GetRef().GetUID() : kInvalidUID;
    Node* n = m ? m->Get(style) : nullptr;
    // The null tests come first because the later ones read through those pointers. Note the
    // roles: the style is in the IUIDData, while the item list holds just the workspace.
    if (!kind || !info || !n || (n->cls != kind->styles[0] && n->cls != kind->styles[1]) ||
        GetItemList()->GetDataBase() != m->DB() || GetItemList()->Length() != 1 ||
        GetItemList()->At(0) != m->workspace)
      return Fail();
    const std::vector<UID>& list = m->*ListOf(n->cls);
    // kInvalidUID passes as "no style", so based-on and next style may be left unset.
    auto inList = [&](UID uid) { return uid == kInvalidUID || std::find(list.begin(), list.end(), uid) != list.end(); };
    const std::u16string name = FromPM(info->GetName());
    // A style may be its own next style but not its own base, since looking up inherited values
    // would then never end.
    if (name.empty() || info->GetStyleType() != StyleTypeOf(n->cls) || !inList(info->GetBasedOn()) ||
        !inList(info->GetNextStyle()) || info->GetBasedOn() == style || info->GetStyleGroup() != kInvalidUID)
      return Fail();
    // The style's own entry is passed over, so an edit that keeps the name is accepted.
    for (UID other : m->NamedIn(list, name))
      if (other != style) return Fail();
    // The first write. The refusals are all above this point, so a failed edit changes nothing.
    m->SetName(style, name);
    n->resource->basedOn = info->GetBasedOn();
    n->resource->nextStyle = info->GetNextStyle();
    // Replaces the attributes instead of merging them: one missing from the command's list is gone
    // from the style. To change a single attribute, the caller passes the others along too.
    n->resource->styleAttributes = CommandStyleAttributes(this);
    m->Touch();
  }
  void DoNotify() override {
    // The style is the subject and the command's class is the change, so an observer can tell
    // which kind of edit took place.
    if (IUIDData* target = DataOf<IUIDData>(this, kUIDDataIID))
      NotifySubject(target->GetRef(), host::BossOf(this)->GetClass(), kNewStyleCmdDataIID, this);
  }
};

// Writes the list as one line of text. A class 0x1B14 holding 1 gives "attributes 0x1B14=1", and
// an empty list gives just "attributes".
std::string DescribeAttributes(IPMUnknown* data) {
  std::unique_ptr<AttributeBossList> list(static_cast<IStyleAttributeList*>(data)->CreateAttributeList());
  std::string text = "attributes";
  // Goes through the same filter as a style edit, so an attribute that would not be kept does not
  // appear in the text either.
  for (const auto& [cls, value] : ToStyleAttributes(*list)) {
    char buf[16];
    // The longest result is 12 characters, a space, "0x", eight hex digits and "=", which fits the
    // buffer with its closing null.
    std::snprintf(buf, sizeof buf, " 0x%X=", static_cast<unsigned>(cls));
    text += buf;
    switch (value.kind) {
      case AttrKind::kInt16:
      case AttrKind::kInt32: text += std::to_string(value.integer); break;
      case AttrKind::kReal: {
        // Formats through PMString and not std::to_string, which would write 1.5 as "1.500000".
        PMString number;
        number.AppendNumber(PMReal(value.real));
        text += number.GetUTF8String();
        break;
      }
      case AttrKind::kString: text += "\"" + Utf8(value.text) + "\""; break;
      case AttrKind::kUID: text += "uid " + std::to_string(value.uid.Get()); break;
      case AttrKind::kStrokeType: text += "type " + std::to_string(value.type.Get()) + "/" + std::to_string(value.uid.Get()); break;
      case AttrKind::kTabStops: text += std::to_string(value.tabs.size()) + " tabs"; break;
    }
  }
  return text;
}

}  // namespace

// Answers from the class table without making an object. For an unknown class it returns false and
// leaves *kind as it was.
bool StyleAttributeKind(uint32 attributeClass, AttrKind* kind) {
  auto found = ValueInterfaceByClass().find(attributeClass);
  if (found == ValueInterfaceByClass().end()) return false;
  *kind = ValueInterfaceOf(found->second)->kind;
  return true;
}

// Tries the text interface first, then the table one, and uses the first that the command has. The
// edit commands defined below bind one of them each. With neither, the result is empty.
StyleAttributes CommandStyleAttributes(const IPMUnknown* command) {
  for (PMIID iid : {kTextStyleAttributesIID, kTableStyleAttributesIID})
    if (auto* data = DataOf<IStyleAttributeList>(command, iid)) {
      // CreateAttributeList hands over ownership, so the list is deleted here once its values are
      // copied out.
      std::unique_ptr<AttributeBossList> list(data->CreateAttributeList());
      return ToStyleAttributes(*list);
    }
  return {};
}

// Registers the implementations first, then defines the classes that refer to implementations by
// number: one per attribute class and one per edit command.
void RegisterStyleAttributeImpls(Registrar& r) {
  r.Impl<RuleWidthValueImpl>(kAttrRuleWidthImpl);
  r.Impl<Int32ValueImpl>(kAttrInt32Impl);
  r.Impl<UIDValueImpl>(kAttrUIDImpl);
  r.Impl<StrokeTypeValueImpl>(kAttrStrokeTypeImpl);
  r.Impl<TabStopsValueImpl>(kAttrTabStopsImpl);
  r.Impl<StyleAttributeListImpl>(kStyleAttributeListImpl);
  r.Impl<EditStyleCmd>(kEditStyleCmdImpl);
  ObjectModel& model = r.Model();
  auto b = [](PMIID iid, uint32 impl) { return InterfaceBinding{iid, ImplementationID(impl)}; };
  // Gives each attribute class its report interface and the one value interface of its row.
  // MakeAttribute depends on these definitions when it creates an object by class number.
  for (const AttributeClasses& a : kAttributeClasses)
    for (uint32 cls : a.classes)
      model.DefineClass({ClassID(cls), kInvalidClass,
                         {b(kAttrReportIID, kAttrReportImpl), b(PMIID(a.valueIID), ValueInterfaceOf(a.valueIID)->impl)}});
  // The three commands differ just in their class and in the interface their attribute list is
  // bound to, so one loop over the table defines them.
  for (const EditKind& k : kEditKinds)
    model.DefineClass({k.command, kInvalidClass,
                       {b(kCommandIID, kEditStyleCmdImpl), b(kUIDDataIID, kUIDDataImpl),
                        b(kNewStyleCmdDataIID, kNewStyleCmdDataImpl), b(k.attributes, kStyleAttributeListImpl)}});
  // Both interfaces are implemented by the same list class, which is why a single describer can
  // cast either of them.
  for (PMIID iid : {kTextStyleAttributesIID, kTableStyleAttributesIID}) SetDataDescriber(iid, DescribeAttributes);
}

}  // namespace host::doc
