#include "panels/IVCustomDataExchangeHandler.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(IVCustomDataExchangeHandler)
