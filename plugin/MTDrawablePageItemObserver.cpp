#include "plugin/MTDrawablePageItemObserver.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(MTDrawablePageItemObserver)
