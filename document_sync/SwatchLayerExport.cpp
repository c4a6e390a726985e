#include "document_sync/SwatchLayerExport.h"

#include "HostIds.h"
#include "IColor.h"
#include "IDocument.h"
#include "ILayer.h"
#include "InterfacePtr.h"
#include "document_sync/StoryExport.h"
#include "document_sync/XmlExport.h"

namespace {

constexpr int32 kRGBSpace = 5;
constexpr int32 kCMYKSpace = 6;

// A component from 0 to 1 scaled to full (255 or 100) as it is, fraction included: the reader
// divides by full again, so a component between two whole steps comes back, not rounded to one.
WideString Scaled(PMReal component, double full) { return RealToWideString(PMReal(double(component) * full)); }

void Child(WideString& xml, const char* name, const WideString& text) {
  xml.Append(WideString("<")).Append(WideString(name)).Append(WideString(">"));
  xml.Append(text);
  xml.Append(WideString("</")).Append(WideString(name)).Append(WideString(">"));
}

}  // namespace

WideString ExportColors(const UIDRef& document) {
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  if (!doc) return WideString();
  InterfacePtr<ISwatchList> swatches(doc->GetDocWorkSpace(), kSwatchListIID);
  if (!swatches) return WideString();
  WideString xml("<Colors>");
  for (int32 i = 0; i < swatches->GetSwatchCount(); ++i) {
    const UID swatch = swatches->GetNthSwatchUID(i);
    const PMString name = swatches->GetSwatchName(swatch);
    if (name == PMString("Cyan") || name == PMString("Magenta") || name == PMString("Yellow")) continue;
    xml.Append(ExportSwatch(document, WideString(name), UIDRef(document.GetDataBase(), swatch)));
  }
  xml.Append(WideString("</Colors>"));
  return xml;
}

WideString ExportSwatch(const UIDRef& document, const WideString& name, const UIDRef& swatch) {
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  InterfacePtr<IColorData> colour(swatch, kColorDataIID);
  if (!doc || !colour) return WideString();
  const int32 space = colour->GetColorSpace();
  const K2Vector<PMReal> components = colour->GetColorData();
  const char* const rgb[] = {"Red", "Green", "Blue"};
  const char* const cmyk[] = {"Cyan", "Magenta", "Yellow", "Key"};
  const char* const* names = space == kRGBSpace ? rgb : cmyk;
  const size_t count = space == kRGBSpace ? 3 : 4;
  if ((space != kRGBSpace && space != kCMYKSpace) || components.size() < count) return WideString();
  WideString xml("<Swatch");
  xml.Append(MakeXmlAttributeText("Name", name));
  xml.Append(WideString(">"));
  Child(xml, "Mode", WideString(space == kRGBSpace ? "RGB" : "CMYK"));
  for (size_t i = 0; i < count; ++i)
    Child(xml, names[i], Scaled(components[i], space == kRGBSpace ? 255.0 : 100.0));
  xml.Append(WideString("</Swatch>"));
  return xml;
}

WideString ExportLayers(const UIDRef& document) {
  InterfacePtr<ILayerList> layers(document, kLayerListIID);
  if (!layers) return WideString();
  WideString xml("<Layers>");
  // The layer reader makes layers highest Z-Index first, each new one on top, so writing the
  // list index as Z-Index gives back the same order. Every index is a real layer in this host.
  for (int32 i = layers->GetCount() - 1; i >= 0; --i) {
    InterfacePtr<IDocumentLayer> layer(UIDRef(document.GetDataBase(), layers->GetNthLayerUID(i)), kDocumentLayerIID);
    if (!layer) continue;
    xml.Append(WideString("<Layer><Name><![CDATA["));
    xml.Append(CDataText(WideString(layer->GetName())));
    xml.Append(WideString("]]></Name>"));
    Child(xml, "Z-Index", IntToWideString(i));
    Child(xml, "Visible", WideString(layer->IsVisible() ? "True" : "False"));
    Child(xml, "Locked", WideString(layer->IsLocked() ? "True" : "False"));
    Child(xml, "Printable", WideString(layer->IsPrintable() ? "True" : "False"));
    xml.Append(WideString("</Layer>"));
  }
  xml.Append(WideString("</Layers>"));
  return xml;
}
