/*
 * Reads tags, attributes, children and text of XML elements; the functions that take a reference
 * instantiate it themselves and fall back to an empty or default result when that fails.
 * Collecting several tags takes one recursive walk that carries a bit for each tag still looked
 * for. Text is not gathered element by element: the element's range is cut from the story in one
 * piece and then filtered.
 */
#include "document_helpers/XmlHelpers.h"

#include "HostIds.h"
#include "PMPoint.h"  // before the text model, which names rectangles
#include "ITextModel.h"
#include "InterfacePtr.h"

bool AllowedInXml(UTF32TextChar c) {
  if (c < 0x20) return c == 0x09 || c == 0x0A || c == 0x0D;
  // Surrogates are no characters by themselves, so a pair has to be joined into one code point
  // before it is tested here.
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  return c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF;
}

WideString GetXmlAttributeValue(const XMLReference& element, WideString name, WideString defaultValue) {
  if (element == kInvalidXMLReference) return defaultValue;
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!xml || !xml->HasAttribute(name)) return defaultValue;
  return xml->GetAttributeValue(name);
}

WideString TagOf(const XMLReference& element) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  return xml ? xml->GetTagString() : WideString();
}

bool Tagged(const XMLReference& element, std::u16string_view tag) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  return xml && xml->HasTag(tag);
}

int32 ChildCount(const XMLReference& element) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  return xml ? xml->GetChildCount() : 0;
}

XMLReference Child(const XMLReference& element, int32 index) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  // Both ends of the range are checked, so the -1 of a failed IndexInParent gives the invalid
  // reference, as does an index equal to the child count.
  return xml && index >= 0 && index < xml->GetChildCount() ? xml->GetNthChild(index) : kInvalidXMLReference;
}

K2Vector<XMLReference> ElementChildren(const XMLReference& element) {
  K2Vector<XMLReference> children;
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!xml) return children;
  for (int32 i = 0; i < xml->GetChildCount(); ++i) children.push_back(xml->GetNthChild(i));
  return children;
}

int32 IndexInParent(const XMLReference& element) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  // An element that cannot be instantiated leaves the parent null too, so the one test below
  // covers both cases.
  InterfacePtr<IIDXMLElement> parent(xml ? xml->GetParent().Instantiate() : nullptr);
  if (!parent) return -1;
  // Each call searches from the first child, so asking this for every child of a long parent costs
  // time that grows with the square of their number.
  for (int32 i = 0; i < parent->GetChildCount(); ++i)
    if (parent->GetNthChild(i) == element) return i;
  return -1;
}

namespace {

// Adds to found[t] the element when its tag is tags[t] and bit t of `open` is set, and looks below
// it for the tags still open: the element's tag is asked for once and compared with each tag.
void CollectTaggedBelow(const XMLReference& element, const std::vector<WideString>& tags, uint32 open,
                        std::vector<K2Vector<XMLReference>>& found) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!xml) return;
  const WideString tag = xml->GetTagString();
  for (size_t t = 0; t < tags.size(); ++t)
    if ((open >> t & 1u) != 0 && tag.GetUTF16() == tags[t].GetUTF16()) {
      // The element is added before its children are visited, which keeps each list in document
      // order.
      found[t].push_back(element);
      // The mask is this call's own copy, so a closed bit counts for the elements below and not
      // for siblings. With two tags, finding the first turns 3 into 2: inside that element only
      // the second is still collected.
      open &= ~(1u << t);
    }
  if (open == 0) return;
  const int32 count = xml->GetChildCount();
  for (int32 i = 0; i < count; ++i) CollectTaggedBelow(xml->GetNthChild(i), tags, open, found);
}

}  // namespace

std::vector<K2Vector<XMLReference>> CollectTagged(const XMLReference& element, const std::vector<WideString>& tags) {
  std::vector<K2Vector<XMLReference>> found(tags.size());
  // One bit for each tag: 3 tags give 7. The full mask for 32 is a case of its own because
  // shifting a 32-bit value by 32 is undefined.
  const uint32 open = tags.size() >= 32 ? ~0u : (1u << tags.size()) - 1u;
  CollectTaggedBelow(element, tags, open, found);
  return found;
}

namespace {

// Nothing takes the place of a unit left out: "a", a tab and "b" become "ab". Spaces are kept.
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
  // Set before the first return, so an empty result is marked not translatable as well.
  text.SetTranslatable(kFalse);
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!xml) return text;
  InterfacePtr<ITextModel> model(xml->GetTextModelRef(), kTextModelIID);
  if (!model) return text;
  // The element's range spans its first to its last content, children included.
  const int32 start = xml->GetTextStart();
  const int32 end = xml->GetTextEnd();
  // The end is exclusive: 10 to 14 reads 4 units. An empty or reversed range stops here, before it
  // could become a length of 0 or less.
  if (end <= start) return text;
  const WideString story = model->GetText(start, end - start);
  // Every left-out character is a single unit of the basic plane, so surrogate pairs pass whole.
  const std::u16string& units = story.GetUTF16();
  for (char16_t unit : units)
    if (!IsLeftOut(unit)) text.Append(static_cast<UTF16TextChar>(unit));
  return text;
}
