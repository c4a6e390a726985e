/*
 * Binds the flavor helper to the plug-in glue, adding no behaviour.
 */
#include "panels/MTProjectFlavorHelper.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(MTProjectFlavorHelper)
