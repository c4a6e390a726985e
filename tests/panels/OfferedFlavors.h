// A drag's data as a drop target sees it, for tests that ask targets and flavor helpers directly:
// one drag item per flavor, in the order given.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "DragDropTypes.h"

class OfferedFlavors : public DataObjectIterator {
 public:
  OfferedFlavors(std::initializer_list<PMFlavor> flavors) : fFlavors(flavors) {}
  explicit OfferedFlavors(std::vector<PMFlavor> flavors) : fFlavors(std::move(flavors)) {}
  DragDrop::TargetResponse FindFlavor(PMFlavor flavor) const override {
    for (size_t i = 0; i < fFlavors.size(); ++i)
      if (fFlavors[i] == flavor) return DragDrop::TargetResponse(static_cast<int16>(i + 1), 0, 0);
    return DragDrop::kWontAcceptTargetResponse;
  }

 private:
  std::vector<PMFlavor> fFlavors;
};
