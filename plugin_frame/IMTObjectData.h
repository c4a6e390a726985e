// One persistent wide string per object that carries it.
#pragma once

#include "IPMUnknown.h"
#include "WideString.h"
#include "plugin_frame/FolionetID.h"

class IMTObjectData : public IPMUnknown {
 public:
  enum { kDefaultIID = IID_IMTOBJECTDATA.Get() };

  virtual void Set(const WideString& value) = 0;
  virtual const WideString& Get() const = 0;
};
