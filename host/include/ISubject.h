// The subject of an object: observers attach to it for a protocol and hear of its changes.
//
// ModelChange tells the observers attached for the protocol in two ways:
// - regular attachments: Update, at once, inside ModelChange, in the order of attaching;
// - lazy attachments: LazyUpdate, later, when the outermost command or command sequence has
//   ended (or at host::DeliverLazyNotifications for changes made outside commands). Changes of
//   one subject and protocol made before that are delivered once, their data merged in order
//   (see ListLazyNotificationData); the lazy observers attached at delivery time hear of them.
// An observer is attached by its boss and attach interface id, and found again through them at
// every notification; an observer that is not enabled hears nothing.
#pragma once

#include "IPMUnknown.h"

#pragma GCC visibility push(default)

class IObserver;
class LazyNotificationData;

class ISubject : public IPMUnknown {
 public:
  enum { kDefaultIID = 281 };  // kSubjectIID

  enum AttachmentType : int32 {
    kRegularAttachment = 0,          // Update
    kLazyAttachment = 1,             // LazyUpdate
    kRegularAndLazyAttachment = 2,   // both
  };

  // Attaching again what is attached changes nothing; attaching the other kind adds it.
  virtual void AttachObserver(AttachmentType type, IObserver* observer, PMIID protocol, PMIID attachIID) = 0;
  // Detaches the kinds given; what is not attached is ignored.
  virtual void DetachObserver(AttachmentType type, IObserver* observer, PMIID protocol, PMIID attachIID) = 0;
  // True when the observer is attached for the protocol with every kind that type names.
  virtual bool16 IsAttached(AttachmentType type, IObserver* observer, PMIID protocol, PMIID attachIID) const = 0;
  // Reports a change: theChange is what changed (usually the class id of the command),
  // changedBy who changed it (usually the command), data the lazy data, which the subject owns
  // from now on (null: none).
  virtual void ModelChange(ClassID theChange, PMIID protocol, void* changedBy = nullptr,
                           LazyNotificationData* data = nullptr) = 0;
};

namespace host {
// Hands the pending lazy notifications to their observers, until none is pending.
void DeliverLazyNotifications();
// Number of lazy notifications waiting for delivery.
int32 PendingLazyNotifications();
}  // namespace host

#pragma GCC visibility pop
