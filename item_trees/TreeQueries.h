// Queries of the panels' item trees. A tree is named by the widget id of its panel and of its
// tree view (PanelTrees.h); its nodes are reached through the tree's data model
// (IProjectTVDataModel), its rows through the tree view's manager and controller. When the panel,
// the tree view or an interface a query needs is missing, the query does nothing and gives its
// empty answer: "", 0, false, null or an empty list.
#pragma once

#include "IDTypes.h"
#include "ITreeViewController.h"
#include "ITreeViewMgr.h"
#include "InterfacePtr.h"
#include "K2Vector.h"
#include "PMString.h"
#include "document_helpers/ItemKind.h"
#include "item_trees/IProjectTVDataModel.h"
#include "item_trees/PanelTrees.h"
#include "plugin_frame/FolionetID.h"

class IPMUnknown;
class ProjectTVDataNode;
class ServiceClient;
class ServiceOutcome;

// The tree view of a panel with its data model, manager and controller; each null when the panel,
// the tree widget or the interface is missing.
struct PanelTreeView {
  PanelTreeView(WidgetID panelWidgetId, WidgetID treeWidgetId);
  bool Complete() const { return model && manager && controller; }
  InterfacePtr<IProjectTVDataModel> model;
  InterfacePtr<ITreeViewMgr> manager;
  InterfacePtr<ITreeViewController> controller;
};

// The change a tree view's subject reports, under the protocol IID_IPROJECTTVDATAMODEL, when the
// server item of one of its nodes changed (children added, saved, duplicated): changedBy is the
// node's item id (a PMString). The panel commands' tree observer reloads the node from the server.
constexpr ClassID kMTTreeNodeChangedMessage{kFolionetPrefix + 0x90};

// Tells the observers of the panel's tree view that the server item of the node changed; nothing
// when the panel or the tree view is missing.
void NotifyTreeNodeChanged(const PMString& itemId, WidgetID panelWidgetId, WidgetID treeWidgetId);

// The data model of the tree view in the panel, with a reference; null when the panel, the tree
// view or its model is missing.
IProjectTVDataModel* QueryTreeDataModel(WidgetID panelWidgetId, WidgetID treeWidgetId);

// The model's node of the id, owned by the model; null when not loaded.
const ProjectTVDataNode* FindTreeNode(PMString itemId, WidgetID panelWidgetId, WidgetID treeWidgetId);
// Fields of a loaded node; "" when the node is not loaded in that tree.
PMString GetNodeDisplayName(PMString itemId, WidgetID panelWidgetId, WidgetID treeWidgetId);
PMString GetNodeName(PMString itemId, WidgetID panelWidgetId, WidgetID treeWidgetId);
PMString GetNodeItemType(PMString nodeId, WidgetID panelWidgetId, WidgetID treeWidgetId);
// The kind of a loaded node's item type; kUnknown when the node is not loaded in that tree or its
// type names no kind the plug-in knows.
ItemKind GetNodeItemKind(PMString nodeId, WidgetID panelWidgetId, WidgetID treeWidgetId);
PMString GetNodeIconName(PMString itemId, WidgetID panelWidgetId, WidgetID treeWidgetId);
PMString GetNodeToolTip(PMString itemId, WidgetID panelWidgetId, WidgetID treeWidgetId);
// The name a user reads for the node: its display name, else its name, else the item id.
PMString GetNodeShownName(PMString itemId, WidgetID panelWidgetId, WidgetID treeWidgetId);
// True when the node is loaded and every bit of the mask is set in its rights.
bool16 NodeHasRights(PMString itemId, int32 mask, WidgetID panelWidgetId, WidgetID treeWidgetId);
// The number of the node's children (fetched when none are loaded).
int32 GetNodeChildCount(PMString itemId, WidgetID panelWidgetId, WidgetID treeWidgetId);
// The id of the parent's n-th child; "" when n is not below the parent's child count.
PMString GetNthChildId(PMString parentId, int32 n, WidgetID panelWidgetId, WidgetID treeWidgetId);
// The id of the node's parent in that tree; "" when the panel, tree or node is not found.
PMString GetParentNodeId(PMString nodeId, WidgetID panelWidgetId, WidgetID treeWidgetId);
PMString GetTreeRootId(WidgetID panelWidgetId, WidgetID treeWidgetId);
// The root of the main panel's project tree.
PMString GetProjectTreeRootId();
// The ids of the loaded nodes of the item type (compared without case).
K2Vector<PMString> GetNodeIdsOfType(PMString itemType, WidgetID panelWidgetId, WidgetID treeWidgetId);
// The ids of the loaded nodes of the kind; none for kUnknown.
K2Vector<PMString> GetNodeIdsOfKind(ItemKind kind, WidgetID panelWidgetId, WidgetID treeWidgetId);
// True when a descendant of the node has the type; loads children while searching.
bool16 NodeHasDescendantOfType(PMString itemId, PMString itemType, WidgetID panelWidgetId, WidgetID treeWidgetId);
// The same answer from the nodes already loaded: true when a loaded descendant of the node (not the
// node itself) has that item type (compared without case). Asks the server nothing, so its cost is
// that of the loaded subtree, whatever lies below it on the server.
bool16 NodeHasLoadedDescendantOfType(PMString itemId, PMString itemType, WidgetID panelWidgetId,
                                     WidgetID treeWidgetId);
// The same for a kind; false for kUnknown.
bool16 NodeHasLoadedDescendantOfKind(PMString itemId, ItemKind kind, WidgetID panelWidgetId, WidgetID treeWidgetId);
// The id of the node itself or of its nearest loaded ancestor whose item type equals the type
// (with case); "" when the walk leaves the loaded nodes.
PMString FindAncestorIdOfType(PMString itemId, PMString itemType, WidgetID panelWidgetId, WidgetID treeWidgetId);
// The same for a kind; "" for kUnknown.
PMString FindAncestorIdOfKind(PMString itemId, ItemKind kind, WidgetID panelWidgetId, WidgetID treeWidgetId);
// The model's IsEmpty; false when the tree or its controller is missing.
bool16 IsTreeEmpty(WidgetID panelWidgetId, WidgetID treeWidgetId);
// The item id of the tree's first selected node; "" when nothing is selected or it is no item node.
PMString GetSelectedNodeId(WidgetID panelWidgetId, WidgetID treeWidgetId);
// Empties the model and has the tree view rebuild itself from its (empty) root.
void ClearTreeView(WidgetID panelWidgetId, WidgetID treeWidgetId);
// Removes the node from the view and the model. When the node or a node below it was selected,
// the tree is left with nothing selected (the change told to its observers); its parent is not
// selected in its place, so that no command of the panel acts on a node the user did not choose.
void RemoveTreeNode(PMString itemId, WidgetID panelWidgetId, WidgetID treeWidgetId);
// Tells the user that the item no longer exists on the server (the warning
// "kInvalidMasterSnippetReference") and removes its node from the tree, as RemoveTreeNode.
void AlertItemGoneFromServer(const PMString& itemId, WidgetID panelWidgetId, WidgetID treeWidgetId);
// After the server refused something on the item of a node, what to tell instead of the refusal
// (TellWhyItemRefused, refusal the refusing call's outcome); an item the server answers is gone
// also leaves the tree (RemoveTreeNode), while after a failure the tree stays. True when the user
// was told; false when the item exists and the refusal stands.
bool TellWhyRefused(ServiceClient* client, const PMString& itemId, const ServiceOutcome& refusal, WidgetID panelWidgetId,
                    WidgetID treeWidgetId);
// Reads the node's data string and its children from the server again now and redraws its rows
// (IProjectTVDataModel::ReloadChildren); false, with the tree as it was, when the panel, the tree
// or the node is missing or the server answered either read with nothing.
bool ReloadTreeNodeChildren(PMString itemId, WidgetID panelWidgetId, WidgetID treeWidgetId);
// Re-reads the node's data string from the server and redraws its row.
void RefreshTreeNode(PMString itemId, WidgetID panelWidgetId, WidgetID treeWidgetId);
// The question shown before the item is deleted: its name, then a line on its content flow, or
// lines on its children and on its links.
PMString BuildDeleteConfirmation(PMString itemId, WidgetID panelWidgetId, WidgetID treeWidgetId);

// Rows. The item id of the row's node; false when the row has no node or its node is no item
// node.
bool ReadRowItemId(const IPMUnknown* row, PMString* itemId);
// The tree view a row lies in (the nearest enclosing widget with a hierarchy adapter; its boss
// carries the tree's data model), with a reference; null when there is none.
IPMUnknown* QueryRowTreeView(const IPMUnknown* row);
// The data model of the tree a row lies in, with a reference; null when the row lies in no tree
// or the tree has no model.
IProjectTVDataModel* QueryRowTreeModel(const IPMUnknown* row);
