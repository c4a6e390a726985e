#include "panels/EBTreeNodeDataExchangeHandler.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(EBTreeNodeDataExchangeHandler)
