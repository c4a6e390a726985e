// MTReplaceServiceProvider: tells the host that the replace responder serves the replace signal
// (content placed into a frame, service 29451).
#pragma once

#include "CServiceProvider.h"

class MTReplaceServiceProvider : public CServiceProvider {
 public:
  explicit MTReplaceServiceProvider(IPMUnknown* boss) : CServiceProvider(boss) { fServiceIDs.push_back(kReplaceService); }
  ~MTReplaceServiceProvider() override = default;

  static constexpr ServiceID kReplaceService{29451};

  // The key "Replace Responder Service".
  void GetName(PMString* name) override;
  ServiceID GetServiceID() override { return fServiceIDs[0]; }
  bool16 IsDefaultServiceProvider() override { return kFalse; }
  int32 GetInstantiationPolicy() override { return 0; }
  bool16 HasMultipleIDs() const override { return kTrue; }
  // Appends the service ids to the list, which is not cleared first.
  void GetServiceIDs(K2Vector<ServiceID>& serviceIDs) override;

 private:
  K2Vector<ServiceID> fServiceIDs;
};
