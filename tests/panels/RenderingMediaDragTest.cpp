// The extension-browser and image-viewer flavor helpers as the layout asks them: which drags they
// take while the pointer hovers.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "DragDropTypes.h"
#include "drag_and_drop/DragFlavors.h"
#include "drag_and_drop/EBFlavorHelper.h"
#include "drag_and_drop/IVCustomFlavorHelper.h"
#include "tests/panels/OfferedFlavors.h"

namespace {

// Each helper takes a drag that offers its own flavor, wherever it is among the drag's items, and
// answers with that item's place, accepting as a copy; any other drag (another plug-in flavor,
// the host's page items, no data at all) it refuses.
TEST(RenderingMediaFlavorHelpersTest, EachHelperTakesTheDragsOfItsOwnFlavorOnly) {
  EBFlavorHelper rendering(nullptr);
  IVCustomFlavorHelper media(nullptr);
  OfferedFlavors renderingDrag{kEBTreeNodeFlavor};
  OfferedFlavors mediaSecond{kPageItemFlavor, kIVCustomFlavor};
  OfferedFlavors fieldDrag{kCBFieldFlavor};
  OfferedFlavors pageItems{kPageItemFlavor};
  const struct {
    const char* what;
    DataObjectIterator* drag;
    DragDrop::TargetResponse rendering;
    DragDrop::TargetResponse media;
  } cases[] = {
      {"a rendering", &renderingDrag, {1, 1, 0}, DragDrop::kWontAcceptTargetResponse},
      {"a media item after page items", &mediaSecond, DragDrop::kWontAcceptTargetResponse, {2, 1, 0}},
      {"a content-browser field", &fieldDrag, DragDrop::kWontAcceptTargetResponse, DragDrop::kWontAcceptTargetResponse},
      {"page items", &pageItems, DragDrop::kWontAcceptTargetResponse, DragDrop::kWontAcceptTargetResponse},
      {"no data", nullptr, DragDrop::kWontAcceptTargetResponse, DragDrop::kWontAcceptTargetResponse},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(rendering.CouldAcceptTypes(nullptr, c.drag, nullptr, nullptr) == c.rendering);
    EXPECT_TRUE(media.CouldAcceptTypes(nullptr, c.drag, nullptr, nullptr) == c.media);
  }
}

}  // namespace
