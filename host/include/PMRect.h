// Rectangles and matrices share PMPoint.h.
#pragma once
#include "PMPoint.h"
