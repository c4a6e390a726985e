#include "panels/CBTreeNodeDragSource.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(CBTreeNodeDragSource)
