// Naming a page item, as a user does in the layers list (what IPageItemNameUtils::GetPageItemName
// answers).
#pragma once

#include "PMString.h"
#include "UIDRef.h"

#pragma GCC visibility push(default)

namespace host {

// False when the reference is no page item.
bool SetPageItemName(const UIDRef& item, const PMString& name);

}  // namespace host

#pragma GCC visibility pop
