#include "panels/MTProjectDataExchangeHandler.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(MTProjectDataExchangeHandler)
