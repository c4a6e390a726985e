// Reading elements of a document's XML structure: an element's tag, attributes, children and
// text, and the walks over the elements below one. An element that cannot be instantiated (the
// invalid reference, or one that names no element) has no tag, no attributes and no children.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "IXMLElement.h"
#include "InterfacePtr.h"
#include "K2Vector.h"
#include "PMString.h"
#include "WideString.h"

// Whether XML 1.0 allows the character: tab, line feed, carriage return, U+0020 .. U+D7FF,
// U+E000 .. U+FFFD and the planes above. The story XML carries the others as SpecialCharacter
// elements of their decimal code; an attribute value cannot carry them at all.
bool AllowedInXml(UTF32TextChar c);

// ---- Attributes ---------------------------------------------------------------------------------

// The attribute's value; the default when the reference is invalid, names no element, or the
// element has no attribute of that name (an attribute set to "" gives "").
WideString GetXmlAttributeValue(const XMLReference& element, WideString name, WideString defaultValue);

// One attribute of an element as the builders read it: whether the element has it (an empty
// value is still present) and its value.
struct ElementAttribute {
  bool present = false;
  WideString value;
};

// The attribute of an element already instantiated: one look-up by the name as written.
inline ElementAttribute ReadElementAttribute(const IIDXMLElement* xml, const char* name) {
  ElementAttribute attribute;
  if (xml) attribute.present = xml->FindAttribute(name, &attribute.value) != kFalse;
  return attribute;
}

inline ElementAttribute ReadElementAttribute(const XMLReference& element, const char* name) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  return ReadElementAttribute(xml.get(), name);
}

// An attribute's value when it is present and not empty; else the fallback.
inline WideString ValueOr(const IIDXMLElement* xml, const char* name, const char* fallback) {
  ElementAttribute attribute = ReadElementAttribute(xml, name);
  return attribute.present && !attribute.value.IsEmpty() ? std::move(attribute.value) : WideString(fallback);
}

inline WideString ValueOr(const XMLReference& element, const char* name, const char* fallback) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  return ValueOr(xml.get(), name, fallback);
}

// ---- Tag, children and place ------------------------------------------------------------------

// The element's tag; empty when it cannot be instantiated.
WideString TagOf(const XMLReference& element);

// Whether the element can be instantiated and has the tag, without a copy of its tag.
bool Tagged(const XMLReference& element, std::u16string_view tag);

// The number of the element's children; 0 when it cannot be instantiated.
int32 ChildCount(const XMLReference& element);

// The element's index-th child; the invalid reference when the element cannot be instantiated
// or has no child at that index.
XMLReference Child(const XMLReference& element, int32 index);

// The children of the element, in order (none when it cannot be instantiated).
K2Vector<XMLReference> ElementChildren(const XMLReference& element);

// The position of the element among its parent's children; -1 when it or its parent cannot be
// instantiated.
int32 IndexInParent(const XMLReference& element);

// ---- Walks ----------------------------------------------------------------------------------------

// Calls visit(child) for each child of the element, in order.
template <class F>
void ForEachChild(const XMLReference& element, F&& visit) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!xml) return;
  for (int32 i = 0; i < xml->GetChildCount(); ++i) visit(xml->GetNthChild(i));
}

// Calls found(element) for every element from `element` down, in document order, whose tag is
// `tag`, without looking inside the ones found; each element on the way is instantiated once.
template <class F>
void ForEachTagged(const XMLReference& element, const WideString& tag, F&& found) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!xml) return;
  if (xml->HasTag(tag.GetUTF16())) {
    found(element);
    return;
  }
  const int32 count = xml->GetChildCount();
  for (int32 i = 0; i < count; ++i) ForEachTagged(xml->GetNthChild(i), tag, found);
}

// The elements from `element` down that ForEachTagged(element, tags[t], ...) finds, for each of the
// (different) tags, in document order: one walk that instantiates each element once whatever the
// number of tags, going inside an element only while a tag is still looked for there. At most 32
// tags.
std::vector<K2Vector<XMLReference>> CollectTagged(const XMLReference& element, const std::vector<WideString>& tags);

// ---- Text ---------------------------------------------------------------------------------------

// The story text between the element's first and last content, its children's text included, on
// one line: carriage returns, line feeds, tabs, U+0016, U+0017 and U+FEFF are left out. "" when
// the element or its text model cannot be had.
PMString GetXmlElementText(const XMLReference& element);
