// The stand-in's user interface: view resources, and what a user does with widgets, for tests
// and the host shell.
//
// View resources. A plug-in's panels, dialogs and tree rows are views: a view has an id (its
// resource id, from 250 for panels and dialogs), a kind ("dialog", "palette" for a panel of the
// panel manager, "panel" for a row or other piece), the class of its root widget, the root's
// widget id, a title, and a table of widgets, each with its id, kind or class, and parent (the
// widget id of a widget listed before it, or kInvalidWidgetID for the root). Widget kinds and
// their host classes are in HostIds.h ("panel", "button", "statictext", "edittext", "dropdown",
// "checkbox", "number", "picture", "treeview"); a plug-in class derived from one of them is named
// by its class id. The views are kept per session.
//
// The scripted user answers a dialog's modal loop with one action per answer, question "dialog":
//   "ok"                     OK: the controller validates; a named widget keeps the dialog open
//   "cancel"                 Cancel: the controller's CancelDialog, then the dialog closes
//   "set <widget> <text>"    types the text (the rest of the answer) into a text or number field
//   "press <widget>"         presses the button
//   "check <widget> <state>" sets a check box: on, off or mixed
//   "choose <widget> <n>"    chooses entry n of a drop-down
//   "select <widget> <row>"  selects the tree row (0 the first row shown), "select <widget> none"
//                            deselects all
// Widgets are written as numbers, "0x..." or decimal. A dialog whose loop finds no answer
// reports a failure (the test fails) and closes as cancelled; an answer that names no widget,
// a disabled or hidden widget, or a widget of another kind reports a failure and is skipped.
#pragma once

#include <string>
#include <vector>

#include "IDFile.h"
#include "IDTypes.h"
#include "NodeID.h"
#include "PMString.h"

#pragma GCC visibility push(default)

class IControlView;
class IDialog;

namespace host {

struct WidgetResource {
  WidgetID id;
  WidgetID parent;            // kInvalidWidgetID: the view's root
  std::string kind;           // used when classID is kInvalidClass
  ClassID classID;
  std::string text;           // initial text, a string key (translatable)
  bool enabled = true;
  bool visible = true;
  int32 state = 0;            // a check box's tri-state (0, 1, 2)
  std::vector<std::string> entries;  // a drop-down's entries
  bool multipleSelection = false;    // a tree view's
  bool showRoot = false;             // a tree view shows its root as a row
  bool secret = false;               // an edit box whose text is never shown (a password)
};

struct ViewResource {
  PluginID plugin;
  ViewID id;
  std::string kind = "dialog";  // "dialog", "palette" or "panel"
  ClassID classID;              // kInvalidClass: the host class of the kind
  WidgetID widgetID;            // the root widget's id
  std::string title;            // a dialog's or panel's title, a string key
  std::vector<WidgetResource> widgets;
};

// Adds the view to the session's views, replacing one of the same plug-in and id.
void AddViewResource(const ViewResource& view);
const ViewResource* FindViewResource(PluginID plugin, ViewID id);
// Reads the <view> elements of a plug-in resource file (other elements are left to their own
// readers). False, with a message naming the file and the fault, for a malformed view.
//   <view id="276" kind="dialog" class="0x149716" widget="0x149913" title="key">
//     <widget id="0x149915" kind="edittext" parent="0" text="" enabled="true" visible="true"/>
//     <widget id="0x149715" kind="dropdown"><entry text="a"/></widget>
//     <widget id="0x14991B" class="0x149717" selection="single|multiple" showroot="false"/>
//   </view>
bool ReadViewResources(const IDFile& file, PluginID plugin, std::vector<ViewResource>* views, std::string* error);

namespace ui {

// ---- Finding and describing widgets -----------------------------------------------------------
// The widget with the id inside the panel of the object given (a panel's view, a dialog), to any
// depth; null when there is none. No reference added.
IControlView* FindWidget(const IPMUnknown* panelOrDialog, WidgetID id);
// The open dialogs, the one opened last at the end. No references added.
std::vector<IDialog*> OpenDialogs();
// The panel shown by the panel manager under the widget id (made when first asked for).
IControlView* GetPanel(WidgetID panelWidgetId);
// The widget tree below the widget, one line per widget, indented by level: id, kind, text or
// state, "disabled", "hidden"; a tree view lists its rows.
std::string DescribeWidgetTree(const IPMUnknown* widget);
// How often the widget was asked to redraw.
int32 Invalidations(const IPMUnknown* widget);

// ---- What a user does ---------------------------------------------------------------------------
// Each reports a failure and answers false when the widget is missing, disabled, hidden or of
// another kind. What a widget tells its observers is what the user's gesture tells them.
bool PressButton(IControlView* button);
bool TypeText(IControlView* field, const PMString& text);
bool SetCheckBox(IControlView* checkBox, int32 state);
bool ChooseEntry(IControlView* dropDown, int32 index);
// Selects the tree's row (0: the first row shown); -1 deselects all.
bool SelectTreeRow(IControlView* tree, int32 row);
// Carries out one answer of the dialog's modal loop ("set ...", "press ...", ...; not "ok" or
// "cancel") on the widgets of the panel given. False (and a failure reported) when it cannot.
bool PerformAction(const IPMUnknown* panelOrDialog, const std::string& action);

// ---- Tree views -------------------------------------------------------------------------------
struct TreeRow {
  NodeID node;
  int32 depth = 0;         // 0 for the root's children (the root's own row, when shown, is -1)
  IControlView* widget;    // the row widget, no reference added
  std::string description; // the node id's GetDescription
};
// The rows shown, after laying the tree out.
std::vector<TreeRow> TreeRows(IControlView* tree);
// The adapter calls the tree view made, in order: "root", "children <node>", "child <node> <n>",
// where <node> is the node's GetDescription.
std::vector<std::string> AdapterCalls(IControlView* tree);
void ClearAdapterCalls(IControlView* tree);
// The node the tree scrolled into view last (kInvalidNodeID: none).
NodeID ScrolledToNode(IControlView* tree);

// ---- The state of a widget, for a control view that a plug-in puts on a widget -----------------
// (DVHostedWidgetView): true when the object is a widget made from a view resource.
bool IsWidgetBoss(const IPMUnknown* anyInterface);
WidgetID WidgetIDOf(const IPMUnknown* widget);
void SetWidgetIDOf(const IPMUnknown* widget, WidgetID id);
bool16 IsWidgetEnabled(const IPMUnknown* widget);
void EnableWidget(const IPMUnknown* widget, bool16 enable, bool16 invalidate);
bool16 IsWidgetVisible(const IPMUnknown* widget);
void ShowWidget(const IPMUnknown* widget, bool16 show);
void InvalidateWidget(const IPMUnknown* widget);

// ---- Wait cursor ------------------------------------------------------------------------------
int32 WaitCursorAcquisitions();
bool WaitCursorHeld();

}  // namespace ui
}  // namespace host

#pragma GCC visibility pop
