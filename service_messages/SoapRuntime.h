// The SOAP runtime as the service layer sees it.
//
// Every unit of the service layer includes the runtime through this header, so that the callbacks
// the runtime resolves by name from the loaded plug-in (the namespace table, the element
// dispatchers and the header and fault functions) are declared with default visibility, whatever
// visibility the unit is compiled with; the plug-in's version script (plugin/exports.map) keeps
// exactly these exported. Compile with the runtime's pkg-config flags
// (WITH_OPENSSL, WITH_GZIP, WITH_DOM, WITH_IPV6): they change the layout of the context.
#pragma once

#define QV_SOAP_EXPORT __attribute__((visibility("default")))

#ifndef SOAP_FMAC3
#define SOAP_FMAC3 QV_SOAP_EXPORT
#endif
#ifndef SOAP_NMAC
#define SOAP_NMAC QV_SOAP_EXPORT
#endif

#include <stdsoap2.h>

// The element dispatchers that the runtime calls with C linkage. The runtime's own header does not
// declare them; these are the signatures it calls them with.
extern "C" {
QV_SOAP_EXPORT void *soap_getelement(struct soap *soap, const char *tag, int *type);
QV_SOAP_EXPORT int soap_putelement(struct soap *soap, const void *ptr, const char *tag, int id, int type);
QV_SOAP_EXPORT void soap_markelement(struct soap *soap, const void *ptr, int type);
QV_SOAP_EXPORT void *soap_dupelement(struct soap *soap, const void *ptr, int type);
QV_SOAP_EXPORT void soap_delelement(const void *ptr, int type);
}
