/*
 * Supplies just the glue for a handler built on CDataExchangeHandlerFor.
 */
#include "panels/EBTreeNodeDataExchangeHandler.h"

#include "base/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(EBTreeNodeDataExchangeHandler)
