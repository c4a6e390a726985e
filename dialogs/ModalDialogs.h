// Dialog runners: each opens one view resource of the plug-in through the host's dialog manager,
// fills its widgets, clears the cancelled flag, runs it modally and, after OK, reads the widgets
// into the out-arguments that are not null. Cancel, or a host object that is missing, gives the
// runner's cancel result and writes no out-argument.
#pragma once

#include "K2Vector.h"
#include "PMReal.h"
#include "PMString.h"

// The add/edit web-host dialog (view 278): title key, the host text preset, the label key and the
// hint text; after OK the typed host goes to hostOut. Its cancel is its own controller's flag.
bool RunWebHostDialog(const PMString& title, const PMString& host, const PMString& label, const PMString& hint,
                      PMString* hostOut);

// The settings dialog (view 276): the project folder and the "|"-joined web hosts, each listed and
// given back without a user name and password (WithoutUserInformation). After OK the list's
// non-empty entries, joined by "|"; a joined list longer than config.ini can give back
// (kMaxWebHostsLength) is refused with a warning and the dialog opens again with those hosts.
bool RunSettingsDialog(const PMString& title, const PMString& projectFolder, const PMString& webHosts,
                       PMString* projectFolderOut, PMString* webHostsOut);
constexpr int32 kMaxWebHostsLength = 2619;

// The language dialog (view 251): the entries, not translated, with the index preselected; the
// chosen index, -1 on cancel.
int32 RunSelectLanguageDialog(const PMString& title, const K2Vector<PMString>& entries, int32 preselected,
                              const PMString& label, PMString* textOut);

// The amount dialog (view 256): the amount typed, -1.0 on cancel.
PMReal RunAmountDialog(const PMString& title, const PMReal& initial, const PMString& label);

// The comment dialog (view 262).
bool RunCommentDialog(const PMString& title, const PMString& comment, const PMString& label, PMString* commentOut);

// The name dialog (view 277): name and display name with their labels.
bool RunNameDialog(const PMString& title, const PMString& name, const PMString& nameLabel, const PMString& displayName,
                   const PMString& displayNameLabel, PMString* nameOut, PMString* displayNameOut);

// The find dialog (view given by the caller, 252 for the image viewer's): the search text.
bool RunFindDialog(const PMString& title, const PMString& searchText, const PMString& label, const PMString& hint,
                   PMString* searchTextOut, int32 viewId);

// The add-item dialog (view 263): name, display name and a branch chosen among "|"-joined pairs
// (first element, shown name, ...); the branch out is the first element of the chosen pair.
bool RunAddItemDialog(const PMString& title, const PMString& name, const PMString& displayName,
                      const PMString& branchLabel, const PMString& branchPairs, PMString* nameOut,
                      PMString* displayNameOut, PMString* branchOut);

// The rename dialog (view 264); the two further texts are not shown.
bool RunRenameDialog(const PMString& title, const PMString& name, const PMString& displayName, const PMString& unused1,
                     const PMString& unused2, PMString* nameOut, PMString* displayNameOut);

// The save-options dialog (view 273): two check boxes labelled by the texts, each enabled or not.
bool RunSaveOptionsDialog(const PMString& title, const PMString& firstLabel, const PMString& secondLabel,
                          bool16* firstFlag, bool16* secondFlag, bool16 firstDisabled, bool16 secondDisabled);

// The renumber-pages dialog (view 268).
bool RunRenumberPagesDialog(const PMString& title, const PMString& name, const PMString& displayName,
                            const PMString& startNumber, bool16* renumber, PMString* nameOut,
                            PMString* displayNameOut, PMString* startNumberOut);

// The text-frame properties dialog (view 265): names, flow name and order, and the fit-frame box,
// disabled when asked.
bool RunTextFramePropertiesDialog(const PMString& title, const PMString& name, const PMString& displayName,
                                  const PMString& flowName, const PMString& flowOrder, bool16* fitFrame,
                                  PMString* nameOut, PMString* displayNameOut, PMString* flowNameOut,
                                  PMString* flowOrderOut, bool16 fitFrameDisabled);

// The page properties dialog (view 266).
bool RunPagePropertiesDialog(const PMString& title, const PMString& name, const PMString& displayName,
                             const PMString& masterPrefix, const PMString& masterBase, const PMString& flowMasterPrefix,
                             const PMString& flowMasterBase, const PMString& spreadId, bool16 flow, PMString* nameOut,
                             PMString* displayNameOut, PMString* masterPrefixOut, PMString* masterBaseOut,
                             PMString* flowMasterPrefixOut, PMString* flowMasterBaseOut, PMString* spreadIdOut,
                             bool16* flowOut);

// The snippet properties dialog (view 275): the image scaling is chosen among "|"-joined pairs and
// preselected by either element of its pair ("None" when the current one is empty).
bool RunSnippetPropertiesDialog(const PMString& title, const PMString& name, const PMString& displayName,
                                const PMString& imageScaling, const PMString& path, const PMString& field,
                                const PMString& scalingPairs, PMString* nameOut, PMString* displayNameOut,
                                PMString* imageScalingOut, PMString* pathOut, PMString* fieldOut, bool16* childItems,
                                bool16* singleTable);
