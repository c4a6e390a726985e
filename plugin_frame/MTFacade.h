// The option facade on the utility boss.
#pragma once

#include "CPMUnknown.h"
#include "IMTFacade.h"

class MTFacade : public CPMUnknown<IMTFacade> {
 public:
  explicit MTFacade(IPMUnknown* boss);
  ~MTFacade() override = default;

  ErrorCode SetValue(const PMString& key, const PMString& value) override;
  PMString GetValue(const PMString& key) override;

 private:
  // The creator id of the next command; the first command of a facade gets 0.
  int32 fCreatorCounter = 0;
};

// The facade of the session's utility boss, with a reference; null when it cannot be had.
IMTFacade* QueryMTFacade();

// The option's value read through the facade; "" when the option is not set or there is no facade.
PMString OptionValue(const char* key);
