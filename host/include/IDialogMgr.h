// The dialog manager, on the application (the session): makes dialogs from view resources.
#pragma once

#include "IDialog.h"
#include "IPMUnknown.h"
#include "RsrcSpec.h"

#pragma GCC visibility push(default)

class IDialogMgr : public IPMUnknown {
 public:
  enum { kDefaultIID = 284 };  // kDialogMgrIID
  // A new, closed dialog from the view resource, with a reference; null when the plug-in has no
  // such view resource or the type is not kViewRsrcType. The dialog lives until the session ends.
  virtual IDialog* CreateNewDialog(const RsrcSpec& rsrc, IDialog::DialogType type = IDialog::kMovableModal) = 0;
};

#pragma GCC visibility pop
