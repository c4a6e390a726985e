/*
 * Holds the command's glue and a do step that only reports failure.
 */
#include "plugin/MTSetScriptTagCmd.h"

#include "ErrorUtils.h"
#include "plugin/ImplementationGlue.h"

void MTSetScriptTagCmd::Do() { ErrorUtils::PMSetGlobalErrorCode(kFailure); }

DEFINE_IMPLEMENTATION_GLUE(MTSetScriptTagCmd)
