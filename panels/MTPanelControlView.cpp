#include "panels/MTPanelControlView.h"

#include "plugin/ImplementationGlue.h"

DEFINE_BASE_PERSISTENT_IMPLEMENTATION_GLUE(MTPanelControlView, DVErasablePanelView)
