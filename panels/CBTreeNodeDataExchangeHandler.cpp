/*
 * Supplies just the glue; the template base is bound to kCBTreeNodeFlavor.
 */
#include "panels/CBTreeNodeDataExchangeHandler.h"

#include "base/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(CBTreeNodeDataExchangeHandler)
