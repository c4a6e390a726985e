#include "panels/ProjectTVDataModel.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(ProjectTVDataModel)
