/*
 * Holds only the glue macro; the handler's behaviour is inherited from FlavorDataExchangeHandler.
 */
#include "drag_and_drop/IVCustomDataExchangeHandler.h"

#include "plugin_frame/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(IVCustomDataExchangeHandler)
