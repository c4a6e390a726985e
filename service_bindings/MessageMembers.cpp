// Lifecycle and serialisation members of the message classes and of the byte payload.

#include <new>

#include "service_messages/SoapBinding.h"

namespace {

using qv::soap_types::FieldCount;
using qv::soap_types::FieldDesc;
using qv::soap_types::FieldKind;
using qv::soap_types::MessageInfo;

// Resets one field to its value after construction. Strings keep their storage.
struct ResetField {
  void operator()(std::wstring &s) const { s.clear(); }
  void operator()(int &i) const { i = 0; }
  void operator()(bool &b) const { b = false; }
  // Only the pointer is dropped. The payload it named is not freed, because a message merely
  // points to its payload, and its destructor does not delete it either.
  void operator()(xsd__base64Binary *&p) const { p = nullptr; }
};

// The marking pass: only a payload has something to enter with the runtime.
struct SerializeField {
  struct soap *soap;
  void operator()(const std::wstring &) const {}
  void operator()(const int &) const {}
  void operator()(const bool &) const {}
  void operator()(xsd__base64Binary *const &p) const {
    // A message without a payload object is ordinary, so null is skipped here. The payload's own
    // soap_serialize then decides whether it has bytes to enter.
    if (p) p->soap_serialize(soap);
  }
};

// The signature shared by the soap_out_ functions of the message classes. Taking it as a parameter
// lets the templates below be written once, while QV_MESSAGE_MEMBERS supplies the function for
// each class.
template <class C>
using Writer = int (*)(struct soap *, const char *, int, const C *, const char *);

// soap_out: the class's element writer; a class without fields writes its empty element itself.
template <class C>
int OutMessage(const C &a, struct soap *soap, const char *tag, int id, const char *type, Writer<C> writer) {
  // The field table is a compile-time constant, so the branch is settled per class during the
  // build. The cast to void keeps the parameter from counting as unused in the empty case.
  if constexpr (FieldCount(MessageInfo<C>::kFields) == 0) {
    (void)writer;
    // The id must be settled before the start tag is written, since the tag carries it. The
    // object's address and type id are what the runtime looks it up by.
    id = soap_embedded_id(soap, id, &a, MessageInfo<C>::kTypeId);
    if (soap_element_begin_out(soap, tag, id, type)) return soap->error;
    return soap_element_end_out(soap, tag);
  } else {
    return writer(soap, tag, id, &a, type);
  }
}

// soap_put: the element as the root of what is written (id -2), then the independent elements.
template <class C>
int PutMessage(const C &a, struct soap *soap, const char *tag, const char *type, Writer<C> writer) {
  // A null tag selects the class's own element name, so a LogOutResponse is written as
  // ns1:LogOutResponse.
  if (!tag) tag = MessageInfo<C>::kElement;
  // The independent elements may follow only once the root element is complete. A failure in the
  // root therefore returns at once and leaves soap->error as it was set.
  if (OutMessage(a, soap, tag, -2, type, writer)) return soap->error;
  return soap_putindependent(soap);
}

// soap_get: the element into this object, then whatever was sent apart from it.
template <class C>
void *GetMessage(C &a, struct soap *soap, const char *tag, const char *type) {
  // The element has to be read first, because the second step completes references that the first
  // may have left open. A null result can leave some fields already changed, so callers must not
  // use the object after a failure.
  if (!a.soap_in(soap, tag, type)) return nullptr;
  if (soap_getindependent(soap)) return nullptr;
  return &a;
}

}  // namespace

// The rows pass their field lists as REQ and RSP, which are not needed here. Each expansion of the
// catalogue defines its own QV_OPERATION first, so the same rows yield different code each time.
#define QV_FIELD(name, type)
// Defines the members of one class. The constructor and soap_default both reset the fields through
// soap_visit, so a new field is covered as soon as soap_visit passes it on. The difference is the
// context pointer: null after construction, and set to the given context by soap_default.
#define QV_MESSAGE_MEMBERS(Class)                                                          \
  Class::Class() : soap(nullptr) { soap_visit(ResetField{}); }                             \
  Class::~Class() = default;                                                               \
  int Class::soap_type() const { return SOAP_TYPE_##Class; }                               \
  void Class::soap_default(struct soap *ctx) {                                             \
    this->soap = ctx;                                                                      \
    soap_visit(ResetField{});                                                              \
  }                                                                                        \
  void Class::soap_serialize(struct soap *ctx) const { soap_visit(SerializeField{ctx}); }  \
  int Class::soap_put(struct soap *ctx, const char *tag, const char *type) const {         \
    return PutMessage<Class>(*this, ctx, tag, type, soap_out_##Class);                     \
  }                                                                                        \
  int Class::soap_out(struct soap *ctx, const char *tag, int id, const char *type) const { \
    return OutMessage<Class>(*this, ctx, tag, id, type, soap_out_##Class);                 \
  }                                                                                        \
  void *Class::soap_get(struct soap *ctx, const char *tag, const char *type) {             \
    return GetMessage(*this, ctx, tag, type);                                              \
  }                                                                                        \
  void *Class::soap_in(struct soap *ctx, const char *tag, const char *type) {              \
    return soap_in_##Class(ctx, tag, this, type);                                          \
  }                                                                                        \
  Class *Class::soap_alloc() const { return new (std::nothrow) Class; }
// One row makes two classes: the row LogOut defines the members of _ns1__LogOut and of
// _ns1__LogOutResponse.
#define QV_OPERATION(k, Op, sent, REQ, RSP) \
  QV_MESSAGE_MEMBERS(_ns1__##Op)            \
  QV_MESSAGE_MEMBERS(_ns1__##Op##Response)
#include "service_messages/OperationCatalogue.def"
#undef QV_MESSAGE_MEMBERS

// The byte payload.

xsd__base64Binary::xsd__base64Binary() : __ptr(nullptr), __size(0), id(nullptr), type(nullptr), options(nullptr) {}

// The bytes and the id, type and options strings are not freed here. Whoever supplied them must
// keep them alive while the payload is in use and release them afterwards.
xsd__base64Binary::~xsd__base64Binary() = default;

int xsd__base64Binary::soap_type() const { return SOAP_TYPE_xsd__base64Binary; }

// Unlike the message classes, the payload keeps no context pointer, so the argument is ignored.
// Old pointers are overwritten, not freed.
void xsd__base64Binary::soap_default(struct soap *) {
  __ptr = nullptr;
  __size = 0;
  id = nullptr;
  type = nullptr;
  options = nullptr;
}

void xsd__base64Binary::soap_serialize(struct soap *soap) const {
  // A payload without bytes is not entered at all. Otherwise both the object and its byte range
  // are registered, together with the id and type that describe it as an attachment.
  if (__ptr) soap_attachment_reference(soap, this, __ptr, __size, SOAP_TYPE_xsd__base64Binary, id, type);
}

// Follows the same steps as PutMessage, with the schema type name as the element name when no tag
// is given.
int xsd__base64Binary::soap_put(struct soap *soap, const char *tag, const char *typeName) const {
  if (soap_out_xsd__base64Binary(soap, tag ? tag : "xsd:base64Binary", -2, this, typeName)) return soap->error;
  return soap_putindependent(soap);
}

// The parameters are called elementId and typeName because id and type are data members here and
// would be hidden.
int xsd__base64Binary::soap_out(struct soap *soap, const char *tag, int elementId, const char *typeName) const {
  return soap_out_xsd__base64Binary(soap, tag, elementId, this, typeName);
}

void *xsd__base64Binary::soap_get(struct soap *soap, const char *tag, const char *typeName) {
  if (!soap_in(soap, tag, typeName)) return nullptr;
  if (soap_getindependent(soap)) return nullptr;
  return this;
}

void *xsd__base64Binary::soap_in(struct soap *soap, const char *tag, const char *typeName) {
  // Passing this makes the reader fill the present object; TypeDispatch.cpp passes null where a
  // new object is wanted.
  return soap_in_xsd__base64Binary(soap, tag, this, typeName);
}

// Returns null when memory runs out instead of throwing. No context is involved, so the caller
// owns the object and must delete it.
xsd__base64Binary *xsd__base64Binary::soap_alloc() const { return new (std::nothrow) xsd__base64Binary; }

// Checks of the catalogue itself, so that a mistyped row fails the build.
namespace {

// A comparison that can run in constant expressions, which strcmp cannot. For "ab" and "abc" the
// loop stops with the terminator against 'c', so the result is false; equal texts stop with both
// at their terminators.
constexpr bool SameText(const char *a, const char *b) {
  while (*a && *a == *b) ++a, ++b;
  return *a == *b;
}

// Rows are numbered 0, 1, 2, ... in file order.
#define QV_OPERATION(k, Op, sent, REQ, RSP) k,
constexpr int kRowNumbers[] = {
#include "service_messages/OperationCatalogue.def"
};

constexpr bool RowsAreNumberedInOrder() {
  // Rows numbered 0, 1, 3 would fail at i = 2, where 3 is found.
  for (int i = 0; i < int(sizeof kRowNumbers / sizeof kRowNumbers[0]); ++i)
    if (kRowNumbers[i] != i) return false;
  return true;
}
static_assert(sizeof kRowNumbers / sizeof kRowNumbers[0] == qv::soap_types::kOperationCount);
// The order matters because type ids are computed from the row number, so a gap or a swapped pair
// would attach ids to the wrong classes.
static_assert(RowsAreNumberedInOrder());

// Every request carries exactly one user-name field ("username", or "userName" in one request),
// and a payload only as its second field.
constexpr bool RequestIsWellFormed(const FieldDesc *fields) {
  int users = 0;
  for (int i = 0; fields[i].kind != FieldKind::End; ++i) {
    // Both spellings feed one counter, so a request that has both fails just as one that has
    // neither.
    if (SameText(fields[i].name, "username") || SameText(fields[i].name, "userName")) ++users;
    if (fields[i].kind == FieldKind::Base64Binary && i != 1) return false;
  }
  return users == 1;
}

// A reply is empty, or starts with "<Operation>Result"; only GetNrOfChildren carries a second
// field, "returnStr". Replies carry no payload.
constexpr bool ResponseIsWellFormed(const FieldDesc *fields, const char *resultElement, bool mayHaveSecond) {
  const int n = FieldCount(fields);
  if (n == 0) return true;
  // The element member holds the prefixed name, such as ns1:itemID, while name holds the bare one.
  // The result is compared by the former and returnStr by the latter.
  if (!SameText(fields[0].element, resultElement) || fields[0].kind == FieldKind::Base64Binary) return false;
  if (n == 1) return true;
  return n == 2 && mayHaveSecond && SameText(fields[1].name, "returnStr");
}

#define QV_FIELD(name, type)
// Each row owns two neighbouring ids: row 0 has 12 and 13, row 1 has 14 and 15. The operation name
// in the message tells which row broke a rule about its fields.
#define QV_OPERATION(k, Op, sent, REQ, RSP)                                                                 \
  static_assert(MessageInfo<_ns1__##Op>::kTypeId == 12 + 2 * (k));                                          \
  static_assert(MessageInfo<_ns1__##Op##Response>::kTypeId == 13 + 2 * (k));                                \
  static_assert(RequestIsWellFormed(MessageInfo<_ns1__##Op>::kFields), #Op ": request fields");            \
  static_assert(ResponseIsWellFormed(MessageInfo<_ns1__##Op##Response>::kFields,                            \
                                     MessageInfo<_ns1__##Op##Response>::kResultElement,                     \
                                     SameText(#Op, "GetNrOfChildren")),                                     \
                #Op ": response fields");
#include "service_messages/OperationCatalogue.def"

// Totals over the catalogue: result types, language indexes and payloads.
#define QV_FIELD(name, type)
// Collects one pointer per row to that request's field table, so the totals can be counted with
// plain loops.
#define QV_OPERATION(k, Op, sent, REQ, RSP) MessageInfo<_ns1__##Op>::kFields,
constexpr const FieldDesc *kRequestFields[] = {
#include "service_messages/OperationCatalogue.def"
};
#define QV_FIELD(name, type)
#define QV_OPERATION(k, Op, sent, REQ, RSP) MessageInfo<_ns1__##Op##Response>::kFields,
constexpr const FieldDesc *kResponseFields[] = {
#include "service_messages/OperationCatalogue.def"
};

// Counts the replies with exactly fieldCount fields whose first field is of the given kind. For
// zero fields the kind plays no part, as there is no result to look at.
constexpr int CountResults(FieldKind kind, int fieldCount) {
  int n = 0;
  for (const FieldDesc *fields : kResponseFields)
    if (FieldCount(fields) == fieldCount && (fieldCount == 0 || fields[0].kind == kind)) ++n;
  return n;
}

constexpr int CountRequestFields(const char *name, FieldKind kind) {
  int n = 0;
  for (const FieldDesc *fields : kRequestFields)
    for (int i = 0; fields[i].kind != FieldKind::End; ++i)
      if (SameText(fields[i].name, name) && fields[i].kind == kind) ++n;
  return n;
}

// The five reply counts add up to 51 + 14 + 13 + 1 + 2 = 81. Adding an operation, or changing a
// result type, means updating the matching number here.
static_assert(CountResults(FieldKind::String, 1) == 51);
static_assert(CountResults(FieldKind::Boolean, 1) == 14);
static_assert(CountResults(FieldKind::Int, 1) == 13);
static_assert(CountResults(FieldKind::Int, 2) == 1);
static_assert(CountResults(FieldKind::End, 0) == 2);
static_assert(CountRequestFields("languageIndex", FieldKind::Int) == 73);
// Together with the line below, this fixes three payload fields. The name must match too, so
// renaming one of them in the catalogue also stops the build.
static_assert(CountRequestFields("file", FieldKind::Base64Binary) == 2);
static_assert(CountRequestFields("zipFileData", FieldKind::Base64Binary) == 1);

}  // namespace
