// One attribute of a publish-XML element as the builders read it: whether the element has it
// (an empty value is still present) and its value.
#pragma once

#include "IXMLElement.h"
#include "InterfacePtr.h"
#include "WideString.h"

struct ElementAttribute {
  bool present = false;
  WideString value;
};

inline ElementAttribute ReadElementAttribute(const XMLReference& element, const char* name) {
  ElementAttribute attribute;
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!xml) return attribute;
  const WideString key(name);
  attribute.present = xml->HasAttribute(key) != kFalse;
  if (attribute.present) attribute.value = xml->GetAttributeValue(key);
  return attribute;
}
