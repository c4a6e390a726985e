#include "plugin/MTDocumentResponder.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(MTDocumentResponder)
