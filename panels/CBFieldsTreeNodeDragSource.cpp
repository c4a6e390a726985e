/*
 * Supplies just the glue for a drag source built on CDragDropSource.
 */
#include "panels/CBFieldsTreeNodeDragSource.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(CBFieldsTreeNodeDragSource)
