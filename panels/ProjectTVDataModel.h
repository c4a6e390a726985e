// ProjectTVDataModel: data model of an item tree, loaded lazily from the server.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "CPMUnknown.h"
#include "panels/IProjectTVDataModel.h"

class ProjectTVDataModel : public CPMUnknown<IProjectTVDataModel> {
 public:
  explicit ProjectTVDataModel(IPMUnknown* boss) : CPMUnknown<IProjectTVDataModel>(boss) {}
  ~ProjectTVDataModel() override = default;
};
