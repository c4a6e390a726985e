#include "panels/IVGenericPanelWithScrollBarEH.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(IVGenericPanelWithScrollBarEH)
