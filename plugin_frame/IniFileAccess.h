// Reading and writing keys of the configuration file (an INI file). The object lives for one
// operation; every failure is an entry of its error log and an empty or false result.
#pragma once

#include "PMString.h"

class IniFileAccess {
 public:
  // Characters of the buffer a value is read through: at most one less comes back.
  static constexpr int32 kBufferSize = 2620;

  IniFileAccess() = default;
  ~IniFileAccess() = default;

  // When a file exists at path, it becomes the file read and written; otherwise the failure is
  // logged and no file is set. True when a file is set now.
  bool SetFile(PMString path);
  // The key's value in the section; with an empty key, the names of the section's keys, each
  // followed by a line feed. The empty text after a logged failure.
  PMString Read(PMString section, PMString key);
  // Writes one key; true when the platform reports success.
  bool Write(PMString section, PMString key, PMString value);
  // Appends one entry: the counter, ": " and the message, after a line feed unless it is the first.
  void LogError(PMString message);

  const PMString& GetFileName() const { return fFileName; }
  const PMString& GetErrorLog() const { return fErrorLog; }

 private:
  int32 fErrorCounter = 1;
  PMString fFileName;
  PMString fErrorLog;
};
