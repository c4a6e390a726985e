// The plug-in's start-up and shut-down service.
#pragma once

#include "CPMUnknown.h"
#include "IStartupShutdownService.h"

class MTStartupShutdown : public CPMUnknown<IStartupShutdownService> {
 public:
  explicit MTStartupShutdown(IPMUnknown* boss);
  ~MTStartupShutdown() override = default;

  // Puts the options and the popup menu into their logged-out state and makes sure config.ini
  // exists; copies its project folder into the options.
  void Startup() override;
  // Logs a logged-in user off the server.
  void Shutdown() override;
};
