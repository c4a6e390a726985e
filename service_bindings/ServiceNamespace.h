// The content server's service namespace: bound to the prefix "ns1" in every message and the stem
// of every SOAP action (the namespace followed by the operation name).
#pragma once

#define QV_SERVICE_NAMESPACE "http://quorvane.example/indesignfolionetservice/"

// The SOAP action of an operation named by its catalogue name, as a string literal.
#define QV_SOAP_ACTION(Operation) QV_SERVICE_NAMESPACE #Operation

namespace qv::service {
inline constexpr char kServiceNamespace[] = QV_SERVICE_NAMESPACE;
}  // namespace qv::service
