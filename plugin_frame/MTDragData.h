// The drag data: four texts, each empty when made.
#pragma once

#include "CPMUnknown.h"
#include "plugin_frame/IMTDragData.h"

// Holds the texts of one drag in memory only: its glue has no stream function. Each setter
// replaces its own text and leaves the others alone. The getters return references to the fields,
// so a kept reference shows later changes and must not outlive the object.
class MTDragData : public CPMUnknown<IMTDragData> {
 public:
  explicit MTDragData(IPMUnknown* boss) : CPMUnknown<IMTDragData>(boss) {}
  ~MTDragData() override = default;

  void SetItemID(const PMString& itemID) override { fItemID = itemID; }
  const PMString& GetItemID() const override { return fItemID; }
  const PMString& GetSelectedProjectItemID() const override { return fSelectedProjectItemID; }
  void SetSelectedProjectItemID(const PMString& itemID) override { fSelectedProjectItemID = itemID; }
  const PMString& GetDataItemID() const override { return fDataItemID; }
  void SetDataItemID(const PMString& itemID) override { fDataItemID = itemID; }
  const PMString& GetDisplayName() const override { return fDisplayName; }
  void SetDisplayName(const PMString& name) override { fDisplayName = name; }

 private:
  PMString fItemID;
  PMString fSelectedProjectItemID;
  PMString fDataItemID;
  PMString fDisplayName;
};
