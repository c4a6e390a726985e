// One attribute of a publish-XML element as the builders read it: whether the element has it
// (an empty value is still present) and its value.
#pragma once

#include <cstring>
#include <string>
#include <utility>

#include "IXMLElement.h"
#include "InterfacePtr.h"
#include "K2Vector.h"
#include "WideString.h"

struct ElementAttribute {
  bool present = false;
  WideString value;
};

// An attribute name written in the code, as the elements keep names: ASCII taken unit by unit,
// any other text read as UTF-8.
inline WideString AttributeKey(const char* name) {
  const size_t length = std::strlen(name);
  std::u16string key(length, u'\0');
  for (size_t i = 0; i < length; ++i) {
    if (static_cast<unsigned char>(name[i]) >= 0x80) return WideString(name);
    key[i] = static_cast<char16_t>(name[i]);
  }
  return WideString(std::move(key));
}

inline ElementAttribute ReadElementAttribute(const XMLReference& element, const char* name) {
  ElementAttribute attribute;
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!xml) return attribute;
  const WideString key = AttributeKey(name);
  attribute.present = xml->HasAttribute(key) != kFalse;
  if (attribute.present) attribute.value = xml->GetAttributeValue(key);
  return attribute;
}

// The element's tag; empty when the element does not resolve.
inline WideString ElementTag(const XMLReference& element) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  return xml ? xml->GetTagString() : WideString();
}

// The children of the element, in order (none when it does not resolve).
inline K2Vector<XMLReference> ElementChildren(const XMLReference& element) {
  K2Vector<XMLReference> children;
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!xml) return children;
  for (int32 i = 0; i < xml->GetChildCount(); ++i) children.push_back(xml->GetNthChild(i));
  return children;
}
