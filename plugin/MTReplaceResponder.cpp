#include "plugin/MTReplaceResponder.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(MTReplaceResponder)
