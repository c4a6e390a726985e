/*
 * Supplies just the glue for a helper built on CDragDropTargetFlavorHelper.
 */
#include "panels/CBGroupFlavorHelper.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(CBGroupFlavorHelper)
