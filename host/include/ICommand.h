// A command: one change of the model, processed by the host (CmdUtils::ProcessCommand). A
// command object is a boss: ICommand plus the command's data interfaces. Commands report
// failure only through the global error code (ErrorUtils).
#pragma once

#include "IPMUnknown.h"
#include "UIDList.h"

#pragma GCC visibility push(default)

class PMString;

class ICommand : public IPMUnknown {
 public:
  enum { kDefaultIID = 272 };  // kCommandIID

  // How the command takes part in undo: 0 is an undo step of its own.
  enum Undoability : int32 {
    kRegularUndo = 0,     // its own undo step
    kAutoUndo = 1,        // undone together with the step before it
    kUndoNotRequired = 2, // not undone
  };
  enum CommandState : int32 {
    kNotDone = 0,  // not processed yet
    kDone = 1,     // processed and notified
    kFailed = 2,   // processed; the global error code was set (or a fault was injected)
  };

  // The objects the command works on. A new command's list is empty and has no database. The
  // second form takes over a list the caller is done with (a temporary, or one moved from, which
  // is left in a valid but unspecified state: clear it or assign it before using it again).
  virtual void SetItemList(const UIDList& items) = 0;
  virtual void SetItemList(UIDList&& items) = 0;
  virtual const UIDList* GetItemList() const = 0;
  virtual void SetUndoability(Undoability undoability) = 0;
  virtual Undoability GetUndoability() const = 0;
  // Who made the command: a number the maker chooses.
  virtual void SetCreatorID(int32 creator) = 0;
  virtual int32 GetCreatorID() const = 0;
  virtual CommandState GetCommandState() const = 0;

  // Called by the host's command processor only: the do step, the notify step, the name (a new
  // string that the caller deletes), and the state after processing.
  virtual void ProcessDo() = 0;
  virtual void ProcessNotify() = 0;
  virtual PMString* ProcessCreateName() = 0;
  virtual void SetCommandState(CommandState state) = 0;
};

#pragma GCC visibility pop
