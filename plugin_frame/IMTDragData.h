// The four texts every drag out of the plug-in's trees carries to the drop handlers.
#pragma once

#include "IPMUnknown.h"
#include "PMString.h"
#include "plugin_frame/FolionetID.h"

class IMTDragData : public IPMUnknown {
 public:
  enum { kDefaultIID = IID_IMTDRAGDATA.Get() };

  virtual void SetItemID(const PMString& itemID) = 0;
  virtual const PMString& GetItemID() const = 0;
  virtual const PMString& GetSelectedProjectItemID() const = 0;
  virtual void SetSelectedProjectItemID(const PMString& itemID) = 0;
  virtual const PMString& GetDataItemID() const = 0;
  virtual void SetDataItemID(const PMString& itemID) = 0;
  virtual const PMString& GetDisplayName() const = 0;
  virtual void SetDisplayName(const PMString& name) = 0;
};
