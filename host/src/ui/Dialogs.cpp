// Dialogs and panels: the dialog manager, dialogs and their modal loop with the scripted user,
// the panel manager, the base classes of dialog controllers and observers, the folder chooser,
// the wait cursor, and the user's gestures on widgets.
#include <sstream>

#include "AcquireWaitCursor.h"
#include "CDialogController.h"
#include "CDialogObserver.h"
#include "CPMUnknown.h"
#include "IControlView.h"
#include "IDialog.h"
#include "IDialogMgr.h"
#include "IDropDownListController.h"
#include "IPanelControlData.h"
#include "IPanelMgr.h"
#include "ISession.h"
#include "IStringListControlData.h"
#include "ISubject.h"
#include "ITextControlData.h"
#include "ITextValue.h"
#include "ITreeViewController.h"
#include "SDKFolderChooser.h"
#include "UIState.h"
#include "host/Failures.h"
#include "host/Journal.h"
#include "host/ScriptedUser.h"
#include "host/Session.h"

namespace host::ui {

// The view was built around the boss, so it ends first, while the boss still exists.
DialogInstance::~DialogInstance() {
  view.reset();
  if (boss) boss->Discard();
}

// Compares bosses, not interface pointers, so the IDialog and the IWindow of one dialog both lead
// to the same instance. Null without UI state, without a boss, or when the boss belongs to no
// dialog.
DialogInstance* DialogOf(const IPMUnknown* anyInterface) {
  UIState* state = State();
  Boss* boss = BossOf(anyInterface);
  if (!state || !boss) return nullptr;
  for (auto& dialog : state->dialogs)
    if (dialog->boss == boss) return dialog.get();
  return nullptr;
}

namespace {

IActiveContext* Context() {
  ISession* session = GetExecutionContextSession();
  return session ? session->GetActiveContext() : nullptr;
}

void AddDialogEntry(const DialogInstance& dialog, const std::string& what, std::string text,
                    std::vector<std::string> details = {}) {
  JournalEntry entry;
  entry.kind = JournalKind::kDialog;
  entry.what = what;
  entry.id = dialog.view ? dialog.view->resource.id.Get() : 0;
  entry.text = std::move(text);
  entry.details = std::move(details);
  GetJournal().Add(std::move(entry));
}

std::string Joined(const K2Vector<PMString>& list) {
  std::string out = "[";
  // A bar goes before each entry but the first: entries a and b give [a|b], an empty list gives
  // [].
  for (size_t i = 0; i < list.size(); ++i) out += (i ? "|" : "") + list[i].GetUTF8String();
  return out + "]";
}

// The fields as the dialog shows them when it opens.
std::vector<std::string> Presets(const ViewInstance& view) {
  std::vector<std::string> details;
  for (size_t i = 1; i < view.widgets.size(); ++i) {
    const Widget& w = *view.widgets[i];
    const std::string id = Hex(w.id.Get());
    // Tested before the kind, so the text of a secret edit field never reaches the branch below
    // that writes it out. The entry tells only whether the field is empty.
    if (w.secret) {
      details.push_back(id + (w.text.IsEmpty() ? " \"\"" : " (hidden)"));
    } else if (w.kind == "statictext" || w.kind == "edittext" || w.kind == "number") {
      // An empty static text is left out, while an empty edit or number field is listed with empty
      // quotes, since it is a field the user could fill.
      if (!w.text.IsEmpty() || w.kind != "statictext") details.push_back(id + " \"" + w.text.GetUTF8String() + "\"");
    } else if (w.kind == "checkbox") {
      // The box's label follows its state, as the dialog shows it beside the box.
      details.push_back(id + " state " + std::to_string(w.state) +
                        (w.text.IsEmpty() ? std::string() : " \"" + w.text.GetUTF8String() + "\""));
    } else if (w.kind == "dropdown") {
      details.push_back(id + " " + Joined(w.entries) + " selected " + std::to_string(w.selected));
    } else if (w.kind == "treeview" && !w.stringList.empty()) {
      details.push_back(id + " " + Joined(w.stringList));
    }
  }
  return details;
}

// A user's answer as the journal keeps it: text typed into a secret field is not written down.
std::string AnswerAsJournalled(const ViewInstance& view, const std::string& answer) {
  std::istringstream in(answer);
  std::string verb, id;
  in >> verb >> id;
  uint32 number = 0;
  // For a secret widget N, "set N abc" is kept as "set N (hidden)". Answers with other verbs carry
  // no typed text and are kept as they came.
  if (verb != "set" || !ParseNumber(id, &number)) return answer;
  for (size_t i = 1; i < view.widgets.size(); ++i)
    if (view.widgets[i]->secret && view.widgets[i]->id.Get() == number) return verb + " " + id + " (hidden)";
  return answer;
}

// A dialog's interface leads to the root of its view. Anything else is taken as a widget and is
// itself the root, so a search can begin at a panel or at a widget inside one.
Widget* RootOf(const IPMUnknown* panelOrDialog) {
  if (DialogInstance* dialog = DialogOf(panelOrDialog)) return dialog->view ? dialog->view->Root() : nullptr;
  return WidgetOf(panelOrDialog);
}

// The pointer is borrowed: callers use it at once and do not release it. It is null when the
// dialog has no view or its root has no controller.
IDialogController* ControllerOf(const DialogInstance& dialog) {
  return static_cast<IDialogController*>(Peek(dialog.view ? dialog.view->Root() : nullptr, kDialogControllerIID));
}

// OkDialog, CancelDialog and IDialog::Close all end here, and how tells the journal which of them
// it was. A call on a closed dialog does nothing. The controller's DialogClosing runs while the
// view is still shown and the fields can still be read.
void CloseDialog(DialogInstance& dialog, const char* how) {
  if (!dialog.open) return;
  if (IDialogController* controller = ControllerOf(dialog)) controller->DialogClosing();
  HideView(dialog.view.get());
  dialog.open = false;
  if (UIState* state = State()) {
    auto& open = state->openDialogs;
    for (auto it = open.begin(); it != open.end(); ++it)
      if (*it == &dialog) {
        // The erase makes the iterator invalid, so the loop has to stop right after it.
        open.erase(it);
        break;
      }
  }
  AddDialogEntry(dialog, "close", Shown(dialog.title), {how});
}

// The order is validate, apply, close. Validation answers kDefaultWidgetId when nothing is wrong;
// another id names the field at fault, which gets the focus, and the dialog stays open with
// nothing applied, so WaitForDialog takes another answer. Without a controller the dialog simply
// closes.
void OkDialog(DialogInstance& dialog) {
  IDialogController* controller = ControllerOf(dialog);
  if (controller) {
    const WidgetID invalid = controller->ValidateDialogFields(Context());
    if (invalid != kDefaultWidgetId) {
      dialog.focus = invalid;
      AddDialogEntry(dialog, "kept open", Shown(dialog.title), {"focus " + Hex(invalid.Get())});
      return;
    }
    controller->ApplyDialogFields(Context(), kOKButtonWidgetID);
  }
  CloseDialog(dialog, "ok");
}

// An open dialog's controller gets two calls, CancelDialog here and then DialogClosing from
// CloseDialog. ApplyDialogFields is not called on this way out.
void CancelDialog(DialogInstance& dialog) {
  if (IDialogController* controller = ControllerOf(dialog)) controller->CancelDialog();
  CloseDialog(dialog, "cancel");
}

class DialogImpl : public CPMUnknown<IDialog> {
 public:
  using CPMUnknown::CPMUnknown;
  void Open() override {
    DialogInstance* dialog = DialogOf(this);
    UIState* state = State();
    // Opening an open dialog does nothing: it would otherwise stand twice in openDialogs, and
    // InitializeDialogFields would overwrite what the user has entered.
    if (!dialog || !state || dialog->open || !dialog->view) return;
    dialog->open = true;
    state->openDialogs.push_back(dialog);
    // The fields are filled before the view is shown and before Presets reads them, so the
    // journal's open entry holds the values the controller has just set.
    if (IDialogController* controller = ControllerOf(*dialog)) controller->InitializeDialogFields(Context());
    ShowView(dialog->view.get());
    LayoutTrees(dialog->view.get());
    AddDialogEntry(*dialog, "open", dialog->title.GetUTF8String(), Presets(*dialog->view));
  }
  // The modal loop: it blocks the caller and feeds the dialog one scripted answer at a time until
  // open turns false. That happens through ok with valid fields, cancel, a missing answer, or an
  // action that leads to Close being called. A dialog that is not open returns at once.
  void WaitForDialog() override {
    DialogInstance* dialog = DialogOf(this);
    if (!dialog) return;
    // Built once before the loop, so a title changed while the dialog is open does not show in the
    // later questions.
    const std::string asked =
        "dialog " + std::to_string(dialog->view->resource.id.Get()) + " \"" + Shown(dialog->title) + "\"";
    while (dialog->open) {
      // The last action may have expanded a node or changed a root, so the rows are brought up to
      // date before the user is asked again.
      LayoutTrees(dialog->view.get());
      std::optional<std::string> answer = TakeAnswer("dialog", asked);
      if (!answer) {  // reported; the dialog goes as if cancelled, never as if confirmed
        CancelDialog(*dialog);
        break;
      }
      // Recorded before it is carried out, so the user's entry stands ahead of the entries it
      // causes, such as "kept open" or "close".
      AddDialogEntry(*dialog, "user", AnswerAsJournalled(*dialog->view, *answer));
      if (*answer == "ok") OkDialog(*dialog);
      else if (*answer == "cancel") CancelDialog(*dialog);
      else PerformAction(this, *answer);
    }
  }
  void Close() override {
    if (DialogInstance* dialog = DialogOf(this)) CloseDialog(*dialog, "closed");
  }
  bool16 IsOpen() const override {
    DialogInstance* dialog = DialogOf(this);
    return dialog && dialog->open ? kTrue : kFalse;
  }
  IControlView* GetDialogPanel() const override {
    DialogInstance* dialog = DialogOf(this);
    return dialog && dialog->view ? ViewOf(dialog->view->Root()) : nullptr;
  }
};

class WindowImpl : public CPMUnknown<IWindow> {
 public:
  using CPMUnknown::CPMUnknown;
  void SetTitle(const PMString& title) override {
    if (DialogInstance* dialog = DialogOf(this)) dialog->title = title;
  }
  PMString GetTitle() const override {
    DialogInstance* dialog = DialogOf(this);
    return dialog ? dialog->title : PMString();
  }
  // Only stores the id. OkDialog overwrites it with the faulty field's id when validation fails.
  void SetFocusWidget(const WidgetID& id) override {
    if (DialogInstance* dialog = DialogOf(this)) dialog->focus = id;
  }
  WidgetID GetFocusWidget() const override {
    DialogInstance* dialog = DialogOf(this);
    return dialog ? dialog->focus : kInvalidWidgetID;
  }
};

// Lets go of the dialogs that are closed and that nobody holds any more, with their views. A
// plug-in makes a dialog each time it shows one, so a long session would otherwise keep every
// dialog it ever showed. They are taken out of the list before they end: what ends with them may
// look for a dialog.
void DropClosedDialogs(UIState& state) {
  std::vector<std::unique_ptr<DialogInstance>> ended;
  auto& dialogs = state.dialogs;
  // Packs the dialogs that stay towards the front in their old order: with A, B and C where B has
  // ended, A stays at 0, C moves to 1 and the list shrinks to 2. While kept equals i, a unique_ptr
  // is moved onto itself, which leaves it as it was.
  size_t kept = 0;
  for (size_t i = 0; i < dialogs.size(); ++i) {
    // A dialog that was made but not opened yet counts as closed too; the reference its maker
    // holds is what keeps it.
    if (!dialogs[i]->open && (!dialogs[i]->boss || dialogs[i]->boss->GetRefCount() == 0))
      ended.push_back(std::move(dialogs[i]));
    else
      dialogs[kept++] = std::move(dialogs[i]);
  }
  // This cuts off only emptied pointers. The ended dialogs are destroyed when the local vector
  // goes out of scope, after the list is whole again.
  dialogs.resize(kept);
}

class DialogMgrImpl : public CPMUnknown<IDialogMgr> {
 public:
  using CPMUnknown::CPMUnknown;
  // Makes a dialog that is not yet open; Open fills and shows it. The state owns the instance, and
  // the caller gets a reference to its boss, which keeps DropClosedDialogs from taking it. The
  // answer is null for another resource type, an unknown resource or a view that cannot be built.
  IDialog* CreateNewDialog(const RsrcSpec& rsrc, IDialog::DialogType) override {
    UIState* state = State();
    ObjectModel* model = CurrentObjectModel();
    if (!state || !model || rsrc.GetType() != kViewRsrcType) return nullptr;
    DropClosedDialogs(*state);
    const ViewResource* resource = FindViewResource(rsrc.GetPluginID(), ViewID(static_cast<uint32>(rsrc.GetID())));
    if (!resource) return nullptr;
    auto dialog = std::make_unique<DialogInstance>();
    // The boss comes before the view because BuildView needs it. If the view fails, the local
    // unique_ptr ends the dialog, and its destructor discards the boss.
    dialog->boss = model->NewOwnedBoss(kDialogBoss);
    dialog->view = BuildView(*resource, nullptr, dialog->boss);
    if (!dialog->view) return nullptr;
    dialog->title = PMString(resource->title.c_str());
    // Asked for before the move below, after which the local pointer is null.
    IDialog* result = static_cast<IDialog*>(dialog->boss->QueryInterface(kDialogIID));
    state->dialogs.push_back(std::move(dialog));
    return result;
  }
};

// Panels are built at first use and then kept, so the same id leads to the same instance from then
// on. A new one comes from a palette resource with that widget id and starts hidden. A failed
// build is not stored, so the next call tries again.
PanelInstance* FindPanel(WidgetID id) {
  UIState* state = State();
  if (!state) return nullptr;
  auto it = state->panels.find(id);
  if (it != state->panels.end()) return it->second.get();
  for (auto& entry : state->views) {
    const ViewResource& resource = entry.second;
    if (resource.kind != "palette" || resource.widgetID != id) continue;
    auto panel = std::make_unique<PanelInstance>();
    panel->view = BuildView(resource, nullptr, nullptr);
    if (!panel->view) return nullptr;
    panel->view->Root()->visible = false;
    // Taken before ownership goes to the map. The panel lives on the heap, so this address holds
    // however the map changes, as long as the entry stays.
    PanelInstance* made = panel.get();
    state->panels[id] = std::move(panel);
    return made;
  }
  return nullptr;
}

// Each method goes through FindPanel, so even asking whether a panel is shown may build it, though
// it does not show it.
class PanelMgrImpl : public CPMUnknown<IPanelMgr> {
 public:
  using CPMUnknown::CPMUnknown;
  IControlView* GetPanelFromWidgetID(const WidgetID& id) const override {
    PanelInstance* panel = FindPanel(id);
    return panel ? ViewOf(panel->view->Root()) : nullptr;
  }
  void ShowPanelByWidgetID(const WidgetID& id) override {
    PanelInstance* panel = FindPanel(id);
    if (!panel || panel->view->shown) return;
    // Two flags change together here and in the hide methods: Usable reads the root's visible
    // flag, while the guards of this class read the view's shown flag.
    panel->view->Root()->visible = true;
    ShowView(panel->view.get());
    LayoutTrees(panel->view.get());
  }
  void HidePanelByWidgetID(const WidgetID& id) override {
    PanelInstance* panel = FindPanel(id);
    if (!panel || !panel->view->shown) return;
    panel->view->Root()->visible = false;
    HideView(panel->view.get());
  }
  bool16 IsPanelWithWidgetIDShown(const WidgetID& id) const override {
    PanelInstance* panel = FindPanel(id);
    return panel && panel->view->shown ? kTrue : kFalse;
  }
};

}  // namespace

// Goes over the panels that have been built and builds none. They stay in the map, so a later
// showing brings back the same widgets with their contents.
void HideAllPanels() {
  UIState* state = State();
  if (!state) return;
  for (auto& entry : state->panels) {
    if (!entry.second->view->shown) continue;
    entry.second->view->Root()->visible = false;
    HideView(entry.second->view.get());
  }
}

namespace {

// Only goes up, while gWaitCursorDepth goes down again as the cursor objects end. Two nested
// objects leave this 2 higher and the depth where it was.
int32 gWaitCursorAcquisitions = 0;
int32 gWaitCursorDepth = 0;

// Turns the id text of an action into a widget. A bad id and an unknown widget are both reported
// here with the whole action, so PerformAction has only to return on null.
Widget* FindForUser(const IPMUnknown* panelOrDialog, const std::string& idText, const std::string& action) {
  uint32 number = 0;
  if (!ParseNumber(idText, &number)) {
    ReportFailure("user action \"" + action + "\": \"" + idText + "\" is no widget id");
    return nullptr;
  }
  Widget* root = RootOf(panelOrDialog);
  // Widgets inside tree rows exist only after a layout, so pending layouts are done before the
  // search.
  if (root && root->view) LayoutTrees(root->view);
  Widget* widget = FindIn(root, WidgetID(number), 9999);
  if (!widget) ReportFailure("user action \"" + action + "\": no widget " + Hex(number));
  return widget;
}

// A user reaches only widgets that are shown and enabled, of the kind the gesture needs.
bool Usable(const Widget* w, std::initializer_list<const char*> kinds, const char* gesture) {
  // Null is turned down without a report, because the gesture functions have already reported it
  // in their own words.
  if (!w) return false;
  bool kindOk = false;
  for (const char* kind : kinds) kindOk = kindOk || w->kind == kind;
  // Holds the first fault found, in the order kind, disabled, hidden, ancestors; an empty string
  // means the widget can be used.
  std::string fault;
  if (!kindOk) fault = "is a " + w->kind;
  else if (!w->enabled) fault = "is disabled";
  else if (!w->visible) fault = "is hidden";
  // The widget's own flags are not enough: a visible button in a hidden panel is still out of the
  // user's reach, so its parents are tested up to the top.
  for (const Widget* p = w->parent; fault.empty() && p; p = p->parent)
    if (!p->visible || !p->enabled) fault = "is inside a hidden or disabled panel";
  if (fault.empty()) return true;
  ReportFailure(std::string("the user cannot ") + gesture + " widget " + Hex(w->id.Get()) + ": it " + fault);
  return false;
}

}  // namespace

// Passes the widget's own kind as the one allowed, so the kind test cannot fail and only the
// enabled and visible flags decide. A null widget gives false with no report.
bool UsableByUser(const Widget* w, const char* gesture) { return w && Usable(w, {w->kind.c_str()}, gesture); }

void RegisterDialogImplementations(ObjectModel& model) {
  RegisterHostImpl<DialogImpl>(model, kDialogImpl);
  RegisterHostImpl<WindowImpl>(model, kWindowImpl);
  RegisterHostImpl<DialogMgrImpl>(model, kDialogMgrImpl);
  RegisterHostImpl<PanelMgrImpl>(model, kPanelMgrImpl);
  RegisterHostImpl<CDialogController>(model, kDialogControllerImpl);
  RegisterHostImpl<CDialogObserver>(model, kDialogObserverImpl);
}

// ---- What a user does -------------------------------------------------------------------------

bool PressButton(IControlView* view) {
  Widget* w = WidgetOf(view);
  if (!w) ReportFailure("the user cannot press a widget that is not there");
  // A null widget, reported just above, is turned down here as well. The other gestures use the
  // same two steps.
  if (!Usable(w, {"button"}, "press")) return false;
  // One press is announced under two protocols, so that an observer attached with either of them
  // hears of it. The button itself keeps no state from the press.
  Notify(w, kTrueStateMessage, kTriStateControlDataIID);
  Notify(w, kTrueStateMessage, kBooleanControlDataIID);
  return true;
}

bool TypeText(IControlView* view, const PMString& text) {
  Widget* w = WidgetOf(view);
  if (!w) ReportFailure("the user cannot type into a widget that is not there");
  if (!Usable(w, {"edittext", "number"}, "type into")) return false;
  PMString typed = text;
  // Typed text is literal and must not be looked up for translation. The flag is set on a copy, so
  // the caller's string stays as it was.
  typed.SetTranslatable(kFalse);
  auto* data = static_cast<ITextControlData*>(Peek(w, kTextControlDataIID));
  if (!data) return false;
  // The two flags ask for a redraw and for a notification, so a dialog's observers react as they
  // do to a change made by hand. The gestures below pass them too.
  data->SetString(typed, kTrue, kTrue);
  return true;
}

bool SetCheckBox(IControlView* view, int32 state) {
  Widget* w = WidgetOf(view);
  if (!w) ReportFailure("the user cannot click a widget that is not there");
  if (!Usable(w, {"checkbox"}, "click")) return false;
  auto* data = static_cast<ITriStateControlData*>(Peek(w, kTriStateControlDataIID));
  // Checked before the cast, so that no value outside the three states becomes a TriState.
  // PerformAction sends 0 for off, 1 for mixed and 2 for on.
  if (!data || state < 0 || state > 2) return false;
  data->SetState(static_cast<ITriStateControlData::TriState>(state), kTrue, kTrue);
  return true;
}

bool ChooseEntry(IControlView* view, int32 index) {
  Widget* w = WidgetOf(view);
  if (!w) ReportFailure("the user cannot choose in a widget that is not there");
  if (!Usable(w, {"dropdown"}, "choose in")) return false;
  // Valid numbers run from 0 to the length less one: of 3 entries the last is 2, and 3 is
  // reported. In an empty list no number is valid.
  if (index < 0 || index >= w->entries.Length()) {
    ReportFailure("the user cannot choose entry " + std::to_string(index) + " of drop-down " + Hex(w->id.Get()) +
                  ", which has " + std::to_string(w->entries.Length()));
    return false;
  }
  auto* data = static_cast<IDropDownListController*>(Peek(w, kDropDownListControllerIID));
  if (!data) return false;
  data->Select(index, kTrue, kTrue);
  return true;
}

bool SelectTreeRow(IControlView* view, int32 row) {
  Widget* w = WidgetOf(view);
  if (!w) ReportFailure("the user cannot select in a widget that is not there");
  if (!Usable(w, {"treeview"}, "select in")) return false;
  // Laid out first, so that row counts the rows as the tree shows them now and not as they were
  // before a node was expanded.
  LayoutTree(w);
  auto* controller = static_cast<ITreeViewController*>(Peek(w, kTreeViewControllerIID));
  if (!controller) return false;
  // A negative row means no row at all; PerformAction sends -1 for "select" with "none". It is
  // dealt with before the upper bound, so it works in an empty tree too.
  if (row < 0) {
    controller->DeselectAll(kTrue, kTrue);
    return true;
  }
  if (row >= static_cast<int32>(w->tree->rows.size())) {
    ReportFailure("the user cannot select row " + std::to_string(row) + " of tree " + Hex(w->id.Get()) +
                  ", which shows " + std::to_string(w->tree->rows.size()));
    return false;
  }
  // The row number is turned into its node here. Selection is kept by node, so it holds when a
  // later layout moves the row.
  controller->Select(w->tree->rows[static_cast<size_t>(row)].node, kTrue, kTrue);
  return true;
}

std::string WidgetNumber(WidgetID widget) { return Hex(widget.Get()); }

// Puts an action together in the form PerformAction takes apart: verb, id and rest with one blank
// between them. With an empty rest there is no blank at the end.
std::string DialogAction(const std::string& verb, WidgetID widget, const std::string& rest) {
  return verb + " " + WidgetNumber(widget) + (rest.empty() ? std::string() : " " + rest);
}

// Carries out one line of the user's script and tells whether it worked. After the verb and the
// id, the rest is free text for set, on, off or mixed for check, an entry number for choose, and a
// row number or none for select. The verb is tested before the widget is looked up, so an unknown
// verb is reported as such.
bool PerformAction(const IPMUnknown* panelOrDialog, const std::string& action) {
  std::istringstream in(action);
  std::string verb, id;
  in >> verb >> id;
  std::string rest;
  std::getline(in, rest);
  // Takes away only the one blank that ends the id. Further blanks belong to the text: with two
  // blanks after the id, "set N  a" types " a".
  if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
  if (verb != "set" && verb != "press" && verb != "check" && verb != "choose" && verb != "select") {
    ReportFailure("user action \"" + action + "\" is none of set, press, check, choose, select");
    return false;
  }
  Widget* w = FindForUser(panelOrDialog, id, action);
  if (!w) return false;
  IControlView* view = ViewOf(w);
  if (verb == "press") return PressButton(view);
  if (verb == "set") return TypeText(view, PMString(rest));
  if (verb == "check") {
    // The value -1 marks a word that is none of the three and is reported below, so it never
    // reaches SetCheckBox.
    const int32 state = rest == "on" ? 2 : rest == "mixed" ? 1 : rest == "off" ? 0 : -1;
    if (state < 0) {
      ReportFailure("user action \"" + action + "\": a check box is on, off or mixed");
      return false;
    }
    return SetCheckBox(view, state);
  }
  // The word none is no number, so it has to be caught before the rest is parsed.
  if (verb == "select" && rest == "none") return SelectTreeRow(view, -1);
  uint32 index = 0;
  if (!ParseNumber(rest, &index)) {
    ReportFailure("user action \"" + action + "\": \"" + rest + "\" is no number");
    return false;
  }
  return verb == "choose" ? ChooseEntry(view, static_cast<int32>(index)) : SelectTreeRow(view, static_cast<int32>(index));
}

// ---- Finding and describing -------------------------------------------------------------------

IControlView* FindWidget(const IPMUnknown* panelOrDialog, WidgetID id) {
  Widget* root = RootOf(panelOrDialog);
  // Makes the rows that are still due, so that widgets inside them are found. A plain lookup can
  // therefore lead to calls on a tree's adapter.
  if (root && root->view) LayoutTrees(root->view);
  return ViewOf(FindIn(root, id, 9999));
}

std::vector<IDialog*> OpenDialogs() {
  std::vector<IDialog*> dialogs;
  if (UIState* state = State())
    for (DialogInstance* dialog : state->openDialogs) {
      IPMUnknown* d = dialog->boss->QueryInterface(kDialogIID);
      // The reference is given back at once, so the pointers in the result are borrowed: they hold
      // only as long as their dialogs do. The list runs from the dialog opened first to the one
      // opened last.
      if (d) d->Release();
      dialogs.push_back(static_cast<IDialog*>(d));
    }
  return dialogs;
}

IControlView* GetPanel(WidgetID panelWidgetId) {
  PanelInstance* panel = FindPanel(panelWidgetId);
  return panel ? ViewOf(panel->view->Root()) : nullptr;
}

namespace {
// A blank and the node's description; nothing for a node that describes itself as "".
std::string Described(const NodeID& node) {
  const std::string text = node.Get()->GetDescription().GetUTF8String();
  return text.empty() ? text : " " + text;
}

// Writes one line for the widget and then its children, each level two blanks further in, so a
// widget at level 2 starts after four blanks. Most parts appear only when they apply; a plain
// enabled widget shows just its id and kind.
void Describe(const Widget& w, int level, std::string& out) {
  out += std::string(static_cast<size_t>(level) * 2, ' ') + Hex(w.id.Get()) + " " + w.kind;
  if (w.rowNode.IsValid()) out += " row" + Described(w.rowNode);
  if (w.kind == "checkbox") out += " state " + std::to_string(w.state);
  if (w.rsrcID != 0) out += " icon " + std::to_string(w.rsrcID);
  if (w.kind == "dropdown") out += " " + Joined(w.entries) + " selected " + std::to_string(w.selected);
  // Left out for a drop-down, whose entries and selected index have already been written.
  if (!w.text.IsEmpty() && w.kind != "dropdown") out += " \"" + Shown(w.text) + "\"";
  if (w.tree) {
    if (!w.stringList.empty()) out += " list " + Joined(w.stringList);
    // Written for a tree even when nothing is selected, as "selected []".
    out += " selected [";
    for (size_t i = 0; i < w.tree->selected.size(); ++i) {
      const NodeID& node = w.tree->selected[i];
      out += (i ? "|" : "") + (node.IsValid() ? node.Get()->GetDescription().GetUTF8String() : std::string());
    }
    out += "]";
  }
  if (!w.enabled) out += " disabled";
  if (!w.visible) out += " hidden";
  if (w.hilited) out += " hilited";
  out += "\n";
  for (const Widget* child : w.children) Describe(*child, level + 1, out);
}
}  // namespace

std::string DescribeWidgetTree(const IPMUnknown* widget) {
  Widget* root = RootOf(widget);
  if (!root) return std::string();
  if (root->view) LayoutTrees(root->view);
  std::string out;
  Describe(*root, 0, out);
  return out;
}

int32 Invalidations(const IPMUnknown* widget) {
  Widget* w = WidgetOf(widget);
  return w ? w->invalidations : 0;
}

int32 WaitCursorAcquisitions() { return gWaitCursorAcquisitions; }
bool WaitCursorHeld() { return gWaitCursorDepth > 0; }

}  // namespace host::ui

// ---- Bases of dialog controllers and observers --------------------------------------------------

IPanelControlData* CDialogController::QueryIfNilElseAddRef(IPanelControlData* panel) const {
  // On both ways out the caller gets a reference to release: a given panel gains one, and a null
  // panel is replaced by the controller's own panel data, which may be null too.
  if (panel) {
    panel->AddRef();
    return panel;
  }
  return static_cast<IPanelControlData*>(QueryInterface(kPanelControlDataIID));
}

// The accessors below all reach their widget through here. The result carries a reference that the
// caller must release. Null means that the panel data, the widget or the interface on it was not
// found.
IPMUnknown* CDialogController::QueryWidgetInterface(const WidgetID& widgetId, PMIID interfaceID,
                                                    IPanelControlData* panel) const {
  IPanelControlData* data = QueryIfNilElseAddRef(panel);
  if (!data) return nullptr;
  IControlView* view = data->FindWidget(widgetId, 9999);
  IPMUnknown* result = view ? view->QueryInterface(interfaceID) : nullptr;
  // Gives back the reference from QueryIfNilElseAddRef whether or not the widget was found. The
  // view came from FindWidget, is only borrowed and is not released.
  data->Release();
  return result;
}

// Does nothing, and reports nothing, when the widget is missing or has no text interface. The
// state and value setters below behave alike.
void CDialogController::SetTextControlData(const WidgetID& widgetId, const PMString& text, IPanelControlData* panel,
                                           bool16 invalidate, bool16 notifyOfChange) {
  if (auto* data = static_cast<ITextControlData*>(QueryWidgetInterface(widgetId, kTextControlDataIID, panel))) {
    data->SetString(text, invalidate, notifyOfChange);
    data->Release();
  }
}

// A missing widget gives the same empty string as an empty field, so the result does not tell them
// apart.
PMString CDialogController::GetTextControlData(const WidgetID& widgetId, IPanelControlData* panel) {
  PMString text;
  if (auto* data = static_cast<ITextControlData*>(QueryWidgetInterface(widgetId, kTextControlDataIID, panel))) {
    text = data->GetString();
    data->Release();
  }
  return text;
}

// A bool16 knows only selected and unselected; another state has to go through the TriState
// overload, which also does the work for this one.
void CDialogController::SetTriStateControlData(const WidgetID& widgetId, bool16 selected, IPanelControlData* panel,
                                               bool16 invalidate, bool16 notifyOfChange) {
  SetTriStateControlData(widgetId, selected ? ITriStateControlData::kSelected : ITriStateControlData::kUnselected,
                         panel, invalidate, notifyOfChange);
}

void CDialogController::SetTriStateControlData(const WidgetID& widgetId, ITriStateControlData::TriState state,
                                               IPanelControlData* panel, bool16 invalidate, bool16 notifyOfChange) {
  if (auto* data = static_cast<ITriStateControlData*>(QueryWidgetInterface(widgetId, kTriStateControlDataIID, panel))) {
    data->SetState(state, invalidate, notifyOfChange);
    data->Release();
  }
}

ITriStateControlData::TriState CDialogController::GetTriStateControlData(const WidgetID& widgetId,
                                                                         IPanelControlData* panel) {
  // The answer for a widget that is missing or has no state.
  ITriStateControlData::TriState state = ITriStateControlData::kUnselected;
  if (auto* data = static_cast<ITriStateControlData*>(QueryWidgetInterface(widgetId, kTriStateControlDataIID, panel))) {
    state = data->GetState();
    data->Release();
  }
  return state;
}

void CDialogController::SetTextValue(const WidgetID& widgetId, const PMReal& value, IPanelControlData* panel,
                                     bool16 invalidate, bool16 notifyOfChange) {
  if (auto* data = static_cast<ITextValue*>(QueryWidgetInterface(widgetId, kTextValueIID, panel))) {
    data->SetTextFromValue(value, invalidate, notifyOfChange);
    data->Release();
  }
}

PMReal CDialogController::GetTextValue(const WidgetID& widgetId, IPanelControlData* panel, bool16* error) {
  PMReal value = 0.0;
  // Set before the lookup, so a missing widget or interface counts as an error with the value 0.0.
  // Otherwise GetTextAsValue decides; error may be null when the caller does not care.
  if (error) *error = kTrue;
  if (auto* data = static_cast<ITextValue*>(QueryWidgetInterface(widgetId, kTextValueIID, panel))) {
    value = data->GetTextAsValue(error);
    data->Release();
  }
  return value;
}

// Here the caller has to release the result, unlike with the text, state and value accessors,
// which release the interface themselves.
IStringListControlData* CDialogController::QueryListControlDataInterface(const WidgetID& widgetId,
                                                                        IPanelControlData* panel) {
  return static_cast<IStringListControlData*>(QueryWidgetInterface(widgetId, kStringListControlDataIID, panel));
}

namespace {
// A null panel is not replaced by the observer's own panel data, as the controller's methods would
// do: attaching and detaching then do nothing.
ISubject* QueryWidgetSubject(const WidgetID& widgetId, IPanelControlData* panel) {
  IControlView* view = panel ? panel->FindWidget(widgetId, 9999) : nullptr;
  return view ? static_cast<ISubject*>(view->QueryInterface(kSubjectIID)) : nullptr;
}
}  // namespace

void CDialogObserver::AttachToWidget(const WidgetID& widgetId, const PMIID& protocol, IPanelControlData* panel) {
  if (ISubject* subject = QueryWidgetSubject(widgetId, panel)) {
    // Asked first, so that attaching again with the same protocol does not add a second attachment
    // and with it a second Update for each change.
    if (!subject->IsAttached(ISubject::kRegularAttachment, this, protocol, GetAttachIID()))
      subject->AttachObserver(ISubject::kRegularAttachment, this, protocol, GetAttachIID());
    subject->Release();
  }
}

void CDialogObserver::DetachFromWidget(const WidgetID& widgetId, const PMIID& protocol, IPanelControlData* panel) {
  if (ISubject* subject = QueryWidgetSubject(widgetId, panel)) {
    // Names the same attachment type and attach IID as AttachToWidget, so the caller must pass the
    // protocol that was used for attaching.
    subject->DetachObserver(ISubject::kRegularAttachment, this, protocol, GetAttachIID());
    subject->Release();
  }
}

// ---- Folder chooser and wait cursor -----------------------------------------------------------

void SDKFolderChooser::ShowDialog() {
  // Reset first, so that a cancel leaves no folder from an earlier showing.
  fChosen = false;
  fFolder = IDFile();
  host::JournalEntry entry;
  entry.kind = host::JournalKind::kDialog;
  entry.what = "folder chooser";
  entry.text = fTitle.GetUTF8String();
  entry.translatable = fTitle.IsTranslatable() != kFalse;
  std::optional<std::string> answer = host::TakeAnswer("folder", "\"" + host::ui::Shown(fTitle) + "\"");
  // A missing answer counts as a cancel; any text other than "cancel" is taken as the path of the
  // folder.
  if (answer && *answer != "cancel") {
    fChosen = true;
    fFolder = IDFile(PMString(*answer));
    entry.details.push_back("chose \"" + *answer + "\"");
  } else {
    entry.details.push_back("cancel");
  }
  // One entry holds the title and the outcome, so it can be added only once the answer is known.
  host::GetJournal().Add(std::move(entry));
}

// Holding is counted rather than flagged, so WaitCursorHeld stays true until the outermost of
// nested objects ends.
AcquireWaitCursor::AcquireWaitCursor() {
  ++host::ui::gWaitCursorAcquisitions;
  ++host::ui::gWaitCursorDepth;
}

AcquireWaitCursor::~AcquireWaitCursor() { --host::ui::gWaitCursorDepth; }
