#include "panels/CBTreeNodeDataExchangeHandler.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(CBTreeNodeDataExchangeHandler)
