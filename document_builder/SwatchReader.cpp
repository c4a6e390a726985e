#include "document_builder/SwatchReader.h"

#include "CmdUtils.h"
#include "HostIds.h"
#include "ICommand.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "ISwatchUtils.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "base/XmlHelpers.h"
#include "base/StringHelpers.h"

namespace {

// What a Swatch element's children say: its mode text and its components as written (RGB 0 to
// 255, CMYK 0 to 100). A component the element lacks reads as 0; of two, the later counts.
struct SwatchValues {
  WideString mode;
  double red = 0, green = 0, blue = 0;
  double cyan = 0, magenta = 0, yellow = 0, key = 0;
};

const struct {
  const char* element;
  double SwatchValues::*component;
} kComponents[] = {{"Red", &SwatchValues::red},         {"Green", &SwatchValues::green},
                   {"Blue", &SwatchValues::blue},       {"Cyan", &SwatchValues::cyan},
                   {"Magenta", &SwatchValues::magenta}, {"Yellow", &SwatchValues::yellow},
                   {"Key", &SwatchValues::key}};

SwatchValues ReadSwatchValues(const XMLReference& swatchElement) {
  SwatchValues values;
  ForEachChild(swatchElement, [&](const XMLReference& child) {
    const WideString tag = TagOf(child);
    if (tag == WideString("Mode")) {
      values.mode = WideString(GetXmlElementText(child));
      return;
    }
    for (const auto& c : kComponents)
      if (tag == WideString(c.element)) values.*(c.component) = GetXmlElementText(child).GetAsDouble();
  });
  return values;
}

bool IsMode(const SwatchValues& values, const char* mode) {
  return EqualWideStrings(values.mode, WideString(mode), kFalse) != kFalse;
}

UIDRef WorkspaceOf(const UIDRef& document) {
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  return doc ? doc->GetDocWorkSpace() : UIDRef();
}

}  // namespace

void ReadColors(const UIDRef& document, const XMLReference& element) {
  ForEachTagged(element, WideString("Colors"), [&](const XMLReference& colors) { ReadColorsElement(document, colors); });
}

void ReadColorsElement(const UIDRef& document, const XMLReference& colors) {
  ForEachChild(colors, [&](const XMLReference& child) { ReadSwatch(document, child); });
}

void ReadSwatch(const UIDRef& document, const XMLReference& element) {
  if (TagOf(element) != WideString("Swatch")) {
    ForEachChild(element, [&](const XMLReference& child) { ReadSwatch(document, child); });
    return;
  }
  InterfacePtr<ISwatchList> swatches(WorkspaceOf(document), kSwatchListIID);
  const ElementAttribute name = ReadElementAttribute(element, "Name");
  if (!swatches || !name.present) return;
  const UID existing = swatches->FindSwatch(PMString(name.value));
  if (existing == kInvalidUID)
    CreateColor(document, element);
  else
    UpdateColor(document, UIDRef(document.GetDataBase(), existing), element);
}

void CreateColor(const UIDRef& document, const XMLReference& swatchElement) {
  const UIDRef workspace = WorkspaceOf(document);
  InterfacePtr<ISwatchUtils> utils(UtilsBoss::QueryUtils<ISwatchUtils>());
  const ElementAttribute name = ReadElementAttribute(swatchElement, "Name");
  if (!workspace.IsValid() || !utils || !name.present) return;
  const SwatchValues v = ReadSwatchValues(swatchElement);
  if (IsMode(v, "RGB"))
    utils->CreateProcessRGBSwatch(workspace, PMString(name.value), v.red / 255, v.green / 255, v.blue / 255);
  else if (IsMode(v, "CMYK"))
    utils->CreateProcessCMYKSwatch(workspace, PMString(name.value), v.cyan / 100, v.magenta / 100, v.yellow / 100,
                                   v.key / 100);
}

void UpdateColor(const UIDRef& document, const UIDRef& swatch, const XMLReference& swatchElement) {
  InterfacePtr<ISwatchRenderingData> rendering(swatch, kSwatchRenderingDataIID);
  if (!rendering || !rendering->CanBeEdited()) return;
  const int16 setting = rendering->GetSetting();
  const UIDRef workspace = WorkspaceOf(document);
  InterfacePtr<ISwatchList> swatches(workspace, kSwatchListIID);
  const ElementAttribute name = ReadElementAttribute(swatchElement, "Name");
  if (!swatches || !name.present) return;
  const SwatchValues v = ReadSwatchValues(swatchElement);
  // A mode the host has no colour space for would reach it as an RGB colour without components:
  // such a swatch keeps its colour.
  int32 space = 0;
  K2Vector<PMReal> components;
  if (IsMode(v, "RGB")) {
    space = IColorData::kRGB;
    components = {v.red / 255, v.green / 255, v.blue / 255};
  } else if (IsMode(v, "CMYK")) {
    space = IColorData::kCMYK;
    components = {v.cyan / 100, v.magenta / 100, v.yellow / 100, v.key / 100};
  } else {
    return;
  }
  InterfacePtr<ICommand> edit(CmdUtils::CreateCommand(kEditSwatchCmdBoss));
  InterfacePtr<IUIDData> list(edit, kUIDDataIID);
  InterfacePtr<ISwatchRenderingData> data(edit, kSwatchRenderingDataIID);
  InterfacePtr<IColorData> color(edit, kColorDataIID);
  if (!edit || !list || !data || !color) return;
  edit->SetItemList(UIDList(swatch));
  list->Set(workspace);
  data->SetSetting(setting);
  data->Set(PMString(name.value));
  color->SetColorData(space, components);
  CmdUtils::ProcessCommand(edit);
}
