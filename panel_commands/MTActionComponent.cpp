#include "panel_commands/MTActionComponent.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(MTActionComponent)
