#include "panels/EBTreeviewWidgetMgr.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(EBTreeviewWidgetMgr)
