// RVDataModel: the review panel's tree view of the review tree's model (ReviewTreeModel,
// item_trees/ReviewTreeModel.h), which the session holds beside the item trees' models
// (item_trees/ItemTreeModels.h; a model of the view's own while the session holds none). It answers
// IProjectTVDataModel from the model's nodes and passes the review tree's building and updating on
// to the model.
#pragma once

#include <vector>

#include "K2Vector.h"
#include "UIDRef.h"
#include "item_trees/ReviewTreeModel.h"
#include "panels/ProjectTVDataModel.h"

class PageItemRecord;

class RVDataModel : public ProjectTVDataModel {
 public:
  explicit RVDataModel(IPMUnknown* boss);
  ~RVDataModel() override;

  // ReviewTreeModel::Rebuild.
  void Rebuild(IDocument* document) override { fReview->Rebuild(document); }
  // ReviewTreeModel::RebuildFromRecords.
  void RebuildFromRecords(const K2Vector<PageItemRecord>& records) { fReview->RebuildFromRecords(records); }
  // ReviewTreeModel::Update.
  void Update(IDocument* document, const std::vector<UID>& changedObjects) {
    fReview->Update(document, changedObjects);
  }
  // The document the model was last built from; invalid when none.
  UIDRef GetDocumentRef() const { return fReview->GetDocumentRef(); }
  // Empties the model; the next Update rebuilds.
  void Clear() override { fReview->Clear(); }
  // Removes the nodes as the item trees do; the next Update rebuilds.
  void RemoveNodes(const K2Vector<PMString>& itemIds) override { fReview->RemoveNodes(itemIds); }
  // The review tree is never re-read from the server: its nodes come from the document only.
  void RefreshNode(const PMString&) override {}
  // The review tree is built from the document, never read from the server.
  bool16 ReloadChildren(const PMString&) override { return kFalse; }

  // The review node of the id, to change its row status; null when there is none.
  RVDataNode* FindReviewNode(const PMString& itemId) const { return fReview->FindReviewNode(itemId); }
  // ReviewTreeModel::DuplicateFrameId.
  static PMString DuplicateFrameId(const PMString& itemId, const UIDRef& pageItem) {
    return ReviewTreeModel::DuplicateFrameId(itemId, pageItem);
  }

 private:
  ReviewTreeModel fOwnReview;              // while the session holds no models
  ReviewTreeModel* fReview = &fOwnReview;  // the model shown
};
