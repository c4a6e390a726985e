// An observer: hears of changes of the subjects it is attached to (see ISubject).
#pragma once

#include "IPMUnknown.h"

#pragma GCC visibility push(default)

class ISubject;
class LazyNotificationData;

class IObserver : public IPMUnknown {
 public:
  enum { kDefaultIID = 282 };  // kObserverIID

  // A regular notification: theChange and changedBy as given to ISubject::ModelChange.
  virtual void Update(ClassID theChange, ISubject* theSubject, PMIID protocol, void* changedBy) = 0;
  // Attach to and detach from what the observer watches (the observer's own choice).
  virtual void AutoAttach() = 0;
  virtual void AutoDetach() = 0;
  // The interface id under which the observer sits on its boss; subjects find it by this id.
  virtual void SetAttachIID(PMIID attachIID) = 0;
  virtual PMIID GetAttachIID() const = 0;
  virtual void SetEnabled(bool16 enabled) = 0;
  virtual bool16 IsEnabled() const = 0;
  // A lazy notification; data may be null.
  virtual void LazyUpdate(ISubject* theSubject, PMIID protocol, const LazyNotificationData* data) = 0;
};

#pragma GCC visibility pop
