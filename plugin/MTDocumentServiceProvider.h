// MTDocumentServiceProvider: service provider of the document responder's signals.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "CServiceProvider.h"

class MTDocumentServiceProvider : public CServiceProvider {
 public:
  explicit MTDocumentServiceProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
  ~MTDocumentServiceProvider() override = default;
};
