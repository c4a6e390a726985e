/*
 * Supplies the implementation glue for SelectionSuiteCSB, whose class adds no methods.
 */
#include "plugin/SelectionSuiteCSB.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(SelectionSuiteCSB)
