// Puts the state kept by the strings, locale and platform calls back to how the host starts:
// an empty string table, random GUIDs, the layout host's locale and no opened documents. The test
// fixture calls it before every test; the file root is set by the fixture itself.
#pragma once

#pragma GCC visibility push(default)

namespace host {

void ResetPlatformState();

}  // namespace host

#pragma GCC visibility pop
