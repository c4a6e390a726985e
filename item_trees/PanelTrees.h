// The panels' item trees: each is named by the widget id of its panel and of its tree view. The
// table gives, for every server-fed tree, the tree kind it sends the server and the flags its
// root is loaded with; the review tree builds itself from the front document.
#pragma once

#include "IDTypes.h"
#include "plugin_frame/FolionetID.h"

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
    {"work box", kWorkBoxWidgetID, kWorkBoxTreeWidgetID, kWorkBoxTreeKind, kTrue, kFalse},
    {"library browser", kLibraryBrowserWidgetID, kLibraryTreeWidgetID, kLibraryTreeKind, kFalse, kFalse},
    {"image viewer", kImageViewerWidgetID, kImageViewerTreeWidgetID, kImageViewerTreeKind, kFalse, kTrue},
    {"content items", kContentBrowserWidgetID, kContentItemsTreeWidgetID, kContentItemsTreeKind, kFalse, kFalse},
    {"content fields", kContentBrowserWidgetID, kContentFieldsTreeWidgetID, kContentFieldsTreeKind, kFalse,
     kFalse},
    {"extension browser", kExtensionBrowserWidgetID, kExtensionTreeWidgetID, kExtensionTreeKind, kFalse, kFalse},
};
