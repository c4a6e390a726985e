/*
 * Supplies the implementation glue for IVListBoxItemDragSource, whose members are inline.
 */
#include "panels/IVListBoxItemDragSource.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(IVListBoxItemDragSource)
