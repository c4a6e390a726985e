#include "panels/IVGenericPanelControlView.h"

#include "plugin/ImplementationGlue.h"

DEFINE_BASE_PERSISTENT_IMPLEMENTATION_GLUE(IVGenericPanelControlView, DVHostedWidgetView)
