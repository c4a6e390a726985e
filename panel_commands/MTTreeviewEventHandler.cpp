#include "panel_commands/MTTreeviewEventHandler.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(MTTreeviewEventHandler)
