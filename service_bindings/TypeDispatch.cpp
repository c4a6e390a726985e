// The registry by type id: creation, deletion and copy of any object of the binding, and the
// generic element reader and writer that choose by type id, xsi:type or element name.

#include "service_messages/SoapBinding.h"

namespace {

using qv::soap_types::MessageInfo;

template <class T>
int Delete(struct soap_clist *p) {
  // A negative size marks a single object made with new; any other size marks an array made with
  // new[]. The form of delete must match, and T must be the type that was created, because a void
  // pointer cannot run a destructor.
  if (p->size < 0)
    delete static_cast<T *>(p->ptr);
  else
    delete[] static_cast<T *>(p->ptr);
  return SOAP_OK;
}

// Copies with T's own assignment operator, so the slot must already hold a constructed T. The
// template gives all types the same untyped signature for the switch in soap_finsert.
template <class T>
void Assign(void *slot, const void *object) {
  *static_cast<T *>(slot) = *static_cast<const T *>(object);
}

// A message object written by soap_putelement carries its own element name, with no xsi:type.
template <class C>
int PutMessage(struct soap *soap, const void *ptr, int id) {
  return static_cast<const C *>(ptr)->soap_out(soap, MessageInfo<C>::kElement, id, "");
}

}  // namespace

// Creates the object for a type id when the runtime asks for one. The -1 passed on requests a
// single object, not an array, which is the case Delete recognises by its negative size. An id
// outside this binding gives null.
void *soap_instantiate(struct soap *soap, int t, const char *type, const char *arrayType, size_t *n) {
  switch (t) {
    case SOAP_TYPE_xsd__base64Binary:
      return soap_instantiate_xsd__base64Binary(soap, -1, type, arrayType, n);
    case SOAP_TYPE_std__wstring:
      return soap_instantiate_std__wstring(soap, -1, type, arrayType, n);
    case SOAP_TYPE_SOAP_ENV__Header:
      // The header goes through a function of this binding that takes neither a type name nor an
      // array type.
      return qv_instantiate_SOAP_ENV__Header(soap, n);
    case SOAP_TYPE_SOAP_ENV__Code:
      return soap_instantiate_SOAP_ENV__Code(soap, -1, type, arrayType, n);
    case SOAP_TYPE_SOAP_ENV__Detail:
      return soap_instantiate_SOAP_ENV__Detail(soap, -1, type, arrayType, n);
    case SOAP_TYPE_SOAP_ENV__Reason:
      return soap_instantiate_SOAP_ENV__Reason(soap, -1, type, arrayType, n);
    case SOAP_TYPE_SOAP_ENV__Fault:
      return soap_instantiate_SOAP_ENV__Fault(soap, -1, type, arrayType, n);
#define QV_FIELD(name, type)
// The pasted name keeps the underscores of the class: _ns1__LogOut gives SOAP_TYPE__ns1__LogOut,
// and the wrapper __ns1__LogOut gives the constant with three underscores after TYPE.
#define QV_CASE(Type) \
  case SOAP_TYPE_##Type: return soap_instantiate_##Type(soap, -1, type, arrayType, n);
// Four types come from each row: the request, the reply and the two wrapper structs that hold the
// request for writing.
#define QV_OPERATION(k, Op, sent, REQ, RSP) \
  QV_CASE(_ns1__##Op) QV_CASE(_ns1__##Op##Response) QV_CASE(__ns1__##Op) QV_CASE(__ns1__##Op##_)
#include "service_messages/OperationCatalogue.def"
#undef QV_CASE
    default:
      return nullptr;
  }
}

// Frees the object of one entry in the runtime's list. The first switch only decides whether the
// type belongs here and the second deletes by type, so an unknown type is refused even when its
// pointer is null.
int soap_fdelete(struct soap *, struct soap_clist *p) {
  switch (p->type) {
    case SOAP_TYPE_xsd__base64Binary:
    case SOAP_TYPE_std__wstring:
    case SOAP_TYPE_SOAP_ENV__Header:
    case SOAP_TYPE_SOAP_ENV__Code:
    case SOAP_TYPE_SOAP_ENV__Detail:
    case SOAP_TYPE_SOAP_ENV__Reason:
    case SOAP_TYPE_SOAP_ENV__Fault:
#define QV_FIELD(name, type)
#define QV_OPERATION(k, Op, sent, REQ, RSP)                                                   \
  case SOAP_TYPE__ns1__##Op: case SOAP_TYPE__ns1__##Op##Response: case SOAP_TYPE___ns1__##Op: \
  case SOAP_TYPE___ns1__##Op##_:
#include "service_messages/OperationCatalogue.def"
      break;
    default:
      return -1;  // not a type of this binding: nothing is freed
  }
  // This stands after the type check, so an entry of a known type that holds no object counts as
  // done.
  if (!p->ptr) return SOAP_OK;
  switch (p->type) {
    case SOAP_TYPE_xsd__base64Binary:
      return Delete<xsd__base64Binary>(p);
    case SOAP_TYPE_std__wstring:
      return Delete<std::wstring>(p);
    case SOAP_TYPE_SOAP_ENV__Header:
      return Delete<SOAP_ENV__Header>(p);
    case SOAP_TYPE_SOAP_ENV__Code:
      return Delete<SOAP_ENV__Code>(p);
    case SOAP_TYPE_SOAP_ENV__Detail:
      return Delete<SOAP_ENV__Detail>(p);
    case SOAP_TYPE_SOAP_ENV__Reason:
      return Delete<SOAP_ENV__Reason>(p);
    case SOAP_TYPE_SOAP_ENV__Fault:
      return Delete<SOAP_ENV__Fault>(p);
#define QV_FIELD(name, type)
#define QV_CASE(Type) \
  case SOAP_TYPE_##Type: return Delete<Type>(p);
#define QV_OPERATION(k, Op, sent, REQ, RSP) \
  QV_CASE(_ns1__##Op) QV_CASE(_ns1__##Op##Response) QV_CASE(__ns1__##Op) QV_CASE(__ns1__##Op##_)
#include "service_messages/OperationCatalogue.def"
#undef QV_CASE
  }
  // Both switches list the same ids. A type added to the first also needs its case in the second,
  // or its objects would end here without being freed.
  return -1;
}

// Tells the runtime that no type of this binding stands in for another as its base class, so an
// object is accepted only under its own type id.
int soap_fbase(int, int) { return 0; }

// Copies an object into a place that was waiting for it, as happens when a reference is read
// before the element it names. The type tt selects the copy, p is the destination and q the
// source.
void soap_finsert(struct soap *, int, int tt, void *p, size_t, const void *q, void **) {
  switch (tt) {
    case SOAP_TYPE_xsd__base64Binary: {
      // The five data members; the bytes are shared.
      auto *slot = static_cast<xsd__base64Binary *>(p);
      const auto *object = static_cast<const xsd__base64Binary *>(q);
      // After this, two payload objects point to the same bytes. That works because the payload's
      // destructor frees nothing, so the bytes are not released twice.
      slot->__ptr = object->__ptr;
      slot->__size = object->__size;
      slot->id = object->id;
      slot->type = object->type;
      slot->options = object->options;
      return;
    }
    case SOAP_TYPE_std__wstring:
      // A string that is already in place needs no copy.
      if (p != q) Assign<std::wstring>(p, q);
      return;
    case SOAP_TYPE_SOAP_ENV__Code:
      return Assign<SOAP_ENV__Code>(p, q);
    case SOAP_TYPE_SOAP_ENV__Detail:
      return Assign<SOAP_ENV__Detail>(p, q);
    case SOAP_TYPE_SOAP_ENV__Reason:
      return Assign<SOAP_ENV__Reason>(p, q);
    case SOAP_TYPE_SOAP_ENV__Fault:
      return Assign<SOAP_ENV__Fault>(p, q);
#define QV_FIELD(name, type)
#define QV_CASE(Type) \
  case SOAP_TYPE_##Type: return Assign<Type>(p, q);
#define QV_OPERATION(k, Op, sent, REQ, RSP) \
  QV_CASE(_ns1__##Op) QV_CASE(_ns1__##Op##Response) QV_CASE(__ns1__##Op) QV_CASE(__ns1__##Op##_)
#include "service_messages/OperationCatalogue.def"
#undef QV_CASE
    default:
      return;  // the header record and unknown types: nothing to copy
  }
}

// Reads an element into an object that already exists, where soap_getelement has new ones made.
// The pointer must really be of type t, since the casts cannot check it. The wrapper structs have
// no case here.
void *qv_in_object_of_type(struct soap *soap, int t, void *p, const char *tag, const char *type) {
  switch (t) {
    case SOAP_TYPE_xsd__base64Binary:
      return static_cast<xsd__base64Binary *>(p)->soap_in(soap, tag, type);
    case SOAP_TYPE_std__wstring:
      return soap_in_std__wstring(soap, tag, static_cast<std::wstring *>(p), type);
#define QV_FIELD(name, type)
#define QV_CASE(Type) \
  case SOAP_TYPE_##Type: return static_cast<Type *>(p)->soap_in(soap, tag, type);
#define QV_OPERATION(k, Op, sent, REQ, RSP) QV_CASE(_ns1__##Op) QV_CASE(_ns1__##Op##Response)
#include "service_messages/OperationCatalogue.def"
#undef QV_CASE
    default:
      // The error has to be set here, because no reader has run that could have set it and a bare
      // null would not tell the caller why.
      soap->error = SOAP_TAG_MISMATCH;
      return nullptr;
  }
}

namespace {

// The message classes by element name, in type-id order (12 first).
struct ElementReader {
  // The prefixed element name, for example ns1:LogOut, compared through the runtime's tag matching
  // and not as plain text.
  const char *element;
  int type;
  // Reads the element into a new object and returns it, or null on failure.
  void *(*read)(struct soap *, const char *);
};

#define QV_FIELD(name, type)
// The lambda captures nothing, so it converts to the plain function pointer stored in the table.
// It hides the class type, which lets one loop serve all messages.
#define QV_READER(Class)                                                                  \
  {MessageInfo<Class>::kElement, SOAP_TYPE_##Class,                                       \
   [](struct soap *soap, const char *tag) -> void * { return soap_in_##Class(soap, tag, nullptr, nullptr); }},
#define QV_OPERATION(k, Op, sent, REQ, RSP) QV_READER(_ns1__##Op) QV_READER(_ns1__##Op##Response)
// The request precedes the reply in each row, so the entry at index i has type id 12 + i: index 0
// is the request of row 0 and index 3 the reply of row 1.
constexpr ElementReader kElementReaders[] = {
#include "service_messages/OperationCatalogue.def"
};
#undef QV_READER

// A recorded type id that has a reader of its own.
void *ReadRecordedType(struct soap *soap, const char *tag, int t, bool *handled) {
  *handled = true;
  switch (t) {
    case SOAP_TYPE_int:
      return soap_inint(soap, tag, nullptr, "xsd:int", SOAP_TYPE_int);
    case SOAP_TYPE_byte:
      return soap_inbyte(soap, tag, nullptr, "xsd:byte", SOAP_TYPE_byte);
    case SOAP_TYPE_string: {
      // The runtime returns the address of a string pointer, while callers of soap_getelement
      // expect the text itself. The null check comes first because a failed read has no pointer to
      // follow. Names of type xsd:QName are unwrapped in the same way below.
      char **s = soap_instring(soap, tag, nullptr, "xsd:string", SOAP_TYPE_string, 1, 0, -1, nullptr);
      return s ? *s : nullptr;
    }
    case SOAP_TYPE__QName: {
      char **s = soap_instring(soap, tag, nullptr, "xsd:QName", SOAP_TYPE__QName, 2, 0, -1, nullptr);
      return s ? *s : nullptr;
    }
    case SOAP_TYPE_xsd__base64Binary:
      return soap_in_xsd__base64Binary(soap, tag, nullptr, "xsd:base64Binary");
    case SOAP_TYPE_unsignedInt:
      return soap_inunsignedInt(soap, tag, nullptr, "xsd:unsignedInt", SOAP_TYPE_unsignedInt);
    case SOAP_TYPE_unsignedByte:
      return soap_inunsignedByte(soap, tag, nullptr, "xsd:unsignedByte", SOAP_TYPE_unsignedByte);
    case SOAP_TYPE_PointerTounsignedByte:
      // For the pointer types the result is the address of a pointer, not of the value.
      // soap_putelement takes the same form for these ids.
      return soap_in_PointerTounsignedByte(soap, tag, nullptr, "xsd:unsignedByte");
    case SOAP_TYPE_std__wstring:
      return soap_in_std__wstring(soap, tag, nullptr, "xsd:string");
    case SOAP_TYPE_bool:
      return soap_in_bool(soap, tag, nullptr, "xsd:boolean");
    case SOAP_TYPE_PointerToxsd__base64Binary:
      return soap_in_PointerToxsd__base64Binary(soap, tag, nullptr, "xsd:base64Binary");
#define QV_FIELD(name, type)
// Only requests have a pointer type. Requests and replies themselves are not handled here, so the
// caller goes on to find them by name.
#define QV_OPERATION(k, Op, sent, REQ, RSP)   \
  case SOAP_TYPE_PointerTo_ns1__##Op:         \
    return soap_in_PointerTo_ns1__##Op(soap, tag, nullptr, "ns1:" #Op);
#include "service_messages/OperationCatalogue.def"
    // Null alone is ambiguous, since a reader that fails also returns it. The flag tells the
    // caller that no reader was tried and that the search may go on.
    default:
      *handled = false;
      return nullptr;
  }
}

// The built-in types by name, in the order they are tried.
struct TypeName {
  const char *name;
  int type;
};
// The name xsd:string leads to std::wstring here. The character pointer form of a string is
// reached only through a recorded type id.
constexpr TypeName kTypeNames[] = {
    {"xsd:string", SOAP_TYPE_std__wstring}, {"xsd:base64Binary", SOAP_TYPE_xsd__base64Binary},
    {"xsd:byte", SOAP_TYPE_byte},           {"xsd:int", SOAP_TYPE_int},
    {"xsd:unsignedByte", SOAP_TYPE_unsignedByte}, {"xsd:unsignedInt", SOAP_TYPE_unsignedInt},
    {"xsd:boolean", SOAP_TYPE_bool},        {"xsd:QName", SOAP_TYPE__QName},
};

// Expects a type id taken from kTypeNames. The default case serves xsd:QName, so a new row in that
// table needs its own case here or it would be read as a qualified name.
void *ReadNamedType(struct soap *soap, const char *tag, int t) {
  switch (t) {
    case SOAP_TYPE_std__wstring:
      return soap_in_std__wstring(soap, tag, nullptr, nullptr);
    case SOAP_TYPE_xsd__base64Binary:
      return soap_in_xsd__base64Binary(soap, tag, nullptr, nullptr);
    // The runtime's readers get the type name that matched; it is the element's own xsi:type or
    // the element carries none, so the check they make with it cannot fail.
    case SOAP_TYPE_byte:
      return soap_inbyte(soap, tag, nullptr, "xsd:byte", SOAP_TYPE_byte);
    case SOAP_TYPE_int:
      return soap_inint(soap, tag, nullptr, "xsd:int", SOAP_TYPE_int);
    case SOAP_TYPE_unsignedByte:
      return soap_inunsignedByte(soap, tag, nullptr, "xsd:unsignedByte", SOAP_TYPE_unsignedByte);
    case SOAP_TYPE_unsignedInt:
      return soap_inunsignedInt(soap, tag, nullptr, "xsd:unsignedInt", SOAP_TYPE_unsignedInt);
    case SOAP_TYPE_bool:
      return soap_in_bool(soap, tag, nullptr, nullptr);
    default: {  // SOAP_TYPE__QName
      char **s = soap_instring(soap, tag, nullptr, "xsd:QName", SOAP_TYPE__QName, 2, 0, -1, nullptr);
      return s ? *s : nullptr;
    }
  }
}

}  // namespace

// Reads the next element without knowing its type, in three attempts: the type id recorded for its
// id or reference, then a built-in type by name, then a message by element name. The type chosen
// is reported through type, which callers need to interpret the returned pointer.
extern "C" void *soap_getelement(struct soap *soap, const char *tag, int *type) {
  // Peeking loads the id, href, type and tag of the coming element into the context without
  // consuming it. Everything below depends on those fields.
  if (soap_peek_element(soap)) return nullptr;
  // The type that the id table holds for the element's id, or else for its reference.
  *type = *soap->id ? soap_lookup_type(soap, soap->id) : 0;
  // An element without an id, or whose id has no recorded type, may still refer to one that has.
  if (!*type) *type = soap_lookup_type(soap, soap->href);
  bool handled = false;
  void *p = ReadRecordedType(soap, tag, *type, &handled);
  // A null from a reader that did run is returned as it is, so the error it reported is not
  // replaced by a tag mismatch below.
  if (handled) return p;
  // An xsi:type takes precedence over the element's name. An element x with xsi:type xsd:int is
  // read as an int, and so is an untyped element that is itself named xsd:int.
  const char *name = *soap->type ? soap->type : soap->tag;
  for (const TypeName &candidate : kTypeNames) {
    // soap_match_tag returns zero for a match, hence the negation.
    if (!soap_match_tag(soap, name, candidate.name)) {
      *type = candidate.type;
      return ReadNamedType(soap, tag, candidate.type);
    }
  }
  // Message elements by their tag only, from the last type id down to the first.
  for (size_t i = sizeof kElementReaders / sizeof kElementReaders[0]; i-- > 0;) {
    // The index is unsigned, so the loop tests it before lowering it: with two entries it visits
    // 1, then 0, and stops. The tag is used even when an xsi:type is present, so a type name alone
    // does not select a message class.
    if (!soap_match_tag(soap, soap->tag, kElementReaders[i].element)) {
      *type = kElementReaders[i].type;
      return kElementReaders[i].read(soap, tag);
    }
  }
  soap->error = SOAP_TAG_MISMATCH;
  return nullptr;
}

// Writes one object chosen by its type id. What ptr addresses depends on that id: the value itself
// for plain types, the text for strings, and a pointer variable for the PointerTo types.
extern "C" int soap_putelement(struct soap *soap, const void *ptr, const char *tag, int id, int type) {
  switch (type) {
    case SOAP_TYPE_int:
      return soap_outint(soap, tag, id, static_cast<const int *>(ptr), "xsd:int", SOAP_TYPE_int);
    case SOAP_TYPE_byte:
      return soap_outbyte(soap, tag, id, static_cast<const char *>(ptr), "xsd:byte", SOAP_TYPE_byte);
    case SOAP_TYPE_string: {
      // Here ptr is the text itself, but the runtime's writer takes the address of a string
      // pointer. The local variable provides that address for the duration of the call.
      char *text = static_cast<char *>(const_cast<void *>(ptr));
      return soap_outstring(soap, tag, id, &text, "xsd:string", SOAP_TYPE_string);
    }
    case SOAP_TYPE__QName: {
      char *text = static_cast<char *>(const_cast<void *>(ptr));
      return soap_outstring(soap, tag, id, &text, "xsd:QName", SOAP_TYPE_string);
    }
    case SOAP_TYPE_xsd__base64Binary:
      return static_cast<const xsd__base64Binary *>(ptr)->soap_out(soap, tag, id, "xsd:base64Binary");
    case SOAP_TYPE_unsignedInt:
      return soap_outunsignedInt(soap, tag, id, static_cast<const unsigned int *>(ptr), "xsd:unsignedInt",
                                 SOAP_TYPE_unsignedInt);
    case SOAP_TYPE_unsignedByte:
      return soap_outunsignedByte(soap, tag, id, static_cast<const unsigned char *>(ptr), "xsd:unsignedByte",
                                  SOAP_TYPE_unsignedByte);
    case SOAP_TYPE_PointerTounsignedByte:
      return soap_out_PointerTounsignedByte(soap, tag, id, static_cast<unsigned char *const *>(ptr),
                                            "xsd:unsignedByte");
    case SOAP_TYPE_std__wstring:
      return soap_out_std__wstring(soap, tag, id, static_cast<const std::wstring *>(ptr), "xsd:string");
    case SOAP_TYPE_bool:
      return soap_out_bool(soap, tag, id, static_cast<const bool *>(ptr), "xsd:boolean");
    case SOAP_TYPE_PointerToxsd__base64Binary:
      return soap_out_PointerToxsd__base64Binary(soap, tag, id, static_cast<xsd__base64Binary *const *>(ptr),
                                                 "xsd:base64Binary");
#define QV_FIELD(name, type)
// Requests and replies ignore the caller's tag and use their own element name, while the pointer
// form keeps the tag and names its type, such as ns1:LogOut.
#define QV_OPERATION(k, Op, sent, REQ, RSP)                                                            \
  case SOAP_TYPE__ns1__##Op:                                                                           \
    return PutMessage<_ns1__##Op>(soap, ptr, id);                                                      \
  case SOAP_TYPE__ns1__##Op##Response:                                                                 \
    return PutMessage<_ns1__##Op##Response>(soap, ptr, id);                                            \
  case SOAP_TYPE_PointerTo_ns1__##Op:                                                                  \
    return soap_out_PointerTo_ns1__##Op(soap, tag, id, static_cast<_ns1__##Op *const *>(ptr), "ns1:" #Op);
#include "service_messages/OperationCatalogue.def"
    // An id without a case writes nothing and reports success, so a newly added type stays out of
    // the output until it has a case here.
    default:
      return SOAP_OK;
  }
}

// The marking pass by type id: the objects that point to others enter them with the runtime.
extern "C" void soap_markelement(struct soap *soap, const void *ptr, int type) {
  // An absent object has nothing to mark, and the calls below need a real one.
  if (!ptr) return;
  switch (type) {
    case SOAP_TYPE_xsd__base64Binary:
      static_cast<const xsd__base64Binary *>(ptr)->soap_serialize(soap);
      return;
#define QV_FIELD(name, type)
#define QV_OPERATION(k, Op, sent, REQ, RSP)                         \
  case SOAP_TYPE__ns1__##Op:                                        \
    static_cast<const _ns1__##Op *>(ptr)->soap_serialize(soap);     \
    return;
#include "service_messages/OperationCatalogue.def"
    default:
      return;
  }
}

// Deep copies and deletion of detached objects are never asked of this binding.
extern "C" void *soap_dupelement(struct soap *, const void *, int) { return nullptr; }

extern "C" void soap_delelement(const void *, int) {}
