// What the user is told of a tree's item the server no longer has, with its node taken out of the
// tree (item_trees/TreeQueries.h changes the tree).
#pragma once

#include "PMString.h"
#include "item_trees/ItemTrees.h"
#include "service_client/ServiceResult.h"

class ServiceClient;

// Tells the user that the item no longer exists on the server (the warning
// "kInvalidMasterSnippetReference") and removes its node from the tree, as RemoveTreeNode.
void AlertItemGoneFromServer(const PMString& itemId, ItemTree tree);
// After the server refused something on the item of a node, what to tell instead of the refusal
// (TellWhyItemRefused, refusal the refusing call's outcome); an item the server answers is gone
// also leaves the tree (RemoveTreeNode), while after a failure the tree stays. True when the user
// was told; false when the item exists and the refusal stands.
bool TellWhyRefused(ServiceClient* client, const PMString& itemId, const ServiceOutcome& refusal, ItemTree tree);
