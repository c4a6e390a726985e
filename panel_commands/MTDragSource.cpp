#include "panel_commands/MTDragSource.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(MTDragSource)
