/*
 * Binds the handler class to the plug-in glue; its behaviour is inherited.
 */
#include "panels/MTProjectDataExchangeHandler.h"

#include "base/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(MTProjectDataExchangeHandler)
