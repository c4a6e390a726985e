// Rectangles and matrices share PMPoint.h.
#pragma once
#include "PMPoint.h"

#pragma GCC visibility push(default)

#pragma GCC visibility pop
