// Text attribute objects for the character-format reader: a new host attribute of a class with
// its value, answered as its attribute interface, which the caller applies and releases.
#pragma once

#include "IDTypes.h"
#include "PMString.h"

class IAttrReport;

// A 16-bit (or yes/no) attribute of the class; null when the host cannot make it.
IAttrReport* CreateTextAttribute(ClassID attributeClass, int16 value);
// A string attribute of the class (a font style name such as "Bold"); null when the host cannot
// make it.
IAttrReport* CreateStringTextAttribute(ClassID attributeClass, PMString value);
