// The plug-in's five drag flavors: what each kind of drag out of the plug-in's panels offers.
#pragma once

#include "DragDropTypes.h"

constexpr PMFlavor kIVCustomFlavor = 19505;    // 0x4C31: an image-viewer thumbnail (a media item)
constexpr PMFlavor kCBFieldFlavor = 19506;     // 0x4C32: a field node of the content browser's field tree
constexpr PMFlavor kMTProjectFlavor = 19507;   // 0x4C33: a master snippet of the library browser
constexpr PMFlavor kCBTreeNodeFlavor = 19508;  // 0x4C34: an item node of the content browser's item tree
constexpr PMFlavor kEBTreeNodeFlavor = 19509;  // 0x4C35: an "Xml Rendering" node of the extension browser
