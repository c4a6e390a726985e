// Creation of objects on a SOAP context: the message classes, wide strings, payloads, wrapper
// records and envelope records. Every object made here is registered with the context, which
// deletes it through soap_fdelete when its managed objects are deleted (soap_destroy).

#include <new>

#include "service_messages/SoapBinding.h"

namespace {

// Registers p (one object for n < 0, an array of n otherwise) under type t. The runtime's record
// must exist before the object can be handed to it; when the record cannot be had, the object is
// released again and the caller sees null, so that nothing is left that no one deletes.
template <class T>
T *Register(struct soap *soap, T *p, int t, int n) {
  if (!p) {
    // Nothing to manage; the call still records t as the last type made on the context.
    soap_link(soap, t, SOAP_NO_LINK_TO_DELETE, soap_fdelete);
    return nullptr;
  }
  // A count of -2 tells this runtime not to manage the object; it is one object all the same.
  struct soap_clist *cp = soap_link(soap, t, n == SOAP_NO_LINK_TO_DELETE ? -1 : n, soap_fdelete);
  if (!cp) {
    if (n < 0)
      delete p;
    else
      delete[] p;
    return nullptr;
  }
  cp->ptr = p;
  return p;
}

// T is default-constructed (a message class, a wide string, a payload) or, with Zeroed, value
// initialised to all zero (a plain record).
template <class T, bool Zeroed = false>
T *Instantiate(struct soap *soap, int t, int n, size_t *size) {
  T *p;
  size_t bytes;
  if (n < 0) {
    p = Zeroed ? new (std::nothrow) T() : new (std::nothrow) T;
    bytes = sizeof(T);
  } else {
    p = Zeroed ? new (std::nothrow) T[size_t(n)]() : new (std::nothrow) T[size_t(n)];
    bytes = size_t(n) * sizeof(T);
  }
  p = Register(soap, p, t, n);
  if (size) *size = bytes;
  return p;
}

// A message object made on a context points back to it, in every element of an array.
template <class C>
C *InstantiateMessage(struct soap *soap, int n, size_t *size) {
  C *p = Instantiate<C>(soap, qv::soap_types::MessageInfo<C>::kTypeId, n, size);
  if (p) {
    const int count = n < 0 ? 1 : n;
    for (int i = 0; i < count; ++i) p[i].soap = soap;
  }
  return p;
}

}  // namespace

std::wstring *soap_instantiate_std__wstring(struct soap *soap, int n, const char *, const char *, size_t *size) {
  return Instantiate<std::wstring>(soap, SOAP_TYPE_std__wstring, n, size);
}

xsd__base64Binary *soap_instantiate_xsd__base64Binary(struct soap *soap, int n, const char *, const char *,
                                                      size_t *size) {
  return Instantiate<xsd__base64Binary>(soap, SOAP_TYPE_xsd__base64Binary, n, size);
}

SOAP_ENV__Code *soap_instantiate_SOAP_ENV__Code(struct soap *soap, int n, const char *, const char *,
                                                size_t *size) {
  return Instantiate<SOAP_ENV__Code, true>(soap, SOAP_TYPE_SOAP_ENV__Code, n, size);
}

SOAP_ENV__Detail *soap_instantiate_SOAP_ENV__Detail(struct soap *soap, int n, const char *, const char *,
                                                    size_t *size) {
  return Instantiate<SOAP_ENV__Detail, true>(soap, SOAP_TYPE_SOAP_ENV__Detail, n, size);
}

SOAP_ENV__Reason *soap_instantiate_SOAP_ENV__Reason(struct soap *soap, int n, const char *, const char *,
                                                    size_t *size) {
  return Instantiate<SOAP_ENV__Reason, true>(soap, SOAP_TYPE_SOAP_ENV__Reason, n, size);
}

SOAP_ENV__Fault *soap_instantiate_SOAP_ENV__Fault(struct soap *soap, int n, const char *, const char *,
                                                  size_t *size) {
  return Instantiate<SOAP_ENV__Fault, true>(soap, SOAP_TYPE_SOAP_ENV__Fault, n, size);
}

// The header record has no function of its own: soap_instantiate makes it in place.
SOAP_ENV__Header *qv_instantiate_SOAP_ENV__Header(struct soap *soap, size_t *size) {
  return Instantiate<SOAP_ENV__Header, true>(soap, SOAP_TYPE_SOAP_ENV__Header, -1, size);
}

#define QV_FIELD(name, type)
#define QV_MESSAGE_INSTANTIATE(Class)                                                                       \
  Class *soap_instantiate_##Class(struct soap *soap, int n, const char *, const char *, size_t *size) {    \
    return InstantiateMessage<Class>(soap, n, size);                                                       \
  }
#define QV_WRAPPER_INSTANTIATE(Wrapper)                                                                     \
  Wrapper *soap_instantiate_##Wrapper(struct soap *soap, int n, const char *, const char *, size_t *size) { \
    return Instantiate<Wrapper, true>(soap, SOAP_TYPE_##Wrapper, n, size);                                  \
  }
#define QV_OPERATION(k, Op, sent, REQ, RSP)   \
  QV_MESSAGE_INSTANTIATE(_ns1__##Op)          \
  QV_MESSAGE_INSTANTIATE(_ns1__##Op##Response) \
  QV_WRAPPER_INSTANTIATE(__ns1__##Op)         \
  QV_WRAPPER_INSTANTIATE(__ns1__##Op##_)
#include "service_messages/OperationCatalogue.def"
