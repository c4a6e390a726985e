// Where the configuration file config.ini lives and what it holds when it is first made.
#pragma once

#include "HostTypes.h"
#include "IDFile.h"
#include "PMString.h"

namespace ConfigFile {

// The file's one section and its keys.
extern const char* const kSection;            // "IDFolionet"
extern const char* const kProjectFolderKey;   // "ProjectFolder"
extern const char* const kWebHostsKey;        // "WebHosts"
extern const char* const kScriptsFolderKey;   // "ScriptsFolder"
extern const char* const kMaxPictureMegapixelsKey;  // "MaxPictureMegapixels"
// The web host offered at log in on the first run: a server on this machine.
extern const char* const kDefaultWebHost;     // "localhost"

// "InDesignFolionet" or "InCopyFolionet": the cached-data folder that holds config.ini.
PMString FolderName();
// "InDesignProjects" or "InCopyProjects": the default root of the download cache.
PMString ProjectsFolderName();

// The cached-data folder of config.ini, created when missing.
IDFile GetConfigFolder();
// The system path text of config.ini in that folder (the file may not exist).
PMString GetConfigFilePath();
// The system path text of the default projects folder, created when missing.
PMString GetDefaultProjectsPath();

// The folder of the scripts that publish XML may name (RunScript, ScriptOverflow,
// ScriptFilename): the key "ScriptsFolder" of config.ini when it is set, else the folder "Scripts"
// beside config.ini. The user or the administrator installs the scripts there; nothing the client
// downloads goes there. Read at every call; the folder is not created.
PMString GetScriptsFolderPath();

// The key "MaxPictureMegapixels": the pixel budget of the pictures one publishing run places, in
// millions, as a whole number from 1 to 1000000 (decimal digits only, blanks around them
// allowed); 0 when the key is not set or holds anything else (*refused, when given, is then the
// text it holds, "" when it is not set), and the run takes its default.
int64 GetMaxPictureMegapixels(PMString* refused = nullptr);

}  // namespace ConfigFile
