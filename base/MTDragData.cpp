/*
 * Its one statement applies the implementation glue macro to MTDragData.
 */
#include "base/MTDragData.h"

#include "base/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(MTDragData)
