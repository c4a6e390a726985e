// MTDocumentServiceProvider: tells the host which document signals MTDocumentResponder serves:
// after a new document is made (3596), after a document is opened as an untitled copy (3598),
// before a document closes (3609), and after a saved document is opened for editing (40071).
#pragma once

#include "CServiceProvider.h"
#include "K2Vector.h"

class MTDocumentServiceProvider : public CServiceProvider {
 public:
  explicit MTDocumentServiceProvider(IPMUnknown* boss);
  ~MTDocumentServiceProvider() override = default;

  // The translatable key "Document Responder Service".
  void GetName(PMString* name) override;
  // The first of the signals, 3596.
  ServiceID GetServiceID() override;
  bool16 IsDefaultServiceProvider() override { return kFalse; }
  int32 GetInstantiationPolicy() override { return 0; }
  bool16 HasMultipleIDs() const override { return kTrue; }
  // Appends 3596, 3598, 3609 and 40071, in that order, to what the list holds.
  void GetServiceIDs(K2Vector<ServiceID>& serviceIDs) override;

 private:
  K2Vector<ServiceID> fServiceIDs;
};
