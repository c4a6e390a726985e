/*
 * Supplies the implementation glue for SelectionSuiteASB, whose class adds no methods.
 */
#include "plugin/SelectionSuiteASB.h"

#include "plugin/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(SelectionSuiteASB)
