// Interactive page items: a new item becomes a button, or a multi-state object whose states are
// built from its "States" children, and carries a hyperlink to a URL.
#include "page_builder/FormFields.h"

#include <set>

#include "HostIds.h"
#include "IHierarchy.h"
#include "IHyperlinks.h"
#include "IInteractive.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "document_helpers/XmlHelpers.h"
#include "page_builder/PageContentBuilder.h"
#include "document_helpers/StringHelpers.h"

// Turns built page items into interactive objects through the host's utilities. ReadStates first
// builds the state items, then converts the original item, fills and names its states, and finally
// calls TakeStatesOutOfGroups, which corrects the group member lists held in fGroupMap. Hyperlinks
// are attached separately, from a source on the item to a URL destination.
void ConvertItemToButton(const UIDList& items) {
  InterfacePtr<IFormFieldUtils> forms(UtilsBoss::QueryUtils<IFormFieldUtils>());
  if (!forms) return;
  UIDList converted;
  forms->ConvertToFormField(items, kPushButtonItemBoss, &converted);
}

// Building comes before converting, so when no state can be built the items stay unconverted and
// the result is an invalid reference.
UIDRef PageContentBuilder::ReadStates(const UIDRef& document, UID page, const XMLReference& element,
                                      const UIDList& items) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!xml) return kInvalidUIDRef;
  UIDList built(document.GetDataBase());
  for (int32 i = 0; i < xml->GetChildCount(); ++i) {
    InterfacePtr<IIDXMLElement> states(xml->GetNthChild(i).Instantiate());
    if (!states || states->GetTagString() != WideString(vocabulary::ReadName(vocabulary::kItemStates))) continue;
    for (int32 j = 0; j < states->GetChildCount(); ++j) {
      const UIDRef state = BuildListedItem(document, page, states->GetNthChild(j));
      // A state that fails to build is left out, and the ones after it move up, since names follow
      // position.
      if (state.IsValid()) built.Append(state.GetUID());
    }
  }
  if (built.IsEmpty()) return kInvalidUIDRef;
  InterfacePtr<IFormFieldUtils> forms(UtilsBoss::QueryUtils<IFormFieldUtils>());
  if (!forms) return kInvalidUIDRef;
  UIDList converted;
  if (forms->ConvertToFormField(items, kMultiStateObjectItemBoss, &converted) != kSuccess || converted.IsEmpty())
    return kInvalidUIDRef;
  const UIDRef object = converted.GetRef(0);
  // Converting the one item gives it a second state, a copy the host makes, at position 1. That
  // copy goes once the built states are in; a conversion that made no copy loses no state.
  const bool hostCopy = forms->GetStateCount(object) > items.Length();
  // The copy has to be detected before this call, because added states raise the count too.
  forms->AddItemsAsStates(object, built);
  // With one item and two states added, the count goes from 2 to 4, then to 3 here. If nothing was
  // added it stays at 2 and the copy remains.
  if (hostCopy && forms->GetStateCount(object) > 2) forms->DeleteState(object, 1);
  for (int32 n = 0; n < forms->GetStateCount(object); ++n) {
    PMString name("State ", kFalse);
    name.AppendNumber(n + 1);
    forms->RenameState(object, n, name);
  }
  TakeStatesOutOfGroups(object, items, built);
  return object;
}

// Rewrites each group list of the object's spread. For item 5, states 8 and 9 and object 12, a
// list of 5, 8, 9, 20 becomes 12, 20.
void PageContentBuilder::TakeStatesOutOfGroups(const UIDRef& object, const UIDList& items, const UIDList& states) {
  InterfacePtr<IHierarchy> hierarchy(object, kHierarchyIID);
  if (!hierarchy) return;
  const auto spread = fGroupMap.find(hierarchy->GetSpreadUID().Get());
  if (spread == fGroupMap.end()) return;
  for (auto& group : spread->second) {
    UIDList kept(object.GetDataBase());
    std::set<uint32> seen;
    for (int32 i = 0; i < group.second.Length(); ++i) {
      UID uid = group.second.At(i);
      if (states.Contains(uid)) continue;
      if (items.Contains(uid)) uid = object.GetUID();
      // Several converted items map to the same object, so only its first place in the list is
      // kept.
      if (seen.insert(uid.Get()).second) kept.Append(uid);
    }
    group.second = kept;
  }
}

void ApplyHyperlink(AttributeReader& builder, const UIDRef& item, const XMLReference& element) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!xml || !builder.ReadFlag(element, vocabulary::kHyperlinkHLink, false, "the item is no hyperlink source")) return;
  InterfacePtr<IHyperlinkUtils> hyperlinks(UtilsBoss::QueryUtils<IHyperlinkUtils>());
  if (!hyperlinks) return;
  PMString sourceName;
  // The source is made before the URL is checked, so the returns below leave a source without a
  // hyperlink.
  const UIDRef source = hyperlinks->CreatePageItemSource(item, 1, &sourceName);
  const WideString linkTo(vocabulary::ReadName(vocabulary::kHyperlinkHLLinkTo));
  if (!source.IsValid() || !xml->HasAttribute(linkTo)) return;
  const PMString url(xml->GetAttributeValue(linkTo));
  PMString trimmed(url);
  // Only the copy is trimmed, to test for a blank value.
  trimmed.StripWhiteSpace();
  if (trimmed.IsEmpty()) return;
  PMString destinationName;
  const UIDRef destination = hyperlinks->CreateURLDestination(item.GetDataBase(), url, PMString(), kTrue, 0, &destinationName);
  if (!destination.IsValid()) return;
  hyperlinks->CreateHyperlink(source, destination, PMString(), kTrue, kTrue, kFalse, 1, kInvalidUID, 0, 0);
}
