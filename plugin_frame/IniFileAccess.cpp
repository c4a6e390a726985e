/*
 * Reads and writes INI keys through the Windows profile functions, on the file that SetFile
 * accepted. SetFile has to succeed first: with no file name set, Read and Write log an entry and
 * give up before they reach the platform. The checks and failed lookups report through the
 * object's numbered log, which grows until the object goes.
 */
#include "plugin_frame/IniFileAccess.h"

#include <vector>

#include "FileUtils.h"
#include "host/WinApi.h"

namespace {
const PMString kQuote("\"");

PMString Quoted(const PMString& text) { return kQuote + text + kQuote; }
}  // namespace

bool IniFileAccess::SetFile(PMString path) {
  if (FileUtils::DoesFileExist(FileUtils::PMStringToSysFile(path))) {
    fFileName = path;
  } else {
    LogError(path + PMString(" not found"));
    // Drops a file set by an earlier call too, so later reads and writes cannot go to the old file
    // by mistake.
    fFileName.clear();
  }
  return !fFileName.IsEmpty();
}

PMString IniFileAccess::Read(PMString section, PMString key) {
  PMString result;
  std::vector<char16_t> buffer(kBufferSize, u'\0');
  if (fFileName.IsEmpty()) {
    LogError(PMString("Unable to open config file: filename is empty"));
    return result;
  }
  if (section.IsEmpty()) {
    LogError(PMString("Section not filled in, unable to open ") + Quoted(fFileName));
    return result;
  }
  const std::u16string& sectionText = section.GetUTF16();
  const std::u16string& fileText = fFileName.GetUTF16();
  uint32 count = 0;
  if (key.IsEmpty()) {
    // A null key asks Windows for all key names of the section. For the keys A and BC it fills in
    // A, NUL, BC, NUL and returns 5, which the loop turns into two lines, each ended by a line
    // feed.
    count = host::GetPrivateProfileStringW(sectionText.c_str(), nullptr, u"", buffer.data(), kBufferSize,
                                           fileText.c_str());
    // The names come back separated by NULs: one per line.
    for (uint32 i = 0; i < count; ++i)
      if (buffer[i] == u'\0') buffer[i] = u'\n';
  } else {
    count = host::GetPrivateProfileStringW(sectionText.c_str(), key.GetUTF16().c_str(), u"", buffer.data(),
                                           kBufferSize, fileText.c_str());
  }
  // The default passed is empty, so a key with an empty value gives 0 just as a missing key does;
  // both are logged and return the empty text.
  if (count > 0) {
    result = PMString(std::u16string(buffer.data(), count));
  } else if (key.IsEmpty()) {
    LogError(PMString("Section ") + Quoted(section) + PMString(" not found (") + Quoted(fFileName) + PMString(")"));
  } else {
    LogError(PMString("Section ") + Quoted(section) + PMString(" or key ") + Quoted(key) + PMString(" not found (") +
             Quoted(fFileName) + PMString(")"));
  }
  return result;
}

bool IniFileAccess::Write(PMString section, PMString key, PMString value) {
  if (fFileName.IsEmpty()) {
    LogError(PMString("Unable to open config file: filename is empty"));
    return false;
  }
  if (section.IsEmpty()) {
    LogError(PMString("Section not filled in, unable to open ") + Quoted(fFileName));
    return false;
  }
  if (key.IsEmpty()) {
    LogError(PMString("KeyName not filled in, unable to open ") + Quoted(fFileName));
    return false;
  }
  // An empty value is passed as a pointer to an empty string, not as null, so the key is kept with
  // no text; a null value would make Windows delete the key.
  return host::WritePrivateProfileStringW(section.GetUTF16().c_str(), key.GetUTF16().c_str(),
                                          value.GetUTF16().c_str(), fFileName.GetUTF16().c_str()) != kFalse;
}

// Numbers start at 1 and rise by one per entry, so two failures read "1: ..." and "2: ..." on
// separate lines.
void IniFileAccess::LogError(PMString message) {
  PMString entry;
  if (!fErrorLog.IsEmpty()) entry.Append(u'\n');
  entry.AppendNumber(fErrorCounter);
  entry.Append(PMString(": "));
  entry.Append(message);
  fErrorLog.Append(entry);
  ++fErrorCounter;
}
