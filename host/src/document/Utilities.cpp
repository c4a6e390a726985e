// The document model's utilities on the utility boss, the document commands and fitting.
#include <algorithm>
#include <cmath>
#include <string>

#include "Application.h"
#include "CmdUtils.h"
#include "DocCommands.h"
#include "DocImpl.h"
#include "DocumentImpls.h"
#include "TextLayout.h"
#include "Images.h"
#include "ErrorUtils.h"
#include "IDocumentCommands.h"
#include "IGeometry.h"
#include "ILayer.h"
#include "IPageItem.h"
#include "ITextModel.h"
#include "host/Journal.h"
#include "host/Signals.h"
#include "IObjectModel.h"

// The rotation is applied to a default matrix, so the result holds the rotation alone, about the
// origin.
PMMatrix TransformMatrices::Rotation(PMReal degrees) {
  PMMatrix m;
  m.Rotate(degrees);
  return m;
}
PMMatrix TransformMatrices::Scaling(PMReal sx, PMReal sy) { return PMMatrix(sx, 0, 0, sy, 0, 0); }
PMMatrix TransformMatrices::SkewHorizontal(PMReal degrees) {
  PMMatrix m;
  m.SkewHorizontal(degrees);
  return m;
}
// Inverts the 2 by 2 part and then carries the negated translation through it. Scaling by 2 and 4
// with translation 10, 20 has determinant 8 and gives scales 0.5 and 0.25 with translation -5, -5.
PMMatrix TransformMatrices::Inverse(const PMMatrix& m) {
  const double det = m.A() * m.D() - m.B() * m.C();
  // A matrix that flattens the plane has no inverse, and a default matrix is returned instead of
  // dividing by almost zero. The limit is absolute: a uniform scale of 1e-7 has determinant 1e-14
  // and already counts as flat.
  if (std::fabs(det) < 1e-12) return PMMatrix();
  const double a = m.D() / det, b = -m.B() / det, c = -m.C() / det, d = m.A() / det;
  return PMMatrix(a, b, c, d, -(m.Tx() * a + m.Ty() * c), -(m.Tx() * b + m.Ty() * d));
}

namespace host::doc {

namespace {

// The result of a failed command is never passed on, whatever its arguments hold.
UIDRef Made(ErrorCode code, const DocCmdArgs& after) { return code == kSuccess ? after.result : kInvalidUIDRef; }

// Turns each call into command arguments and processes a command; nothing here changes the model
// directly. The text in "what" tells apart operations that share a command class.
class PageItemUtilsImpl : public CPMUnknown<IPageItemUtils> {
 public:
  using CPMUnknown::CPMUnknown;
  UIDRef CreateRectangle(const UIDRef& parent, const PMRect& bounds) override { return Create("rectangle", parent, bounds); }
  UIDRef CreateEllipse(const UIDRef& parent, const PMRect& bounds) override { return Create("ellipse", parent, bounds); }
  UIDRef CreateLine(const UIDRef& parent, const PMPoint& from, const PMPoint& to) override {
    // The bounds stay empty because the two path points describe the line. Each point's handles
    // lie on its anchor, which makes the segment straight.
    DocCmdArgs args = Args("line", parent, PMRect());
    PathPoint a, b;
    a.left = a.anchor = a.right = from;
    b.left = b.anchor = b.right = to;
    args.path = {a, b};
    return Run(args);
  }
  UIDRef CreatePolygon(const UIDRef& parent, const K2Vector<PMPathPoint>& points) override {
    // A polygon is a path that is closed in any case; CreatePath leaves that to its caller.
    return Run(PathArgs("polygon", parent, points, true));
  }
  UIDRef CreatePath(const UIDRef& parent, const K2Vector<PMPathPoint>& points, bool16 closed) override {
    return Run(PathArgs("path", parent, points, closed != 0));
  }
  UIDRef CreateGraphicFrame(const UIDRef& parent, const PMRect& bounds) override {
    return Create("graphic frame", parent, bounds);
  }
  UIDRef CreateTextFrame(const UIDRef& parent, const PMRect& bounds, int32 columns, PMReal gutter) override {
    return Run(parent.GetDataBase(), [&](DocCmdArgs& args) {
      Set(args, "text frame", parent, bounds);
      // The column count and the gutter use the general number fields of the arguments, which the
      // simpler shapes leave at their defaults.
      args.integer = columns;
      args.number = gutter;
    });
  }
  UIDRef PlaceImage(const UIDRef& frame, const IDFile& file) override {
    DocCmdArgs args = Args("place", frame, PMRect());
    args.file = file;
    DocCmdArgs after;
    // The frame is passed both as the target and as the only item.
    return Made(ProcessDocCommand(kPlaceImageCmdBoss, std::move(args), UIDList(frame), &after), after);
  }
  // The attribute methods share one command. Each fills the one value that its attribute uses,
  // text, number or flag, and passes neutral values for the others.
  ErrorCode SetFill(const UIDList& items, const PMString& swatch) override { return Attr(items, "fill", swatch, 0, false); }
  ErrorCode SetStroke(const UIDList& items, const PMString& swatch) override {
    return Attr(items, "stroke", swatch, 0, false);
  }
  ErrorCode SetStrokeWeight(const UIDList& items, PMReal weight) override {
    return Attr(items, "stroke weight", PMString(), weight, false);
  }
  ErrorCode SetOpacity(const UIDList& items, PMReal opacity) override {
    return Attr(items, "opacity", PMString(), opacity, false);
  }
  ErrorCode SetPositionLock(const UIDList& items, bool16 locked) override {
    return Attr(items, "position lock", PMString(), 0, locked != 0);
  }
  UIDRef Group(const UIDList& items) override {
    DocCmdArgs args;
    args.what = "group";
    DocCmdArgs after;
    return Made(ProcessDocCommand(kGroupCmdBoss, args, items, &after), after);
  }
  UIDList Duplicate(const UIDList& items, const PMPoint& offset) override {
    DocCmdArgs args;
    args.what = "duplicate";
    args.point = offset;
    DocCmdArgs after;
    // The list is bound to the database before the command runs, so a failure gives an empty list,
    // not one without a database.
    UIDList copies(items.GetDataBase());
    if (ProcessDocCommand(kDuplicateCmdBoss, args, items, &after) == kSuccess)
      for (UID uid : after.added) copies.Append(uid);
    return copies;
  }
  ErrorCode Delete(const UIDList& items) override {
    DocCmdArgs args;
    args.what = "delete";
    return ProcessDocCommand(kDeleteCmdBoss, args, items);
  }

 private:
  // Sets three fields and leaves the others alone, so callers add their own values before or after
  // it.
  static void Set(DocCmdArgs& args, const char* what, const UIDRef& target, const PMRect& bounds) {
    args.what = what;
    args.target = target;
    args.bounds = bounds;
  }
  static DocCmdArgs Args(const char* what, const UIDRef& target, const PMRect& bounds) {
    DocCmdArgs args;
    Set(args, what, target, bounds);
    return args;
  }
  static DocCmdArgs PathArgs(const char* what, const UIDRef& parent, const K2Vector<PMPathPoint>& points, bool closed) {
    DocCmdArgs args = Args(what, parent, PMRect());
    for (const PMPathPoint& p : points) {
      PathPoint q;
      q.left = p.left;
      q.anchor = p.anchor;
      q.right = p.right;
      // The cast carries the number over unchanged, so the point types of PMPathPoint and
      // PathPoint must keep the same numbering.
      q.type = static_cast<PathPoint::Type>(p.type);
      args.path.push_back(q);
    }
    // The flag says whether the path is closed.
    args.flag = closed;
    return args;
  }
  static UIDRef Create(const char* what, const UIDRef& parent, const PMRect& bounds) {
    return Run(parent.GetDataBase(), [&](DocCmdArgs& args) { Set(args, what, parent, bounds); });
  }
  // Processes a create-item command, without items, whose args fill writes where the command keeps
  // them; the item it made, kInvalidUIDRef when it failed. Only the result is read back.
  template <class Fill>
  static UIDRef Run(IDataBase* db, Fill&& fill) {
    // The fill function works on the arguments inside the command, which spares a copy of a
    // possibly long path.
    ICommand* command = MakeDocCommandWith(kCreatePageItemCmdBoss, fill);
    if (!command) return kInvalidUIDRef;
    // The list is empty yet names the database.
    command->SetItemList(UIDList(db));
    const ErrorCode code = CmdUtils::ProcessCommand(command);
    // The result lives in the command's data, so it is copied out before Release, and it is looked
    // at only after success.
    IDocCmdData* data = code == kSuccess ? DataOf<IDocCmdData>(command, kItemAttrCmdDataIID) : nullptr;
    const UIDRef made = data ? data->Args().result : kInvalidUIDRef;
    command->Release();
    return made;
  }
  static UIDRef Run(DocCmdArgs args) {
    // The database is read first, since Take moves the contents out of args when the callback
    // runs.
    IDataBase* db = args.target.GetDataBase();
    return Run(db, [&args](DocCmdArgs& kept) { kept.Take(std::move(args)); });
  }
  static ErrorCode Attr(const UIDList& items, const char* what, const PMString& text, PMReal number, bool flag) {
    DocCmdArgs args;
    args.what = what;
    args.text = FromPM(text);
    args.number = number;
    args.flag = flag;
    return ProcessDocCommand(kSetItemAttrCmdBoss, std::move(args), items);
  }
};

class TransformUtilsImpl : public CPMUnknown<ITransformUtils> {
 public:
  using CPMUnknown::CPMUnknown;
  // Items, space, reference point and matrix go unchanged into the command, which moves share with
  // the general transformation.
  ErrorCode TransformItems(const UIDList& items, int32 coordinateSpace, const PMPoint& referencePoint,
                           const PMMatrix& transform) override {
    DocCmdArgs args;
    args.what = "transform";
    args.integer = coordinateSpace;
    args.point = referencePoint;
    args.matrix = transform;
    return ProcessDocCommand(kTransformCmdBoss, std::move(args), items);
  }
  ErrorCode MoveItems(const UIDList& items, const PMPoint& delta) override {
    DocCmdArgs args;
    args.what = "move";
    args.integer = kPasteboardSpace;
    // A pure translation gives the same result about any reference point, so none is set.
    args.matrix = PMMatrix(1, 0, 0, 1, delta.X(), delta.Y());
    return ProcessDocCommand(kTransformCmdBoss, std::move(args), items);
  }
};

class GeometryUtilsImpl : public CPMUnknown<IGeometryUtils> {
 public:
  using CPMUnknown::CPMUnknown;
  ErrorCode ResizeItems(const UIDList& items, int32 coordinateSpace, const PMPoint& referencePoint, PMReal width,
                        PMReal height) override {
    DocCmdArgs args;
    args.what = "resize";
    args.integer = coordinateSpace;
    args.point = referencePoint;
    // Width goes into number and height into number2; swapping them would swap the sides without
    // an error.
    args.number = width;
    args.number2 = height;
    return ProcessDocCommand(kResizeCmdBoss, std::move(args), items);
  }
};

class PageItemTypeUtilsImpl : public CPMUnknown<IPageItemTypeUtils> {
 public:
  using CPMUnknown::CPMUnknown;
  bool16 IsGroup(const UIDRef& item) const override { return Is(item, IPageItemKind::kGroup); }
  bool16 IsTextFrame(const UIDRef& item) const override { return Is(item, IPageItemKind::kTextFrame); }
  bool16 IsGraphicFrame(const UIDRef& item) const override { return Is(item, IPageItemKind::kGraphicFrame); }

 private:
  static bool16 Is(const UIDRef& item, IPageItemKind::Kind kind) {
    const Model* m = ModelOf(item);
    const Node* n = m ? m->Get(item.GetUID()) : nullptr;
    // IsPageItem is asked before KindOf, because n may be null and KindOf is given the
    // dereferenced node. An unknown item is therefore of no kind and gives kFalse.
    return IsPageItem(n) && KindOf(*n) == kind ? kTrue : kFalse;
  }
};

class LayerUtilsImpl : public CPMUnknown<ILayerUtils> {
 public:
  using CPMUnknown::CPMUnknown;
  // Goes from the item to its spread layer and from there to the document layer named by docLayer.
  // An item without a spread layer gives null. The pointer comes straight from Instantiate and is
  // not released here.
  IDocumentLayer* QueryDocumentLayer(const UIDRef& pageItem) const override {
    const UIDRef sl = GetSpreadLayer(pageItem);
    const Model* m = ModelOf(sl);
    const Node* n = m ? m->Get(sl.GetUID()) : nullptr;
    if (!n) return nullptr;
    return static_cast<IDocumentLayer*>(sl.GetDataBase()->Instantiate(n->docLayer, kDocumentLayerIID));
  }
  // Tells apart no model and no layer above the item only inside; both come back as
  // kInvalidUIDRef.
  UIDRef GetSpreadLayer(const UIDRef& pageItem) const override {
    const Model* m = ModelOf(pageItem);
    if (!m) return kInvalidUIDRef;
    const UID sl = SpreadLayerOf(*m, pageItem.GetUID());
    return sl == kInvalidUID ? kInvalidUIDRef : UIDRef(pageItem.GetDataBase(), sl);
  }
  IDocumentLayer* QueryActiveLayer(const UIDRef& document) const override {
    InterfacePtr<ILayerList> layers(document, kLayerListIID);
    // A document without a layer list is treated like one without an active layer, and both give
    // null.
    const UID active = layers ? layers->GetActiveLayerUID() : kInvalidUID;
    if (active == kInvalidUID) return nullptr;
    return static_cast<IDocumentLayer*>(document.GetDataBase()->Instantiate(active, kDocumentLayerIID));
  }
};

// Accepts a text column itself or the spline around it. Only direct children are searched and the
// first column wins; a group or an image gives kInvalidUID.
UID ColumnOfItem(const Model& m, UID uid) {
  const Node* n = m.Get(uid);
  if (!n) return kInvalidUID;
  if (n->kind == NodeKind::kTextColumn) return uid;
  if (n->kind == NodeKind::kSpline)
    for (UID child : n->children)
      if (const Node* c = m.Get(child))
        if (c->kind == NodeKind::kTextColumn) return child;
  return kInvalidUID;
}

class TextUtilsImpl : public CPMUnknown<ITextUtils> {
 public:
  using CPMUnknown::CPMUnknown;
  // A story is returned as it is, so callers may pass a story, a text column or its frame.
  // Anything else gives kInvalidUIDRef.
  UIDRef GetStory(const UIDRef& frameItem) const override {
    const Model* m = ModelOf(frameItem);
    if (m && m->Get(frameItem.GetUID()) && m->Get(frameItem.GetUID())->kind == NodeKind::kStory) return frameItem;
    const UID column = m ? ColumnOfItem(*m, frameItem.GetUID()) : kInvalidUID;
    return column == kInvalidUID ? kInvalidUIDRef : UIDRef(frameItem.GetDataBase(), m->Get(column)->column->story);
  }
  bool16 IsOverset(const UIDRef& frameItem) const override { return GetOversetCount(frameItem) > 0 ? kTrue : kFalse; }
  int32 GetOversetCount(const UIDRef& frameItem) const override {
    const UIDRef story = GetStory(frameItem);
    // An item without a story counts as 0 overset characters, so IsOverset answers kFalse for it
    // instead of failing.
    return story.IsValid() ? StoryOverflowCount(*ModelOf(story), story.GetUID()) : 0;
  }
  // Only prepares the command: it comes back unprocessed with the receiving story as its item, or
  // as null when either reference is not a story. Both are looked up in the model of intoStory.
  ICommand* CreateMergeStoriesCmd(const UIDRef& fromStory, const UIDRef& intoStory, int32) override {
    const Model* m = ModelOf(intoStory);
    const Node* a = m ? m->Get(intoStory.GetUID()) : nullptr;
    const Node* b = m ? m->Get(fromStory.GetUID()) : nullptr;
    if (!a || !b || a->kind != NodeKind::kStory || b->kind != NodeKind::kStory) return nullptr;
    DocCmdArgs args;
    args.what = "merge stories";
    args.target = intoStory;
    args.other = fromStory;
    ICommand* command = MakeDocCommand(kMergeStoriesCmdBoss, args);
    if (command) command->SetItemList(UIDList(intoStory));
    return command;
  }
  ErrorCode LinkFrames(const UIDRef& from, const UIDRef& to) override {
    ICommand* command = CmdUtils::CreateCommand(kLinkTextFramesCmdBoss);
    if (!command) return kFailure;
    // The order carries the meaning: the frame the text comes from is first, the one it goes on to
    // is second. The list has one database, taken from the first frame.
    UIDList items(from.GetDataBase());
    items.Append(from.GetUID());
    items.Append(to.GetUID());
    command->SetItemList(items);
    const ErrorCode result = CmdUtils::ProcessCommand(command);
    // The command made here is released whether or not it succeeded, so its result is stored
    // first.
    command->Release();
    return result;
  }
  ErrorCode UnlinkFrame(const UIDRef& frameItem) override {
    ICommand* command = CmdUtils::CreateCommand(kUnlinkTextFrameCmdBoss);
    if (!command) return kFailure;
    command->SetItemList(UIDList(frameItem));
    const ErrorCode result = CmdUtils::ProcessCommand(command);
    command->Release();
    return result;
  }
};

// The fitting operations take a frame, or the image inside a graphic frame for its frame.
UID FrameOfContent(const Model& m, UID item) {
  // An image is replaced by its parent. Any other UID, even one without a node, comes back
  // unchanged, so callers still have to check the node.
  const Node* n = m.Get(item);
  return n && n->kind == NodeKind::kImage ? n->parent : item;
}

class FrameContentUtilsImpl : public CPMUnknown<IFrameContentUtils> {
 public:
  using CPMUnknown::CPMUnknown;
  // One unsuitable item makes the whole answer kFalse, as does an empty list.
  bool16 CanFit(const UIDList& frames) const override {
    const Model* m = ModelOf(frames.GetDataBase());
    if (!m || frames.IsEmpty()) return kFalse;
    for (int32 i = 0; i < frames.Length(); ++i) {
      const Node* n = m->Get(FrameOfContent(*m, frames[i]));
      // It must be a spline that is a frame and has content: a plain shape has FrameKind::kNone,
      // and an empty frame has no children.
      if (!n || n->kind != NodeKind::kSpline || n->item->frame == FrameKind::kNone || n->children.empty()) return kFalse;
    }
    return kTrue;
  }
  // These texts are compared word for word in DoFitFrame and FitGraphic, so they must be changed
  // in both places together. An unknown text would match no branch and fit nothing.
  ErrorCode FitContentToFrame(const UIDList& frames) override { return Fit(frames, "fit content to frame"); }
  ErrorCode FitFrameToContent(const UIDList& frames) override { return Fit(frames, "fit frame to content"); }
  ErrorCode CenterContentInFrame(const UIDList& frames) override { return Fit(frames, "center content"); }
  ErrorCode FitContentPropToFrame(const UIDList& frames) override { return Fit(frames, "fit content proportionally"); }
  ErrorCode FillFrameProp(const UIDList& frames) override { return Fit(frames, "fill frame proportionally"); }
  // Reads the first frame only. The outputs are written only when the answer is kTrue, and each
  // pointer may be null. A graphic frame whose options were never set gives kFalse.
  bool16 GetFittingOptions(const UIDList& frames, int32* referencePoint, PMRect* crop, int32* fitting,
                           bool16* flag) const override {
    const Model* m = ModelOf(frames.GetDataBase());
    const Node* n = m ? m->Get(frames.At(0)) : nullptr;
    if (!n || n->kind != NodeKind::kSpline || n->item->frame != FrameKind::kGraphic || !n->graphic->fitting->set) return kFalse;
    if (referencePoint) *referencePoint = n->graphic->fitting->reference;
    if (crop) *crop = n->graphic->fitting->crop;
    if (fitting) *fitting = n->graphic->fitting->code;
    if (flag) *flag = n->graphic->fitting->flag ? kTrue : kFalse;
    return kTrue;
  }
  ErrorCode SetFittingOptions(const UIDList& frames, int32 referencePoint, const PMRect& crop, int32 fitting,
                              bool16 flag, bool16 finalFlag) override {
    DocCmdArgs args;
    args.what = "fitting options";
    args.integer = referencePoint;
    args.bounds = crop;
    args.integer2 = fitting;
    args.flag = flag != kFalse;
    // A readable form of the options, put together beside the separate fields; the final flag
    // travels in this text alone.
    args.value = "reference " + std::to_string(referencePoint) + " crop " + StreamNumber(crop.Left()) + " " + StreamNumber(crop.Top()) +
                 " " + StreamNumber(crop.Right()) + " " + StreamNumber(crop.Bottom()) + " fitting " + std::to_string(fitting) +
                 (flag ? " flag" : "") + (finalFlag ? " final" : "");
    return ProcessDocCommand(kFittingOptionsCmdBoss, std::move(args), frames);
  }

 private:
  static ErrorCode Fit(const UIDList& frames, const char* what) {
    DocCmdArgs args;
    args.what = what;
    return ProcessDocCommand(kFitFrameCmdBoss, std::move(args), frames);
  }
};

class DocumentUtilsImpl : public CPMUnknown<IDocumentUtils> {
 public:
  using CPMUnknown::CPMUnknown;
  UIDRef NewDocument(PMReal pageWidth, PMReal pageHeight, const PMRect& margins, int32 pagesPerSpread, int32 pageCount,
                     const PMString& name) override {
    DocCmdArgs args;
    args.what = "new";
    // The rectangle starts at 0, 0, so its width and height are the page size when DoNewDoc reads
    // them back.
    args.bounds = PMRect(0, 0, pageWidth, pageHeight);
    // The margins travel in the matrix's first four numbers in the order left, top, right, bottom.
    // DoNewDoc unpacks A, B, C, D in the same order, so both must change together.
    args.matrix = PMMatrix(margins.Left(), margins.Top(), margins.Right(), margins.Bottom(), 0, 0);
    args.integer = pagesPerSpread;
    args.integer2 = pageCount;
    args.text = FromPM(name);
    DocCmdArgs after;
    // The item list has no database, because the document is yet to be made.
    return Made(ProcessDocCommand(kNewDocCmdBoss, args, UIDList(), &after), after);
  }
  UIDRef OpenDocument(const IDFile& file) override {
    DocCmdArgs args;
    args.what = "open";
    args.file = file;
    DocCmdArgs after;
    return Made(ProcessDocCommand(kOpenDocCmdBoss, args, UIDList(), &after), after);
  }
  UIDRef OpenDocumentCopy(const IDFile& file) override {
    DocCmdArgs args;
    args.what = "open copy";
    args.file = file;
    // The flag marks a copy: DoOpenDoc then gives it an untitled name, no file of its own and
    // another signal.
    args.flag = true;
    DocCmdArgs after;
    return Made(ProcessDocCommand(kOpenDocCmdBoss, args, UIDList(), &after), after);
  }
  // With an empty file the document goes back to the file it already has. The flag is not set
  // here, so the document takes on the file and its title.
  ErrorCode SaveDocument(const UIDRef& document, const IDFile& file) override {
    DocCmdArgs args;
    args.what = "save";
    args.target = document;
    args.file = file;
    return ProcessDocCommand(kSaveDocCmdBoss, args, UIDList(document));
  }
  ErrorCode CloseDocument(const UIDRef& document) override {
    DocCmdArgs args;
    args.what = "close";
    args.target = document;
    // The document is named by the target alone; the item list stays empty.
    return ProcessDocCommand(kCloseDocCmdBoss, args, UIDList());
  }
};

// Fit frame to content of a text frame: the height becomes the least that holds the characters
// the frame shows (the last frame of a thread: all the rest of the story) by the text rule, at
// least one line of body text.
void FitTextFrame(Model& m, UID item) {
  // Finding a story implies that the item has a node, so the test of s below covers spline as
  // well.
  const UID column = ColumnOfItem(m, item);
  Node* spline = m.Get(item);
  const Node* c = m.Get(column);
  const Node* s = c ? m.Get(c->column->story) : nullptr;
  if (!s || spline->item->path.empty()) return;
  int32 start = 0, count = 0;
  FrameTextRange(m, column, &start, &count);
  // The last frame must also hold the text that does not show yet. The story's final character is
  // left out: with 101 characters and a start of 40 the count is 101 - 1 - 40 = 60.
  if (!s->content->frames.empty() && s->content->frames.back() == column) count = static_cast<int32>(s->content->text.size()) - 1 - start;
  const PMRect inner = InnerBounds(m, item);
  // The lower limit of one line keeps a frame without text from shrinking to nothing.
  const double text = std::max(NeededTextHeight(m, column, start, count), kBodyTextSize * kLineHeightPerSize);
  // In the frame's inner units: its matrix may scale it.
  const PMMatrix& mx = spline->item->matrix;
  // The length that one inner unit of height has after the matrix, which also holds when the frame
  // is rotated.
  const double scale = std::hypot(double(mx.C()), double(mx.D()));
  // Written as a negated comparison so that a scale that is not a number is caught along with
  // zero.
  if (!(scale > 0) || !std::isfinite(text)) return;
  // Only the text height is divided, since the insets already count in inner units: 50 units of
  // text at scale 2 with insets of 4 and 4 need 50 / 2 + 8 = 33.
  const double height = text / scale + c->column->insets.Top() + c->column->insets.Bottom();
  // The top edge stays; the path's points below the top move with the bottom edge.
  const double top = inner.Top(), oldHeight = inner.Height();
  for (PathPoint& p : spline->item->path)
    for (PMPoint* q : {&p.left, &p.anchor, &p.right})
      if (oldHeight > 0) q->Y(top + (q->Y() - top) * height / oldHeight);
  m.Touch();
}

}  // namespace

// Graphic frames with an image: the image's matrix and the frame's path change.
void FitGraphic(Model& m, UID item, const std::string& what, const PMRect* within, int32 reference) {
  // The node is used without a test; the caller must pass the UID of an existing frame, as
  // DoFitFrame does.
  Node* frame = m.Get(item);
  Node* image = nullptr;
  for (UID child : frame->children)
    if (Node* c = m.Get(child))
      if (c->kind == NodeKind::kImage) image = c;
  // A frame without an image is left as it is and the model is not marked as touched.
  if (!image) return;
  // The given rectangle, if there is one, takes the place of the frame's own bounds as the area to
  // fit into.
  const PMRect f = within ? *within : InnerBounds(m, item);
  const PMRect natural = image->item->bounds;
  // The image's box as it appears in the frame. For a rotated image this is the box around it,
  // larger than the image itself.
  const PMRect shown = image->item->matrix.Transform(natural);
  // Guards the divisions that follow.
  if (natural.Width() <= 0 || natural.Height() <= 0) return;
  // A frame of 200 by 100 with an image of 400 by 400 gives fx 0.5 and fy 0.25.
  const double fx = f.Width() / natural.Width(), fy = f.Height() / natural.Height();
  // Columns and rows of the reference point: left, centre, right; top, middle, bottom.
  const int32 column = reference >= 0 && reference <= 8 ? reference % 3 : 1;
  const int32 row = reference >= 0 && reference <= 8 ? reference / 3 : 1;
  // Scales the image and puts the chosen point of its box on the same point of the area. Scale
  // 0.25 on the 400 by 400 image gives 100 by 100, so centred in the 200 by 100 frame it starts at
  // (0 + 200 - 100) / 2 = 50, top 0. The matrix is replaced, so an earlier rotation is gone.
  auto place = [&](double sx, double sy) {
    const double w = natural.Width() * sx, h = natural.Height() * sy;
    const double l = f.Left(), t = f.Top(), r = f.Right(), b = f.Bottom();
    const double left = column == 0 ? l : column == 2 ? r - w : (l + r - w) / 2;
    const double top = row == 0 ? t : row == 2 ? b - h : (t + b - h) / 2;
    // The image's own bounds need not start at 0, so their scaled corner is subtracted from the
    // wanted position.
    image->item->matrix = PMMatrix(sx, 0, 0, sy, left - natural.Left() * sx, top - natural.Top() * sy);
  };
  if (what == "fit content to frame") {
    // Both sides are scaled on their own, which fills the area exactly and may distort the image.
    // The reference point plays no part, as no space is left over.
    image->item->matrix = PMMatrix(fx, 0, 0, fy, f.Left() - natural.Left() * fx, f.Top() - natural.Top() * fy);
  } else if (what == "fit content proportionally") {
    // The smaller factor shows the whole image and may leave part of the frame empty.
    const double s = std::min(fx, fy);
    place(s, s);
  } else if (what == "fill frame proportionally") {
    // The larger factor leaves no gap and lets the image stick out: 0.5 makes the example 200 by
    // 200, and its top becomes (0 + 100 - 200) / 2 = -50 when centred.
    const double s = std::max(fx, fy);
    place(s, s);
  } else if (what == "center content") {
    // Moved only: a rotated, skewed or scaled image keeps its transformation.
    const double l = f.Left(), t = f.Top(), r = f.Right(), b = f.Bottom();
    const double left = column == 0 ? l : column == 2 ? r - shown.Width() : (l + r - shown.Width()) / 2;
    const double top = row == 0 ? t : row == 2 ? b - shown.Height() : (t + b - shown.Height()) / 2;
    // A reference to the very matrix being assigned; this works because the new matrix is complete
    // before it is stored. The translation changes by the distance from the present box to the
    // wanted one.
    const PMMatrix& was = image->item->matrix;
    image->item->matrix = PMMatrix(was.A(), was.B(), was.C(), was.D(), was.Tx() + left - shown.Left(),
                             was.Ty() + top - shown.Top());
  } else if (what == "fit frame to content") {
    // The frame's path becomes the image's shown bounds.
    frame->item->path.clear();
    // Four corner points without curves, in order around the box, replace whatever shape the frame
    // had. The image's matrix stays, so the image does not move.
    for (const PMPoint& q : {shown.LeftTop(), PMPoint(shown.Right(), shown.Top()), shown.RightBottom(),
                             PMPoint(shown.Left(), shown.Bottom())}) {
      PathPoint p;
      p.left = p.anchor = p.right = q;
      frame->item->path.push_back(p);
    }
  }
  m.Touch();
}

// The fitting options of graphic frames: integer the reference point, bounds the crop amounts,
// integer2 the fitting code, flag the flag.
void DoFittingOptions(ICommand*, DocCmdArgs& a, const UIDList& items) {
  Model* m = ModelOf(items.GetDataBase());
  // The same nine reference points as in FitGraphic, and fitting codes from 0 to 3.
  if (!m || items.IsEmpty() || a.integer < 0 || a.integer > 8 || a.integer2 < 0 || a.integer2 > 3) return Fail();
  // Negative amounts are allowed up to the same limit; infinite values and those that are not
  // numbers are refused.
  for (double amount : {a.bounds.Left(), a.bounds.Top(), a.bounds.Right(), a.bounds.Bottom()})
    if (!std::isfinite(amount) || std::fabs(amount) > kMaxCropAmount) return Fail();
  // Checks all the items before the second loop changes the first one, so a wrong item leaves
  // every frame untouched.
  for (int32 i = 0; i < items.Length(); ++i) {
    const Node* n = m->Get(items[i]);
    if (!n || n->kind != NodeKind::kSpline || n->item->frame != FrameKind::kGraphic) return Fail();
  }
  for (int32 i = 0; i < items.Length(); ++i) {
    Node* n = m->Get(items[i]);
    // From now on GetFittingOptions answers for this frame. The options are only stored here; the
    // image's matrix is not changed.
    n->graphic->fitting->set = true;
    n->graphic->fitting->reference = a.integer;
    n->graphic->fitting->crop = a.bounds;
    n->graphic->fitting->code = a.integer2;
    n->graphic->fitting->flag = a.flag;
    a.changed.push_back(items[i]);
  }
  m->Touch();
  a.changedProtocol = kFrameContentUtilsIID;
}

void DoFitFrame(ICommand*, DocCmdArgs& a, const UIDList& items) {
  Model* m = ModelOf(items.GetDataBase());
  if (!m || items.IsEmpty()) return Fail();
  for (int32 i = 0; i < items.Length(); ++i) {
    // The user may have the image selected instead of its frame; the work and the report of the
    // change both go to the frame.
    const UID frame = FrameOfContent(*m, items[i]);
    Node* n = m->Get(frame);
    if (!n || n->kind != NodeKind::kSpline || n->item->frame == FrameKind::kNone) return Fail();
    if (n->item->frame == FrameKind::kText) {
      // A text frame reacts to this one operation; the others leave its path alone.
      if (a.what == "fit frame to content") FitTextFrame(*m, frame);
    } else {
      FitGraphic(*m, frame, a.what);
    }
    a.changed.push_back(frame);
  }
  a.changedProtocol = kGeometryIID;
}

// Sends a document signal with its data.
void SendDocumentSignal(ServiceID signal, const UIDRef& document, const IDFile& file) {
  // The signal is sent even if no data object could be made, with null as its data. The object is
  // released only after FireSignal has returned, so it lives through the call.
  IPMUnknown* data = ::CreateObject(kDocumentSignalDataBoss, kDocumentSignalDataIID);
  if (data) static_cast<IDocumentSignalData*>(data)->Set(document, file);
  FireSignal(signal, data);
  if (data) data->Release();
}

// A document's title after its file: the file's name without its folder.
std::u16string FileTitle(const IDFile& file) {
  // Both kinds of separator count, and the last one decides: "/jobs/flyer.indd" gives
  // "flyer.indd", with its extension. A path without a separator is returned whole.
  std::u16string name = FromPM(file.GetPath());
  const size_t slash = name.find_last_of(u"/\\");
  if (slash != std::u16string::npos) name = name.substr(slash + 1);
  return name;
}

void DoNewDoc(ICommand*, DocCmdArgs& a, const UIDList&) {
  Application* app = App();
  // Refuses a page without width or height before a document is made.
  if (!app || a.bounds.Width() <= 0 || a.bounds.Height() <= 0) return Fail();
  DocumentSetup setup;
  setup.pageWidth = a.bounds.Width();
  setup.pageHeight = a.bounds.Height();
  setup.margins = PMRect(a.matrix.A(), a.matrix.B(), a.matrix.C(), a.matrix.D());
  setup.pagesPerSpread = a.integer;
  setup.pageCount = a.integer2;
  setup.name = a.text;
  OpenDocument* doc = app->MakeNew(setup);
  a.result = UIDRef(doc->db.get(), doc->model->root);
  // The document is complete and the result is set when the signal goes out. The file is empty
  // because a new document has none yet.
  SendDocumentSignal(kAfterNewDocSignal, a.result, IDFile());
}

void DoOpenDoc(ICommand*, DocCmdArgs& a, const UIDList&) {
  Application* app = App();
  if (!app || a.file.IsEmpty()) return Fail();
  std::string path = a.file.GetSysPath();
  // A copy (of a template or master) is untitled until it is saved; a document opened for editing
  // is titled after its file.
  const std::u16string name = a.flag ? app->UntitledName() : FileTitle(a.file);
  // The empty document comes first because the reader fills an existing one. If reading fails it
  // is closed again, so no half-read document stays open.
  OpenDocument* doc = app->MakeEmpty(name);
  std::string error;
  if (!ReadDocumentFile(*doc, path, &error)) {
    app->Close(doc);
    return Fail();
  }
  // An untitled copy (of a template or master) has no file of its own until it is saved.
  doc->file = a.flag ? IDFile() : a.file;
  // Cleared after the reading, so that a document just opened counts as unmodified.
  doc->db->ClearModified();
  app->SetFront(doc);
  a.result = UIDRef(doc->db.get(), doc->model->root);
  // Copies and documents opened for editing send different signals. The file passed along is the
  // document's own, so it is empty for a copy.
  SendDocumentSignal(a.flag ? kAfterOpenDocSignal : kAfterOpenDocForEditSignal, a.result, doc->file);
}

void DoSaveDoc(ICommand*, DocCmdArgs& a, const UIDList&) {
  Application* app = App();
  // The document is found by its database; a reference to one that is not open fails.
  OpenDocument* doc = app ? app->Find(a.target.GetDataBase()) : nullptr;
  if (!doc) return Fail();
  // The given file wins over the document's own. An untitled document has neither unless the
  // caller names one, and then the save fails.
  const IDFile file = a.file.IsEmpty() ? doc->file : a.file;
  if (file.IsEmpty()) return Fail();
  std::string error;
  // The file is written before the document's state changes, so after a failure it keeps its old
  // file, title and modified flag.
  if (!WriteDocumentFile(*doc, file.GetSysPath(), &error)) {
    // The error's text says why, for the caller to tell.
    const PMString reason(error);
    return ErrorUtils::PMSetGlobalErrorCode(kFailure, &reason);
  }
  // A copy leaves the document as it was: its own file, title and modified flag stay. Saved under a
  // name, the document takes that name as its title.
  if (!a.flag) {
    doc->file = file;
    doc->name = FileTitle(file);
    doc->db->ClearModified();
  }
  // Copies are entered in the journal too, since a file was written in either case.
  JournalEntry entry;
  entry.kind = JournalKind::kFileWritten;
  entry.text = file.GetSysPath();
  GetJournal().Add(entry);
}

void DoCloseDoc(ICommand*, DocCmdArgs& a, const UIDList&) {
  Application* app = App();
  OpenDocument* doc = app ? app->Find(a.target.GetDataBase()) : nullptr;
  if (!doc) return Fail();
  // Sent while the document is still open, so that its receivers can still read from it.
  SendDocumentSignal(kBeforeCloseDocSignal, UIDRef(doc->db.get(), doc->model->root), doc->file);
  doc = app->Find(a.target.GetDataBase());  // a responder may not close it, but look again
  if (doc) app->Close(doc);
}

void DoPlaceImage(ICommand*, DocCmdArgs& a, const UIDList&);  // Links.cpp

namespace {
// Carries the document and file of a signal from SendDocumentSignal to its receivers, which read
// both through the getters. Set has to come before the signal is fired.
class DocumentSignalDataImpl : public CPMUnknown<IDocumentSignalData> {
 public:
  using CPMUnknown::CPMUnknown;
  UIDRef GetDocument() const override { return fDocument; }
  IDFile GetFile() const override { return fFile; }
  void Set(const UIDRef& document, const IDFile& file) override {
    fDocument = document;
    fFile = file;
  }

 private:
  UIDRef fDocument;
  IDFile fFile;
};
}  // namespace

void RegisterUtilityImpls(Registrar& r) {
  r.Impl<DocumentSignalDataImpl>(kDocumentSignalDataImpl);
  // SendDocumentSignal creates its data object by this class, so the class must be defined before
  // document signals can carry data.
  r.Model().DefineClass({kDocumentSignalDataBoss, kInvalidClass,
                         {{kDocumentSignalDataIID, ImplementationID(kDocumentSignalDataImpl)}}});
  // The utilities are registered as implementations only; this function binds none of them to a
  // class.
  r.Impl<PageItemUtilsImpl>(kPageItemUtilsImpl);
  r.Impl<TransformUtilsImpl>(kTransformUtilsImpl);
  r.Impl<GeometryUtilsImpl>(kGeometryUtilsImpl);
  r.Impl<PageItemTypeUtilsImpl>(kPageItemTypeUtilsImpl);
  r.Impl<LayerUtilsImpl>(kLayerUtilsImpl);
  r.Impl<TextUtilsImpl>(kTextUtilsImpl);
  r.Impl<FrameContentUtilsImpl>(kFrameContentUtilsImpl);
  r.Impl<DocumentUtilsImpl>(kDocumentUtilsImpl);
}

}  // namespace host::doc
