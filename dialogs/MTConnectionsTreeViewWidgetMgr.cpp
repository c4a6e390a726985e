#include "dialogs/MTConnectionsTreeViewWidgetMgr.h"

#include "IControlView.h"
#include "IPanelControlData.h"
#include "ITextControlData.h"
#include "InterfacePtr.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/ImplementationGlue.h"
#include "dialogs/MTConnectionsNodeID.h"

DEFINE_IMPLEMENTATION_GLUE(MTConnectionsTreeViewWidgetMgr)

void MTConnectionsTreeViewWidgetMgr::RegisterRowStyle() {
  RegisterStyleWidget(2, kMTConnectionsRowRsrcID, kFolionetPluginID);
}

bool16 MTConnectionsTreeViewWidgetMgr::ApplyNodeDataToWidget(const NodeID& node, IPanelControlData* widgetList,
                                                             int32) const {
  if (node.GetNodeType() != kMTConnectionsNodeType || !widgetList) return kTrue;
  IControlView* textView = widgetList->FindWidget(kWebHostRowTextWidgetID, 9999);
  InterfacePtr<ITextControlData> text(textView);
  if (text) text->SetString(TreeNodePtr<MTConnectionsNodeID>(node)->GetHostText());
  return kTrue;
}
