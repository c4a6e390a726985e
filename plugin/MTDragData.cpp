/*
 * Defines the glue functions that the registration table expects for this class.
 */
#include "plugin/MTDragData.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(MTDragData)
