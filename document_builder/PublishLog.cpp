/*
 * Collects the errors and trace lines of a run and renders them as XML text. Entries reach the log
 * through AddError and AddTrace, often by way of LogError and LogTrace, which accept a null log.
 * Both kinds are kept in an Entries store, which packs tag and message text into large shared
 * blocks and remembers offsets, so strings are rebuilt only when the log is read. Errors and
 * Traces give the lines with their text as it was added, while WriteErrorsXml and WriteTracesXml
 * escape it and wrap it in a root element.
 */
#include "document_builder/PublishLog.h"

#include <algorithm>
#include <string>

#include "document_helpers/StringHelpers.h"

// Works one UTF-16 unit at a time. The apostrophe stays as it is, which is enough because the
// attributes written here are delimited by double quotes.
PMString EscapeLogText(const PMString& text) {
  PMString out;
  out.SetTranslatable(kFalse);
  for (int32 i = 0; i < text.CharCount(); ++i) {
    const UTF16TextChar c = text[i];
    switch (c) {
      case u'&': out.Append(NonTranslatable("&amp;")); break;
      case u'<': out.Append(NonTranslatable("&lt;")); break;
      case u'>': out.Append(NonTranslatable("&gt;")); break;
      case u'"': out.Append(NonTranslatable("&quot;")); break;
      default:
        if (c < 0x20 && c != u'\t' && c != u'\n') {
          // Not allowed in XML 1.0 even as a reference: written as a visible escape of its own.
          out.Append(NonTranslatable("\\u00"));
          const char* hex = "0123456789ABCDEF";
          out.Append(static_cast<UTF16TextChar>(hex[(c >> 4) & 0xF]));
          out.Append(static_cast<UTF16TextChar>(hex[c & 0xF]));
        } else {
          out.Append(c);
        }
    }
  }
  return out;
}

// An entry lies whole in one block, tag first and message directly after it. For example, tag
// "Publish" and message "file empty" in a new block give begin 0, tagEnd 7 and end 17, and the
// next entry begins at 17.
void PublishLog::Entries::Add(const PMString& tag, const PMString& message) {
  const std::u16string& tagText = tag.GetUTF16();
  const std::u16string& messageText = message.GetUTF16();
  const size_t units = tagText.size() + messageText.size();
  // Only the last block is tried. Because a block is appended to only within its reserved
  // capacity, text already stored is not moved or copied as the log grows.
  if (fBlocks.empty() || fBlocks.back().capacity() - fBlocks.back().size() < units) {
    // Each new block doubles the last one's capacity up to kBlockUnits; an entry longer than that
    // gets a block of its own length.
    const size_t next = fBlocks.empty() ? kFirstBlockUnits : std::min(kBlockUnits, 2 * fBlocks.back().capacity());
    std::u16string block;
    block.reserve(std::max(units, next));
    fBlocks.push_back(std::move(block));
  }
  std::u16string& block = fBlocks.back();
  Entry entry{fBlocks.size() - 1, block.size(), 0, 0};
  block.append(tagText);
  entry.tagEnd = block.size();
  block.append(messageText);
  entry.end = block.size();
  fEntries.push_back(entry);
  fUnits += units;
}

// Counts reserved capacity, so it includes the unused ends of blocks, unlike fUnits, which adds up
// only the text stored.
size_t PublishLog::Entries::HeldUnits() const {
  size_t held = 0;
  for (const std::u16string& block : fBlocks) held += block.capacity();
  return held;
}

PMString PublishLog::Entries::Tag(size_t index) const {
  const Entry& entry = fEntries[index];
  PMString text(fBlocks[entry.block].substr(entry.begin, entry.tagEnd - entry.begin));
  text.SetTranslatable(kFalse);
  return text;
}

PMString PublishLog::Entries::Message(size_t index) const {
  const Entry& entry = fEntries[index];
  PMString text(fBlocks[entry.block].substr(entry.tagEnd, entry.end - entry.tagEnd));
  text.SetTranslatable(kFalse);
  return text;
}

void PublishLog::AddError(const PMString& function, const PMString& message) {
  if (!fEnabled) return;
  // A disabled log returns before this, so its errors are neither counted nor stored.
  ++fErrorCount;
  fErrorEntries.Add(function, message);
}

void PublishLog::AddTrace(const PMString& tag, const PMString& message) {
  if (!fEnabled) return;
  // The limit is tested for each entry, so after a long one is left out a shorter one may still
  // fit. Errors have no such limit.
  if (fTraceEntries.Units() + static_cast<size_t>(tag.CharCount()) + static_cast<size_t>(message.CharCount()) >
      kMaxTraceUnits) {
    ++fTracesLeftOut;
    return;
  }
  fTraceEntries.Add(tag, message);
}

// Visits the stored traces in the order they were added, then one closing entry with the number
// left out, if there were any. Both trace renderings go through here, so both report the gap.
template <class Visit>
void PublishLog::EachTrace(Visit visit) const {
  for (size_t i = 0; i < fTraceEntries.Count(); ++i) visit(fTraceEntries.Tag(i), fTraceEntries.Message(i));
  if (fTracesLeftOut == 0) return;
  PMString message(std::to_string(fTracesLeftOut).c_str(), kFalse);
  message.Append(NonTranslatable(" further trace entries are left out: the trace keeps at most 32 MiB of text"));
  visit(NonTranslatable("Publish"), message);
}

std::vector<PMString> PublishLog::Errors() const {
  std::vector<PMString> lines;
  lines.reserve(fErrorEntries.Count());
  for (size_t i = 0; i < fErrorEntries.Count(); ++i) {
    PMString entry = NonTranslatable("    <melding niveau=\"2\" functie=\"");
    entry.Append(fErrorEntries.Tag(i));
    entry.Append(NonTranslatable("\">"));
    entry.Append(fErrorEntries.Message(i));
    entry.Append(NonTranslatable("</melding>\n"));
    lines.push_back(entry);
  }
  return lines;
}

std::vector<PMString> PublishLog::Traces() const {
  std::vector<PMString> lines;
  // One more than the stored entries, for the closing line EachTrace may add.
  lines.reserve(fTraceEntries.Count() + 1);
  EachTrace([&lines](const PMString& tag, const PMString& message) {
    PMString entry = NonTranslatable("<");
    entry.Append(tag);
    entry.Append(NonTranslatable(">"));
    entry.Append(message);
    entry.Append(NonTranslatable("</"));
    entry.Append(tag);
    entry.Append(NonTranslatable(">\n"));
    lines.push_back(entry);
  });
  return lines;
}

PMString PublishLog::WriteErrorsXml() const {
  PMString out = NonTranslatable("<meldingen>\n");
  for (size_t i = 0; i < fErrorEntries.Count(); ++i) {
    out.Append(NonTranslatable("    <melding niveau=\"2\" functie=\""));
    out.Append(EscapeLogText(fErrorEntries.Tag(i)));
    out.Append(NonTranslatable("\">"));
    out.Append(EscapeLogText(fErrorEntries.Message(i)));
    out.Append(NonTranslatable("</melding>\n"));
  }
  out.Append(NonTranslatable("</meldingen>\n"));
  return out;
}

PMString PublishLog::WriteTracesXml() const {
  PMString out = NonTranslatable("<trace>\n");
  EachTrace([&out](const PMString& entryTag, const PMString& message) {
    // A tag is one of the run's fixed names; anything else becomes "entry" with the name kept.
    bool plainName = !entryTag.IsEmpty();
    for (int32 i = 0; i < entryTag.CharCount(); ++i) {
      const UTF16TextChar c = entryTag[i];
      // A digit may not come first because an XML element name cannot start with one: the tag
      // "2pass" is written as an entry element whose name attribute is "2pass". An empty tag
      // becomes an entry too.
      if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9' && i > 0))) plainName = false;
    }
    const PMString tag = plainName ? entryTag : NonTranslatable("entry");
    out.Append(NonTranslatable("<"));
    out.Append(tag);
    if (!plainName) {
      out.Append(NonTranslatable(" name=\""));
      out.Append(EscapeLogText(entryTag));
      out.Append(NonTranslatable("\""));
    }
    out.Append(NonTranslatable(">"));
    out.Append(EscapeLogText(message));
    out.Append(NonTranslatable("</"));
    out.Append(tag);
    out.Append(NonTranslatable(">\n"));
  });
  out.Append(NonTranslatable("</trace>\n"));
  return out;
}

void LogError(PublishLog* log, const PMString& message, const char* function) {
  if (log) log->AddError(NonTranslatable(function), message);
}

void LogTrace(PublishLog* log, const PMString& message, const char* tag) {
  if (log) log->AddTrace(NonTranslatable(tag), message);
}
