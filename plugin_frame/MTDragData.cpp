/*
 * Defines the functions that construct, destroy and size MTDragData objects.
 */
#include "plugin_frame/MTDragData.h"

#include "plugin_frame/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(MTDragData)
