#include "panels/CBTreeviewWidgetMgr.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(CBTreeviewWidgetMgr)
