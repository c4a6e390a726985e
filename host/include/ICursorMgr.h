// The session's cursor (kCursorMgrIID, on the session): which cursor the user sees. The
// stand-in keeps the last one set, and host/DragDrop.h tells tests every cursor set during a drag.
#pragma once

#include "IPMUnknown.h"
#include "PMString.h"

#pragma GCC visibility push(default)

// A cursor: a host cursor by id (no plug-in, no file), or a plug-in's resource or a file.
struct CursorSpec {
  int32 fCursorID = 0;
  PluginID fPluginID = kInvalidPlugin;
  PMString fFile;
  CursorSpec() = default;
  explicit CursorSpec(int32 cursorID, PluginID plugin = kInvalidPlugin, const PMString& file = PMString())
      : fCursorID(cursorID), fPluginID(plugin), fFile(file) {}
};

class ICursorMgr : public IPMUnknown {
 public:
  enum { kDefaultIID = 29953 };  // kCursorMgrIID
  virtual void SetCursor(const CursorSpec& cursor) = 0;
  virtual CursorSpec GetCursor() const = 0;
};

// The modifier keys held at this moment (a drag sets them while it plays): 0 none, 1 the
// modifier the drops look at. Which physical key that is, is the host's business.
int32 GetKBSCModifierKeys();

#pragma GCC visibility pop
