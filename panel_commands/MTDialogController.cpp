#include "panel_commands/MTDialogController.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(MTDialogController)
