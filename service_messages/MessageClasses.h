// The request and response classes of the content server's service, the byte payload, the
// per-operation wrapper records and the SOAP envelope records.
//
// Every message class is expanded from OperationCatalogue.def: no base class, the fields in wire
// order followed by the back-pointer to the context that created or last reset the object, and the
// nine virtual members soap_type, soap_default, soap_serialize, soap_put, soap_out, soap_get,
// soap_in, soap_alloc and the destructor, in that order.
#pragma once

#include <string>

#include "service_messages/SoapRuntime.h"
#include "service_messages/TypeIds.h"

// xsd:base64Binary. Owns neither its bytes nor its texts: whoever sets them releases them.
class xsd__base64Binary {
 public:
  unsigned char *__ptr;
  int __size;
  char *id;       // attachment id; null for a payload sent inline
  char *type;     // attachment media type; null inline
  char *options;  // attachment options; null inline

  xsd__base64Binary();
  xsd__base64Binary(const xsd__base64Binary &) = default;
  xsd__base64Binary &operator=(const xsd__base64Binary &) = default;
  virtual int soap_type() const;
  virtual void soap_default(struct soap *soap);
  virtual void soap_serialize(struct soap *soap) const;
  virtual int soap_put(struct soap *soap, const char *tag, const char *type) const;
  virtual int soap_out(struct soap *soap, const char *tag, int id, const char *type) const;
  virtual void *soap_get(struct soap *soap, const char *tag, const char *type);
  virtual void *soap_in(struct soap *soap, const char *tag, const char *type);
  virtual xsd__base64Binary *soap_alloc() const;
  virtual ~xsd__base64Binary();
};

// How each schema type of the catalogue is held in a message object.
using qv_field_string = std::wstring;
using qv_field_int = int;
using qv_field_boolean = bool;
using qv_field_base64Binary = xsd__base64Binary *;

namespace qv::soap_types {

enum class FieldKind { String, Int, Boolean, Base64Binary, End };
constexpr FieldKind kField_string = FieldKind::String;
constexpr FieldKind kField_int = FieldKind::Int;
constexpr FieldKind kField_boolean = FieldKind::Boolean;
constexpr FieldKind kField_base64Binary = FieldKind::Base64Binary;

// One field of a message: its element name and schema type. A table ends with {nullptr, End}.
struct FieldDesc {
  const char *name;     // local name, as in the catalogue
  const char *element;  // "ns1:" + local name
  FieldKind kind;
};

// What the catalogue says about one message class.
template <class C>
struct MessageInfo;

}  // namespace qv::soap_types

// The classes.
#define QV_FIELD(name, type) qv_field_##type name;
#define QV_MESSAGE_CLASS(Class, FIELDS)                                              \
  class Class {                                                                      \
   public:                                                                           \
    FIELDS                                                                           \
    struct soap *soap;                                                               \
    Class();                                                                         \
    Class(const Class &) = default;                                                  \
    Class &operator=(const Class &) = default;                                       \
    virtual int soap_type() const;                                                   \
    virtual void soap_default(struct soap *soap);                                    \
    virtual void soap_serialize(struct soap *soap) const;                            \
    virtual int soap_put(struct soap *soap, const char *tag, const char *type) const; \
    virtual int soap_out(struct soap *soap, const char *tag, int id, const char *type) const; \
    virtual void *soap_get(struct soap *soap, const char *tag, const char *type);    \
    virtual void *soap_in(struct soap *soap, const char *tag, const char *type);     \
    virtual Class *soap_alloc() const;                                               \
    virtual ~Class();                                                                \
    /* Calls visit(field) for every field, in wire order. */                        \
    template <class V>                                                               \
    void soap_visit(V &&visit);                                                      \
    template <class V>                                                               \
    void soap_visit(V &&visit) const;                                                \
  };
#define QV_OPERATION(k, Op, sent, REQ, RSP) \
  QV_MESSAGE_CLASS(_ns1__##Op, REQ)         \
  QV_MESSAGE_CLASS(_ns1__##Op##Response, RSP)
#include "service_messages/OperationCatalogue.def"
#undef QV_MESSAGE_CLASS

// Field visiting, in wire order.
#define QV_FIELD(name, type) visit(this->name);
#define QV_MESSAGE_VISIT(Class, FIELDS)               \
  template <class V>                                  \
  void Class::soap_visit([[maybe_unused]] V &&visit) { FIELDS }        \
  template <class V>                                  \
  void Class::soap_visit([[maybe_unused]] V &&visit) const { FIELDS }
#define QV_OPERATION(k, Op, sent, REQ, RSP) \
  QV_MESSAGE_VISIT(_ns1__##Op, REQ)         \
  QV_MESSAGE_VISIT(_ns1__##Op##Response, RSP)
#include "service_messages/OperationCatalogue.def"
#undef QV_MESSAGE_VISIT

// The catalogue's facts per class.
#define QV_FIELD(name, type) {#name, "ns1:" #name, qv::soap_types::kField_##type},
#define QV_MESSAGE_INFO(Class, K, Sent, Response, Element, ResultElement, ...)           \
  template <>                                                                           \
  struct qv::soap_types::MessageInfo<Class> {                                           \
    static constexpr int kTypeId = SOAP_TYPE_##Class;                                   \
    static constexpr int kOperation = K;                                                \
    static constexpr bool kSent = Sent;                                                 \
    static constexpr bool kIsResponse = Response;                                       \
    static constexpr const char *kElement = Element;                                    \
    static constexpr const char *kResultElement = ResultElement;                        \
    static constexpr FieldDesc kFields[] = {__VA_ARGS__{nullptr, nullptr, FieldKind::End}}; \
  };
#define QV_SENT_none false
#define QV_SENT_plain true
#define QV_SENT_send true
#define QV_SENT_own true
#define QV_OPERATION(k, Op, sent, REQ, RSP)                                                            \
  QV_MESSAGE_INFO(_ns1__##Op, k, QV_SENT_##sent, false, "ns1:" #Op, nullptr, REQ)                      \
  QV_MESSAGE_INFO(_ns1__##Op##Response, k, QV_SENT_##sent, true, "ns1:" #Op "Response", "ns1:" #Op "Result", RSP)
#include "service_messages/OperationCatalogue.def"
#undef QV_MESSAGE_INFO
#undef QV_SENT_none
#undef QV_SENT_plain
#undef QV_SENT_send
#undef QV_SENT_own

namespace qv::soap_types {

constexpr int FieldCount(const FieldDesc *fields) {
  int n = 0;
  while (fields[n].kind != FieldKind::End) ++n;
  return n;
}

// True when the class has an int or boolean field: those are the fields that strict reading
// requires.
constexpr bool HasRequiredField(const FieldDesc *fields) {
  for (int i = 0; fields[i].kind != FieldKind::End; ++i)
    if (fields[i].kind == FieldKind::Int || fields[i].kind == FieldKind::Boolean) return true;
  return false;
}

}  // namespace qv::soap_types

// The wrapper records: one per operation and binding, holding the request that the proxy writes.
#define QV_FIELD(name, type)
#define QV_OPERATION(k, Op, sent, REQ, RSP) \
  struct __ns1__##Op {                      \
    _ns1__##Op *ns1__##Op;                  \
  };                                        \
  struct __ns1__##Op##_ {                   \
    _ns1__##Op *ns1__##Op;                  \
  };
#include "service_messages/OperationCatalogue.def"

// The SOAP envelope records. Texts are narrow UTF-8 in the context's memory.
struct SOAP_ENV__Header {};

struct SOAP_ENV__Code {
  char *SOAP_ENV__Value;                    // qualified name
  struct SOAP_ENV__Code *SOAP_ENV__Subcode;  // nested code, or null
};

struct SOAP_ENV__Detail {
  char *__any;  // the detail's content as literal XML
  int __type;   // type id of the object in fault, 0 when none
  void *fault;  // an object read by soap_getelement
};

struct SOAP_ENV__Reason {
  char *SOAP_ENV__Text;
};

struct SOAP_ENV__Fault {
  char *faultcode;  // SOAP 1.1 members
  char *faultstring;
  char *faultactor;
  struct SOAP_ENV__Detail *detail;
  struct SOAP_ENV__Code *SOAP_ENV__Code;  // SOAP 1.2 members
  struct SOAP_ENV__Reason *SOAP_ENV__Reason;
  char *SOAP_ENV__Node;
  char *SOAP_ENV__Role;
  struct SOAP_ENV__Detail *SOAP_ENV__Detail;
};
