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

// Calls found(element) for every element from `element` down, in document order, whose tag is
// `tag`, without looking inside the ones found; each element on the way is instantiated once.
template <class F>
void ForEachTagged(const XMLReference& element, const WideString& tag, F&& found) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!xml) return;
  if (xml->GetTagString() == tag) {
    found(element);
    return;
  }
  const int32 count = xml->GetChildCount();
  for (int32 i = 0; i < count; ++i) ForEachTagged(xml->GetNthChild(i), tag, found);
}

template <class F>
void ForEachChild(const XMLReference& element, F&& visit) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!xml) return;
  for (int32 i = 0; i < xml->GetChildCount(); ++i) visit(xml->GetNthChild(i));
}
