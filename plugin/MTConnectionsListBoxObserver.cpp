/*
 * Supplies the construct, destroy and size functions that this observer's registration record
 * points to.
 */
#include "plugin/MTConnectionsListBoxObserver.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(MTConnectionsListBoxObserver)
