/*
 * Supplies the implementation glue for IVCustomDataExchangeHandler, whose members are inline.
 */
#include "panels/IVCustomDataExchangeHandler.h"

#include "base/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(IVCustomDataExchangeHandler)
