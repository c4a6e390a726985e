// One walk over every operation of the catalogue: type ids, field order and defaults, the request
// written as the proxy writes it and read back, the reply read from XML and written again.

#include <gtest/gtest.h>

#include <cstring>

#include "service_bindings/tests/SoapTestSupport.h"

namespace {

using namespace qv::soap_test;
using qv::soap_types::FieldCount;
using qv::soap_types::FieldDesc;
using qv::soap_types::FieldKind;
using qv::soap_types::MessageInfo;

// A message's fields as texts, for comparing two objects field by field. The visitor is a plain
// class so that visiting a message makes no new code beyond the calls.
struct SnapshotVisitor {
  std::vector<std::string> *out;
  void operator()(const std::wstring &field) const;
  void operator()(int field) const;
  void operator()(bool field) const;
  void operator()(const xsd__base64Binary *field) const;
};
void SnapshotVisitor::operator()(const std::wstring &field) const { out->push_back("s:" + Utf8(field)); }
void SnapshotVisitor::operator()(int field) const { out->push_back("i:" + std::to_string(field)); }
void SnapshotVisitor::operator()(bool field) const { out->push_back(field ? "b:true" : "b:false"); }
void SnapshotVisitor::operator()(const xsd__base64Binary *field) const {
  if (!field) {
    out->push_back("p:null");
    return;
  }
  std::string bytes = "p:";
  for (int i = 0; i < field->__size; ++i) bytes += std::to_string(field->__ptr[i]) + ",";
  out->push_back(bytes);
}

template <class C>
std::vector<std::string> Snapshot(const C &a) {
  std::vector<std::string> out;
  a.soap_visit(SnapshotVisitor{&out});
  return out;
}

std::vector<std::string> DefaultSnapshot(const FieldDesc *fields) {
  std::vector<std::string> out;
  for (int i = 0; fields[i].kind != FieldKind::End; ++i) {
    switch (fields[i].kind) {
      case FieldKind::String: out.push_back("s:"); break;
      case FieldKind::Int: out.push_back("i:0"); break;
      case FieldKind::Boolean: out.push_back("b:false"); break;
      default: out.push_back("p:null"); break;
    }
  }
  return out;
}

std::vector<std::string> Elements(const FieldDesc *fields, bool withPayload = true) {
  std::vector<std::string> out;
  for (int i = 0; fields[i].kind != FieldKind::End; ++i)
    if (withPayload || fields[i].kind != FieldKind::Base64Binary) out.push_back(fields[i].element);
  return out;
}

// Values that tell the fields apart: text with markup characters and characters beyond the basic
// plane, negative numbers, true flags, payload bytes that need padding.
std::wstring TextValue(int k, int i) {
  return L"v" + std::to_wstring(k) + L"." + std::to_wstring(i) + L" \u00e9\U0001F600 <&>\"'";
}
const char *TextValueXmlTail() { return " \xC3\xA9\xF0\x9F\x98\x80 &lt;&amp;&gt;\"'"; }
int IntValue(int k, int i) { return (i % 2 ? -1 : 1) * (1000 * k + i + 1); }

unsigned char gPayload[] = {0, 0xFF, '<', 0x80, 'x'};

// Fills a message's fields in order with the values above.
struct FillVisitor {
  int k;
  xsd__base64Binary *payload;
  int *index;
  void operator()(std::wstring &field) const;
  void operator()(int &field) const;
  void operator()(bool &field) const;
  void operator()(xsd__base64Binary *&field) const;
};
void FillVisitor::operator()(std::wstring &field) const { field = TextValue(k, (*index)++); }
void FillVisitor::operator()(int &field) const { field = IntValue(k, (*index)++); }
void FillVisitor::operator()(bool &field) const {
  ++*index;
  field = true;
}
void FillVisitor::operator()(xsd__base64Binary *&field) const {
  ++*index;
  field = payload;
}

template <class C>
void Fill(C &a, int k, xsd__base64Binary *payload) {
  int index = 0;
  a.soap_visit(FillVisitor{k, payload, &index});
}

// The reply element as a server would send it, written here by hand from the field table.
std::string ReplyXml(const char *responseElement, const FieldDesc *fields, int k) {
  std::string xml = std::string("<") + responseElement + kXmlns + ">";
  for (int i = 0; fields[i].kind != FieldKind::End; ++i) {
    const std::string element = fields[i].element;
    std::string text;
    switch (fields[i].kind) {
      case FieldKind::String:
        text = "v" + std::to_string(k) + "." + std::to_string(i) + TextValueXmlTail();
        break;
      case FieldKind::Int: text = std::to_string(IntValue(k, i)); break;
      case FieldKind::Boolean: text = "true"; break;
      default: break;
    }
    xml += "<" + element + ">" + text + "</" + element + ">";
  }
  return xml + "</" + responseElement + ">";
}

// What the walk needs of one operation's types, as plain functions: the checks below are written
// once, and only these small pieces are made per operation.
struct Operation {
  int k;
  const char *op;
  const FieldDesc *requestFields;
  const FieldDesc *responseFields;
  const char *requestElement;
  const char *responseElement;
  // Type ids and fields of fresh objects, and whether their context pointer is null.
  int (*requestType)();
  int (*responseType)();
  std::vector<std::string> (*freshRequest)(bool *unbound);
  std::vector<std::string> (*freshResponse)(bool *unbound);
  // The request filled for k (with or without a payload object), as fields and as the proxy writes
  // it through the first or the second binding's wrapper (marking pass first for the first).
  std::vector<std::string> (*filledRequest)(int k, bool withPayload);
  std::string (*writeRequest)(Context &out, int k, bool withPayload, int binding);
  // xml read through the class's own soap_get: null when reading failed, else the fields; bound
  // tells whether the object's context pointer is the reading context.
  bool (*readRequest)(Context &in, const std::string &xml, std::vector<std::string> *fields, bool *bound);
  bool (*readResponse)(Context &in, const std::string &xml, std::vector<std::string> *fields, bool *bound,
                       Context &out, std::string *writtenAgain);
  std::vector<std::string> (*expectedResponse)(int k);
};

xsd__base64Binary *Payload() {
  static xsd__base64Binary payload;
  payload.__ptr = gPayload;
  payload.__size = sizeof gPayload;
  return &payload;
}

template <class C>
std::vector<std::string> Fresh(bool *unbound) {
  C a;
  *unbound = a.soap == nullptr;
  return Snapshot(a);
}

template <class Req>
std::vector<std::string> FilledRequest(int k, bool withPayload) {
  Req req;
  Fill(req, k, withPayload ? Payload() : nullptr);
  return Snapshot(req);
}

// Writes through put, as a plain function of the context and the object.
std::string WriteWith(Context &out, int (*put)(struct soap *, const void *, const char *), const void *object,
                      const char *tag) {
  return out.Write([&] { return put(out, object, tag); });
}

template <class Wrapper, int (*put)(struct soap *, const Wrapper *, const char *, const char *)>
int PutWrapper(struct soap *soap, const void *wrapper, const char *tag) {
  return put(soap, static_cast<const Wrapper *>(wrapper), tag, "");
}

template <class Wrapper, void (*serialize)(struct soap *, const Wrapper *),
          int (*put)(struct soap *, const Wrapper *, const char *, const char *)>
int MarkAndPutWrapper(struct soap *soap, const void *wrapper, const char *tag) {
  serialize(soap, static_cast<const Wrapper *>(wrapper));
  return put(soap, static_cast<const Wrapper *>(wrapper), tag, "");
}

template <class Req, class Wrapper, class Wrapper2, void (*serialize)(struct soap *, const Wrapper *),
          int (*put)(struct soap *, const Wrapper *, const char *, const char *),
          int (*put2)(struct soap *, const Wrapper2 *, const char *, const char *)>
std::string WriteRequest(Context &out, int k, bool withPayload, int binding) {
  Req req;
  Fill(req, k, withPayload ? Payload() : nullptr);
  const std::string tag = std::string("-") + MessageInfo<Req>::kElement;
  if (binding == 2) {
    const Wrapper2 wrapper{&req};
    return WriteWith(out, &PutWrapper<Wrapper2, put2>, &wrapper, tag.c_str());
  }
  const Wrapper wrapper{&req};
  return WriteWith(out, &MarkAndPutWrapper<Wrapper, serialize, put>, &wrapper, tag.c_str());
}

template <class C>
bool Read(Context &in, const std::string &xml, C &back, std::vector<std::string> *fields, bool *bound) {
  in.BeginRead(xml);
  back.soap_default(in);
  if (back.soap_get(in, MessageInfo<C>::kElement, nullptr) != &back || in->error) return false;
  *fields = Snapshot(back);
  *bound = back.soap == static_cast<struct soap *>(in);
  return true;
}

template <class Req>
bool ReadRequest(Context &in, const std::string &xml, std::vector<std::string> *fields, bool *bound) {
  Req back;
  return Read(in, xml, back, fields, bound);
}

template <class C>
int PutMessage(struct soap *soap, const void *message, const char *) {
  return static_cast<const C *>(message)->soap_put(soap, nullptr, nullptr);
}

template <class Rsp>
bool ReadResponse(Context &in, const std::string &xml, std::vector<std::string> *fields, bool *bound, Context &out,
                  std::string *writtenAgain) {
  Rsp back;
  if (!Read(in, xml, back, fields, bound)) return false;
  *writtenAgain = WriteWith(out, &PutMessage<Rsp>, &back, nullptr);
  return true;
}

template <class Rsp>
std::vector<std::string> ExpectedResponse(int k) {
  Rsp expected;
  Fill(expected, k, nullptr);
  return Snapshot(expected);
}

template <class C>
int TypeOf() {
  return C().soap_type();
}

void WalkOperation(const Operation &o) {
  SCOPED_TRACE(o.op);
  const int k = o.k;
  const std::string op = o.op;
  const bool hasPayload = op == "SaveMediaDocumentByteArray" || op == "AddMediaDocumentByteArray" || op == "UploadZip";

  // Type ids and a fresh object's fields.
  EXPECT_EQ(o.requestType(), 12 + 2 * k);
  EXPECT_EQ(o.responseType(), 13 + 2 * k);
  bool unbound = false;
  EXPECT_EQ(o.freshRequest(&unbound), DefaultSnapshot(o.requestFields));
  EXPECT_TRUE(unbound);
  EXPECT_EQ(o.freshResponse(&unbound), DefaultSnapshot(o.responseFields));
  EXPECT_TRUE(unbound);
  EXPECT_EQ(std::string(o.requestElement), "ns1:" + op);
  EXPECT_EQ(std::string(o.responseElement), "ns1:" + op + "Response");

  // The request as the proxy writes it: marking pass, then the wrapper's put with "-ns1:<Op>".
  Context out;
  const std::string xml = o.writeRequest(out, k, true, 1);
  EXPECT_EQ(StartTags(xml).front(), "ns1:" + op) << xml;
  EXPECT_EQ(ChildTags(xml), Elements(o.requestFields)) << xml;
  EXPECT_EQ(xml.find("xsi:type"), std::string::npos) << xml;
  // The second binding's wrapper writes the same element.
  EXPECT_EQ(o.writeRequest(out, k, true, 2), xml);

  // Read back through the class's own soap_get: every field equal, bytes intact.
  {
    Context in;
    std::vector<std::string> fields;
    bool bound = false;
    ASSERT_TRUE(o.readRequest(in, xml, &fields, &bound)) << in->error << " " << xml;
    EXPECT_EQ(fields, o.filledRequest(k, true));
    EXPECT_TRUE(bound);
  }

  // Without a payload object the payload element is left out, and reads back as null.
  if (hasPayload) {
    const std::string bare = o.writeRequest(out, k, false, 1);
    EXPECT_EQ(ChildTags(bare), Elements(o.requestFields, false)) << bare;
    Context in;
    std::vector<std::string> fields;
    bool bound = false;
    ASSERT_TRUE(o.readRequest(in, bare, &fields, &bound)) << in->error;
    EXPECT_EQ(fields, o.filledRequest(k, false));
  }

  // The reply as a server sends it.
  {
    Context in;
    const std::string reply = ReplyXml(o.responseElement, o.responseFields, k);
    std::vector<std::string> fields;
    bool bound = false;
    std::string again;
    ASSERT_TRUE(o.readResponse(in, reply, &fields, &bound, out, &again)) << in->error << " " << reply;
    EXPECT_EQ(fields, o.expectedResponse(k));
    EXPECT_TRUE(bound);
    // Written again it has its fields in the same order, the result first.
    EXPECT_EQ(StartTags(again).front(), o.responseElement);
    EXPECT_EQ(ChildTags(again), Elements(o.responseFields)) << again;
  }
}

const Operation kOperations[] = {
#define QV_FIELD(name, type)
#define QV_OPERATION(k, Op, sent, REQ, RSP)                                                                   \
  {k,                                                                                                          \
   #Op,                                                                                                        \
   MessageInfo<_ns1__##Op>::kFields,                                                                          \
   MessageInfo<_ns1__##Op##Response>::kFields,                                                                \
   MessageInfo<_ns1__##Op>::kElement,                                                                         \
   MessageInfo<_ns1__##Op##Response>::kElement,                                                               \
   &TypeOf<_ns1__##Op>,                                                                                        \
   &TypeOf<_ns1__##Op##Response>,                                                                              \
   &Fresh<_ns1__##Op>,                                                                                         \
   &Fresh<_ns1__##Op##Response>,                                                                               \
   &FilledRequest<_ns1__##Op>,                                                                                 \
   &WriteRequest<_ns1__##Op, __ns1__##Op, __ns1__##Op##_, soap_serialize___ns1__##Op, soap_put___ns1__##Op,    \
                 soap_put___ns1__##Op##_>,                                                                     \
   &ReadRequest<_ns1__##Op>,                                                                                   \
   &ReadResponse<_ns1__##Op##Response>,                                                                        \
   &ExpectedResponse<_ns1__##Op##Response>},
#include "service_messages/OperationCatalogue.def"
};

TEST(SoapCatalogueWalk, EveryOperationWritesAndReadsItsMessages) {
  for (const Operation &operation : kOperations) WalkOperation(operation);
}

// Fixed points of the wire format, stated independently of the catalogue's expansion.

TEST(SoapCatalogueWalk, CreateStaticTextItemSendsUsernameThird) {
  _ns1__CreateStaticTextItem req;
  Context out;
  const std::string xml = out.Write([&] { return req.soap_put(out, nullptr, nullptr); });
  EXPECT_EQ(ChildTags(xml), (std::vector<std::string>{"ns1:itemID", "ns1:languageIndex", "ns1:username",
                                                      "ns1:value", "ns1:itemName", "ns1:folderID"}));
}

TEST(SoapCatalogueWalk, GetDataFieldsValuesBeginsWithUserName) {
  _ns1__GetDataFieldsValues req;
  Context out;
  const std::string xml = out.Write([&] { return req.soap_put(out, nullptr, nullptr); });
  EXPECT_EQ(ChildTags(xml).front(), "ns1:userName");
}

TEST(SoapCatalogueWalk, EmptyRequestWritesEveryFieldAndPlainValues) {
  _ns1__BuildPublishXml req;
  req.languageIndex = -3;
  Context out;
  const std::string xml = out.Write([&] { return req.soap_put(out, nullptr, nullptr); });
  EXPECT_NE(xml.find("<ns1:username></ns1:username>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<ns1:languageIndex>-3</ns1:languageIndex>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<ns1:versionNumber>0</ns1:versionNumber>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<ns1:useHighRes></ns1:useHighRes>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<ns1:fromLibraryBrowser>false</ns1:fromLibraryBrowser>"), std::string::npos) << xml;
}

TEST(SoapCatalogueWalk, PayloadIsInlineBase64AndAnEmptyPayloadAnEmptyElement) {
  _ns1__SaveMediaDocumentByteArray req;
  unsigned char bytes[] = {'a', 'b', 'c'};
  xsd__base64Binary payload;
  payload.__ptr = bytes;
  payload.__size = 3;
  req.file = &payload;
  Context out;
  std::string xml = out.Write([&] { return req.soap_put(out, nullptr, nullptr); });
  EXPECT_NE(xml.find("<ns1:file>YWJj</ns1:file>"), std::string::npos) << xml;
  payload.__ptr = nullptr;
  payload.__size = 0;
  xml = out.Write([&] { return req.soap_put(out, nullptr, nullptr); });
  EXPECT_EQ(ChildTags(xml)[1], "ns1:file") << xml;
  EXPECT_EQ(xml.find("<ns1:file>YWJj"), std::string::npos) << xml;
  // Read back: an empty payload element gives a payload without bytes, not a null pointer.
  Context in;
  in.BeginRead(xml);
  _ns1__SaveMediaDocumentByteArray back;
  back.soap_default(in);
  ASSERT_TRUE(back.soap_get(in, "ns1:SaveMediaDocumentByteArray", nullptr)) << in->error;
  ASSERT_NE(back.file, nullptr);
  EXPECT_EQ(back.file->__size, 0);
}

TEST(SoapCatalogueWalk, EmptyRepliesAreBareElements) {
  Context out;
  _ns1__DuplicateItemResponse dup;
  _ns1__LogOutResponse logout;
  EXPECT_EQ(out.Write([&] { return dup.soap_put(out, nullptr, nullptr); }),
            std::string("<ns1:DuplicateItemResponse") + kXmlns + "></ns1:DuplicateItemResponse>");
  EXPECT_EQ(StartTags(out.Write([&] { return logout.soap_put(out, nullptr, nullptr); })),
            std::vector<std::string>{"ns1:LogOutResponse"});
  // Reading one that carries unknown content succeeds and changes nothing but the back-pointer.
  Context in;
  in.BeginRead(Declare("<ns1:LogOutResponse><ns1:LogOutResult>x</ns1:LogOutResult></ns1:LogOutResponse>"));
  logout.soap_default(in);
  EXPECT_EQ(logout.soap_get(in, "ns1:LogOutResponse", nullptr), &logout);
  EXPECT_EQ(logout.soap, static_cast<struct soap *>(in));
}

TEST(SoapCatalogueWalk, ResultMarkerOnlyUnderAnEncodingStyle) {
  _ns1__GetNrOfChildrenResponse rsp;
  rsp.GetNrOfChildrenResult = 2;
  rsp.returnStr = L"r";
  auto reply = [&](Context &c) {
    return c.Write([&] {
      if (soap_envelope_begin_out(c) || soap_body_begin_out(c) || rsp.soap_put(c, nullptr, nullptr) ||
          soap_body_end_out(c) || soap_envelope_end_out(c))
        return c->error;
      return 0;
    });
  };
  Context literal;
  const std::string plain = reply(literal);
  EXPECT_EQ(plain.find(":result"), std::string::npos) << plain;
  Context encoded;
  encoded->encodingStyle = "";
  const std::string marked = reply(encoded);
  EXPECT_NE(marked.find(":result"), std::string::npos) << marked;
  EXPECT_NE(marked.find("ns1:GetNrOfChildrenResult</"), std::string::npos) << marked;
  // A reader under the same encoding style passes over the marker.
  Context in;
  in->encodingStyle = "";
  ASSERT_TRUE(in.BeginEnvelope(marked)) << in->error;
  _ns1__GetNrOfChildrenResponse back;
  back.soap_default(in);
  ASSERT_TRUE(back.soap_get(in, "ns1:GetNrOfChildrenResponse", nullptr)) << in->error;
  EXPECT_EQ(back.GetNrOfChildrenResult, 2);
  EXPECT_EQ(back.returnStr, L"r");
}

TEST(SoapCatalogueWalk, GetNrOfChildrenReadsReturnStrOnEitherSide) {
  for (const char *body :
       {"<ns1:GetNrOfChildrenResult>4</ns1:GetNrOfChildrenResult><ns1:returnStr>a|b</ns1:returnStr>",
        "<ns1:returnStr>a|b</ns1:returnStr><ns1:GetNrOfChildrenResult>4</ns1:GetNrOfChildrenResult>"}) {
    Context in;
    in.BeginRead(Declare(std::string("<ns1:GetNrOfChildrenResponse>") + body + "</ns1:GetNrOfChildrenResponse>"));
    _ns1__GetNrOfChildrenResponse rsp;
    rsp.soap_default(in);
    ASSERT_TRUE(rsp.soap_get(in, "ns1:GetNrOfChildrenResponse", nullptr)) << in->error;
    EXPECT_EQ(rsp.GetNrOfChildrenResult, 4);
    EXPECT_EQ(rsp.returnStr, L"a|b");
  }
}

}  // namespace
