/*
 * Holds one process-wide flag, false at start, that callers share through a setter and a getter.
 */
#include "panel_commands/MTDialogController.h"

#include "plugin/FrameCalls.h"
#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(MTDialogController)

namespace {
bool gDialogCancelled = false;
}

void SetDialogCancelled(bool cancelled) { gDialogCancelled = cancelled; }
bool IsDialogCancelled() { return gDialogCancelled; }
