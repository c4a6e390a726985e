#include "plugin_frame/SelectionSuiteCSB.h"

#include "HostIds.h"
#include "ISelection.h"
#include "InterfacePtr.h"
#include "plugin_frame/ImplementationGlue.h"

UIDList SelectionSuiteCSB::GetSelectedItems() const {
  InterfacePtr<ISelectedItems> selected(this, ISelectedItems::kDefaultIID);
  if (!selected) return UIDList();
  return selected->GetItems(1, 0);
}

bool16 SelectionSuiteCSB::IsSelectionEmpty() const {
  InterfacePtr<ISelectedItems> selected(this, ISelectedItems::kDefaultIID);
  if (!selected) return kTrue;
  return selected->GetItems(0, 0).IsEmpty();
}

DEFINE_IMPLEMENTATION_GLUE(SelectionSuiteCSB)
