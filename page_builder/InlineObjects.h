// Inline anchored objects: the shape change of an anchored frame.
#pragma once

#include "UIDRef.h"

// Turns the frame into a rectangle (0), an ellipse (3) or a path (6) through the host's
// convert-shape command (no corner effect, corner size 12, six sides).
void ConvertItemShape(const UIDRef& frame, int32 shapeKind);
