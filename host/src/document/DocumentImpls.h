// The document model's implementation ids and registration (private to the document model).
#pragma once

#include "DocModel.h"
#include "IGraphicAttributeUtils.h"
#include "IPageItem.h"
#include "ITextWrap.h"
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
  kGraphicAttrListDataImpl,
  kConvertShapeCmdDataImpl,
  kTextWrapDataImpl,
  kObjectStyleDataImpl,
  kStrokeStyleListImpl,
  kStyleGroupManagerImpl,
  kApplyGraphicAttrsCmdImpl,
  kConvertShapeCmdImpl,
  kPreventManualPositioningCmdImpl,
  kAddSwatchesCmdImpl,
  kTextColumnSizerImpl,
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
  kGraphicAttributeUtilsImpl,
  kTransparencyUtilsImpl,
  kStrokeStyleUtilsImpl,
  kTextWrapUtilsImpl,
  kObjectStylesUtilsImpl,
  // The owned-item strand of stories (ItemStrand.cpp): 60140 to 60149.
  kItemStrandImpl = 60140,
  // Page setup, sections, page margins, guides, transitions, form fields and animation
  // (PageSetup.cpp, PageLayout.cpp, Interactive.cpp): 60160 to 60199.
  kPageSetupPrefsImpl = 60160,
  kSectionListImpl,
  kPageUtilsImpl,
  kMarginsImpl,
  kMarginsCmdDataImpl,
  kMarginsCmdImpl,
  kNewGuideCmdDataImpl,
  kNewGuideCmdImpl,
  kGuideListImpl,
  kPageTransitionUtilsImpl,
  kMotionPresetListImpl,
  kMotionPresetUtilsImpl,
  kAnimationUtilsImpl,
  kFormFieldUtilsImpl,
  kFormFieldCmdImpl,
  kAnimationTimingUtilsImpl,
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
  // Importing and placing image files (ImagePlacing.cpp).
  kImportResourceCmdDataImpl,
  kPlaceGraphicCmdDataImpl,
  kNewFrameCmdDataImpl,
  kFrameTypeImpl,
  kImportResourceCmdImpl,
  kPlaceGraphicCmdImpl,
  kImportAndPlaceCmdImpl,
  // Page-item names and transform data (PageItemData.cpp).
  kPageItemNameUtilsImpl,
  kTransformDataImpl,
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
// TOC styles, the tables of contents of stories and the update-TOC command (TablesOfContents.cpp).
void RegisterTablesOfContents(Registrar& r);
void RegisterDocumentImpls(Registrar& r);
// The layout view's hit test, the spread and view-point utilities and the set-spread command
// (LayoutPoints.cpp).
void RegisterLayoutPoints(Registrar& r);
void RegisterTextImpls(Registrar& r);
void RegisterUtilityImpls(Registrar& r);
// The group utility and its add-to-group command (GroupItems.cpp).
void RegisterGroupItems(Registrar& r);
void RegisterCommandImpls(Registrar& r);
void RegisterXMLImpls(Registrar& r);
void RegisterResourceImpls(Registrar& r);
void RegisterLinkImpls(Registrar& r);
void RegisterTextAttributeImpls(Registrar& r);
// The standard swatches "None", "Paper", "Black" and "Registration" that the document lacks by
// name, at the front of its swatch list in that order: a new document's, and a document read from
// a file that lists some or none of them.
void AddDefaultSwatches(Model& m);
void RegisterGraphicAttributeImpls(Registrar& r);
// Registers the page-setup preferences and the section list and binds them to the document's
// workspace and the document.
void RegisterPageSetup(Registrar& r);
void RegisterImagePlacingImpls(Registrar& r);
// Page positions, page margins and their command, guides and their command, page transitions.
void RegisterPageLayout(Registrar& r);
bool IsTransitionType(ClassID type);  // kInvalidClass or a page transition type
// Motion presets, animations and form fields (Interactive.cpp).
void RegisterInteractive(Registrar& r);
// Page-item names and the transform data of page items (PageItemData.cpp).
void RegisterPageItemData(Registrar& r);
// The owned-item strand of stories (ItemStrand.cpp).
void RegisterItemStrand(Registrar& r);
// The triggers and page events of animations (AnimationTiming.cpp).
void RegisterAnimationTiming(Registrar& r);
// The stroke styles and object styles of a new document.
void AddDefaultStyles(Model& m);

// The ranges of the graphic attributes and the wrap record: the commands refuse a value outside
// them and the document file reader refuses a file that holds one, so that every saved document
// opens again. Those the plug-in reads its numbers by are public: kMaxStrokeWeight,
// kMaxMiterLimit and kMaxCornerRadius (IGraphicAttributeUtils.h), kMaxWrapOffset (ITextWrap.h)
// and kMaxCropAmount (IPageItem.h).
constexpr int32 kMaxBlendMode = 17;
constexpr int32 kMaxWrapMode = 8;
constexpr int32 kMaxWrapSide = 5;
constexpr int32 kMaxWrapContour = 5;  // -1 is "not set"
bool IsCornerClass(ClassID shape);         // kInvalidClass or a corner shape
bool IsArrowheadClass(ClassID arrowhead);  // kInvalidClass or an arrowhead
bool IsStrokeTypeClass(ClassID type);      // a stroke type of the stand-in
bool IsCornerRadius(double radius);
bool IsWrapOffset(double offset);

}  // namespace host::doc
