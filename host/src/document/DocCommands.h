// The arguments of the document model's own commands (private to the document model). The
// commands the plug-in makes by class id with the host's data interfaces (new layer, show layer,
// delete, new page ...) read those interfaces; the others carry one IDocCmdData.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "CmdUtils.h"
#include "Command.h"
#include "DocImpl.h"
#include "DocModel.h"
#include "ErrorUtils.h"
#include "HostIds.h"
#include "ICommand.h"
#include "IDFile.h"
#include "IPMUnknown.h"
#include "host/ObjectModel.h"

namespace host::doc {

// Every member is listed in Take.
struct DocCmdArgs {
  std::string what;      // the operation ("rectangle", "rotate", "fill" ...)
  UIDRef target;         // parent, frame, story, document
  UIDRef other;          // second object (link target, relink file's image ...)
  PMRect bounds;
  PMMatrix matrix;
  PMPoint point;
  double number = 0;
  double number2 = 0;
  int32 integer = 0;
  int32 integer2 = 0;
  bool flag = false;
  std::u16string text;
  std::u16string text2;
  std::vector<PathPoint> path;
  std::vector<std::pair<uint32, std::u16string>> attributes;  // class id and value text
  IDFile file;
  std::vector<double> numbers;  // further reals (four wrap offsets)
  std::string value;     // the value as the journal shows it ("" none)
  // Results.
  UIDRef result;
  // Hierarchy changes made by the do step, for the notify step.
  std::vector<UID> added, changed, deleted;
  PMIID changedProtocol;  // attribute changes: the interface whose subject hears of it

  std::string Describe() const;
  // Takes over from's values as a move does, keeping this one's room where it can: a string or
  // list that from leaves empty is cleared here, a string copied into the room there is, a list
  // exchanged with this one's (from is left valid, its values unspecified).
  void Take(DocCmdArgs&& from);
  // The values of new args (new args taken over); the strings and lists keep their room.
  void Reset();
};

class IDocCmdData : public IPMUnknown {
 public:
  enum { kDefaultIID = 40033 };  // kItemAttrCmdDataIID
  virtual DocCmdArgs& Args() = 0;
};

// The data interface of a command (or of another object) without a reference: the object keeps
// it. Null when it has none.
template <class I>
I* DataOf(const IPMUnknown* object, PMIID iid) {
  IPMUnknown* data = object->QueryInterface(iid);
  if (data) data->Release();
  return static_cast<I*>(data);
}

// Ends a command's do step as failed (the global error code kFailure).
void Fail();

// A command whose do step is a function over its IDocCmdData and item list. The notify step tells
// the document of hierarchy changes and the changed items' subjects of attribute changes.
using DoFunction = void (*)(ICommand* self, DocCmdArgs& args, const UIDList& items);

template <DoFunction Fn>
class DocCommand : public Command {
 public:
  using Command::Command;

 protected:
  void Do() override {
    // The notify step, which follows at once, finds the data here again.
    fData = DataOf<IDocCmdData>(this, kItemAttrCmdDataIID);
    if (fData) {
      DoWith(fData->Args());
    } else {
      DocCmdArgs none;  // made without its data: the operation sees empty arguments
      DoWith(none);
    }
  }
  void DoWith(DocCmdArgs& args) {
    Fn(this, args, *GetItemList());
    // A command that made objects without items of its own names them, as the host's do.
    if (GetItemList()->IsEmpty() && !args.added.empty() && ErrorUtils::PMGetGlobalErrorCode() == kSuccess) {
      UIDList made(args.result.GetDataBase() ? args.result.GetDataBase() : args.target.GetDataBase());
      for (UID uid : args.added) made.Append(uid);
      SetItemList(std::move(made));
    }
  }
  void DoNotify() override {
    if (!fData) return;
    DocCmdArgs& a = fData->Args();
    IDataBase* db = GetItemList()->GetDataBase() ? GetItemList()->GetDataBase() : a.target.GetDataBase();
    if (!a.added.empty() || !a.deleted.empty() || (!a.changed.empty() && a.changedProtocol == kInvalidInterfaceID))
      NotifyHierarchy(db, this, a.added, a.changed, a.deleted);
    if (a.changedProtocol != kInvalidInterfaceID) {
      const Boss* boss = host::BossOf(this);
      const ClassID cls = boss ? boss->GetClass() : kInvalidClass;
      for (UID uid : a.changed) NotifySubject(UIDRef(db, uid), cls, a.changedProtocol, this);
    }
  }

 private:
  IDocCmdData* fData = nullptr;  // the command's data (its object keeps it), found by the do step
};

// After a delete: every group among the parents (and, as they empty, their parents) left with
// fewer than two members dissolves: one member takes the group's place in its parent, keeping
// its place on the pasteboard; an empty group is deleted. Each dissolved group is added to
// args.deleted, each member given back to args.changed (GroupItems.cpp).
void DissolveUndersizedGroups(Model& m, std::vector<UID> parents, DocCmdArgs& a);

// Makes a command of the class (null when it cannot be made) and has fill write its IDocCmdData
// args where the command keeps them (not called for a command without that data).
template <class Fill>
ICommand* MakeDocCommandWith(ClassID commandClass, Fill&& fill) {
  ICommand* command = CmdUtils::CreateCommand(commandClass);
  if (!command) return nullptr;
  if (IDocCmdData* data = DataOf<IDocCmdData>(command, kItemAttrCmdDataIID)) fill(data->Args());
  return command;
}
// The same with the args given: a caller done with its args moves them in (they are taken over,
// see DocCmdArgs::Take), others are copied where the command keeps them.
ICommand* MakeDocCommand(ClassID commandClass, DocCmdArgs&& args);
ICommand* MakeDocCommand(ClassID commandClass, const DocCmdArgs& args);
// Processes it and answers the error code; *after gets the args after processing. The args are
// taken as MakeDocCommand takes them; the items by value: a list made for the call moves into the
// command.
ErrorCode ProcessDocCommand(ClassID commandClass, DocCmdArgs&& args, UIDList items, DocCmdArgs* after = nullptr);
ErrorCode ProcessDocCommand(ClassID commandClass, const DocCmdArgs& args, UIDList items,
                            DocCmdArgs* after = nullptr);

// The number as a stream writes it by default (six significant digits, as "%g" does), for the
// text of a command's arguments.
std::string StreamNumber(double value);

}  // namespace host::doc
