// Walking the publish-XML elements of a document's XML structure: an element's tag and its child
// elements in order. An element that cannot be instantiated has no tag and no children.
#pragma once

#include "IXMLElement.h"
#include "InterfacePtr.h"
#include "WideString.h"

inline WideString TagOf(const XMLReference& element) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  return xml ? xml->GetTagString() : WideString();
}

template <class F>
void ForEachChild(const XMLReference& element, F&& visit) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!xml) return;
  for (int32 i = 0; i < xml->GetChildCount(); ++i) visit(xml->GetNthChild(i));
}
