// MTActionComponent: action component of the plug-in's menu actions.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "CActionComponent.h"

class MTActionComponent : public CActionComponent {
 public:
  explicit MTActionComponent(IPMUnknown* boss) : CActionComponent(boss) {}
  ~MTActionComponent() override = default;
};
