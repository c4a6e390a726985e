/*
 * Writes a document's colour as text and recognises swatch names that the host derived from a UID.
 * ColorToText picks the format by colour space and passes each component to a helper that appends
 * to one shared string. Lengths are checked before anything is appended, so a failure gives an
 * empty text, never half a colour.
 */
#include "document_helpers/ColorHelpers.h"

#include <cstdio>
#include <string>

#include "HostIds.h"
#include "IColor.h"
#include "IDocument.h"
#include "InterfacePtr.h"

namespace {

// Two upper-case hexadecimal digits of a component from 0 to 1, cut toward zero. The product is
// kept within 0 to 255 before it becomes an integer: a component far outside (or not a number)
// would not fit an int, and such a conversion is undefined.
void AppendHexComponent(PMString& text, PMReal component) {
  const double scaled = component * 255.0;
  int value = 0;
  // Not-a-number fails both comparisons and stays 0. A component of 0.5 gives 127.5, cut to 127
  // and written "7F".
  if (scaled >= 255.0)
    value = 255;
  else if (scaled > 0.0)
    value = static_cast<int>(scaled);
  // Room for two digits and the terminator, enough because the value is at most 255.
  char digits[3];
  std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned>(value));
  text.Append(PMString(digits, kFalse));
}

// The semicolon follows every component, the last included: 0.25 for cyan gives "c=25;".
void AppendPercent(PMString& text, const char* name, PMReal component) {
  text.Append(PMString(name, kFalse));
  text.AppendNumber(component * 100.0, -1, kFalse, kFalse);
  text.Append(PMString(";", kFalse));
}

}  // namespace

PMString ColorToText(const UIDRef& document, const UIDRef& color) {
  PMString text;
  text.SetTranslatable(kFalse);
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  if (!doc) return text;
  InterfacePtr<IColorData> data(color, kColorDataIID);
  if (!data) return text;
  const K2Vector<PMReal> components = data->GetColorData();
  switch (data->GetColorSpace()) {
    case IColorData::kRGB:
      if (components.size() < 3) return text;
      text.Append(PMString("#", kFalse));
      for (size_t i = 0; i < 3; ++i) AppendHexComponent(text, components[i]);
      break;
    case IColorData::kCMYK:
      if (components.size() < 4) return text;
      AppendPercent(text, "c=", components[0]);
      AppendPercent(text, "m=", components[1]);
      AppendPercent(text, "y=", components[2]);
      AppendPercent(text, "k=", components[3]);
      break;
    default:
      break;
  }
  return text;
}

UID HostNamedSwatch(const UIDRef& document, const PMString& name) {
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  if (!doc || name.IsEmpty()) return kInvalidUID;
  InterfacePtr<ISwatchList> swatches(doc->GetDocWorkSpace(), kSwatchListIID);
  const UID swatch = swatches ? swatches->FindSwatch(name) : kInvalidUID;
  if (swatch == kInvalidUID) return kInvalidUID;
  // The number must be the swatch's own UID: "Colour 300" on a swatch with UID 412 counts as a
  // given name.
  const std::string hostName = "Colour " + std::to_string(swatch.Get());
  return name.GetUTF8String() == hostName ? swatch : kInvalidUID;
}
