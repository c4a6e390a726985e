// RVDataModel: data model of the review tree.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "panels/ProjectTVDataModel.h"

class RVDataModel : public ProjectTVDataModel {
 public:
  explicit RVDataModel(IPMUnknown* boss) : ProjectTVDataModel(boss) {}
  ~RVDataModel() override = default;
};
