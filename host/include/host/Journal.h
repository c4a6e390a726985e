// The journal: one ordered log of what the host did for the plug-in. Commands processed,
// notifications, signals, alerts, dialogs shown, menu changes, files written and drags played
// each add one entry. Tests read the entries; the host shell prints them, one line each.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "HostTypes.h"
#include "IDTypes.h"
#include "UIDRef.h"

#pragma GCC visibility push(default)

class IPMUnknown;

namespace host {

enum class JournalKind {
  kCommand,        // a processed command
  kSequence,       // a command sequence began or ended
  kNotification,   // ISubject::ModelChange
  kSignal,         // a signal fired to responders
  kAlert,          // an alert shown
  kDialog,         // a dialog shown
  kMenu,           // a menu changed
  kFileWritten,    // a file the host wrote
  kDrag,           // a drag played (host/DragDrop.h)
};

const char* JournalKindName(JournalKind kind);

struct JournalEntry {
  JournalKind kind = JournalKind::kCommand;
  // What kind of it: the alert kind ("error", "warning", "information", "modal"), "begin" or
  // "end" of a sequence, the menu change ...; empty when there is only one kind.
  std::string what;
  // The number that names it: the class id of a command, the change id of a notification, the
  // service id of a signal, the view id of a dialog, the action id of a menu change.
  uint32 id = 0;
  // The protocol of a notification.
  uint32 protocol = 0;
  // The objects concerned: a command's item list, a notification's subject.
  std::vector<UIDRef> items;
  // Their texts (DescribeUIDRef), taken when the entry is added: the journal prints them after
  // their databases are gone.
  std::vector<std::string> itemNames;
  // The main text: a command's or sequence's name, an alert's key or message, a file's path.
  std::string text;
  bool translatable = false;  // of an alert's text
  // Further texts: a command's data, an alert's buttons, a dialog's preset fields ...
  std::vector<std::string> details;
  // The outcome: a command's error code, a modal alert's answer (button number, 0 unanswered).
  int32 result = 0;

  // One line for the shell: kind, what, id in hex, items, text, details and result.
  std::string Line() const;
};

class Journal {
 public:
  // Adds the entry, naming its items.
  void Add(JournalEntry entry);
  const std::vector<JournalEntry>& Entries() const { return fEntries; }
  // An entry to complete after it was added (a command's result is known at its end).
  JournalEntry& At(size_t index) { return fEntries.at(index); }
  // The entries of one kind, in order.
  std::vector<JournalEntry> OfKind(JournalKind kind) const;
  // The entries of one kind whose id is the class given, in order: by default the processed
  // commands of the class; with kNotification the changes that commands of the class told.
  std::vector<JournalEntry> OfClass(ClassID commandClass, JournalKind kind = JournalKind::kCommand) const {
    std::vector<JournalEntry> found;
    for (const JournalEntry& entry : fEntries)
      if (entry.kind == kind && entry.id == commandClass.Get()) found.push_back(entry);
    return found;
  }
  size_t Size() const { return fEntries.size(); }
  void Clear() { fEntries.clear(); }
  // Whether entries are kept (the default). A program that measures the host's work over a long
  // run, a benchmark, turns it off: the journal keeps every entry for the process, so it would
  // grow with everything done, closed documents included, which no real host does.
  void SetRecording(bool recording) { fRecording = recording; }
  bool IsRecording() const { return fRecording; }
  // Every entry from index on, one line each.
  void Print(std::ostream& out, size_t from = 0) const;

 private:
  std::vector<JournalEntry> fEntries;
  bool fRecording = true;
};

// The process's journal. The test fixture clears it before every test.
Journal& GetJournal();

// How the journal writes a command's data: the command object's interfaces other than ICommand
// that were built when it was processed, each as the describer of its interface id says, or as
// "0x<interface id>" when there is none. Describers stay set for the process.
using DataDescriber = std::function<std::string(IPMUnknown* data)>;
void SetDataDescriber(PMIID interfaceID, DataDescriber describer);
std::string DescribeData(PMIID interfaceID, IPMUnknown* data);

// Text of an object for journal lines: "<database name>#<uid>", "-" for kInvalidUIDRef.
std::string DescribeUIDRef(const UIDRef& ref);

}  // namespace host

#pragma GCC visibility pop
