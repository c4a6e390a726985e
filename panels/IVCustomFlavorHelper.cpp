#include "panels/IVCustomFlavorHelper.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(IVCustomFlavorHelper)
