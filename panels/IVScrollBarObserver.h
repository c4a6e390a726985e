// IVScrollBarObserver: on the image viewer's scrolling panel; while the panel is shown it keeps a
// host link between the panel's scroll bar and its panorama, so that each follows the other.
#pragma once

#include "CObserver.h"

class IScrollBarPanoramaSync;

class IVScrollBarObserver : public CObserver {
 public:
  explicit IVScrollBarObserver(IPMUnknown* boss) : CObserver(boss) {}
  ~IVScrollBarObserver() override;

  void AutoAttach() override;
  void AutoDetach() override;
  void Update(ClassID, ISubject*, PMIID, void*) override {}

 private:
  IScrollBarPanoramaSync* fLink = nullptr;  // owned
};
