// MTDrawablePageItemObserver: watches the tags of one page item (protocol 30467) and rebuilds the
// front document's review tree after MTSetScriptTagCmd changed them. Tags written directly do not
// rebuild it; in a burst of changes (DocumentChangeBurst) it is rebuilt once, at the end. It sits on
// page items under IID_IMTDRAWABLEPAGEITEMOBSERVER.
#pragma once

#include "CObserver.h"
#include "base/FolionetID.h"

class MTDrawablePageItemObserver : public CObserver {
 public:
  explicit MTDrawablePageItemObserver(IPMUnknown* boss) : CObserver(boss, kObserverIID) {}
  ~MTDrawablePageItemObserver() override = default;

  void Update(ClassID, ISubject*, PMIID, void*) override {}
  void AutoAttach() override;
  void AutoDetach() override;
  void LazyUpdate(ISubject* theSubject, PMIID protocol, const LazyNotificationData* data) override;
};
