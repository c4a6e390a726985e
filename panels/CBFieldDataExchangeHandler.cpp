/*
 * Supplies just the glue for a handler whose behaviour comes from CDataExchangeHandlerFor.
 */
#include "panels/CBFieldDataExchangeHandler.h"

#include "base/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(CBFieldDataExchangeHandler)
