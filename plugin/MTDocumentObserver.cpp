#include "plugin/MTDocumentObserver.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(MTDocumentObserver)
