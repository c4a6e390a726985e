// The open document that a database belongs to.
#pragma once

#include "UIDRef.h"

class IDataBase;

// The document whose database holds the object; kInvalidUIDRef when no open document has it.
UIDRef DocumentOf(IDataBase* db);
