#include "plugin/MTDrawablePageItemObserver.h"

#include "HostIds.h"
#include "IDocument.h"
#include "ISession.h"
#include "ISubject.h"
#include "InterfacePtr.h"
#include "K2Vector.h"
#include "LazyNotificationData.h"
#include "panels/ReviewTree.h"
#include "plugin_frame/ImplementationGlue.h"
#include "document_helpers/DocumentChangeBurst.h"

namespace {

constexpr ISubject::AttachmentType kAttachment = ISubject::kRegularAndLazyAttachment;

}  // namespace

void MTDrawablePageItemObserver::AutoAttach() {
  CObserver::AutoAttach();
  InterfacePtr<ISubject> subject(this, kSubjectIID);
  if (subject && !subject->IsAttached(kAttachment, this, kTagStoreProtocol, IID_IMTDRAWABLEPAGEITEMOBSERVER))
    subject->AttachObserver(kAttachment, this, kTagStoreProtocol, IID_IMTDRAWABLEPAGEITEMOBSERVER);
}

void MTDrawablePageItemObserver::AutoDetach() {
  CObserver::AutoDetach();
  InterfacePtr<ISubject> subject(this, kSubjectIID);
  if (subject && subject->IsAttached(kAttachment, this, kTagStoreProtocol, IID_IMTDRAWABLEPAGEITEMOBSERVER))
    subject->DetachObserver(kAttachment, this, kTagStoreProtocol, IID_IMTDRAWABLEPAGEITEMOBSERVER);
}

void MTDrawablePageItemObserver::Update(ClassID, ISubject* theSubject, PMIID protocol, void*) {
  // Every tag change of the item is noted for the review tree, also one written directly, which
  // does not refresh it: the next refresh reads the item again.
  if (protocol != kTagStoreProtocol || !theSubject || ReviewTreeRebuildsNext()) return;
  const UIDRef item = ::GetUIDRef(theSubject);
  if (item.IsValid()) NoteReviewTreeChanges(item.GetDataBase(), K2Vector<UID>{item.GetUID()});
}

void MTDrawablePageItemObserver::LazyUpdate(ISubject* theSubject, PMIID protocol, const LazyNotificationData* data) {
  if (protocol != kTagStoreProtocol) return;
  K2Vector<ClassID> added, changed, deleted;
  if (const auto* classes = dynamic_cast<const ListLazyNotificationData<ClassID>*>(data))
    classes->BreakoutChanges(&added, &changed, &deleted);
  // Only the head of each list tells whether the set-tag command made the change.
  const bool setByCommand = (!added.empty() && added[0] == kMTSetScriptTagCmdBoss) ||
                            (!changed.empty() && changed[0] == kMTSetScriptTagCmdBoss);
  if (!setByCommand || !theSubject || ::GetUIDRef(theSubject) == kInvalidUIDRef) return;
  const auto refresh = [] {
    ISession* session = GetExecutionContextSession();
    IActiveContext* context = session ? session->GetActiveContext() : nullptr;
    UpdateReviewTree(context ? context->GetContextDocument() : nullptr);
  };
  // In a burst, once at its end, from the front document of then.
  if (DocumentChangeBurst::Defer("review tree", refresh)) return;
  refresh();
}

DEFINE_IMPLEMENTATION_GLUE(MTDrawablePageItemObserver)
