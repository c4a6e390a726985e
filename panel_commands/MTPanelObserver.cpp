#include "panel_commands/MTPanelObserver.h"

#include "IControlView.h"
#include "InterfacePtr.h"
#include "plugin_frame/IMTFacade.h"
#include "plugin_frame/ImplementationGlue.h"
#include "plugin_frame/MTFacade.h"
#include "item_trees/ItemTrees.h"
#include "plugin_frame/OptionKeys.h"
#include "panel_commands/PanelButtonStates.h"
#include "panel_commands/SessionCommands.h"

DEFINE_IMPLEMENTATION_GLUE(MTPanelObserver)

void MTPanelObserver::AutoAttach() {
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  if (!facade) return;
  // Whichever panel is shown, every panel's buttons follow its own tree's selection (logged out,
  // the trees hold no item and every panel's buttons take their state for no selection).
  AlignEveryPanelsButtons();
  if (facade->GetValue(PMString(kUsernameOptionKey)).IsEmpty()) return;
  InterfacePtr<IControlView> view(this, kControlViewIID);
  if (view && view->GetWidgetID() == kMainPanelWidgetID)
    ShowLanguageFlagAndName(facade->GetValue(PMString(kLanguageIndexOptionKey)).GetAsNumber());
}
