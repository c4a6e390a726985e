#include "panels/CBFieldFlavorHelper.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(CBFieldFlavorHelper)
