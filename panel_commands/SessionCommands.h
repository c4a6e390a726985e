// The session commands of the popup menu besides log in and log off: the settings, the content
// language with its flag and name on the main panel, and the local cache of the current server.
#pragma once

#include "IDTypes.h"
#include "PMString.h"
#include "plugin_frame/FolionetID.h"

// Edits the project folder and the web hosts of config.ini in the settings dialog.
void EditSettings();
// Lets the user choose the content language; true when one was chosen.
bool SelectLanguage();
// Shows the language's flag and name on the main panel and makes it the client's language. A read
// of either that failed leaves what the panel showed and is told (the first failure only).
void ShowLanguageFlagAndName(int32 languageIndex);
// Deletes the cache folder of the current server after asking.
void ClearCache();

// The server host as a cache folder name: true only for a plain folder name (not empty, not "."
// or "..", without "/", "\", ":" or NUL), so that the cache path stays inside the project folder.
bool IsPlainHostLabel(const PMString& serverHost);
