#include "panels/CBFieldsTreeviewWidgetMgr.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(CBFieldsTreeviewWidgetMgr)
