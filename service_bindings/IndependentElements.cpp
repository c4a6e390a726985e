// What a reader does with the elements beside the one it asked for: the independent elements of
// SOAP 1.1 encoding after a top-level element, and any child element that it does not know.

#include "service_messages/SoapBinding.h"

int soap_getindependent(struct soap *soap) {
  if (soap->version == 1) {
    int t;
    for (;;) {
      if (soap_getelement(soap, nullptr, &t)) continue;
      if (soap->error && soap->error != SOAP_TAG_MISMATCH) break;
      if (soap_ignore_element(soap)) break;
    }
  }
  if (soap->error == SOAP_NO_TAG || soap->error == SOAP_EOF) soap->error = SOAP_OK;
  return soap->error;
}

int soap_putindependent(struct soap *soap) {
  if (soap->version == 1 && soap->encodingStyle && !(soap->mode & (SOAP_XML_TREE | SOAP_XML_GRAPH))) {
    for (int i = 0; i < SOAP_PTRHASH; ++i) {
      for (const struct soap_plist *pp = soap->pht[i]; pp; pp = pp->next) {
        if (pp->mark1 == 2 || pp->mark2 == 2) {
          if (soap_putelement(soap, pp->ptr, "id", pp->id, pp->type)) return soap->error;
        }
      }
    }
  }
  return SOAP_OK;
}

int soap_ignore_element(struct soap *soap) {
  if (soap_peek_element(soap)) return soap->error;
  if (soap->mustUnderstand && !soap->other && !soap->fignore) return soap->error = SOAP_MUSTUNDERSTAND;
  if (((soap->mode & SOAP_XML_STRICT) && !soap->fignore && soap->part != SOAP_IN_HEADER) ||
      !soap_match_tag(soap, soap->tag, "SOAP-ENV:"))
    return soap->error = SOAP_TAG_MISMATCH;
  if (*soap->id) {
    // It may be the target of references: read it so that they resolve.
    int t;
    if (soap_getelement(soap, nullptr, &t)) return soap->error;
  }
  soap->peeked = 0;
  soap->error = soap->fignore ? soap->fignore(soap, soap->tag) : SOAP_OK;
  if (!soap->error && soap->body) soap_ignore(soap);
  return soap->error;
}
