// RVSelectionObserver: follows the front document and the layout selection for the review tree.
// It sits on tree widgets under the active-selection observer id (1556) and acts only on the
// review tree (ReviewTree) and the main panel's project tree (ProjectTree). While attached it
// watches the active context (protocol 290) and the front document's subject: a new front document
// rebuilds the review tree. A selection of exactly one page item enables the select-frame buttons
// of the trees that hold nodes; every selected page item gets its page-item observer.
#pragma once

#include "ActiveSelectionObserver.h"

class IDocument;

class RVSelectionObserver : public ActiveSelectionObserver {
 public:
  explicit RVSelectionObserver(IPMUnknown* boss);
  ~RVSelectionObserver() override = default;

  void Update(ClassID theChange, ISubject* theSubject, PMIID protocol, void* changedBy) override;
  void AutoAttach() override;
  void AutoDetach() override;
  void LazyUpdate(ISubject* theSubject, PMIID protocol, const LazyNotificationData* data) override;

  // The document whose subject the observer is attached to (no reference held); null when none.
  IDocument* GetAttachedDocument() const { return fDocument; }

 protected:
  void SelectionChangeHook(const ISelectionMessage* message) override;

 private:
  // Moves the observer to the front document and rebuilds the review tree when that changed.
  void FollowFrontDocument();
  // Detaches from the attached document when it is still open, and forgets it.
  void LeaveDocument();
  bool fAttachedToContext = false;
  IDocument* fDocument = nullptr;
};
