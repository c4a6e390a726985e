// The registration table: one record per implementation class of the plug-in, pushed by this
// file's initialisers in the order below. The host receives them from the list's head, so the
// last row reaches the object model first.
#include "plugin/FolionetID.h"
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
      &gRecord_##Class, id, &folionet_glue::Construct_##Class,                                            \
      &folionet_glue::Destroy_##Class, &folionet_glue::Size_##Class, readWrite, nullptr, nullptr);

REGISTER_IMPLEMENTATION(MTActionComponent, kMTActionComponentImpl, nullptr)
REGISTER_IMPLEMENTATION(MTButtonObserver, kMTButtonObserverImpl, nullptr)
REGISTER_IMPLEMENTATION(MTTipHandler, kMTTipHandlerImpl, nullptr)
REGISTER_IMPLEMENTATION(ProjectTVWidgetMgr, kProjectTVWidgetMgrImpl, nullptr)
REGISTER_IMPLEMENTATION(ProjectTVHierarchyAdapter, kProjectTVHierarchyAdapterImpl, nullptr)
REGISTER_IMPLEMENTATION(ProjectTVDataModel, kProjectTVDataModelImpl, nullptr)
REGISTER_IMPLEMENTATION(MTTreeviewObserver, kMTTreeviewObserverImpl, nullptr)
REGISTER_IMPLEMENTATION(MTStartupShutdown, kMTStartupShutdownImpl, nullptr)
REGISTER_IMPLEMENTATION(SelectionSuiteASB, kSelectionSuiteASBImpl, nullptr)
REGISTER_IMPLEMENTATION(SelectionSuiteCSB, kSelectionSuiteCSBImpl, nullptr)
REGISTER_IMPLEMENTATION(MTChangeOptionsCmd, kMTChangeOptionsCmdImpl, nullptr)
REGISTER_IMPLEMENTATION(MTOptions, kMTOptionsImpl, &folionet_glue::ReadWrite_MTOptions)
REGISTER_IMPLEMENTATION(MTFacade, kMTFacadeImpl, nullptr)
REGISTER_IMPLEMENTATION(MTDialogController, kMTDialogControllerImpl, nullptr)
REGISTER_IMPLEMENTATION(MTTreeviewEventHandler, kMTTreeviewEventHandlerImpl, nullptr)
REGISTER_IMPLEMENTATION(MTPreviewHandler, kMTPreviewHandlerImpl, &folionet_glue::ReadWrite_MTPreviewHandler)
REGISTER_IMPLEMENTATION(IVScrollBarObserver, kIVScrollBarObserverImpl, nullptr)
REGISTER_IMPLEMENTATION(IVGenPanelEventHandler, kIVGenPanelEventHandlerImpl, nullptr)
REGISTER_IMPLEMENTATION(MTDragSource, kMTDragSourceImpl, nullptr)
REGISTER_IMPLEMENTATION(MTDropTarget, kMTDropTargetImpl, nullptr)
REGISTER_IMPLEMENTATION(IVCustomDataExchangeHandler, kIVCustomDataExchangeHandlerImpl, nullptr)
REGISTER_IMPLEMENTATION(IVCustomFlavorHelper, kIVCustomFlavorHelperImpl, nullptr)
REGISTER_IMPLEMENTATION(MTPanelControlView, kMTPanelControlViewImpl, &folionet_glue::ReadWrite_MTPanelControlView)
REGISTER_IMPLEMENTATION(MTConnectionsListBoxObserver, kMTConnectionsListBoxObserverImpl, nullptr)
REGISTER_IMPLEMENTATION(MTConnectionsTreeViewAdapter, kMTConnectionsTreeViewAdapterImpl, nullptr)
REGISTER_IMPLEMENTATION(MTConnectionsTreeViewWidgetMgr, kMTConnectionsTreeViewWidgetMgrImpl, nullptr)
REGISTER_IMPLEMENTATION(IVGenericPanelControlView, kIVGenericPanelControlViewImpl, &folionet_glue::ReadWrite_IVGenericPanelControlView)
REGISTER_IMPLEMENTATION(IVListBoxItemDragSource, kIVListBoxItemDragSourceImpl, nullptr)
REGISTER_IMPLEMENTATION(MTSetScriptTagCmd, kMTSetScriptTagCmdImpl, nullptr)
REGISTER_IMPLEMENTATION(CBFieldsTreeviewWidgetMgr, kCBFieldsTreeviewWidgetMgrImpl, nullptr)
REGISTER_IMPLEMENTATION(CBFieldsTreeNodeDragSource, kCBFieldsTreeNodeDragSourceImpl, nullptr)
REGISTER_IMPLEMENTATION(CBFieldDataExchangeHandler, kCBFieldDataExchangeHandlerImpl, nullptr)
REGISTER_IMPLEMENTATION(CBFieldFlavorHelper, kCBFieldFlavorHelperImpl, nullptr)
REGISTER_IMPLEMENTATION(IVGenericPanelWithScrollBarPanorama, kIVGenericPanelWithScrollBarPanoramaImpl, nullptr)
REGISTER_IMPLEMENTATION(CBTreeviewWidgetMgr, kCBTreeviewWidgetMgrImpl, nullptr)
REGISTER_IMPLEMENTATION(MTDocumentObserver, kMTDocumentObserverImpl, nullptr)
REGISTER_IMPLEMENTATION(MTDocumentResponder, kMTDocumentResponderImpl, nullptr)
REGISTER_IMPLEMENTATION(MTDocumentServiceProvider, kMTDocumentServiceProviderImpl, nullptr)
REGISTER_IMPLEMENTATION(MTReplaceServiceProvider, kMTReplaceServiceProviderImpl, nullptr)
REGISTER_IMPLEMENTATION(MTReplaceResponder, kMTReplaceResponderImpl, nullptr)
REGISTER_IMPLEMENTATION(MTProjectDataExchangeHandler, kMTProjectDataExchangeHandlerImpl, nullptr)
REGISTER_IMPLEMENTATION(MTProjectFlavorHelper, kMTProjectFlavorHelperImpl, nullptr)
REGISTER_IMPLEMENTATION(CBTreeNodeDataExchangeHandler, kCBTreeNodeDataExchangeHandlerImpl, nullptr)
REGISTER_IMPLEMENTATION(CBTreeNodeDragSource, kCBTreeNodeDragSourceImpl, nullptr)
REGISTER_IMPLEMENTATION(CBGroupFlavorHelper, kCBGroupFlavorHelperImpl, nullptr)
REGISTER_IMPLEMENTATION(MTDialogObserver, kMTDialogObserverImpl, nullptr)
REGISTER_IMPLEMENTATION(RVTreeviewWidgetMgr, kRVTreeviewWidgetMgrImpl, nullptr)
REGISTER_IMPLEMENTATION(RVDataModel, kRVDataModelImpl, nullptr)
REGISTER_IMPLEMENTATION(MTObjectDataPersist, kMTObjectDataPersistImpl, &folionet_glue::ReadWrite_MTObjectDataPersist)
REGISTER_IMPLEMENTATION(RVSelectionObserver, kRVSelectionObserverImpl, nullptr)
REGISTER_IMPLEMENTATION(EBTreeviewWidgetMgr, kEBTreeviewWidgetMgrImpl, nullptr)
REGISTER_IMPLEMENTATION(EBTreeNodeDragSource, kEBTreeNodeDragSourceImpl, nullptr)
REGISTER_IMPLEMENTATION(EBTreeNodeDataExchangeHandler, kEBTreeNodeDataExchangeHandlerImpl, nullptr)
REGISTER_IMPLEMENTATION(EBFlavorHelper, kEBFlavorHelperImpl, nullptr)
REGISTER_IMPLEMENTATION(MTDrawablePageItemObserver, kMTDrawablePageItemObserverImpl, nullptr)
REGISTER_IMPLEMENTATION(IVGenericPanelWithScrollBarEH, kIVGenericPanelWithScrollBarEHImpl, nullptr)
REGISTER_IMPLEMENTATION(MTDragData, kMTDragDataImpl, nullptr)
REGISTER_IMPLEMENTATION(MTAddConnectionDialogController, kMTAddConnectionDialogControllerImpl, nullptr)
