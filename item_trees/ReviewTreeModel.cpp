#include "item_trees/ReviewTreeModel.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "HostIds.h"
#include "IDataBase.h"
#include "IDocument.h"
#include "IHierarchy.h"
#include "ISpread.h"
#include "InterfacePtr.h"
#include "K2Vector.h"
#include "item_trees/PageItemRecord.h"
#include "item_trees/PageItemCollections.h"
#include "document_helpers/StringHelpers.h"

namespace {

// The id list with the id and its "|" appended.
PMString Joined(const PMString& ids, const PMString& id) {
  return ConcatStrings(ConcatStrings(ids, id), PMString("|", kFalse));
}

// A review frame node with the record's fields; its parent is left to the caller.
std::unique_ptr<RVDataNode> MakeFrameNode(const PageItemRecord& record) {
  auto frame = std::make_unique<RVDataNode>();
  frame->fItemID = NonTranslatable(record.GetItemID());
  frame->fName = NonTranslatable(record.GetDisplayName());
  frame->fDisplayName = NonTranslatable(record.GetDisplayName());
  frame->fFieldName = NonTranslatable(record.GetFieldName());
  frame->fItemReferenceID = NonTranslatable(record.GetItemReferenceID());
  frame->fItemReferenceDisplayName = NonTranslatable(record.GetItemReferenceDisplayName());
  frame->fRenderingID = NonTranslatable(record.GetRenderingID());
  frame->fPageItemType = NonTranslatable(record.GetPageItemType());
  frame->fPageItemKind = record.GetPageItemKind();
  frame->fIconId = record.GetIconId();
  frame->fPageItemRef = record.GetPageItemRef();
  return frame;
}

// A group node of the content item id under the root, shown by the name (or the id without one).
std::unique_ptr<RVDataNode> MakeGroupNode(const PMString& id, const PMString& shownName, const PMString& rootId) {
  auto group = std::make_unique<RVDataNode>();
  group->fItemID = id;
  group->fName = id;
  group->fItemReferenceID = id;
  const PMString shown = NonTranslatable(shownName);
  group->fDisplayName = shown.IsEmpty() ? id : shown;
  group->fParentID = rootId;
  group->fPageItemType = NonTranslatable(PMString("Content"));
  return group;
}

// ---- Child entries: a parent's child ids and the copies of its children, kept in step ----------

// The ids, each followed by "|", appended in place (a copy of the text so far per id would make
// the list's cost grow with its square).
void AppendId(PMString& ids, const PMString& id) {
  ids.Append(id);
  ids.Append(PMString("|", kFalse));
  ids.SetTranslatable(kFalse);
}

// The copy a parent lists: the node's fields without its children, as a parent lists a node it
// took before its children were loaded.
ProjectTVDataNode ListedCopy(const ProjectTVDataNode& child) {
  ProjectTVDataNode copy(child);
  copy.ClearChildren();
  return copy;
}

void InsertChildEntry(ProjectTVDataNode& parent, int32 index, const ProjectTVDataNode& child) {
  parent.InsertChildIdAt(index, child.GetItemID());
  parent.InsertChild(index, ListedCopy(child));
}

void RemoveChildEntry(ProjectTVDataNode& parent, int32 index) {
  parent.RemoveChildIdAt(index);
  parent.RemoveChildAt(index);
}

// The index of the id among the parent's child ids; -1 when it is none of them. A walk over the
// ids without copying any (an index of them would be made again after every change).
int32 ChildIdIndex(const ProjectTVDataNode& parent, const PMString& id) {
  const std::vector<PMString>& ids = parent.ChildIdList();
  for (size_t i = 0; i < ids.size(); ++i)
    if (ids[i] == id) return static_cast<int32>(i);
  return -1;
}

void ReplaceChildEntry(ProjectTVDataNode& parent, int32 index, const ProjectTVDataNode& child) {
  parent.ReplaceChild(index, ListedCopy(child));
}

// ---- Places in the collection order ---------------------------------------------------------

constexpr int32 kMaxDepth = 10000;

// Where a record comes in the document's collection order: the page's place among the document's
// pages, and the item's place among the page's items (groups replaced by their leaves).
struct Place {
  int32 page = -1;
  int32 item = -1;
};

bool Before(const Place& a, const Place& b) { return a.page != b.page ? a.page < b.page : a.item < b.item; }

// The page item right below a spread layer that holds the object (the object itself, or the
// item it lies in); kInvalidUID when no spread layer is above it. *groupsOnly tells whether every
// item passed on the way up is a group.
UID TopItemOf(IDataBase* db, UID object, bool* groupsOnly) {
  *groupsOnly = true;
  UID top = object;
  for (int32 depth = 0; depth < kMaxDepth; ++depth) {
    InterfacePtr<IHierarchy> hierarchy(db, top, kHierarchyIID);
    const UID parent = hierarchy ? hierarchy->GetParentUID() : kInvalidUID;
    if (parent == kInvalidUID) return kInvalidUID;
    const ClassID kind = db->GetClass(parent);
    if (kind == kSpreadLayerBoss) return top;
    if (kind != kGroupItemBoss) *groupsOnly = false;
    top = parent;
  }
  return kInvalidUID;
}

// Adds the page items whose records the object's change may touch: the item below a spread layer
// that holds it, or that item's leaves when it is a group. False when no spread layer is above the
// object (a page, a spread, a layer, a story ...).
bool AddPageItemsOf(IDataBase* db, UID object, std::set<UID>& items) {
  bool groupsOnly = true;
  const UID top = TopItemOf(db, object, &groupsOnly);
  if (top == kInvalidUID) return false;
  if (db->GetClass(top) != kGroupItemBoss) {
    items.insert(top);
    return true;
  }
  const UIDList leaves = FlattenGroup(UIDRef(db, top));
  for (int32 i = 0; i < leaves.Length(); ++i) items.insert(leaves[i]);
  return true;
}

// The places of page items in one document, the items of each page collected once.
class PlacesInDocument {
 public:
  explicit PlacesInDocument(const UIDRef& document) : fDocument(document), fPages(document, kPageListIID) {}

  // False when the document's collection does not list the item (on the pasteboard, on a master
  // page, inside a frame, or a group itself).
  bool Of(UID item, Place* place) {
    IDataBase* db = fDocument.GetDataBase();
    bool groupsOnly = true;
    const UID top = TopItemOf(db, item, &groupsOnly);
    if (top == kInvalidUID || !groupsOnly || !fPages) return false;
    InterfacePtr<IHierarchy> hierarchy(db, top, kHierarchyIID);
    const UID page = hierarchy ? hierarchy->GetPageUID() : kInvalidUID;
    const int32 pageIndex = page == kInvalidUID ? -1 : fPages->GetPageIndex(page);
    if (pageIndex < 0) return false;
    auto listed = fItemsOfPage.find(page);
    if (listed == fItemsOfPage.end()) {
      listed = fItemsOfPage.emplace(page, std::map<UID, int32>()).first;
      const UIDList items = CollectPageItemsOnPageFlattened(page, fDocument);
      for (int32 i = 0; i < items.Length(); ++i) listed->second.emplace(items[i], i);
    }
    const auto at = listed->second.find(item);
    if (at == listed->second.end()) return false;
    *place = Place{pageIndex, at->second};
    return true;
  }

 private:
  UIDRef fDocument;
  InterfacePtr<IPageList> fPages;
  std::map<UID, std::map<UID, int32>> fItemsOfPage;  // page -> its items' places
};

}  // namespace

PMString ReviewTreeModel::NewGuidText() {
  static std::mt19937_64 generator{std::random_device{}()};
  uint8 bytes[16];
  for (size_t i = 0; i < sizeof bytes; i += 8) {
    const uint64_t value = generator();
    for (size_t b = 0; b < 8; ++b) bytes[i + b] = static_cast<uint8>(value >> (8 * b));
  }
  bytes[6] = static_cast<uint8>((bytes[6] & 0x0F) | 0x40);  // a random (version 4) GUID
  bytes[8] = static_cast<uint8>((bytes[8] & 0x3F) | 0x80);
  char text[40];
  std::snprintf(text, sizeof text,
                "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", bytes[0], bytes[1],
                bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
  return NonTranslatable(PMString(text));
}

void ReviewTreeModel::Rebuild(IDocument* document) {
  if (!document) {
    Clear();
    return;
  }
  RebuildFromRecords(CollectLinkedItemRecords(document));
  fDocument = ::GetUIDRef(document);
}

void ReviewTreeModel::RebuildFromRecords(const K2Vector<PageItemRecord>& records) {
  Clear();
  bool followable = true;
  std::map<PMString, RVDataNode*> groups;  // group id -> its node
  // Groups whose id the model held already: they still collect their frames' ids.
  std::vector<std::unique_ptr<ProjectTVDataNode>> unkept;
  PMString rootChildIDs;
  for (const PageItemRecord& record : records) {
    const PMString id = NonTranslatable(record.GetItemReferenceID());
    std::unique_ptr<RVDataNode> made = MakeFrameNode(record);
    RVDataNode* frame = made.get();

    if (!fNodes.Root()) {
      std::unique_ptr<ProjectTVDataNode> root = std::make_unique<RVDataNode>();
      root->fItemID = NewGuidText();
      fNodes.SetRootNode(root.get());
      fNodes.Enter(root->fItemID, root);  // the model was emptied: nothing holds the new GUID
    }

    RVDataNode*& group = groups[id];
    if (!group) {
      std::unique_ptr<RVDataNode> node =
          MakeGroupNode(id, record.GetItemReferenceDisplayName(), fNodes.Root()->GetItemID());
      group = node.get();
      std::unique_ptr<ProjectTVDataNode> owned = std::move(node);
      if (!fNodes.Enter(id, owned)) {
        unkept.push_back(std::move(owned));
        followable = false;
      }
      AppendId(rootChildIDs, id);
    }

    frame->fParentID = id;
    if (fNodes.Find(frame->fItemID)) frame->fItemID = DuplicateFrameId(frame->fItemID, frame->fPageItemRef);
    group->AppendChildID(Joined(PMString(), frame->fItemID));
    const UID item = frame->fPageItemRef.GetUID();
    const PMString frameId = frame->fItemID;
    std::unique_ptr<ProjectTVDataNode> owned = std::move(made);
    // An id taken even so (the same item listed twice) keeps the first.
    if (fNodes.Enter(frameId, owned) && fFrameOfItem.emplace(item, frameId).second) continue;
    followable = false;
  }
  fFollowable = followable;
  if (!fNodes.Root()) return;
  fNodes.Root()->SetChildIDs(rootChildIDs);
  // Each node lists its loaded children, in the order of its child ids, as a fetched node does.
  std::vector<ProjectTVDataNode*> parents{fNodes.Root()};
  std::set<const ProjectTVDataNode*> seen{fNodes.Root()};
  for (size_t i = 0; i < parents.size(); ++i) {
    ProjectTVDataNode* parent = parents[i];
    for (const PMString& id : SplitString(parent->GetChildIDs(), PMString("|", kFalse))) {
      ProjectTVDataNode* child = fNodes.Find(id);
      if (!child || child->GetParentID() != parent->GetItemID() || !seen.insert(child).second) continue;
      parent->AddChild(*child);
      parents.push_back(child);
    }
  }
}

void ReviewTreeModel::Clear() {
  fNodes.Clear();
  fFrameOfItem.clear();
  fDocument = UIDRef();
  fFollowable = false;
}

void ReviewTreeModel::RemoveNodes(const K2Vector<PMString>& itemIds) {
  fNodes.RemoveNodes(itemIds);
  fFollowable = false;
}

void ReviewTreeModel::Update(IDocument* document, const std::vector<UID>& changedObjects) {
  if (!document) {
    Clear();
    return;
  }
  if (!UpdateInPlace(::GetUIDRef(document), changedObjects)) Rebuild(document);
}

bool ReviewTreeModel::HasLaterFramesOf(const PMString& id) const {
  const PMString prefix = ConcatStrings(id, PMString("#", kFalse));
  // The first id at or after the prefix begins with it when any does.
  const PMString next = fNodes.FirstIdFrom(prefix);
  return !next.IsEmpty() && next.IndexOf(prefix) == 0;
}

RVDataNode* ReviewTreeModel::GroupNode(const PMString& id, const PMString& shownName, bool* made) {
  *made = false;
  if (ProjectTVDataNode* node = fNodes.Find(id)) {
    auto* group = dynamic_cast<RVDataNode*>(node);
    const ProjectTVDataNode* root = fNodes.Root();
    return group && root && node != root && node->GetParentID() == root->GetItemID() ? group : nullptr;
  }
  if (!fNodes.Root()) {
    std::unique_ptr<ProjectTVDataNode> root = std::make_unique<RVDataNode>();
    root->fItemID = NewGuidText();
    fNodes.SetRootNode(root.get());
    const PMString rootId = root->fItemID;
    if (!fNodes.Enter(rootId, root)) return nullptr;
  }
  std::unique_ptr<RVDataNode> node = MakeGroupNode(id, shownName, fNodes.Root()->GetItemID());
  RVDataNode* group = node.get();
  std::unique_ptr<ProjectTVDataNode> owned = std::move(node);
  if (!fNodes.Enter(id, owned)) return nullptr;
  *made = true;
  return group;
}

bool ReviewTreeModel::UpdateInPlace(const UIDRef& document, const std::vector<UID>& changedObjects) {
  IDataBase* db = document.GetDataBase();
  if (!fFollowable || !db || document != fDocument) return false;

  // The page items whose records may have changed.
  std::set<UID> items;
  for (const UID object : changedObjects) {
    const bool held = fFrameOfItem.count(object) != 0;
    if (held) items.insert(object);
    if (!db->IsValidUID(object)) {
      if (!held) return false;  // something deleted that the tree cannot tell: a group, a page ...
      continue;
    }
    if (!AddPageItemsOf(db, object, items) && !held) return false;
  }

  // Their frames leave; those that still make a record come in again.
  PlacesInDocument places(document);
  struct Incoming {
    PageItemRecord record;
    Place place;
  };
  std::vector<Incoming> incoming;
  std::vector<PMString> outgoing;
  for (const UID item : items) {
    const auto held = fFrameOfItem.find(item);
    if (held != fFrameOfItem.end()) outgoing.push_back(held->second);
    Place place;
    if (!places.Of(item, &place)) continue;
    PageItemRecord record(UIDRef(db, item));
    if (GetRecordFieldName(record).IsEmpty() || GetRecordItemReferenceID(record).IsEmpty()) continue;
    incoming.push_back({record, place});
  }
  if (outgoing.empty() && incoming.empty()) return true;
  std::sort(incoming.begin(), incoming.end(),
            [](const Incoming& a, const Incoming& b) { return Before(a.place, b.place); });

  // Which of two frames of one id keeps the plain id follows the document order: where frame and
  // group ids meet, the tree is built again.
  const std::set<PMString> leaving(outgoing.begin(), outgoing.end());
  for (const PMString& id : outgoing)
    if (id.IndexOf(u'#') >= 0 || HasLaterFramesOf(id)) return false;
  std::set<PMString> frameIds, groupIds;
  for (const Incoming& in : incoming) {
    const PMString id = NonTranslatable(in.record.GetItemID());
    const PMString group = NonTranslatable(in.record.GetItemReferenceID());
    if (id.IndexOf(u'#') >= 0 || !frameIds.insert(id).second || HasLaterFramesOf(id)) return false;
    if (fNodes.Find(id) && leaving.count(id) == 0) return false;
    groupIds.insert(group);
    if (const ProjectTVDataNode* node = fNodes.Find(group)) {
      if (!fNodes.Root() || node == fNodes.Root() || node->GetParentID() != fNodes.Root()->GetItemID()) return false;
    } else if (HasLaterFramesOf(group)) {
      return false;
    }
  }
  for (const PMString& id : frameIds)
    if (groupIds.count(id) != 0) return false;

  // The groups whose frames change, with the id of their first frame before ("" for a new one).
  std::map<PMString, PMString> touched;
  const auto touch = [&touched](const ProjectTVDataNode& group, bool made) {
    if (touched.count(group.GetItemID()) != 0) return;
    const std::vector<PMString>& ids = group.ChildIdList();
    touched[group.GetItemID()] = made || ids.empty() ? PMString() : ids.front();
  };

  for (const PMString& id : outgoing) {
    const RVDataNode* frame = FindReviewNode(id);
    ProjectTVDataNode* group = frame ? fNodes.Find(frame->GetParentID()) : nullptr;
    if (!group) return false;
    touch(*group, false);
    const int32 at = ChildIdIndex(*group, id);
    if (at < 0) return false;
    RemoveChildEntry(*group, at);
    fFrameOfItem.erase(frame->fPageItemRef.GetUID());
    fNodes.Erase(id);
  }

  for (const Incoming& in : incoming) {
    bool made = false;
    RVDataNode* group =
        GroupNode(NonTranslatable(in.record.GetItemReferenceID()), in.record.GetItemReferenceDisplayName(), &made);
    if (!group) return false;
    touch(*group, made);
    std::unique_ptr<RVDataNode> frame = MakeFrameNode(in.record);
    frame->fParentID = group->GetItemID();
    // After every frame of the group that comes before it in the document.
    const std::vector<PMString>& ids = group->ChildIdList();
    size_t low = 0, high = ids.size();
    while (low < high) {
      const size_t middle = low + (high - low) / 2;
      const RVDataNode* other = FindReviewNode(ids[middle]);
      Place place;
      if (!other || !places.Of(other->fPageItemRef.GetUID(), &place)) return false;
      if (Before(place, in.place))
        low = middle + 1;
      else
        high = middle;
    }
    InsertChildEntry(*group, static_cast<int32>(low), *frame);
    const PMString id = frame->fItemID;
    const UID item = frame->fPageItemRef.GetUID();
    std::unique_ptr<ProjectTVDataNode> owned = std::move(frame);
    if (!fNodes.Enter(id, owned)) return false;
    fFrameOfItem[item] = id;
  }

  // Each touched group: gone without frames; else named after its first frame, and placed again
  // among the groups when its first frame is another.
  ProjectTVDataNode* root = fNodes.Root();
  if (!root) return false;
  std::vector<std::pair<Place, PMString>> moving;
  for (const auto& [id, firstBefore] : touched) {
    auto* group = FindReviewNode(id);
    if (!group) return false;
    const int32 at = ChildIdIndex(*root, id);
    const std::vector<PMString>& ids = group->ChildIdList();
    if (ids.empty()) {
      if (HasLaterFramesOf(id) || at < 0) return false;
      RemoveChildEntry(*root, at);
      fNodes.Erase(id);
      continue;
    }
    const RVDataNode* first = FindReviewNode(ids.front());
    if (!first) return false;
    group->fDisplayName = first->fItemReferenceDisplayName.IsEmpty() ? id : first->fItemReferenceDisplayName;
    // A group keeps its place while its first frame is the node it was (a frame made again may
    // have come from elsewhere in the document).
    if (ids.front() == firstBefore && frameIds.count(ids.front()) == 0 && at >= 0) {
      ReplaceChildEntry(*root, at, *group);
      continue;
    }
    Place place;
    if (!places.Of(first->fPageItemRef.GetUID(), &place)) return false;
    if (at >= 0) RemoveChildEntry(*root, at);
    moving.emplace_back(place, id);
  }
  std::sort(moving.begin(), moving.end(),
            [](const std::pair<Place, PMString>& a, const std::pair<Place, PMString>& b) {
              return Before(a.first, b.first);
            });
  for (const auto& [place, id] : moving) {
    const std::vector<PMString>& ids = root->ChildIdList();
    size_t low = 0, high = ids.size();
    while (low < high) {
      const size_t middle = low + (high - low) / 2;
      const ProjectTVDataNode* other = fNodes.Find(ids[middle]);
      const std::vector<PMString>* frames = other ? &other->ChildIdList() : nullptr;
      const RVDataNode* first = frames && !frames->empty() ? FindReviewNode(frames->front()) : nullptr;
      Place otherPlace;
      if (!first || !places.Of(first->fPageItemRef.GetUID(), &otherPlace)) return false;
      if (Before(otherPlace, place))
        low = middle + 1;
      else
        high = middle;
    }
    InsertChildEntry(*root, static_cast<int32>(low), *fNodes.Find(id));
  }
  // Without groups the model is empty, as a rebuild leaves it.
  if (root->ChildIdList().empty()) fNodes.Erase(root->GetItemID());
  return true;
}

RVDataNode* ReviewTreeModel::FindReviewNode(const PMString& itemId) const {
  return dynamic_cast<RVDataNode*>(fNodes.Find(itemId));
}

PMString ReviewTreeModel::DuplicateFrameId(const PMString& itemId, const UIDRef& pageItem) {
  PMString number;
  number.AppendNumber(static_cast<int32>(pageItem.GetUID().Get()));
  return ConcatStrings(ConcatStrings(itemId, PMString("#", kFalse)), number);
}

void RVDataNode::CopyFrom(const ProjectTVDataNode& other) {
  ProjectTVDataNode::CopyFrom(other);
  if (const RVDataNode* node = dynamic_cast<const RVDataNode*>(&other)) {
    fRenderingID = node->fRenderingID;
    fPageItemType = node->fPageItemType;
    fPageItemKind = node->fPageItemKind;
    fPageItemRef = node->fPageItemRef;
    fIconId = node->fIconId;
  }
}
