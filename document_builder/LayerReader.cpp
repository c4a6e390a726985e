/*
 * Makes the document's layers from Layers elements and applies print, visibility and lock
 * settings. Making runs in two steps: Layer elements with a usable Z-Index are first collected in
 * a list and sorted, then each is found or created in descending order and its printable state
 * set. A separate path takes single Layer elements and changes visibility and locking on layers
 * the document already has, looked up by name; it makes none. Unreadable values do not stop the
 * reading: a fallback is used, and a message is added where the caller supplied a reports vector.
 */
#include "document_builder/LayerReader.h"

#include <algorithm>

#include "CmdUtils.h"
#include "HostIds.h"
#include "ICommand.h"
#include "IDocumentCommands.h"
#include "ILayer.h"
#include "InterfacePtr.h"
#include "document_helpers/XmlHelpers.h"
#include "page_builder/PublishNumbers.h"
#include "document_helpers/LayerHelpers.h"
#include "document_helpers/StringHelpers.h"
#include "plugin_frame/HostProduct.h"

namespace {

// The texts of a Layer's children; a child that is absent reads as "" (of two, the later counts).
struct LayerTexts {
  PMString name, visible, locked, printable;
  // hasPrintable lets ReadLayer tell an absent Printable, which leaves the layer printing, from
  // one that is there but has an empty text.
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

// A True/False child of a Layer by the one rule for flags (ReadFlagText); a text that is neither
// word gives otherwise and is reported into reports (when given), naming the layer, the child and
// the text, and what the layer has instead (used).
bool LayerFlag(const LayerTexts& texts, const char* child, const PMString& text, bool otherwise, const char* used,
               std::vector<PMString>* reports) {
  bool other = false;
  const bool on = ReadFlagText(WideString(text), otherwise, FlagWords::kAnyCase, &other);
  if (other && reports) {
    PMString layer("Layer \"", kFalse);
    layer.Append(texts.name);
    layer.Append(PMString("\"", kFalse));
    // The used words only fill the message, so a caller must keep them in step with otherwise:
    // false for Visible goes with "the layer is hidden".
    reports->push_back(FlagErrorMessage(WideString(layer), child, WideString(text), PMString(used, kFalse)));
  }
  return on;
}

// Hosts whose feature set ties "IA:" layers to the SWF export.
bool TiesInteractiveLayersToSwf() { return IsHostProduct(HostProduct::kLayoutServer); }

}  // namespace

// The list is not emptied here, so entries already in it are sorted and read again together with
// the new ones.
void ReadLayersElement(LayerOrderList& list, const UIDRef& document, const XMLReference& element,
                       std::vector<PMString>* reports) {
  // Children are handed on whatever their tag; one without a Z-Index child adds nothing to the
  // list.
  ForEachChild(element, [&](const XMLReference& child) { OrderLayersByZIndex(list, document, child, reports); });
  std::sort(list.begin(), list.end());
  // Read from a copy: ReadLayer is handed the list, which stays as it is meanwhile.
  const LayerOrderList ordered = list;
  // The sort is ascending and this walk goes backwards: Z-Index values 2, 0 and 5 are sorted to 0,
  // 2, 5 and read as 5, 2, 0.
  for (auto entry = ordered.rbegin(); entry != ordered.rend(); ++entry)
    ReadLayer(list, document, entry->second, reports);
}

void ReadLayers(LayerOrderList& list, const UIDRef& document, const XMLReference& element) {
  ForEachTagged(element, WideString("Layers"),
                [&](const XMLReference& layers) { ReadLayersElement(list, document, layers); });
}

// Appends the layer with its Z-Index to the list, or leaves it out when that number is missing or
// negative. The caller sorts afterwards, since entries arrive in document order.
void OrderLayersByZIndex(LayerOrderList& list, const UIDRef& document, const XMLReference& layerElement,
                         std::vector<PMString>* reports) {
  InterfacePtr<IIDXMLElement> xml(layerElement.Instantiate());
  if (!xml) return;
  // Called only when a message is needed, so that a layer in order does not have its children read
  // for its name.
  const auto named = [&layerElement] {
    PMString layer("Layer \"", kFalse);
    layer.Append(ReadLayerTexts(layerElement).name);
    layer.Append(PMString("\"", kFalse));
    return layer;
  };
  WideString text;
  bool found = false;
  // The first Z-Index child counts and ends the search, unlike the texts in LayerTexts, where a
  // later child replaces an earlier one.
  for (int32 i = 0; i < xml->GetChildCount() && !found; ++i) {
    const XMLReference child = xml->GetNthChild(i);
    if (TagOf(child) != WideString("Z-Index")) continue;
    text = WideString(GetXmlElementText(child));
    found = true;
  }
  // The start value -1 stands for no Z-Index and fails the test below. Once one is found the start
  // becomes 0, so a Z-Index of 3 is listed at 3, while -2 is not listed.
  PMReal z = -1.0;
  if (found) {
    z = 0.0;
    if (ReadNumberText(text, NumberKind::kWholeNumber, kFalse, z) == NumberRead::kRefused && reports)
      reports->push_back(RefusedNumberMessage(WideString(named()), "Z-Index", text, NumberKind::kWholeNumber,
                                              "the layer is ordered at Z-Index 0"));
    if (z >= 0) {
      list.emplace_back(static_cast<int32>(double(z)), layerElement);
      return;
    }
  }
  // Not ordered, the layer is not made: a name the document lacks is an error.
  const PMString name = ReadLayerTexts(layerElement).name;
  InterfacePtr<ILayerList> layers(document, kLayerListIID);
  // A layer the document already has is left as it is without a message, and a nameless one is
  // passed over, as ReadLayer would do.
  if (!reports || name.IsEmpty() || !layers || layers->FindByName(name) != kInvalidUID) return;
  PMString message = named();
  message.Append(PMString(found ? " has a negative Z-Index; the document lacks the layer, and its Layers element "
                                  "does not make it"
                                : " has no Z-Index; the document lacks the layer, and its Layers element does not "
                                  "make it",
                          kFalse));
  reports->push_back(message);
}

// Finds or creates one layer by name, then sets its printable state in a separate step, because
// FindOrCreateLayer takes only visibility and locking. An empty name makes no layer.
void ReadLayer(LayerOrderList& list, const UIDRef& document, const XMLReference& layerElement,
               std::vector<PMString>* reports) {
  const LayerTexts texts = ReadLayerTexts(layerElement);
  if (texts.name.IsEmpty()) return;
  // Visible and Locked are reported where every Layer element sets them (ReadLayerSettings).
  const bool16 visible = ReadFlagText(WideString(texts.visible), true) ? kTrue : kFalse;
  const bool16 locked = ReadFlagText(WideString(texts.locked), false) ? kTrue : kFalse;
  // An absent Printable gives a printing layer without asking LayerFlag; one that is neither True
  // nor False gives a layer that does not print, and a report.
  const bool16 printable =
      !texts.hasPrintable || LayerFlag(texts, "Printable", texts.printable, false, "the layer does not print", reports)
          ? kTrue
          : kFalse;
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
    // Both sides are compared with kFalse first, so that two different nonzero values count as
    // equal. A layer already in the wanted state gets no command.
    if ((documentLayer->IsPrintable() != kFalse) == (printable != kFalse)) continue;
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kLayerPrintableCmdBoss));
    InterfacePtr<IBoolData> data(command, kBoolDataIID);
    if (!command || !data) return;
    // The value and the item list must be set before ProcessCommand, which carries the command out
    // with what it holds then.
    data->Set(printable);
    command->SetItemList(UIDList(layer));
    CmdUtils::ProcessCommand(command);
  }
}

// Both flags are read before the layer is looked up, so a bad text is reported even when the
// document lacks the layer. The fallback for Visible is false here, but true in ReadLayer.
void ReadLayerSettings(const UIDRef& document, const XMLReference& element, int16 swfFlag,
                       std::vector<PMString>* reports) {
  const LayerTexts texts = ReadLayerTexts(element);
  bool16 visible = LayerFlag(texts, "Visible", texts.visible, false, "the layer is hidden", reports) ? kTrue : kFalse;
  const bool16 locked = LayerFlag(texts, "Locked", texts.locked, false, "the layer is not locked", reports) ? kTrue : kFalse;
  // On that host swfFlag replaces whatever Visible said, for a name holding "IA:" at any position,
  // not just at its start. Locked is not affected.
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
