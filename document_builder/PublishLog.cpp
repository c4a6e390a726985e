#include "document_builder/PublishLog.h"

namespace {

PMString Plain(const char* text) { return PMString(text, kFalse); }

}  // namespace

PMString EscapeLogText(const PMString& text) {
  PMString out;
  out.SetTranslatable(kFalse);
  for (int32 i = 0; i < text.CharCount(); ++i) {
    const UTF16TextChar c = text[i];
    switch (c) {
      case u'&': out.Append(Plain("&amp;")); break;
      case u'<': out.Append(Plain("&lt;")); break;
      case u'>': out.Append(Plain("&gt;")); break;
      case u'"': out.Append(Plain("&quot;")); break;
      default:
        if (c < 0x20 && c != u'\t' && c != u'\n') {
          // Not allowed in XML 1.0 even as a reference: written as a visible escape of its own.
          out.Append(Plain("\\u00"));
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

void PublishLog::AddError(PMString function, PMString message) {
  if (!fEnabled) return;
  ++fErrorCount;
  PMString entry = Plain("    <melding niveau=\"2\" functie=\"");
  entry.Append(function);
  entry.Append(Plain("\">"));
  entry.Append(message);
  entry.Append(Plain("</melding>\n"));
  fErrors.push_back(entry);
  fErrorEntries.push_back({function, message});
}

void PublishLog::AddTrace(PMString tag, PMString message) {
  if (!fEnabled) return;
  PMString entry = Plain("<");
  entry.Append(tag);
  entry.Append(Plain(">"));
  entry.Append(message);
  entry.Append(Plain("</"));
  entry.Append(tag);
  entry.Append(Plain(">\n"));
  fTraces.push_back(entry);
  fTraceEntries.push_back({tag, message});
}

PMString PublishLog::WriteErrorsXml() const {
  PMString out = Plain("<meldingen>\n");
  for (const Entry& e : fErrorEntries) {
    out.Append(Plain("    <melding niveau=\"2\" functie=\""));
    out.Append(EscapeLogText(e.tag));
    out.Append(Plain("\">"));
    out.Append(EscapeLogText(e.message));
    out.Append(Plain("</melding>\n"));
  }
  out.Append(Plain("</meldingen>\n"));
  return out;
}

PMString PublishLog::WriteTracesXml() const {
  PMString out = Plain("<trace>\n");
  for (const Entry& e : fTraceEntries) {
    // A tag is one of the run's fixed names; anything else becomes "entry" with the name kept.
    bool plainName = !e.tag.IsEmpty();
    for (int32 i = 0; i < e.tag.CharCount(); ++i) {
      const UTF16TextChar c = e.tag[i];
      if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9' && i > 0))) plainName = false;
    }
    const PMString tag = plainName ? e.tag : Plain("entry");
    out.Append(Plain("<"));
    out.Append(tag);
    if (!plainName) {
      out.Append(Plain(" name=\""));
      out.Append(EscapeLogText(e.tag));
      out.Append(Plain("\""));
    }
    out.Append(Plain(">"));
    out.Append(EscapeLogText(e.message));
    out.Append(Plain("</"));
    out.Append(tag);
    out.Append(Plain(">\n"));
  }
  out.Append(Plain("</trace>\n"));
  return out;
}
