// MTDocumentObserver: watches a document's hierarchy (protocol 11306). Page items that a command
// adds get their page-item observer; copies made by duplicating page items lose their server id
// (a copy is linked to no server item); the items a hierarchy change names are noted for the review
// tree, and after a hierarchy change of the front document the review tree is brought up to date
// (UpdateReviewTree: only the nodes of the noted items), once when a burst of changes ends
// (DocumentChangeBurst). Attaching or detaching it leaves the changes in between unknown: the
// review tree is rebuilt next time. It sits on the document under IID_IMTDOCUMENTOBSERVER.
#pragma once

#include "CObserver.h"
#include "plugin_frame/FolionetID.h"

class MTDocumentObserver : public CObserver {
 public:
  explicit MTDocumentObserver(IPMUnknown* boss) : CObserver(boss, kObserverIID) {}
  ~MTDocumentObserver() override = default;

  void Update(ClassID theChange, ISubject* theSubject, PMIID protocol, void* changedBy) override;
  void AutoAttach() override;
  void AutoDetach() override;
  void LazyUpdate(ISubject* theSubject, PMIID protocol, const LazyNotificationData* data) override;
};
