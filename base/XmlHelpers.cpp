#include "base/XmlHelpers.h"

#include "HostIds.h"
#include "PMPoint.h"  // before the text model, which names rectangles
#include "ITextModel.h"
#include "InterfacePtr.h"

WideString GetXmlAttributeValue(const XMLReference& element, WideString name, WideString defaultValue) {
  if (element == kInvalidXMLReference) return defaultValue;
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!xml || !xml->HasAttribute(name)) return defaultValue;
  return xml->GetAttributeValue(name);
}

namespace {

bool IsLeftOut(UTF16TextChar unit) {
  switch (unit) {
    case 0x000D:
    case 0x000A:
    case 0x0009:
    case 0x0016:
    case 0x0017:
    case 0xFEFF:
      return true;
    default:
      return false;
  }
}

}  // namespace

PMString GetXmlElementText(const XMLReference& element) {
  PMString text;
  text.SetTranslatable(kFalse);
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!xml) return text;
  InterfacePtr<ITextModel> model(xml->GetTextModelRef(), kTextModelIID);
  if (!model) return text;
  // The element's range spans its first to its last content, children included.
  const int32 start = xml->GetTextStart();
  const int32 end = xml->GetTextEnd();
  if (end <= start) return text;
  const WideString story = model->GetText(start, end - start);
  // Every left-out character is a single unit of the basic plane, so surrogate pairs pass whole.
  const std::u16string& units = story.GetUTF16();
  for (char16_t unit : units)
    if (!IsLeftOut(unit)) text.Append(static_cast<UTF16TextChar>(unit));
  return text;
}
