// The host's file utilities on the real file system. The application-local cached-data folder
// lies under the file root that tests and the shell set (host/FileRoot.h).
#pragma once

#include <cstdio>

#include "HostTypes.h"
#include "IDFile.h"
#include "PMString.h"

#pragma GCC visibility push(default)

namespace FileUtils {

// <file root>/CachedData/<name>; not created here.
IDFile GetAppLocalCachedDataFolder(const PMString& name);

// Makes the folder when it does not exist: only its last level, or every missing level when
// recursive is set. True when the folder exists afterwards.
bool16 CreateFolderIfNeeded(const IDFile& folder, bool16 recursive = kFalse);

// Adds one path part after a separator. Leading separators of the part are dropped, so the
// result always lies inside the file's path (an absolute part never replaces it). An empty part
// changes nothing.
void AppendPath(IDFile* file, const PMString& part);

PMString SysFileToPMString(const IDFile& file);
IDFile PMStringToSysFile(const PMString& path);

// True when anything (file or folder) exists at the path.
bool16 DoesFileExist(const IDFile& file);
bool16 IsDirectory(const IDFile& file);

// fopen with the given mode; null on failure. Opening for writing records the file in the
// host's journal. The caller closes the file with fclose.
std::FILE* OpenFile(const IDFile& file, const char* mode);

// Deletes one file (not a folder). True when it existed and is gone.
bool16 DeleteFile(const IDFile& file);
// Deletes a folder: an empty one, or with everything in it when recursive is set. True when the
// folder existed and is gone.
bool16 DeleteDirectory(const IDFile& folder, bool16 recursive);

// Path texts. Both "/" and "\" separate parts, so paths written on either kind of platform
// are taken apart the same way; joining uses the platform's separator "/".
PMString GetDirectorySeparator();
// The folder part before the last separator, with the separator when addSeparator is set;
// "" when the path has no separator.
PMString GetPathOnly(const PMString& path, bool16 addSeparator = kFalse);
// The part after the last separator (the whole path when there is none).
PMString GetFileName(const PMString& path);
// The file name's text after its last ".", without the dot; "" when the name has no dot or only
// a leading one.
PMString GetExtension(const PMString& path);
// The volume that an absolute path starts from: "/" for a path beginning with a separator,
// "X:" for a drive-letter path; "" for a relative path.
PMString GetVolumeName(const PMString& path);
// True for a network path ("//server/..." or "\\server\...").
bool16 IsNetworkDrive(const PMString& path);

}  // namespace FileUtils

namespace CoreFileUtils {
using FileUtils::DeleteDirectory;
}  // namespace CoreFileUtils

#pragma GCC visibility pop
