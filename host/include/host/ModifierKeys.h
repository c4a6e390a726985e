// Sets the modifier keys the host reports as held (GetKBSCModifierKeys, ICursorMgr.h): 0 none,
// 1 the modifier the drops look at. Tests and the shell hold a key for the gestures that follow;
// the platform reset releases it.
#pragma once

#include "HostTypes.h"

#pragma GCC visibility push(default)

namespace host {

void SetModifierKeys(int32 keys);

}  // namespace host

#pragma GCC visibility pop
