/*
 * Defines the glue functions by which the host instantiates this service provider.
 */
#include "plugin/MTReplaceServiceProvider.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(MTReplaceServiceProvider)
