// The opacity of one page item.
#pragma once

#include "PMReal.h"
#include "UIDRef.h"

// Gives the item the opacity (percent, 100 opaque) through the host's page-item utility, with a
// one-item list. Nothing happens when the utility is missing or the reference names no item.
void SetItemOpacity(const UIDRef& pageItem, PMReal opacity);
