// The document model's implementation ids and registration (private to the document model).
#pragma once

#include "DocModel.h"
#include "IPageItem.h"
#include "host/ObjectModel.h"

namespace host::doc {

enum DocImplId : uint32 {
  kHierarchyImpl = 60000,
  kGeometryImpl,
  kPathGeometryImpl,
  kPageItemKindImpl,
  kGraphicFrameDataImpl,
  kGraphicStyleImpl,
  kItemLockDataImpl,
  kPositionLockImpl,
  kTagStoreImpl,
  kSpreadImpl,
  kMasterSpreadImpl,
  kPageImpl,
  kDocumentLayerImpl,
  kSpreadLayerImpl,
  kDocumentImpl,
  kSpreadListImpl,
  kMasterSpreadListImpl,
  kPageListImpl,
  kLayerListImpl,
  kStoryListImpl,
  kApplicationImpl,
  kDocumentListImpl,
  kLayoutControlDataImpl,
  kControlViewImpl,
  kTextModelImpl,
  kTextModelCmdsImpl,
  kFrameListImpl,
  kTextFrameColumnImpl,
  kTextSelectionImpl,
  kImageItemImpl,
  kLinkImpl,
  kLinkManagerImpl,
  kLinkObjectImpl,
  kColorDataImpl,
  kSwatchListImpl,
  kXMLElementImpl,
  kUnitImpl,
  kMeasurementSystemImpl,
  kStringDataImpl,
  kPointUnitImpl,
  kSelectionManagerImpl,
  kLayoutSelectionSuiteImpl,
  kConcreteSuitesImpl,
  kSelectedItemsImpl,
  kNewColorCmdImpl,
  kEditSwatchCmdImpl,
  kDocumentSignalDataImpl,
  kFrameListComposerImpl,
  kPlaceSignalDataImpl,
  kTextAttrInt16Impl,
  kTextAttrStringImpl,
  kTextAttrRealImpl,
  kAttrReportImpl,
  kCommandRelationImpl,
  // Utilities.
  kLayerUtilsImpl = 60100,
  kTransformUtilsImpl,
  kGeometryUtilsImpl,
  kPageItemTypeUtilsImpl,
  kPageItemUtilsImpl,
  kFrameContentUtilsImpl,
  kTextUtilsImpl,
  kDocumentUtilsImpl,
  kLinkUtilsImpl,
  kURIUtilsImpl,
  kXMLUtilsImpl,
  kSelectionUtilsImpl,
  kLinkRelinkUtilsImpl,
  // Command data.
  kBoolDataImpl = 60200,
  kUIDDataImpl,
  kNewLayerCmdDataImpl,
  kNewPageCmdDataImpl,
  kApplyMasterCmdDataImpl,
  kLayoutCmdDataImpl,
  kItemCmdDataImpl,
  kXMLImportDataImpl,
  kXMLImportOptionsImpl,
  kPointerDataImpl,
  // Commands (one implementation per command class).
  kXMLImportCmdImpl,
  kFirstCommandImpl = 60300,
};

// Registers implementations and remembers which it registered.
class Registrar {
 public:
  explicit Registrar(ObjectModel& model) : fModel(model) {}
  template <class T>
  void Impl(uint32 id) {
    RegisterHostImpl<T>(fModel, ImplementationID(id));
  }
  ObjectModel& Model() { return fModel; }

 private:
  ObjectModel& fModel;
};

IPageItemKind::Kind KindOf(const Node& n);

void RegisterLayoutImpls(Registrar& r);
void RegisterDocumentImpls(Registrar& r);
void RegisterTextImpls(Registrar& r);
void RegisterUtilityImpls(Registrar& r);
void RegisterCommandImpls(Registrar& r);
void RegisterXMLImpls(Registrar& r);
void RegisterResourceImpls(Registrar& r);
void RegisterLinkImpls(Registrar& r);
void RegisterTextAttributeImpls(Registrar& r);
void AddDefaultSwatches(Model& m);

}  // namespace host::doc
