// ProjectTVDataNode: one loaded node of an item tree, as the tree's data model holds it. The
// fields are those of the node's item data string that the trees read; the parent is named by
// its item id (empty for the root), so a node never points into another node's storage.
#pragma once

#include "PMString.h"

class ProjectTVDataNode {
 public:
  ProjectTVDataNode() = default;
  virtual ~ProjectTVDataNode() = default;
  ProjectTVDataNode(const ProjectTVDataNode&) = default;
  ProjectTVDataNode& operator=(const ProjectTVDataNode&) = default;

  PMString GetItemID() const { return fItemID; }
  PMString GetName() const { return fName; }
  PMString GetDisplayName() const { return fDisplayName; }
  PMString GetItemType() const { return fItemType; }
  // The ids of the node's children, each followed by "|".
  PMString GetChildIDs() const { return fChildIDs; }
  PMString GetFieldName() const { return fFieldName; }
  PMString GetItemReferenceID() const { return fItemReferenceID; }
  PMString GetItemReferenceDisplayName() const { return fItemReferenceDisplayName; }
  // The item id of the node it was loaded under; empty for the root.
  PMString GetParentID() const { return fParentID; }

  PMString fItemID;
  PMString fName;
  PMString fDisplayName;
  PMString fItemType;
  PMString fChildIDs;
  PMString fFieldName;
  PMString fItemReferenceID;
  PMString fItemReferenceDisplayName;
  PMString fParentID;
};
