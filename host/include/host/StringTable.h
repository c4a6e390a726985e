// The string table that PMString::Translate reads. It is empty at start, so every key translates
// to itself; tests and the shell put texts into it.
#pragma once

#include "PMString.h"

#pragma GCC visibility push(default)

namespace host {

void SetTranslation(const PMString& key, const PMString& text);
void ClearTranslations();
// The table's text for the key, or the key itself when the table has none.
PMString TranslationOf(const PMString& key);

}  // namespace host

#pragma GCC visibility pop
