/*
 * Defines the functions through which the host creates and destroys this observer.
 */
#include "plugin/MTDialogObserver.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(MTDialogObserver)
