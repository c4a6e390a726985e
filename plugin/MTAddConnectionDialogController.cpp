/*
 * Defines the glue functions whose addresses the registration table stores for this controller.
 */
#include "plugin/MTAddConnectionDialogController.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(MTAddConnectionDialogController)
