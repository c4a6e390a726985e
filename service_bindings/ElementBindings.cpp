// Element readers and writers of the message classes, the request pointer readers and writers and
// the operation wrappers, all expanded from the operation catalogue.

#include "service_messages/SoapBinding.h"

#include <cstring>

namespace {

using qv::soap_types::FieldCount;
using qv::soap_types::FieldKind;
using qv::soap_types::HasRequiredField;
using qv::soap_types::MessageInfo;

// One field as the element "ns1:<name>", without xsi:type.
int WriteField(struct soap *soap, const char *element, const std::wstring &s) {
  return soap_out_std__wstring(soap, element, -1, &s, "");
}
int WriteField(struct soap *soap, const char *element, const int &i) {
  return soap_outint(soap, element, -1, &i, "", SOAP_TYPE_int);
}
int WriteField(struct soap *soap, const char *element, const bool &b) {
  return soap_out_bool(soap, element, -1, &b, "");
}
int WriteField(struct soap *soap, const char *element, xsd__base64Binary *const &p) {
  return soap_out_PointerToxsd__base64Binary(soap, element, -1, &p, "");
}

// One field from the next child, when that child bears the field's element name.
bool ReadField(struct soap *soap, const char *element, std::wstring &s) {
  // A null result is not yet a failure of the message: the reason stays in soap->error, where
  // ReadMessage looks to decide whether another field may try the same child.
  return soap_in_std__wstring(soap, element, &s, "xsd:string") != nullptr;
}
bool ReadField(struct soap *soap, const char *element, int &i) {
  return soap_inint(soap, element, &i, "xsd:int", SOAP_TYPE_int) != nullptr;
}
bool ReadField(struct soap *soap, const char *element, bool &b) {
  return soap_in_bool(soap, element, &b, "xsd:boolean") != nullptr;
}
bool ReadField(struct soap *soap, const char *element, xsd__base64Binary *&p) {
  return soap_in_PointerToxsd__base64Binary(soap, element, &p, "xsd:base64Binary") != nullptr;
}

// Whether the child just peeked bears the name of one of the fields in a namespace other than the
// field's: a result of another vocabulary is no answer of this service, and is never skipped as
// if the reply had none.
bool NamesAFieldInAnotherNamespace(struct soap *soap, const qv::soap_types::FieldDesc *fields) {
  // The prefix is cut off so that only local names are compared: "x:Name" gives "Name", and a tag
  // without a colon is used whole.
  const char *colon = std::strchr(soap->tag, ':');
  const char *local = colon ? colon + 1 : soap->tag;
  // Fields already read are checked too, so a repeated element in a foreign namespace is also
  // caught. The list must end with an End entry, which is the loop's only stop besides a hit.
  for (; fields->kind != FieldKind::End; ++fields)
    if (std::strcmp(local, fields->name) == 0 && soap_match_tag(soap, soap->tag, fields->element) != SOAP_OK)
      return true;
  return false;
}

// Writes the start tag, the fields in soap_visit order and the end tag. The position in that order
// is the index into Info::kFields, so both must list the fields in the same order, or values go
// out under the wrong element names.
template <class C>
int WriteMessage(struct soap *soap, const char *tag, int id, const C *a, const char *type) {
  using Info = MessageInfo<C>;
  id = soap_embedded_id(soap, id, a, Info::kTypeId);
  if (soap_element_begin_out(soap, tag, id, type)) return soap->error;
  if constexpr (Info::kIsResponse && FieldCount(Info::kFields) > 0)
    soap_element_result(soap, Info::kResultElement);  // writes only under an encoding style
  int index = 0;
  bool failed = false;
  a->soap_visit([&](const auto &field) {
    const int i = index++;
    // The visit cannot be broken off, so after the first failure the remaining fields are passed
    // over and soap->error keeps the first cause.
    if (!failed && WriteField(soap, Info::kFields[i].element, field)) failed = true;
  });
  if (failed) return soap->error;
  return soap_element_end_out(soap, tag);
}

// The fields may come in any order; each is taken from the first child of its name. Children
// that name no unread field are skipped by soap_ignore_element, except one of a field's name in
// another namespace, which makes the message malformed.
template <class C>
C *ReadMessage(struct soap *soap, const char *tag, C *a, const char *type) {
  using Info = MessageInfo<C>;
  constexpr int kCount = FieldCount(Info::kFields);
  if (soap_element_begin_in(soap, tag, 0, nullptr)) return nullptr;
  // Gives the object to fill: the caller's, or one made on the context when a is null. Here
  // soap->alloced is the type of an object made by this call and zero for the caller's own.
  a = static_cast<C *>(soap_id_enter(soap, ElementIdCopy(soap), a, Info::kTypeId, sizeof(C), soap->type, soap->arrayType,
                                     soap_instantiate, soap_fbase));
  if (!a) return nullptr;
  if (soap->alloced && soap->alloced != Info::kTypeId) {
    // The context holds an object of another class for this element: it reads the element itself.
    soap_revert(soap);
    *soap->id = '\0';
    // The start tag was put back so that the other reader can read it again, and the id was
    // cleared so that the same id is not entered twice.
    return static_cast<C *>(qv_in_object_of_type(soap, soap->alloced, a, tag, type));
  }
  // Only an object made just now gets default values. A caller that passes its own must set them
  // first, as ReadRequestPointer does, since absent fields are left untouched.
  if (soap->alloced) a->soap_default(soap);
  // The extra entry keeps the array length above zero for a message without fields.
  bool unread[kCount + 1];
  for (bool &flag : unread) flag = true;
  if (soap->body && *soap->href != '#') {
    // One round per child. With fields A and B and children B, X, A: round one fails on A and
    // reads B, round two tries only A on X and skips X, round three reads A, and round four finds
    // no child and leaves the loop.
    for (;;) {
      // The mismatch is set afresh because it is what lets a field try the child; a leftover error
      // from an earlier round would block the later fields.
      soap->error = SOAP_TAG_MISMATCH;
      int index = 0;
      bool read = false;
      a->soap_visit([&](auto &field) {
        const int i = index++;
        // A field that was read is not tried again, so the first of two equal elements wins. The
        // second goes to soap_ignore_element, which skips it or, in strict mode without an ignore
        // callback, refuses it.
        if (read || !unread[i]) return;
        const FieldKind kind = Info::kFields[i].kind;
        // After a mismatch the child is still waiting and the next field may try it. Any other
        // error ends the attempts and is kept for the checks below, except that a string field is
        // still tried when no tag was found.
        const bool tried = i == 0 || soap->error == SOAP_TAG_MISMATCH ||
                           (kind == FieldKind::String && soap->error == SOAP_NO_TAG);
        if (tried && ReadField(soap, Info::kFields[i].element, field)) {
          unread[i] = false;
          read = true;
        }
      });
      if (read) continue;
      if constexpr (Info::kIsResponse && kCount > 0) soap_check_result(soap, Info::kResultElement);
      // This must come before soap_ignore_element, which would consume the child and clear the
      // error.
      if (soap->error == SOAP_TAG_MISMATCH && NamesAFieldInAnotherNamespace(soap, Info::kFields)) {
        soap->error = SOAP_SYNTAX_ERROR;
        return nullptr;
      }
      // A skipped child leaves SOAP_OK and the loop goes on. A refused one leaves its error, and
      // the message fails below.
      if (soap->error == SOAP_TAG_MISMATCH) soap->error = soap_ignore_element(soap);
      // No further child is the normal way out; the end tag is then checked.
      if (soap->error == SOAP_NO_TAG) break;
      if (soap->error) return nullptr;
    }
    if (soap_element_end_in(soap, tag)) return nullptr;
    // Strict mode insists on the integer and boolean fields only. Missing strings and payloads are
    // accepted, and outside strict mode so is a missing field of any kind.
    if (soap->mode & SOAP_XML_STRICT) {
      for (int i = 0; i < kCount; ++i) {
        const FieldKind kind = Info::kFields[i].kind;
        if (unread[i] && (kind == FieldKind::Int || kind == FieldKind::Boolean)) {
          soap->error = SOAP_OCCURS;
          return nullptr;
        }
      }
    }
    return a;
  }
  // An element without content cannot hold the required fields. A reference is exempt, because its
  // values come from the element it points to.
  if ((soap->mode & SOAP_XML_STRICT) && HasRequiredField(Info::kFields) && *soap->href != '#') {
    soap->error = SOAP_OCCURS;
    return nullptr;
  }
  // For a reference, the object is filled from the target, possibly once that is read later.
  // Without an href the object comes back as it is, so an empty element yields the defaults.
  a = static_cast<C *>(soap_id_forward(soap, soap->href, a, 0, Info::kTypeId, Info::kTypeId, sizeof(C), 0,
                                       soap_finsert, soap_fbase));
  if (!a) return nullptr;
  if (soap->body && soap_element_end_in(soap, tag)) return nullptr;
  return a;
}

template <class C>
int WriteRequestPointer(struct soap *soap, const char *tag, int id, C *const *a, const char *type) {
  constexpr int kType = MessageInfo<C>::kTypeId;
  id = soap_element_id(soap, tag, id, *a, nullptr, 0, type, kType, nullptr);
  // A negative id means that nothing is left to write here: the pointer was null, the object was
  // written as a reference, or writing failed. soap->error tells success from failure.
  if (id < 0) return soap->error;
  // The type text describes the declared class, so it is passed on only when the object's own type
  // number is that of the class.
  return (*a)->soap_out(soap, tag, id, (*a)->soap_type() == kType ? type : nullptr);
}

template <class C>
C **ReadRequestPointer(struct soap *soap, const char *tag, C **a, C *(*instantiate)(struct soap *, int, const char *,
                                                                                   const char *, size_t *)) {
  if (soap_element_begin_in(soap, tag, 1, nullptr)) return nullptr;
  if (!a) {
    // A caller without a slot of its own gets one in context memory, which it must not free.
    a = static_cast<C **>(soap_malloc(soap, sizeof(C *)));
    if (!a) return nullptr;
  }
  *a = nullptr;
  if (!soap->null && *soap->href != '#') {
    // The start tag was read only to look for nil and href. It is put back because the object's
    // own reader expects to begin with it.
    soap_revert(soap);
    C *p = instantiate(soap, -1, soap->type, soap->arrayType, nullptr);
    if (!p) return nullptr;
    *a = p;
    // ReadMessage does not set defaults on an object handed to it, so they are set here before
    // reading.
    p->soap_default(soap);
    if (!p->soap_in(soap, tag, nullptr)) {
      *a = nullptr;
      // The half-read object is not deleted here: it is registered with the context, which
      // releases it. Only the caller's pointer is cleared.
      return nullptr;
    }
    return a;
  }
  // Reached for nil or a reference. Nil leaves the pointer null; a reference is pointed at its
  // target now, or later if the target has not been read yet.
  a = static_cast<C **>(soap_id_lookup(soap, soap->href, reinterpret_cast<void **>(a), MessageInfo<C>::kTypeId,
                                       sizeof(C), 0, soap_fbase));
  if (!a) return nullptr;
  if (soap->body && soap_element_end_in(soap, tag)) return nullptr;
  return a;
}

// The marking pass of an operation: enters the request for multi-reference output, which the
// runtime does only under an encoding style or in graph or attachment output.
template <class C>
void SerializeWrapper(struct soap *soap, const C *request) {
  // soap_reference also answers nonzero for a null request, which keeps the call on it from being
  // made.
  if (!soap_reference(soap, request, MessageInfo<C>::kTypeId)) request->soap_serialize(soap);
}

// The request element of an operation; an absent request leaves the body empty.
template <class C>
int OutWrapper(struct soap *soap, const C *request) {
  using Info = MessageInfo<C>;
  const int id = soap_element_id(soap, Info::kElement, -1, request, nullptr, 0, "", Info::kTypeId, nullptr);
  // For a null request soap->error is still SOAP_OK, so the operation goes out without a request
  // element and counts as success.
  if (id < 0) return soap->error;
  if (request->soap_out(soap, Info::kElement, id, request->soap_type() == Info::kTypeId ? "" : nullptr))
    return soap->error;
  return SOAP_OK;
}

}  // namespace

// The bindings need only the class names, so field entries of the catalogue expand to nothing.
#define QV_FIELD(name, type)
#define QV_MESSAGE_BINDING(Class)                                                                   \
  Class *soap_in_##Class(struct soap *soap, const char *tag, Class *a, const char *type) {          \
    return ReadMessage<Class>(soap, tag, a, type);                                                 \
  }                                                                                                 \
  int soap_out_##Class(struct soap *soap, const char *tag, int id, const Class *a, const char *type) { \
    return WriteMessage<Class>(soap, tag, id, a, type);                                            \
  }
// The tag, id and type given to the wrapper's writer are ignored: OutWrapper takes the element
// name from MessageInfo, so a tag passed to soap_put has no effect on the output.
#define QV_WRAPPER_BINDING(Wrapper, Op)                                                             \
  void soap_serialize_##Wrapper(struct soap *soap, const struct Wrapper *a) {                      \
    SerializeWrapper(soap, a->ns1__##Op);                                                          \
  }                                                                                                 \
  int soap_out_##Wrapper(struct soap *soap, const char *, int, const struct Wrapper *a, const char *) { \
    return OutWrapper(soap, a->ns1__##Op);                                                         \
  }                                                                                                 \
  int soap_put_##Wrapper(struct soap *soap, const struct Wrapper *a, const char *tag, const char *type) { \
    if (soap_out_##Wrapper(soap, tag ? tag : "-ns1:" #Op, -2, a, type)) return soap->error;        \
    return SOAP_OK;                                                                                 \
  }
// For an operation Foo this defines readers and writers for _ns1__Foo and _ns1__FooResponse, the
// request pointer pair, and the functions of the wrappers __ns1__Foo and __ns1__Foo_. Both wrapper
// records must have a member ns1__Foo pointing to the request.
#define QV_OPERATION(k, Op, sent, REQ, RSP)                                                         \
  QV_MESSAGE_BINDING(_ns1__##Op)                                                                    \
  QV_MESSAGE_BINDING(_ns1__##Op##Response)                                                          \
  _ns1__##Op **soap_in_PointerTo_ns1__##Op(struct soap *soap, const char *tag, _ns1__##Op **a, const char *) { \
    return ReadRequestPointer<_ns1__##Op>(soap, tag, a, soap_instantiate__ns1__##Op);              \
  }                                                                                                 \
  int soap_out_PointerTo_ns1__##Op(struct soap *soap, const char *tag, int id, _ns1__##Op *const *a, \
                                   const char *type) {                                             \
    return WriteRequestPointer<_ns1__##Op>(soap, tag, id, a, type);                                \
  }                                                                                                 \
  QV_WRAPPER_BINDING(__ns1__##Op, Op)                                                               \
  QV_WRAPPER_BINDING(__ns1__##Op##_, Op)
#include "service_messages/OperationCatalogue.def"
