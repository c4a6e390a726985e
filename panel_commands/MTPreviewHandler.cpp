#include "panel_commands/MTPreviewHandler.h"

#include "plugin/ImplementationGlue.h"

DEFINE_BASE_PERSISTENT_IMPLEMENTATION_GLUE(MTPreviewHandler, DVHostedWidgetView)
