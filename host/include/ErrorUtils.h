// The global error code: how commands and other host calls report failure. kSuccess (0) when all
// is well.
//
// Processing a command outside any command sequence starts from kSuccess; inside a sequence an
// error code set by one command stays, and the sequence's later commands are not run (see
// CmdUtils). The code stays readable after processing until the next top-level command or
// sequence begins.
#pragma once

#include "HostTypes.h"

#pragma GCC visibility push(default)

class PMString;

namespace ErrorUtils {
// errorString: an optional text for the error, saying why (kept with a code other than kSuccess).
void PMSetGlobalErrorCode(ErrorCode code, const PMString* errorString = nullptr);
ErrorCode PMGetGlobalErrorCode();
// The text the global error code was set with; null when the code is kSuccess or came without one.
const PMString* PMGetGlobalErrorString();
}  // namespace ErrorUtils

#pragma GCC visibility pop
