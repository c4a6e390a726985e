/*
 * Keeps the held modifier keys as one process-wide value, zero until SetModifierKeys replaces it.
 */
#include "ICursorMgr.h"
#include "host/ModifierKeys.h"

namespace {
int32& HeldKeys() {
  static int32 keys = 0;
  return keys;
}
}  // namespace

int32 GetKBSCModifierKeys() { return HeldKeys(); }

namespace host {
void SetModifierKeys(int32 keys) { HeldKeys() = keys; }
}  // namespace host
