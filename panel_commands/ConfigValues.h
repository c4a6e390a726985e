// Reading and writing keys of config.ini (section "IDFolionet").
#pragma once

#include "PMString.h"

// The key's value; the empty text when the file or the key is missing.
PMString ReadConfigValue(const PMString& key);
// Writes the key, creating the folder and the file first when they are missing; true when written.
bool WriteConfigValue(const PMString& key, const PMString& value);
