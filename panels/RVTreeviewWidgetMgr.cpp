#include "panels/RVTreeviewWidgetMgr.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(RVTreeviewWidgetMgr)
