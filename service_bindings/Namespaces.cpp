// The namespace table of the service layer. The runtime installs it in every new context; the
// first row carries the SOAP 1.2 envelope, so a context speaks SOAP 1.2 and still reads SOAP 1.1
// replies through the accepted patterns. Columns: prefix, URI written, URI pattern also accepted
// when reading, URI in use (filled in by the runtime).

#include "service_bindings/ServiceNamespace.h"
#include "service_messages/SoapRuntime.h"

SOAP_NMAC struct Namespace namespaces[] = {
    {"SOAP-ENV", "http://www.w3.org/2003/05/soap-envelope", "http://schemas.xmlsoap.org/soap/envelope/", nullptr},
    {"SOAP-ENC", "http://www.w3.org/2003/05/soap-encoding", "http://schemas.xmlsoap.org/soap/encoding/", nullptr},
    {"xsi", "http://www.w3.org/2001/XMLSchema-instance", "http://www.w3.org/*/XMLSchema-instance", nullptr},
    {"xsd", "http://www.w3.org/2001/XMLSchema", "http://www.w3.org/*/XMLSchema", nullptr},
    {"ns1", QV_SERVICE_NAMESPACE, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};
