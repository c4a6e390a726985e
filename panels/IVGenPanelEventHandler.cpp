#include "panels/IVGenPanelEventHandler.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(IVGenPanelEventHandler)
