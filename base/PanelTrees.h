// The panels' item trees: each is named by the widget id of its panel and of its tree view. The
// table gives, for every server-fed tree, the tree kind it sends the server and the flags its
// root is loaded with; the review tree builds itself from the front document.
#pragma once

#include "IDTypes.h"

constexpr WidgetID kMainPanelWidgetID{0x149700};
constexpr WidgetID kProjectTreeWidgetID{0x149709};
constexpr WidgetID kWorkBoxPanelWidgetID{0x149777};
constexpr WidgetID kWorkBoxTreeWidgetID{0x149779};
constexpr WidgetID kLibraryPanelWidgetID{0x149792};
constexpr WidgetID kLibraryTreeWidgetID{0x149795};
constexpr WidgetID kImageViewerPanelWidgetID{0x14973D};
constexpr WidgetID kImageViewerTreeWidgetID{0x149744};
constexpr WidgetID kContentBrowserPanelWidgetID{0x1497FA};
constexpr WidgetID kContentItemsTreeWidgetID{0x1497FC};
constexpr WidgetID kContentFieldsTreeWidgetID{0x14980F};
constexpr WidgetID kExtensionPanelWidgetID{0x1497BD};
constexpr WidgetID kExtensionTreeWidgetID{0x1497BF};

// The tree kinds: the `caller` of the server's CollectDataStringCaller, kept by every node.
enum TreeKind : int32 {
  kProjectTreeKind = 0,
  kExtensionTreeKind = 3,
  kWorkBoxTreeKind = 4,
  kImageViewerTreeKind = 5,
  kLibraryTreeKind = 6,
  kContentItemsTreeKind = 7,
  kContentFieldsTreeKind = 8,
};

struct PanelTree {
  const char* name;
  WidgetID panel;
  WidgetID tree;
  TreeKind kind;
  bool16 fromWorkBox;       // the root is loaded with this flag ...
  bool16 fromImagesViewer;  // ... and this one
};

// The seven server-fed trees, in the order of the panels.
constexpr PanelTree kPanelTrees[] = {
    {"project tree", kMainPanelWidgetID, kProjectTreeWidgetID, kProjectTreeKind, kFalse, kFalse},
    {"work box", kWorkBoxPanelWidgetID, kWorkBoxTreeWidgetID, kWorkBoxTreeKind, kTrue, kFalse},
    {"library browser", kLibraryPanelWidgetID, kLibraryTreeWidgetID, kLibraryTreeKind, kFalse, kFalse},
    {"image viewer", kImageViewerPanelWidgetID, kImageViewerTreeWidgetID, kImageViewerTreeKind, kFalse, kTrue},
    {"content items", kContentBrowserPanelWidgetID, kContentItemsTreeWidgetID, kContentItemsTreeKind, kFalse, kFalse},
    {"content fields", kContentBrowserPanelWidgetID, kContentFieldsTreeWidgetID, kContentFieldsTreeKind, kFalse,
     kFalse},
    {"extension browser", kExtensionPanelWidgetID, kExtensionTreeWidgetID, kExtensionTreeKind, kFalse, kFalse},
};
