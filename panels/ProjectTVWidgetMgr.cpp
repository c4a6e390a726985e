#include "panels/ProjectTVWidgetMgr.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(ProjectTVWidgetMgr)
