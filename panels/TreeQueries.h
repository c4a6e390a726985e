// Queries of the panels' item trees. A tree is named by the widget id of its panel and of its
// tree view; its nodes are reached through the tree's data model (IProjectTVDataModel).
#pragma once

#include "IDTypes.h"
#include "PMString.h"

class IProjectTVDataModel;

// The data model of the tree view in the panel, with a reference; null when the panel, the tree
// view or its model is missing.
IProjectTVDataModel* QueryTreeDataModel(WidgetID panelWidgetId, WidgetID treeWidgetId);

// The item type of the node (such as "P_Page"); "" when the node is not loaded in that tree.
PMString GetNodeItemType(PMString nodeId, WidgetID panelWidgetId, WidgetID treeWidgetId);

// The id of the node's parent in that tree; "" when the panel, tree or node is not found.
PMString GetParentNodeId(PMString nodeId, WidgetID panelWidgetId, WidgetID treeWidgetId);
