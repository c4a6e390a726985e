#include "panel_commands/MTTreeviewObserver.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(MTTreeviewObserver)
