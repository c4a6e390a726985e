#include "panel_commands/MTButtonObserver.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(MTButtonObserver)
