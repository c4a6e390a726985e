#include "panels/CBFieldDataExchangeHandler.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(CBFieldDataExchangeHandler)
