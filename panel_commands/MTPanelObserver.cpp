#include "panel_commands/MTPanelObserver.h"

#include "IControlView.h"
#include "InterfacePtr.h"
#include "base/IMTFacade.h"
#include "base/ImplementationGlue.h"
#include "base/MTFacade.h"
#include "base/PanelTrees.h"
#include "panel_commands/BrowserButtons.h"
#include "panel_commands/BrowserCommands.h"
#include "panel_commands/ImageViewerCommands.h"
#include "panel_commands/MainPanelButtons.h"
#include "panel_commands/SessionCommands.h"
#include "panel_commands/WorkBoxCommands.h"

DEFINE_IMPLEMENTATION_GLUE(MTPanelObserver)

void MTPanelObserver::AutoAttach() {
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  if (!facade) return;
  if (facade->GetValue(PMString("Username")).IsEmpty()) {
    // Nobody is logged in: every panel's buttons as for no selection, whichever panel is shown.
    const PMString none;
    UpdateMainPanelButtons(none);
    UpdateLibraryButtons(none);
    UpdateContentBrowserButtons(none);
    UpdateWorkBoxButtons(none);
    UpdateImageViewerButtons(none);
    UpdateExtensionButtons(none);
    UpdateTemplateSectionButton(none);
    return;
  }
  InterfacePtr<IControlView> view(this, kControlViewIID);
  if (view && view->GetWidgetID() == kMainPanelWidgetID)
    ShowLanguageFlagAndName(facade->GetValue(PMString("LanguageIndex")).GetAsNumber());
}
