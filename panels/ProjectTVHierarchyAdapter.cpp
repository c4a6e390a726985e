#include "panels/ProjectTVHierarchyAdapter.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(ProjectTVHierarchyAdapter)
