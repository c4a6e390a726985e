// Stand-ins for the few platform calls the plug-in makes besides the host's own: private-profile
// (INI) files, GUIDs, opening a page in the default browser, the module's own file name and
// memory made present before it is written.
#pragma once

#include <functional>
#include <vector>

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

// Makes a new GUID: a random one (version 4), or the next one of the source a test set.
// Returns 0 on success and a failure code (non-zero) when the source fails.
int32 CoCreateGuid(GUID* guid);
// The registry text form: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case hexadecimal.
PMString GuidToString(const GUID& guid);

// A source returns false to fail. An empty source restores random GUIDs.
using GuidSource = std::function<bool(GUID&)>;
void SetGuidSource(GuidSource source);

// ---- The default browser -----------------------------------------------------------------------
// Opening a document with a verb ("open" starts the default browser for a URL) is recorded and
// never launched. Returns false for an empty target.
struct OpenedDocument {
  PMString verb;
  PMString target;
  int32 showCommand = 0;
};
bool16 ShellExecuteW(const PMString& verb, const PMString& target, int32 showCommand);
const std::vector<OpenedDocument>& OpenedDocuments();
void ClearOpenedDocuments();

// ---- The module's own file -------------------------------------------------------------------
// The absolute path of the loaded library (or program) that holds the address; "" when the
// address lies in none.
PMString GetModuleFileName(const void* addressInModule);

// ---- Memory made present -----------------------------------------------------------------------
// Makes the whole pages inside [data, data + size) present and writable in one call, where they
// are about to be written from start to end (a buffer a file is read into, a text made whole):
// the system then maps them together instead of taking a fault at the first write to each. Pages
// already present, and the bytes they hold, stay as they are. Where the system cannot, nothing
// happens and the pages come at their first write.
void MakePresent(void* data, size_t size);

// Makes about `size` bytes of the heap's free room present, where that much is about to be taken
// by many small allocations (the objects of a document being made): blocks of the heap are taken,
// made present (in huge pages where the system gives them, as AskHeapRoomInHugePages asks) and
// given back, so that the allocations find their pages mapped rather than taking a fault at the
// first write to each. The heap keeps free room at its top up to kHeapRoomKept and
// gives blocks up to kHeapBlockMost from its own room rather than from a mapping of their own (the
// session sets both), and at most kHeapRoomKept is made present.
void MakeHeapRoomPresent(size_t size);
inline constexpr size_t kHeapRoomKept = size_t{64} << 20;
inline constexpr size_t kHeapBlockMost = size_t{32} << 20;

// ---- Heap room in huge pages ---------------------------------------------------------------------
// Asks that about `size` bytes of the heap's free room (at most kHeapRoomKept) be backed by huge
// pages where the system gives them on request: blocks of the heap are taken, the whole huge pages
// inside them are marked, and the blocks are given back as free room, which the heap keeps. The
// allocations that take the room later then take one fault and one entry of the address
// translation for every 2 MB rather than 512 of each. The pages still come at their first write,
// so the memory the process holds grows only as the room is used. MakeHeapRoomPresent asks the
// same of the room it makes present. Where the system gives no huge pages, nothing changes.
void AskHeapRoomInHugePages(size_t size);
// What the session asks for when it starts: about the heap a publishing run of a document of a
// thousand pages takes (25 MB measured), below the size of a block the heap maps on its own.
inline constexpr size_t kHeapRoomInHugePages = size_t{24} << 20;

}  // namespace host

#pragma GCC visibility pop
