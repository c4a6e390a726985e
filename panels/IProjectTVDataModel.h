// The data model of an item tree, on the tree-view widget's boss: the tree's loaded nodes by item
// id and its root. The tree queries and the review tree reach their nodes through it.
#pragma once

#include "IPMUnknown.h"
#include "PMString.h"
#include "plugin/FolionetID.h"

class IDocument;
class ProjectTVDataNode;

class IProjectTVDataModel : public IPMUnknown {
 public:
  enum { kDefaultIID = IID_IPROJECTTVDATAMODEL.Get() };

  // The root's item id; empty without a root.
  virtual PMString GetRootId() const = 0;
  // The node of the item id, owned by the model; null when it is not loaded.
  virtual const ProjectTVDataNode* GetNode(const PMString& itemId) const = 0;
  // The item id of the node's parent; empty when the node is not loaded or is the root.
  virtual PMString GetParentId(const PMString& itemId) const = 0;
  // Builds the model from a document; only the review tree's model does (a null document
  // empties it). The server-fed trees' model ignores it.
  virtual void Rebuild(IDocument* document) = 0;
  // Deletes every node and forgets the root.
  virtual void Clear() = 0;
  // True when the model holds no node.
  virtual bool16 IsEmpty() const = 0;
};
