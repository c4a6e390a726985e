// Every panel's buttons brought in line with its own tree's selection at once: when a panel is
// shown and after log in, so that no panel offers a button its selection does not allow.
#pragma once

// Sets the buttons of the main panel, the work box, the library, content and extension browsers,
// the image viewer and the review panel each by the kind of the node selected in that panel's own
// tree ("" when none is selected, which leaves only what needs no node, such as the work box's
// Refresh while a user is logged in).
void AlignEveryPanelsButtons();
