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

#include <functional>
#include <string>
#include <vector>

#include "IDFile.h"
#include "IDTypes.h"
#include "NodeID.h"
#include "PMPoint.h"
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
  PMRect frame;                      // in the parent's coordinates, points ("left top right bottom")
  // How the frame follows its parent's resizing: 1 left, 2 right, 4 top, 8 bottom. Bound on both
  // sides of a direction, the widget stretches with the parent; bound only right (or bottom), it
  // moves with the parent's right (bottom) edge; otherwise it stays.
  int32 binding = 0;
};

struct ViewResource {
  PluginID plugin;
  ViewID id;
  std::string kind = "dialog";  // "dialog", "palette" or "panel"
  ClassID classID;              // kInvalidClass: the host class of the kind
  WidgetID widgetID;            // the root widget's id
  std::string title;            // a dialog's or panel's title, a string key
  PMRect frame;                 // the root widget's frame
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
// Hides every shown panel, as the application does when it quits: their observers let go of what
// they attached to or hold. The test fixture does so before it counts the references still held.
void HideAllPanels();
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
// Such an answer on a widget: the verb, the widget's number and, when given, a blank and the rest
// (DialogAction("check", WidgetID(0x12), "on") is "check 0x12 on").
std::string DialogAction(const std::string& verb, WidgetID widget, const std::string& rest = std::string());
// A widget's number as the journal, the failures and the answers write it ("0x12").
std::string WidgetNumber(WidgetID widget);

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
// where <node> is the node's GetDescription. They are kept while the process asks for them
// (KeepAdapterCalls: on by default, and again for each test); the host shell, whose trees are laid
// out again and again for as long as its script runs and which never reads them, turns it off.
std::vector<std::string> AdapterCalls(IControlView* tree);
void ClearAdapterCalls(IControlView* tree);
void KeepAdapterCalls(bool keep);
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

bool16 IsWidgetHilited(const IPMUnknown* widget);
// Hiliting a widget hilites the widgets inside it too.
void HiliteWidget(const IPMUnknown* widget, bool16 hilite);
PMRect WidgetFrame(const IPMUnknown* widget);
void SetWidgetFrame(const IPMUnknown* widget, const PMRect& frame, bool16 invalidate);
int32 WidgetFrameBinding(const IPMUnknown* widget);
void SetWidgetFrameBinding(const IPMUnknown* widget, int32 binding);

// ---- Geometry, mouse and wheel (host/src/viewing) ----------------------------------------------
// Resizes the widget as the user does: the view's Resize with the size its ConstrainDimensions
// gives for the new width and height.
bool ResizeWidget(IControlView* widget, const PMPoint& dimensions);
// A click, right click, drag or wheel turn on the widget. The event goes to the widget's event
// handler (IEventHandler); when it has none or does not handle it, to the enclosing widget's, and
// so on outwards. Answers false (and reports a failure) for a missing, hidden or disabled widget;
// otherwise whether some handler handled the event.
bool ClickWidget(IControlView* widget, bool rightButton = false, bool shiftKey = false);
// A double click of the left button: the host offers the widget's handlers ButtonDblClk.
bool DoubleClickWidget(IControlView* widget);
bool DragMouse(IControlView* widget);
bool TurnWheel(IControlView* widget, int32 wheelDeltaY, bool shiftKey = false);
// The events the host's own event handler of the widget was given, in order ("LButtonDn",
// "RButtonDn", "RButtonUp", "ButtonDblClk", "MouseDrag", "MouseWheel"). It handles clicks, double
// clicks and drags, not a wheel turn.
std::vector<std::string> DefaultHandlerCalls(const IPMUnknown* widget);
// A scroll bar linked to a panorama: its value is the scroll distance (minus the offset's y),
// its maximum how far the panorama's bounds reach below the view (0 when they fit).
int32 ScrollBarValue(IControlView* scrollBar);
int32 ScrollBarMaximum(IControlView* scrollBar);
// Moves the scroll bar as the user does: the linked panorama scrolls by the difference, through
// its step constraint. False (a failure reported) for a bar without a link, hidden or disabled.
bool MoveScrollBar(IControlView* scrollBar, int32 value);

// ---- Drawing (host/src/viewing) --------------------------------------------------------------
// One call a view made on its graphics port. "image" keeps the image record's size, its pixels
// (24-bit RGB rows) and the origin it was drawn at (the sum of the translations in force).
struct DrawCall {
  std::string op;  // gsave, grestore, setrgbcolor, setlinewidth, setstrokewidth, rectpath, fill,
                   // moveto, lineto, stroke, translate, image
  PMReal red = 0.0, green = 0.0, blue = 0.0;  // setrgbcolor
  PMReal width = 0.0;                           // setlinewidth, setstrokewidth
  PMRect rect;                                  // rectpath
  PMPoint point;                                // moveto, lineto, translate
  PMPoint origin;                               // image
  int32 imageWidth = 0, imageHeight = 0;        // image
  std::vector<uint8> pixels;                    // image
};
// Has the view draw itself (IControlView::Draw with a fresh view port) and answers what it drew.
std::vector<DrawCall> DrawWidget(IControlView* view);
// The host's interface colours (IInterfaceColors); every test starts from the defaults: colour 0
// (0.9, 0.9, 0.9), colour 3 (1, 1, 1).
void SetInterfaceColor(int32 index, PMReal red, PMReal green, PMReal blue);

// ---- Wait cursor ------------------------------------------------------------------------------
int32 WaitCursorAcquisitions();
bool WaitCursorHeld();

// ---- Progress bar -----------------------------------------------------------------------------
// Runs once a progress bar has opened and after each task it shows, as the host draws the bar at
// once while the work goes on: the host shell prints there what the user has seen so far. An empty
// function (the default) runs nothing.
void SetProgressShownHandler(std::function<void()> handler);

}  // namespace ui
}  // namespace host

#pragma GCC visibility pop
