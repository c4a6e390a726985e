#include "panels/RVSelectionObserver.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(RVSelectionObserver)
