// The web-host list of the settings dialog: reading the selected host, adding, editing and
// deleting hosts, and the check of a typed host. Each list operation is given the settings
// dialog's panel, finds the list widget in it, works on a copy of the list widget's host string
// list and stores the whole copy back; without the list widget or one of its host interfaces it
// does nothing. Entries compare as host strings do: the same characters, case counting.
#pragma once

#include "PMString.h"

class IPanelControlData;

// The host text of the selected row when exactly one row is selected, otherwise "".
PMString GetSelectedWebHost(IPanelControlData* panel);
// Warns "0x149700kMTDomainAlreadyExistsStringKey" and changes nothing when the host is listed;
// otherwise appends it, rebuilds the list and selects, shows and announces the new row.
void AddWebHost(IPanelControlData* panel, const PMString& host);
// With exactly one row selected: the selected entry takes the new text in its place, and its row
// is selected, shown and announced. A selected number that names no entry changes nothing.
void EditWebHost(IPanelControlData* panel, const PMString& host);
// With exactly one row selected: the first entry equal to its text goes; the list is rebuilt.
void DeleteSelectedWebHost(IPanelControlData* panel);

// True when the whole text is a host the log-in dialog can offer: an optional "http://" or
// "https://", then 1 to 254 characters that are an IPv4 address or a host name (up to four labels
// of 1 to 63 letters, digits or "-" each followed by ".", then a last label of two or more), an
// optional port of 2 to 5 digits and an optional single "/".
bool ValidateHostUrl(const PMString& host);
