/*
 * Keeps a tree node's child ids and loaded children, and gives the host node ids that can be
 * compared and streamed. The child ids exist twice, as the "|" text and as a list split from it on
 * demand, and the edits by index change both together. The loaded children have a lookup from item
 * id to position, built on the first search and dropped when positions or ids change. Child ids
 * and loaded children are separate: changing one does not touch the other, so a caller that needs
 * both in step must edit both.
 */
#include "item_trees/ProjectTVDataNode.h"

#include <algorithm>

#include "IPMStream.h"

const std::vector<PMString>& ProjectTVDataNode::ChildIdList() const {
  // The length check catches text appended straight to the public fChildIDs. A direct write of
  // equal length goes unnoticed, so replacements should go through SetChildIDs.
  if (fChildIdListMade && fChildIdListLength == fChildIDs.CharCount()) return fChildIdList;
  // Split at "|" as the plug-in's SplitString splits: one "|" at the very end ends the last id,
  // any other "|" separates two ids (empty ones included).
  fChildIdList.clear();
  if (!fChildIDs.IsEmpty()) {
    PMString text(fChildIDs);
    const int32 last = text.CharCount() - 1;
    // "a|b|" and "a|b" both give the two ids a and b, while "a||b" gives three with an empty one
    // in the middle.
    if (last > 0 && text[last] == u'|') text.Remove(last, 1);
    int32 start = 0;
    for (int32 at = text.IndexOf(u'|', start); at >= 0; at = text.IndexOf(u'|', start)) {
      fChildIdList.push_back(text.Substring(start, at - start));
      start = at + 1;
    }
    fChildIdList.push_back(text.Substring(start));
    for (PMString& id : fChildIdList) id.SetTranslatable(kFalse);
  }
  fChildIdListMade = true;
  fChildIdListLength = fChildIDs.CharCount();
  return fChildIdList;
}

namespace {

// Where the entry of the index begins in a list written each id followed by "|".
int32 OffsetOfEntry(const std::vector<PMString>& ids, int32 index) {
  // For the ids "ab" and "c" the offsets are 0 and 3, and index 2, one past the end, gives 5, the
  // length of "ab|c|". Callers rely on that last value to find the end of the text.
  int32 offset = 0;
  for (int32 i = 0; i < index; ++i) offset += ids[static_cast<size_t>(i)].CharCount() + 1;
  return offset;
}

}  // namespace

void ProjectTVDataNode::InsertChildIdAt(int32 index, const PMString& id) {
  ChildIdList();
  // The offsets hold only if every id has its "|". "a|b" has 3 characters where 4 are expected, so
  // it becomes "a|b|" before anything is inserted.
  if (OffsetOfEntry(fChildIdList, static_cast<int32>(fChildIdList.size())) != fChildIDs.CharCount()) {
    // Not each id followed by "|": written so first.
    PMString written;
    for (const PMString& each : fChildIdList) {
      written.Append(each);
      written.Append(u'|');
    }
    fChildIDs = written;
  }
  PMString entry(id);
  entry.Append(u'|');
  // The offset must be taken before the list gets the new id. Inserting x at index 1 of "a|b|"
  // goes to offset 2 and gives "a|x|b|".
  fChildIDs.Insert(entry, OffsetOfEntry(fChildIdList, index));
  fChildIDs.SetTranslatable(kFalse);
  PMString listed(id);
  listed.SetTranslatable(kFalse);
  fChildIdList.insert(fChildIdList.begin() + index, listed);
  // Recording the new length keeps the updated list valid; otherwise the next ChildIdList would
  // split the text again.
  fChildIdListLength = fChildIDs.CharCount();
}

void ProjectTVDataNode::RemoveChildIdAt(int32 index) {
  ChildIdList();
  const int32 offset = OffsetOfEntry(fChildIdList, index);
  const int32 length = fChildIdList.at(static_cast<size_t>(index)).CharCount();
  // Removing index 1 from "a|b|" leaves "a|". In "a|b" that id has no "|" after it, so the one
  // before it goes instead and "a" is left.
  if (offset + length < fChildIDs.CharCount()) {
    fChildIDs.Remove(offset, length + 1);  // the id and its "|"
  } else {
    fChildIDs.Remove(offset > 0 ? offset - 1 : 0, offset > 0 ? length + 1 : length);  // the last, unended
  }
  fChildIDs.SetTranslatable(kFalse);
  fChildIdList.erase(fChildIdList.begin() + index);
  fChildIdListLength = fChildIDs.CharCount();
}

void ProjectTVDataNode::CopyFrom(const ProjectTVDataNode& other) {
  if (this == &other) return;
  fChildIdListMade = false;
  // The other node may be one of this node's own children: copy before anything is dropped.
  std::vector<ProjectTVDataNode> children(other.fChildren);
  ProjectTVDataNode copy;
  copy.fItemID = other.fItemID;
  copy.fName = other.fName;
  copy.fDisplayName = other.fDisplayName;
  copy.fItemType = other.fItemType;
  copy.fItemKind = other.fItemKind;
  copy.fIconName = other.fIconName;
  copy.fRights = other.fRights;
  copy.fChildIDs = other.fChildIDs;
  copy.fAlternateKey = other.fAlternateKey;
  copy.fToolTip = other.fToolTip;
  copy.fNote = other.fNote;
  copy.fFieldName = other.fFieldName;
  copy.fItemReferenceID = other.fItemReferenceID;
  copy.fItemReferenceDisplayName = other.fItemReferenceDisplayName;
  copy.fSecondaryInfo = other.fSecondaryInfo;
  copy.fTreeKind = other.fTreeKind;
  copy.fNeedsRefresh = other.fNeedsRefresh;
  copy.fParentID = other.fParentID;

  // The old children move into the local vector and live until the function returns, so a node
  // among them stays readable until then.
  fChildren.swap(children);
  fChildIndexMade = false;
  fItemID = copy.fItemID;
  fName = copy.fName;
  fDisplayName = copy.fDisplayName;
  fItemType = copy.fItemType;
  fItemKind = copy.fItemKind;
  fIconName = copy.fIconName;
  fRights = copy.fRights;
  fChildIDs = copy.fChildIDs;
  fAlternateKey = copy.fAlternateKey;
  fToolTip = copy.fToolTip;
  fNote = copy.fNote;
  fFieldName = copy.fFieldName;
  fItemReferenceID = copy.fItemReferenceID;
  fItemReferenceDisplayName = copy.fItemReferenceDisplayName;
  fSecondaryInfo = copy.fSecondaryInfo;
  fTreeKind = copy.fTreeKind;
  fNeedsRefresh = copy.fNeedsRefresh;
  fParentID = copy.fParentID;
}

void ProjectTVDataNode::RemoveChild(const ProjectTVDataNode& child) {
  const PMString id = child.fItemID;  // the child may be one of ours
  auto at = std::find_if(fChildren.begin(), fChildren.end(),
                         [&](const ProjectTVDataNode& entry) { return entry.fItemID == id; });
  // With duplicate ids only the first child goes, the same one ChildIndexOf would report.
  if (at != fChildren.end()) fChildren.erase(at);
  fChildIndexMade = false;
}

void ProjectTVDataNode::InsertChild(int32 index, const ProjectTVDataNode& child) {
  const ProjectTVDataNode copy(child);  // the child may be one of ours
  // The index may equal the child count, which appends; it is not checked here. Growing the vector
  // can move its entries, which is why the copy is taken first.
  fChildren.insert(fChildren.begin() + index, copy);
  fChildIndexMade = false;
}

void ProjectTVDataNode::ReplaceChild(int32 index, const ProjectTVDataNode& child) {
  ProjectTVDataNode& entry = fChildren.at(static_cast<size_t>(index));
  if (&entry == &child) return;
  // The node may sit somewhere below the entry being overwritten, so it is copied before the
  // entry's children are replaced.
  const ProjectTVDataNode copy(child);
  // Positions do not shift here, so the lookup stays right as long as the id is unchanged.
  if (entry.fItemID != copy.fItemID) fChildIndexMade = false;
  entry = copy;
}

void ProjectTVDataNode::RemoveChildAt(int32 index) {
  fChildren.erase(fChildren.begin() + index);
  fChildIndexMade = false;
}

int32 ProjectTVDataNode::ChildIndexOf(const PMString& itemId) const {
  if (!fChildIndexMade) {
    fChildIndex.clear();
    // emplace keeps an entry that is already there, so of several children with one id the lowest
    // index is found.
    for (size_t i = 0; i < fChildren.size(); ++i) fChildIndex.emplace(fChildren[i].fItemID, static_cast<int32>(i));
    fChildIndexMade = true;
  }
  const auto at = fChildIndex.find(itemId);
  return at == fChildIndex.end() ? -1 : at->second;
}

int32 ProjectTVNodeID::Compare(const NodeIDClass* other) const {
  // The cast is unchecked: the other id must be a ProjectTVNodeID too.
  const ProjectTVNodeID* theirs = static_cast<const ProjectTVNodeID*>(other);
  return fItemID.Compare(kFalse, theirs->fItemID);
}

void ProjectTVNodeID::Read(IPMStream* stream) {
  if (stream) fItemID.ReadWrite(stream);
}

void ProjectTVNodeID::Write(IPMStream* stream) const {
  if (!stream) return;
  // ReadWrite serves both directions and may change its string, so this const method streams a
  // copy.
  PMString text = fItemID;
  text.ReadWrite(stream);
}

PMString ProjectTVNodeID::GetDescription() const {
  if (fItemID.IsEmpty()) return PMString("no item", kFalse);
  PMString description("item \"", kFalse);
  description.Append(fItemID);
  description.Append(PMString("\"", kFalse));
  return description;
}

NodeID_rv MakeProjectTVNodeID(const PMString& itemId) { return NodeID(new ProjectTVNodeID(itemId)); }

bool ItemIdOfNode(const NodeID& node, PMString* itemId) {
  // The type test has to come before the cast below. A null itemId is allowed and turns the call
  // into a plain type test.
  if (node.GetNodeType() != kProjectTVNodeType) return false;
  if (itemId) *itemId = TreeNodePtr<ProjectTVNodeID>(node)->GetItemID();
  return true;
}
