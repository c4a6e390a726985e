// Importing image files and placing them through commands: the import command (29444) makes an
// image of no parent yet, the place command (29459) puts an imported image into a graphic frame,
// and the import-and-place command (29458) makes a new graphic frame holding the file's image.
// Also the frame-type query of page items (90625).
#include <algorithm>
#include <sstream>
#include <string_view>
#include <utility>

#include <sys/stat.h>

#include "CPMUnknown.h"
#include "Command.h"
#include "DocCommands.h"
#include "DocImpl.h"
#include "DocumentImpls.h"
#include "ErrorUtils.h"
#include "IPlaceCmdData.h"
#include "Images.h"
#include "host/Journal.h"
#include "host/Unicode.h"
#include "host/ObjectModel.h"

namespace host::doc {

namespace {

// ---- Data --------------------------------------------------------------------------------------

class ImportResourceCmdDataImpl : public CPMUnknown<IImportResourceCmdData> {
 public:
  using CPMUnknown::CPMUnknown;
  void Set(IDataBase* db, const PMString& uri, int32 uiFlags, bool16 option1, bool16 option2, bool16 option3,
           UID target) override {
    fDB = db;
    fURI = uri;
    fUIFlags = uiFlags;
    fOptions[0] = option1;
    fOptions[1] = option2;
    fOptions[2] = option3;
    fTarget = target;
  }
  IDataBase* GetDataBase() const override { return fDB; }
  PMString GetURI() const override { return fURI; }
  int32 GetUIFlags() const override { return fUIFlags; }
  bool16 GetOption(int32 index) const override { return index >= 0 && index < 3 ? fOptions[index] : kFalse; }
  UID GetTarget() const override { return fTarget; }

 private:
  IDataBase* fDB = nullptr;
  PMString fURI;
  int32 fUIFlags = 0;
  bool16 fOptions[3] = {kFalse, kFalse, kFalse};
  UID fTarget;
};

class PlaceGraphicCmdDataImpl : public CPMUnknown<IPlaceGraphicCmdData> {
 public:
  using CPMUnknown::CPMUnknown;
  void Set(IDataBase* db, UID frame, UID item, bool16 flag) override {
    fDB = db;
    fFrame = frame;
    fItem = item;
    fFlag = flag;
  }
  IDataBase* GetDataBase() const override { return fDB; }
  UID GetFrame() const override { return fFrame; }
  UID GetItem() const override { return fItem; }
  bool16 GetFlag() const override { return fFlag; }

 private:
  IDataBase* fDB = nullptr;
  UID fFrame, fItem;
  bool16 fFlag = kFalse;
};

class NewFrameCmdDataImpl : public CPMUnknown<INewFrameCmdData> {
 public:
  using CPMUnknown::CPMUnknown;
  void Set(const UIDRef& parent, const K2Vector<PMPoint>& points, int32 setting) override {
    fParent = parent;
    fPoints = points;
    fSetting = setting;
  }
  UIDRef GetParent() const override { return fParent; }
  K2Vector<PMPoint> GetPoints() const override { return fPoints; }
  int32 GetSetting() const override { return fSetting; }

 private:
  UIDRef fParent;
  K2Vector<PMPoint> fPoints;
  int32 fSetting = 0;
};

class FrameTypeImpl : public DocImpl<IFrameType> {
 public:
  using DocImpl::DocImpl;
  Type GetFrameType() const override {
    const Node* n = N();
    if (!n || n->kind != NodeKind::kSpline) return kNotAFrame;
    if (n->item->frame == FrameKind::kText) return kTextFrame;
    if (n->item->frame != FrameKind::kGraphic) return kNotAFrame;
    return n->children.empty() ? kEmptyGraphicFrame : kGraphicFrameWithContent;
  }
};

// ---- Importing ---------------------------------------------------------------------------------

enum class Imported { kFailed, kNothing, kImage };

// Reads the file of a "file://" URI as the import filters do: PNG and JPEG files (by their
// headers) give an image of their natural size; a zero-length file imports nothing; a missing
// file, a folder and a file of any other kind fail.
Imported ReadImport(const PMString& uri, std::u16string* path, double* width, double* height) {
  // The URI's own text, read in place: the path is its part after the scheme.
  constexpr std::u16string_view scheme = u"file://";
  const std::u16string_view text(uri.GetUTF16());
  if (text.substr(0, scheme.size()) != scheme) return Imported::kFailed;
  const std::u16string_view file = text.substr(scheme.size());
  const std::string sys = Utf16ToUtf8(file);
  // One open answers all of it: regular file, length, header.
  bool known = false;
  int64_t bytes = -1;
  if (!ImageSize(sys, width, height, &known, &bytes)) {
    // A file that cannot be opened may still be an empty one (no read permission), which
    // imports nothing.
    struct stat st;
    const bool empty = ::stat(sys.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0;
    return empty ? Imported::kNothing : Imported::kFailed;
  }
  if (bytes == 0) return Imported::kNothing;
  if (!known) return Imported::kFailed;
  path->assign(file);
  return Imported::kImage;
}

// Imports the file named by the command's import data into its database: the new image (no
// parent), kInvalidUID when the file imports nothing; false when the import fails.
bool Import(const ICommand* command, Model** model, UID* image) {
  *image = kInvalidUID;
  const IImportResourceCmdData* data = DataOf<IImportResourceCmdData>(command, kImportResourceCmdDataIID);
  Model* m = data ? ModelOf(data->GetDataBase()) : nullptr;
  if (!m) return false;
  *model = m;
  std::u16string path;
  double width = 0, height = 0;
  switch (ReadImport(data->GetURI(), &path, &width, &height)) {
    case Imported::kFailed: return false;
    case Imported::kNothing: return true;
    case Imported::kImage: break;
  }
  *image = NewImage(*m, std::move(path), width, height);
  return true;
}

class ImportResourceCmd : public Command {
 public:
  using Command::Command;

 protected:
  void Do() override {
    Model* m = nullptr;
    UID image;
    if (!Import(this, &m, &image)) return Fail();
    UIDList made(m->DB());
    made.Append(image);  // nothing when the file imported nothing
    SetItemList(made);
  }
};

class PlaceGraphicCmd : public Command {
 public:
  using Command::Command;

 protected:
  void Do() override {
    const IPlaceGraphicCmdData* data = DataOf<IPlaceGraphicCmdData>(this, kPlaceGraphicCmdDataIID);
    Model* m = data ? ModelOf(data->GetDataBase()) : nullptr;
    const Node* frame = m ? m->Get(data->GetFrame()) : nullptr;
    const Node* image = m ? m->Get(data->GetItem()) : nullptr;
    if (!frame || frame->kind != NodeKind::kSpline || frame->item->frame != FrameKind::kGraphic || !image ||
        image->kind != NodeKind::kImage || data->GetItem() == data->GetFrame())
      return Fail();
    fDeleted.clear();
    PutImageInFrame(*m, data->GetFrame(), data->GetItem(), fDeleted);
    fDB = m->DB();
    fImage = data->GetItem();
    SetItemList(UIDList(UIDRef(fDB, fImage)));
  }
  void DoNotify() override { NotifyHierarchy(fDB, this, {fImage}, {}, fDeleted); }

 private:
  IDataBase* fDB = nullptr;
  UID fImage;
  std::vector<UID> fDeleted;
};

class ImportAndPlaceCmd : public Command {
 public:
  using Command::Command;

 protected:
  void Do() override {
    fAdded.clear();
    const INewFrameCmdData* frameData = DataOf<INewFrameCmdData>(this, kNewFrameCmdDataIID);
    if (!frameData) return Fail();
    const UIDRef parent = frameData->GetParent();
    const K2Vector<PMPoint> points = frameData->GetPoints();
    Model* m = ModelOf(parent);
    const Node* p = m ? m->Get(parent.GetUID()) : nullptr;
    if (!p || (p->kind != NodeKind::kSpreadLayer && p->kind != NodeKind::kGroup) || points.size() != 2) return Fail();
    // The file is read first: a failed import makes no frame.
    Model* importModel = nullptr;
    UID image;
    if (!Import(this, &importModel, &image) || importModel != m) return Fail();
    fDB = m->DB();
    if (image == kInvalidUID) return SetItemList(UIDList(fDB));  // nothing to place: no frame
    const PMRect bounds(std::min(points[0].X(), points[1].X()), std::min(points[0].Y(), points[1].Y()),
                        std::max(points[0].X(), points[1].X()), std::max(points[0].Y(), points[1].Y()));
    const UID frame = NewSpline(*m, parent.GetUID(), ShapeKind::kRectangle, FrameKind::kGraphic, bounds, {});
    if (frame == kInvalidUID) {
      DeleteItem(*m, image);
      return Fail();
    }
    std::vector<UID> none;
    PutImageInFrame(*m, frame, image, none);
    fAdded = {frame, image};
    SetItemList(UIDList(UIDRef(fDB, frame)));
  }
  void DoNotify() override {
    if (!fAdded.empty()) NotifyHierarchy(fDB, this, fAdded, {}, {});
  }

 private:
  IDataBase* fDB = nullptr;
  std::vector<UID> fAdded;
};

std::string Flag(bool16 value) { return value ? "true" : "false"; }

}  // namespace

void RegisterImagePlacingImpls(Registrar& r) {
  r.Impl<ImportResourceCmdDataImpl>(kImportResourceCmdDataImpl);
  r.Impl<PlaceGraphicCmdDataImpl>(kPlaceGraphicCmdDataImpl);
  r.Impl<NewFrameCmdDataImpl>(kNewFrameCmdDataImpl);
  r.Impl<FrameTypeImpl>(kFrameTypeImpl);
  r.Impl<ImportResourceCmd>(kImportResourceCmdImpl);
  r.Impl<PlaceGraphicCmd>(kPlaceGraphicCmdImpl);
  r.Impl<ImportAndPlaceCmd>(kImportAndPlaceCmdImpl);

  ObjectModel& model = r.Model();
  auto b = [](PMIID iid, uint32 impl) { return InterfaceBinding{iid, ImplementationID(impl)}; };
  model.DefineClass({kImportResourceCmdBoss, kInvalidClass,
                     {b(kCommandIID, kImportResourceCmdImpl), b(kImportResourceCmdDataIID, kImportResourceCmdDataImpl)}});
  model.DefineClass({kPlaceGraphicCmdBoss, kInvalidClass,
                     {b(kCommandIID, kPlaceGraphicCmdImpl), b(kPlaceGraphicCmdDataIID, kPlaceGraphicCmdDataImpl)}});
  model.DefineClass({kImportAndPlaceCmdBoss, kInvalidClass,
                     {b(kCommandIID, kImportAndPlaceCmdImpl), b(kNewFrameCmdDataIID, kNewFrameCmdDataImpl),
                      b(kImportResourceCmdDataIID, kImportResourceCmdDataImpl)}});
  model.AddInterfaces(kSplineItemBoss, {b(kFrameTypeIID, kFrameTypeImpl)});

  SetDataDescriber(kImportResourceCmdDataIID, [](IPMUnknown* data) {
    const auto* d = static_cast<IImportResourceCmdData*>(data);
    return "import " + d->GetURI().GetUTF8String() + " ui=" + std::to_string(d->GetUIFlags()) + " options " +
           Flag(d->GetOption(0)) + " " + Flag(d->GetOption(1)) + " " + Flag(d->GetOption(2));
  });
  SetDataDescriber(kPlaceGraphicCmdDataIID, [](IPMUnknown* data) {
    const auto* d = static_cast<IPlaceGraphicCmdData*>(data);
    return "place " + std::to_string(d->GetItem().Get()) + " into " + std::to_string(d->GetFrame().Get());
  });
  SetDataDescriber(kNewFrameCmdDataIID, [](IPMUnknown* data) {
    const auto* d = static_cast<INewFrameCmdData*>(data);
    std::ostringstream out;
    out << "new frame in " << d->GetParent().GetUID().Get();
    for (const PMPoint& p : d->GetPoints()) out << " (" << p.X() << " " << p.Y() << ")";
    return out.str();
  });
}

}  // namespace host::doc
