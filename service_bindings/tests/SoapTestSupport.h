// Helpers for tests of the service layer: a real SOAP context reading from and writing to memory.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "service_bindings/ServiceNamespace.h"
#include "service_messages/SoapBinding.h"

namespace qv::soap_test {

// A context with the binding's namespace table, released with all it manages.
class Context {
 public:
  Context();
  ~Context();
  Context(const Context &) = delete;
  Context &operator=(const Context &) = delete;
  struct soap *operator->() const { return soap_; }
  operator struct soap *() const { return soap_; }  // NOLINT: used where the runtime wants a context

  // Starts reading xml (no envelope); the caller then calls a reader.
  void BeginRead(const std::string &xml);
  // Starts reading a SOAP envelope: envelope, header and body start; false when one failed.
  bool BeginEnvelope(const std::string &xml);
  // Ends the body, the envelope and the message; references are resolved here. False on failure.
  bool EndEnvelope();
  // Runs write between the start and the end of sending; answers what was written, without the
  // XML declaration.
  std::string Write(const std::function<int()> &write);

 private:
  struct soap *soap_;
  std::istringstream in_;
};

// A SOAP 1.2 envelope around body (declaring the binding's namespaces), and a SOAP 1.1 one.
std::string Envelope12(const std::string &body);
std::string Envelope11(const std::string &body);

// Namespace declarations for a message in the binding's vocabulary.
extern const char kXmlns[];

// xml with kXmlns added to its first start tag.
std::string Declare(const std::string &xml);

// The qualified names of the start tags in xml, in document order (the first is the root).
std::vector<std::string> StartTags(const std::string &xml);

// The element's direct children's qualified names.
std::vector<std::string> ChildTags(const std::string &xml);

std::string Utf8(const std::wstring &s);

// Makes the next n allocations through operator new fail (null, or std::bad_alloc when thrown).
void FailNextAllocations(int n);

}  // namespace qv::soap_test
