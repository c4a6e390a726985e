// Type ids of the SOAP binding.
//
// The runtime records objects, ids and references by these numbers and calls back into the binding
// with them; they never appear in a message. Per operation k (its row in OperationCatalogue.def):
// request 12 + 2k, response 13 + 2k, request pointer 178 + 4k, wrapper records 181 + 4k and 503 + 2k.
#pragma once

enum : int {
  SOAP_TYPE_int = 1,
  SOAP_TYPE_byte = 3,
  SOAP_TYPE_string = 4,
  SOAP_TYPE__QName = 6,
  SOAP_TYPE_xsd__base64Binary = 8,
  SOAP_TYPE_unsignedInt = 9,
  SOAP_TYPE_unsignedByte = 10,
  SOAP_TYPE_PointerTounsignedByte = 11,
  SOAP_TYPE_std__wstring = 174,
  SOAP_TYPE_bool = 175,
  SOAP_TYPE_PointerToxsd__base64Binary = 177,
  SOAP_TYPE_SOAP_ENV__Header = 664,
  SOAP_TYPE_SOAP_ENV__Code = 665,
  SOAP_TYPE_SOAP_ENV__Detail = 667,
  SOAP_TYPE_SOAP_ENV__Reason = 670,
  SOAP_TYPE_SOAP_ENV__Fault = 671,
};

namespace qv::soap_types {
constexpr int RequestTypeId(int k) { return 12 + 2 * k; }
constexpr int ResponseTypeId(int k) { return 13 + 2 * k; }
constexpr int RequestPointerTypeId(int k) { return 178 + 4 * k; }
constexpr int WrapperTypeId(int k) { return 181 + 4 * k; }
constexpr int SecondWrapperTypeId(int k) { return 503 + 2 * k; }
constexpr int kOperationCount = 81;
}  // namespace qv::soap_types

#define QV_FIELD(name, type)
#define QV_OPERATION(k, Op, sent, REQ, RSP)                                          \
  enum : int {                                                                       \
    SOAP_TYPE__ns1__##Op = qv::soap_types::RequestTypeId(k),                         \
    SOAP_TYPE__ns1__##Op##Response = qv::soap_types::ResponseTypeId(k),              \
    SOAP_TYPE_PointerTo_ns1__##Op = qv::soap_types::RequestPointerTypeId(k),         \
    SOAP_TYPE___ns1__##Op = qv::soap_types::WrapperTypeId(k),                        \
    SOAP_TYPE___ns1__##Op##_ = qv::soap_types::SecondWrapperTypeId(k),               \
  };
#include "service_messages/OperationCatalogue.def"

// Fixed points of the numbering, as the server's peers and the runtime's tables know them.
static_assert(SOAP_TYPE__ns1__BuildPublishXml == 12 && SOAP_TYPE__ns1__BuildPublishXmlResponse == 13);
static_assert(SOAP_TYPE__ns1__LogIn == 56 && SOAP_TYPE__ns1__LogInResponse == 57);
static_assert(SOAP_TYPE_PointerTo_ns1__LogIn == 266 && SOAP_TYPE___ns1__LogIn == 269 && SOAP_TYPE___ns1__LogIn_ == 547);
static_assert(SOAP_TYPE__ns1__CheckOutPageItem == 82 && SOAP_TYPE_PointerTo_ns1__CheckOutPageItem == 318);
static_assert(SOAP_TYPE__ns1__IsItemNameValid == 172 && SOAP_TYPE__ns1__IsItemNameValidResponse == 173);
static_assert(SOAP_TYPE_PointerTo_ns1__IsItemNameValid == 498 && SOAP_TYPE___ns1__IsItemNameValid == 501 &&
              SOAP_TYPE___ns1__IsItemNameValid_ == 663);
