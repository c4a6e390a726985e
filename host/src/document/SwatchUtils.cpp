// The swatch utility (named process swatches through the new-colour command) and a swatch's
// rendering data, which the edit-swatch command carries.
#include "CmdUtils.h"
#include "DocCommands.h"
#include "DocImpl.h"
#include "ICommand.h"
#include "IDocumentCommands.h"
#include "ISwatchUtils.h"
#include "StyleObjects.h"

namespace host::doc {

namespace {

// On a swatch: a view of the swatch (name and setting change through the edit-swatch command
// only); on the edit-swatch command: its own name and setting.
class SwatchRenderingDataImpl : public DocImpl<ISwatchRenderingData> {
 public:
  using DocImpl::DocImpl;
  // N() is the swatch's node and is null when the object sits on a command. On a swatch this call
  // therefore changes nothing and reports nothing; fName is written only for the command's copy.
  void Set(const PMString& text) override {
    if (!N()) fName = text;
  }
  PMString GetString() const override { return N() ? ToPM(N()->name) : fName; }
  // The data on a command can always be edited. On a swatch the answer comes from an exact
  // comparison with the two reserved names, so "none" in lower case would count as editable.
  bool16 CanBeEdited() const override {
    if (!N()) return kTrue;
    return N()->name != u"None" && N()->name != u"Registration" ? kTrue : kFalse;
  }
  int16 GetSetting() const override { return N() ? N()->resource->swatchSetting : fSetting; }
  void SetSetting(int16 setting) override {
    if (!N()) fSetting = setting;
  }

 private:
  PMString fName;
  int16 fSetting = 0;
};

// Both public methods only choose the colour space and put the components in its order; NewSwatch
// does the work through a command, so the model is not written here directly.
class SwatchUtilsImpl : public CPMUnknown<ISwatchUtils> {
 public:
  using CPMUnknown::CPMUnknown;
  UID CreateProcessRGBSwatch(const UIDRef& workspace, const PMString& name, PMReal red, PMReal green,
                             PMReal blue) override {
    return NewSwatch(workspace, name, IColorData::kRGB, {red, green, blue});
  }
  UID CreateProcessCMYKSwatch(const UIDRef& workspace, const PMString& name, PMReal cyan, PMReal magenta,
                              PMReal yellow, PMReal black) override {
    return NewSwatch(workspace, name, IColorData::kCMYK, {cyan, magenta, yellow, black});
  }

 private:
  // Returns kInvalidUID for an empty name, for a command lacking one of its data interfaces and
  // for a command that fails, so callers have one value to test.
  static UID NewSwatch(const UIDRef& workspace, const PMString& name, int32 space, const K2Vector<PMReal>& components) {
    if (name.IsEmpty()) return kInvalidUID;
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kNewColorCmdBoss));
    InterfacePtr<IUIDData> place(command, kUIDDataIID);
    InterfacePtr<IStringData> swatchName(command, kStringDataIID);
    InterfacePtr<IColorData> color(command, kColorDataIID);
    if (!command || !place || !swatchName || !color) return kInvalidUID;
    place->Set(workspace);
    swatchName->Set(name);
    color->SetColorData(space, components);
    // The new swatch's UID is read from the command's item list, which is filled only by
    // processing. A success with an empty list still counts as failure, because At(0) would have
    // nothing to return.
    if (CmdUtils::ProcessCommand(command) != kSuccess || command->GetItemList()->IsEmpty()) return kInvalidUID;
    return command->GetItemList()->At(0);
  }
};

}  // namespace

void RegisterSwatchUtilityImpls(Registrar& r) {
  r.Impl<SwatchUtilsImpl>(kSwatchUtilsImpl);
  r.Impl<SwatchRenderingDataImpl>(kSwatchRenderingDataImpl);
  auto b = [](PMIID iid, uint32 impl) { return InterfaceBinding{iid, ImplementationID(impl)}; };
  // Both classes are extended with AddInterfaces, which adds to what they already carry, instead
  // of being defined here.
  r.Model().AddInterfaces(kUtilsBoss, {b(kSwatchUtilsIID, kSwatchUtilsImpl)});
  r.Model().AddInterfaces(kSwatchBoss, {b(kSwatchRenderingDataIID, kSwatchRenderingDataImpl)});
}

}  // namespace host::doc
