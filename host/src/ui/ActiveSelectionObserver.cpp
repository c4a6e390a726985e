/*
 * Attaches this observer to the subject of the abstract selection and passes selection changes on
 * to SelectionChangeHook. AutoAttach and AutoDetach ask IsAttached first, so a repeated call
 * neither attaches twice nor detaches what is not attached. Update lets a change through only when
 * both the message and the protocol match, and hands the hook a null pointer.
 */
#include "ActiveSelectionObserver.h"

#include "ISelection.h"
#include "ISubject.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"

namespace {

// The abstract selection's subject, with a reference; null without selection utilities.
ISubject* QuerySelectionSubject() {
  InterfacePtr<ISelectionUtils> utils(UtilsBoss::QueryUtils<ISelectionUtils>());
  return utils ? static_cast<ISubject*>(utils->QuerySuite(kSubjectIID)) : nullptr;
}

}  // namespace

void ActiveSelectionObserver::AutoAttach() {
  InterfacePtr<ISubject> subject(QuerySelectionSubject());
  if (!subject) return;
  if (!subject->IsAttached(ISubject::kRegularAttachment, this, kSelectionProtocol, GetAttachIID()))
    subject->AttachObserver(ISubject::kRegularAttachment, this, kSelectionProtocol, GetAttachIID());
  // Set even when the observer was found already attached, so that AutoDetach takes that
  // attachment away too.
  fAttachedToSelection = true;
  InterfacePtr<ISelectionUtils> utils(UtilsBoss::QueryUtils<ISelectionUtils>());
  fCurrentSelection = utils ? utils->GetActiveSelection() : nullptr;
}

void ActiveSelectionObserver::AutoDetach() {
  // Cleared before the early return, so the pointer goes even when no attachment was made.
  fCurrentSelection = nullptr;
  if (!fAttachedToSelection) return;
  fAttachedToSelection = false;
  InterfacePtr<ISubject> subject(QuerySelectionSubject());
  if (subject && subject->IsAttached(ISubject::kRegularAttachment, this, kSelectionProtocol, GetAttachIID()))
    subject->DetachObserver(ISubject::kRegularAttachment, this, kSelectionProtocol, GetAttachIID());
}

void ActiveSelectionObserver::Update(ClassID theChange, ISubject*, PMIID protocol, void*) {
  if (theChange == kSelectionChange && protocol == kSelectionProtocol) SelectionChangeHook(nullptr);
}

IPMUnknown* ActiveSelectionObserver::QueryAbstractSelection(PMIID suiteIID) const {
  InterfacePtr<ISelectionUtils> utils(UtilsBoss::QueryUtils<ISelectionUtils>());
  return utils ? utils->QuerySuite(suiteIID) : nullptr;
}
