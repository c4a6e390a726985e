// The option facade on the host's utility boss: every option read and write of the plug-in goes
// through it, by key.
#pragma once

#include "FolionetID.h"
#include "IPMUnknown.h"
#include "PMString.h"

class IMTFacade : public IPMUnknown {
 public:
  enum { kDefaultIID = IID_IMTFACADE.Get() };

  // Writes one option through one change-options command on the session workspace. 0 on
  // success; 1 when the workspace, the command or its data is missing or the command failed.
  virtual ErrorCode SetValue(const PMString& key, const PMString& value) = 0;
  // The option's value; the empty text when it is unset or the store cannot be had.
  virtual PMString GetValue(const PMString& key) = 0;
};
