// The command behind every option write: copies the pairs of its own IMTOptions into the store
// of the first item of its item list.
#pragma once

#include "Command.h"

class MTChangeOptionsCmd : public Command {
 public:
  explicit MTChangeOptionsCmd(IPMUnknown* boss);
  ~MTChangeOptionsCmd() override = default;

 protected:
  void Do() override;
  void DoNotify() override;
  PMString* CreateName() override;
};
