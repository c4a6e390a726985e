/*
 * Reads Swatch elements and creates or recolours process swatches in the document's workspace.
 * ReadSwatch descends to each Swatch, looks its Name up in the swatch list and passes it to
 * CreateColor or UpdateColor. Both take their numbers from ReadSwatchValues, which checks the mode
 * and the components and marks the result unusable rather than hand on part of a colour. Creating
 * goes through the host's swatch utility, updating through an edit command. The values keep the
 * scale of the XML until that last step, where they are divided down to the range 0 to 1.
 */
#include "document_builder/SwatchReader.h"

#include <iterator>

#include "CmdUtils.h"
#include "HostIds.h"
#include "ICommand.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "ISwatchUtils.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "document_helpers/XmlHelpers.h"
#include "page_builder/PublishNumbers.h"
#include "document_helpers/StringHelpers.h"
#include "document_helpers/XmlHelpers.h"
#include "document_helpers/StringHelpers.h"

namespace {

// What a Swatch element's children say: its mode text and its components (RGB 0 to 255, CMYK 0
// to 100). A component the element lacks reads as 0; of two, the later counts. usable is false
// when the mode is neither RGB nor CMYK (any case) or one of its components is no number of its
// range; each such text is reported, when reports are given, naming the swatch.
struct SwatchValues {
  // Kept as written in the element; IsMode does the comparing.
  WideString mode;
  double red = 0, green = 0, blue = 0;
  double cyan = 0, magenta = 0, yellow = 0, key = 0;
  // Starts true, and one refusal turns it false for good. Both callers test it before they use any
  // component.
  bool usable = true;
};

// One row ties an element's tag to its field and its mode. ReadSwatchValues uses the row's index
// for the collected text too, so texts and rows must stay in step.
const struct {
  const char* element;
  double SwatchValues::*component;
  bool rgb;
} kComponents[] = {{"Red", &SwatchValues::red, true},         {"Green", &SwatchValues::green, true},
                   {"Blue", &SwatchValues::blue, true},       {"Cyan", &SwatchValues::cyan, false},
                   {"Magenta", &SwatchValues::magenta, false}, {"Yellow", &SwatchValues::yellow, false},
                   {"Key", &SwatchValues::key, false}};

// Here "rgb" and "RGB" are the same mode, whereas the element tags are compared with plain
// equality.
bool IsMode(const WideString& text, const char* mode) { return EqualWideStrings(text, WideString(mode), kFalse) != kFalse; }
bool IsMode(const SwatchValues& values, const char* mode) { return IsMode(values.mode, mode); }

// The text passed as unused ends each message and tells what becomes of the swatch, which only the
// caller knows.
SwatchValues ReadSwatchValues(const XMLReference& swatchElement, const char* unused, std::vector<PMString>* reports) {
  SwatchValues values;
  // The texts are collected first and checked after the loop, because Mode may follow the
  // components in the XML and decides which of them count.
  WideString texts[std::size(kComponents)];
  ForEachChild(swatchElement, [&](const XMLReference& child) {
    const WideString tag = TagOf(child);
    if (tag == WideString("Mode")) {
      values.mode = WideString(GetXmlElementText(child));
      return;
    }
    for (size_t i = 0; i < std::size(kComponents); ++i)
      if (tag == WideString(kComponents[i].element)) texts[i] = WideString(GetXmlElementText(child));
  });
  PMString swatch("Swatch \"", kFalse);
  swatch.Append(PMString(ReadElementAttribute(swatchElement, "Name").value));
  swatch.Append(PMString("\"", kFalse));
  const bool rgb = IsMode(values.mode, "RGB");
  if (!rgb && !IsMode(values.mode, "CMYK")) {
    values.usable = false;
    if (reports) {
      PMString message = swatch;
      message.Append(PMString(" Mode=\"", kFalse));
      message.Append(PMString(values.mode));
      message.Append(PMString("\" is neither RGB nor CMYK; ", kFalse));
      message.Append(PMString(unused, kFalse));
      reports->push_back(message);
    }
    // A wrong mode ends the reading here, so it gives a single message and no component is
    // checked.
    return values;
  }
  for (size_t i = 0; i < std::size(kComponents); ++i) {
    // Components of the other mode are neither checked nor reported: a faulty Cyan does not stop
    // an RGB swatch.
    if (kComponents[i].rgb != rgb) continue;
    PMReal value = 0.0;
    const NumberKind kind = rgb ? NumberKind::kRgbComponent : NumberKind::kPercentage;
    if (ReadNumberText(texts[i], kind, kFalse, value) == NumberRead::kRefused) {
      // The loop goes on after a refusal, so that all bad components of the swatch are reported in
      // one run.
      values.usable = false;
      if (reports)
        reports->push_back(RefusedNumberMessage(WideString(swatch), kComponents[i].element, texts[i], kind, unused));
    }
    values.*(kComponents[i].component) = value;
  }
  return values;
}

UIDRef WorkspaceOf(const UIDRef& document) {
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  return doc ? doc->GetDocWorkSpace() : UIDRef();
}

}  // namespace

void ReadColors(const UIDRef& document, const XMLReference& element, std::vector<PMString>* reports) {
  ForEachTagged(element, WideString("Colors"),
                [&](const XMLReference& colors) { ReadColorsElement(document, colors, reports); });
}

void ReadColorsElement(const UIDRef& document, const XMLReference& colors, std::vector<PMString>* reports) {
  ForEachChild(colors, [&](const XMLReference& child) { ReadSwatch(document, child, reports); });
}

void ReadSwatch(const UIDRef& document, const XMLReference& element, std::vector<PMString>* reports) {
  // Other tags are only descended through. A Swatch ends the descent, so one nested inside it is
  // not read.
  if (TagOf(element) != WideString("Swatch")) {
    ForEachChild(element, [&](const XMLReference& child) { ReadSwatch(document, child, reports); });
    return;
  }
  InterfacePtr<ISwatchList> swatches(WorkspaceOf(document), kSwatchListIID);
  const ElementAttribute name = ReadElementAttribute(element, "Name");
  if (!swatches || !name.present) return;
  // Earlier swatches have been handled by now, so a repeated name leads to an update of the swatch
  // made before.
  const UID existing = swatches->FindSwatch(PMString(name.value));
  if (existing == kInvalidUID)
    CreateColor(document, element, reports);
  else
    UpdateColor(document, UIDRef(document.GetDataBase(), existing), element, reports);
}

// Does not look for a swatch of the same name; ReadSwatch does that before it calls.
void CreateColor(const UIDRef& document, const XMLReference& swatchElement, std::vector<PMString>* reports) {
  const UIDRef workspace = WorkspaceOf(document);
  InterfacePtr<ISwatchUtils> utils(UtilsBoss::QueryUtils<ISwatchUtils>());
  const ElementAttribute name = ReadElementAttribute(swatchElement, "Name");
  // These checks come before the values are read, so an element without Name, or a document
  // without a workspace, leaves nothing in the reports.
  if (!workspace.IsValid() || !utils || !name.present) return;
  const SwatchValues v = ReadSwatchValues(swatchElement, "the swatch is not made", reports);
  if (!v.usable) return;
  // Red 255, Green 128, Blue 0 become 1, about 0.502 and 0. CMYK values are percentages, so Cyan
  // 50 becomes 0.5.
  if (IsMode(v, "RGB"))
    utils->CreateProcessRGBSwatch(workspace, PMString(name.value), v.red / 255, v.green / 255, v.blue / 255);
  else if (IsMode(v, "CMYK"))
    utils->CreateProcessCMYKSwatch(workspace, PMString(name.value), v.cyan / 100, v.magenta / 100, v.yellow / 100,
                                   v.key / 100);
}

// Changes the given swatch without searching for it. Every check is done before the command is
// made, so a refused element leaves the swatch as it was.
void UpdateColor(const UIDRef& document, const UIDRef& swatch, const XMLReference& swatchElement,
                 std::vector<PMString>* reports) {
  InterfacePtr<ISwatchRenderingData> rendering(swatch, kSwatchRenderingDataIID);
  if (!rendering || !rendering->CanBeEdited()) return;
  // Read from the swatch now and written into the edit command below, which has rendering data of
  // its own; without the copy the command would not carry the swatch's setting.
  const int16 setting = rendering->GetSetting();
  const UIDRef workspace = WorkspaceOf(document);
  InterfacePtr<ISwatchList> swatches(workspace, kSwatchListIID);
  const ElementAttribute name = ReadElementAttribute(swatchElement, "Name");
  if (!swatches || !name.present) return;
  const SwatchValues v = ReadSwatchValues(swatchElement, "the swatch keeps its colour", reports);
  if (!v.usable) return;
  // A mode the host has no colour space for would reach it as an RGB colour without components:
  // such a swatch keeps its colour.
  int32 space = 0;
  // The number and order of the components follow the space: three for RGB, four for CMYK with the
  // key last.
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
  // The swatch is the item here and the workspace goes into the UID data, the other way round from
  // EditStyle in StylesReader.cpp.
  edit->SetItemList(UIDList(swatch));
  list->Set(workspace);
  data->SetSetting(setting);
  // The name comes from the element. ReadSwatch found the swatch by this name; a caller that
  // passes another swatch hands the command a different name for it.
  data->Set(PMString(name.value));
  color->SetColorData(space, components);
  CmdUtils::ProcessCommand(edit);
}
