// Scrolling, mouse and wheel events, widget data and views made from view resources at run time:
// the panorama base, the scroll bar and its link to a panorama, the host's own event handler of a
// widget, the widget utilities, and the string and number data a widget can carry.
#include <algorithm>

#include "CPanorama.h"
#include "IControlView.h"
#include "IEventHandler.h"
#include "IPanelControlData.h"
#include "IScrollBarPanoramaSync.h"
#include "IColor.h"
#include "IIntData.h"
#include "IWidgetUtils.h"
#include "InterfacePtr.h"
#include "RsrcSpec.h"
#include "WidgetBaseIds.h"
#include "host/Failures.h"
#include "host/Session.h"
#include "../document/DocumentImpls.h"
#include "../ui/UIState.h"

namespace host::ui {
namespace {

// Holds a single number that reads as 0 until Set replaces it.
class IntDataImpl : public CPMUnknown<IIntData> {
 public:
  using CPMUnknown::CPMUnknown;
  void Set(int32 value) override { fValue = value; }
  int32 GetInt() const override { return fValue; }

 private:
  int32 fValue = 0;
};

// The host's own handling of a widget's mouse events: it takes clicks, double clicks and drags (a
// plug-in's handler forwards to it), not wheel turns, and remembers what it was given.
class DefaultEventHandlerImpl : public CPMUnknown<IEventHandler> {
 public:
  using CPMUnknown::CPMUnknown;
  bool16 LButtonDn(IEvent*) override { return Record("LButtonDn", kTrue); }
  bool16 RButtonDn(IEvent*) override { return Record("RButtonDn", kTrue); }
  bool16 RButtonUp(IEvent*) override { return Record("RButtonUp", kTrue); }
  bool16 ButtonDblClk(IEvent*) override { return Record("ButtonDblClk", kTrue); }
  bool16 MouseDrag(IEvent*) override { return Record("MouseDrag", kTrue); }
  // Declining the wheel lets Dispatch carry the turn on to the handlers of the parent widgets,
  // whereas the other gestures stop at this handler.
  bool16 MouseWheel(IEvent*) override { return Record("MouseWheel", kFalse); }

 private:
  // Notes the call on the widget this interface belongs to and hands back the given answer
  // unchanged. Without a widget nothing is noted, but the answer stays the same.
  bool16 Record(const char* call, bool16 handled) {
    if (Widget* w = WidgetOf(this)) w->defaultHandlerCalls.push_back(call);
    return handled;
  }
};

class WidgetUtilsImpl : public CPMUnknown<IWidgetUtils> {
 public:
  using CPMUnknown::CPMUnknown;
  // Searches the widget of from and what lies in it, then does the same from each parent outwards,
  // so the match nearest to the starting point wins. The caller gets a reference of its own and
  // must release it. The result is null when from has no widget or no match turns up.
  IControlView* QueryRelatedWidget(const IPMUnknown* from, const WidgetID& id) override {
    for (Widget* w = WidgetOf(from); w; w = w->parent) {
      if (Widget* found = FindIn(w, id, 9999)) {
        // The first match ends the search even when it has no view; the result is then null and no
        // outer widget is tried.
        IControlView* view = ViewOf(found);
        if (view) view->AddRef();
        return view;
      }
    }
    return nullptr;
  }
};

class ScrollBarPanoramaSyncImpl : public CPMUnknown<IScrollBarPanoramaSync> {
 public:
  using CPMUnknown::CPMUnknown;
  // The link must go with this object, or scrollLinks would keep an entry that names a destroyed
  // one.
  ~ScrollBarPanoramaSyncImpl() override { Forget(); }
  // Replaces this object's earlier link, so it has one at most. The first and last views are
  // ignored. If the bar or the panorama is missing, the old link is still gone and no new one is
  // made.
  void Connect(IControlView*, IControlView* verticalBar, IPanorama* panorama, IControlView*) override {
    Forget();
    UIState* state = State();
    Widget* bar = WidgetOf(verticalBar);
    if (state && bar && panorama) state->scrollLinks.push_back({this, bar, panorama});
  }

 private:
  void Forget() {
    // With no UI state there is no list to clean, so the destructor can also run when State gives
    // null.
    if (UIState* state = State()) {
      auto& links = state->scrollLinks;
      links.erase(std::remove_if(links.begin(), links.end(), [this](const UIState::ScrollLink& l) { return l.link == this; }),
                  links.end());
    }
  }
};

// Returns the earliest link made for the bar when several name it. The pointer leads into the
// scrollLinks vector, so it must not be kept across a Connect or the end of a link.
const UIState::ScrollLink* LinkOf(const Widget* bar) {
  UIState* state = State();
  if (!state || !bar) return nullptr;
  for (const auto& link : state->scrollLinks)
    if (link.bar == bar) return &link;
  return nullptr;
}

IPanorama* PanoramaOf(const Widget* bar) {
  const UIState::ScrollLink* link = LinkOf(bar);
  return link ? static_cast<IPanorama*>(link->panorama) : nullptr;
}

// Offers the event to the handlers from the widget outwards until one handles it.
template <class Call>
bool Dispatch(IControlView* view, const char* gesture, Call call, bool shift, int32 wheel) {
  Widget* w = WidgetOf(view);
  if (!w) {
    ReportFailure(std::string("the user cannot ") + gesture + " a widget that is not there");
    return false;
  }
  // The check is made once, on the widget the gesture is aimed at, and not again for the parents
  // that are offered the event.
  if (!UsableByUser(w, gesture)) return false;
  // The same event goes to each handler in turn, with the point (0, 0) whatever the widget, so a
  // handler cannot tell from it where the gesture landed.
  IEvent event(PMPoint(0.0, 0.0), shift ? kTrue : kFalse, wheel);
  for (Widget* at = w; at; at = at->parent) {
    auto* handler = static_cast<IEventHandler*>(Peek(at, kEventHandlerIID));
    // Widgets without a handler are passed over; a handler that declines leaves the event to the
    // next parent.
    if (handler && call(handler, &event)) return true;
  }
  return false;
}

}  // namespace

// True means that the resize was asked for, not that the view took exactly these dimensions.
bool ResizeWidget(IControlView* view, const PMPoint& dimensions) {
  Widget* w = WidgetOf(view);
  if (!w) {
    ReportFailure("the user cannot resize a widget that is not there");
    return false;
  }
  if (!UsableByUser(w, "resize")) return false;
  // A panel's view holds it at the size it can take.
  view->Resize(view->ConstrainDimensions(dimensions), kTrue);
  return true;
}

// Sends only the press: a right click calls RButtonDn and no RButtonUp. The result is false when
// no handler on the way outwards took it.
bool ClickWidget(IControlView* view, bool rightButton, bool shiftKey) {
  return Dispatch(
      view, rightButton ? "right-click" : "click",
      [rightButton](IEventHandler* h, IEvent* e) { return (rightButton ? h->RButtonDn(e) : h->LButtonDn(e)) != kFalse; },
      shiftKey, 0);
}

// Calls ButtonDblClk alone, without a LButtonDn before it.
bool DoubleClickWidget(IControlView* view) {
  return Dispatch(view, "double-click", [](IEventHandler* h, IEvent* e) { return h->ButtonDblClk(e) != kFalse; },
                  false, 0);
}

bool DragMouse(IControlView* view) {
  return Dispatch(view, "drag", [](IEventHandler* h, IEvent* e) { return h->MouseDrag(e) != kFalse; }, false, 0);
}

bool TurnWheel(IControlView* view, int32 wheelDeltaY, bool shiftKey) {
  return Dispatch(view, "turn the wheel over", [](IEventHandler* h, IEvent* e) { return h->MouseWheel(e) != kFalse; },
                  shiftKey, wheelDeltaY);
}

std::vector<std::string> DefaultHandlerCalls(const IPMUnknown* widget) {
  Widget* w = WidgetOf(widget);
  return w ? w->defaultHandlerCalls : std::vector<std::string>();
}

int32 ScrollBarValue(IControlView* scrollBar) {
  IPanorama* panorama = PanoramaOf(WidgetOf(scrollBar));
  // The panorama's offset falls as the content scrolls down, so the sign is turned: an offset of
  // -30 gives the bar value 30. The cast drops a fraction, and a bar without a link reads 0.
  return panorama ? static_cast<int32>(-double(panorama->GetScrollOffset_neg().Y())) : 0;
}

int32 ScrollBarMaximum(IControlView* scrollBar) {
  IPanorama* panorama = PanoramaOf(WidgetOf(scrollBar));
  if (!panorama) return 0;
  // What can be scrolled is the part of the content below one view height: a bottom of 500 and a
  // height of 200 give 300. Content that fits gives 0, not a negative maximum.
  const double below = double(panorama->GetBounds().Bottom()) - double(panorama->GetViewSize().Y());
  return below > 0 ? static_cast<int32>(below) : 0;
}

bool MoveScrollBar(IControlView* scrollBar, int32 value) {
  Widget* bar = WidgetOf(scrollBar);
  IPanorama* panorama = PanoramaOf(bar);
  if (!panorama) {
    ReportFailure("the user cannot move a scroll bar that scrolls nothing");
    return false;
  }
  if (!UsableByUser(bar, "move")) return false;
  // ScrollBy takes a distance, so the current value is subtracted first: going to 50 from 30
  // passes 20. The value is not checked against ScrollBarMaximum here; the panorama's own
  // constraints decide where it ends up, and the result is true either way.
  panorama->ScrollBy(PMPoint(0.0, value - ScrollBarValue(scrollBar)), kTrue);
  return true;
}

void RegisterViewingImplementations(ObjectModel& model) {
  RegisterHostImpl<IntDataImpl>(model, kIntDataImpl);
  RegisterHostImpl<DefaultEventHandlerImpl>(model, kDefaultEventHandlerImpl);
  RegisterHostImpl<WidgetUtilsImpl>(model, kWidgetUtilsImpl);
  RegisterHostImpl<ScrollBarPanoramaSyncImpl>(model, kScrollBarPanoramaSyncImpl);
  model.DefineClass({kScrollBarWidgetBoss,
                     kInvalidClass,
                     {{kControlViewIID, kControlViewWidgetImpl}, {kWidgetParentIID, kWidgetParentImpl}, {kSubjectIID, kSubjectImpl}}});
  model.DefineClass({kScrollBarPanoramaSyncBoss, kInvalidClass, {{kScrollBarPanoramaSyncIID, kScrollBarPanoramaSyncImpl}}});
  // The bosses from here on are only extended, not defined, by this function.
  model.AddInterfaces(kUtilsBoss, {{kWidgetUtilsIID, kWidgetUtilsImpl}});
  // A panel widget carries a string (a cell's item id), a picture a reload flag; the data
  // interfaces are those of the commands' data.
  model.AddInterfaces(kPanelWidgetBoss, {{kWidgetStringDataIID, ImplementationID(doc::kStringDataImpl)}});
  model.AddInterfaces(kPictureWidgetBoss, {{kBoolDataIID, ImplementationID(doc::kBoolDataImpl)}});
}

}  // namespace host::ui

// ---- The panorama base -------------------------------------------------------------------------

PMRect CPanorama::GetBounds() const {
  // The base takes the view's own frame as the content, so a panorama whose content is larger than
  // its view has to supply bounds of its own. Without a view the rectangle is a default one.
  InterfacePtr<IControlView> view(this, kControlViewIID);
  return view ? view->GetFrame() : PMRect();
}

PMPoint CPanorama::GetViewSize() const {
  InterfacePtr<IControlView> view(this, kControlViewIID);
  if (!view) return PMPoint();
  // Only the extent counts, not the position: a frame from (10, 20) to (110, 220) gives 100 by
  // 200.
  const PMRect frame = view->GetFrame();
  return PMPoint(frame.Width(), frame.Height());
}

// The step is constrained first and the resulting position again. The step is subtracted because
// the offset is kept negative: from -30, a step of 20 leads to -50 unless a constraint changes it.
void CPanorama::ScrollBy(const PMPoint& delta, bool16 redraw) {
  const PMPoint step = ConstrainScrollDelta(delta);
  fOffset = ConstrainScrollPosition(fOffset - step);
  Moved(redraw);
}

// Takes the position in the negative form of fOffset, so a y of -50 corresponds to the scroll bar
// value 50.
void CPanorama::ScrollTo_neg(const PMPoint& position, bool16 redraw) {
  fOffset = ConstrainScrollPosition(position);
  Moved(redraw);
}

// Called after fOffset is set, so that a redraw finds the new offset. With redraw false the view
// is not invalidated, and the caller has to see to that.
void CPanorama::Moved(bool16 redraw) {
  if (!redraw) return;
  InterfacePtr<IControlView> view(this, kControlViewIID);
  if (view) view->Invalidate();
}

// ---- Views made from view resources ------------------------------------------------------------

IPMUnknown* CreateObject(IDataBase*, const RsrcSpec& rsrc, PMIID interfaceID) {
  using namespace host::ui;
  UIState* state = State();
  // Only view resources can be made here, and only while there is a UI state to keep them.
  if (!state || rsrc.GetType() != kViewRsrcType) return nullptr;
  const host::ViewResource* resource =
      host::FindViewResource(rsrc.GetPluginID(), ViewID(static_cast<uint32>(rsrc.GetID())));
  if (!resource) return nullptr;
  std::unique_ptr<ViewInstance> view = BuildView(*resource, nullptr, nullptr);
  if (!view || !view->Root()) return nullptr;
  // The reference from QueryInterface passes to the caller. If the root lacks the interface, the
  // view just built is destroyed on return.
  IPMUnknown* result = view->Root()->boss->QueryInterface(interfaceID);
  if (!result) return nullptr;
  // The state takes over the view, since the local pointer would otherwise destroy the widgets
  // behind the returned interface on return.
  state->looseViews.push_back(std::move(view));
  return result;
}
