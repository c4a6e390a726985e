// Graphic attributes of page items (tints, stroke type, caps, joins, miter limit, alignment,
// arrowheads, corners, blend mode), the text-wrap record, stroke styles, object styles, convert
// shape and prevent manual positioning: the utilities, the commands and the document's lists.
#include <cmath>
#include <string>
#include <string_view>

#include "CmdUtils.h"
#include "Command.h"
#include "DocCommands.h"
#include "DocImpl.h"
#include "DocumentImpls.h"
#include "ErrorUtils.h"
#include "IDocumentCommands.h"
#include "IGraphicAttributeUtils.h"
#include "IObjectStyles.h"
#include "ITextWrap.h"
#include "host/Journal.h"
#include "host/ObjectModel.h"

namespace host::doc {

// Turns requests to change the look of page items into commands, carries them out on the document
// model and reads the results back. Most utility methods pack a value into DocCmdArgs under a
// name, and the matching Do step finds the attribute by that name, checks all items and the value,
// then writes to the nodes. Corners, shape conversion and the positioning lock instead use command
// classes that read a data interface on their own boss and notify the items themselves. Stroke and
// object styles live in two lists of the model, filled for a new document and searched by the list
// interfaces and the Do steps. The implementations and classes must be registered before these
// commands can be made.
bool IsCornerClass(ClassID shape) {
  // The invalid class passes too, so a corner can be set back to no effect. The range test needs
  // the ids from kRoundedCornerBoss to kFancyCornerBoss to belong to corner effects alone.
  return shape == kInvalidClass || (shape.Get() >= kRoundedCornerBoss.Get() && shape.Get() <= kFancyCornerBoss.Get());
}
bool IsArrowheadClass(ClassID arrowhead) {
  // As with corners, the invalid class is accepted and stands for a line end without an arrowhead;
  // an id added between these two bounds would count as an arrowhead.
  return arrowhead == kInvalidClass ||
         (arrowhead.Get() >= kArrowSimpleBoss.Get() && arrowhead.Get() <= kArrowBarBoss.Get());
}
// Zero and kMaxCornerRadius themselves pass; NaN, infinities and negative values do not.
bool IsCornerRadius(double radius) { return std::isfinite(radius) && radius >= 0 && radius <= kMaxCornerRadius; }
// Unlike a radius an offset may be negative, so the limit applies to its magnitude.
bool IsWrapOffset(double offset) { return std::isfinite(offset) && std::fabs(offset) <= kMaxWrapOffset; }

namespace {

// Linear search. The callers use it to make sure a UID really belongs to one of the document's
// lists, since a node can exist under that UID and be something else.
bool Contains(const std::vector<UID>& list, UID uid) {
  for (UID u : list)
    if (u == uid) return true;
  return false;
}

// The items a graphic attribute goes to: every one a page item that draws (a spline or a group),
// else the command changes nothing.
bool AllGraphicItems(const Model& m, const UIDList& items) {
  // Without this test an empty list would pass the loop and the command would succeed on nothing.
  if (items.IsEmpty()) return false;
  for (int32 i = 0; i < items.Length(); ++i) {
    const Node* n = m.Get(items[i]);
    // The Do steps rely on this test: once it has passed they use the node pointers without
    // checking them again.
    if (!n || (n->kind != NodeKind::kSpline && n->kind != NodeKind::kGroup)) return false;
  }
  return true;
}

// Graphic items, or the images placed in graphic frames: what keeps a text wrap and an object style.
bool AllWrapItems(const Model& m, const UIDList& items) {
  // Empty lists are refused here for the same reason as in AllGraphicItems.
  if (items.IsEmpty()) return false;
  for (int32 i = 0; i < items.Length(); ++i) {
    const Node* n = m.Get(items[i]);
    if (!n || (n->kind != NodeKind::kSpline && n->kind != NodeKind::kGroup && n->kind != NodeKind::kImage)) return false;
  }
  return true;
}

// ---- Data interfaces ---------------------------------------------------------------------------

class GraphicAttrListDataImpl : public CPMUnknown<IGraphicAttrListData> {
 public:
  using CPMUnknown::CPMUnknown;
  void Add(const GraphicAttribute& attribute) override { fList.push_back(attribute); }
  int32 Length() const override { return static_cast<int32>(fList.size()); }
  GraphicAttribute Get(int32 index) const override {
    // An index out of range yields a default attribute rather than an error, so callers must stay
    // below Length().
    return index >= 0 && index < Length() ? fList[static_cast<size_t>(index)] : GraphicAttribute();
  }
  void Clear() override { fList.clear(); }

 private:
  std::vector<GraphicAttribute> fList;
};

class ConvertShapeCmdDataImpl : public CPMUnknown<IConvertShapeCmdData> {
 public:
  using CPMUnknown::CPMUnknown;
  void Set(int32 shapeKind, ClassID cornerEffect, PMReal cornerSize, int32 sides, int32) override {
    fKind = shapeKind;
    fCorner = cornerEffect;
    fSize = cornerSize;
    fSides = sides;
  }
  int32 GetShapeKind() const override { return fKind; }
  ClassID GetCornerEffect() const override { return fCorner; }
  PMReal GetCornerSize() const override { return fSize; }
  int32 GetSides() const override { return fSides; }

 private:
  // A command processed without a call to Set converts its items to rectangles, because this is
  // the kind it then reads.
  int32 fKind = kRectangle;
  ClassID fCorner;
  PMReal fSize = 0.0;
  int32 fSides = 0;
};

// ---- Reading interfaces on page items and the workspace ----------------------------------------

class TextWrapDataImpl : public DocImpl<ITextWrapData> {
 public:
  using DocImpl::DocImpl;
  // Each getter of this class tests N() first and falls back to a neutral value when there is no
  // node: 0, kFalse, or -1 for the contour.
  int32 GetMode() const override { return N() ? N()->graphic->wrap->mode : 0; }
  bool16 GetInvert() const override { return N() && N()->graphic->wrap->invert ? kTrue : kFalse; }
  PMReal GetOffset(int32 index) const override {
    // Indexes 0 to 3 follow the order in which SetOffsets received the values; any other index
    // reads as 0.
    return N() && index >= 0 && index < 4 ? N()->graphic->wrap->offsets[index] : 0.0;
  }
  bool16 GetIgnoreWrap() const override { return N() && N()->graphic->wrap->ignore ? kTrue : kFalse; }
  int32 GetSide() const override { return N() ? N()->graphic->wrap->side : 0; }
  // The fallback of -1 is also a contour DoTextWrap accepts, so a reader cannot tell a missing
  // node from a stored -1.
  int32 GetContour() const override { return N() ? N()->graphic->wrap->contour : -1; }
};

// Reads back the UID that DoApplyObjectStyle stored on the item, or kInvalidUID when there is no
// node.
class ObjectStyleDataImpl : public DocImpl<IObjectStyleData> {
 public:
  using DocImpl::DocImpl;
  UID GetAppliedStyle() const override { return N() ? N()->graphic->objectStyle : kInvalidUID; }
};

// A list of named objects of the document (stroke styles, object styles).
const Node* Named(const Model* m, const std::vector<UID> Model::*list, UID uid) {
  // The list is passed as a pointer to member, so one function serves both stroke and object
  // styles. Membership is tested before the lookup, so the UID of a page item or of a style from
  // the other list gives null.
  if (!m || !Contains(m->*list, uid)) return nullptr;
  return m->Get(uid);
}
UID FindNamed(const Model* m, const std::vector<UID> Model::*list, const PMString& name) {
  // The search runs over the UTF-16 form of the name, within the chosen list only, so a stroke
  // style and an object style may share a name without being confused.
  return m ? m->FirstNamedIn(m->*list, name.GetUTF16()) : kInvalidUID;
}
UID NthNamed(const Model* m, const std::vector<UID> Model::*list, int32 index) {
  // Valid indexes run from 0 to size - 1. With four entries, 3 gives the last one, while 4 and -1
  // give kInvalidUID.
  if (!m || index < 0 || index >= static_cast<int32>((m->*list).size())) return kInvalidUID;
  return (m->*list)[static_cast<size_t>(index)];
}

// Indexes follow the order of the model's list. In a new document AddDefaultStyles makes index 0
// Solid and index 1 Dashed.
class StrokeStyleListImpl : public DocImpl<IStrokeStyleList> {
 public:
  using DocImpl::DocImpl;
  int32 GetStrokeStyleCount() const override { return M() ? static_cast<int32>(M()->strokeStyles.size()) : 0; }
  UID GetNthStrokeStyleUID(int32 index) const override { return NthNamed(M(), &Model::strokeStyles, index); }
  UID FindStrokeStyle(const PMString& name) const override { return FindNamed(M(), &Model::strokeStyles, name); }
  PMString GetStrokeStyleName(UID style) const override {
    const Node* n = Named(M(), &Model::strokeStyles, style);
    return n ? ToPM(n->name) : PMString();
  }
  ClassID GetStrokeTypeClass(UID style) const override {
    const Node* n = Named(M(), &Model::strokeStyles, style);
    // This is the class DoGraphicAttr compares with the one it is given, so a caller can pass this
    // result and the same UID to CreateStrokeTypeCommand.
    return n ? n->graphic->strokeType : kInvalidClass;
  }
};

// Works on the object styles of the model in the way StrokeStyleListImpl works on the stroke
// styles.
class StyleGroupManagerImpl : public DocImpl<IStyleGroupManager> {
 public:
  using DocImpl::DocImpl;
  int32 GetStyleCount() const override { return M() ? static_cast<int32>(M()->objectStyles.size()) : 0; }
  UID GetNthStyleUID(int32 index) const override { return NthNamed(M(), &Model::objectStyles, index); }
  UID FindByName(const PMString& name) const override { return FindNamed(M(), &Model::objectStyles, name); }
  PMString GetStyleName(UID style) const override {
    const Node* n = Named(M(), &Model::objectStyles, style);
    return n ? ToPM(n->name) : PMString();
  }
  // The root is simply the first entry, which is why AddDefaultStyles must add "[None]" before the
  // other object styles.
  UID GetRootStyleUID() const override { return NthNamed(M(), &Model::objectStyles, 0); }
  // The default style is found by name and not by position, so this text must stay the same as the
  // one in AddDefaultStyles.
  UID GetDefaultStyleUID() const override { return FindByName(PMString("[Basic Graphics Frame]")); }
};

// ---- Utilities --------------------------------------------------------------------------------

// A command of the class with the items and its arguments; null when it cannot be made.
ICommand* AttrCommand(ClassID cls, const char* what, const UIDList& items, DocCmdArgs args) {
  // The name decides what the Do step changes: DoGraphicAttr looks it up in a table and DoTextWrap
  // compares it directly. It has to be set before the arguments are moved into the command.
  args.what = what;
  ICommand* command = MakeDocCommand(cls, std::move(args));
  if (command) command->SetItemList(items);
  return command;
}
// The number is what the Do step checks and stores; the text in value only mirrors it. The same
// holds for Whole, where 2 gives integer 2 and value "2".
DocCmdArgs Real(double v) {
  DocCmdArgs a;
  a.number = v;
  a.value = StreamNumber(v);
  return a;
}
DocCmdArgs Whole(int32 v) {
  DocCmdArgs a;
  a.integer = v;
  a.value = std::to_string(v);
  return a;
}
// The class id travels in integer2 as a signed number, and DoGraphicAttr casts it back to uint32,
// which restores the id.
DocCmdArgs Class(ClassID cls) {
  DocCmdArgs a;
  a.integer2 = static_cast<int32>(cls.Get());
  a.value = "class " + std::to_string(cls.Get());
  return a;
}
// The UID is paired with the database of the items, because the Do steps look it up in the model
// of that same database. A style or colour from another document cannot be passed this way.
DocCmdArgs Object(const UIDList& items, UID uid) {
  DocCmdArgs a;
  a.other = UIDRef(items.GetDataBase(), uid);
  return a;
}

// The Create...Command methods only build a command; nothing changes until the caller processes
// it. They do not check their values either: a tint out of range still gives a command, which then
// fails in DoGraphicAttr. The two corner methods differ in checking at once.
class GraphicAttributeUtilsImpl : public CPMUnknown<IGraphicAttributeUtils> {
 public:
  using CPMUnknown::CPMUnknown;
  ICommand* CreateFillSwatchCommand(const UIDList& items, UID color) override {
    return AttrCommand(kFillSwatchCmdBoss, "fill swatch", items, Object(items, color));
  }
  ICommand* CreateStrokeSwatchCommand(const UIDList& items, UID color) override {
    return AttrCommand(kStrokeSwatchCmdBoss, "stroke swatch", items, Object(items, color));
  }
  ICommand* CreateFillTintCommand(const UIDList& items, PMReal tint) override {
    return AttrCommand(kFillTintCmdBoss, "fill tint", items, Real(tint));
  }
  ICommand* CreateStrokeTintCommand(const UIDList& items, PMReal tint) override {
    return AttrCommand(kStrokeTintCmdBoss, "stroke tint", items, Real(tint));
  }
  ICommand* CreateStrokeWeightCommand(const UIDList& items, PMReal weight) override {
    return AttrCommand(kStrokeWeightCmdBoss, "stroke weight", items, Real(weight));
  }
  ICommand* CreateStrokeTypeCommand(const UIDList& items, ClassID strokeType, UID strokeStyle) override {
    // This command needs both the style's UID and its class, so the class is added to what Object
    // fills in. Passing the UID of Solid with the class of Dashed makes the command fail, as the
    // pair must match.
    DocCmdArgs a = Object(items, strokeStyle);
    a.integer2 = static_cast<int32>(strokeType.Get());
    a.value = "class " + std::to_string(strokeType.Get());
    return AttrCommand(kStrokeTypeCmdBoss, "stroke type", items, std::move(a));
  }
  ICommand* CreateLineCapCommand(const UIDList& items, int32 cap) override {
    return AttrCommand(kLineCapCmdBoss, "line cap", items, Whole(cap));
  }
  ICommand* CreateLineJoinCommand(const UIDList& items, int32 join) override {
    return AttrCommand(kLineJoinCmdBoss, "line join", items, Whole(join));
  }
  ICommand* CreateMiterLimitCommand(const UIDList& items, PMReal limit) override {
    return AttrCommand(kMiterLimitCmdBoss, "miter limit", items, Real(limit));
  }
  ICommand* CreateStrokeAlignmentCommand(const UIDList& items, int32 alignment) override {
    return AttrCommand(kStrokeAlignmentCmdBoss, "stroke alignment", items, Whole(alignment));
  }
  ICommand* CreateLineEndStartCommand(const UIDList& items, ClassID arrowhead) override {
    return AttrCommand(kLineEndStartCmdBoss, "line start", items, Class(arrowhead));
  }
  ICommand* CreateLineEndEndCommand(const UIDList& items, ClassID arrowhead) override {
    return AttrCommand(kLineEndEndCmdBoss, "line end", items, Class(arrowhead));
  }
  bool16 CreateCornerShapeAttribute(int32 corner, ClassID shape, GraphicAttribute* attribute) const override {
    // Corners are counted from 1 to 4. On refusal the caller's attribute is left as it was.
    if (!attribute || corner < 1 || corner > 4 || !IsCornerClass(shape)) return kFalse;
    *attribute = GraphicAttribute();
    // The attribute has just been reset, so a radius left from an earlier use does not stay beside
    // the new shape.
    attribute->kind = GraphicAttribute::kCornerShape;
    attribute->corner = corner;
    attribute->shape = shape;
    return kTrue;
  }
  bool16 CreateCornerRadiusAttribute(int32 corner, PMReal radius, GraphicAttribute* attribute) const override {
    // The same limits are tested again when ApplyGraphicAttrsCmd runs, since its list can also be
    // filled with attributes built by hand.
    if (!attribute || corner < 1 || corner > 4 || !IsCornerRadius(radius)) return kFalse;
    *attribute = GraphicAttribute();
    attribute->kind = GraphicAttribute::kCornerRadius;
    attribute->corner = corner;
    attribute->radius = radius;
    return kTrue;
  }
};

// Makes, processes and releases a command in one go, for the utilities that act at once and return
// an error code.
ErrorCode ProcessAttr(ClassID cls, const char* what, const UIDList& items, DocCmdArgs values) {
  ICommand* command = AttrCommand(cls, what, items, std::move(values));
  if (!command) return kFailure;
  const ErrorCode result = CmdUtils::ProcessCommand(command);
  // The reference from AttrCommand is given back whether or not the command succeeded; the result
  // was taken before, so the command is not needed any more.
  command->Release();
  return result;
}

// Unlike GraphicAttributeUtilsImpl, these methods process the command themselves, so the items
// have changed when they return kSuccess.
class TransparencyUtilsImpl : public CPMUnknown<ITransparencyUtils> {
 public:
  using CPMUnknown::CPMUnknown;
  ErrorCode SetOpacity(const UIDList& items, PMReal opacity) override {
    // Opacity goes to the general item attribute command. Its name is not in the table of
    // GraphicAttrNamed, so DoGraphicAttr would refuse it.
    return ProcessAttr(kSetItemAttrCmdBoss, "opacity", items, Real(opacity));
  }
  ErrorCode SetBlendMode(const UIDList& items, int32 blendMode) override {
    return ProcessAttr(kBlendModeCmdBoss, "blend mode", items, Whole(blendMode));
  }
};

class StrokeStyleUtilsImpl : public CPMUnknown<IStrokeStyleUtils> {
 public:
  using CPMUnknown::CPMUnknown;
  IStrokeStyleList* QueryStrokeStyleList(IDataBase* db) const override {
    const Model* m = ModelOf(db);
    if (!m) return nullptr;
    // The list is an interface of the document's workspace, not of a page item. The cast is right
    // only while kStrokeStyleListIID is bound to an IStrokeStyleList.
    return static_cast<IStrokeStyleList*>(db->Instantiate(m->workspace, kStrokeStyleListIID));
  }
};

// All setters send the same command class and differ in the name they pass. DoTextWrap writes just
// the field that name stands for, so setting the mode, for instance, keeps the offsets.
class TextWrapUtilsImpl : public CPMUnknown<ITextWrapUtils> {
 public:
  using CPMUnknown::CPMUnknown;
  ErrorCode SetMode(const UIDList& items, int32 mode, int32) override {
    return ProcessAttr(kTextWrapCmdBoss, "wrap mode", items, Whole(mode));
  }
  ErrorCode SetInvert(const UIDList& items, bool16 invert) override {
    // The flag travels as 1 or 0, and DoTextWrap turns it back with a test against 0.
    return ProcessAttr(kTextWrapCmdBoss, "wrap invert", items, Whole(invert ? 1 : 0));
  }
  ErrorCode SetOffsets(const UIDList& items, PMReal offset0, PMReal offset1, PMReal offset2, PMReal offset3) override {
    DocCmdArgs a;
    // The order is kept from here to the item: the value at position k ends up in offsets[k] and
    // is what GetOffset(k) returns. DoTextWrap refuses a list that does not hold four numbers.
    a.numbers = {offset0, offset1, offset2, offset3};
    a.value = StreamNumber(offset0) + " " + StreamNumber(offset1) + " " + StreamNumber(offset2) + " " + StreamNumber(offset3);
    return ProcessAttr(kTextWrapCmdBoss, "wrap offsets", items, a);
  }
  ErrorCode SetIgnoreWrap(const UIDList& items, bool16 ignore) override {
    return ProcessAttr(kTextWrapCmdBoss, "wrap ignore", items, Whole(ignore ? 1 : 0));
  }
  ErrorCode SetSide(const UIDList& items, int32 side) override {
    return ProcessAttr(kTextWrapCmdBoss, "wrap side", items, Whole(side));
  }
  ErrorCode SetContour(const UIDList& items, int32 contourType, int32, PMReal, PMReal, bool16) override {
    return ProcessAttr(kTextWrapCmdBoss, "wrap contour", items, Whole(contourType));
  }
};

class ObjectStylesUtilsImpl : public CPMUnknown<IObjectStylesUtils> {
 public:
  using CPMUnknown::CPMUnknown;
  ErrorCode ApplyObjectStyle(const UIDList& items, UID style, const K2Vector<ClassID>&, bool16) override {
    DocCmdArgs a = Object(items, style);
    const Model* m = ModelOf(items.GetDataBase());
    // The name is added only when the UID is one of the document's object styles. For another UID
    // the command is still made and processed, and DoApplyObjectStyle then fails it.
    if (const Node* n = Named(m, &Model::objectStyles, style)) a.text = n->name;
    return ProcessAttr(kApplyObjectStyleCmdBoss, "object style", items, a);
  }
};

// ---- Commands of the host's data interfaces -------------------------------------------------------

// Tells each changed item's subject that the command changed it.
void NotifyChanged(ICommand* command, const UIDList& items, PMIID protocol) {
  // The subjects are told the class of the command as the change. A command without a boss reports
  // kInvalidClass.
  const ClassID cls = host::BossOf(command) ? host::BossOf(command)->GetClass() : kInvalidClass;
  for (int32 i = 0; i < items.Length(); ++i) NotifySubject(items.GetRef(i), cls, protocol, command);
}

// Applies the corner attributes of its list to its items; a list that holds an attribute the
// utilities could not have made (a corner outside 1 to 4, no corner class, a bad radius) changes
// nothing.
class ApplyGraphicAttrsCmd : public Command {
 public:
  using Command::Command;

 protected:
  void Do() override {
    IGraphicAttrListData* list = DataOf<IGraphicAttrListData>(this, kGraphicAttrListDataIID);
    Model* m = ModelOf(GetItemList()->GetDataBase());
    if (!list || !m || !AllGraphicItems(*m, *GetItemList())) return Fail();
    // The whole list is checked before the first write. If the third attribute is bad, the first
    // two must not have reached any item.
    for (int32 i = 0; i < list->Length(); ++i) {
      const GraphicAttribute a = list->Get(i);
      if (a.corner < 1 || a.corner > 4) return Fail();
      // Any kind other than kCornerShape is taken as a radius, and the write loop below makes the
      // same choice, so a new kind would need a branch in both places.
      if (a.kind == GraphicAttribute::kCornerShape ? !IsCornerClass(a.shape) : !IsCornerRadius(a.radius)) return Fail();
    }
    for (int32 item = 0; item < GetItemList()->Length(); ++item) {
      Node* n = m->Get(GetItemList()->At(item));
      // Attributes are applied in list order, so when two of them set the same property of the
      // same corner, the later one wins.
      for (int32 i = 0; i < list->Length(); ++i) {
        const GraphicAttribute a = list->Get(i);
        // Corners count from 1 but the arrays from 0: corner 4 is stored at index 3. The check
        // above keeps the index within 0 to 3.
        if (a.kind == GraphicAttribute::kCornerShape) n->graphic->corners->shape[a.corner - 1] = a.shape;
        else n->graphic->corners->radius[a.corner - 1] = a.radius;
      }
    }
    m->Touch();
  }
  void DoNotify() override { NotifyChanged(this, *GetItemList(), kGraphicStyleIID); }
};

// Gives its items another shape over their bounds: rectangle and ellipse a closed four-point
// path over the inner bounds (the stand-in's form of both), path keeps the points.
class ConvertShapeCmd : public Command {
 public:
  using Command::Command;

 protected:
  void Do() override {
    IConvertShapeCmdData* data = DataOf<IConvertShapeCmdData>(this, kConvertShapeCmdDataIID);
    Model* m = ModelOf(GetItemList()->GetDataBase());
    if (!data || !m || GetItemList()->IsEmpty()) return Fail();
    const int32 kind = data->GetShapeKind();
    // Other kinds are refused before any item is touched.
    if (kind != IConvertShapeCmdData::kRectangle && kind != IConvertShapeCmdData::kEllipse &&
        kind != IConvertShapeCmdData::kPath)
      return Fail();
    for (int32 i = 0; i < GetItemList()->Length(); ++i) {
      const Node* n = m->Get(GetItemList()->At(i));
      // Only splines have a path to replace, so one group or image in the list makes the whole
      // command fail.
      if (!n || n->kind != NodeKind::kSpline) return Fail();
    }
    for (int32 i = 0; i < GetItemList()->Length(); ++i) {
      const UID uid = GetItemList()->At(i);
      // The bounds are taken before the path is cleared further down, because the new points must
      // span the old shape.
      const PMRect r = InnerBounds(*m, uid);
      Node* n = m->Get(uid);
      if (kind == IConvertShapeCmdData::kPath) {
        // Only the kind changes here; the points and the closed flag stay as they are.
        n->item->shape = ShapeKind::kPath;
        continue;
      }
      n->item->shape = kind == IConvertShapeCmdData::kEllipse ? ShapeKind::kEllipse : ShapeKind::kRectangle;
      // The item may have been an open path, while a rectangle or ellipse has to join its last
      // point to its first.
      n->item->closed = true;
      n->item->path.clear();
      // The points go round from the top left. Bounds with left 0, top 0, right 100 and bottom 50
      // give (0,0), (100,0), (100,50) and (0,50).
      for (const PMPoint& p : {PMPoint(r.Left(), r.Top()), PMPoint(r.Right(), r.Top()), PMPoint(r.Right(), r.Bottom()),
                               PMPoint(r.Left(), r.Bottom())}) {
        PathPoint q;
        // With both direction points on the anchor the segments have no curve. Both forms get the
        // same points, so only the shape kind tells an ellipse from a rectangle.
        q.left = q.anchor = q.right = p;
        n->item->path.push_back(q);
      }
    }
    m->Touch();
  }
  // Reported under the path interface, also when only the kind was changed to path.
  void DoNotify() override { NotifyChanged(this, *GetItemList(), kPathGeometryIID); }
};

// Copies one flag to all its items: true prevents manual positioning, false allows it again.
// Splines and groups are accepted, images are not.
class PreventManualPositioningCmd : public Command {
 public:
  using Command::Command;

 protected:
  void Do() override {
    IBoolData* flag = DataOf<IBoolData>(this, kBoolDataIID);
    Model* m = ModelOf(GetItemList()->GetDataBase());
    // A command without its flag data fails here instead of assuming a value.
    if (!flag || !m || !AllGraphicItems(*m, *GetItemList())) return Fail();
    for (int32 i = 0; i < GetItemList()->Length(); ++i)
      m->Get(GetItemList()->At(i))->graphic->manualPositioningPrevented = flag->GetBool() != kFalse;
    m->Touch();
  }
  void DoNotify() override { NotifyChanged(this, *GetItemList(), kPositionLockIID); }
};

}  // namespace

// ---- Do steps of the attribute commands (registered with the document model's commands) --------

namespace {

// The attribute a graphic-attribute command sets, told by the name its arguments carry.
enum class GraphicAttr {
  // Stands for a name that is not in the table; DoGraphicAttr treats it as an invalid request.
  kNone,
  kFillSwatch,
  kStrokeSwatch,
  kFillTint,
  kStrokeTint,
  kStrokeWeight,
  kStrokeType,
  kLineCap,
  kLineJoin,
  kStrokeAlignment,
  kMiterLimit,
  kLineStart,
  kLineEnd,
  kBlendMode
};

// The name is compared once for the command, not again for each of its items.
GraphicAttr GraphicAttrNamed(const std::string& what) {
  // The lengths are known here: a name of another length is passed over without comparing text.
  static constexpr struct {
    // These texts must match, letter for letter, the names the utilities pass to AttrCommand. A
    // changed name on one side alone makes that command fail.
    std::string_view name;
    GraphicAttr attr;
  } kNames[] = {{"fill swatch", GraphicAttr::kFillSwatch},   {"stroke swatch", GraphicAttr::kStrokeSwatch},
                {"fill tint", GraphicAttr::kFillTint},       {"stroke tint", GraphicAttr::kStrokeTint},
                {"stroke weight", GraphicAttr::kStrokeWeight}, {"stroke type", GraphicAttr::kStrokeType},
                {"line cap", GraphicAttr::kLineCap},         {"line join", GraphicAttr::kLineJoin},
                {"stroke alignment", GraphicAttr::kStrokeAlignment}, {"miter limit", GraphicAttr::kMiterLimit},
                {"line start", GraphicAttr::kLineStart},     {"line end", GraphicAttr::kLineEnd},
                {"blend mode", GraphicAttr::kBlendMode}};
  // The names are all different, so their order in the table does not affect the result.
  for (const auto& entry : kNames)
    if (std::string_view(what) == entry.name) return entry.attr;
  return GraphicAttr::kNone;
}

}  // namespace

// Works in two passes over the same enum: the first switch checks the value, the second writes it
// to each item. A new attribute needs a case in both, and a name in the table above.
void DoGraphicAttr(ICommand*, DocCmdArgs& a, const UIDList& items) {
  Model* m = ModelOf(items.GetDataBase());
  if (!m || !AllGraphicItems(*m, items)) return Fail();
  // Undoes the cast made when the command was built. Only the stroke type and the two line ends
  // use it.
  const ClassID cls(static_cast<uint32>(a.integer2));
  const GraphicAttr attr = GraphicAttrNamed(a.what);
  // Both ends of the range are valid, so a tint of 0 and one of kMaxTint pass, while NaN and
  // infinities fail.
  auto inRange = [](double v, double low, double high) { return std::isfinite(v) && v >= low && v <= high; };
  // The value first: a value the attribute cannot take changes no item.
  bool valid = true;
  // Stays null for all attributes but the two swatches, which also keeps named false for them.
  const Node* color = nullptr;
  switch (attr) {
    case GraphicAttr::kFillSwatch:
    case GraphicAttr::kStrokeSwatch:
      color = m->Get(a.other.GetUID());
      // Being a swatch node is not enough: the UID must also be in the document's swatches or
      // colours, so a swatch node that is in neither list is refused.
      valid = color && color->kind == NodeKind::kSwatch &&
              (Contains(m->swatches, a.other.GetUID()) || Contains(m->colors, a.other.GetUID()));
      break;
    case GraphicAttr::kFillTint:
    case GraphicAttr::kStrokeTint: valid = inRange(a.number, 0, kMaxTint); break;
    case GraphicAttr::kStrokeWeight: valid = inRange(a.number, 0, kMaxStrokeWeight); break;
    case GraphicAttr::kStrokeType: {
      const Node* style = Named(m, &Model::strokeStyles, a.other.GetUID());
      // The item stores the style and its class side by side, so they are accepted only as a
      // matching pair.
      valid = style && style->graphic->strokeType == cls;
      break;
    }
    case GraphicAttr::kLineCap:
    case GraphicAttr::kLineJoin:
    // Caps, joins and alignments each have three values, 0 to 2.
    case GraphicAttr::kStrokeAlignment: valid = a.integer >= 0 && a.integer <= 2; break;
    case GraphicAttr::kMiterLimit: valid = inRange(a.number, 0, kMaxMiterLimit); break;
    case GraphicAttr::kLineStart:
    case GraphicAttr::kLineEnd: valid = IsArrowheadClass(cls); break;
    case GraphicAttr::kBlendMode: valid = a.integer >= 0 && a.integer <= kMaxBlendMode; break;
    case GraphicAttr::kNone: valid = false; break;
  }
  if (!valid) return Fail();
  // Whether the colour is one of the named swatches is the same for every item.
  const bool named = color && Contains(m->swatches, a.other.GetUID());
  for (int32 i = 0; i < items.Length(); ++i) {
    Node* n = m->Get(items[i]);
    switch (attr) {
      case GraphicAttr::kFillSwatch:
        // A named swatch is kept on the item by its name, an unnamed colour by its UID. Both
        // fields are written each time, so an earlier choice of the other sort does not linger. A
        // colour found in both lists counts as named.
        n->item->fill = named ? color->name : u"";
        n->graphic->fillColor = named ? kInvalidUID : a.other.GetUID();
        break;
      case GraphicAttr::kStrokeSwatch:
        // The stroke follows the same rule as the fill, in its own pair of fields.
        n->item->stroke = named ? color->name : u"";
        n->graphic->strokeColor = named ? kInvalidUID : a.other.GetUID();
        break;
      case GraphicAttr::kFillTint: n->graphic->fillTint = a.number; break;
      case GraphicAttr::kStrokeTint: n->graphic->strokeTint = a.number; break;
      case GraphicAttr::kStrokeWeight: n->item->strokeWeight = a.number; break;
      case GraphicAttr::kStrokeType:
        // These two are set together, so the stored class stays that of the stored style.
        n->graphic->strokeStyle = a.other.GetUID();
        n->graphic->strokeType = cls;
        break;
      case GraphicAttr::kLineCap: n->graphic->lineCap = a.integer; break;
      case GraphicAttr::kLineJoin: n->graphic->lineJoin = a.integer; break;
      case GraphicAttr::kStrokeAlignment: n->graphic->strokeAlignment = a.integer; break;
      case GraphicAttr::kMiterLimit: n->graphic->miterLimit = a.number; break;
      case GraphicAttr::kLineStart: n->graphic->lineEndStart = cls; break;
      case GraphicAttr::kLineEnd: n->graphic->lineEndEnd = cls; break;
      case GraphicAttr::kBlendMode: n->graphic->blendMode = a.integer; break;
      case GraphicAttr::kNone: break;
    }
    // Items are reported in list order, and only once all checks have passed; after a failure this
    // step adds none.
    a.changed.push_back(items[i]);
  }
  m->Touch();
  a.changedProtocol = kGraphicStyleIID;
}

// Sets one field of the text wrap on each item, chosen by the name in the arguments. Images are
// allowed as well as splines and groups.
void DoTextWrap(ICommand*, DocCmdArgs& a, const UIDList& items) {
  Model* m = ModelOf(items.GetDataBase());
  if (!m || !AllWrapItems(*m, items)) return Fail();
  const std::string& w = a.what;
  bool valid = true;
  // The chain also checks the name itself: its last branch accepts only the two flags, which take
  // any integer, and all other names fail.
  if (w == "wrap mode") valid = a.integer >= 0 && a.integer <= kMaxWrapMode;
  else if (w == "wrap side") valid = a.integer >= 0 && a.integer <= kMaxWrapSide;
  else if (w == "wrap contour") valid = a.integer >= -1 && a.integer <= kMaxWrapContour;
  else if (w == "wrap offsets") valid = a.numbers.size() == 4 && IsWrapOffset(a.numbers[0]) && IsWrapOffset(a.numbers[1]) &&
                                        IsWrapOffset(a.numbers[2]) && IsWrapOffset(a.numbers[3]);
  else valid = w == "wrap invert" || w == "wrap ignore";
  if (!valid) return Fail();
  for (int32 i = 0; i < items.Length(); ++i) {
    // A reference, not a copy, so the assignments below change the item's own record.
    TextWrap& wrap = *m->Get(items[i])->graphic->wrap;
    // After the check above only six names are possible, so the final else can only mean the
    // contour. A new wrap name has to get its own branch in both chains.
    if (w == "wrap mode") wrap.mode = a.integer;
    else if (w == "wrap invert") wrap.invert = a.integer != 0;
    else if (w == "wrap offsets")
      for (size_t k = 0; k < 4; ++k) wrap.offsets[k] = a.numbers[k];
    else if (w == "wrap ignore") wrap.ignore = a.integer != 0;
    else if (w == "wrap side") wrap.side = a.integer;
    else wrap.contour = a.integer;
    a.changed.push_back(items[i]);
  }
  m->Touch();
  a.changedProtocol = kTextWrapDataIID;
}

void DoApplyObjectStyle(ICommand*, DocCmdArgs& a, const UIDList& items) {
  Model* m = ModelOf(items.GetDataBase());
  // The style must be in the document's object style list; a stroke style's UID fails although its
  // node exists.
  if (!m || !AllWrapItems(*m, items) || !Named(m, &Model::objectStyles, a.other.GetUID())) return Fail();
  for (int32 i = 0; i < items.Length(); ++i) {
    // Only the reference to the style is stored. Nothing from the style is copied into the item's
    // fill, stroke or other attributes here.
    m->Get(items[i])->graphic->objectStyle = a.other.GetUID();
    a.changed.push_back(items[i]);
  }
  m->Touch();
  // Names the interface through which the new value can be read, here the one with
  // GetAppliedStyle.
  a.changedProtocol = kObjectStyleDataIID;
}

// The stroke styles and object styles of a new document.
void AddDefaultStyles(Model& m) {
  // The order of this table becomes the index order seen through GetNthStrokeStyleUID.
  const struct {
    const char16_t* name;
    ClassID type;
  } strokes[] = {{u"Solid", kSolidStrokeTypeBoss},
                 {u"Dashed", kDashedStrokeTypeBoss},
                 {u"Dotted", kDottedStrokeTypeBoss},
                 {u"Double", kDoubleStrokeTypeBoss}};
  for (const auto& s : strokes) {
    const UID uid = m.New(kStrokeStyleBoss, NodeKind::kStrokeStyle);
    Node* n = m.Get(uid);
    // The styles hang under the workspace, so the model's workspace must be set before this
    // function is called.
    n->parent = m.workspace;
    m.SetName(uid, s.name);
    // Without the type no stroke type command could use the style, because DoGraphicAttr compares
    // it with the class it is given.
    n->graphic->strokeType = s.type;
    // Creating the node does not make it a style of the document; the lookups see only what is in
    // this list.
    m.strokeStyles.push_back(uid);
  }
  // "[None]" has to come first, as GetRootStyleUID returns entry 0, and "[Basic Graphics Frame]"
  // must keep the spelling GetDefaultStyleUID looks for.
  for (const char16_t* name : {u"[None]", u"[Basic Graphics Frame]", u"[Basic Text Frame]"}) {
    const UID uid = m.New(kObjectStyleBoss, NodeKind::kObjectStyle);
    Node* n = m.Get(uid);
    n->parent = m.workspace;
    m.SetName(uid, name);
    m.objectStyles.push_back(uid);
  }
}

bool IsStrokeTypeClass(ClassID type) {
  // Covers the types from solid to double by id range. Unlike the corner and arrowhead tests it
  // makes no exception for the invalid class.
  return type.Get() >= kSolidStrokeTypeBoss.Get() && type.Get() <= kDoubleStrokeTypeBoss.Get();
}

// Ties each implementation class to its id, defines the command and style classes, and sets the
// text descriptions of two data interfaces.
void RegisterGraphicAttributeImpls(Registrar& r) {
  r.Impl<GraphicAttrListDataImpl>(kGraphicAttrListDataImpl);
  r.Impl<ConvertShapeCmdDataImpl>(kConvertShapeCmdDataImpl);
  r.Impl<TextWrapDataImpl>(kTextWrapDataImpl);
  r.Impl<ObjectStyleDataImpl>(kObjectStyleDataImpl);
  r.Impl<StrokeStyleListImpl>(kStrokeStyleListImpl);
  r.Impl<StyleGroupManagerImpl>(kStyleGroupManagerImpl);
  r.Impl<GraphicAttributeUtilsImpl>(kGraphicAttributeUtilsImpl);
  r.Impl<TransparencyUtilsImpl>(kTransparencyUtilsImpl);
  r.Impl<StrokeStyleUtilsImpl>(kStrokeStyleUtilsImpl);
  r.Impl<TextWrapUtilsImpl>(kTextWrapUtilsImpl);
  r.Impl<ObjectStylesUtilsImpl>(kObjectStylesUtilsImpl);
  r.Impl<ApplyGraphicAttrsCmd>(kApplyGraphicAttrsCmdImpl);
  r.Impl<ConvertShapeCmd>(kConvertShapeCmdImpl);
  r.Impl<PreventManualPositioningCmd>(kPreventManualPositioningCmdImpl);

  ObjectModel& model = r.Model();
  auto b = [](PMIID iid, uint32 impl) { return InterfaceBinding{iid, ImplementationID(impl)}; };
  // The command and its data interface sit on the same class, which is where DataOf finds the
  // data. Without the second binding Do would get null and fail.
  model.DefineClass({kApplyGraphicAttrsCmdBoss, kInvalidClass,
                     {b(kCommandIID, kApplyGraphicAttrsCmdImpl), b(kGraphicAttrListDataIID, kGraphicAttrListDataImpl)}});
  model.DefineClass({kConvertShapeCmdBoss, kInvalidClass,
                     {b(kCommandIID, kConvertShapeCmdImpl), b(kConvertShapeCmdDataIID, kConvertShapeCmdDataImpl)}});
  model.DefineClass({kPreventManualPositioningCmdBoss, kInvalidClass,
                     {b(kCommandIID, kPreventManualPositioningCmdImpl), b(kBoolDataIID, kBoolDataImpl)}});
  // The style classes carry no interfaces of their own; styles are read through the two list
  // interfaces instead.
  model.DefineClass({kStrokeStyleBoss, kInvalidClass, {}});
  model.DefineClass({kObjectStyleBoss, kInvalidClass, {}});

  // Gives the attribute list as text. One attribute that sets corner 1 to the class with id 7
  // reads "attributes corner1 shape=7"; an empty list gives just "attributes".
  SetDataDescriber(kGraphicAttrListDataIID, [](IPMUnknown* data) {
    // The cast depends on the describer being registered under the id of this same interface.
    const auto* list = static_cast<IGraphicAttrListData*>(data);
    std::string text = "attributes";
    for (int32 i = 0; i < list->Length(); ++i) {
      const GraphicAttribute a = list->Get(i);
      text += " corner" + std::to_string(a.corner) +
              (a.kind == GraphicAttribute::kCornerShape ? " shape=" + std::to_string(a.shape.Get())
                                                        : " radius=" + StreamNumber(a.radius));
    }
    return text;
  });
  // Puts the kind, corner effect, size and sides as passed to Set into one line of text.
  SetDataDescriber(kConvertShapeCmdDataIID, [](IPMUnknown* data) {
    const auto* shape = static_cast<IConvertShapeCmdData*>(data);
    return "convert shape " + std::to_string(shape->GetShapeKind()) + " corner=" +
           std::to_string(shape->GetCornerEffect().Get()) + " size=" + StreamNumber(shape->GetCornerSize()) +
           " sides=" + std::to_string(shape->GetSides());
  });
}

}  // namespace host::doc
