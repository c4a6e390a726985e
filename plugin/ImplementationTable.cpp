// The registration table: one record per implementation class of the plug-in, pushed by this
// file's initialisers in the order below. The host receives them from the list's head, so the
// last row reaches the object model first.
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/ImplementationGlue.h"
#include "plugin_frame/ImplementationRegistration.h"

namespace {
ImplementationRegistration* gRegistrationList = nullptr;
}  // namespace

ImplementationRegistration* AddImplementationRegistration(ImplementationRegistration* record,
                                                          ImplementationID implementation,
                                                          ConstructImplFunc construct, DestructImplFunc destroy,
                                                          SizeImplFunc size, ReadWriteImplFunc readWrite,
                                                          void* reserved1, void* reserved2) {
  record->fImplementationID = implementation;
  record->fConstruct = construct;
  record->fDestroy = destroy;
  record->fSize = size;
  record->fReadWrite = readWrite;
  record->fReserved1 = reserved1;
  record->fReserved2 = reserved2;
  record->fNext = gRegistrationList;
  gRegistrationList = record;
  return record;
}

ImplementationRegistration* GetImplementationRegistrationList() { return gRegistrationList; }

// The glue functions of every class, defined in the class's own source.
#define QV_GLUE_kPersistent(Class) DECLARE_IMPLEMENTATION_GLUE(Class) DECLARE_PERSISTENCE_GLUE(Class)
#define QV_GLUE_kNotPersistent(Class) DECLARE_IMPLEMENTATION_GLUE(Class)
#define QV_IMPLEMENTATION(Class, id, persistence, boss, interface) QV_GLUE_##persistence(Class)
#include "plugin_frame/Implementations.def"
#undef QV_IMPLEMENTATION

// Pushes the record of one class while the library loads, in the order of the table.
#define QV_READ_WRITE_kPersistent(Class) &folionet_glue::ReadWrite_##Class
#define QV_READ_WRITE_kNotPersistent(Class) nullptr
#define QV_IMPLEMENTATION(Class, id, persistence, boss, interface)                                         \
  static ImplementationRegistration gRecord_##Class;                                                      \
  static ImplementationRegistration* const gPushed_##Class = AddImplementationRegistration(               \
      &gRecord_##Class, k##Class##Impl, &folionet_glue::Construct_##Class, &folionet_glue::Destroy_##Class, \
      &folionet_glue::Size_##Class, QV_READ_WRITE_##persistence(Class), nullptr, nullptr);
#include "plugin_frame/Implementations.def"
#undef QV_IMPLEMENTATION
