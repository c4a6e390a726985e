/*
 * Defines the glue that lets the host construct this empty-list adapter.
 */
#include "plugin/MTConnectionsTreeViewAdapter.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(MTConnectionsTreeViewAdapter)
