/*
 * Defines the host glue for the handler, whose behaviour is inherited from the flavor template.
 */
#include "drag_and_drop/CBFieldDataExchangeHandler.h"

#include "plugin_frame/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(CBFieldDataExchangeHandler)
