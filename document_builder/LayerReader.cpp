#include "document_builder/LayerReader.h"

#include <algorithm>

#include "CmdUtils.h"
#include "HostIds.h"
#include "ICommand.h"
#include "IDocumentCommands.h"
#include "ILayer.h"
#include "InterfacePtr.h"
#include "WLocaleSetting.h"
#include "base/XmlHelpers.h"
#include "base/LayerHelpers.h"
#include "base/StringHelpers.h"

namespace {

// The texts of a Layer's children; a child that is absent reads as "" (of two, the later counts).
struct LayerTexts {
  PMString name, visible, locked, printable;
  bool hasVisible = false, hasPrintable = false;
};

LayerTexts ReadLayerTexts(const XMLReference& layerElement) {
  LayerTexts texts;
  ForEachChild(layerElement, [&](const XMLReference& child) {
    const WideString tag = TagOf(child);
    if (tag == WideString("Name")) {
      texts.name = GetXmlElementText(child);
    } else if (tag == WideString("Visible")) {
      texts.visible = GetXmlElementText(child);
      texts.hasVisible = true;
    } else if (tag == WideString("Locked")) {
      texts.locked = GetXmlElementText(child);
    } else if (tag == WideString("Printable")) {
      texts.printable = GetXmlElementText(child);
      texts.hasPrintable = true;
    }
  });
  return texts;
}

bool Says(const PMString& text, const char* word) {
  return EqualWideStrings(WideString(text), WideString(word), kFalse) != kFalse;
}

// Hosts whose feature set ties "IA:" layers to the SWF export.
bool TiesInteractiveLayersToSwf() {
  const uint16 product = static_cast<uint16>(WLocaleSetting::GetLocale().GetFeatureSetId() >> 8);
  return product == 0xFF || product == 0x04;
}

}  // namespace

void ReadLayersElement(LayerOrderList& list, const UIDRef& document, const XMLReference& element) {
  ForEachChild(element, [&](const XMLReference& child) { OrderLayersByZIndex(list, document, child); });
  std::sort(list.begin(), list.end());
  // Read from a copy: ReadLayer is handed the list, which stays as it is meanwhile.
  const LayerOrderList ordered = list;
  for (auto entry = ordered.rbegin(); entry != ordered.rend(); ++entry) ReadLayer(list, document, entry->second);
}

void ReadLayers(LayerOrderList& list, const UIDRef& document, const XMLReference& element) {
  ForEachTagged(element, WideString("Layers"),
                [&](const XMLReference& layers) { ReadLayersElement(list, document, layers); });
}

void OrderLayersByZIndex(LayerOrderList& list, const UIDRef&, const XMLReference& layerElement) {
  InterfacePtr<IIDXMLElement> xml(layerElement.Instantiate());
  if (!xml) return;
  for (int32 i = 0; i < xml->GetChildCount(); ++i) {
    const XMLReference child = xml->GetNthChild(i);
    if (TagOf(child) != WideString("Z-Index")) continue;
    const int32 z = GetXmlElementText(child).GetAsNumber();
    if (z >= 0) list.emplace_back(z, layerElement);
    return;
  }
}

void ReadLayer(LayerOrderList& list, const UIDRef& document, const XMLReference& layerElement) {
  const LayerTexts texts = ReadLayerTexts(layerElement);
  if (texts.name.IsEmpty()) return;
  const bool16 visible = texts.hasVisible && Says(texts.visible, "False") ? kFalse : kTrue;
  const bool16 locked = Says(texts.locked, "True") ? kTrue : kFalse;
  const bool16 printable = !texts.hasPrintable || Says(texts.printable, "True") ? kTrue : kFalse;
  const UID layer = FindOrCreateLayer(document, texts.name, visible, locked);
  if (layer == kInvalidUID) return;
  UIDList layers(document.GetDataBase());
  layers.Append(layer);
  SetLayersPrintable(list, layers, printable);
}

void SetLayersPrintable(LayerOrderList&, const UIDList& layers, bool16 printable) {
  for (int32 i = 0; i < layers.Length(); ++i) {
    const UIDRef layer = layers.GetRef(i);
    InterfacePtr<IDocumentLayer> documentLayer(layer, kDocumentLayerIID);
    if (!documentLayer) return;
    if ((documentLayer->IsPrintable() != kFalse) == (printable != kFalse)) continue;
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kLayerPrintableCmdBoss));
    InterfacePtr<IBoolData> data(command, kBoolDataIID);
    if (!command || !data) return;
    data->Set(printable);
    command->SetItemList(UIDList(layer));
    CmdUtils::ProcessCommand(command);
  }
}

void ReadLayerSettings(const UIDRef& document, const XMLReference& element, int16 swfFlag) {
  const LayerTexts texts = ReadLayerTexts(element);
  bool16 visible = Says(texts.visible, "True") ? kTrue : kFalse;
  const bool16 locked = Says(texts.locked, "True") ? kTrue : kFalse;
  if (TiesInteractiveLayersToSwf() && texts.name.IndexOf(PMString("IA:")) >= 0) visible = swfFlag != 0 ? kTrue : kFalse;
  InterfacePtr<ILayerList> layers(document, kLayerListIID);
  if (!layers) return;
  const UID layer = layers->FindByName(texts.name);
  if (layer == kInvalidUID) return;
  SetLayerVisible(document, layer, visible);
  SetLayerLocked(document, layer, locked);
}

void ReadLayerElement(const UIDRef& document, const XMLReference& element, int16 swfFlag) {
  ForEachTagged(element, WideString("Layer"), [&](const XMLReference& layer) { ReadLayerSettings(document, layer, swfFlag); });
}
