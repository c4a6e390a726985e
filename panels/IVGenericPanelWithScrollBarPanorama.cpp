#include "panels/IVGenericPanelWithScrollBarPanorama.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(IVGenericPanelWithScrollBarPanorama)
