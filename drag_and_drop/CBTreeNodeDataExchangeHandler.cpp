/*
 * Holds only the implementation glue; the behaviour is inherited from FlavorDataExchangeHandler.
 */
#include "drag_and_drop/CBTreeNodeDataExchangeHandler.h"

#include "plugin_frame/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(CBTreeNodeDataExchangeHandler)
