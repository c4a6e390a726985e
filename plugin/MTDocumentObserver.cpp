#include "plugin/MTDocumentObserver.h"

#include "HostIds.h"
#include "ICommand.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "IPageItem.h"
#include "ISession.h"
#include "ISubject.h"
#include "InterfacePtr.h"
#include "K2Vector.h"
#include "LazyNotificationData.h"
#include "panels/ReviewTree.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/ImplementationGlue.h"
#include "document_helpers/DocumentChangeBurst.h"
#include "plugin/MTDrawablePageItemObserver.h"

namespace {

constexpr ISubject::AttachmentType kAttachment = ISubject::kRegularAndLazyAttachment;

IDocument* FrontDocument() {
  ISession* session = GetExecutionContextSession();
  IActiveContext* context = session ? session->GetActiveContext() : nullptr;
  return context ? context->GetContextDocument() : nullptr;
}

}  // namespace

void MTDocumentObserver::AutoAttach() {
  CObserver::AutoAttach();
  // What changed while the observer was away is not known: the review tree is rebuilt next time.
  NoteReviewTreeUnknownChange();
  InterfacePtr<ISubject> subject(this, kSubjectIID);
  if (subject && !subject->IsAttached(kAttachment, this, kDocumentHierarchyProtocol, IID_IMTDOCUMENTOBSERVER))
    subject->AttachObserver(kAttachment, this, kDocumentHierarchyProtocol, IID_IMTDOCUMENTOBSERVER);
}

void MTDocumentObserver::AutoDetach() {
  CObserver::AutoDetach();
  NoteReviewTreeUnknownChange();
  InterfacePtr<ISubject> subject(this, kSubjectIID);
  if (subject && subject->IsAttached(kAttachment, this, kDocumentHierarchyProtocol, IID_IMTDOCUMENTOBSERVER))
    subject->DetachObserver(kAttachment, this, kDocumentHierarchyProtocol, IID_IMTDOCUMENTOBSERVER);
}

void MTDocumentObserver::Update(ClassID theChange, ISubject*, PMIID protocol, void* changedBy) {
  if (protocol != kDocumentHierarchyProtocol || theChange != kHierarchyChange || !changedBy) return;
  auto* command = static_cast<ICommand*>(changedBy);

  // Items the command added or changed get their page-item observer.
  const UIDList items = *command->GetItemList();
  if (!ReviewTreeRebuildsNext()) {
    K2Vector<UID> objects;
    objects.reserve(static_cast<size_t>(items.Length()));
    for (int32 i = 0; i < items.Length(); ++i) objects.push_back(items[i]);
    NoteReviewTreeChanges(items.GetDataBase(), objects);
  }
  for (int32 i = 0; i < items.Length(); ++i) {
    InterfacePtr<IObserver> observer(items.GetRef(i), IID_IMTDRAWABLEPAGEITEMOBSERVER);
    if (observer) observer->AutoAttach();
  }

  // Copies made by a duplicate are linked to no server item.
  if (::GetClass(command) != kCopyPageItemsCmdBoss) return;
  InterfacePtr<ICommandRelation> relation(command, kCommandRelationIID);
  if (!relation) return;
  ICommand* related = relation->GetRelatedCommand();  // no reference: not released
  if (!related || ::GetClass(related) != kDuplicateCmdBoss || related->GetCommandState() != ICommand::kNotDone ||
      items.IsEmpty())
    return;
  for (int32 i = items.Length() - 1; i >= 0; --i) {
    InterfacePtr<ITagStore> tags(items.GetRef(i), kTagStoreIID);
    if (tags) tags->SetTag(PMString(kServerIdTagKey), PMString());
  }
}

void MTDocumentObserver::LazyUpdate(ISubject*, PMIID protocol, const LazyNotificationData* data) {
  if (protocol != kDocumentHierarchyProtocol) return;
  InterfacePtr<IDocument> own(this, kDocumentIID);
  // The review tree follows the items named; a change that names none is rebuilt for, as is
  // everything once an unknown change was noted.
  if (!ReviewTreeRebuildsNext()) {
    if (const auto* uids = dynamic_cast<const ListLazyNotificationData<UID>*>(data)) {
      K2Vector<UID> added, changed, deleted;
      uids->BreakoutChanges(&added, &changed, &deleted);
      IDataBase* db = ::GetDataBase(own);
      NoteReviewTreeChanges(db, added);
      NoteReviewTreeChanges(db, changed);
      NoteReviewTreeChanges(db, deleted);
    } else {
      NoteReviewTreeUnknownChange();
    }
  }
  IDocument* front = FrontDocument();
  if (!front || !own) return;
  if (::GetUIDRef(own) != ::GetUIDRef(front)) return;
  // In a burst, once at its end, from the front document of then.
  if (DocumentChangeBurst::Defer("review tree", [] { UpdateReviewTree(FrontDocument()); })) return;
  UpdateReviewTree(front);
}

DEFINE_IMPLEMENTATION_GLUE(MTDocumentObserver)
