// Document-level helpers of the page-content builder that serve the publishing run.
#pragma once

#include "UIDRef.h"

// A new document of one 612 x 792 point portrait page, one page per spread, margins of a
// twentieth of the page's width (left and right, 30.6 points) and height (top and bottom, 39.6
// points); it comes to the front. The null reference when the host makes none.
UIDRef CreateDefaultDocument();
