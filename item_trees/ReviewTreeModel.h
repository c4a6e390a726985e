// ReviewTreeModel: the model of the review tree, built from a document's linked page items instead
// of the server; a plain class that knows no widget. Its nodes are RVDataNodes in three levels: a
// root (a new GUID as its id), one group per referenced content item (its ItemReferenceID), and one
// frame node per linked page item under its group. Every page item keeps a node of its own: a frame
// whose id is taken already (two frames linked to the same server item) is entered under
// DuplicateFrameId.
//
// After changes of a few page items the model is updated rather than built again (Update): only
// the nodes of those items are made again, each in the place a rebuild gives it, and the groups
// they leave or join; the other nodes stay as they are, the same objects. The review panel's tree
// view (panels/RVDataModel.h) shows it.
#pragma once

#include <map>
#include <vector>

#include "K2Vector.h"
#include "UIDRef.h"
#include "document_helpers/ItemKind.h"
#include "item_trees/ItemTreeModel.h"
#include "item_trees/ProjectTVDataNode.h"

class IDocument;
class PageItemRecord;

// A review-tree node: an item-tree node with the page item it stands for.
class RVDataNode : public ProjectTVDataNode {
 public:
  // Copies the item-tree fields and, from another review node, the page-item fields too.
  void CopyFrom(const ProjectTVDataNode& other) override;

  PMString GetRenderingID() const { return fRenderingID; }
  // The page item's kind; "Content" for a group node, empty for the root.
  PMString GetPageItemType() const { return fPageItemType; }
  // The page item's kind; kUnknown for a group node and the root.
  ItemKind GetPageItemKind() const { return fPageItemKind; }
  UIDRef GetPageItemRef() const { return fPageItemRef; }
  int32 GetIconId() const { return fIconId; }

  PMString fRenderingID;
  PMString fPageItemType;
  ItemKind fPageItemKind = ItemKind::kUnknown;
  UIDRef fPageItemRef;
  int32 fIconId = 300;
};

class ReviewTreeModel {
 public:
  ReviewTreeModel() = default;
  ReviewTreeModel(const ReviewTreeModel&) = delete;
  ReviewTreeModel& operator=(const ReviewTreeModel&) = delete;

  // The nodes, as the tree view reads them and its listeners follow them.
  ItemTreeModel& Nodes() { return fNodes; }
  const ItemTreeModel& Nodes() const { return fNodes; }

  // Empties the model and, for a document, builds it from the document's linked page items
  // (CollectLinkedItemRecords). A document without linked page items leaves it empty.
  void Rebuild(IDocument* document);
  // The same from records already collected, in order (of no known document: a later Update
  // rebuilds).
  void RebuildFromRecords(const K2Vector<PageItemRecord>& records);
  // Brings the model up to date with the document after changes of the objects named (UIDs in
  // the document's database: page items added, changed or deleted, or objects inside them). The
  // records of the page items among them, or holding them, are read again and only their frame
  // nodes made again, each entered in the place a rebuild gives it; a group left without frames
  // goes, a new group comes in at the place of its first frame, and the groups whose frames
  // changed are named and placed by their first frame again. The cost follows the changed items
  // (and the lists of the groups they touch), not the document. Rebuilds instead when the model
  // was built from another document, for a change it cannot follow (an object that is no page
  // item: a page, a spread, a layer; a deleted object it held no node of) and where frame or
  // group ids meet (a frame that shares its id with another node), so that the tree is always
  // the one a rebuild gives. A null document empties the model.
  void Update(IDocument* document, const std::vector<UID>& changedObjects);
  // The document the model was last built from; invalid when none (emptied, or built from
  // records).
  UIDRef GetDocumentRef() const { return fDocument; }
  // Empties the model; the next Update rebuilds.
  void Clear();
  // Removes the nodes as the item trees do; the next Update rebuilds.
  void RemoveNodes(const K2Vector<PMString>& itemIds);

  // The review node of the id, to change its row status; null when there is none.
  RVDataNode* FindReviewNode(const PMString& itemId) const;
  // The node id of a second or later frame whose id is taken already in the tree: the id, "#"
  // and the page item's UID in decimal. Server ids never hold "#".
  static PMString DuplicateFrameId(const PMString& itemId, const UIDRef& pageItem);

  // A new GUID in registry text form: braces around 8-4-4-4-12 upper-case hexadecimal digits.
  static PMString NewGuidText();

 private:
  // The update in place; false when the change is one to rebuild for (the model may then be
  // half changed: the caller rebuilds it).
  bool UpdateInPlace(const UIDRef& document, const std::vector<UID>& changedObjects);
  // The group node of the id, made (with the root when there is none) when the model has none;
  // null when the id names a node that is no group.
  RVDataNode* GroupNode(const PMString& id, const PMString& shownName, bool* made);
  // True when a node's id begins with the id followed by "#" (a later frame of the same id).
  bool HasLaterFramesOf(const PMString& id) const;

  ItemTreeModel fNodes;                  // built by hand: it never asks the server
  UIDRef fDocument;                      // the document the nodes come from
  std::map<UID, PMString> fFrameOfItem;  // page item -> the id of its frame node
  // The nodes are as a rebuild left them and no group id was taken by a frame: Update can follow.
  bool fFollowable = false;
};
