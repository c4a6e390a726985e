// One attribute of a publish-XML element as the builders read it: whether the element has it
// (an empty value is still present) and its value.
#pragma once

#include "IXMLElement.h"
#include "InterfacePtr.h"
#include "K2Vector.h"
#include "WideString.h"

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
