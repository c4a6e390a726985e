// The SOAP envelope's header and fault records: their readers, the header writer, and the fault
// accessors through which the runtime fills in and reads a fault under either SOAP version.

#include <cstring>

#include "service_messages/SoapBinding.h"

namespace {

// One member of a record, tried against the next child: a text or a nested record.
struct Member {
  const char *tag;
  char **text;
  bool qname;
  bool (*readRecord)(struct soap *, const char *, void *);
  void *slot;
  bool read;
};

Member Text(const char *tag, char **slot, bool qname) { return {tag, slot, qname, nullptr, nullptr, false}; }

template <class R, R **(*Reader)(struct soap *, const char *, R **, const char *)>
Member Record(const char *tag, R **slot) {
  return {tag, nullptr, false,
          [](struct soap *soap, const char *t, void *s) { return Reader(soap, t, static_cast<R **>(s), "") != nullptr; },
          slot, false};
}

// Tries the unread members in order on the next child; true when one of them read it.
bool TryMembers(struct soap *soap, Member *members, int count) {
  for (int i = 0; i < count; ++i) {
    Member &m = members[i];
    if (m.read) continue;
    bool ok;
    if (m.text) {
      if (soap->error != SOAP_TAG_MISMATCH && soap->error != SOAP_NO_TAG) continue;
      ok = soap_instring(soap, m.tag, m.text, m.qname ? "xsd:QName" : "xsd:string",
                         m.qname ? SOAP_TYPE__QName : SOAP_TYPE_string, m.qname ? 2 : 1, 0, -1, nullptr) != nullptr;
    } else {
      if (soap->error != SOAP_TAG_MISMATCH) continue;
      ok = m.readRecord(soap, m.tag, m.slot);
    }
    if (ok) return m.read = true;
  }
  return false;
}

// The steps shared by the record readers. members(a, out) lists the record's members in the order
// they are tried and answers their count; extra(a), tried first on every child, answers whether
// it read the child.
template <class R, class Members, class Extra>
R *ReadRecord(struct soap *soap, const char *tag, R *a, const char *type, int typeId, Members members, Extra extra) {
  if (soap_element_begin_in(soap, tag, 0, type)) return nullptr;
  a = static_cast<R *>(soap_id_enter(soap, ElementIdCopy(soap), a, typeId, sizeof(R), nullptr, nullptr, nullptr, nullptr));
  if (!a) return nullptr;
  *a = R{};
  if (soap->body && *soap->href != '#') {
    Member list[9];
    const int count = members(a, list);
    for (;;) {
      soap->error = SOAP_TAG_MISMATCH;
      if (extra(a)) continue;
      if (TryMembers(soap, list, count)) continue;
      if (soap->error == SOAP_TAG_MISMATCH) soap->error = soap_ignore_element(soap);
      if (soap->error == SOAP_NO_TAG) break;
      if (soap->error) return nullptr;
    }
    if (soap_element_end_in(soap, tag)) return nullptr;
    return a;
  }
  a = static_cast<R *>(soap_id_forward(soap, soap->href, a, 0, typeId, typeId, sizeof(R), 0, soap_finsert, nullptr));
  if (!a) return nullptr;
  if (soap->body && soap_element_end_in(soap, tag)) return nullptr;
  return a;
}

template <class R>
bool NoExtra(R *) {
  return false;
}

template <class R>
R **ReadRecordPointer(struct soap *soap, const char *tag, R **a, const char *type, int typeId,
                      R *(*reader)(struct soap *, const char *, R *, const char *)) {
  if (soap_element_begin_in(soap, tag, 1, nullptr)) return nullptr;
  if (!a) {
    a = static_cast<R **>(soap_malloc(soap, sizeof(R *)));
    if (!a) return nullptr;
  }
  *a = nullptr;
  if (!soap->null && *soap->href != '#') {
    soap_revert(soap);
    if (!(*a = reader(soap, tag, nullptr, type))) return nullptr;
    return a;
  }
  a = static_cast<R **>(
      soap_id_lookup(soap, soap->href, reinterpret_cast<void **>(a), typeId, sizeof(R), 0, nullptr));
  if (!a) return nullptr;
  if (soap->body && soap_element_end_in(soap, tag)) return nullptr;
  return a;
}

}  // namespace

SOAP_ENV__Header *soap_in_SOAP_ENV__Header(struct soap *soap, const char *tag, SOAP_ENV__Header *a,
                                           const char *type) {
  // No members: every child is skipped, or refused by soap_ignore_element.
  return ReadRecord(
      soap, tag, a, type, SOAP_TYPE_SOAP_ENV__Header, [](SOAP_ENV__Header *, Member *) { return 0; },
      NoExtra<SOAP_ENV__Header>);
}

SOAP_ENV__Code *soap_in_SOAP_ENV__Code(struct soap *soap, const char *tag, SOAP_ENV__Code *a, const char *type) {
  return ReadRecord(
      soap, tag, a, type, SOAP_TYPE_SOAP_ENV__Code,
      [](SOAP_ENV__Code *r, Member *m) {
        m[0] = Text("SOAP-ENV:Value", &r->SOAP_ENV__Value, true);
        m[1] = Record<SOAP_ENV__Code, soap_in_PointerToSOAP_ENV__Code>("SOAP-ENV:Subcode", &r->SOAP_ENV__Subcode);
        return 2;
      },
      NoExtra<SOAP_ENV__Code>);
}

SOAP_ENV__Reason *soap_in_SOAP_ENV__Reason(struct soap *soap, const char *tag, SOAP_ENV__Reason *a,
                                           const char *type) {
  return ReadRecord(
      soap, tag, a, type, SOAP_TYPE_SOAP_ENV__Reason,
      [](SOAP_ENV__Reason *r, Member *m) {
        m[0] = Text("SOAP-ENV:Text", &r->SOAP_ENV__Text, false);
        return 1;
      },
      NoExtra<SOAP_ENV__Reason>);
}

SOAP_ENV__Detail *soap_in_SOAP_ENV__Detail(struct soap *soap, const char *tag, SOAP_ENV__Detail *a,
                                           const char *type) {
  // A child that the generic reader recognises becomes the detail's object; the first other
  // content is kept as literal XML.
  return ReadRecord(
      soap, tag, a, type, SOAP_TYPE_SOAP_ENV__Detail, [](SOAP_ENV__Detail *, Member *) { return 0; },
      [soap](SOAP_ENV__Detail *r) {
        if (!r->fault) {
          r->fault = soap_getelement(soap, nullptr, &r->__type);
          if (r->fault) return true;
        }
        if ((soap->error == SOAP_TAG_MISMATCH || soap->error == SOAP_NO_TAG) && !r->__any) {
          if (soap_inliteral(soap, "-any", &r->__any)) return true;
        }
        return false;
      });
}

SOAP_ENV__Fault *soap_in_SOAP_ENV__Fault(struct soap *soap, const char *tag, SOAP_ENV__Fault *a, const char *type) {
  return ReadRecord(
      soap, tag, a, type, SOAP_TYPE_SOAP_ENV__Fault,
      [](SOAP_ENV__Fault *r, Member *m) {
        m[0] = Text("faultcode", &r->faultcode, true);
        m[1] = Text("faultstring", &r->faultstring, false);
        m[2] = Text("faultactor", &r->faultactor, false);
        m[3] = Record<SOAP_ENV__Detail, soap_in_PointerToSOAP_ENV__Detail>("detail", &r->detail);
        m[4] = Record<SOAP_ENV__Code, soap_in_PointerToSOAP_ENV__Code>("SOAP-ENV:Code", &r->SOAP_ENV__Code);
        m[5] = Record<SOAP_ENV__Reason, soap_in_PointerToSOAP_ENV__Reason>("SOAP-ENV:Reason", &r->SOAP_ENV__Reason);
        m[6] = Text("SOAP-ENV:Node", &r->SOAP_ENV__Node, false);
        m[7] = Text("SOAP-ENV:Role", &r->SOAP_ENV__Role, false);
        m[8] = Record<SOAP_ENV__Detail, soap_in_PointerToSOAP_ENV__Detail>("SOAP-ENV:Detail", &r->SOAP_ENV__Detail);
        return 9;
      },
      NoExtra<SOAP_ENV__Fault>);
}

SOAP_ENV__Code **soap_in_PointerToSOAP_ENV__Code(struct soap *soap, const char *tag, SOAP_ENV__Code **a,
                                                 const char *type) {
  return ReadRecordPointer(soap, tag, a, type, SOAP_TYPE_SOAP_ENV__Code, soap_in_SOAP_ENV__Code);
}

SOAP_ENV__Reason **soap_in_PointerToSOAP_ENV__Reason(struct soap *soap, const char *tag, SOAP_ENV__Reason **a,
                                                     const char *type) {
  return ReadRecordPointer(soap, tag, a, type, SOAP_TYPE_SOAP_ENV__Reason, soap_in_SOAP_ENV__Reason);
}

SOAP_ENV__Detail **soap_in_PointerToSOAP_ENV__Detail(struct soap *soap, const char *tag, SOAP_ENV__Detail **a,
                                                     const char *type) {
  return ReadRecordPointer(soap, tag, a, type, SOAP_TYPE_SOAP_ENV__Detail, soap_in_SOAP_ENV__Detail);
}

// The runtime's header and fault callbacks.

SOAP_FMAC3 void SOAP_FMAC4 soap_header(struct soap *soap) {
  if (!soap->header) soap->header = qv_instantiate_SOAP_ENV__Header(soap, nullptr);
}

SOAP_FMAC3 void SOAP_FMAC4 soap_serializeheader(struct soap *) {}  // the header record has no members

SOAP_FMAC3 int SOAP_FMAC4 soap_getheader(struct soap *soap) {
  soap->part = SOAP_IN_HEADER;
  soap->header = soap_in_SOAP_ENV__Header(soap, "SOAP-ENV:Header", soap->header, nullptr);
  soap->part = SOAP_END_HEADER;
  return soap->header == nullptr;
}

// A request carries an empty header exactly when the context holds a header record: after a reply
// that carried one, until the context's memory is released.
SOAP_FMAC3 int SOAP_FMAC4 soap_putheader(struct soap *soap) {
  if (!soap->version || !soap->header) return SOAP_OK;
  soap->part = SOAP_IN_HEADER;
  if (soap_element_begin_out(soap, "SOAP-ENV:Header",
                             soap_embedded_id(soap, 0, soap->header, SOAP_TYPE_SOAP_ENV__Header), "") ||
      soap_element_end_out(soap, "SOAP-ENV:Header"))
    return soap->error;
  soap->part = SOAP_END_HEADER;
  return SOAP_OK;
}

// The fault's code is kept with the table's prefix ("SOAP-ENV:Sender") whatever prefix the reply
// bound to the envelope namespace; the runtime matches that text against the prefixes bound in
// the reply when it turns the code into a status. A reply that bound another prefix (for
// example "soap") would then give the status of an unknown code, so the table's prefix is bound
// to the envelope namespace for the rest of the reply when the reply has not bound it so.
SOAP_FMAC3 int SOAP_FMAC4 soap_getfault(struct soap *soap) {
  soap->fault = soap_in_SOAP_ENV__Fault(soap, "SOAP-ENV:Fault", nullptr, nullptr);
  if (soap->fault && soap_getindependent(soap)) soap->fault = nullptr;
  if (!soap->fault || !soap->local_namespaces || !soap->local_namespaces[0].id) return soap->fault == nullptr;
  const struct Namespace &envelope = soap->local_namespaces[0];
  const char *prefix = envelope.id;
  const struct soap_nlist *bound = soap_lookup_ns(soap, prefix, std::strlen(prefix));
  if (!bound || bound->index != 0) {
    const char *uri = envelope.out ? envelope.out : envelope.ns;
    if (uri && !soap_push_namespace(soap, prefix, uri)) soap->fault = nullptr;
  }
  return soap->fault == nullptr;
}

SOAP_FMAC3 void SOAP_FMAC4 soap_fault(struct soap *soap) {
  if (!soap->fault) {
    soap->fault = soap_instantiate_SOAP_ENV__Fault(soap, -1, nullptr, nullptr, nullptr);
    if (!soap->fault) return;
  }
  if (soap->version == 2) {
    if (!soap->fault->SOAP_ENV__Code)
      soap->fault->SOAP_ENV__Code = soap_instantiate_SOAP_ENV__Code(soap, -1, nullptr, nullptr, nullptr);
    if (!soap->fault->SOAP_ENV__Reason)
      soap->fault->SOAP_ENV__Reason = soap_instantiate_SOAP_ENV__Reason(soap, -1, nullptr, nullptr, nullptr);
  }
}

namespace {

// When a record cannot be allocated the accessors hand out a slot of their own, so that the
// runtime's error setters still have somewhere to write; its content is dropped.
const char **SpareSlot() {
  static thread_local const char *spare;
  spare = nullptr;
  return &spare;
}

const char **Slot(char **slot) { return const_cast<const char **>(slot); }

SOAP_ENV__Detail **DetailOfVersion(struct soap *soap) {
  return soap->version == 2 ? &soap->fault->SOAP_ENV__Detail : &soap->fault->detail;
}

}  // namespace

SOAP_FMAC3 const char **SOAP_FMAC4 soap_faultcode(struct soap *soap) {
  soap_fault(soap);
  if (!soap->fault) return SpareSlot();
  if (soap->version == 2 && soap->fault->SOAP_ENV__Code) return Slot(&soap->fault->SOAP_ENV__Code->SOAP_ENV__Value);
  return Slot(&soap->fault->faultcode);
}

SOAP_FMAC3 const char **SOAP_FMAC4 soap_faultsubcode(struct soap *soap) {
  soap_fault(soap);
  if (!soap->fault) return SpareSlot();
  if (soap->version != 2) return Slot(&soap->fault->faultcode);
  SOAP_ENV__Code *code = soap->fault->SOAP_ENV__Code;
  if (!code) return SpareSlot();
  if (!code->SOAP_ENV__Subcode) code->SOAP_ENV__Subcode = soap_instantiate_SOAP_ENV__Code(soap, -1, nullptr, nullptr, nullptr);
  if (!code->SOAP_ENV__Subcode) return SpareSlot();
  return Slot(&code->SOAP_ENV__Subcode->SOAP_ENV__Value);
}

SOAP_FMAC3 const char **SOAP_FMAC4 soap_faultstring(struct soap *soap) {
  soap_fault(soap);
  if (!soap->fault) return SpareSlot();
  if (soap->version != 2) return Slot(&soap->fault->faultstring);
  if (!soap->fault->SOAP_ENV__Reason) return SpareSlot();
  return Slot(&soap->fault->SOAP_ENV__Reason->SOAP_ENV__Text);
}

SOAP_FMAC3 const char **SOAP_FMAC4 soap_faultdetail(struct soap *soap) {
  soap_fault(soap);
  if (!soap->fault) return SpareSlot();
  SOAP_ENV__Detail **detail = DetailOfVersion(soap);
  if (!*detail) *detail = soap_instantiate_SOAP_ENV__Detail(soap, -1, nullptr, nullptr, nullptr);
  if (!*detail) return SpareSlot();
  return Slot(&(*detail)->__any);
}

// The readers' forms: they create the fault record (and under SOAP 1.2 its code and reason) but
// never a subcode or a detail.

SOAP_FMAC3 const char *SOAP_FMAC4 soap_fault_subcode(struct soap *soap) {
  soap_fault(soap);
  if (!soap->fault) return nullptr;
  if (soap->version != 2) return soap->fault->faultcode;
  const SOAP_ENV__Code *code = soap->fault->SOAP_ENV__Code;
  return code && code->SOAP_ENV__Subcode ? code->SOAP_ENV__Subcode->SOAP_ENV__Value : nullptr;
}

SOAP_FMAC3 const char *SOAP_FMAC4 soap_fault_string(struct soap *soap) {
  soap_fault(soap);
  if (!soap->fault) return nullptr;
  if (soap->version != 2) return soap->fault->faultstring;
  return soap->fault->SOAP_ENV__Reason ? soap->fault->SOAP_ENV__Reason->SOAP_ENV__Text : nullptr;
}

SOAP_FMAC3 const char *SOAP_FMAC4 soap_fault_detail(struct soap *soap) {
  soap_fault(soap);
  if (!soap->fault) return nullptr;
  if (soap->version == 2 && soap->fault->SOAP_ENV__Detail) return soap->fault->SOAP_ENV__Detail->__any;
  return soap->fault->detail ? soap->fault->detail->__any : nullptr;
}

// Writing a fault belongs to a server; the runtime asks for it when it sends one.

SOAP_FMAC3 void SOAP_FMAC4 soap_serializefault(struct soap *) {}  // faults are written as a tree

namespace {

int PutText(struct soap *soap, const char *tag, const char *text, const char *type, bool qname) {
  if (!text) return SOAP_OK;
  char *value = const_cast<char *>(text);
  return soap_outstring(soap, tag, -1, &value, type, qname ? SOAP_TYPE__QName : SOAP_TYPE_string);
}

int PutCode(struct soap *soap, const char *tag, const SOAP_ENV__Code *code) {
  if (!code) return SOAP_OK;
  if (soap_element_begin_out(soap, tag, -1, nullptr) ||
      PutText(soap, "SOAP-ENV:Value", code->SOAP_ENV__Value, nullptr, true) ||
      PutCode(soap, "SOAP-ENV:Subcode", code->SOAP_ENV__Subcode) || soap_element_end_out(soap, tag))
    return soap->error;
  return SOAP_OK;
}

int PutDetail(struct soap *soap, const char *tag, const SOAP_ENV__Detail *detail) {
  if (!detail) return SOAP_OK;
  char *any = detail->__any;
  if (soap_element_begin_out(soap, tag, -1, nullptr) ||
      (detail->fault && soap_putelement(soap, detail->fault, "fault", -1, detail->__type)) ||
      soap_outliteral(soap, "-any", &any, nullptr) || soap_element_end_out(soap, tag))
    return soap->error;
  return SOAP_OK;
}

}  // namespace

SOAP_FMAC3 int SOAP_FMAC4 soap_putfault(struct soap *soap) {
  const SOAP_ENV__Fault *f = soap->fault;
  if (!f) return SOAP_OK;
  if (soap_element_begin_out(soap, "SOAP-ENV:Fault", -1, nullptr)) return soap->error;
  if (soap->version == 2) {
    if (PutCode(soap, "SOAP-ENV:Code", f->SOAP_ENV__Code)) return soap->error;
    if (f->SOAP_ENV__Reason) {
      if (soap_element_begin_out(soap, "SOAP-ENV:Reason", -1, nullptr) ||
          PutText(soap, "SOAP-ENV:Text", f->SOAP_ENV__Reason->SOAP_ENV__Text, nullptr, false) ||
          soap_element_end_out(soap, "SOAP-ENV:Reason"))
        return soap->error;
    }
    if (PutText(soap, "SOAP-ENV:Node", f->SOAP_ENV__Node, nullptr, false) ||
        PutText(soap, "SOAP-ENV:Role", f->SOAP_ENV__Role, nullptr, false) ||
        PutDetail(soap, "SOAP-ENV:Detail", f->SOAP_ENV__Detail))
      return soap->error;
  } else {
    if (PutText(soap, "faultcode", f->faultcode, nullptr, true) ||
        PutText(soap, "faultstring", f->faultstring, nullptr, false) ||
        PutText(soap, "faultactor", f->faultactor, nullptr, false) || PutDetail(soap, "detail", f->detail))
      return soap->error;
  }
  return soap_element_end_out(soap, "SOAP-ENV:Fault");
}
