// The registration table: one record per implementation class of the plug-in, pushed by this
// file's initialisers in the order below. The host receives them from the list's head, so the
// last row reaches the object model first.
#include "plugin/ImplementationGlue.h"
#include "plugin/ImplementationRegistration.h"

namespace {
ImplementationRegistration* gRegistrationList = nullptr;
}  // namespace

ImplementationRegistration* AddImplementationRegistration(ImplementationRegistration* record,
                                                          ImplementationID implementation,
                                                          ConstructImplFunc construct, DestructImplFunc destroy,
                                                          SizeImplFunc size, ReadWriteImplFunc readWrite,
                                                          void* reserved1, void* reserved2) {
  record->fImplementationID = implementation;
  record->fConstruct = construct;
  record->fDestroy = destroy;
  record->fSize = size;
  record->fReadWrite = readWrite;
  record->fReserved1 = reserved1;
  record->fReserved2 = reserved2;
  record->fNext = gRegistrationList;
  gRegistrationList = record;
  return record;
}

ImplementationRegistration* GetImplementationRegistrationList() { return gRegistrationList; }

DECLARE_IMPLEMENTATION_GLUE(MTActionComponent)
DECLARE_IMPLEMENTATION_GLUE(MTButtonObserver)
DECLARE_IMPLEMENTATION_GLUE(MTTipHandler)
DECLARE_IMPLEMENTATION_GLUE(ProjectTVWidgetMgr)
DECLARE_IMPLEMENTATION_GLUE(ProjectTVHierarchyAdapter)
DECLARE_IMPLEMENTATION_GLUE(ProjectTVDataModel)
DECLARE_IMPLEMENTATION_GLUE(MTTreeviewObserver)
DECLARE_IMPLEMENTATION_GLUE(MTStartupShutdown)
DECLARE_IMPLEMENTATION_GLUE(SelectionSuiteASB)
DECLARE_IMPLEMENTATION_GLUE(SelectionSuiteCSB)
DECLARE_IMPLEMENTATION_GLUE(MTChangeOptionsCmd)
DECLARE_IMPLEMENTATION_GLUE(MTOptions)
DECLARE_PERSISTENCE_GLUE(MTOptions)
DECLARE_IMPLEMENTATION_GLUE(MTFacade)
DECLARE_IMPLEMENTATION_GLUE(MTDialogController)
DECLARE_IMPLEMENTATION_GLUE(MTTreeviewEventHandler)
DECLARE_IMPLEMENTATION_GLUE(MTPreviewHandler)
DECLARE_PERSISTENCE_GLUE(MTPreviewHandler)
DECLARE_IMPLEMENTATION_GLUE(IVScrollBarObserver)
DECLARE_IMPLEMENTATION_GLUE(IVGenPanelEventHandler)
DECLARE_IMPLEMENTATION_GLUE(MTDragSource)
DECLARE_IMPLEMENTATION_GLUE(MTDropTarget)
DECLARE_IMPLEMENTATION_GLUE(IVCustomDataExchangeHandler)
DECLARE_IMPLEMENTATION_GLUE(IVCustomFlavorHelper)
DECLARE_IMPLEMENTATION_GLUE(MTPanelControlView)
DECLARE_PERSISTENCE_GLUE(MTPanelControlView)
DECLARE_IMPLEMENTATION_GLUE(MTConnectionsListBoxObserver)
DECLARE_IMPLEMENTATION_GLUE(MTConnectionsTreeViewAdapter)
DECLARE_IMPLEMENTATION_GLUE(MTConnectionsTreeViewWidgetMgr)
DECLARE_IMPLEMENTATION_GLUE(IVGenericPanelControlView)
DECLARE_PERSISTENCE_GLUE(IVGenericPanelControlView)
DECLARE_IMPLEMENTATION_GLUE(IVListBoxItemDragSource)
DECLARE_IMPLEMENTATION_GLUE(MTSetScriptTagCmd)
DECLARE_IMPLEMENTATION_GLUE(CBFieldsTreeviewWidgetMgr)
DECLARE_IMPLEMENTATION_GLUE(CBFieldsTreeNodeDragSource)
DECLARE_IMPLEMENTATION_GLUE(CBFieldDataExchangeHandler)
DECLARE_IMPLEMENTATION_GLUE(CBFieldFlavorHelper)
DECLARE_IMPLEMENTATION_GLUE(IVGenericPanelWithScrollBarPanorama)
DECLARE_IMPLEMENTATION_GLUE(CBTreeviewWidgetMgr)
DECLARE_IMPLEMENTATION_GLUE(MTDocumentObserver)
DECLARE_IMPLEMENTATION_GLUE(MTDocumentResponder)
DECLARE_IMPLEMENTATION_GLUE(MTDocumentServiceProvider)
DECLARE_IMPLEMENTATION_GLUE(MTReplaceServiceProvider)
DECLARE_IMPLEMENTATION_GLUE(MTReplaceResponder)
DECLARE_IMPLEMENTATION_GLUE(MTProjectDataExchangeHandler)
DECLARE_IMPLEMENTATION_GLUE(MTProjectFlavorHelper)
DECLARE_IMPLEMENTATION_GLUE(CBTreeNodeDataExchangeHandler)
DECLARE_IMPLEMENTATION_GLUE(CBTreeNodeDragSource)
DECLARE_IMPLEMENTATION_GLUE(CBGroupFlavorHelper)
DECLARE_IMPLEMENTATION_GLUE(MTDialogObserver)
DECLARE_IMPLEMENTATION_GLUE(RVTreeviewWidgetMgr)
DECLARE_IMPLEMENTATION_GLUE(RVDataModel)
DECLARE_IMPLEMENTATION_GLUE(MTObjectDataPersist)
DECLARE_PERSISTENCE_GLUE(MTObjectDataPersist)
DECLARE_IMPLEMENTATION_GLUE(RVSelectionObserver)
DECLARE_IMPLEMENTATION_GLUE(EBTreeviewWidgetMgr)
DECLARE_IMPLEMENTATION_GLUE(EBTreeNodeDragSource)
DECLARE_IMPLEMENTATION_GLUE(EBTreeNodeDataExchangeHandler)
DECLARE_IMPLEMENTATION_GLUE(EBFlavorHelper)
DECLARE_IMPLEMENTATION_GLUE(MTDrawablePageItemObserver)
DECLARE_IMPLEMENTATION_GLUE(IVGenericPanelWithScrollBarEH)
DECLARE_IMPLEMENTATION_GLUE(MTDragData)
DECLARE_IMPLEMENTATION_GLUE(MTAddConnectionDialogController)

// Pushes the record of one class while the library loads.
#define REGISTER_IMPLEMENTATION(Class, id, readWrite)                                                    \
  static ImplementationRegistration gRecord_##Class;                                                      \
  static ImplementationRegistration* const gPushed_##Class = AddImplementationRegistration(               \
      &gRecord_##Class, ImplementationID(id), &folionet_glue::Construct_##Class,                          \
      &folionet_glue::Destroy_##Class, &folionet_glue::Size_##Class, readWrite, nullptr, nullptr);

REGISTER_IMPLEMENTATION(MTActionComponent, 0x149700, nullptr)
REGISTER_IMPLEMENTATION(MTButtonObserver, 0x149701, nullptr)
REGISTER_IMPLEMENTATION(MTTipHandler, 0x149702, nullptr)
REGISTER_IMPLEMENTATION(ProjectTVWidgetMgr, 0x149703, nullptr)
REGISTER_IMPLEMENTATION(ProjectTVHierarchyAdapter, 0x149704, nullptr)
REGISTER_IMPLEMENTATION(ProjectTVDataModel, 0x149705, nullptr)
REGISTER_IMPLEMENTATION(MTTreeviewObserver, 0x149706, nullptr)
REGISTER_IMPLEMENTATION(MTStartupShutdown, 0x149707, nullptr)
REGISTER_IMPLEMENTATION(SelectionSuiteASB, 0x149708, nullptr)
REGISTER_IMPLEMENTATION(SelectionSuiteCSB, 0x149709, nullptr)
REGISTER_IMPLEMENTATION(MTChangeOptionsCmd, 0x14970A, nullptr)
REGISTER_IMPLEMENTATION(MTOptions, 0x14970B, &folionet_glue::ReadWrite_MTOptions)
REGISTER_IMPLEMENTATION(MTFacade, 0x14970C, nullptr)
REGISTER_IMPLEMENTATION(MTDialogController, 0x14970D, nullptr)
REGISTER_IMPLEMENTATION(MTTreeviewEventHandler, 0x14970F, nullptr)
REGISTER_IMPLEMENTATION(MTPreviewHandler, 0x149710, &folionet_glue::ReadWrite_MTPreviewHandler)
REGISTER_IMPLEMENTATION(IVScrollBarObserver, 0x149711, nullptr)
REGISTER_IMPLEMENTATION(IVGenPanelEventHandler, 0x149712, nullptr)
REGISTER_IMPLEMENTATION(MTDragSource, 0x149713, nullptr)
REGISTER_IMPLEMENTATION(MTDropTarget, 0x149714, nullptr)
REGISTER_IMPLEMENTATION(IVCustomDataExchangeHandler, 0x149715, nullptr)
REGISTER_IMPLEMENTATION(IVCustomFlavorHelper, 0x149716, nullptr)
REGISTER_IMPLEMENTATION(MTPanelControlView, 0x149719, &folionet_glue::ReadWrite_MTPanelControlView)
REGISTER_IMPLEMENTATION(MTConnectionsListBoxObserver, 0x14971A, nullptr)
REGISTER_IMPLEMENTATION(MTConnectionsTreeViewAdapter, 0x14971B, nullptr)
REGISTER_IMPLEMENTATION(MTConnectionsTreeViewWidgetMgr, 0x14971C, nullptr)
REGISTER_IMPLEMENTATION(IVGenericPanelControlView, 0x14971D, &folionet_glue::ReadWrite_IVGenericPanelControlView)
REGISTER_IMPLEMENTATION(IVListBoxItemDragSource, 0x14971E, nullptr)
REGISTER_IMPLEMENTATION(MTSetScriptTagCmd, 0x14971F, nullptr)
REGISTER_IMPLEMENTATION(CBFieldsTreeviewWidgetMgr, 0x149720, nullptr)
REGISTER_IMPLEMENTATION(CBFieldsTreeNodeDragSource, 0x149721, nullptr)
REGISTER_IMPLEMENTATION(CBFieldDataExchangeHandler, 0x149723, nullptr)
REGISTER_IMPLEMENTATION(CBFieldFlavorHelper, 0x149724, nullptr)
REGISTER_IMPLEMENTATION(IVGenericPanelWithScrollBarPanorama, 0x149728, nullptr)
REGISTER_IMPLEMENTATION(CBTreeviewWidgetMgr, 0x149729, nullptr)
REGISTER_IMPLEMENTATION(MTDocumentObserver, 0x14972A, nullptr)
REGISTER_IMPLEMENTATION(MTDocumentResponder, 0x14972B, nullptr)
REGISTER_IMPLEMENTATION(MTDocumentServiceProvider, 0x14972C, nullptr)
REGISTER_IMPLEMENTATION(MTReplaceServiceProvider, 0x14972D, nullptr)
REGISTER_IMPLEMENTATION(MTReplaceResponder, 0x14972E, nullptr)
REGISTER_IMPLEMENTATION(MTProjectDataExchangeHandler, 0x14972F, nullptr)
REGISTER_IMPLEMENTATION(MTProjectFlavorHelper, 0x149730, nullptr)
REGISTER_IMPLEMENTATION(CBTreeNodeDataExchangeHandler, 0x149734, nullptr)
REGISTER_IMPLEMENTATION(CBTreeNodeDragSource, 0x149735, nullptr)
REGISTER_IMPLEMENTATION(CBGroupFlavorHelper, 0x149736, nullptr)
REGISTER_IMPLEMENTATION(MTDialogObserver, 0x149737, nullptr)
REGISTER_IMPLEMENTATION(RVTreeviewWidgetMgr, 0x149738, nullptr)
REGISTER_IMPLEMENTATION(RVDataModel, 0x149739, nullptr)
REGISTER_IMPLEMENTATION(MTObjectDataPersist, 0x14973A, &folionet_glue::ReadWrite_MTObjectDataPersist)
REGISTER_IMPLEMENTATION(RVSelectionObserver, 0x14973B, nullptr)
REGISTER_IMPLEMENTATION(EBTreeviewWidgetMgr, 0x14973C, nullptr)
REGISTER_IMPLEMENTATION(EBTreeNodeDragSource, 0x14973D, nullptr)
REGISTER_IMPLEMENTATION(EBTreeNodeDataExchangeHandler, 0x14973E, nullptr)
REGISTER_IMPLEMENTATION(EBFlavorHelper, 0x14973F, nullptr)
REGISTER_IMPLEMENTATION(MTDrawablePageItemObserver, 0x149740, nullptr)
REGISTER_IMPLEMENTATION(IVGenericPanelWithScrollBarEH, 0x149741, nullptr)
REGISTER_IMPLEMENTATION(MTDragData, 0x149743, nullptr)
REGISTER_IMPLEMENTATION(MTAddConnectionDialogController, 0x149744, nullptr)
