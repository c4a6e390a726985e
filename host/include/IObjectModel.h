// The object model: where plug-ins register their implementations and where objects are made.
// The session carries it (kObjectModelIID).
#pragma once

#include "IPMUnknown.h"

#pragma GCC visibility push(default)

class IPMStream;

// What a plug-in hands over for one implementation class.
// Builds the implementation inside memory that the host supplies (of the size that the size
// function gives) for the boss that will own it; null for null memory.
using ConstructImplFunc = IPMUnknown* (*)(void* memory, IPMUnknown* boss);
// Runs the object's destructor without freeing its memory; the host frees it.
using DestructImplFunc = void (*)(IPMUnknown* object);
// Bytes the host must supply for one object.
using SizeImplFunc = int32 (*)();
// Streams a persistent implementation; none (null) for implementations that are not persistent.
using ReadWriteImplFunc = void (*)(IPMUnknown* object, IPMStream* stream, ImplementationID implementation);

class IObjectModel : public IPMUnknown {
 public:
  enum { kDefaultIID = 260 };  // kObjectModelIID

  // Records one implementation class of a plug-in. The two reserved pointers are null. Answers
  // false (and keeps the first) when the implementation id is already registered, or when
  // construct, destroy or size is missing.
  virtual bool16 RegisterImplementation(PluginID plugin, ImplementationID implementation,
                                        ConstructImplFunc construct, DestructImplFunc destroy,
                                        SizeImplFunc size, ReadWriteImplFunc readWrite,
                                        void* reserved1, void* reserved2) = 0;
  // A new object of the class that lives in no database, answered as its interface with one
  // reference; null when the class is unknown or has no such interface.
  virtual IPMUnknown* CreateObject(ClassID classID, PMIID interfaceID) = 0;
};

// The running session's object model (no reference added); null without a session.
IObjectModel* GetObjectModelInstance();
// Shorthand for GetObjectModelInstance()->CreateObject; null without a session.
IPMUnknown* CreateObject(ClassID classID, PMIID interfaceID);

#pragma GCC visibility pop
