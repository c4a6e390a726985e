// The user interface's state (private to host/src/ui): widgets, views made from view resources,
// tree views, dialogs and panels of the running session.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "HostIds.h"
#include "WidgetBaseIds.h"
#include "IPMUnknown.h"
#include "IDFile.h"
#include "K2Vector.h"
#include "NodeID.h"
#include "PMPoint.h"
#include "PMReal.h"
#include "PMString.h"
#include "host/ObjectModel.h"
#include "host/UI.h"

class IControlView;
class IPanelControlData;

namespace host::ui {

struct ViewInstance;
struct TreeState;

// One widget: a boss of a widget class and the state its host interfaces show.
struct Widget {
  Boss* boss = nullptr;
  Widget* parent = nullptr;          // inside the view, or the tree view of a row
  IPMUnknown* outerParent = nullptr; // of a dialog's panel: the dialog
  std::vector<Widget*> children;
  ViewInstance* view = nullptr;
  WidgetID id;
  std::string kind;
  ClassID classID;
  bool enabled = true;
  bool visible = true;
  int32 invalidations = 0;
  PMString text;
  int32 state = 0;                    // tri-state
  bool secret = false;                // an edit box whose text the journal never shows
  int32 rsrcID = 0;                   // the icon an icon widget shows
  IDFile pictureFile;                 // the image a picture widget shows
  K2Vector<PMString> entries;         // a drop-down's entries
  int32 selected = -1;                // a drop-down's selection
  K2Vector<PMString> stringList;      // host string-list data
  std::unique_ptr<TreeState> tree;    // a tree view's rows and selection
  NodeID rowNode;                     // the node of a tree row's root widget
  PMRect frame;                       // in the parent's coordinates
  int32 frameBinding = 0;
  bool hilited = false;
  std::vector<std::string> defaultHandlerCalls;      // events the host's own handler was given
  std::vector<std::unique_ptr<ViewInstance>> added;  // views added to this panel (AddWidget)

  ~Widget();
};

// A view made from a view resource; it owns its widgets, widgets[0] is the root.
struct ViewInstance {
  ViewResource resource;
  std::vector<std::unique_ptr<Widget>> widgets;
  bool shown = false;       // observers attached
  Widget* owner = nullptr;  // the tree view of a row
  Widget* Root() const { return widgets.empty() ? nullptr : widgets.front().get(); }
  ~ViewInstance();
};

struct TreeRowState {
  NodeID node;
  int32 depth = 0;
  std::unique_ptr<ViewInstance> view;
};

struct TreeState {
  NodeID root;
  bool rootKnown = false;
  bool needsLayout = true;
  bool stylesRegistered = false;
  bool multiple = false;
  bool showRoot = false;
  std::vector<TreeRowState> rows;
  std::set<NodeID> expanded;  // ordered as NodeID orders them: found without a walk
  NodeIDList selected;
  NodeID scrolledTo;
  std::vector<std::string> calls;
};

struct DialogInstance {
  Boss* boss = nullptr;
  std::unique_ptr<ViewInstance> view;
  PMString title;
  WidgetID focus;
  bool open = false;
  ~DialogInstance();
};

struct PanelInstance {
  std::unique_ptr<ViewInstance> view;
};

struct UIState {
  // Scroll bars linked to panoramas (IScrollBarPanoramaSync), by the link object. First, so that
  // links let go while the panels go find the list still there.
  struct ScrollLink {
    const void* link;
    Widget* bar;
    IPMUnknown* panorama;
  };
  std::vector<ScrollLink> scrollLinks;
  std::map<std::pair<uint32, uint32>, ViewResource> views;
  std::vector<std::unique_ptr<DialogInstance>> dialogs;
  std::vector<DialogInstance*> openDialogs;
  std::map<WidgetID, std::unique_ptr<PanelInstance>> panels;
  // Views made from a view resource that no panel holds yet (CreateObject with a RsrcSpec).
  std::vector<std::unique_ptr<ViewInstance>> looseViews;
  PMReal colors[4][3] = {{0.9, 0.9, 0.9}, {0.5, 0.5, 0.5}, {0.0, 0.0, 0.0}, {1.0, 1.0, 1.0}};
};

// The running session's state, made when first needed; null without a session.
UIState* State();

Widget* WidgetOf(const IPMUnknown* anyInterface);
DialogInstance* DialogOf(const IPMUnknown* anyInterface);
// Interfaces of a widget's boss without a reference (the boss is owned by its view).
IControlView* ViewOf(const Widget* widget);
IPMUnknown* Peek(const Widget* widget, PMIID interfaceID);

ClassID ClassOfKind(const std::string& kind);
// Makes the view's widgets; null (failures reported) when its root cannot be made.
std::unique_ptr<ViewInstance> BuildView(const ViewResource& resource, Widget* owner, IPMUnknown* outerParent);
// Attaches / detaches the observers of the view's widgets and of its trees' rows.
void ShowView(ViewInstance* view);
void HideView(ViewInstance* view);
// Lays out every tree view of the view that needs it.
void LayoutTrees(ViewInstance* view);
void LayoutTree(Widget* tree);
Widget* FindIn(const Widget* panel, WidgetID id, int32 depth);
// Tells the widget's subject.
void Notify(const Widget* widget, ClassID change, PMIID protocol, void* changedBy = nullptr);
// A widget the user can reach (shown and enabled, inside shown and enabled panels); otherwise a
// failure naming the gesture is reported.
bool UsableByUser(const Widget* w, const char* gesture);
std::string Hex(uint32 value);
std::string Shown(const PMString& text);
bool ParseNumber(const std::string& text, uint32* value);

}  // namespace host::ui
