// Ids of the host's action and menu managers.
#pragma once

#include "IDTypes.h"

#pragma GCC visibility push(default)

constexpr PMIID kActionComponentIID{40100};   // IActionComponent
constexpr PMIID kActionManagerIID{40101};     // IActionManager, on the session's application object
constexpr PMIID kMenuManagerIID{53764};       // IMenuManager, beside the action manager
constexpr ImplementationID kActionManagerImpl{40100};
constexpr ImplementationID kMenuManagerImpl{40101};

#pragma GCC visibility pop
