/*
 * Holds only the handler's glue; its behaviour is all inherited.
 */
#include "drag_and_drop/EBTreeNodeDataExchangeHandler.h"

#include "plugin_frame/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(EBTreeNodeDataExchangeHandler)
