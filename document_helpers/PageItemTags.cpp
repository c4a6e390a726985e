/*
 * Reads and writes tags through an object's tag store, and works out which group and text thread a
 * page item belongs to. The server id is a tag under a fixed key, read by the plain getter and
 * written by the setter that opens a transaction. Group ids are computed from the hierarchy on
 * each call and not stored here; IsGroupPath recognises the nested form that GetPageItemGroupId
 * writes.
 */
#include "document_helpers/PageItemTags.h"

#include <string>
#include <vector>

#include "HostIds.h"
#include "IDataBase.h"
#include "IHierarchy.h"
#include "IPageItem.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "document_helpers/TextFrameThreads.h"
#include "document_helpers/TagKeys.h"

PMString GetPageItemTag(const UIDRef& pageItem, const PMString& key) {
  PMString value;
  value.SetTranslatable(kFalse);
  if (!pageItem.IsValid()) return value;
  InterfacePtr<ITagStore> tags(pageItem, kTagStoreIID);
  if (!tags) return value;
  value = tags->GetTag(key);
  value.SetTranslatable(kFalse);
  return value;
}

namespace {

// Writes through the tag store inside a transaction of the object's database.
template <class Write>
void WriteTags(const UIDRef& object, Write write) {
  // The store is checked before the transaction begins, so the early return leaves none open.
  InterfacePtr<ITagStore> tags(object, kTagStoreIID);
  if (!tags) return;
  IDataBase* db = object.GetDataBase();
  db->BeginTransaction();
  write(tags.get());
  db->EndTransaction();
}

}  // namespace

void SetPageItemTag(const UIDRef& object, PMString key, PMString value) {
  if (!object.IsValid()) return;
  InterfacePtr<ITagStore> tags(object, kTagStoreIID);
  if (!tags) return;
  tags->SetTag(key, value);
}

PMString GetItemTag(const UIDRef& object, PMString key) {
  PMString value;
  InterfacePtr<ITagStore> tags(object, kTagStoreIID);
  if (!tags) return value;
  IDataBase* db = object.GetDataBase();
  db->BeginTransaction();
  value = tags->GetTag(key);
  db->EndTransaction();
  return value;
}

// The value comes before the key here, but after it in SetPageItemTag. Both are PMString, so the
// compiler does not notice swapped arguments.
void SetItemTag(const UIDRef& object, PMString value, PMString key) {
  WriteTags(object, [&](ITagStore* tags) { tags->SetTag(key, value); });
}

void SetItemLabel(const UIDRef& item, PMString label) {
  WriteTags(item, [&](ITagStore* tags) { tags->SetLabel(label); });
}

PMString GetPageItemServerId(const UIDRef& pageItem) { return GetPageItemTag(pageItem, PMString(kServerIdTagKey)); }

void SetPageItemServerId(const UIDRef& pageItem, PMString serverId) {
  if (!pageItem.IsValid()) return;
  SetItemTag(pageItem, serverId, PMString(kServerIdTagKey));
}

PMString GetPageItemGroupId(const UIDRef& pageItem) {
  PMString id;
  id.SetTranslatable(kFalse);
  if (!pageItem.IsValid()) return id;
  InterfacePtr<IHierarchy> hierarchy(pageItem, kHierarchyIID);
  if (!hierarchy) return id;
  // The groups above the item, from its parent upward. The hierarchy is a few levels deep; the
  // bound keeps a damaged one from looping.
  IDataBase* db = pageItem.GetDataBase();
  // Filled from the innermost group outward, the reverse of the order in the result.
  std::vector<UID> groups;
  InterfacePtr<IHierarchy> level(hierarchy->QueryParent());
  for (int depth = 0; level && depth < 1000; ++depth) {
    const UID uid = ::GetUID(level.get());
    if (db->GetClass(uid) == kGroupItemBoss) groups.push_back(uid);
    level.reset(level->QueryParent());
  }
  // The item itself counts only when no group was found above it: group 15 inside group 12 gives
  // "12", not "12/15".
  if (groups.empty()) {
    InterfacePtr<IPageItemTypeUtils> types(UtilsBoss::QueryUtils<IPageItemTypeUtils>());
    if (types && types->IsGroup(pageItem)) groups.push_back(pageItem.GetUID());
  }
  std::string path;
  // Walking backwards puts the outermost group first: the collected 15, 12 become "12/15".
  for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
    if (!path.empty()) path += kGroupPathSeparator;
    path += std::to_string(group->Get());
  }
  id.Append(PMString(path.c_str(), kFalse));
  return id;
}

bool IsGroupPath(const PMString& groupId) {
  const std::u16string& units = groupId.GetUTF16();
  int32 steps = 0;
  // The bound includes the text's size, so a separator at the end still yields one last, empty
  // step: in "1/" the second step starts at 2, equal to the size, and is refused. The empty text
  // is refused the same way.
  for (size_t start = 0; start <= units.size(); ++steps) {
    size_t end = units.find(static_cast<char16_t>(kGroupPathSeparator), start);
    if (end == std::u16string::npos) end = units.size();
    // A UID: 1 to 4294967295, its digits without a leading zero.
    if (end == start || end - start > 10 || units[start] == u'0') return false;
    // At most ten digits reach this sum, so 64 bits hold it without overflow and the range check
    // can wait until the step is read: 4294967296 has ten digits and fails only there.
    uint64_t uid = 0;
    for (size_t i = start; i < end; ++i) {
      if (units[i] < u'0' || units[i] > u'9') return false;
      uid = uid * 10 + static_cast<uint64_t>(units[i] - u'0');
    }
    if (uid > 0xFFFFFFFFu) return false;
    start = end + 1;
  }
  // A single UID such as "12" is well formed but names no nesting, so it answers false.
  return steps >= 2;
}

UIDRef FindContainingPageItem(const UIDRef& pageItem) {
  if (!pageItem.IsValid()) return UIDRef();
  return GetFirstFrameOfStory(pageItem);
}
