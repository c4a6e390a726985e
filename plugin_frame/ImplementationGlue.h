// The functions the host needs for every implementation class of the plug-in: construct it in
// memory the host supplies, run its destructor without freeing that memory, and give its size;
// persistent classes add a stream function. Each class's source file defines its functions with
// one of the DEFINE_ macros; the registration table (ImplementationTable.cpp) names them through
// the DECLARE_ macros.
#pragma once

#include <new>

#include "IObjectModel.h"
#include "IPMUnknown.h"

class IPMStream;

#define DECLARE_IMPLEMENTATION_GLUE(Class)                          \
  namespace folionet_glue {                                         \
  IPMUnknown* Construct_##Class(void* memory, IPMUnknown* boss);    \
  void Destroy_##Class(IPMUnknown* object);                         \
  int32 Size_##Class();                                             \
  }

#define DECLARE_PERSISTENCE_GLUE(Class)                                                          \
  namespace folionet_glue {                                                                      \
  void ReadWrite_##Class(IPMUnknown* object, IPMStream* stream, ImplementationID implementation); \
  }

#define DEFINE_IMPLEMENTATION_GLUE(Class)                                        \
  namespace folionet_glue {                                                      \
  IPMUnknown* Construct_##Class(void* memory, IPMUnknown* boss) {                \
    if (!memory) return nullptr;                                                 \
    return static_cast<IPMUnknown*>(new (memory) Class(boss));                   \
  }                                                                              \
  void Destroy_##Class(IPMUnknown* object) {                                     \
    if (object) static_cast<Class*>(object)->~Class();                           \
  }                                                                              \
  int32 Size_##Class() { return static_cast<int32>(sizeof(Class)); }            \
  }

// A persistent class streams through its own ReadWrite operation.
#define DEFINE_PERSISTENT_IMPLEMENTATION_GLUE(Class)                                              \
  DEFINE_IMPLEMENTATION_GLUE(Class)                                                               \
  namespace folionet_glue {                                                                       \
  void ReadWrite_##Class(IPMUnknown* object, IPMStream* stream, ImplementationID implementation) { \
    if (object) static_cast<Class*>(object)->ReadWrite(stream, implementation);                   \
  }                                                                                               \
  }

// A persistent class that streams through a host base's ReadWrite.
#define DEFINE_BASE_PERSISTENT_IMPLEMENTATION_GLUE(Class, Base)                                   \
  DEFINE_IMPLEMENTATION_GLUE(Class)                                                               \
  namespace folionet_glue {                                                                       \
  void ReadWrite_##Class(IPMUnknown* object, IPMStream* stream, ImplementationID implementation) { \
    if (object) static_cast<Class*>(object)->Base::ReadWrite(stream, implementation);             \
  }                                                                                               \
  }
