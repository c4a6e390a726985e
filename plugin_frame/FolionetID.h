// The plug-in's ids. Every id the plug-in defines is 0x149700 + n; each kind of id (plug-in,
// implementation, interface, class, action) is a number space of its own, so the same number
// names different things in different spaces.
#pragma once

#include "IDTypes.h"
#include "NodeID.h"
#include "document_helpers/TagKeys.h"

constexpr uint32 kFolionetPrefix = 0x149700;
constexpr PluginID kFolionetPluginID{kFolionetPrefix};
// Texts of the plug-in's string keys begin with the plug-in id in hexadecimal.
#define kFolionetStringPrefix "0x149700"

// Interfaces and classes (bosses) the plug-in defines in its resource file: the constant of every
// row of ClassIds.def.
#define QV_INTERFACE(Name, id) constexpr PMIID Name{id};
#define QV_CLASS(Name, id) constexpr ClassID Name{id};
#include "plugin_frame/ClassIds.def"
#undef QV_CLASS
#undef QV_INTERFACE

// Implementations: k<Class>Impl for every row of Implementations.def, and all of them in the
// order of the registration table.
#define QV_IMPLEMENTATION(Class, id, persistence, boss, interface) \
  constexpr ImplementationID k##Class##Impl{id};
#include "plugin_frame/Implementations.def"
#undef QV_IMPLEMENTATION

constexpr ImplementationID kFolionetImplementationIDs[] = {
#define QV_IMPLEMENTATION(Class, id, persistence, boss, interface) k##Class##Impl,
#include "plugin_frame/Implementations.def"
#undef QV_IMPLEMENTATION
};

// Widgets: k<Name>WidgetID for every widget of WidgetIds.def the plug-in defines (the host's own
// are named by the host's constants).
#define QV_WIDGET(Name, id) constexpr WidgetID k##Name##WidgetID{id};
#define QV_HOST_WIDGET(Name, hostConstant)
#include "plugin_frame/WidgetIds.def"
#undef QV_HOST_WIDGET
#undef QV_WIDGET

// Actions of the main panel's popup menu: k<Name>ActionID for every row of ActionIds.def.
#define QV_ACTION(Name, id) constexpr ActionID k##Name##ActionID{id};
#include "plugin_frame/ActionIds.def"
#undef QV_ACTION

// Node types of the tree nodes the plug-in defines: the item trees' nodes (ProjectTVNodeID) and
// the rows of the settings dialog's web-host list (MTConnectionsNodeID). A consumer tests the
// type before it reads the node.
constexpr NodeType kProjectTVNodeType = kFolionetPrefix + 0x03;
constexpr NodeType kMTConnectionsNodeType = kFolionetPrefix + 0x0E;

// The main panel's popup menu, named by its string key.
#define kMTInternalPopupMenuNameKey kFolionetStringPrefix "kMTInternalPopupMenuNameKey"

// The settings dialog (view 276), the add/edit web-host dialog (view 278) and the row of the
// settings dialog's web-host list.
constexpr int32 kMTSettingsDialogRsrcID = 276;
constexpr int32 kMTWebHostDialogRsrcID = 278;
constexpr int32 kMTConnectionsRowRsrcID = 1306;  // the row widget of the web-host list

// The review panel (view 279).
constexpr int32 kRVPanelRsrcID = 279;

// Every interface and class id the plug-in defines, for checking what its resource file names.
#define QV_INTERFACE(Name, id) Name,
#define QV_CLASS(Name, id)
constexpr PMIID kFolionetInterfaceIDs[] = {
#include "plugin_frame/ClassIds.def"
};
#undef QV_INTERFACE
#undef QV_CLASS
#define QV_INTERFACE(Name, id)
#define QV_CLASS(Name, id) Name,
constexpr ClassID kFolionetClassIDs[] = {
#include "plugin_frame/ClassIds.def"
};
#undef QV_CLASS
#undef QV_INTERFACE
