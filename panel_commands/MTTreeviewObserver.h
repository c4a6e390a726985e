// MTTreeviewObserver: observer of the item trees' selection. A selection records the selected
// item in "SelectedItemID" and "SelectedMaster", sets the browser flag of the tree's panel, warns
// when the item is gone from the server and brings the panel's buttons in line with the item's
// kind; an empty selection clears the recorded item. A node that a command changed on the server
// (kMTTreeNodeChangedMessage) is read again in the project tree without moving its selection.
#pragma once

#include "CObserver.h"
#include "IDTypes.h"
#include "PMString.h"

class MTTreeviewObserver : public CObserver {
 public:
  explicit MTTreeviewObserver(IPMUnknown* boss) : CObserver(boss) {}
  ~MTTreeviewObserver() override = default;

  void Update(ClassID theChange, ISubject* theSubject, PMIID protocol, void* changedBy) override;
  void AutoAttach() override;
  void AutoDetach() override;
};

// The reaction to a selection change of the tree view on the observer's boss.
void OnTreeSelectionChanged(IPMUnknown* treeBoss, WidgetID treeWidgetId);
