/*
 * Provides the glue functions that this service provider's registration record refers to.
 */
#include "plugin/MTDocumentServiceProvider.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(MTDocumentServiceProvider)
