#include "panels/EBFlavorHelper.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(EBFlavorHelper)
