// Swatches and colours, units of measure, images and links, the layout selection and the text
// cursor.
#include <algorithm>
#include <sys/stat.h>

#include "Application.h"
#include "CmdUtils.h"
#include "Command.h"
#include "DocCommands.h"
#include "Images.h"
#include "DocImpl.h"
#include "DocumentImpls.h"
#include "ErrorUtils.h"
#include "IColor.h"
#include "IObjectModel.h"
#include "IDocumentCommands.h"
#include "ILink.h"
#include "ISelection.h"
#include "ISwatchUtils.h"
#include "ITextModel.h"
#include "host/Session.h"

namespace host::doc {


namespace {

// ---- Colours ----------------------------------------------------------------------------------

// On swatches the state is the swatch's node; on the colour commands it is the command's own.
class ColorDataImpl : public DocImpl<IColorData> {
 public:
  using DocImpl::DocImpl;
  // N() is null on a command, so the command's own field answers there, and the other two methods
  // choose in the same way.
  int32 GetColorSpace() const override { return N() ? N()->resource->space : fSpace; }
  K2Vector<PMReal> GetColorData() const override {
    K2Vector<PMReal> result;
    // The condition picks a source with one element type, so the same loop serves a node's
    // components and the command's own.
    for (double c : N() ? N()->resource->components : fComponents) result.push_back(c);
    return result;
  }
  // On a swatch the new values take effect at once. On a command they are kept until its Do reads
  // them through GetColorSpace and GetColorData.
  void SetColorData(int32 space, const K2Vector<PMReal>& components) override {
    std::vector<double> values(components.begin(), components.end());
    if (Node* n = N()) {
      n->resource->space = space;
      n->resource->components = values;
      M()->Touch();
      // No command's DoNotify runs for a direct change, so the notification is sent from here,
      // after both values are stored.
      NotifySubject(Ref(), kDirectChange, kColorDataIID);
    } else {
      fSpace = space;
      fComponents = values;
    }
  }

 private:
  int32 fSpace = 0;
  // Empty until SetColorData is called, so a command whose colour was never set reports space 0
  // and no components.
  std::vector<double> fComponents;
};

class StringDataImpl : public CPMUnknown<IStringData> {
 public:
  using CPMUnknown::CPMUnknown;
  void Set(const PMString& text) override { fText = text; }
  PMString GetString() const override { return fText; }

 private:
  PMString fText;
};

class SwatchListImpl : public DocImpl<ISwatchList> {
 public:
  using DocImpl::DocImpl;
  int32 GetSwatchCount() const override { return M() ? static_cast<int32>(M()->swatches.size()) : 0; }
  UID GetNthSwatchUID(int32 index) const override {
    const Model* m = M();
    // The index is checked before the cast to size_t, since a negative index would turn into a
    // huge one. With 4 swatches, 0 to 3 are valid, and -1 and 4 give kInvalidUID.
    if (!m || index < 0 || index >= GetSwatchCount()) return kInvalidUID;
    return m->swatches[static_cast<size_t>(index)];
  }
  // Searches the swatch list alone, so an unnamed colour, which is kept in the model's colors
  // list, is not found by this method.
  UID FindSwatch(const PMString& name) const override {
    const Model* m = M();
    return m ? m->FirstNamedIn(m->swatches, name.GetUTF16()) : kInvalidUID;
  }
  // The UID is looked up among the model's nodes and not in the swatch list. An unknown UID gives
  // an empty string.
  PMString GetSwatchName(UID swatch) const override {
    const Model* m = M();
    return m && m->Get(swatch) ? ToPM(m->Get(swatch)->name) : PMString();
  }
};

// New colour: a colour of the space and components; named colours join the swatch list.
class NewColorCmd : public Command {
 public:
  using Command::Command;

 protected:
  // The checks run before the node is made, so a refused command leaves no half-built colour
  // behind.
  void Do() override {
    IUIDData* list = DataOf<IUIDData>(this, kUIDDataIID);
    IColorData* color = DataOf<IColorData>(this, kColorDataIID);
    IStringData* name = DataOf<IStringData>(this, kStringDataIID);
    Model* m = list ? ModelOf(list->GetRef()) : nullptr;
    // The target has to be the workspace itself, not some other object of the document. A missing
    // colour is refused here, whereas a missing name is accepted below.
    if (!m || !color || list->GetRef().GetUID() != m->workspace) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
    // A command without the string interface counts as one with an empty name, and both make an
    // unnamed colour.
    const std::u16string swatchName = name ? FromPM(name->GetString()) : u"";
    if (!swatchName.empty() && m->FirstNamedIn(m->swatches, swatchName) != kInvalidUID)
      return ErrorUtils::PMSetGlobalErrorCode(kFailure);  // names are unique
    const UID uid = m->New(kSwatchBoss, NodeKind::kSwatch);
    m->SetName(uid, swatchName);
    Node* n = m->Get(uid);
    n->parent = m->root;
    n->resource->space = color->GetColorSpace();
    // Appends without clearing, which relies on a new node starting with no components.
    for (PMReal c : color->GetColorData()) n->resource->components.push_back(c);
    // The UID goes into exactly one of the two lists. AddSwatchesCmd later relies on finding
    // unnamed colours in the colors list.
    if (!swatchName.empty()) m->swatches.push_back(uid);
    else m->colors.push_back(uid);
    UIDList made(m->DB());
    made.Append(uid);
    // Replaces the command's item list with the new colour, which is how the caller learns its
    // UID.
    SetItemList(made);
  }
};

// Gives the first swatch of its item list a new space and new components, and a new name if it
// carries one. The refusals come before the first write, so a refused edit leaves the swatch and
// the items that use it as they were.
class EditSwatchCmd : public Command {
 public:
  using Command::Command;

 protected:
  void Do() override {
    IColorData* color = DataOf<IColorData>(this, kColorDataIID);
    IStringData* name = DataOf<IStringData>(this, kStringDataIID);
    Model* m = ModelOf(GetItemList()->GetDataBase());
    Node* n = m ? m->Get(GetItemList()->At(0)) : nullptr;
    if (!n || n->kind != NodeKind::kSwatch || !color) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
    // "None" and "Registration" are not edited.
    InterfacePtr<ISwatchRenderingData> rendering(GetItemList()->GetRef(0), kSwatchRenderingDataIID);
    // A swatch that has no rendering interface counts as editable.
    if (rendering && !rendering->CanBeEdited()) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
    const UID self = GetItemList()->At(0);
    // Unnamed colours are outside the list, so the uniqueness check and the renaming of items are
    // skipped for them.
    const bool listed = std::find(m->swatches.begin(), m->swatches.end(), self) != m->swatches.end();
    // A missing or empty name means "keep the present one". newName then equals n->name, and both
    // rename steps below do nothing.
    const std::u16string newName = name && !name->GetString().IsEmpty() ? FromPM(name->GetString()) : n->name;
    // Names in the list are unique: a name another swatch has is refused, and nothing changes.
    if (listed && newName != n->name)
      for (UID other : m->NamedIn(m->swatches, newName))
        if (other != self) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
    n->resource->space = color->GetColorSpace();
    // The old components must go first because the new ones are appended: an edit from four
    // components to three would otherwise leave seven.
    n->resource->components.clear();
    for (PMReal c : color->GetColorData()) n->resource->components.push_back(c);
    // Items name a listed swatch by its name: they follow the rename.
    if (listed && newName != n->name)
      for (auto& entry : m->nodes) {
        // Read through a const node, so that a node without item settings gets none made here.
        const Node& item = *entry.second;
        // The old name is still needed for this comparison, so the loop has to run before SetName.
        // Renaming "Sky" to "Sea" turns a fill of "Sky" into "Sea" and leaves other fills alone.
        if (item.item->fill == n->name) entry.second->item->fill = newName;
        if (item.item->stroke == n->name) entry.second->item->stroke = newName;
      }
    // Goes through the model and not straight to the node's name, as the other naming steps here
    // do.
    m->SetName(self, newName);
    if (auto* carried = DataOf<ISwatchRenderingData>(this, kSwatchRenderingDataIID))
      n->resource->swatchSetting = carried->GetSetting();
    m->Touch();
  }
  // Do edits just the first item, so that item alone is notified.
  void DoNotify() override { NotifySubject(GetItemList()->GetRef(0), kEditSwatchCmdBoss, kColorDataIID, this); }
};

// Add swatches: puts the unnamed colours of its item list into the swatch list of the workspace
// its IUIDData names. A colour added without a name is named "Colour <uid>" (names in the list are
// unique); a colour already in the list stays as it is. An item that is no colour of the document,
// or a name already taken, fails the command and adds nothing.
class AddSwatchesCmd : public Command {
 public:
  using Command::Command;

 protected:
  // Works in two passes. The first checks the items and collects what to add, and the second
  // changes the model, so a bad item late in the list cannot leave earlier ones already added.
  void Do() override {
    IUIDData* list = DataOf<IUIDData>(this, kUIDDataIID);
    Model* m = list ? ModelOf(list->GetRef()) : nullptr;
    if (!m || list->GetRef().GetUID() != m->workspace || GetItemList()->GetDataBase() != m->DB() ||
        GetItemList()->IsEmpty())
      return ErrorUtils::PMSetGlobalErrorCode(kFailure);
    std::vector<std::pair<UID, std::u16string>> adds;
    for (int32 i = 0; i < GetItemList()->Length(); ++i) {
      const UID uid = GetItemList()->At(i);
      // Tested before the colors list, because a swatch already listed is not in colors and would
      // otherwise be refused instead of skipped.
      if (std::find(m->swatches.begin(), m->swatches.end(), uid) != m->swatches.end()) continue;
      if (std::find(m->colors.begin(), m->colors.end(), uid) == m->colors.end())
        return ErrorUtils::PMSetGlobalErrorCode(kFailure);
      // The UID makes the name differ from one colour to the next: UID 312 becomes "Colour 312".
      // The name can still be taken by a swatch the user named that way, hence the check below.
      const std::u16string name = PMString(("Colour " + std::to_string(uid.Get())).c_str()).GetUTF16();
      if (m->FirstNamedIn(m->swatches, name) != kInvalidUID) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
      adds.push_back({uid, name});
    }
    for (const auto& [uid, name] : adds) {
      m->SetName(uid, name);
      // Taking the UID out of colors as it enters swatches keeps the colour in one list at a time.
      m->colors.erase(std::remove(m->colors.begin(), m->colors.end(), uid), m->colors.end());
      m->swatches.push_back(uid);
      // Items that had the colour unnamed now name the swatch.
      for (auto& entry : m->nodes) {
        Node& n = *entry.second;
        // An item refers to an unnamed colour by UID and to a listed swatch by name. The name is
        // set and the UID is cleared together, so that the item does not hold both kinds of
        // reference.
        if (n.graphic->fillColor == uid) {
          n.item->fill = name;
          n.graphic->fillColor = kInvalidUID;
        }
        if (n.graphic->strokeColor == uid) {
          n.item->stroke = name;
          n.graphic->strokeColor = kInvalidUID;
        }
      }
    }
    // Also reached when the items were all listed already and there was nothing to add, in which
    // case the command still succeeds.
    m->Touch();
  }
  void DoNotify() override {
    IUIDData* list = DataOf<IUIDData>(this, kUIDDataIID);
    // The subject is the workspace, not the single colours, since what changed is its swatch list.
    if (list) NotifySubject(list->GetRef(), kAddSwatchesCmdBoss, kSwatchListIID, this);
  }
};

// ---- Units ------------------------------------------------------------------------------------

class MillimetreUnitImpl : public CPMUnknown<IUnitOfMeasure> {
 public:
  using CPMUnknown::CPMUnknown;
  // An inch is 25.4 mm or 72 points, so 25.4 mm gives 72 points and 10 mm gives about 28.35.
  // PointsToUnits is the exact inverse formula.
  PMReal UnitsToPoints(PMReal units) const override { return units * 72.0 / 25.4; }
  PMReal PointsToUnits(PMReal points) const override { return points * 25.4 / 72.0; }
  PMString GetName() const override { return "mm"; }
};

// Points are the base that the unit interface converts to and from, so both conversions return
// their argument unchanged.
class PointUnitImpl : public CPMUnknown<IUnitOfMeasure> {
 public:
  using CPMUnknown::CPMUnknown;
  PMReal UnitsToPoints(PMReal units) const override { return units; }
  PMReal PointsToUnits(PMReal points) const override { return points; }
  PMString GetName() const override { return "pt"; }
};

class MeasurementSystemImpl : public CPMUnknown<IMeasurementSystem> {
 public:
  using CPMUnknown::CPMUnknown;
  // These indexes must agree with QueryUnitOfMeasure: 0 is points and 1 is millimetres. The -1 for
  // an unknown unit class is out of range there and gives null.
  int32 Location(ClassID unitClass) const override {
    return unitClass == kPointUnitBoss ? 0 : unitClass == kMillimetreUnitBoss ? 1 : -1;
  }
  // Makes a new unit object on each call and hands its reference to the caller.
  IUnitOfMeasure* QueryUnitOfMeasure(int32 index) const override {
    if (index < 0 || index > 1) return nullptr;
    return static_cast<IUnitOfMeasure*>(
        ::CreateObject(index == 0 ? kPointUnitBoss : kMillimetreUnitBoss, kUnitOfMeasureIID));
  }
};

// ---- Images and links -------------------------------------------------------------------------

class ImageItemImpl : public DocImpl<IImageItem> {
 public:
  using DocImpl::DocImpl;
  // Reads the image node's own copy of the path, not the link's. DoRelink and DoRelateLink
  // therefore have to update both.
  IDFile GetFile() const override { return N() ? IDFile(ToPM(N()->linked->file)) : IDFile(); }
  // DoUpdateLink and DoRelink set these bounds to (0, 0, width, height) from the size they read
  // from the file.
  PMRect GetNaturalBounds() const override { return N() ? N()->item->bounds : PMRect(); }
};

class LinkObjectImpl : public DocImpl<ILinkObject> {
 public:
  using DocImpl::DocImpl;
  // The node has room for a single link, so the count is 0 or 1.
  int32 GetLinkCount() const override { return N() && N()->linked->link != kInvalidUID ? 1 : 0; }
  // Index 0 on an image without a link also gives kInvalidUID, because that is what the field then
  // holds.
  UID GetNthLinkUID(int32 index) const override { return index == 0 && N() ? N()->linked->link : kInvalidUID; }
};

class LinkImpl : public DocImpl<ILink> {
 public:
  using DocImpl::DocImpl;
  // A link serves as its own resource. The resource UIDs that LinkManagerImpl takes and returns
  // are therefore link UIDs.
  UID GetResource() const override { return N() ? Self() : kInvalidUID; }
  // The way back from LinkObjectImpl: the image node holds its link's UID, and the link node holds
  // its image's.
  UID GetObject() const override { return N() ? N()->linked->image : kInvalidUID; }
  int32 GetRefreshCount() const override { return N() ? N()->linked->refreshCount : 0; }
};

// Whatever stat can find counts, a directory included. An empty path is answered without asking
// the file system.
bool Exists(const std::u16string& path) {
  struct stat st;
  return !path.empty() && ::stat(Utf8(path).c_str(), &st) == 0;
}

class LinkManagerImpl : public DocImpl<ILinkManager> {
 public:
  using DocImpl::DocImpl;
  int32 GetLinkCount() const override { return M() ? static_cast<int32>(M()->links.size()) : 0; }
  UID GetNthLinkUID(int32 index) const override {
    const Model* m = M();
    if (!m || index < 0 || index >= GetLinkCount()) return kInvalidUID;
    return m->links[static_cast<size_t>(index)];
  }
  // The kind is tested before the link data is read, so a UID of some other object gives an empty
  // string.
  PMString GetResourceURI(UID resource) const override {
    const Model* m = M();
    const Node* l = m ? m->Get(resource) : nullptr;
    return l && l->kind == NodeKind::kLink ? ToPM(l->linked->uri) : PMString();
  }
  // Asks the file system on each call instead of using the stored state, so a file deleted or
  // restored outside the program shows up straight away. A UID that is no link also counts as
  // missing.
  ResourceState GetResourceState(UID resource) const override {
    const Model* m = M();
    const Node* l = m ? m->Get(resource) : nullptr;
    return l && l->kind == NodeKind::kLink && Exists(l->linked->file) ? kNormal : kMissing;
  }
  // Finds the links by URI first and then filters them by state, so the file system is asked just
  // about links with a matching URI. No match gives an empty list.
  UIDList QueryResources(const PMString& uri, ResourceState state) const override {
    UIDList resources(DB());
    const Model* m = M();
    if (!m) return resources;
    if (const std::vector<UID>* named = LinksNaming(*m, uri.GetUTF16()))
      for (UID link : *named)
        if (GetResourceState(link) == state) resources.Append(link);
    return resources;
  }
  UIDList QueryLinks(const UIDList& resources, bool16) const override {
    UIDList links(DB());
    const Model* m = M();
    if (!m) return links;
    // The stand-in's link is its own resource: the resources that are links, once each, in the
    // order of the document's links.
    std::vector<std::pair<int64_t, UID>> found;
    for (int32 i = 0; i < resources.Length(); ++i) {
      // A negative place marks a UID that is not among the document's links, and it is left out.
      const int64_t place = LinkPlace(*m, resources[i]);
      if (place >= 0) found.emplace_back(place, resources[i]);
    }
    // std::unique removes neighbouring duplicates, so the sort has to come first. Links at places
    // 4, 1 and 4 sort to 1, 4, 4 and end as 1, 4.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    found.erase(std::unique(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
                found.end());
    for (const auto& entry : found) links.Append(entry.second);
    return links;
  }
};

std::u16string FileToURI(const std::u16string& path) { return u"file://" + path; }

class URIUtilsImpl : public CPMUnknown<IURIUtils> {
 public:
  using CPMUnknown::CPMUnknown;
  PMString IDFileToURI(const IDFile& file) const override { return ToPM(FileToURI(file.GetPath().GetUTF16())); }
};

class LinkUtilsImpl : public CPMUnknown<ILinkUtils> {
 public:
  using CPMUnknown::CPMUnknown;
  // The link travels twice, as the target that DoUpdateLink reads and as the command's item list.
  // The two flags have no effect.
  ErrorCode UpdateLink(const UIDRef& link, bool16, bool16) override {
    DocCmdArgs args;
    args.what = "update link";
    args.target = link;
    return ProcessDocCommand(kUpdateLinkCmdBoss, args, UIDList(link));
  }
  // Mind the order: the earlier item becomes the target, whose link is changed, and the new item
  // becomes the other, which is read from. Swapping them would point the new image at the old
  // file.
  ErrorCode RelateLinks(IDataBase* db, UID newItem, UID earlierItem) override {
    DocCmdArgs args;
    args.what = "relate link";
    args.target = UIDRef(db, earlierItem);
    args.other = UIDRef(db, newItem);
    return ProcessDocCommand(kRelateLinkCmdBoss, args, UIDList(args.target));
  }
};

class LinkRelinkUtilsImpl : public CPMUnknown<ILinkRelinkUtils> {
 public:
  using CPMUnknown::CPMUnknown;
  ErrorCode RelinkLink(const UIDRef& link, const PMString& uri) override {
    DocCmdArgs args;
    args.what = "relink";
    args.target = link;
    // Carries the whole URI, prefix included. DoRelink checks the prefix and cuts it off.
    args.text = FromPM(uri);
    return ProcessDocCommand(kRelinkCmdBoss, args, UIDList(link));
  }
  // Runs one command per link and returns the first error, so links after the failing one are not
  // tried. An empty list succeeds.
  ErrorCode RefreshLinks(const UIDList& links, bool16, bool16) override {
    for (int32 i = 0; i < links.Length(); ++i) {
      DocCmdArgs args;
      args.what = "update link";
      args.target = links.GetRef(i);
      const ErrorCode result = ProcessDocCommand(kUpdateLinkCmdBoss, args, UIDList(args.target));
      if (result != kSuccess) return result;
    }
    return kSuccess;
  }
};

// ---- Selection --------------------------------------------------------------------------------

Boss* SelectionBoss(bool concrete) {
  Application* app = App();
  ObjectModel* model = CurrentObjectModel();
  if (!app || !model) return nullptr;
  // A reference to the application's pointer, so that the assignment below stores the new boss in
  // the application. With a plain copy a new boss would be made on each call.
  Boss*& boss = concrete ? app->layoutSelection : app->abstractSelection;
  // Made on first use and kept, so suites and observers attached to the selection stay on the same
  // object from call to call.
  if (!boss) boss = model->NewOwnedBoss(concrete ? kLayoutSelectionBoss : kAbstractSelectionBoss);
  return boss;
}

// Observers attach to the abstract selection, so changes of page items and of text are both
// announced on its subject.
void NotifySelection() {
  if (Boss* boss = SelectionBoss(false)) {
    IPMUnknown* subject = boss->QueryInterface(kSubjectIID);
    if (subject) {
      static_cast<ISubject*>(subject)->ModelChange(kSelectionChange, kSelectionProtocol);
      // Gives back the reference that QueryInterface added.
      subject->Release();
    }
  }
}

class SelectionUtilsImpl : public CPMUnknown<ISelectionUtils> {
 public:
  using CPMUnknown::CPMUnknown;
  // Answers from the abstract selection, with a reference that the caller has to release.
  // GetActiveSelection is the exception and returns a borrowed pointer.
  IPMUnknown* QuerySuite(PMIID suiteIID) const override {
    Boss* boss = SelectionBoss(false);
    return boss ? boss->QueryInterface(suiteIID) : nullptr;
  }
  ISelectionManager* GetActiveSelection() const override {
    IPMUnknown* manager = QuerySuite(kSelectionManagerIID);
    if (manager) manager->Release();  // the application keeps the selection
    return static_cast<ISelectionManager*>(manager);
  }
};

class SelectionManagerImpl : public CPMUnknown<ISelectionManager> {
 public:
  using CPMUnknown::CPMUnknown;
  void DeselectAll() override {
    Application* app = App();
    if (!app) return;
    // Page items and the text cursor are separate parts of the selection, and both are dropped.
    // The text position and length keep their values but mean nothing without a story.
    app->selection.clear();
    app->textStory = kInvalidUIDRef;
    NotifySelection();
  }
  // A suite is available when both the abstract and the concrete selection have it and a document
  // is in front. One of the two lacking it is enough for kFalse.
  bool16 IsSuiteAvailable(PMIID suiteIID) const override {
    Application* app = App();
    if (!app || !app->front) return kFalse;
    for (bool concrete : {false, true}) {
      Boss* boss = SelectionBoss(concrete);
      IPMUnknown* suite = boss ? boss->QueryInterface(suiteIID) : nullptr;
      if (!suite) return kFalse;
      // The query was just a test for presence, so its reference is given back at once.
      suite->Release();
    }
    return kTrue;
  }
};

class LayoutSelectionSuiteImpl : public CPMUnknown<ILayoutSelectionSuite> {
 public:
  using CPMUnknown::CPMUnknown;
  // With A and B selected and B and C passed, kReplace leaves B, C and kRemove leaves A. Another
  // action adds, which gives A, B, C.
  void SelectPageItems(const UIDList& items, int32 action, int32 scrollMode) override {
    Application* app = App();
    // The selection stores bare UIDs, which mean something only within one document. Items of a
    // document that is not in front are ignored, without a notification.
    if (!app || !app->front || items.GetDataBase() != app->front->db.get()) return;
    if (action == kReplace) app->selection.clear();
    for (int32 i = 0; i < items.Length(); ++i) {
      const UID uid = items[i];
      // Looked up afresh for each item, because push_back and erase invalidate earlier iterators.
      // It also keeps an item passed twice from being selected twice.
      auto at = std::find(app->selection.begin(), app->selection.end(), uid);
      if (action == kRemove) {
        if (at != app->selection.end()) app->selection.erase(at);
      } else if (at == app->selection.end() && IsPageItem(app->front->model->Get(uid))) {
        app->selection.push_back(uid);
      }
    }
    app->lastScrollMode = scrollMode;
    // Sent once after the whole list is handled, so observers do not see the half-built selection.
    NotifySelection();
  }
  int32 GetLastScrollMode() const override { return App() ? App()->lastScrollMode : 0; }
};

class ConcreteSuitesImpl : public CPMUnknown<IConcreteSuites> {
 public:
  using CPMUnknown::CPMUnknown;
  K2Vector<IPMUnknown*> QueryConcreteSuites(PMIID suiteIID) const override {
    K2Vector<IPMUnknown*> suites;
    Application* app = App();
    if (!app || !app->front) return suites;  // no layout in front: no concrete selection
    // The returned suite still carries the reference from QueryInterface, which nothing here gives
    // back, so the caller has to release it.
    if (Boss* boss = SelectionBoss(true))
      if (IPMUnknown* suite = boss->QueryInterface(suiteIID)) suites.push_back(suite);
    return suites;
  }
};

class SelectedItemsImpl : public CPMUnknown<ISelectedItems> {
 public:
  using CPMUnknown::CPMUnknown;
  UIDList GetItems(int32, int32) const override {
    Application* app = App();
    if (!app || !app->front) return UIDList();
    UIDList items(app->front->db.get());
    // Checks the stored UIDs against the model on each call, so an item deleted since it was
    // selected is left out of the answer, though its UID stays in the stored selection.
    for (UID uid : app->selection)
      if (IsPageItem(app->front->model->Get(uid))) items.Append(uid);
    return items;
  }
};

class TextSelectionImpl : public CPMUnknown<ITextSelection> {
 public:
  using CPMUnknown::CPMUnknown;
  UIDRef GetStory() const override {
    Application* app = App();
    const Model* m = app ? ModelOf(app->textStory) : nullptr;
    const Node* s = m ? m->Get(app->textStory.GetUID()) : nullptr;
    return s && s->kind == NodeKind::kStory ? app->textStory : kInvalidUIDRef;  // a deleted story: none
  }
  // Position and length are returned as stored, without the check that GetStory makes, so they
  // mean something only while GetStory gives a valid story.
  int32 GetPosition() const override { return App() ? App()->textPosition : 0; }
  int32 GetLength() const override { return App() ? App()->textLength : 0; }
  void SetTextSelection(const UIDRef& story, int32 position, int32 length) override {
    Application* app = App();
    const Model* m = ModelOf(story);
    const Node* s = m ? m->Get(story.GetUID()) : nullptr;
    // An invalid story leaves the old selection in place and sends no notification.
    if (!app || !s || s->kind != NodeKind::kStory) return;
    const int32 size = static_cast<int32>(s->content->text.size());
    app->textStory = story;
    // The last character of the story stays outside the selection. In a text of 10 characters,
    // position 12 becomes 9. The text must not be empty, since std::clamp needs its upper bound to
    // be at least 0.
    app->textPosition = std::clamp(position, 0, size - 1);
    // Uses the position already clamped, so it has to come second. With 10 characters, position 7
    // and length 5, the length becomes 2.
    app->textLength = std::clamp(length, 0, size - 1 - app->textPosition);
    NotifySelection();
  }
};

}  // namespace

// Update in place: the file is read again (its natural size may have changed).
void DoUpdateLink(ICommand*, DocCmdArgs& a, const UIDList&) {
  Model* m = ModelOf(a.target);
  Node* l = m ? m->Get(a.target.GetUID()) : nullptr;
  double w = 0, h = 0;
  // ImageSize comes last, so it runs just for a real link. It also fills in w and h, and a file it
  // cannot read fails the command before anything has changed.
  if (!l || l->kind != NodeKind::kLink || !ImageSize(Utf8(l->linked->file), &w, &h))
    return ErrorUtils::PMSetGlobalErrorCode(kFailure);
  // A link whose image is gone is still refreshed, and just the bounds are skipped.
  if (Node* image = m->Get(l->linked->image)) image->item->bounds = PMRect(0, 0, w, h);
  l->linked->state = 1;
  ++l->linked->refreshCount;
  m->Touch();
  // Tells the caller of this function which object changed and under which interface, so the
  // notification can go to the link.
  a.changed.push_back(a.target.GetUID());
  a.changedProtocol = kLinkIID;
}

// Relink: the link and its image point at the file of the URI ("file://" and a path).
void DoRelink(ICommand*, DocCmdArgs& a, const UIDList&) {
  Model* m = ModelOf(a.target);
  Node* l = m ? m->Get(a.target.GetUID()) : nullptr;
  const std::u16string prefix = u"file://";
  double w = 0, h = 0;
  // Compares just the first seven characters with the prefix. A text shorter than that compares as
  // different and is refused, so the substr below stays in range.
  if (!l || l->kind != NodeKind::kLink || a.text.compare(0, prefix.size(), prefix) != 0)
    return ErrorUtils::PMSetGlobalErrorCode(kFailure);
  const std::u16string path = a.text.substr(prefix.size());
  // The new file has to be readable as an image before the link is touched, so a failed relink
  // keeps the old file and URI.
  if (!ImageSize(Utf8(path), &w, &h)) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
  l->linked->file = path;
  l->linked->uri = a.text;
  // Links are looked up by URI in QueryResources, so the model is told right after a URI has
  // changed.
  NoteLinksChanged(*m);
  l->linked->state = 1;
  // The image keeps its own copy of the path, and ImageItemImpl reads that copy. Changing the link
  // alone would leave the image naming the old file.
  if (Node* image = m->Get(l->linked->image)) {
    image->linked->file = path;
    image->item->bounds = PMRect(0, 0, w, h);
  }
  m->Touch();
  a.changed.push_back(a.target.GetUID());
  a.changedProtocol = kLinkIID;
}

// Relate: the earlier image's link (target) is pointed at the resource of the new image's link
// (other), so that both placements show the same file.
void DoRelateLink(ICommand*, DocCmdArgs& a, const UIDList&) {
  Model* m = ModelOf(a.target);
  // Target and other are images here, unlike in the update and relink functions, where the target
  // is the link. The links are reached through the images below.
  Node* earlier = m ? m->Get(a.target.GetUID()) : nullptr;
  const Node* newer = m ? m->Get(a.other.GetUID()) : nullptr;
  Node* earlierLink = earlier && earlier->kind == NodeKind::kImage ? m->Get(earlier->linked->link) : nullptr;
  const Node* newerLink = newer && newer->kind == NodeKind::kImage ? m->Get(newer->linked->link) : nullptr;
  // Both UIDs were looked up in the target's model, so the databases must match: the same number
  // in another document would name an unrelated object.
  if (!earlierLink || !newerLink || a.target.GetDataBase() != a.other.GetDataBase())
    return ErrorUtils::PMSetGlobalErrorCode(kFailure);
  // The two links stay separate objects and just share a file and URI, so a query by that URI
  // finds both.
  earlierLink->linked->file = newerLink->linked->file;
  earlierLink->linked->uri = newerLink->linked->uri;
  NoteLinksChanged(*m);
  earlierLink->linked->state = newerLink->linked->state;
  earlier->linked->file = newer->linked->file;
  m->Touch();
  // The link is reported as changed, not the image that was the command's target.
  a.changed.push_back(earlier->linked->link);
  a.changedProtocol = kLinkIID;
}

// The standard swatches a document lacks by name, each made at its place among them at the front
// of the list (all four for a new document).
void AddDefaultSwatches(Model& m) {
  // The order of this table is the order the swatches take in the list, so moving a row changes
  // what new documents show.
  const struct {
    const char16_t* name;
    int32 space;
    std::vector<double> components;
  } defaults[] = {{u"None", 0, {}}, {u"Paper", 6, {0, 0, 0, 0}}, {u"Black", 6, {0, 0, 0, 1}},
                  {u"Registration", 6, {1, 1, 1, 1}}};
  // Advances just when a swatch is made. A new document gets the four at 0 to 3, in the order of
  // the table, ahead of whatever else the list holds.
  size_t at = 0;
  for (const auto& d : defaults) {
    // A swatch of that name is kept whatever its colour, so calling this a second time adds
    // nothing.
    if (m.FirstNamedIn(m.swatches, d.name) != kInvalidUID) continue;
    const UID uid = m.New(kSwatchBoss, NodeKind::kSwatch);
    Node* n = m.Get(uid);
    if (!n) return;
    n->parent = m.root;
    m.SetName(uid, d.name);
    n->resource->space = d.space;
    n->resource->components = d.components;
    m.swatches.insert(m.swatches.begin() + static_cast<std::ptrdiff_t>(at++), uid);
  }
}

// The classes above are local to this source, so this table is how they are reached from outside.
// A new implementation needs a line here that pairs it with its number.
void RegisterResourceImpls(Registrar& r) {
  r.Impl<ColorDataImpl>(kColorDataImpl);
  r.Impl<StringDataImpl>(kStringDataImpl);
  r.Impl<SwatchListImpl>(kSwatchListImpl);
  r.Impl<MillimetreUnitImpl>(kUnitImpl);
  r.Impl<PointUnitImpl>(kPointUnitImpl);
  r.Impl<MeasurementSystemImpl>(kMeasurementSystemImpl);
  r.Impl<ImageItemImpl>(kImageItemImpl);
  r.Impl<LinkObjectImpl>(kLinkObjectImpl);
  r.Impl<LinkImpl>(kLinkImpl);
  r.Impl<LinkManagerImpl>(kLinkManagerImpl);
  r.Impl<URIUtilsImpl>(kURIUtilsImpl);
  r.Impl<LinkUtilsImpl>(kLinkUtilsImpl);
  r.Impl<LinkRelinkUtilsImpl>(kLinkRelinkUtilsImpl);
  r.Impl<SelectionUtilsImpl>(kSelectionUtilsImpl);
  r.Impl<SelectionManagerImpl>(kSelectionManagerImpl);
  r.Impl<LayoutSelectionSuiteImpl>(kLayoutSelectionSuiteImpl);
  r.Impl<ConcreteSuitesImpl>(kConcreteSuitesImpl);
  r.Impl<SelectedItemsImpl>(kSelectedItemsImpl);
  r.Impl<TextSelectionImpl>(kTextSelectionImpl);
  r.Impl<NewColorCmd>(kNewColorCmdImpl);
  r.Impl<EditSwatchCmd>(kEditSwatchCmdImpl);
  r.Impl<AddSwatchesCmd>(kAddSwatchesCmdImpl);
}

}  // namespace host::doc
