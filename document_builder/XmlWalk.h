// Walking the publish-XML elements of a document's XML structure: an element's tag and its child
// elements in order. An element that cannot be instantiated has no tag and no children.
#pragma once

#include <vector>

#include "IXMLElement.h"
#include "InterfacePtr.h"
#include "K2Vector.h"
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
  if (xml->HasTag(tag.GetUTF16())) {
    found(element);
    return;
  }
  const int32 count = xml->GetChildCount();
  for (int32 i = 0; i < count; ++i) ForEachTagged(xml->GetNthChild(i), tag, found);
}

// The elements from `element` down that ForEachTagged(element, tags[t], ...) finds, for each of the
// (different) tags, in document order: one walk that instantiates each element once whatever the
// number of tags, going inside an element only while a tag is still looked for there. The
// element's tag is asked for once and compared with each tag here.
inline void CollectTaggedBelow(const XMLReference& element, const std::vector<WideString>& tags, uint32 open,
                               std::vector<K2Vector<XMLReference>>& found) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!xml) return;
  const WideString tag = xml->GetTagString();
  for (size_t t = 0; t < tags.size(); ++t)
    if ((open >> t & 1u) != 0 && tag.GetUTF16() == tags[t].GetUTF16()) {
      found[t].push_back(element);
      open &= ~(1u << t);
    }
  if (open == 0) return;
  const int32 count = xml->GetChildCount();
  for (int32 i = 0; i < count; ++i) CollectTaggedBelow(xml->GetNthChild(i), tags, open, found);
}

// At most 32 tags.
inline std::vector<K2Vector<XMLReference>> CollectTagged(const XMLReference& element, const std::vector<WideString>& tags) {
  std::vector<K2Vector<XMLReference>> found(tags.size());
  const uint32 open = tags.size() >= 32 ? ~0u : (1u << tags.size()) - 1u;
  CollectTaggedBelow(element, tags, open, found);
  return found;
}

template <class F>
void ForEachChild(const XMLReference& element, F&& visit) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!xml) return;
  for (int32 i = 0; i < xml->GetChildCount(); ++i) visit(xml->GetNthChild(i));
}
