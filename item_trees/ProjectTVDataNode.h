// ProjectTVDataNode: one loaded node of an item tree, as the tree's data model holds it: the
// fields of the node's item data string that the trees read, the tree kind it was fetched for,
// and copies of its loaded children. The parent is named by its item id (empty for the root), so
// a node never points into another node's storage: a parent that the model replaces or removes
// leaves no dangling pointer behind.
//
// ProjectTVNodeID: the host node id of every item-tree row, holding the item id.
#pragma once

#include <map>
#include <vector>

#include "NodeID.h"
#include "PMString.h"
#include "document_helpers/ItemKind.h"
#include "item_trees/ItemTrees.h"
#include "plugin_frame/FolionetID.h"

class ProjectTVDataNode {
 public:
  ProjectTVDataNode() = default;
  virtual ~ProjectTVDataNode() = default;
  // Copies every field and, recursively, the loaded children.
  ProjectTVDataNode(const ProjectTVDataNode& other) { ProjectTVDataNode::CopyFrom(other); }
  ProjectTVDataNode& operator=(const ProjectTVDataNode& other) {
    if (this != &other) CopyFrom(other);
    return *this;
  }
  // Moved as a whole (a list of children shifts its entries without copying them).
  ProjectTVDataNode(ProjectTVDataNode&&) = default;
  ProjectTVDataNode& operator=(ProjectTVDataNode&&) = default;

  // Replaces this node's content by the other's: its children are dropped and copies of the
  // other's children (with their own children) appended in order; every other field copied. A
  // subclass extends it with its own fields.
  virtual void CopyFrom(const ProjectTVDataNode& other);

  PMString GetItemID() const { return fItemID; }
  PMString GetName() const { return fName; }
  PMString GetDisplayName() const { return fDisplayName; }
  PMString GetItemType() const { return fItemType; }
  // The kind the item type names, read once when the type is set; kUnknown for a type the plug-in
  // does not know.
  ItemKind GetItemKind() const { return fItemKind; }
  PMString GetIconName() const { return fIconName; }
  int32 GetRights() const { return fRights; }
  // The ids of the node's children joined by "|"; once the children are fetched, the ids the
  // server answered for, each followed by "|".
  PMString GetChildIDs() const { return fChildIDs; }
  PMString GetAlternateKey() const { return fAlternateKey; }
  PMString GetToolTip() const { return fToolTip; }
  PMString GetNote() const { return fNote; }
  PMString GetFieldName() const { return fFieldName; }
  PMString GetItemReferenceID() const { return fItemReferenceID; }
  PMString GetItemReferenceDisplayName() const { return fItemReferenceDisplayName; }
  PMString GetSecondaryInfo() const { return fSecondaryInfo; }
  TreeKind GetTreeKind() const { return fTreeKind; }
  bool16 GetNeedsRefresh() const { return fNeedsRefresh; }
  // The item id of the node it was loaded under; empty for the root.
  PMString GetParentID() const { return fParentID; }

  void SetItemID(const PMString& v) { fItemID = v; }
  void SetName(const PMString& v) { fName = v; }
  void SetDisplayName(const PMString& v) { fDisplayName = v; }
  void SetItemType(const PMString& v) {
    fItemType = v;
    fItemKind = ParseItemKind(v);
  }
  void SetIconName(const PMString& v) { fIconName = v; }
  void SetRights(int32 v) { fRights = v; }
  void SetChildIDs(const PMString& v) {
    fChildIDs = v;
    fChildIdListMade = false;
  }
  void SetAlternateKey(const PMString& v) { fAlternateKey = v; }
  void SetToolTip(const PMString& v) { fToolTip = v; }
  void SetNote(const PMString& v) { fNote = v; }
  void SetFieldName(const PMString& v) { fFieldName = v; }
  void SetItemReferenceID(const PMString& v) { fItemReferenceID = v; }
  void SetItemReferenceDisplayName(const PMString& v) { fItemReferenceDisplayName = v; }
  void SetSecondaryInfo(const PMString& v) { fSecondaryInfo = v; }
  void SetTreeKind(TreeKind v) { fTreeKind = v; }
  void SetNeedsRefresh(bool16 v) { fNeedsRefresh = v; }
  void SetParentID(const PMString& v) { fParentID = v; }

  // Children: copies of the loaded children in the server's order. A copy keeps only the
  // ProjectTVDataNode part; readers look the full node up in the model by its item id.
  void AddChild(const ProjectTVDataNode& child) {
    fChildren.push_back(child);
    fChildIndexMade = false;
  }
  int32 GetChildCount() const { return static_cast<int32>(fChildren.size()); }
  // The index must be below GetChildCount.
  const ProjectTVDataNode& GetChild(int32 index) const { return fChildren.at(static_cast<size_t>(index)); }
  // Removes the first child whose item id equals the node's; nothing when none does.
  void RemoveChild(const ProjectTVDataNode& child);
  void ClearChildren() {
    fChildren.clear();
    fChildIndexMade = false;
  }
  // A copy of the child at the index (0 to GetChildCount), before the child there.
  void InsertChild(int32 index, const ProjectTVDataNode& child);
  // The child at the index (below GetChildCount) replaced by a copy of the node.
  void ReplaceChild(int32 index, const ProjectTVDataNode& child);
  // Removes the child at the index (below GetChildCount).
  void RemoveChildAt(int32 index);
  // The index of the first loaded child with the item id; -1 when there is none. The children are
  // indexed once until they change.
  int32 ChildIndexOf(const PMString& itemId) const;
  bool16 IsSameItem(const ProjectTVDataNode& other) const { return fItemID == other.fItemID ? kTrue : kFalse; }
  void AppendChildID(const PMString& text) {
    fChildIDs.Append(text);
    fChildIDs.SetTranslatable(kFalse);
    fChildIdListMade = false;
  }
  // Enters the id in the child ids at the index (0 to the count of ids) / takes the id at the
  // index (below the count) out; the split list is kept in step rather than split again. The ids
  // are written each followed by "|" (a list in another form is written so first).
  void InsertChildIdAt(int32 index, const PMString& id);
  void RemoveChildIdAt(int32 index);
  // The child ids split at "|", split once for the ids the node holds now (through SetChildIDs,
  // AppendChildID or a copy; a list written into fChildIDs directly of another length is split
  // again too).
  const std::vector<PMString>& ChildIdList() const;

  PMString fItemID;
  PMString fName;
  PMString fDisplayName;
  PMString fItemType;
  ItemKind fItemKind = ItemKind::kUnknown;
  PMString fIconName;
  int32 fRights = 0;
  PMString fChildIDs;
  PMString fAlternateKey;
  PMString fToolTip;
  PMString fNote;
  PMString fFieldName;
  PMString fItemReferenceID;
  PMString fItemReferenceDisplayName;
  PMString fSecondaryInfo;
  TreeKind fTreeKind = kProjectTreeKind;
  bool16 fNeedsRefresh = kFalse;
  PMString fParentID;

 private:
  std::vector<ProjectTVDataNode> fChildren;
  mutable std::map<PMString, int32> fChildIndex;
  mutable bool fChildIndexMade = false;
  mutable std::vector<PMString> fChildIdList;
  mutable bool fChildIdListMade = false;
  mutable int32 fChildIdListLength = 0;  // the length of fChildIDs when it was split
};

class ProjectTVNodeID : public NodeIDClass {
 public:
  explicit ProjectTVNodeID(const PMString& itemId) : fItemID(itemId) {}
  ~ProjectTVNodeID() override = default;

  NodeType GetNodeType() const override { return kProjectTVNodeType; }
  // The item ids compared without case.
  int32 Compare(const NodeIDClass* other) const override;
  NodeIDClass* Clone() const override { return new ProjectTVNodeID(fItemID); }
  void Read(IPMStream* stream) override;
  void Write(IPMStream* stream) const override;
  // The node as the host names it in its descriptions: 'item "<item id>"', or "no item" for the
  // generic node id and a node id of an item not loaded.
  PMString GetDescription() const override;

  const PMString& GetItemID() const { return fItemID; }

 private:
  PMString fItemID;
};

// A new node id of the item, handed over inside a host NodeID.
NodeID_rv MakeProjectTVNodeID(const PMString& itemId);

// The item id of an item-tree node id; false (id untouched) for a node id of another type.
bool ItemIdOfNode(const NodeID& node, PMString* itemId);
