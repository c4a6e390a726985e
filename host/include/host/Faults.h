// Fault injection: a test makes the host fail where the plug-in must cope. Every fault lasts
// until the session ends.
#pragma once

#include "HostTypes.h"
#include "IDTypes.h"
#include "UIDRef.h"

#pragma GCC visibility push(default)

class IPMUnknown;

namespace host {

// The object answers null for the interface from now on (an implementation built already stays
// alive for those who hold it).
void RemoveInterface(const IPMUnknown* object, PMIID interfaceID);
void RemoveInterface(const UIDRef& object, PMIID interfaceID);
// Every object of the class, existing and future, answers null for the interface.
void RemoveInterfaceFromClass(ClassID classID, PMIID interfaceID);
// The utility boss answers null for the utility interface.
void MakeUtilityMissing(PMIID interfaceID);
// Processing a command of the class fails: its do and notify steps do not run, the global error
// code is set to code, and ProcessCommand answers it.
void FailCommand(ClassID commandClass, ErrorCode code = kFailure);
// CmdUtils::CreateCommand answers null for the class.
void FailCommandCreation(ClassID commandClass);
// The PDF exports draw their pages from this one on (counted from 1 in each export) on a context
// cairo has stopped, as it stops after a drawing it cannot make (no memory, a font it cannot
// read): nothing more is drawn on it. 0 draws every page again.
void FailPdfDrawingFromPage(int32 page);

}  // namespace host

#pragma GCC visibility pop
