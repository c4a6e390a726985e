// Every function of the SOAP binding of the content server's service: the registry by type id,
// the per-class instantiation functions, the element readers and writers, the pointer readers and
// writers, the operation wrappers and the envelope record readers.
//
// The registry and the instantiation functions live in service_messages/, the XML readers and
// writers in service_bindings/. All report failures through the context's error code; readers
// answer the object read or null, writers 0 or the error code.
#pragma once

#include <cstddef>
#include <string>

#include "service_messages/MessageClasses.h"

// Registry by type id.
void *soap_instantiate(struct soap *soap, int t, const char *type, const char *arrayType, size_t *n);
int soap_fdelete(struct soap *soap, struct soap_clist *p);
int soap_fbase(int t, int tt);
void soap_finsert(struct soap *soap, int t, int tt, void *p, size_t index, const void *q, void **x);

// Reading and writing what comes after or beside a known element.
int soap_getindependent(struct soap *soap);
int soap_putindependent(struct soap *soap);
int soap_ignore_element(struct soap *soap);

// Instantiation on a context: count < 0 makes one object, count >= 0 an array.
std::wstring *soap_instantiate_std__wstring(struct soap *soap, int n, const char *type, const char *arrayType,
                                            size_t *size);
xsd__base64Binary *soap_instantiate_xsd__base64Binary(struct soap *soap, int n, const char *type,
                                                      const char *arrayType, size_t *size);
SOAP_ENV__Code *soap_instantiate_SOAP_ENV__Code(struct soap *soap, int n, const char *type, const char *arrayType,
                                                size_t *size);
SOAP_ENV__Detail *soap_instantiate_SOAP_ENV__Detail(struct soap *soap, int n, const char *type,
                                                    const char *arrayType, size_t *size);
SOAP_ENV__Reason *soap_instantiate_SOAP_ENV__Reason(struct soap *soap, int n, const char *type,
                                                    const char *arrayType, size_t *size);
SOAP_ENV__Fault *soap_instantiate_SOAP_ENV__Fault(struct soap *soap, int n, const char *type, const char *arrayType,
                                                  size_t *size);

// The header record, made in place for soap_instantiate and soap_header.
SOAP_ENV__Header *qv_instantiate_SOAP_ENV__Header(struct soap *soap, size_t *size);

// Reads the element into an object that the context has already made of type t, through that
// object's own reader (the object soap_id_enter answered is of another class than the element's).
void *qv_in_object_of_type(struct soap *soap, int t, void *p, const char *tag, const char *type);

// Built-in types.
std::wstring *soap_in_std__wstring(struct soap *soap, const char *tag, std::wstring *s, const char *type);
int soap_out_std__wstring(struct soap *soap, const char *tag, int id, const std::wstring *s, const char *type);
bool *soap_in_bool(struct soap *soap, const char *tag, bool *b, const char *type);
int soap_out_bool(struct soap *soap, const char *tag, int id, const bool *b, const char *type);
int soap_s2bool(struct soap *soap, const char *s, bool *b);
const char *soap_bool2s(struct soap *soap, bool b);
xsd__base64Binary *soap_in_xsd__base64Binary(struct soap *soap, const char *tag, xsd__base64Binary *a,
                                             const char *type);
int soap_out_xsd__base64Binary(struct soap *soap, const char *tag, int id, const xsd__base64Binary *a,
                               const char *type);

// Pointer types.
xsd__base64Binary **soap_in_PointerToxsd__base64Binary(struct soap *soap, const char *tag, xsd__base64Binary **a,
                                                       const char *type);
int soap_out_PointerToxsd__base64Binary(struct soap *soap, const char *tag, int id, xsd__base64Binary *const *a,
                                        const char *type);
unsigned char **soap_in_PointerTounsignedByte(struct soap *soap, const char *tag, unsigned char **a,
                                              const char *type);
int soap_out_PointerTounsignedByte(struct soap *soap, const char *tag, int id, unsigned char *const *a,
                                   const char *type);

// Per message class, per request pointer and per operation wrapper.
#define QV_FIELD(name, type)
#define QV_MESSAGE_FUNCTIONS(Class)                                                                       \
  Class *soap_instantiate_##Class(struct soap *soap, int n, const char *type, const char *arrayType,       \
                                  size_t *size);                                                          \
  Class *soap_in_##Class(struct soap *soap, const char *tag, Class *a, const char *type);                 \
  int soap_out_##Class(struct soap *soap, const char *tag, int id, const Class *a, const char *type);
#define QV_WRAPPER_FUNCTIONS(Wrapper)                                                                     \
  Wrapper *soap_instantiate_##Wrapper(struct soap *soap, int n, const char *type, const char *arrayType,   \
                                      size_t *size);                                                      \
  void soap_serialize_##Wrapper(struct soap *soap, const struct Wrapper *a);                              \
  int soap_put_##Wrapper(struct soap *soap, const struct Wrapper *a, const char *tag, const char *type);  \
  int soap_out_##Wrapper(struct soap *soap, const char *tag, int id, const struct Wrapper *a, const char *type);
#define QV_OPERATION(k, Op, sent, REQ, RSP)                                                                \
  QV_MESSAGE_FUNCTIONS(_ns1__##Op)                                                                         \
  QV_MESSAGE_FUNCTIONS(_ns1__##Op##Response)                                                               \
  _ns1__##Op **soap_in_PointerTo_ns1__##Op(struct soap *soap, const char *tag, _ns1__##Op **a, const char *type); \
  int soap_out_PointerTo_ns1__##Op(struct soap *soap, const char *tag, int id, _ns1__##Op *const *a,      \
                                   const char *type);                                                     \
  QV_WRAPPER_FUNCTIONS(__ns1__##Op)                                                                        \
  QV_WRAPPER_FUNCTIONS(__ns1__##Op##_)
#include "service_messages/OperationCatalogue.def"
#undef QV_MESSAGE_FUNCTIONS
#undef QV_WRAPPER_FUNCTIONS

// Envelope records.
SOAP_ENV__Header *soap_in_SOAP_ENV__Header(struct soap *soap, const char *tag, SOAP_ENV__Header *a,
                                           const char *type);
SOAP_ENV__Fault *soap_in_SOAP_ENV__Fault(struct soap *soap, const char *tag, SOAP_ENV__Fault *a,
                                         const char *type);
SOAP_ENV__Code *soap_in_SOAP_ENV__Code(struct soap *soap, const char *tag, SOAP_ENV__Code *a, const char *type);
SOAP_ENV__Reason *soap_in_SOAP_ENV__Reason(struct soap *soap, const char *tag, SOAP_ENV__Reason *a,
                                           const char *type);
SOAP_ENV__Detail *soap_in_SOAP_ENV__Detail(struct soap *soap, const char *tag, SOAP_ENV__Detail *a,
                                           const char *type);
SOAP_ENV__Code **soap_in_PointerToSOAP_ENV__Code(struct soap *soap, const char *tag, SOAP_ENV__Code **a,
                                                 const char *type);
SOAP_ENV__Reason **soap_in_PointerToSOAP_ENV__Reason(struct soap *soap, const char *tag, SOAP_ENV__Reason **a,
                                                     const char *type);
SOAP_ENV__Detail **soap_in_PointerToSOAP_ENV__Detail(struct soap *soap, const char *tag, SOAP_ENV__Detail **a,
                                                     const char *type);

// The id attribute of the element being read, copied. Registering an object under its id copies
// the id it is given into the context's own id buffer; handing the runtime that buffer itself
// would copy a string onto itself, which is undefined. Readers pass ElementIdCopy(soap).
class ElementIdCopy {
 public:
  explicit ElementIdCopy(const struct soap *soap) {
    std::size_t i = 0;
    for (; i + 1 < sizeof fText && soap->id[i]; ++i) fText[i] = soap->id[i];
    fText[i] = '\0';
  }
  operator const char *() const { return fText; }  // NOLINT: handed to the runtime as its id

 private:
  char fText[sizeof(static_cast<struct soap *>(nullptr)->id)];
};
