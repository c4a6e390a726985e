#include "panel_commands/MTDropTarget.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(MTDropTarget)
