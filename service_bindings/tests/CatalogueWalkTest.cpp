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

// A message's fields as texts, for comparing two objects field by field.
template <class C>
std::vector<std::string> Snapshot(const C &a) {
  std::vector<std::string> out;
  a.soap_visit([&](const auto &field) {
    using T = std::decay_t<decltype(field)>;
    if constexpr (std::is_same_v<T, std::wstring>) {
      out.push_back("s:" + Utf8(field));
    } else if constexpr (std::is_same_v<T, int>) {
      out.push_back("i:" + std::to_string(field));
    } else if constexpr (std::is_same_v<T, bool>) {
      out.push_back(field ? "b:true" : "b:false");
    } else {
      if (!field) {
        out.push_back("p:null");
      } else {
        std::string bytes = "p:";
        for (int i = 0; i < field->__size; ++i) bytes += std::to_string(field->__ptr[i]) + ",";
        out.push_back(bytes);
      }
    }
  });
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

template <class C>
void Fill(C &a, int k, xsd__base64Binary *payload) {
  int index = 0;
  a.soap_visit([&](auto &field) {
    const int i = index++;
    using T = std::decay_t<decltype(field)>;
    if constexpr (std::is_same_v<T, std::wstring>)
      field = TextValue(k, i);
    else if constexpr (std::is_same_v<T, int>)
      field = IntValue(k, i);
    else if constexpr (std::is_same_v<T, bool>)
      field = true;
    else
      field = payload;
  });
}

// The reply element as a server would send it, written here by hand from the field table.
template <class C>
std::string ReplyXml(int k) {
  using Info = MessageInfo<C>;
  std::string xml = std::string("<") + Info::kElement + kXmlns + ">";
  for (int i = 0; Info::kFields[i].kind != FieldKind::End; ++i) {
    const std::string element = Info::kFields[i].element;
    std::string text;
    switch (Info::kFields[i].kind) {
      case FieldKind::String:
        text = "v" + std::to_string(k) + "." + std::to_string(i) + TextValueXmlTail();
        break;
      case FieldKind::Int: text = std::to_string(IntValue(k, i)); break;
      case FieldKind::Boolean: text = "true"; break;
      default: break;
    }
    xml += "<" + element + ">" + text + "</" + element + ">";
  }
  return xml + "</" + Info::kElement + ">";
}

template <class Req, class Rsp, class Wrapper, class Wrapper2>
void WalkOperation(int k, const char *op, void (*serialize)(struct soap *, const Wrapper *),
                   int (*put)(struct soap *, const Wrapper *, const char *, const char *),
                   int (*put2)(struct soap *, const Wrapper2 *, const char *, const char *)) {
  SCOPED_TRACE(op);
  using ReqInfo = MessageInfo<Req>;
  using RspInfo = MessageInfo<Rsp>;
  const bool hasPayload =
      std::string(op) == "SaveMediaDocumentByteArray" || op == std::string("AddMediaDocumentByteArray") ||
      op == std::string("UploadZip");

  // Type ids and a fresh object's fields.
  Req req;
  Rsp rsp;
  EXPECT_EQ(req.soap_type(), 12 + 2 * k);
  EXPECT_EQ(rsp.soap_type(), 13 + 2 * k);
  EXPECT_EQ(req.soap, nullptr);
  EXPECT_EQ(rsp.soap, nullptr);
  EXPECT_EQ(Snapshot(req), DefaultSnapshot(ReqInfo::kFields));
  EXPECT_EQ(Snapshot(rsp), DefaultSnapshot(RspInfo::kFields));
  EXPECT_EQ(std::string(ReqInfo::kElement), std::string("ns1:") + op);
  EXPECT_EQ(std::string(RspInfo::kElement), std::string("ns1:") + op + "Response");

  // The request as the proxy writes it: marking pass, then the wrapper's put with "-ns1:<Op>".
  xsd__base64Binary payload;
  payload.__ptr = gPayload;
  payload.__size = sizeof gPayload;
  Fill(req, k, &payload);
  Wrapper wrapper{&req};
  Context out;
  const std::string tag = std::string("-ns1:") + op;
  const std::string xml = out.Write([&] {
    serialize(out, &wrapper);
    return put(out, &wrapper, tag.c_str(), "");
  });
  EXPECT_EQ(StartTags(xml).front(), std::string("ns1:") + op) << xml;
  EXPECT_EQ(ChildTags(xml), Elements(ReqInfo::kFields)) << xml;
  EXPECT_EQ(xml.find("xsi:type"), std::string::npos) << xml;
  // The second binding's wrapper writes the same element.
  Wrapper2 wrapper2{&req};
  EXPECT_EQ(out.Write([&] { return put2(out, &wrapper2, tag.c_str(), ""); }), xml);

  // Read back through the class's own soap_get: every field equal, bytes intact.
  {
    Context in;
    in.BeginRead(xml);
    Req back;
    back.soap_default(in);
    ASSERT_EQ(back.soap_get(in, ReqInfo::kElement, nullptr), &back) << in->error << " " << xml;
    EXPECT_EQ(in->error, 0);
    EXPECT_EQ(Snapshot(back), Snapshot(req));
    EXPECT_EQ(back.soap, static_cast<struct soap *>(in));
  }

  // Without a payload object the payload element is left out, and reads back as null.
  if (hasPayload) {
    Fill(req, k, nullptr);
    const std::string bare = out.Write([&] { return put(out, &wrapper, tag.c_str(), ""); });
    EXPECT_EQ(ChildTags(bare), Elements(ReqInfo::kFields, false)) << bare;
    Context in;
    in.BeginRead(bare);
    Req back;
    back.soap_default(in);
    ASSERT_TRUE(back.soap_get(in, ReqInfo::kElement, nullptr)) << in->error;
    EXPECT_EQ(Snapshot(back), Snapshot(req));
  }

  // The reply as a server sends it.
  {
    Context in;
    in.BeginRead(ReplyXml<Rsp>(k));
    rsp.soap_default(in);
    ASSERT_EQ(rsp.soap_get(in, RspInfo::kElement, nullptr), &rsp) << in->error << " " << ReplyXml<Rsp>(k);
    Rsp expected;
    Fill(expected, k, nullptr);
    EXPECT_EQ(Snapshot(rsp), Snapshot(expected));
    EXPECT_EQ(rsp.soap, static_cast<struct soap *>(in));
    // Written again it has its fields in the same order, the result first.
    const std::string again = out.Write([&] { return rsp.soap_put(out, nullptr, nullptr); });
    EXPECT_EQ(StartTags(again).front(), RspInfo::kElement);
    EXPECT_EQ(ChildTags(again), Elements(RspInfo::kFields)) << again;
  }
}

TEST(SoapCatalogueWalk, EveryOperationWritesAndReadsItsMessages) {
#define QV_FIELD(name, type)
#define QV_OPERATION(k, Op, sent, REQ, RSP) \
  WalkOperation<_ns1__##Op, _ns1__##Op##Response, __ns1__##Op, __ns1__##Op##_>( \
      k, #Op, soap_serialize___ns1__##Op, soap_put___ns1__##Op, soap_put___ns1__##Op##_);
#include "service_messages/OperationCatalogue.def"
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
