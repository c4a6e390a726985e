// The option store: text pairs ordered by the host's string order, persistent with the session
// workspace. The same class is the data of the plug-in's two commands.
#pragma once

#include <map>

#include "CPMUnknown.h"
#include "IMTOptions.h"

class IPMStream;

class MTOptions : public CPMUnknown<IMTOptions> {
 public:
  explicit MTOptions(IPMUnknown* boss);
  ~MTOptions() override = default;

  void SetValue(const PMString& key, const PMString& value) override;
  PMString GetValue(const PMString& key) const override;
  PMString KeyAt(int32 index) const override;
  int32 Count() const override;

  // The persistence operation: reads pairs into the store (merging) or writes every pair that is
  // kept across sessions, in key order.
  virtual void ReadWrite(IPMStream* stream, ImplementationID implementation);

  // Keys held in memory only: written to no stream and skipped when a stream holds them.
  static bool IsSessionOnlyKey(const PMString& key);

 private:
  std::map<PMString, PMString> fPairs;
};
