// The registry by type id: creation on a context, deletion with the context, copies for forward
// references, and the generic reader and writer.

#include <gtest/gtest.h>

#include "service_bindings/tests/SoapTestSupport.h"

namespace {

using namespace qv::soap_test;

// Number of objects registered with the context.
int Managed(struct soap *soap) {
  // The walk is linear and counts records, not objects: an array made by one call has a single
  // record, so it adds one here whatever its length.
  int n = 0;
  for (const struct soap_clist *cp = soap->clist; cp; cp = cp->next) ++n;
  return n;
}

// Checks both ends of the bookkeeping: the object points back to its context, and the context's
// newest record, at the head of clist, points to the object.
TEST(SoapRegistry, InstantiatesOneObjectRegisteredWithTheContext) {
  Context c;
  size_t size = 0;
  void *p = soap_instantiate(c, SOAP_TYPE__ns1__CheckOutPageItem, "x:y", nullptr, &size);
  ASSERT_NE(p, nullptr);
  auto *req = static_cast<_ns1__CheckOutPageItem *>(p);
  EXPECT_EQ(req->soap_type(), 82);
  EXPECT_EQ(req->soap, static_cast<struct soap *>(c));
  EXPECT_EQ(req->username, L"");
  EXPECT_EQ(size, sizeof(_ns1__CheckOutPageItem));
  // alloced holds the type id of what was just created, not a count or a number of bytes.
  EXPECT_EQ(c->alloced, 82);
  ASSERT_NE(c->clist, nullptr);
  EXPECT_EQ(c->clist->ptr, p);
  EXPECT_EQ(c->clist->type, 82);
  // A recorded size of -1 marks a single object, as distinct from 0, which marks an array without
  // elements.
  EXPECT_EQ(c->clist->size, -1);
}

TEST(SoapRegistry, InstantiatesArraysWithEveryElementTiedToTheContext) {
  Context c;
  size_t size = 0;
  // The per-type function takes the count that soap_instantiate leaves out. With a count of 3 the
  // reported size covers all three elements, while the context gets one record of size 3.
  _ns1__AddContentMergeItemResponse *a = soap_instantiate__ns1__AddContentMergeItemResponse(c, 3, nullptr, nullptr, &size);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(size, 3 * sizeof(_ns1__AddContentMergeItemResponse));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(a[i].soap, static_cast<struct soap *>(c));
  EXPECT_EQ(c->clist->type, 149);
  EXPECT_EQ(c->clist->size, 3);
  EXPECT_EQ(c->alloced, 149);
  // A string of 100 characters needs heap storage of its own, so the array is only released fully
  // if the destructor of the last element runs too.
  a[2].AddContentMergeItemResult = std::wstring(100, L'x');  // released when the context is

  // A count of zero is a valid request for an empty array. It yields a non-null pointer and a
  // record of its own, although the reported size is 0.
  _ns1__LogIn *none = soap_instantiate__ns1__LogIn(c, 0, nullptr, nullptr, &size);
  EXPECT_NE(none, nullptr);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(c->clist->size, 0);

  // -5 is one object too; the context's "do not manage" count -2 still gets the object managed.
  _ns1__LogIn *one = soap_instantiate__ns1__LogIn(c, -5, nullptr, nullptr, nullptr);
  ASSERT_NE(one, nullptr);
  // The record keeps the count as passed, -5 and not -1, so code that reads the record must go by
  // the sign and not compare with -1.
  EXPECT_EQ(c->clist->size, -5);
  _ns1__LogIn *two = soap_instantiate__ns1__LogIn(c, SOAP_NO_LINK_TO_DELETE, nullptr, nullptr, nullptr);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(c->clist->ptr, two);
}

TEST(SoapRegistry, InstantiatesStringsPayloadsWrappersAndEnvelopeRecords) {
  Context c;
  // Each row pairs a type id with the size of the C++ type it must produce, so an id that leads to
  // a type of another size is noticed.
  const std::pair<int, size_t> cases[] = {
      {SOAP_TYPE_std__wstring, sizeof(std::wstring)},
      {SOAP_TYPE_xsd__base64Binary, sizeof(xsd__base64Binary)},
      {SOAP_TYPE___ns1__BuildPublishXml, sizeof(__ns1__BuildPublishXml)},
      {SOAP_TYPE___ns1__IsItemNameValid_, sizeof(__ns1__IsItemNameValid_)},
      {SOAP_TYPE_SOAP_ENV__Header, sizeof(SOAP_ENV__Header)},
      {SOAP_TYPE_SOAP_ENV__Code, sizeof(SOAP_ENV__Code)},
      {SOAP_TYPE_SOAP_ENV__Detail, sizeof(SOAP_ENV__Detail)},
      {SOAP_TYPE_SOAP_ENV__Reason, sizeof(SOAP_ENV__Reason)},
      {SOAP_TYPE_SOAP_ENV__Fault, sizeof(SOAP_ENV__Fault)},
  };
  for (const auto &[type, bytes] : cases) {
    SCOPED_TRACE(type);
    size_t size = 0;
    void *p = soap_instantiate(c, type, nullptr, nullptr, &size);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(size, bytes);
    // Reading the head of the list works because new records go in front; the objects of earlier
    // rows stay managed further down.
    EXPECT_EQ(c->clist->ptr, p);
    EXPECT_EQ(c->clist->type, type);
  }
  // The numeric ids stand for the types in the casts: 181, 8 and 667. Pointers and counts in a new
  // object must start at null and zero, not at leftover memory.
  EXPECT_EQ(static_cast<__ns1__BuildPublishXml *>(soap_instantiate(c, 181, nullptr, nullptr, nullptr))->ns1__BuildPublishXml,
            nullptr);
  const auto *payload = static_cast<xsd__base64Binary *>(soap_instantiate(c, 8, nullptr, nullptr, nullptr));
  EXPECT_EQ(payload->__ptr, nullptr);
  EXPECT_EQ(payload->__size, 0);
  EXPECT_EQ(payload->id, nullptr);
  const auto *detail = static_cast<SOAP_ENV__Detail *>(soap_instantiate(c, 667, nullptr, nullptr, nullptr));
  EXPECT_EQ(detail->__type, 0);
  EXPECT_EQ(detail->fault, nullptr);
}

TEST(SoapRegistry, UnknownTypeIdsMakeNothing) {
  Context c;
  // Many of these ids sit right beside known ones, such as 7 and 9 around 8, 175 after 174, or 502
  // and 504 around 503, so a range check in place of exact ids would fail here.
  for (int type : {0, -1, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 175, 176, 177, 178, 179, 180, 502, 504, 662, 666, 668, 669,
                   672, 700}) {
    SCOPED_TRACE(type);
    // The odd starting value shows whether the size is written: for an unknown id it must still be
    // 12345 afterwards.
    size_t size = 12345;
    const int before = Managed(c);
    EXPECT_EQ(soap_instantiate(c, type, nullptr, nullptr, &size), nullptr);
    EXPECT_EQ(size, 12345u);
    EXPECT_EQ(Managed(c), before);
    EXPECT_EQ(c->error, 0);
    // This record is never linked into the context and points at a local variable. Deletion must
    // turn it down by its type id, with -1, before it does anything with the pointer.
    struct soap_clist record = {nullptr, &size, type, -1, soap_fdelete};
    EXPECT_EQ(soap_fdelete(c, &record), -1);
  }
  // A known id with a null pointer is accepted, so the -1 above comes from the type id and not
  // from the pointer.
  struct soap_clist empty = {nullptr, nullptr, SOAP_TYPE__ns1__LogIn, -1, soap_fdelete};
  EXPECT_EQ(soap_fdelete(c, &empty), SOAP_OK);
}

TEST(SoapRegistry, WithoutStorageCreationAnswersNullAndManagesNothing) {
  Context c;
  const int before = Managed(c);
  size_t size = 0;
  // The failure is armed anew before each creation, because one armed failure serves one attempt.
  FailNextAllocations(1);
  EXPECT_EQ(soap_instantiate__ns1__LogIn(c, -1, nullptr, nullptr, &size), nullptr);
  EXPECT_EQ(size, sizeof(_ns1__LogIn));  // the size is reported all the same
  EXPECT_EQ(c->alloced, SOAP_TYPE__ns1__LogIn);
  FailNextAllocations(1);
  EXPECT_EQ(soap_instantiate__ns1__LogIn(c, 3, nullptr, nullptr, &size), nullptr);
  // The array path reports its size in the same way: three times the element size, although there
  // is no array.
  EXPECT_EQ(size, 3 * sizeof(_ns1__LogIn));
  for (int type : std::initializer_list<int>{SOAP_TYPE_std__wstring, SOAP_TYPE_xsd__base64Binary, SOAP_TYPE_SOAP_ENV__Header,
                   SOAP_TYPE_SOAP_ENV__Fault, SOAP_TYPE___ns1__LogIn}) {
    SCOPED_TRACE(type);
    FailNextAllocations(1);
    EXPECT_EQ(soap_instantiate(c, type, nullptr, nullptr, &size), nullptr);
  }
  // One comparison at the end covers all the failed attempts above, since a record left by one of
  // them would raise the count.
  EXPECT_EQ(Managed(c), before);
  // A failed creation leaves the error code at 0, so callers have to test the returned pointer.
  EXPECT_EQ(c->error, 0);
  // soap_alloc answers null and leaves its object as it was.
  _ns1__LogIn req;
  req.username = L"u";
  FailNextAllocations(1);
  EXPECT_EQ(req.soap_alloc(), nullptr);
  EXPECT_EQ(req.username, L"u");
  // A reader that cannot make its object fails instead of throwing.
  c.BeginRead(Declare("<ns1:LogIn><ns1:username>u</ns1:username></ns1:LogIn>"));
  // Armed after BeginRead, so that the failure falls in the reader and not in the setup of the
  // input.
  FailNextAllocations(1);
  int type = 0;
  EXPECT_EQ(soap_getelement(c, nullptr, &type), nullptr);
  // Disarms whatever is left, so that no failure carries over into a later test.
  FailNextAllocations(0);
}

TEST(SoapRegistry, DestroyingTheContextDeletesEverythingItManages) {
  // The leak checker verifies that every object, string and array below is released.
  struct soap *soap = soap_new();
  // Works on a bare context instead of the Context wrapper, because the list has to be inspected
  // between the separate steps of the teardown.
  soap_set_namespaces(soap, namespaces);
  // With k from 0 to 80 the four calls cover the even ids 12 to 172, the odd ids 13 to 173, every
  // fourth id from 181 to 501 and every second id from 503 to 663.
  for (int k = 0; k < 81; ++k) {
    auto *req = static_cast<void *>(soap_instantiate(soap, 12 + 2 * k, nullptr, nullptr, nullptr));
    ASSERT_NE(req, nullptr);
    ASSERT_NE(soap_instantiate(soap, 13 + 2 * k, nullptr, nullptr, nullptr), nullptr);
    ASSERT_NE(soap_instantiate(soap, 181 + 4 * k, nullptr, nullptr, nullptr), nullptr);
    ASSERT_NE(soap_instantiate(soap, 503 + 2 * k, nullptr, nullptr, nullptr), nullptr);
  }
  auto *text = soap_instantiate_std__wstring(soap, 4, nullptr, nullptr, nullptr);
  // Long text in the last element makes a deletion that skips array elements show up as a leak.
  text[3] = std::wstring(500, L'y');
  *static_cast<std::wstring *>(soap_instantiate(soap, 174, nullptr, nullptr, nullptr)) = std::wstring(300, L'z');
  auto *renders = soap_instantiate__ns1__RenderItem(soap, 2, nullptr, nullptr, nullptr);
  renders[1].frameType = std::wstring(200, L'f');
  soap_instantiate_SOAP_ENV__Fault(soap, 2, nullptr, nullptr, nullptr);
  soap_instantiate_xsd__base64Binary(soap, 3, nullptr, nullptr, nullptr);
  // The loop leaves 4 * 81 = 324 records and the five calls after it add one each, arrays
  // included, so the count must be above 324.
  EXPECT_GT(Managed(soap), 4 * 81);
  // The order matters: soap_destroy deletes the managed C++ objects, soap_end releases the
  // context's remaining data, and soap_free ends the context itself, after which the list can't be
  // read.
  soap_destroy(soap);
  EXPECT_EQ(soap->clist, nullptr);
  soap_end(soap);
  soap_free(soap);
}

TEST(SoapRegistry, ForwardInsertCopiesBySlotType) {
  Context c;
  SOAP_ENV__Code code{};
  SOAP_ENV__Detail detail{};
  SOAP_ENV__Reason reason{};
  char text[] = "t";
  // The members are filled by position, so this list depends on the order in which SOAP_ENV__Fault
  // declares them.
  SOAP_ENV__Fault object{text, text, text, &detail, &code, &reason, text, text, &detail};
  SOAP_ENV__Fault slot{};
  // The destination comes before the source, and the type id is given for both. The id decides how
  // many bytes and which members are copied, so it must match the real type of the two objects.
  soap_finsert(c, 671, 671, &slot, 0, &object, nullptr);
  // For char pointers EXPECT_EQ compares addresses, so this proves that the slot shares the text
  // instead of holding a copy.
  EXPECT_EQ(slot.faultcode, text);
  EXPECT_EQ(slot.SOAP_ENV__Code, &code);
  EXPECT_EQ(slot.SOAP_ENV__Reason, &reason);
  EXPECT_EQ(slot.SOAP_ENV__Detail, &detail);
  EXPECT_EQ(slot.SOAP_ENV__Role, text);

  _ns1__SaveMediaDocumentByteArray from, to;
  xsd__base64Binary payload;
  from.fileName = L"name";
  from.file = &payload;
  from.languageIndex = 4;
  // Id 104 takes the class through member-wise copying: the string gets its own value, while the
  // pointer is taken over as it is.
  soap_finsert(c, 104, 104, &to, 0, &from, nullptr);
  EXPECT_EQ(to.fileName, L"name");
  EXPECT_EQ(to.file, &payload);  // shared, not copied
  EXPECT_EQ(to.languageIndex, 4);

  std::wstring same = L"keep";
  // Source and destination may be the same object; a copy that cleared its target first would lose
  // the text.
  soap_finsert(c, 174, 174, &same, 0, &same, nullptr);
  EXPECT_EQ(same, L"keep");
  SOAP_ENV__Header header;
  soap_finsert(c, 664, 664, &header, 0, &header, nullptr);  // nothing to copy, nothing broken
}

TEST(SoapRegistry, MessageLifecycleMembers) {
  Context c;
  xsd__base64Binary payload;
  unsigned char bytes[] = {1, 2};
  // The payload borrows a local array, so nothing in this test may try to free these bytes.
  payload.__ptr = bytes;
  payload.__size = 2;
  _ns1__AddMediaDocumentByteArray req;
  req.username = L"u";
  req.languageIndex = 5;
  req.file = &payload;
  // soap_alloc: a fresh object, owned by the caller; the original keeps its values.
  _ns1__AddMediaDocumentByteArray *fresh = req.soap_alloc();
  _ns1__AddMediaDocumentByteArray *other = req.soap_alloc();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, other);
  EXPECT_EQ(fresh->username, L"");
  EXPECT_EQ(fresh->file, nullptr);
  // A null context means that no context will delete the object, which is why the test deletes
  // both itself.
  EXPECT_EQ(fresh->soap, nullptr);
  delete fresh;
  delete other;
  // Copy assignment shares the payload; self-assignment changes nothing.
  _ns1__AddMediaDocumentByteArray copy;
  copy = req;
  EXPECT_EQ(copy.file, &payload);
  EXPECT_EQ(copy.username, L"u");
  // Going through *& keeps compilers from warning about the self-assignment.
  copy = *&copy;
  EXPECT_EQ(copy.username, L"u");
  // soap_default empties and ties to the context, without touching the payload it pointed to.
  req.soap_default(c);
  EXPECT_EQ(req.username, L"");
  EXPECT_EQ(req.languageIndex, 0);
  EXPECT_EQ(req.file, nullptr);
  EXPECT_EQ(req.soap, static_cast<struct soap *>(c));
  // The request only drops its pointer; the payload belongs to someone else and keeps its bytes
  // and length.
  EXPECT_EQ(payload.__ptr, bytes);
  EXPECT_EQ(payload.__size, 2);
}

TEST(SoapRegistry, GenericReaderChoosesByIdTypeAndName) {
  struct Case {
    const char *xml;
    int type;     // type id reported
    bool object;  // something was read
  };
  // The rows show the precedence: an xsi:type decides over the element name, so ns1:LogIn marked
  // as xsd:int is read as an int. Without the attribute the element name chooses.
  const Case cases[] = {
      {"<ns1:LogInResponse><ns1:LogInResult>3</ns1:LogInResult></ns1:LogInResponse>", 57, true},
      {"<ns1:LogIn xsi:type=\"xsd:int\">12</ns1:LogIn>", SOAP_TYPE_int, true},
      {"<anything xsi:type=\"xsd:boolean\">true</anything>", SOAP_TYPE_bool, true},
      {"<xsd:string>text</xsd:string>", SOAP_TYPE_std__wstring, true},
      {"<x xsi:type=\"xsd:base64Binary\">AQ==</x>", SOAP_TYPE_xsd__base64Binary, true},
      {"<x xsi:type=\"xsd:QName\">ns1:a</x>", SOAP_TYPE__QName, true},
      {"<ns1:IsItemNameValid><ns1:name>n</ns1:name></ns1:IsItemNameValid>", 172, true},
      {"<ns1:NoSuchMessage>1</ns1:NoSuchMessage>", 0, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.xml);
    Context in;
    in.BeginRead(Declare(c.xml));
    // No row expects -7, so a type id that was not written can't pass. The unknown element does
    // write one: 0.
    int type = -7;
    void *p = soap_getelement(in, nullptr, &type);
    EXPECT_EQ(p != nullptr, c.object) << in->error;
    EXPECT_EQ(type, c.type);
    if (!c.object) {
      EXPECT_EQ(in->error, SOAP_TAG_MISMATCH);
    }
  }
  Context in;
  in.BeginRead(Declare("<ns1:LogInResponse><ns1:LogInResult>3</ns1:LogInResult></ns1:LogInResponse>"));
  int type = 0;
  auto *rsp = static_cast<_ns1__LogInResponse *>(soap_getelement(in, nullptr, &type));
  ASSERT_NE(rsp, nullptr);
  EXPECT_EQ(rsp->LogInResult, 3);
  EXPECT_EQ(in->clist->ptr, rsp);  // managed by the context
  // Nothing left: null, and the type id is not written.
  type = -7;
  // The only element was consumed by the call before. End of input thus differs from an unknown
  // element, which sets the type id to 0.
  EXPECT_EQ(soap_getelement(in, nullptr, &type), nullptr);
  EXPECT_EQ(type, -7);
}

TEST(SoapRegistry, GenericWriterWritesMessagesUnderTheirOwnNames) {
  Context c;
  _ns1__GetParentIDResponse rsp;
  rsp.GetParentIDResult = L"p";
  // The tag "id" is passed but not used: a message is written under its own element name, as the
  // next check shows.
  std::string xml = c.Write([&] { return soap_putelement(c, &rsp, "id", -1, 55); });
  EXPECT_EQ(StartTags(xml), (std::vector<std::string>{"ns1:GetParentIDResponse", "ns1:GetParentIDResult"}));
  EXPECT_EQ(xml.find("xsi:type"), std::string::npos);
  // The ids 181, 664 and 671 can be instantiated but not written generically. An empty result also
  // proves a zero status, since Write adds a marker for any other.
  for (int type : {181, 664, 671, 0, 176}) {
    SCOPED_TRACE(type);
    EXPECT_EQ(c.Write([&] { return soap_putelement(c, &rsp, "id", -1, type); }), "");
  }
  char text[] = "ns1:q";
  // A QName, unlike a message, does take the tag given by the caller.
  xml = c.Write([&] { return soap_putelement(c, text, "id", -1, SOAP_TYPE__QName); });
  EXPECT_NE(xml.find(">ns1:q</id>"), std::string::npos) << xml;
}

}  // namespace

namespace {

TEST(SoapRegistry, RequestPointersWriteAndReadTheirRequest) {
  Context c;
  _ns1__LogIn req;
  req.username = L"u";
  req.password = L"p";
  _ns1__LogIn *ptr = &req;
  const std::string xml =
      c.Write([&] { return soap_putelement(c, &ptr, "ns1:LogIn", -1, SOAP_TYPE_PointerTo_ns1__LogIn); });
  EXPECT_EQ(StartTags(xml), (std::vector<std::string>{"ns1:LogIn", "ns1:username", "ns1:password"})) << xml;
  _ns1__LogIn *none = nullptr;
  EXPECT_EQ(c.Write([&] { return soap_out_PointerTo_ns1__LogIn(c, "ns1:LogIn", -1, &none, ""); }), "");

  Context in;
  in.BeginRead(xml);
  // With null as the target the reader makes the pointer slot as well as the request it points to.
  _ns1__LogIn **slot = soap_in_PointerTo_ns1__LogIn(in, "ns1:LogIn", nullptr, nullptr);
  ASSERT_NE(slot, nullptr) << in->error;
  ASSERT_NE(*slot, nullptr);
  EXPECT_EQ((*slot)->username, L"u");
  EXPECT_EQ((*slot)->password, L"p");
  EXPECT_EQ((*slot)->soap, static_cast<struct soap *>(in));
  EXPECT_EQ(in->clist->type, SOAP_TYPE__ns1__LogIn);  // managed by the context

  in.BeginRead(Declare("<ns1:LogIn xsi:nil=\"true\"/>"));
  // Starts non-null, so that the nil element has to clear it. The reader still returns the slot,
  // which tells a nil value from a failed read.
  _ns1__LogIn *target = &req;
  EXPECT_EQ(soap_in_PointerTo_ns1__LogIn(in, "ns1:LogIn", &target, nullptr), &target);
  EXPECT_EQ(target, nullptr);
}

}  // namespace

namespace {

TEST(SoapRegistry, PayloadWritesAndReadsItselfUnderItsDefaultTag) {
  Context out;
  // Three bytes fill exactly four base64 characters: 68 69 21 in hex becomes aGkh, without
  // padding.
  unsigned char bytes[] = {'h', 'i', '!'};
  xsd__base64Binary payload;
  payload.__ptr = bytes;
  payload.__size = 3;
  EXPECT_EQ(payload.soap_type(), SOAP_TYPE_xsd__base64Binary);
  // A null tag makes soap_put fall back on the type's default name, xsd:base64Binary.
  const std::string xml = out.Write([&] { return payload.soap_put(out, nullptr, nullptr); });
  EXPECT_EQ(StartTags(xml), std::vector<std::string>{"xsd:base64Binary"}) << xml;
  EXPECT_NE(xml.find(">aGkh</xsd:base64Binary>"), std::string::npos) << xml;
  Context in;
  in.BeginRead(xml);
  xsd__base64Binary back;
  ASSERT_EQ(back.soap_get(in, "xsd:base64Binary", nullptr), &back) << in->error;
  ASSERT_EQ(back.__size, 3);
  // The string is built with an explicit length because the payload counts its bytes and promises
  // no terminating zero.
  EXPECT_EQ(std::string(reinterpret_cast<char *>(back.__ptr), 3), "hi!");
  // A fresh payload from soap_alloc owns nothing.
  xsd__base64Binary *fresh = back.soap_alloc();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->__ptr, nullptr);
  EXPECT_EQ(fresh->__size, 0);
  delete fresh;
}

}  // namespace
