#include "dialogs/MTConnectionsTreeViewAdapter.h"

#include "IStringListData.h"
#include "InterfacePtr.h"
#include "plugin_frame/ImplementationGlue.h"
#include "dialogs/MTConnectionsNodeID.h"

DEFINE_IMPLEMENTATION_GLUE(MTConnectionsTreeViewAdapter)

NodeID_rv MTConnectionsTreeViewAdapter::GetRootNode() const {
  PMString empty("");
  empty.Translate();
  return MakeConnectionsNodeID(empty, 0);
}

int32 MTConnectionsTreeViewAdapter::GetNumListElements() const {
  InterfacePtr<IStringListData> list(this);
  return list ? list->GetStringList().Length() : 0;
}

NodeID_rv MTConnectionsTreeViewAdapter::GetListElementNode(int32 index) const {
  InterfacePtr<IStringListData> list(this);
  if (!list || index < 0 || index >= list->GetStringList().Length()) return kInvalidNodeID;
  return MakeConnectionsNodeID(list->GetStringList()[static_cast<size_t>(index)], index + 1);
}
