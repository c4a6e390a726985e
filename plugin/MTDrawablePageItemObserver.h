// MTDrawablePageItemObserver: watches the tags of one page item (protocol 30467) and brings the
// front document's review tree up to date (UpdateReviewTree) after MTSetScriptTagCmd changed them.
// Every tag change notes the item for the review tree; tags written directly do not refresh it. In
// a burst of changes (DocumentChangeBurst) the tree is refreshed once, at the end. It sits on page
// items under IID_IMTDRAWABLEPAGEITEMOBSERVER.
#pragma once

#include "CObserver.h"
#include "plugin_frame/FolionetID.h"

class MTDrawablePageItemObserver : public CObserver {
 public:
  explicit MTDrawablePageItemObserver(IPMUnknown* boss) : CObserver(boss, kObserverIID) {}
  ~MTDrawablePageItemObserver() override = default;

  void Update(ClassID theChange, ISubject* theSubject, PMIID protocol, void* changedBy) override;
  void AutoAttach() override;
  void AutoDetach() override;
  void LazyUpdate(ISubject* theSubject, PMIID protocol, const LazyNotificationData* data) override;
};
