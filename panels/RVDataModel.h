// RVDataModel: data model of the review tree, built from a document's linked page items instead
// of the server. Its nodes are RVDataNodes in three levels: a root (a new GUID as its id), one
// group per referenced content item (its ItemReferenceID), and one frame node per linked page item
// under its group. Every page item keeps a node of its own: a frame whose id is taken already
// (two frames linked to the same server item) is entered under DuplicateFrameId.
#pragma once

#include "K2Vector.h"
#include "UIDRef.h"
#include "panels/ProjectTVDataModel.h"

class PageItemRecord;

// A review-tree node: an item-tree node with the page item it stands for.
class RVDataNode : public ProjectTVDataNode {
 public:
  // Copies the item-tree fields and, from another review node, the page-item fields too.
  void CopyFrom(const ProjectTVDataNode& other) override;

  PMString GetRenderingID() const { return fRenderingID; }
  // The page item's kind; "Content" for a group node, empty for the root.
  PMString GetPageItemType() const { return fPageItemType; }
  UIDRef GetPageItemRef() const { return fPageItemRef; }
  int32 GetIconId() const { return fIconId; }

  PMString fRenderingID;
  PMString fPageItemType;
  UIDRef fPageItemRef;
  int32 fIconId = 300;
};

class RVDataModel : public ProjectTVDataModel {
 public:
  explicit RVDataModel(IPMUnknown* boss) : ProjectTVDataModel(boss) {}
  ~RVDataModel() override = default;

  // Empties the model and, for a document, builds it from the document's linked page items
  // (CollectLinkedItemRecords). A document without linked page items leaves it empty.
  void Rebuild(IDocument* document) override;
  // The same from records already collected, in order.
  void RebuildFromRecords(const K2Vector<PageItemRecord>& records);
  // The review tree is never re-read from the server: its nodes come from the document only.
  void RefreshNode(const PMString&) override {}

  // The review node of the id, to change its row status; null when there is none.
  RVDataNode* FindReviewNode(const PMString& itemId) const;
  // The node id of a second or later frame whose id is taken already in the tree: the id, "#"
  // and the page item's UID in decimal. Server ids never hold "#".
  static PMString DuplicateFrameId(const PMString& itemId, const UIDRef& pageItem);

  // A new GUID in registry text form: braces around 8-4-4-4-12 upper-case hexadecimal digits.
  static PMString NewGuidText();

 protected:
  void FetchChildren(const PMString&) override {}
};
