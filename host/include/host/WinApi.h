// Stand-ins for the few platform calls the plug-in makes besides the host's own: private-profile
// (INI) files, GUIDs, opening a page in the default browser and the module's own file name. What
// only the stand-in has besides them (the GUIDs a test gives, the record of documents opened) is in
// host/StandInPlatform.h, which the plug-in's own code does not use.
#pragma once

#include "HostTypes.h"
#include "PMString.h"

#pragma GCC visibility push(default)

namespace host {

// ---- Private-profile (INI) files -------------------------------------------------------------
// Sections "[name]" hold "key=value" lines. Section and key names are compared without case;
// the first of duplicate sections or keys counts; lines starting with ";" are comments. Names
// and values are read without the blanks around them, and a value enclosed in a pair of equal
// quotation marks (" or ') is read without them. Files are read as UTF-8 (a byte-order mark is
// skipped) and written as UTF-8 with "\n" line ends.

// With a key: copies the key's value into buffer, at most size - 1 code units, then a NUL, and
// returns the number copied (without the NUL). A missing file, section or key gives the default
// (null: empty) without its trailing blanks, copied the same way.
// Without a key (null): copies the names of the section's keys, each followed by a NUL, and one
// more NUL at the end; returns the count without that last NUL. When they do not fit, the text
// is cut so that it ends in two NULs, and size - 2 is returned (size - 3 where the cut would
// split a surrogate pair). A missing file or section gives the default as with a key.
// Size 0 or a null buffer copies nothing and returns 0. A cut value never ends in the first half
// of a surrogate pair.
uint32 GetPrivateProfileStringW(const char16_t* section, const char16_t* key,
                                const char16_t* defaultValue, char16_t* buffer, uint32 size,
                                const char16_t* fileName);

// Writes key=value into the section, replacing the key's line or adding it at the end of the
// section, and adds the section at the end of the file when it is missing; creates the file when
// it is missing (its folder must exist). A null value removes the key; a null key removes the
// whole section. Returns false when the file cannot be written, and refuses (false, nothing
// written) a section, key or value that holds a line break, a key that holds "=" or starts with
// "[" or ";", or an empty key: such text would change other entries of the file.
// Every write is recorded in the journal as a file written.
bool16 WritePrivateProfileStringW(const char16_t* section, const char16_t* key,
                                  const char16_t* value, const char16_t* fileName);

// ---- GUIDs -------------------------------------------------------------------------------------
struct GUID {
  uint32 Data1 = 0;
  uint16 Data2 = 0;
  uint16 Data3 = 0;
  uint8 Data4[8] = {};
};

// Makes a new GUID: a random one (version 4), or the next one of the source a test set
// (host/StandInPlatform.h). Returns 0 on success and a failure code (non-zero) when it fails.
int32 CoCreateGuid(GUID* guid);
// The registry text form, as the platform writes it: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}",
// upper-case hexadecimal.
PMString GuidToString(const GUID& guid);

// ---- The default browser -----------------------------------------------------------------------
// Opening a document with a verb ("open" starts the default browser for a URL) is recorded
// (host/StandInPlatform.h) and never launched. Returns false for an empty target.
bool16 ShellExecuteW(const PMString& verb, const PMString& target, int32 showCommand);

// ---- The module's own file -------------------------------------------------------------------
// The absolute path of the loaded library (or program) that holds the address; "" when the
// address lies in none.
PMString GetModuleFileName(const void* addressInModule);

}  // namespace host

#pragma GCC visibility pop
