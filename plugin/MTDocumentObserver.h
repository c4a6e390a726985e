// MTDocumentObserver: observer of documents that keeps page-item tags consistent.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "CObserver.h"

class MTDocumentObserver : public CObserver {
 public:
  explicit MTDocumentObserver(IPMUnknown* boss) : CObserver(boss) {}
  ~MTDocumentObserver() override = default;
};
