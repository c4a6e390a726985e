// The journal.
#include "host/Journal.h"

#include <cstdio>
#include <ostream>

#include "IDataBase.h"

namespace host {

const char* JournalKindName(JournalKind kind) {
  switch (kind) {
    case JournalKind::kCommand: return "command";
    case JournalKind::kSequence: return "sequence";
    case JournalKind::kNotification: return "notification";
    case JournalKind::kSignal: return "signal";
    case JournalKind::kAlert: return "alert";
    case JournalKind::kDialog: return "dialog";
    case JournalKind::kMenu: return "menu";
    case JournalKind::kFileWritten: return "file";
    case JournalKind::kDrag: return "drag";
  }
  return "?";
}

// Gives "name#uid", such as "doc#12", or "no-database#12" when the reference has a UID but no
// database.
std::string DescribeUIDRef(const UIDRef& ref) {
  if (ref == kInvalidUIDRef) return "-";
  std::string db = ref.GetDataBase() ? ref.GetDataBase()->GetName() : std::string("no-database");
  return db + "#" + std::to_string(ref.GetUID().Get());
}

// Optional parts are left out when empty or zero: a command "Save" with id 26 and result 0 reads
// "command Save 0x1A -> 0".
std::string JournalEntry::Line() const {
  std::string line = JournalKindName(kind);
  if (!what.empty()) line += " " + what;
  if (id != 0) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%X", id);
    line += std::string(" ") + hex;
  }
  if (protocol != 0) line += " protocol " + std::to_string(protocol);
  if (!items.empty()) {
    line += " [";
    // Stored names count only if there is one for each item; otherwise all items are described
    // from their references.
    bool named = itemNames.size() == items.size();
    for (size_t i = 0; i < items.size(); ++i) line += (i ? " " : "") + (named ? itemNames[i] : DescribeUIDRef(items[i]));
    line += "]";
  }
  if (!text.empty()) line += " \"" + text + "\"";
  for (const std::string& detail : details) line += " | " + detail;
  if (kind == JournalKind::kCommand || kind == JournalKind::kAlert || kind == JournalKind::kDrag ||
      (kind == JournalKind::kSequence && what == "end"))
    line += " -> " + std::to_string(result);
  return line;
}

size_t Journal::Add(JournalEntry entry) {
  if (!IsRecording(entry.kind)) return kNotKept;
  // Names are taken while the entry is added, so that printing it later need not reach into a
  // database that may be gone by then.
  if (entry.itemNames.size() != entry.items.size()) {
    entry.itemNames.clear();
    for (const UIDRef& item : entry.items) entry.itemNames.push_back(DescribeUIDRef(item));
  }
  fEntries.push_back(std::move(entry));
  // Numbers keep counting across Clear: after 3 cleared entries, the next one is 3 + 1 - 1 = 3.
  return fCleared + fEntries.size() - 1;
}

JournalEntry* Journal::Numbered(size_t number) {
  // Testing against fCleared first keeps the unsigned subtraction from wrapping. The pointer
  // returned points into the vector, so a later Add or Clear can invalidate it.
  if (number == kNotKept || number < fCleared || number - fCleared >= fEntries.size()) return nullptr;
  return &fEntries[number - fCleared];
}

void Journal::Clear() {
  // Must come before the swap, while the size is still known; numbers given out earlier then
  // answer null.
  fCleared += fEntries.size();
  // The entries' memory goes too: a journal cleared after a long verb does not keep its room.
  std::vector<JournalEntry>().swap(fEntries);
}

// Replaces the whole set of kinds; an empty list stops all recording.
void Journal::SetRecordedKinds(std::initializer_list<JournalKind> kinds) {
  fKinds = 0;
  for (JournalKind kind : kinds) fKinds |= Bit(kind);
}

std::vector<JournalEntry> Journal::OfKind(JournalKind kind) const {
  std::vector<JournalEntry> result;
  for (const JournalEntry& entry : fEntries)
    if (entry.kind == kind) result.push_back(entry);
  return result;
}

// Here "from" is an index into the entries still kept, not a number returned by Add.
void Journal::Print(std::ostream& out, size_t from) const {
  for (size_t i = from; i < fEntries.size(); ++i) out << fEntries[i].Line() << '\n';
}

Journal& GetJournal() {
  static Journal journal;
  return journal;
}

}  // namespace host
