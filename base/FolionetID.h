// The plug-in's ids. Every id the plug-in defines is 0x149700 + n; each kind of id (plug-in,
// implementation, interface, class, action) is a number space of its own, so the same number
// names different things in different spaces.
#pragma once

#include "IDTypes.h"
#include "NodeID.h"

constexpr uint32 kFolionetPrefix = 0x149700;
constexpr PluginID kFolionetPluginID{kFolionetPrefix};
// Texts of the plug-in's string keys begin with the plug-in id in hexadecimal.
#define kFolionetStringPrefix "0x149700"

// Keys of the tags the plug-in reads and writes on documents, pages and page items: the server
// id of the item, and the server field a frame shows.
constexpr char kServerIdTagKey[] = "QuorvaneID";
constexpr char kFieldNameTagKey[] = "QuorvaneFieldname";

// Interfaces.
constexpr PMIID IID_IPROJECTTVDATAMODEL{kFolionetPrefix + 0x00};
constexpr PMIID IID_ISELECTIONSUITE{kFolionetPrefix + 0x01};
constexpr PMIID IID_IMTOPTIONS{kFolionetPrefix + 0x02};
constexpr PMIID IID_IMTFACADE{kFolionetPrefix + 0x03};
constexpr PMIID IID_IMTDRAGDATA{kFolionetPrefix + 0x0B};
// The document observer on every document, the page-item observer on page items.
constexpr PMIID IID_IMTDOCUMENTOBSERVER{kFolionetPrefix + 0x07};
constexpr PMIID IID_IMTDRAWABLEPAGEITEMOBSERVER{kFolionetPrefix + 0x0A};
// No code of the plug-in reaches the object data by its id; the resource file binds it.
constexpr PMIID IID_IMTOBJECTDATA{kFolionetPrefix + 0x0C};
// The image viewer: on a thumbnail cell the host's own event handler, which the cell's handler
// forwards to; on the scrolling thumbnail panel the height of the grid's content (IIntData).
// A tree row keeps the host's own handler under the same id, for MTTreeviewEventHandler.
constexpr PMIID IID_IIVDEFAULTEVENTHANDLER{kFolionetPrefix + 0x04};
constexpr PMIID IID_IIVCONTENTHEIGHT{kFolionetPrefix + 0x06};

// Classes (bosses) the plug-in defines in its resource file.
constexpr ClassID kMTStartupShutdownBoss{kFolionetPrefix + 0x00};
constexpr ClassID kMTChangeOptionsCmdBoss{kFolionetPrefix + 0x05};
constexpr ClassID kMTSetScriptTagCmdBoss{kFolionetPrefix + 0x0F};
constexpr ClassID kMTDragDataBoss{kFolionetPrefix + 0x10};
constexpr ClassID kMTObjectDataBoss{kFolionetPrefix + 0x11};
// The responders with their service providers: replace, and the four document signals.
constexpr ClassID kMTReplaceResponderBoss{kFolionetPrefix + 0x13};
constexpr ClassID kMTDocumentResponderBoss{kFolionetPrefix + 0x60};

// Implementations: k<Class>Impl for every row of Implementations.def, and all of them in the
// order of the registration table.
#define QV_IMPLEMENTATION(Class, id, persistence, boss, interface) \
  constexpr ImplementationID k##Class##Impl{id};
#include "base/Implementations.def"
#undef QV_IMPLEMENTATION

constexpr ImplementationID kFolionetImplementationIDs[] = {
#define QV_IMPLEMENTATION(Class, id, persistence, boss, interface) k##Class##Impl,
#include "base/Implementations.def"
#undef QV_IMPLEMENTATION
};

// Widgets: k<Name>WidgetID for every widget of WidgetIds.def the plug-in defines (the host's own
// are named by the host's constants).
#define QV_WIDGET(Name, id) constexpr WidgetID k##Name##WidgetID{id};
#define QV_HOST_WIDGET(Name, hostConstant)
#include "base/WidgetIds.def"
#undef QV_HOST_WIDGET
#undef QV_WIDGET

// Actions of the main panel's popup menu: k<Name>ActionID for every row of ActionIds.def.
#define QV_ACTION(Name, id) constexpr ActionID k##Name##ActionID{id};
#include "base/ActionIds.def"
#undef QV_ACTION

// Node types of the tree nodes the plug-in defines: the item trees' nodes (ProjectTVNodeID) and
// the rows of the settings dialog's web-host list (MTConnectionsNodeID). A consumer tests the
// type before it reads the node.
constexpr NodeType kProjectTVNodeType = kFolionetPrefix + 0x03;
constexpr NodeType kMTConnectionsNodeType = kFolionetPrefix + 0x0E;

// The main panel's popup menu, named by its string key.
#define kMTInternalPopupMenuNameKey kFolionetStringPrefix "kMTInternalPopupMenuNameKey"

// The settings dialog (view 276), its web-host list and the add/edit web-host dialog (view 278).
constexpr int32 kMTSettingsDialogRsrcID = 276;
constexpr int32 kMTWebHostDialogRsrcID = 278;
constexpr int32 kMTConnectionsRowRsrcID = 1306;  // the row widget of the web-host list
// Their classes in the resource file: the two dialogs' panels and the list.
constexpr ClassID kMTSettingsDialogBoss{kFolionetPrefix + 0x70};
constexpr ClassID kMTWebHostDialogBoss{kFolionetPrefix + 0x71};
constexpr ClassID kMTConnectionsListBoxBoss{kFolionetPrefix + 0x72};

// The review panel (view 279) and its tree view, whose widget carries the review tree's model.
constexpr int32 kRVPanelRsrcID = 279;
constexpr ClassID kRVTreeViewBoss{kFolionetPrefix + 0x73};

// The server-fed item trees' widgets (views 280 to 285): the project tree, work box, library
// browser and image viewer share one class; the content browser's two trees and the extension
// browser have their own row managers.
constexpr ClassID kProjectTreeViewBoss{kFolionetPrefix + 0x74};
constexpr ClassID kCBTreeViewBoss{kFolionetPrefix + 0x75};
constexpr ClassID kCBFieldsTreeViewBoss{kFolionetPrefix + 0x76};
constexpr ClassID kEBTreeViewBoss{kFolionetPrefix + 0x78};

// The image viewer's scrolling thumbnail panel, its thumbnail cells (view 1304) and the plug-in's
// picture drawn by MTPreviewHandler.
constexpr ClassID kIVScrollPanelBoss{kFolionetPrefix + 0xE0};
constexpr ClassID kIVCellBoss{kFolionetPrefix + 0xE1};
constexpr ClassID kMTPreviewBoss{kFolionetPrefix + 0xE2};
// A row of the item trees with MTTreeviewEventHandler and MTDropTarget (the review tree's rows,
// view 1308), and the rows that add a drag source to it: the project tree, work box, library and
// image library (view 1300, MTDragSource), the content browser's fields (1302) and items (1303)
// and the extension browser (1307).
constexpr ClassID kMTTreeNodeWidgetBoss{kFolionetPrefix + 0xE3};
constexpr ClassID kMTDragTreeNodeWidgetBoss{kFolionetPrefix + 0xE4};
constexpr ClassID kCBFieldsTreeNodeWidgetBoss{kFolionetPrefix + 0xE5};
constexpr ClassID kCBTreeNodeWidgetBoss{kFolionetPrefix + 0xE6};
constexpr ClassID kEBTreeNodeWidgetBoss{kFolionetPrefix + 0xE7};
// The panels of the main panel and the item trees, with MTPanelControlView.
constexpr ClassID kMTPanelBoss{kFolionetPrefix + 0xE8};

// The data-exchange handlers of the five drag flavors, one class each (the drag's data of the
// flavor: the handler, the drag data and the host's scrap).
constexpr ClassID kIVCustomDataExchangeHandlerBoss{kFolionetPrefix + 0x14};
constexpr ClassID kCBFieldDataExchangeHandlerBoss{kFolionetPrefix + 0x15};
constexpr ClassID kMTProjectDataExchangeHandlerBoss{kFolionetPrefix + 0x16};
constexpr ClassID kCBTreeNodeDataExchangeHandlerBoss{kFolionetPrefix + 0x17};
constexpr ClassID kEBTreeNodeDataExchangeHandlerBoss{kFolionetPrefix + 0x18};
// The layout's flavor helpers, one class each (the host asks every class with a flavor helper).
constexpr ClassID kIVCustomFlavorHelperBoss{kFolionetPrefix + 0x19};
constexpr ClassID kCBFieldFlavorHelperBoss{kFolionetPrefix + 0x1A};
constexpr ClassID kMTProjectFlavorHelperBoss{kFolionetPrefix + 0x1B};
constexpr ClassID kCBGroupFlavorHelperBoss{kFolionetPrefix + 0x1C};
constexpr ClassID kEBFlavorHelperBoss{kFolionetPrefix + 0x1D};

// Every interface and class id the plug-in defines, for checking what its resource file names.
constexpr PMIID kFolionetInterfaceIDs[] = {IID_IPROJECTTVDATAMODEL, IID_ISELECTIONSUITE, IID_IMTOPTIONS,
                                           IID_IMTFACADE, IID_IMTDOCUMENTOBSERVER,
                                           IID_IMTDRAWABLEPAGEITEMOBSERVER, IID_IMTDRAGDATA, IID_IMTOBJECTDATA,
                                           IID_IIVDEFAULTEVENTHANDLER, IID_IIVCONTENTHEIGHT};
constexpr ClassID kFolionetClassIDs[] = {kMTStartupShutdownBoss,   kMTChangeOptionsCmdBoss, kMTSetScriptTagCmdBoss,
                                         kMTDragDataBoss,          kMTObjectDataBoss,       kMTReplaceResponderBoss,
                                         kMTDocumentResponderBoss, kMTSettingsDialogBoss,   kMTWebHostDialogBoss,
                                         kMTConnectionsListBoxBoss, kRVTreeViewBoss,     kProjectTreeViewBoss,
                                         kCBTreeViewBoss,          kCBFieldsTreeViewBoss,   kEBTreeViewBoss,
                                         kIVScrollPanelBoss,       kIVCellBoss,             kMTPreviewBoss,
                                         kMTTreeNodeWidgetBoss,    kMTDragTreeNodeWidgetBoss, kCBFieldsTreeNodeWidgetBoss,
                                         kCBTreeNodeWidgetBoss,    kEBTreeNodeWidgetBoss,   kMTPanelBoss,
                                         kIVCustomFlavorHelperBoss, kCBFieldFlavorHelperBoss, kMTProjectFlavorHelperBoss,
                                         kCBGroupFlavorHelperBoss, kEBFlavorHelperBoss, kIVCustomDataExchangeHandlerBoss,
                                         kCBFieldDataExchangeHandlerBoss, kMTProjectDataExchangeHandlerBoss,
                                         kCBTreeNodeDataExchangeHandlerBoss, kEBTreeNodeDataExchangeHandlerBoss};
