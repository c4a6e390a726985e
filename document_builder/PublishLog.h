// What a publishing run reports: error entries (an XML list of messages a caller can hand on) and
// trace entries that follow the run step by step. The run holds the log through an optional
// pointer; while the log is disabled nothing is added.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "PMString.h"

class PublishLog {
 public:
  explicit PublishLog(bool16 enabled = kTrue) : fEnabled(enabled ? 1 : 0) {}

  // Adds `    <melding niveau="2" functie="<function>"><message></melding>` and a line feed, and
  // counts it. The entry keeps the texts as given; WriteErrorsXml escapes them.
  void AddError(const PMString& function, const PMString& message);
  // Adds `<tag>message</tag>` and a line feed. The traces keep at most kMaxTraceUnits code units
  // of text: a run of very many documents writes very many lines, and those after the bound are
  // counted, not kept (the traces then end with a line saying how many were left out).
  void AddTrace(const PMString& tag, const PMString& message);
  static constexpr size_t kMaxTraceUnits = size_t{16} << 20;  // 32 MiB of text

  void SetEnabled(bool16 enabled) { fEnabled = enabled ? 1 : 0; }
  bool16 IsEnabled() const { return fEnabled != 0 ? kTrue : kFalse; }
  int32 ErrorCount() const { return fErrorCount; }
  // The entries as the lines above, made when asked for.
  std::vector<PMString> Errors() const;
  std::vector<PMString> Traces() const;
  // The message of the error entry at index (0 for the first), without its markup; "" past the
  // last.
  PMString ErrorMessage(size_t index) const {
    return index < fErrorEntries.Count() ? fErrorEntries.Message(index) : PMString();
  }

  // The code units of the entries' texts (tags and messages), errors and traces together, and
  // the units the log holds room for: those and at most a block of each list beyond them (and
  // what entries too large for the rest of a block left).
  size_t Units() const { return fErrorEntries.Units() + fTraceEntries.Units(); }
  size_t HeldUnits() const { return fErrorEntries.HeldUnits() + fTraceEntries.HeldUnits(); }
  // The largest block an entry list fills before it makes the next one (an entry larger than
  // that gets a block of its own size), and its first block.
  static constexpr size_t kBlockUnits = size_t{32} << 10;
  static constexpr size_t kFirstBlockUnits = size_t{1} << 10;

  // The error entries as XML: every function name and message escaped ("&", "<", ">", '"' and
  // characters below U+0020 other than tab and line feed), so that a message holding markup stays
  // one well-formed entry.
  PMString WriteErrorsXml() const;
  // The trace entries written out the same way, each under its tag.
  PMString WriteTracesXml() const;

 private:
  // Entries kept in a few blocks of text, for a run writes many of them: each entry's tag (the
  // function name of an error) and message one after another in a block, and where each lies. A
  // block is filled and never grows; the next one is made when an entry does not fit, twice as
  // large as the last up to kBlockUnits (an entry larger than that gets a block of its size). So
  // the log never copies what it holds, and holds room beyond its text of at most one block and
  // what entries too large for the rest of a block left unused.
  class Entries {
   public:
    void Add(const PMString& tag, const PMString& message);
    size_t Count() const { return fEntries.size(); }
    size_t Units() const { return fUnits; }
    size_t HeldUnits() const;
    PMString Tag(size_t index) const;
    PMString Message(size_t index) const;

   private:
    struct Entry {
      size_t block;   // its block in fBlocks
      size_t begin;   // where its tag begins in the block
      size_t tagEnd;  // where its tag ends and its message begins
      size_t end;     // where its message ends
    };
    std::vector<std::u16string> fBlocks;
    std::vector<Entry> fEntries;
    size_t fUnits = 0;
  };
  // Calls visit(tag, message) for each trace kept, then for the line about those left out, when
  // any were.
  template <class Visit>
  void EachTrace(Visit visit) const;

  int32 fErrorCount = 0;
  int16 fEnabled;
  Entries fErrorEntries;
  Entries fTraceEntries;
  size_t fTracesLeftOut = 0;
};

// Text escaped for an XML attribute value or element text.
PMString EscapeLogText(const PMString& text);

// The entries of a log held through an optional pointer: nothing is added without one. An error
// goes under its function, a trace under its tag; both are "Publish" unless named.
void LogError(PublishLog* log, const PMString& message, const char* function = "Publish");
void LogTrace(PublishLog* log, const PMString& message, const char* tag = "Publish");
