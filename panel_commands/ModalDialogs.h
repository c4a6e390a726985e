// Dialog runners: each opens one view resource of the plug-in through the host's dialog manager,
// fills its widgets, runs it modally and, after OK, reads the widgets back.
#pragma once

#include "PMString.h"

// The add/edit web-host dialog (view 278): title key, the host text preset, the label key and the
// hint text; after OK the typed host goes to hostOut (when given) and the answer is true. Cancel,
// or a host object that is missing, answers false and writes nothing.
bool RunWebHostDialog(const PMString& title, const PMString& host, const PMString& label, const PMString& hint,
                      PMString* hostOut);
