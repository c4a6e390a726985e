#include "panels/EBTreeNodeDragSource.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(EBTreeNodeDragSource)
