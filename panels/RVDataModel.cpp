#include "panels/RVDataModel.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(RVDataModel)
