// The numbers of the host that plug-ins use: interfaces, classes, implementations, commands,
// services (signals) and protocols, named by what they are. A protocol is named by an interface
// id, so protocols are PMIIDs.
//
// Every engineer of the stand-in adds the ids of his part here, in the section of its id space.
#pragma once

#include "IDTypes.h"

#pragma GCC visibility push(default)

// ---- Interfaces ------------------------------------------------------------------------------
constexpr PMIID kIPMUnknownIID{306};          // the boss itself
constexpr PMIID kObjectModelIID{260};         // IObjectModel, on the session
constexpr PMIID kStartupShutdownIID{261};     // IStartupShutdownService
constexpr PMIID kSessionIID{267};             // ISession
constexpr PMIID kWorkspaceIID{270};           // IWorkspace, on the session's workspace
constexpr PMIID kActiveContextIID{271};       // IActiveContext
constexpr PMIID kCommandIID{272};             // ICommand, on every command object
constexpr PMIID kCommandSequenceIID{280};     // ICommandSequence
constexpr PMIID kSubjectIID{281};             // ISubject
constexpr PMIID kObserverIID{282};            // IObserver: the default attach id of observers
constexpr PMIID kActiveSelectionObserverIID{1556};  // IObserver of a widget that follows the active selection
constexpr PMIID kServiceProviderIID{285};     // IK2ServiceProvider
constexpr PMIID kResponderIID{291};           // IResponder
constexpr PMIID kSignalMgrIID{292};           // ISignalMgr
constexpr PMIID kDocumentIID{3586};           // IDocument
constexpr PMIID kTagStoreIID{30467};          // key/value script-label store of page items and documents

// ---- Protocols (notification) ----------------------------------------------------------------
constexpr PMIID kDocumentHierarchyProtocol{11306};
constexpr PMIID kTagStoreProtocol = kTagStoreIID;
// Changes of the active context, on the session's subject: the change is kActiveContextChange,
// changedBy points to the PMIID of what changed (kDocumentIID: the front document).
constexpr PMIID kActiveContextProtocol{290};

// ---- Classes ---------------------------------------------------------------------------------
constexpr ClassID kSessionBoss{2049};
constexpr ClassID kWorkspaceBoss{2050};       // the session's workspace
constexpr ClassID kUtilsBoss{2051};           // the utility boss (UtilsBoss::QueryUtils)
constexpr ClassID kCommandSequenceBoss{2052};  // CmdUtils::BeginCommandSequence
constexpr ClassID kSignalMgrBoss{2053};       // the signal manager handed to responders
constexpr ClassID kActiveContextChange{2054}; // the change id of kActiveContextProtocol notifications

// ---- Implementations of the host ------------------------------------------------------------
// Plug-in resources bind these to interfaces of their own classes, like plug-in implementations.
constexpr ImplementationID kSubjectImpl{8196};               // ISubject
constexpr ImplementationID kSessionImpl{8197};               // ISession
constexpr ImplementationID kObjectModelImpl{8198};           // IObjectModel
constexpr ImplementationID kWorkspaceImpl{8199};             // IWorkspace
constexpr ImplementationID kActiveContextImpl{8200};         // IActiveContext
constexpr ImplementationID kStartupShutdownProviderImpl{8201};  // IK2ServiceProvider of kStartupShutdownService
constexpr ImplementationID kCommandSequenceImpl{8202};       // ICommandSequence
constexpr ImplementationID kSignalMgrImpl{8203};             // ISignalMgr

// ---- Services and signals --------------------------------------------------------------------
// A class whose IK2ServiceProvider (kStartupShutdownProviderImpl) offers this service and that has
// an IStartupShutdownService is started by host::RunStartupServices.
constexpr ServiceID kStartupShutdownService{3101};

// ---- Plug-ins --------------------------------------------------------------------------------
constexpr PluginID kHostPluginID{1};          // the host's own implementations

// ==== Document model (host/src/document): documents, layout, page items, text, XML =========
// Ids the plug-in's calls name are the host's numbers; the others (40000 and up) are the
// stand-in's own.
// ---- Document model: interfaces --------------------------------------------------------------
constexpr PMIID kApplicationIID{40000};        // IApplication, on the session
constexpr PMIID kDocumentListIID{40001};       // IDocumentList, on the session
constexpr PMIID kLayerListIID{769};            // ILayerList, on the document
constexpr PMIID kDocumentLayerIID{770};        // IDocumentLayer
constexpr PMIID kSpreadLayerIID{771};          // ISpreadLayer
constexpr PMIID kLayerUtilsIID{780};           // ILayerUtils, on the utility boss
constexpr PMIID kSpreadListIID{1281};          // ISpreadList, on the document
constexpr PMIID kSpreadIID{1282};              // ISpread
constexpr PMIID kPageListIID{1324};            // IPageList, on the document
constexpr PMIID kMasterSpreadListIID{5121};    // IMasterSpreadList, on the document
constexpr PMIID kMasterSpreadIID{40002};       // IMasterSpread: prefix and base name
constexpr PMIID kPageIID{40003};               // IPage: applied master
constexpr PMIID kHierarchyIID{11268};          // IHierarchy
constexpr PMIID kGeometryIID{40004};           // IGeometry: inner bounds, transform
constexpr PMIID kPathGeometryIID{40005};       // IPathGeometry: path points
constexpr PMIID kPageItemKindIID{40006};       // IPageItemKind: shape and frame kind
constexpr PMIID kGraphicStyleIID{40007};       // IGraphicStyleAttributes: fill, stroke, opacity
constexpr PMIID kItemLockDataIID{11344};       // IItemLockData: the two lock flags
constexpr PMIID kPositionLockIID{11289};       // IPositionLock
constexpr PMIID kGraphicFrameDataIID{5837};    // IGraphicFrameData
constexpr PMIID kTextFrameColumnIID{51730};    // ITextFrameColumn: text frame of a text frame item
constexpr PMIID kTextColumnSizerIID{598};      // ITextColumnSizer: column count and gutter of a text frame
constexpr PMIID kTextModelIID{40009};          // ITextModel, on a story
constexpr PMIID kTextModelCmdsIID{766};        // ITextModelCmds, on a story
constexpr PMIID kFrameListIID{40010};          // IFrameList, on a story
constexpr PMIID kStoryListIID{40012};          // IStoryList, on the document
constexpr PMIID kImageItemIID{40013};          // IImageItem: placed file and natural size
constexpr PMIID kLinkIID{35900};               // ILink
constexpr PMIID kLinkManagerIID{35905};        // ILinkManager, on the document
constexpr PMIID kLinkObjectIID{35906};         // ILinkObject: the links of a graphic
constexpr PMIID kGeometryUtilsIID{11354};      // IGeometryUtils, on the utility boss (resize)
constexpr PMIID kTransformUtilsIID{11353};     // ITransformUtils, on the utility boss
constexpr PMIID kPageItemTypeUtilsIID{11320};  // IPageItemTypeUtils, on the utility boss
constexpr PMIID kPageItemNameUtilsIID{11269};  // IPageItemNameUtils: page-item names, on the utility boss
constexpr PMIID kFrameContentUtilsIID{11350};  // IFrameContentUtils (fitting), on the utility boss
constexpr PMIID kTextUtilsIID{650};            // ITextUtils, on the utility boss
constexpr PMIID kPageItemUtilsIID{40014};      // IPageItemUtils (making page items), utility boss
constexpr PMIID kDocumentUtilsIID{40015};      // IDocumentUtils (new, open, save, close), utility boss
constexpr PMIID kURIUtilsIID{90628};           // IURIUtils, on the utility boss
constexpr PMIID kLinkUtilsIID{35917};          // ILinkUtils (update in place), utility boss
constexpr PMIID kLinkRelinkUtilsIID{35927};    // ILinkRelinkUtils (relink, refresh), utility boss
constexpr PMIID kImportResourceCmdDataIID{29447};  // IImportResourceCmdData of the import commands
constexpr PMIID kPlaceGraphicCmdDataIID{29450};    // IPlaceGraphicCmdData of the place command
constexpr PMIID kNewFrameCmdDataIID{11266};        // INewFrameCmdData of the import-and-place command
constexpr PMIID kFrameTypeIID{90625};              // IFrameType, on page items
constexpr PMIID kColorDataIID{7937};           // IColorData, on a swatch
constexpr PMIID kSwatchListIID{7938};          // ISwatchList, on the document's workspace
constexpr PMIID kUnitOfMeasureIID{40017};      // IUnitOfMeasure, on a unit boss
constexpr PMIID kMeasurementSystemIID{0x1203}; // IMeasurementSystem, on the session
constexpr PMIID kXMLElementIID{40018};         // IIDXMLElement
constexpr PMIID kXMLUtilsIID{40020};           // IXMLUtils, on the utility boss
constexpr PMIID kXMLImportDataIID{48992};      // IXMLImportData, on the import data boss
constexpr PMIID kXMLImportOptionsIID{48935};   // IXMLImportOptions, on the import data boss
constexpr PMIID kControlViewIID{1537};         // IControlView of the front layout view
constexpr PMIID kLayoutControlDataIID{118796}; // ILayoutControlData, on the layout view
constexpr PMIID kSelectionUtilsIID{90371};     // ISelectionUtils, on the utility boss
constexpr PMIID kSelectionManagerIID{654};     // ISelectionManager, on the layout selection
constexpr PMIID kLayoutSelectionSuiteIID{40021};  // ILayoutSelectionSuite
constexpr PMIID kConcreteSuitesIID{414};       // IConcreteSuites: the concrete suites of an abstract one
constexpr PMIID kSelectedItemsIID{383};        // ISelectedItems: the layout selection's page items
constexpr PMIID kTextSelectionIID{40022};      // ITextSelection: the text cursor
constexpr PMIID kGraphicAttributeUtilsIID{5849};   // IGraphicAttributeUtils, on the utility boss
constexpr PMIID kTransparencyUtilsIID{67609};      // ITransparencyUtils (opacity, blend mode), utility boss
constexpr PMIID kStrokeStyleUtilsIID{23044};       // IStrokeStyleUtils, on the utility boss
constexpr PMIID kStrokeStyleListIID{40039};        // IStrokeStyleList, on the document's workspace
constexpr PMIID kTextWrapUtilsIID{14132};          // ITextWrapUtils, on the utility boss
constexpr PMIID kTextWrapDataIID{40040};           // ITextWrapData: the wrap record of a page item
constexpr PMIID kObjectStyleGroupManagerIID{112932};  // IStyleGroupManager of object styles, on the workspace
constexpr PMIID kObjectStylesUtilsIID{112908};     // IObjectStylesUtils, on the utility boss
constexpr PMIID kObjectStyleDataIID{40041};        // IObjectStyleData: the style applied to a page item
constexpr PMIID kPageSetupPrefsIID{1301};         // IPageSetupPrefs, on the document's workspace
constexpr PMIID kSectionListIID{19458};           // ISectionList, on the document
constexpr PMIID kPageUtilsIID{2098};              // IPageUtils (page positions), on the utility boss
constexpr PMIID kMarginsIID{11271};               // IMargins, on pages
constexpr PMIID kTransformDataIID{11271};         // ITransformData, on page items (pages: IMargins)
constexpr PMIID kMarginsCmdDataIID{1296};         // IMarginsCmdData of the page-margins command
constexpr PMIID kNewGuideCmdDataIID{13058};       // INewGuideCmdData of the new-guide command
constexpr PMIID kGuideListIID{40160};             // IGuideList, on the document
constexpr PMIID kPageTransitionUtilsIID{132361};  // IPageTransitionUtils, on the utility boss
constexpr PMIID kMotionPresetListIID{40161};      // IMotionPresetList, on the session's workspace
constexpr PMIID kMotionPresetUtilsIID{132384};    // IMotionPresetUtils, on the utility boss
constexpr PMIID kAnimationUtilsIID{132403};       // IAnimationUtils, on the utility boss
constexpr PMIID kFormFieldUtilsIID{83255};        // IFormFieldUtils, on the utility boss
constexpr PMIID kItemStrandIID{40190};            // IItemStrand: the owned items of a story
constexpr PMIID kAnimationTimingUtilsIID{0x1D03E};  // IAnimationTimingUtils, on the utility boss
constexpr PMIID kGroupItemUtilsIID{0x2C45};       // IGroupItemUtils (adding to a group), utility boss
// Command data.
constexpr PMIID kGraphicAttrListDataIID{28208};    // IGraphicAttrListData of the apply-attributes command
constexpr PMIID kConvertShapeCmdDataIID{40042};    // IConvertShapeCmdData
constexpr PMIID kNewLayerCmdDataIID{772};
constexpr PMIID kBoolDataIID{4099};
constexpr PMIID kUIDDataIID{4100};
constexpr PMIID kLayoutCmdDataIID{4101};
constexpr PMIID kNewPageCmdDataIID{1284};
constexpr PMIID kApplyMasterCmdDataIID{1331};
constexpr PMIID kPointerDataIID{4120};
constexpr PMIID kItemAttrCmdDataIID{40033};    // IItemAttrCmdData: attribute changes of page items
constexpr PMIID kStringDataIID{332};           // IStringData
constexpr PMIID kColorFlagDataIID{7940};       // IBoolData: the new-colour command's further flag

// ---- Document model: classes -----------------------------------------------------------------
constexpr ClassID kGroupItemBoss{1025};
constexpr ClassID kDocBoss{40000};
constexpr ClassID kSpreadBoss{40001};
constexpr ClassID kMasterSpreadBoss{40002};
constexpr ClassID kPageBoss{40003};
constexpr ClassID kMasterPageBoss{40004};
constexpr ClassID kDocumentLayerBoss{40005};
constexpr ClassID kSpreadLayerBoss{40006};
constexpr ClassID kSplineItemBoss{40007};
constexpr ClassID kMultiColumnItemBoss{40008};  // the text frame inside a text frame item
constexpr ClassID kImageItemBoss{40009};
constexpr ClassID kTextStoryBoss{40010};
constexpr ClassID kLinkBoss{40011};
constexpr ClassID kSwatchBoss{40012};
constexpr ClassID kXMLElementBoss{40013};
constexpr ClassID kLayoutViewBoss{40014};
constexpr ClassID kLayoutSelectionBoss{40015};   // the concrete selection of the layout
constexpr ClassID kAbstractSelectionBoss{40016}; // where the selection utilities find suites
constexpr ClassID kMillimetreUnitBoss{0x1205};
constexpr ClassID kPointUnitBoss{40017};
constexpr ClassID kXMLImportDataBoss{49052};
// Commands.
constexpr ClassID kLinkTextFramesCmdBoss{531};
constexpr ClassID kUnlinkTextFrameCmdBoss{532};
constexpr ClassID kNewLayerCmdBoss{772};
constexpr ClassID kShowLayerCmdBoss{776};
constexpr ClassID kLayerPrintableCmdBoss{803};
constexpr ClassID kShowPageCmdBoss{1338};
constexpr ClassID kNewPageCmdBoss{1288};
constexpr ClassID kDeletePageCmdBoss{1289};
constexpr ClassID kDeleteCmdBoss{3842};
constexpr ClassID kApplyMasterCmdBoss{5133};
constexpr ClassID kXMLImportCmdBoss{48909};
constexpr ClassID kNewDocCmdBoss{40040};
constexpr ClassID kOpenDocCmdBoss{40041};
constexpr ClassID kSaveDocCmdBoss{40042};
constexpr ClassID kCloseDocCmdBoss{40043};
constexpr ClassID kGroupCmdBoss{40045};
constexpr ClassID kAddToGroupCmdBoss{40177};    // an item into an existing group
constexpr ClassID kTransformCmdBoss{40047};     // move, rotate, scale, skew about a point
constexpr ClassID kResizeCmdBoss{40048};
constexpr ClassID kSetItemAttrCmdBoss{40049};   // fill, stroke, weight, opacity, label, locks
constexpr ClassID kCreatePageItemCmdBoss{40050};
constexpr ClassID kInsertTextCmdBoss{40051};
constexpr ClassID kDeleteTextCmdBoss{40052};
constexpr ClassID kReplaceTextCmdBoss{40059};     // ITextModelCmds::ReplaceCmd
constexpr ClassID kApplyTextStyleCmdBoss{40053};  // paragraph or character style over a range
constexpr ClassID kApplyTextAttrCmdBoss{40054};   // local attribute over a range
constexpr ClassID kFitFrameCmdBoss{40055};        // fitting operations
constexpr ClassID kPlaceImageCmdBoss{40056};
constexpr ClassID kUpdateLinkCmdBoss{40057};
constexpr ClassID kRelinkCmdBoss{40058};
constexpr ClassID kImportResourceCmdBoss{29444};    // imports a file as an item of no parent yet
constexpr ClassID kPlaceGraphicCmdBoss{29459};      // places an imported item into a graphic frame
constexpr ClassID kImportAndPlaceCmdBoss{29458};    // imports a file into a new graphic frame
constexpr ClassID kFittingOptionsCmdBoss{40115};    // sets the fitting options of graphic frames
constexpr ClassID kRelateLinkCmdBoss{40116};        // relates an earlier placement's link to a new image
constexpr ClassID kNewColorCmdBoss{7939};
constexpr ClassID kEditSwatchCmdBoss{7950};
constexpr ClassID kAddSwatchesCmdBoss{7962};   // IUIDData the workspace; items: colours to add to its list
constexpr ClassID kApplyGraphicAttrsCmdBoss{28237};  // applies an IGraphicAttrListData (corners)
constexpr ClassID kConvertShapeCmdBoss{25154};       // IConvertShapeCmdData
constexpr ClassID kPreventManualPositioningCmdBoss{11297};  // IBoolData
constexpr ClassID kSetPageMarginsCmdBoss{1292};      // IMarginsCmdData; items: the pages
constexpr ClassID kNewGuideCmdBoss{13059};           // INewGuideCmdData
constexpr ClassID kPushButtonItemBoss{83212};        // a button (IFormFieldUtils)
constexpr ClassID kMultiStateObjectItemBoss{83416};  // a multi-state object (IFormFieldUtils)
constexpr ClassID kMotionPresetBoss{40162};          // a motion preset, in the session's database
constexpr ClassID kFormFieldCmdBoss{40163};          // every IFormFieldUtils change
// Page transition types (IPageTransitionUtils; kInvalidClass: none).
constexpr ClassID kBlindsPageTransitionBoss{132552};
constexpr ClassID kBoxPageTransitionBoss{132553};
constexpr ClassID kCombPageTransitionBoss{132554};
constexpr ClassID kCoverPageTransitionBoss{132555};
constexpr ClassID kDissolvePageTransitionBoss{132556};
constexpr ClassID kFadePageTransitionBoss{132557};
constexpr ClassID kPageTurnPageTransitionBoss{132558};
constexpr ClassID kPushPageTransitionBoss{132559};
constexpr ClassID kSplitPageTransitionBoss{132560};
constexpr ClassID kUncoverPageTransitionBoss{132561};
constexpr ClassID kWipePageTransitionBoss{132562};
constexpr ClassID kZoomInPageTransitionBoss{132563};
constexpr ClassID kZoomOutPageTransitionBoss{132564};
// The graphic-attribute commands that IGraphicAttributeUtils makes, one class per attribute.
constexpr ClassID kFillSwatchCmdBoss{40094};
constexpr ClassID kStrokeSwatchCmdBoss{40095};
constexpr ClassID kFillTintCmdBoss{40096};
constexpr ClassID kStrokeTintCmdBoss{40097};
constexpr ClassID kStrokeWeightCmdBoss{40098};
constexpr ClassID kStrokeTypeCmdBoss{40099};
constexpr ClassID kLineCapCmdBoss{40100};
constexpr ClassID kLineJoinCmdBoss{40101};
constexpr ClassID kMiterLimitCmdBoss{40102};
constexpr ClassID kStrokeAlignmentCmdBoss{40103};
constexpr ClassID kLineEndStartCmdBoss{40104};
constexpr ClassID kLineEndEndCmdBoss{40105};
constexpr ClassID kBlendModeCmdBoss{40106};          // ITransparencyUtils::SetBlendMode
constexpr ClassID kTextWrapCmdBoss{40107};           // every ITextWrapUtils change
constexpr ClassID kApplyObjectStyleCmdBoss{40108};   // IObjectStylesUtils::ApplyObjectStyle
constexpr ClassID kStrokeStyleBoss{40109};           // a stroke style of a document
constexpr ClassID kObjectStyleBoss{40110};           // an object style of a document
// Stroke types of the stroke styles a new document has.
constexpr ClassID kSolidStrokeTypeBoss{40111};
constexpr ClassID kDashedStrokeTypeBoss{40112};
constexpr ClassID kDottedStrokeTypeBoss{40113};
constexpr ClassID kDoubleStrokeTypeBoss{40114};
// Corner shapes (kInvalidClass: a plain corner).
constexpr ClassID kRoundedCornerBoss{23061};
constexpr ClassID kInverseRoundedCornerBoss{23062};
constexpr ClassID kInsetCornerBoss{23063};
constexpr ClassID kBevelCornerBoss{23064};
constexpr ClassID kFancyCornerBoss{23065};
// Arrowheads (kInvalidClass: none).
constexpr ClassID kArrowSimpleBoss{23043};
constexpr ClassID kArrowSimpleWideBoss{23044};
constexpr ClassID kArrowTriangleBoss{23045};
constexpr ClassID kArrowTriangleWideBoss{23046};
constexpr ClassID kArrowBarbedBoss{23047};
constexpr ClassID kArrowCurvedBoss{23048};
constexpr ClassID kArrowCircleBoss{23049};
constexpr ClassID kArrowCircleSolidBoss{23050};
constexpr ClassID kArrowSquareBoss{23051};
constexpr ClassID kArrowSquareSolidBoss{23052};
constexpr ClassID kArrowBarBoss{23053};
constexpr ClassID kXMLCreateElementCmdBoss{40060};
constexpr ClassID kXMLDeleteElementCmdBoss{40061};
constexpr ClassID kXMLSetAttributeCmdBoss{40062};
constexpr ClassID kSelectionChange{40063};        // change id of a layout or text selection change
constexpr PMIID kSelectionProtocol{40063};        // its protocol, on the abstract selection's subject
constexpr ClassID kSetTagChange{40064};           // change id of a direct tag-store write
constexpr ClassID kSetLayerChange{40065};         // change id of a direct layer change (name, lock, printing)
constexpr ClassID kSetItemLockChange{40066};      // change id of a direct item or story lock change
constexpr ClassID kDirectChange{40072};  // change id of other direct changes (frame columns, insets, capacity
                                         // override, master names, sections, active layer, colour)
constexpr ClassID kDocWorkspaceBoss{40067};

// ---- Document model: implementations ----------------------------------------------------------
// 60000 to 60399 are the document model's own, numbered where it registers them
// (host/src/document/DocumentImpls.h); no other implementation id of the host lies in that range.

// ---- Document model: notification --------------------------------------------------------------
constexpr ClassID kHierarchyChange{11289};       // change id of hierarchy changes (protocol 11306)
// Document signals, each with an IDocumentSignalData (3614) naming the document.
constexpr ServiceID kAfterNewDocSignal{3596};    // a new document is made and in front
constexpr ServiceID kAfterOpenDocSignal{3598};   // an untitled copy of a document file is opened and in front
constexpr ServiceID kAfterOpenDocForEditSignal{40071};  // a saved document is opened for editing and in front
constexpr ServiceID kBeforeCloseDocSignal{3609}; // a document is about to close (still open)
constexpr PMIID kDocumentSignalDataIID{3614};    // IDocumentSignalData
constexpr ClassID kDocumentSignalDataBoss{40068};
constexpr ServiceID kReplaceSignal{29451};       // content was placed into a frame
constexpr PMIID kPlaceSignalDataIID{29461};      // IPlaceSignalData of kReplaceSignal
constexpr ClassID kPlaceSignalDataBoss{40069};
constexpr ClassID kMergeStoriesCmdBoss{40070};   // moves one story's text to the end of another
constexpr ClassID kDuplicateCmdBoss{3845};       // duplicates page items (processes a copy command)
constexpr ClassID kCopyPageItemsCmdBoss{3846};   // copies page items into their parents
constexpr PMIID kCommandRelationIID{3841};       // ICommandRelation, on the copy command
constexpr PMIID kFrameListComposerIID{577};      // IFrameListComposer, on a story
// Text attributes (ITextAttributes.h): every attribute class has IAttrReport and one value interface.
constexpr PMIID kAttrReportIID{562};
constexpr PMIID kTextAttrInt16IID{6914};
constexpr PMIID kTextAttrStringIID{6925};
constexpr PMIID kTextAttrRealIID{40037};
constexpr ClassID kTextAttrFontFamilyBoss{40080};     // string: the family's name or UID as text
constexpr ClassID kTextAttrFontStyleBoss{40081};      // string: "Bold", "Italic" ...
constexpr ClassID kTextAttrPointSizeBoss{40082};      // real
constexpr ClassID kTextAttrUnderlineBoss{40083};      // int16 flag
constexpr ClassID kTextAttrPositionBoss{40084};       // int16: 1 superscript, 2 subscript
constexpr ClassID kTextAttrTrackingBoss{40085};       // real
constexpr ClassID kTextAttrLetterSpacingBoss{40086};  // real
constexpr ClassID kTextAttrSkewBoss{40087};           // real
constexpr ClassID kTextAttrBaselineShiftBoss{40088};  // real
constexpr ClassID kTextAttrLeadingBoss{40089};        // real
constexpr ClassID kTextAttrHorizontalScaleBoss{40090};  // real
constexpr ClassID kTextAttrVerticalScaleBoss{40091};  // real
constexpr ClassID kTextAttrStrikethroughBoss{40092};  // int16 flag
constexpr ClassID kTextAttrCapitalizationBoss{40093}; // int16: 1 small capitals, 2 all capitals

// ==== Story objects (host/src/document): hyperlinks, styles, text variables, tables ========
// Numbers the plug-in names are the host's; the others (40500 and up) are the stand-in's own.
// Implementations 60400 to 60599 are the story objects' own (host/src/document/StoryObjects.h).
constexpr PMIID kHyperlinkUtilsIID{79155};        // IHyperlinkUtils, on the utility boss
constexpr PMIID kHyperlinkTableIID{40500};        // IHyperlinkTable, on the document
constexpr ClassID kHyperlinkTextSourceBoss{40500};
constexpr ClassID kHyperlinkPageItemSourceBoss{40501};
constexpr ClassID kHyperlinkURLDestinationBoss{40502};
constexpr ClassID kHyperlinkBoss{40503};
constexpr ClassID kNewHyperlinkObjectCmdBoss{40504};  // every IHyperlinkUtils creation
// Styles, font families and text variables (ITextStyles.h, ITextVariables.h).
constexpr PMIID kParaStyleGroupManagerIID{0xCA0C};   // IStyleGroupManager of paragraph styles, workspace
constexpr PMIID kCharStyleGroupManagerIID{0xCA0D};   // IStyleGroupManager of character styles, workspace
constexpr PMIID kTableStyleGroupManagerIID{0xB668};  // IStyleGroupManager of table styles, workspace
constexpr PMIID kCellStyleGroupManagerIID{0xB669};   // IStyleGroupManager of cell styles, workspace
constexpr PMIID kNewStyleCmdDataIID{536};            // INewStyleCmdData of the create-style commands
constexpr PMIID kStyleInfoIID{40504};                // IStyleInfo, on a style
constexpr PMIID kTableStyleUtilsIID{131841};         // ITableStyleUtils, on the utility boss
constexpr PMIID kFontFamilyListIID{40501};           // IFontFamilyList, on the workspace
constexpr PMIID kFontUtilsIID{40502};                // IFontUtils, on the utility boss
constexpr PMIID kTextVariableTableIID{707};          // ITextVariableTable, on the workspace
constexpr PMIID kTextVariableTextIID{709};           // ITextVariableText, on a variable
constexpr PMIID kTextVariableInstanceIID{4103};      // ITextVariableInstance, on an instance
constexpr PMIID kTextVariableUtilsIID{40503};        // ITextVariableUtils, on the utility boss
constexpr ClassID kCreateParaStyleCmdBoss{524};
constexpr ClassID kCreateCharStyleCmdBoss{525};
constexpr ClassID kCreateCellStyleCmdBoss{131612};
constexpr ClassID kCreateTableStyleCmdBoss{40505};   // what ITableStyleUtils::CreateTableStyle processes
constexpr ClassID kParagraphStyleBoss{40506};
constexpr ClassID kCharacterStyleBoss{40507};
constexpr ClassID kTableStyleBoss{40508};
constexpr ClassID kCellStyleBoss{40509};
constexpr ClassID kFontFamilyBoss{40510};
constexpr ClassID kTextVariableBoss{40511};
constexpr ClassID kCustomTextVariableType{0xCAA3};   // the custom-text variable type
constexpr ClassID kTextVariableInstanceBoss{51812};
constexpr ClassID kAddTextVariableCmdBoss{40512};    // ITextVariableUtils::AddVariable
constexpr ClassID kInsertVariableInstanceCmdBoss{40513};  // ITextVariableUtils::InsertInstance
// Tables of contents (ITOC.h).
constexpr PMIID kTOCStyleInfoIID{71170};             // ITOCStyleInfo, on a TOC style
constexpr PMIID kTOCStyleListIID{71171};             // ITOCStyleList, on the workspace
constexpr PMIID kTOCStyleCmdDataIID{71175};          // ITOCStyleCmdData of the update-TOC command
constexpr PMIID kTOCDataIID{71183};                  // ITOCData, on a story (its table of contents)
// IStoryTOCEntries, on the document: the stand-in's number (35905 is the link manager there).
constexpr PMIID kStoryTOCEntriesIID{71186};
constexpr ClassID kTOCStyleBoss{71172};              // a TOC style of a document
constexpr ClassID kUpdateTOCCmdBoss{71190};          // IBoolData, ITOCStyleCmdData, IUIDData the story
// Anchored objects and breaks (IAnchoredObjects.h).
constexpr PMIID kRangeDataIID{40514};                // IRangeData, on commands over a story range
constexpr PMIID kAnchoredObjectDataIID{40515};       // IAnchoredObjectData of the create-anchored-object command
constexpr PMIID kAnchoredFrameDataIID{40516};        // IAnchoredFrameData of the same command
constexpr PMIID kAnchoredObjectSettingsIID{40517};   // IAnchoredObjectSettings, on page items
constexpr ClassID kCreateAnchoredObjectCmdBoss{618};
constexpr ClassID kInsertBreakCharacterCmdBoss{668};  // IRangeData, IBoolData: a column break
// Tables (ITables.h).
constexpr PMIID kTableUtilsIID{46628};               // ITableUtils, on the utility boss
constexpr PMIID kTableModelIID{46598};               // ITableModel, on a table
constexpr PMIID kTableGeometryIID{46651};            // ITableGeometry, on a table
constexpr PMIID kCellStyleUtilsIID{131586};          // ICellStyleUtils, on the utility boss
constexpr PMIID kTableAttrInt32IID{46594};           // ITableAttrInt, on table and row attributes
constexpr PMIID kTableAttrRealIID{46612};            // ITableAttrReal
constexpr PMIID kTableAttrListDataIID{46596};        // ITableAttrListData of the attribute commands
constexpr PMIID kRowRangeDataIID{46599};             // IRowRangeData of the row-attribute command
constexpr ClassID kTableBoss{46693};                 // a table in a story
constexpr ClassID kTableAttrCmdBoss{46620};          // table attributes from an ITableAttrListData
constexpr ClassID kRowAttrCmdBoss{46752};            // row attributes over an IRowRangeData
constexpr ClassID kTableCmdBoss{40518};              // insert table, merge, column widths, cell style
// Table and row attribute classes.
constexpr ClassID kTableAttrStartRowBoss{66567};     // int: 0 anywhere, 2 next column ... 6 next even page
constexpr ClassID kTableAttrHeaderRepeatBoss{66568}; // int: 0, 1 once per frame, 2 once per page
constexpr ClassID kTableAttrFooterRepeatBoss{66569};
constexpr ClassID kTableAttrRowMinHeightBoss{46604}; // real: points
constexpr ClassID kTableAttrRowHeightBoss{46702};    // real: points
constexpr ClassID kTableAttrRowMaxHeightBoss{46703}; // real: points
constexpr ClassID kTableAttrRowHeightRuleBoss{46751};  // int: 0 exactly, 1 at least
constexpr ClassID kTableAttrKeepWithNextBoss{46753}; // int: 0, 1

// ==== Style objects (host/src/document): swatch utility, style attributes and edits, fonts, languages
// Numbers the plug-in names are the host's; the others (40520 and up) are the stand-in's own.
// Implementations 60750 to 60799 are the style objects' own (host/src/document/StyleObjects.h).
// Attribute classes of styles are data of the host's attribute table (StyleAttributes.cpp) and of
// the plug-in's reader tables, by number, so that each table reads against its own list.
constexpr PMIID kSwatchUtilsIID{90376};              // ISwatchUtils, on the utility boss
constexpr PMIID kSwatchRenderingDataIID{332};        // ISwatchRenderingData (an IStringData), swatch and edit command
constexpr PMIID kTextStyleAttributesIID{0x21B};      // IStyleAttributeList of text styles and their commands
constexpr PMIID kTableStyleAttributesIID{0xB615};    // IStyleAttributeList of table and cell styles and their commands
constexpr PMIID kDocFontMgrIID{0x3E04};              // IDocFontMgr, on the document's workspace
constexpr PMIID kLanguageListIID{0x2D0D};            // ILanguageList, on the session and the document's workspace
constexpr PMIID kLanguageDataIID{0x2D0C};            // ILanguageData of the add-language command
// Value interfaces of attribute objects (IStyleAttributes.h). One number may also be an attribute
// class: the spaces are separate. Table and cell styles' 32-bit and real values are
// kTableAttrInt32IID (0xB602, ITableAttrInt) and kTableAttrRealIID (0xB614, ITableAttrReal).
constexpr PMIID kAttrUIDValueIID{0x1B01};            // ITextAttrUID
constexpr PMIID kAttrBoolValueIID{0x1B02};           // ITextAttrInt16 holding 0 or 1 (kTextAttrInt16IID)
constexpr PMIID kAttrInt32ValueIID{0x1B04};          // ITextAttrInt32
constexpr PMIID kAttrTabStopsValueIID{0x1B05};       // ITextAttrTabStops
constexpr PMIID kAttrRealValueIID{0x1B06};           // ITextAttrReal
constexpr PMIID kAttrInt16ValueIID{0x1B07};          // ITextAttrInt16
constexpr PMIID kAttrStringValueIID{0x1B08};         // ITextAttrString
constexpr PMIID kAttrAlignmentValueIID{0x1B09};      // ITextAttrInt32: 0 left .. 9 away from spine
constexpr PMIID kAttrHyphenModeValueIID{0x1B0B};     // ITextAttrInt16
constexpr PMIID kAttrCaseValueIID{0x1B0C};           // ITextAttrInt16
constexpr PMIID kAttrFontStyleValueIID{0x1B0D};      // ITextAttrString (kTextAttrStringIID)
constexpr PMIID kAttrParagraphStartValueIID{0x1B0E}; // ITextAttrInt16
constexpr PMIID kAttrPositionValueIID{0x1B0F};       // ITextAttrInt16
constexpr PMIID kAttrUnderlineValueIID{0x1B10};      // ITextAttrInt16
constexpr PMIID kAttrRuleWidthValueIID{0x1B13};      // ITextAttrInt16: 1 column, 2 text; a new one holds 1
constexpr PMIID kAttrStrokeTypeValueIID{0x1B6E};     // ITextAttrStrokeType
constexpr PMIID kAttrNumberFormatValueIID{0x1A400};  // ITextAttrInt32: the number format's class id
constexpr PMIID kAttrListTypeValueIID{0x1A401};      // ITextAttrInt16: 1 bullets, 2 numbers
constexpr PMIID kAttrBulletCharValueIID{0x1A403};    // ITextAttrInt32: a character code
constexpr PMIID kTableAttrUIDValueIID{0xB61C};       // ITextAttrUID
constexpr PMIID kTableAttrStrokeTypeValueIID{0xB626};  // ITextAttrStrokeType
constexpr PMIID kTableAttrInt16ValueIID{0xB648};     // ITextAttrInt16
constexpr ClassID kNewTableStyleCmdBoss{0xB60F};     // makes a table style (INewStyleCmdData, attributes)
constexpr ClassID kEditTextStyleCmdBoss{0x25D};      // edits a paragraph or character style
constexpr ClassID kEditCellStyleCmdBoss{0x10461};
constexpr ClassID kEditTableStyleCmdBoss{0x20302};
constexpr ClassID kLanguageBoss{40523};              // a language of the application or a document
constexpr ClassID kAddLanguageCmdBoss{0x2D08};       // adds a language to a document's list

// ==== User interface (host/src/ui): widgets, panels, dialogs, tree views =====================
// Numbers the plug-in names are the host's; the others (40200 and up, implementations from
// 61000) are the stand-in's own. The dialog controller (1578), the hierarchy adapter (1651) and
// the other widget base interfaces are named in WidgetBaseIds.h.
// ---- Publishing run: books, the document file handler ---------------------------------------
constexpr PMIID kBookListIID{65537};             // IBookList, on the session
constexpr PMIID kBookIID{65538};                 // IBook, on a book
constexpr PMIID kBookPaginateOptionsIID{65539};  // IBookPaginateOptions of the pagination commands
constexpr PMIID kBookContentMgrIID{65540};       // IBookContentMgr, on a book
constexpr PMIID kNewBookCmdDataIID{65543};       // INewBookCmdData
constexpr PMIID kBookContentCmdDataIID{65544};   // IBookContentCmdData of the add-content commands
constexpr PMIID kBookRepaginateRangeIID{65564};  // IIntData (IIntData.h) of the repaginate command
constexpr PMIID kDocFileHandlerIID{351};         // IDocFileHandler, on the utility boss
constexpr ClassID kBookBoss{64100};              // a book, in the session database
constexpr ClassID kBookContentBoss{64101};       // a document entry made for a book
constexpr ClassID kNewBookCmdBoss{65540};
constexpr ClassID kSaveBookCmdBoss{65542};
constexpr ClassID kCloseBookCmdBoss{65544};
constexpr ClassID kAddBookContentCmdBoss{65545};   // puts content entries into the book
constexpr ClassID kRemoveBookContentCmdBoss{65546};  // takes document files out of the book
constexpr ClassID kMakeBookContentCmdBoss{65548};  // makes the content entries of document files
constexpr ClassID kRepaginateBookCmdBoss{65549};
constexpr ClassID kSetBookPaginationCmdBoss{65557};
constexpr ClassID kDocumentBuiltCmdBoss{48987};    // applied to a whole document after its build
constexpr ClassID kRenameDocCmdBoss{3593};         // IStringData: the document's new name
constexpr PMIID kOverrideMasterItemDataIID{5124};  // IOverrideMasterItemData of the override command
constexpr PMIID kMasterItemUtilsIID{5139};        // IMasterItemUtils, on the utility boss
constexpr ClassID kOverrideMasterItemsCmdBoss{64102};  // copies master items onto pages
// Workspace preferences of a document set by the publishing run.
constexpr PMIID kPageShufflePrefsIID{1338};      // IPageShufflePrefs, on the document's workspace
constexpr PMIID kTextPreferencesIID{580};        // ITextPreferences, on the document's workspace
constexpr PMIID kWatermarkPrefsIID{8705};        // IWatermarkPrefs, on the document's workspace
constexpr PMIID kWatermarkCmdDataIID{90916};     // IWatermarkCmdData
constexpr ClassID kWatermarkCmdBoss{90921};      // sets the watermark of the workspace in its item list
constexpr PMIID kPageSetupCmdDataIID{1294};      // IPageSetupCmdData
constexpr ClassID kPageSetupCmdBoss{1298};       // page size, pages per spread, facing pages, binding, bleed

// ---- User interface: interfaces --------------------------------------------------------------
constexpr PMIID kWindowIID{274};                // IWindow, on a dialog
constexpr PMIID kDialogMgrIID{284};             // IDialogMgr, on the application (session)
constexpr PMIID kTriStateControlDataIID{0x602}; // ITriStateControlData: buttons and check boxes
constexpr PMIID kTextControlDataIID{1539};      // ITextControlData
constexpr PMIID kPanelControlDataIID{1543};     // IPanelControlData: the widgets of a panel
constexpr PMIID kBooleanControlDataIID{1579};   // the protocol on which a button's press is also told
constexpr PMIID kDropDownListControllerIID{1590};  // IDropDownListController: selection of a drop-down
constexpr PMIID kTreeViewControllerIID{1642};   // ITreeViewController: selection of a tree view
constexpr PMIID kTreeViewMgrIID{1643};          // ITreeViewMgr: rows of a tree view
constexpr PMIID kTreeNodeIDDataIID{1649};       // ITreeNodeIDData: the node id of a tree row
constexpr PMIID kPanelMgrIID{1666};             // IPanelMgr, on the application and the utility boss
constexpr PMIID kStringListDataIID{4139};       // IStringListData: a widget's host string list
constexpr PMIID kStringListControlDataIID{40200};  // IStringListControlData: entries of a drop-down
constexpr PMIID kTextValueIID{40201};           // ITextValue: a number field's value
constexpr PMIID kWidgetParentIID{40202};        // IWidgetParent: the enclosing widgets
constexpr PMIID kDialogIID{40203};              // IDialog
constexpr PMIID kPictureDataIID{3587};          // IPictureData: the image file a picture widget shows

// ---- User interface: protocols and messages (change ids) ---------------------------------------
constexpr PMIID kTreeViewSelectionProtocol = kTreeViewControllerIID;
constexpr ClassID kTrueStateMessage{1896};      // a button was pressed, a check box turned on
constexpr ClassID kListSelectionChangedMessage{1899};  // a tree view's selection changed
constexpr ClassID kFalseStateMessage{40200};    // a check box turned off
constexpr ClassID kTextChangeStateMessage{40201};   // a text widget's text changed (protocol 1539)
constexpr ClassID kPopupChangeStateMessage{40202};  // a drop-down's selection changed (protocol 1590)
constexpr ClassID kTextValueChangeMessage{40203};   // a number field's value changed (protocol 40201)

// ---- User interface: classes of the host's widgets ---------------------------------------------
// A view resource names a widget's class, or its kind, which stands for the class below. A
// plug-in's widget class derives from one of these and adds its observers, controller, adapter ...
constexpr ClassID kPanelWidgetBoss{40300};      // "panel": a panel of widgets (also a tree row)
constexpr ClassID kDialogPanelBoss{40301};      // "dialog": the panel of a dialog
constexpr ClassID kPalettePanelBoss{40302};     // "palette": a panel of the application's panel manager
constexpr ClassID kButtonWidgetBoss{40303};     // "button"
constexpr ClassID kStaticTextWidgetBoss{40304}; // "statictext"
constexpr ClassID kEditBoxWidgetBoss{40305};    // "edittext"
constexpr ClassID kDropDownListWidgetBoss{40306};  // "dropdown"
constexpr ClassID kCheckBoxWidgetBoss{40307};   // "checkbox": tri-state
constexpr ClassID kNumberEditBoxWidgetBoss{40308};  // "number"
constexpr ClassID kPictureWidgetBoss{40309};    // "picture"
constexpr ClassID kTreeViewWidgetBoss{40310};   // "treeview": with host string-list data (4139)
constexpr ClassID kDialogBoss{40311};           // the dialog itself: IDialog and IWindow

// ---- User interface: implementations -----------------------------------------------------------
constexpr ImplementationID kControlViewWidgetImpl{61000};
constexpr ImplementationID kPanelControlDataImpl{61001};
constexpr ImplementationID kWidgetParentImpl{61002};
constexpr ImplementationID kTextControlDataImpl{61003};
constexpr ImplementationID kTriStateControlDataImpl{61004};
constexpr ImplementationID kTextValueImpl{61005};
constexpr ImplementationID kStringListControlDataImpl{61006};
constexpr ImplementationID kDropDownListControllerImpl{61007};
constexpr ImplementationID kStringListDataImpl{61008};
constexpr ImplementationID kTreeViewControllerImpl{61009};
constexpr ImplementationID kTreeViewMgrImpl{61010};
constexpr ImplementationID kTreeNodeIDDataImpl{61011};
constexpr ImplementationID kDialogImpl{61012};
constexpr ImplementationID kWindowImpl{61013};
constexpr ImplementationID kDialogMgrImpl{61014};
constexpr ImplementationID kPanelMgrImpl{61015};
constexpr ImplementationID kDialogControllerImpl{61016};      // CDialogController as it is
constexpr ImplementationID kDialogObserverImpl{61017};        // CDialogObserver as it is
constexpr ImplementationID kPictureDataImpl{61018};

// ==== Scripts (host/src/scripting): script files run by callbacks registered by path =========
constexpr PMIID kScriptRunnerIID{30483};        // IScriptRunner, on a script manager
constexpr PMIID kScriptUtilsIID{30485};         // IScriptUtils, on the utility boss
constexpr ClassID kScriptManagerBoss{40400};    // the script manager of id 0x19901
constexpr ImplementationID kScriptRunnerImpl{62000};
constexpr ImplementationID kScriptUtilsImpl{62001};
constexpr PMIID kScriptArgsIID{30489};          // IScriptArgs: the named arguments of script runs, utility boss
constexpr ImplementationID kScriptArgsImpl{62002};

// ==== Viewing (host/src/viewing): scrolling, events, drawing, image readers ====================
// Numbers the plug-in names are the host's; the classes from 40950 and implementations from 63000
// are the stand-in's own.
constexpr PMIID kK2ServiceRegistryIID{288};     // IK2ServiceRegistry, on the session
constexpr PMIID kScrollBarPanoramaSyncIID{1555};  // IScrollBarPanoramaSync, on the link object
constexpr PMIID kWidgetUtilsIID{1664};          // IWidgetUtils, on the utility boss
constexpr PMIID kWidgetStringDataIID{4103};     // IStringData on a panel widget: data it carries
constexpr PMIID kGraphicsPortIID{5637};         // IGraphicsPort, on a view port
constexpr PMIID kInterfaceColorsIID{8707};      // IInterfaceColors, on the session
constexpr PMIID kImageReadFormatIID{29441};     // IImageReadFormat, on an image reader
constexpr PMIID kImagePixelReaderIID{29454};    // IImagePixelReader, on an image reader
constexpr PMIID kIntDataIID{40204};             // IIntData: a number kept on an object
constexpr ServiceID kImageReadFormatService{29441};  // the image readers of the service registry
constexpr ClassID kPanoramaChangedMessage{1951};     // a panorama's bounds changed (protocol 1554)
constexpr ClassID kScrollBarPanoramaSyncBoss{1560};  // the link of scroll bars and a panorama
constexpr ClassID kScrollBarWidgetBoss{40950};  // "scrollbar": a vertical scroll bar
constexpr ClassID kViewPortBoss{40951};         // what a view draws into (IGraphicsPort)
constexpr ClassID kPNGReaderBoss{40952};        // image reader of PNG files (libpng)
constexpr ClassID kJPEGReaderBoss{40953};       // image reader of JPEG files (libjpeg)
constexpr ImplementationID kIntDataImpl{63001};
constexpr ImplementationID kDefaultEventHandlerImpl{63002};  // the host's own handler of a widget
constexpr ImplementationID kWidgetUtilsImpl{63003};
constexpr ImplementationID kScrollBarPanoramaSyncImpl{63004};
constexpr ImplementationID kGraphicsPortImpl{63005};
constexpr ImplementationID kInterfaceColorsImpl{63006};
constexpr ImplementationID kServiceRegistryImpl{63007};
constexpr ImplementationID kImageReaderProviderImpl{63008};
constexpr ImplementationID kPNGReadFormatImpl{63009};
constexpr ImplementationID kPNGPixelReaderImpl{63010};
constexpr ImplementationID kJPEGReadFormatImpl{63011};
constexpr ImplementationID kJPEGPixelReaderImpl{63012};

// ==== Exports (host/src/export): PDF export, print styles and jobs, fonts in use ==============
constexpr PMIID kPDFExportStyleListMgrIID{9491};  // IPDFExptStyleListMgr, on the session's workspace
constexpr PMIID kPDFExportPrefsIID{9479};         // IPDFExportPrefs: a style's settings, the command's data
constexpr PMIID kExportProviderIID{90903};        // IExportProvider, on an export provider
constexpr PMIID kBookOutputDataIID{65554};        // IBookOutputData of the book export and print commands
constexpr PMIID kBookPrintPresetDataIID{65555};   // IBookPrintPresetData
constexpr PMIID kPrStStyleListMgrIID{48385};      // IPrStStyleListMgr, on the session's workspace
constexpr PMIID kPrintDataIID{2581};              // IPrintData of a print style
constexpr PMIID kUsedFontListIID{15874};          // IUsedFontList, on a document
constexpr PMIID kDocFontListIID{44804};           // IDocFontList, on a document
constexpr ServiceID kExportProviderService{90883};  // the export providers of the service registry
constexpr ClassID kSetPDFExportPrefsCmdBoss{9479};  // makes a style's PDF settings current
constexpr ClassID kBookExportCmdBoss{65563};        // exports a book to one PDF file
constexpr ClassID kBookPrintCmdBoss{65562};         // prints a book (a print job, no device)
constexpr ClassID kBookPrintPresetCmdBoss{65564};   // gives a book the print settings of a style
constexpr ClassID kPDFExportProviderBoss{40600};    // the PDF export provider (cairo)
constexpr ClassID kPDFExportStyleBoss{40601};       // a PDF export style's settings
constexpr ClassID kPrintStyleBoss{40602};           // a print style's print data
// SWF export and snapshots (host/src/export/SwfExport.cpp, Snapshots.cpp).
constexpr PMIID kSWFExportPrefsIID{132356};     // ISWFExportPreferences: the workspace's and the command's
constexpr PMIID kExportStreamDataIID{132358};   // IExportStreamData of the SWF export command
// ILayoutUtils, on the utility boss. The stand-in's own number: the host's (11354) is
// kGeometryUtilsIID here.
constexpr PMIID kLayoutUtilsIID{40610};
constexpr ClassID kSWFExportCmdBoss{132356};    // writes the pages of its item list into a SWF file

// ==== Points of the layout view (host/src/document/LayoutPoints.cpp): hit testing, the spread
// under a point, drag points, the current spread ============================================
constexpr PMIID kLayoutHitTestIID{118801};      // ILayoutHitTest, on the layout view
constexpr PMIID kSpreadUtilsIID{11323};         // ISpreadUtils, on the utility boss
// ILayoutViewUtils, on the utility boss. The stand-in's own number: the host's layout utility
// (118846) is kAnimationTimingUtilsIID here.
constexpr PMIID kLayoutViewUtilsIID{40612};
// Makes a spread the layout view's current spread: ILayoutCmdData (4101) the document and the
// layout control data, the item list the spread.
constexpr ClassID kSetSpreadCmdBoss{1291};

// ==== Drag and drop (host/src/dragdrop): the controller, scraps, the cursor ==================
constexpr PMIID kDragDropControllerIID{40111};  // IDragDropController, on the session
constexpr PMIID kPageItemScrapDataIID{3843};    // IPageItemScrapData, on a data-exchange handler's boss
constexpr PMIID kPageItemLayerDataIID{3845};    // IPageItemLayerData, on a data-exchange handler's boss
constexpr PMIID kCursorMgrIID{29953};           // ICursorMgr, on the session
// The interfaces of sources, targets, handlers and flavor helpers are in WidgetBaseIds.h.
// The host's scrap implementations, for a data-exchange handler class of a plug-in to bind under
// kPageItemScrapDataIID and kPageItemLayerDataIID.
constexpr ImplementationID kPageItemScrapDataImpl{67000};
constexpr ImplementationID kPageItemLayerDataImpl{67001};
// Makes one new page item of a class in a scrap database: INewPageItemCmdData (11276); the item
// list afterwards holds the new item.
constexpr ClassID kNewPageItemCmdBoss{11265};
constexpr PMIID kNewPageItemCmdDataIID{11276};
// The root page item of a drag's scrap (what the new-page-item command makes there).
constexpr ClassID kScrapRootItemBoss{3851};
// The host's data-exchange handler of kPageItemFlavor: the page items of a drag from the layout.
constexpr ClassID kPageItemDataExchangeHandlerBoss{40700};

#pragma GCC visibility pop
