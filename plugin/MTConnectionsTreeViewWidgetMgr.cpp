/*
 * Emits the glue functions that the registration table names for this widget manager.
 */
#include "plugin/MTConnectionsTreeViewWidgetMgr.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(MTConnectionsTreeViewWidgetMgr)
