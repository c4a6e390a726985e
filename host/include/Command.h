// Base of commands. A command derives from Command, overrides Do (the change), usually DoNotify
// (tells the subjects concerned) and CreateName, and is registered as the ICommand
// implementation of its command class.
#pragma once

#include <utility>

#include "CPMUnknown.h"
#include "ICommand.h"
#include "PMString.h"

#pragma GCC visibility push(default)

class Command : public CPMUnknown<ICommand> {
 public:
  explicit Command(IPMUnknown* boss) : CPMUnknown(boss) {}

  void SetItemList(const UIDList& items) override { fItemList = items; }
  void SetItemList(UIDList&& items) override { fItemList = std::move(items); }
  const UIDList* GetItemList() const override { return &fItemList; }
  void SetUndoability(Undoability undoability) override { fUndoability = undoability; }
  Undoability GetUndoability() const override { return fUndoability; }
  void SetCreatorID(int32 creator) override { fCreatorID = creator; }
  int32 GetCreatorID() const override { return fCreatorID; }
  CommandState GetCommandState() const override { return fState; }

  void ProcessDo() final { Do(); }
  void ProcessNotify() final { DoNotify(); }
  PMString* ProcessCreateName() final { return CreateName(); }
  void SetCommandState(CommandState state) final { fState = state; }

 protected:
  // The change. Failure: ErrorUtils::PMSetGlobalErrorCode; then DoNotify is not called.
  virtual void Do() = 0;
  // Tells the subjects of the change; called after a Do that set no error code.
  virtual void DoNotify() {}
  // The command's name, a new string that the host deletes; the empty text unless overridden.
  virtual PMString* CreateName() { return new PMString(); }

 private:
  UIDList fItemList;
  Undoability fUndoability = kRegularUndo;
  int32 fCreatorID = 0;
  CommandState fState = kNotDone;
};

#pragma GCC visibility pop
