// The registration records of the plug-in's implementation classes. Load-time initialisers push
// one record per class onto one list; the plug-in object hands the list to the host's object
// model when the host asks it to register.
#pragma once

#include "IObjectModel.h"

struct ImplementationRegistration {
  ImplementationID fImplementationID;
  ConstructImplFunc fConstruct = nullptr;
  DestructImplFunc fDestroy = nullptr;
  SizeImplFunc fSize = nullptr;
  ReadWriteImplFunc fReadWrite = nullptr;  // none for classes that are not persistent
  void* fReserved1 = nullptr;
  void* fReserved2 = nullptr;
  ImplementationRegistration* fNext = nullptr;  // the record pushed before this one
};

// Fills the record and pushes it at the head of the list; returns the record.
ImplementationRegistration* AddImplementationRegistration(ImplementationRegistration* record,
                                                          ImplementationID implementation,
                                                          ConstructImplFunc construct, DestructImplFunc destroy,
                                                          SizeImplFunc size, ReadWriteImplFunc readWrite,
                                                          void* reserved1, void* reserved2);

// The head of the list: the record pushed last; null while none is pushed.
ImplementationRegistration* GetImplementationRegistrationList();
