/*
 * Tests the system path that IDFile makes of the text, not the text itself.
 */
#include "base/ProjectFolder.h"

#include "IDFile.h"

bool IsAbsoluteProjectFolder(const PMString& folder) {
  const std::string path = IDFile(folder).GetSysPath();
  return !path.empty() && path[0] == '/';
}
