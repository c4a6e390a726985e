// The journal: one ordered log of what the host did for the plug-in. Commands processed,
// notifications, signals, alerts, dialogs shown, menu changes, files written and drags played
// each add one entry. Tests read the entries; the host shell prints them, one line each.
#pragma once

#include <functional>
#include <initializer_list>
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
  // What an entry's number is when the entry was not kept (its kind is not recorded).
  static constexpr size_t kNotKept = static_cast<size_t>(-1);

  // Adds the entry, naming its items, when its kind is recorded. Returns its number, which stays
  // the entry's while the journal keeps it (Numbered), or kNotKept.
  size_t Add(JournalEntry entry);
  const std::vector<JournalEntry>& Entries() const { return fEntries; }
  // An entry by the number Add gave it, to complete it after it was added (a command's result is
  // known at its end); null once it was cleared away.
  JournalEntry* Numbered(size_t number);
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
  // Lets go of every entry kept; the numbers of later entries go on from where they were.
  void Clear();
  // Which kinds are kept. A test reads every kind (the default); a program that measures the
  // host's work over a long run, a benchmark, keeps none; the host shell keeps only the alerts
  // and dialogs it shows the user and clears them once shown. The journal keeps whatever it is
  // asked to for as long as the process runs, so a long-running program keeps no more than it
  // reads.
  void SetRecording(bool recording) { fKinds = recording ? kAllKinds : 0; }
  void SetRecordedKinds(std::initializer_list<JournalKind> kinds);
  // Whether entries of the kind are kept; without a kind, whether any are.
  bool IsRecording(JournalKind kind) const { return (fKinds & Bit(kind)) != 0; }
  bool IsRecording() const { return fKinds != 0; }
  // Every entry from index on, one line each.
  void Print(std::ostream& out, size_t from = 0) const;

 private:
  static constexpr uint32 Bit(JournalKind kind) { return uint32(1) << static_cast<uint32>(kind); }
  static constexpr uint32 kAllKinds = ~uint32(0);

  std::vector<JournalEntry> fEntries;
  size_t fCleared = 0;  // entries let go of by Clear: the number of fEntries[0]
  uint32 fKinds = kAllKinds;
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
