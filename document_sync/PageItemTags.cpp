/*
 * Reads and writes one tag by querying the object's ITagStore afresh on each call, after checking
 * the reference, and keeps nothing between calls.
 */
#include "document_sync/PageItemTags.h"

#include "HostIds.h"
#include "IPageItem.h"
#include "InterfacePtr.h"
#include "plugin/FrameCalls.h"

PMString GetPageItemTag(const UIDRef& pageItem, PMString key) {
  PMString value;
  value.SetTranslatable(kFalse);
  if (!pageItem.IsValid()) return value;
  InterfacePtr<ITagStore> tags(pageItem, kTagStoreIID);
  if (!tags) return value;
  value = tags->GetTag(key);
  // The assignment replaces the whole string, its translatable flag too, so the flag is cleared
  // again to keep tag text from being looked up as a string key.
  value.SetTranslatable(kFalse);
  return value;
}

void SetPageItemTag(const UIDRef& object, PMString key, PMString value) {
  if (!object.IsValid()) return;
  InterfacePtr<ITagStore> tags(object, kTagStoreIID);
  if (!tags) return;
  tags->SetTag(key, value);
}
