/*
 * Keeps the review tree in step with the front document and the select-frame buttons in step with
 * the layout selection. Attaching hooks up the active context and then the current front document;
 * later context messages lead through the same path, which leaves the old document, attaches to
 * the new one and rebuilds the tree. The remembered document pointer carries no reference, so it
 * is checked against the open documents before it is used for detaching.
 */
#include "panels/RVSelectionObserver.h"

#include "HostIds.h"
#include "IControlView.h"
#include "IDocument.h"
#include "IObserver.h"
#include "ISelection.h"
#include "ISession.h"
#include "ISubject.h"
#include "InterfacePtr.h"
#include "item_trees/ItemTrees.h"
#include "panels/ReviewTree.h"
#include "item_trees/TreeQueries.h"
#include "panels/TreeViews.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/ISelectionSuite.h"
#include "plugin_frame/ImplementationGlue.h"
#include "item_trees/PageItemCollections.h"
#include "panels/PanelWidgets.h"

namespace {

constexpr ISubject::AttachmentType kAttachment = ISubject::kRegularAttachment;

// The subject of the session's active context, with a reference; null without a session.
ISubject* QueryContextSubject() {
  ISession* session = GetExecutionContextSession();
  IActiveContext* context = session ? session->GetActiveContext() : nullptr;
  return context ? static_cast<ISubject*>(context->QueryInterface(kSubjectIID)) : nullptr;
}

// True when the document is one of the application's open documents. The pointer is compared
// only, never followed: a closed document's object may be gone.
bool IsOpenDocument(const IDocument* document) {
  InterfacePtr<IApplication> application(GetExecutionContextSession(), kApplicationIID);
  InterfacePtr<IDocumentList> documents(application ? application->QueryDocumentList() : nullptr);
  // Without an application or a document list the document counts as closed, so the caller drops
  // its pointer without following it.
  if (!documents) return false;
  for (int32 i = 0; i < documents->GetDocCount(); ++i)
    if (documents->GetNthDoc(i) == document) return true;
  return false;
}

}  // namespace

RVSelectionObserver::RVSelectionObserver(IPMUnknown* boss) : ActiveSelectionObserver(boss, kActiveSelectionObserverIID) {}

void RVSelectionObserver::AutoAttach() {
  InterfacePtr<IControlView> view(this, kControlViewIID);
  const WidgetID widget = view ? view->GetWidgetID() : kInvalidWidgetID;
  // Other widgets return before the base class attaches, so they do not start listening through
  // this method.
  if (widget != kProjectTreeWidgetID && widget != kReviewTreeWidgetID) return;
  ActiveSelectionObserver::AutoAttach();
  InterfacePtr<ISubject> context(QueryContextSubject());
  if (context) {
    // The check keeps a repeated AutoAttach from attaching the same observer twice.
    if (!context->IsAttached(kAttachment, this, kActiveContextProtocol, GetAttachIID()))
      context->AttachObserver(kAttachment, this, kActiveContextProtocol, GetAttachIID());
    fAttachedToContext = true;
  }
  // The context reports changes only, so a document that is already in front has to be picked up
  // here.
  FollowFrontDocument();
}

void RVSelectionObserver::AutoDetach() {
  ActiveSelectionObserver::AutoDetach();
  if (fAttachedToContext) {
    // Cleared before the subject is queried, so the observer counts as detached even when the
    // session or its context is gone.
    fAttachedToContext = false;
    InterfacePtr<ISubject> context(QueryContextSubject());
    if (context && context->IsAttached(kAttachment, this, kActiveContextProtocol, GetAttachIID()))
      context->DetachObserver(kAttachment, this, kActiveContextProtocol, GetAttachIID());
  }
  // Outside the flag's block because the document attachment is tracked separately, by fDocument.
  LeaveDocument();
}

void RVSelectionObserver::Update(ClassID theChange, ISubject* theSubject, PMIID protocol, void* changedBy) {
  ActiveSelectionObserver::Update(theChange, theSubject, protocol, changedBy);
  // The pointer is read as an interface id only under the context protocol. A null pointer or
  // another id, such as a changed view, leaves the tree alone.
  if (protocol == kActiveContextProtocol && changedBy && *static_cast<const PMIID*>(changedBy) == kDocumentIID)
    FollowFrontDocument();
}

void RVSelectionObserver::LazyUpdate(ISubject* theSubject, PMIID protocol, const LazyNotificationData* data) {
  CObserver::LazyUpdate(theSubject, protocol, data);
}

void RVSelectionObserver::LeaveDocument() {
  // The open check must come first: building the subject pointer calls into the document, which
  // may already be destroyed.
  if (fDocument && IsOpenDocument(fDocument)) {
    InterfacePtr<ISubject> subject(fDocument, kSubjectIID);
    if (subject && subject->IsAttached(kAttachment, this, kActiveContextProtocol, GetAttachIID()))
      subject->DetachObserver(kAttachment, this, kActiveContextProtocol, GetAttachIID());
  }
  fDocument = nullptr;
}

void RVSelectionObserver::FollowFrontDocument() {
  IDocument* front = GetFrontDocument();
  // Repeated messages for the same document cost no rebuild. With no document before and none now,
  // the refresh still runs and empties the tree.
  if (front == fDocument) {
    if (!front) RefreshReviewTree(nullptr);
    return;
  }
  // Runs before fDocument is overwritten, since it detaches from the document stored there. When
  // the last document closes, fDocument stays null and the tree is refreshed with null.
  LeaveDocument();
  if (front) {
    fDocument = front;
    InterfacePtr<ISubject> subject(front, kSubjectIID);
    if (subject && !subject->IsAttached(kAttachment, this, kActiveContextProtocol, GetAttachIID()))
      subject->AttachObserver(kAttachment, this, kActiveContextProtocol, GetAttachIID());
  }
  RefreshReviewTree(front);
}

void RVSelectionObserver::SelectionChangeHook(const ISelectionMessage*) {
  if (!fCurrentSelection || !fCurrentSelection->IsSuiteAvailable(IID_ISELECTIONSUITE)) {
    EnablePanelWidget(kSelectFrameButtonWidgetID, kFalse, kMainPanelWidgetID);
    EnablePanelWidget(kReviewSelectFrameButtonWidgetID, kFalse, kReviewPanelWidgetID);
    return;
  }
  InterfacePtr<ISelectionSuite> suite(static_cast<ISelectionSuite*>(QueryAbstractSelection(IID_ISELECTIONSUITE)));
  if (!suite) return;
  const UIDList items = suite->GetSelectedItems();
  if (items.Length() == 1) {
    // Each button depends on its own tree: with one frame selected, nodes in the review tree and
    // an empty project tree, only the review button is enabled here.
    if (!IsReviewTreeEmpty())
      EnablePanelWidget(kReviewSelectFrameButtonWidgetID, kTrue, kReviewPanelWidgetID);
    if (!IsTreeEmpty(ItemTree::kProjectTree))
      EnablePanelWidget(kSelectFrameButtonWidgetID, kTrue, kMainPanelWidgetID);
  }
  // Runs for a single item as well as for several; an item without this observer interface is
  // skipped.
  for (int32 i = 0; i < items.Length(); ++i) {
    InterfacePtr<IObserver> observer(items.GetRef(i), IID_IMTDRAWABLEPAGEITEMOBSERVER);
    if (observer) observer->AutoAttach();
  }
}

DEFINE_IMPLEMENTATION_GLUE(RVSelectionObserver)
