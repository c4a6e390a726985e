// What a publishing run reports: error entries (an XML list of messages a caller can hand on) and
// trace entries that follow the run step by step. The run holds the log through an optional
// pointer; while the log is disabled nothing is added.
#pragma once

#include <vector>

#include "PMString.h"

class PublishLog {
 public:
  explicit PublishLog(bool16 enabled = kTrue) : fEnabled(enabled ? 1 : 0) {}

  // Adds `    <melding niveau="2" functie="<function>"><message></melding>` and a line feed, and
  // counts it. The entry keeps the texts as given; WriteErrorsXml escapes them.
  void AddError(PMString function, PMString message);
  // Adds `<tag>message</tag>` and a line feed.
  void AddTrace(PMString tag, PMString message);

  void SetEnabled(bool16 enabled) { fEnabled = enabled ? 1 : 0; }
  bool16 IsEnabled() const { return fEnabled != 0 ? kTrue : kFalse; }
  int32 ErrorCount() const { return fErrorCount; }
  const std::vector<PMString>& Errors() const { return fErrors; }
  const std::vector<PMString>& Traces() const { return fTraces; }
  // The message of the error entry at index (0 for the first), without its markup; "" past the
  // last.
  PMString ErrorMessage(size_t index) const {
    return index < fErrorEntries.size() ? fErrorEntries[index].message : PMString();
  }

  // The error entries as XML: every function name and message escaped ("&", "<", ">", '"' and
  // characters below U+0020 other than tab and line feed), so that a message holding markup stays
  // one well-formed entry.
  PMString WriteErrorsXml() const;
  // The trace entries written out the same way, each under its tag.
  PMString WriteTracesXml() const;

 private:
  struct Entry {
    PMString tag;  // function name of an error, tag of a trace
    PMString message;
  };
  int32 fErrorCount = 0;
  int16 fEnabled;
  std::vector<PMString> fErrors;
  std::vector<PMString> fTraces;
  std::vector<Entry> fErrorEntries;
  std::vector<Entry> fTraceEntries;
};

// Text escaped for an XML attribute value or element text.
PMString EscapeLogText(const PMString& text);
