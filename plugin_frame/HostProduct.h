// Which host product the plug-in runs in, from the host's locale.
#pragma once

// True on the copy-editing host: the locale's feature set has the high byte 0x02 or 0xFF.
bool IsCopyEditingHost();
