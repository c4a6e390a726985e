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

  // The error entries as XML: every function name and message escaped ("&", "<", ">", '"' and
  // characters below U+0020 other than tab and line feed), so that a message holding markup stays
  // one well-formed entry.
  PMString WriteErrorsXml() const;
  // The trace entries written out the same way, each under its tag.
  PMString WriteTracesXml() const;

 private:
  // Entries kept in one text, for a run writes many of them: each entry's tag (the function name
  // of an error) and message one after another, and where each ends.
  class Entries {
   public:
    void Add(const PMString& tag, const PMString& message);
    size_t Count() const { return fEnds.size(); }
    size_t Units() const { return fText.size(); }
    PMString Tag(size_t index) const;
    PMString Message(size_t index) const;

   private:
    std::u16string fText;
    std::vector<std::pair<size_t, size_t>> fEnds;  // per entry: the end of its tag, of its message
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
