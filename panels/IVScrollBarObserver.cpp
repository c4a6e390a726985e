#include "panels/IVScrollBarObserver.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(IVScrollBarObserver)
