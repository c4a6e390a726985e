// Making and processing commands.
//
// ProcessCommand runs a command: its do step, then (when the do step set no error code) its
// notify step. Every processed command becomes one journal entry (class id, item list, data,
// name, result), in the order processing began. When the outermost command or sequence ends, the
// lazy notifications collected meanwhile are delivered.
#pragma once

#include "HostTypes.h"
#include "ICommand.h"
#include "ICommandSequence.h"

#pragma GCC visibility push(default)

class PMString;

namespace CmdUtils {

// A new command of the class with one reference; null when the class is unknown, has no
// ICommand, or its creation is made to fail (host::FailCommandCreation).
ICommand* CreateCommand(ClassID commandClass);

// Processes the command and answers the global error code afterwards (kSuccess when it
// succeeded). A null command answers kFailure. Inside a sequence whose error code is already
// set, the command is not run and the code is answered.
ErrorCode ProcessCommand(ICommand* command);

// Begins a sequence; the answer carries one reference, which EndCommandSequence releases.
ICommandSequence* BeginCommandSequence();
// Ends the sequence (the innermost open one) and answers the global error code.
ErrorCode EndCommandSequence(ICommandSequence* sequence);

// A sequence for the lifetime of the object.
class SequenceContext {
 public:
  SequenceContext();
  explicit SequenceContext(const PMString& name);
  ~SequenceContext();
  SequenceContext(const SequenceContext&) = delete;
  SequenceContext& operator=(const SequenceContext&) = delete;

 private:
  ICommandSequence* fSequence;
};

}  // namespace CmdUtils

#pragma GCC visibility pop
