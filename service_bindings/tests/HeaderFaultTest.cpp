// The envelope's header and fault records: a header is echoed only after a reply carried one, and
// faults of either SOAP version are read with code, subcode, reason and detail.

#include <gtest/gtest.h>

#include <cstring>

#include "service_bindings/tests/SoapTestSupport.h"

namespace {

using namespace qv::soap_test;

// A request envelope written the way the proxy writes one.
std::string WriteRequest(Context &c) {
  // The wrapper holds just the address of req, so both locals have to stay alive until Write has
  // returned its text.
  _ns1__LogOut req;
  req.username = L"anna";
  __ns1__LogOut wrapper{&req};
  return c.Write([&] {
    // The serialize calls come before the first output call. In gSOAP they are the marking pass,
    // which finds shared pointers and ids, and the put calls rely on those marks.
    soap_serializeheader(c);
    soap_serialize___ns1__LogOut(c, &wrapper);
    // The chain stops at the first call that fails and hands its code back to Write.
    // soap_putheader has to sit between the envelope's start and the body's start, where SOAP
    // expects the header. It writes nothing while c->header is null.
    if (soap_envelope_begin_out(c) || soap_putheader(c) || soap_body_begin_out(c) ||
        soap_put___ns1__LogOut(c, &wrapper, "-ns1:LogOut", "") || soap_body_end_out(c) || soap_envelope_end_out(c))
      return c->error;
    return 0;
  });
}

// Reads a LogOut reply envelope; answers whether the call succeeded.
bool ReadReply(Context &c, const std::string &xml) {
  // The reply element is read between the two envelope calls. If soap_get returns null,
  // EndEnvelope is not run, so c->error still tells what went wrong in the element itself.
  if (!c.BeginEnvelope(xml)) return false;
  _ns1__LogOutResponse rsp;
  rsp.soap_default(c);
  return rsp.soap_get(c, "ns1:LogOutResponse", nullptr) && c.EndEnvelope();
}

// The header text is pasted in unescaped, so callers pass finished markup. An empty string gives
// an envelope with no header element. kXmlns goes inside the open start tag, which is why the
// closing bracket follows it.
std::string Reply(const char *header) {
  return std::string("<SOAP-ENV:Envelope") + kXmlns + ">" + header +
         "<SOAP-ENV:Body><ns1:LogOutResponse/></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// One Context serves all three writes and both reads, because the behaviour under test is state:
// c->header, set or cleared by a read, decides what the next write puts out.
TEST(SoapHeaderFault, HeaderIsEchoedOnlyAfterAReplyCarriedOne) {
  Context c;
  std::string request = WriteRequest(c);
  EXPECT_EQ(request.find("SOAP-ENV:Header"), std::string::npos) << request;
  EXPECT_NE(request.find("<ns1:LogOut><ns1:username>anna</ns1:username></ns1:LogOut>"), std::string::npos)
      << request;

  // The session child is unknown to the binding and is dropped. What survives is a header record
  // without content, so the echo below is an empty element and not a copy of what came in.
  ASSERT_TRUE(ReadReply(c, Reply("<SOAP-ENV:Header><ns1:session>s1</ns1:session></SOAP-ENV:Header>"))) << c->error;
  EXPECT_NE(c->header, nullptr);
  request = WriteRequest(c);
  // The searched text includes the body's start tag, so it also proves that the header is empty
  // and directly precedes the body. A missing header would give npos, the largest value, and pass
  // the order check below; hence the separate test for npos.
  const auto header = request.find("<SOAP-ENV:Header></SOAP-ENV:Header><SOAP-ENV:Body>");
  EXPECT_NE(header, std::string::npos) << request;
  EXPECT_LT(request.find("<SOAP-ENV:Envelope"), header);

  // A reply without a header has to clear the one kept from the reply before, or the old header
  // would be echoed again.
  ASSERT_TRUE(ReadReply(c, Reply(""))) << c->error;
  EXPECT_EQ(c->header, nullptr);
  request = WriteRequest(c);
  EXPECT_EQ(request.find("SOAP-ENV:Header"), std::string::npos) << request;
}

TEST(SoapHeaderFault, HeaderChildrenAreSkippedUnlessTheyMustBeUnderstood) {
  struct Case {
    const char *header;
    int error;
  };
  // A child that must be understood is refused when it has no role or the role "next", which every
  // SOAP 1.2 receiver plays. Addressed to another node, it is skipped like an unmarked child. An
  // unknown child in the envelope's own namespace is refused even without the mark.
  const Case cases[] = {
      {"<SOAP-ENV:Header/>", 0},
      {"<SOAP-ENV:Header><x:a xmlns:x=\"urn:x\"><b>1</b></x:a><ns1:c/></SOAP-ENV:Header>", 0},
      {"<SOAP-ENV:Header><x:a xmlns:x=\"urn:x\" SOAP-ENV:mustUnderstand=\"true\">1</x:a></SOAP-ENV:Header>",
       SOAP_MUSTUNDERSTAND},
      {"<SOAP-ENV:Header><x:a xmlns:x=\"urn:x\" SOAP-ENV:mustUnderstand=\"1\""
       " SOAP-ENV:role=\"http://www.w3.org/2003/05/soap-envelope/role/next\">1</x:a></SOAP-ENV:Header>",
       SOAP_MUSTUNDERSTAND},
      {"<SOAP-ENV:Header><x:a xmlns:x=\"urn:x\" SOAP-ENV:mustUnderstand=\"true\""
       " SOAP-ENV:role=\"urn:another-node\">1</x:a></SOAP-ENV:Header>",
       0},
      {"<SOAP-ENV:Header><SOAP-ENV:Upgrade/></SOAP-ENV:Header>", SOAP_TAG_MISMATCH},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.header);
    // A fresh Context per case keeps the error and header of one case out of the next.
    Context in;
    const bool ok = ReadReply(in, Reply(c.header));
    EXPECT_EQ(ok, c.error == 0);
    EXPECT_EQ(in->error, c.error);
  }
  // Strict mode does not refuse unknown header children.
  Context in;
  // The mode is set before reading starts. For children of a reply element the same flag does turn
  // unknown names into SOAP_TAG_MISMATCH; the header is exempt.
  soap_set_imode(in, SOAP_XML_STRICT);
  EXPECT_TRUE(ReadReply(in, Reply("<SOAP-ENV:Header><ns1:c>1</ns1:c></SOAP-ENV:Header>"))) << in->error;
}

// Reads the reply as the proxy does: the expected element is missing, so the fault is read.
int ReceiveFault(Context &c, const std::string &xml) {
  // The negative results mark a test that went astray before the fault was read: -100 for an
  // envelope that would not open, -200 for a reply element found where a fault was expected.
  // Neither can be mistaken for one of the expected SOAP codes.
  if (!c.BeginEnvelope(xml)) return -100;
  _ns1__GetParentIDResponse rsp;
  rsp.soap_default(c);
  if (rsp.soap_get(c, "ns1:GetParentIDResponse", nullptr)) return -200;
  return soap_recv_fault(c, 0);
}

std::string Text(const char *s) { return s ? s : "(null)"; }

TEST(SoapHeaderFault, Soap12FaultIsReadWithCodeSubcodeReasonAndDetail) {
  Context c;
  const int status = ReceiveFault(
      c, Envelope12("<SOAP-ENV:Fault><SOAP-ENV:Code><SOAP-ENV:Value>SOAP-ENV:Sender</SOAP-ENV:Value>"
                    "<SOAP-ENV:Subcode><SOAP-ENV:Value>ns1:Locked</SOAP-ENV:Value></SOAP-ENV:Subcode></SOAP-ENV:Code>"
                    "<SOAP-ENV:Reason><SOAP-ENV:Text xml:lang=\"en\">Item is locked</SOAP-ENV:Text></SOAP-ENV:Reason>"
                    "<SOAP-ENV:Detail><app:owner xmlns:app=\"urn:app\">bob <app:since>monday</app:since>"
                    "</app:owner></SOAP-ENV:Detail></SOAP-ENV:Fault>"));
  EXPECT_EQ(status, SOAP_CLI_FAULT);  // a Sender (Client) fault
  EXPECT_EQ(c->version, 2);
  ASSERT_NE(c->fault, nullptr);
  // The accessors come in two kinds. soap_faultcode, soap_faultstring and soap_faultdetail return
  // the address of the member, for reading or assigning, hence the star. Those with "fault_" in
  // the name return the text itself, which may be null.
  EXPECT_EQ(Text(*soap_faultcode(c)), "SOAP-ENV:Sender");
  EXPECT_EQ(Text(soap_fault_subcode(c)), "ns1:Locked");
  EXPECT_EQ(Text(*soap_faultstring(c)), "Item is locked");
  EXPECT_EQ(Text(soap_fault_string(c)), "Item is locked");
  const std::string detail = Text(soap_fault_detail(c));
  // The detail mixes text with nested elements and is kept as one string. Looking for fragments
  // leaves open how its tags and namespace declarations are spelled.
  EXPECT_NE(detail.find("owner"), std::string::npos) << detail;
  EXPECT_NE(detail.find("monday"), std::string::npos) << detail;
  EXPECT_EQ(Text(*soap_faultdetail(c)), detail);
}

// The status of a fault follows its code, whatever prefix the reply binds to the envelope
// namespace.
TEST(SoapHeaderFault, FaultStatusFollowsTheCodeWhateverTheEnvelopePrefix) {
  struct Case {
    const char *prefix;
    const char *code;
    int status;
  };
  // Sender and Receiver map to the client and server statuses, and two further codes have a status
  // of their own. DataEncodingUnknown has none and falls back to SOAP_FAULT.
  const Case cases[] = {
      {"SOAP-ENV", "Sender", SOAP_CLI_FAULT},       {"soap", "Sender", SOAP_CLI_FAULT},
      {"env", "Receiver", SOAP_SVR_FAULT},          {"soap", "Receiver", SOAP_SVR_FAULT},
      {"s", "MustUnderstand", SOAP_MUSTUNDERSTAND}, {"soap12", "VersionMismatch", SOAP_VERSIONMISMATCH},
      {"soap", "DataEncodingUnknown", SOAP_FAULT},
  };
  for (const Case &k : cases) {
    const std::string p = k.prefix;
    SCOPED_TRACE(p + ":" + k.code);
    // The prefix appears in the tags and also in the text of Value. For "s" and "MustUnderstand"
    // that text is "s:MustUnderstand", which can be recognised only by resolving "s" through the
    // declarations in scope, not by comparing strings with "SOAP-ENV:".
    const std::string xml =
        "<" + p + ":Envelope xmlns:" + p + "=\"http://www.w3.org/2003/05/soap-envelope\"><" + p + ":Body><" + p +
        ":Fault><" + p + ":Code><" + p + ":Value>" + p + ":" + k.code + "</" + p + ":Value></" + p + ":Code><" + p +
        ":Reason><" + p + ":Text xml:lang=\"en\">no</" + p + ":Text></" + p + ":Reason></" + p + ":Fault></" + p +
        ":Body></" + p + ":Envelope>";
    Context c;
    EXPECT_EQ(ReceiveFault(c, xml), k.status);
    EXPECT_EQ(Text(soap_fault_string(c)), "no");
  }
  // A code in a namespace of its own is no envelope code, whatever its local name.
  Context c;
  EXPECT_EQ(ReceiveFault(c, Envelope12("<SOAP-ENV:Fault><SOAP-ENV:Code><SOAP-ENV:Value xmlns:x=\"urn:x\">x:Sender"
                                       "</SOAP-ENV:Value></SOAP-ENV:Code></SOAP-ENV:Fault>")),
            SOAP_FAULT);
}

TEST(SoapHeaderFault, Soap11FaultIsReadWithCodeStringAndDetail) {
  Context c;
  // In SOAP 1.1 the children of Fault carry no namespace, unlike the qualified members of SOAP
  // 1.2. They land in separate members of the same record.
  const int status = ReceiveFault(c, Envelope11("<SOAP-ENV:Fault><faultcode>SOAP-ENV:Client</faultcode>"
                                                "<faultstring>Bad login</faultstring><faultactor>gate</faultactor>"
                                                "<detail><reason>expired</reason></detail></SOAP-ENV:Fault>"));
  EXPECT_EQ(status, SOAP_CLI_FAULT);  // a Sender (Client) fault
  EXPECT_EQ(c->version, 1);
  EXPECT_EQ(Text(*soap_faultcode(c)), "SOAP-ENV:Client");
  EXPECT_EQ(Text(soap_fault_subcode(c)), "SOAP-ENV:Client");  // SOAP 1.1 has no subcode: the code
  EXPECT_EQ(Text(*soap_faultstring(c)), "Bad login");
  EXPECT_EQ(Text(c->fault->faultactor), "gate");
  const std::string detail = Text(soap_fault_detail(c));
  EXPECT_NE(detail.find("expired"), std::string::npos) << detail;
}

// Reads a fault element directly; answers soap_getfault's result.
int GetFault(Context &c, const std::string &fault) {
  // No reply element is tried first, so the result is soap_getfault's own: 0 when the fault was
  // read, 1 when it was not. -100 again means the envelope did not open.
  if (!c.BeginEnvelope(Envelope12(fault))) return -100;
  return soap_getfault(c);
}

TEST(SoapHeaderFault, FaultMembersInAnyOrderFirstOccurrenceWins) {
  Context c;
  // The members come out of schema order, and faultstring, a SOAP 1.1 member, appears twice inside
  // a SOAP 1.2 fault. The reader still fills both sets of members, and the second faultstring is
  // passed over.
  ASSERT_EQ(GetFault(c, "<SOAP-ENV:Fault><SOAP-ENV:Role>r</SOAP-ENV:Role><faultstring>one</faultstring>"
                        "<faultstring>two</faultstring><SOAP-ENV:Node>n</SOAP-ENV:Node>"
                        "<SOAP-ENV:Reason><SOAP-ENV:Text>why</SOAP-ENV:Text></SOAP-ENV:Reason>"
                        "<SOAP-ENV:Code><SOAP-ENV:Value>SOAP-ENV:Receiver</SOAP-ENV:Value>"
                        "<SOAP-ENV:Subcode><SOAP-ENV:Value>ns1:a</SOAP-ENV:Value><SOAP-ENV:Subcode>"
                        "<SOAP-ENV:Value>ns1:b</SOAP-ENV:Value></SOAP-ENV:Subcode></SOAP-ENV:Subcode></SOAP-ENV:Code>"
                        "</SOAP-ENV:Fault>"),
            0);
  const SOAP_ENV__Fault *f = c->fault;
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(Text(f->faultstring), "one");
  EXPECT_EQ(Text(f->SOAP_ENV__Node), "n");
  EXPECT_EQ(Text(f->SOAP_ENV__Role), "r");
  EXPECT_EQ(Text(f->SOAP_ENV__Reason->SOAP_ENV__Text), "why");
  // A chain of three codes; the subcode accessor gives the middle one.
  ASSERT_NE(f->SOAP_ENV__Code->SOAP_ENV__Subcode, nullptr);
  ASSERT_NE(f->SOAP_ENV__Code->SOAP_ENV__Subcode->SOAP_ENV__Subcode, nullptr);
  EXPECT_EQ(Text(f->SOAP_ENV__Code->SOAP_ENV__Subcode->SOAP_ENV__Subcode->SOAP_ENV__Value), "ns1:b");
  EXPECT_EQ(Text(soap_fault_subcode(c)), "ns1:a");
}

TEST(SoapHeaderFault, FaultWithForeignEnvelopeChildIsNotRead) {
  // A second Reason is not passed over as a second faultstring is: it lies in the envelope
  // namespace, where a child that cannot be placed ends the read. The unknown Other fails for the
  // same reason.
  for (const char *fault :
       {"<SOAP-ENV:Fault><SOAP-ENV:Reason><SOAP-ENV:Text>a</SOAP-ENV:Text></SOAP-ENV:Reason>"
        "<SOAP-ENV:Reason><SOAP-ENV:Text>b</SOAP-ENV:Text></SOAP-ENV:Reason></SOAP-ENV:Fault>",
        "<SOAP-ENV:Fault><SOAP-ENV:Other/></SOAP-ENV:Fault>"}) {
    SCOPED_TRACE(fault);
    Context c;
    EXPECT_EQ(GetFault(c, fault), 1);
    // A failed read leaves no half-filled record that a caller could take for a fault.
    EXPECT_EQ(c->fault, nullptr);
  }
}

TEST(SoapHeaderFault, EmptyFaultAndAccessorsWithoutAFault) {
  {
    Context c;
    ASSERT_EQ(GetFault(c, "<SOAP-ENV:Fault/>"), 0);
    const SOAP_ENV__Fault empty{};
    // Comparing the bytes with a zeroed record covers the whole struct at once, including members
    // added later.
    EXPECT_EQ(std::memcmp(c->fault, &empty, sizeof empty), 0);
  }
  {
    // SOAP 1.1 members under SOAP 1.2: the code accessor makes an empty code; faultcode keeps its text.
    Context c;
    ASSERT_EQ(GetFault(c, "<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode></SOAP-ENV:Fault>"), 0);
    EXPECT_EQ(*soap_faultcode(c), nullptr);
    EXPECT_EQ(Text(c->fault->faultcode), "SOAP-ENV:Server");
  }
  {
    Context c;
    // Without an envelope to set it, the version is given by hand; the accessors need it to choose
    // between the SOAP 1.1 and 1.2 members.
    c->version = 2;
    EXPECT_EQ(soap_fault_detail(c), nullptr);
    ASSERT_NE(c->fault, nullptr);
    EXPECT_EQ(c->fault->SOAP_ENV__Detail, nullptr);  // the reading accessor creates no detail
    // Reading the subcode leaves a Code record in place, so the next line may go through it, but
    // adds no Subcode below it.
    EXPECT_EQ(soap_fault_subcode(c), nullptr);
    EXPECT_EQ(c->fault->SOAP_ENV__Code->SOAP_ENV__Subcode, nullptr);
    // The address-returning accessor must have a member to point at, so it creates the Detail
    // record, whose text is still null.
    EXPECT_EQ(*soap_faultdetail(c), nullptr);
    EXPECT_NE(c->fault->SOAP_ENV__Detail, nullptr);
    *soap_faultsubcode(c) = "ns1:set";
    EXPECT_EQ(Text(soap_fault_subcode(c)), "ns1:set");
  }
  {
    Context c;
    c->version = 1;
    *soap_faultcode(c) = "SOAP-ENV:Client";
    // In version 1 both accessors give the same address, so assigning a subcode would overwrite
    // the code.
    EXPECT_EQ(soap_faultsubcode(c), soap_faultcode(c));
    EXPECT_EQ(Text(soap_fault_subcode(c)), "SOAP-ENV:Client");
    EXPECT_EQ(c->fault->SOAP_ENV__Code, nullptr);
  }
}

TEST(SoapHeaderFault, RuntimeErrorsAreReportedThroughTheAccessors) {
  Context c;
  c->version = 2;
  // The arguments are the reason, the detail and the error code. The version set above makes the
  // fault code "SOAP-ENV:Sender"; version 1 would make it "SOAP-ENV:Client".
  soap_set_sender_error(c, "bad request", "it was malformed", SOAP_FAULT);
  EXPECT_EQ(Text(*soap_faultcode(c)), "SOAP-ENV:Sender");
  EXPECT_EQ(Text(soap_fault_string(c)), "bad request");
  EXPECT_EQ(Text(soap_fault_detail(c)), "it was malformed");
  char buffer[1024];
  soap_sprint_fault(c, buffer, sizeof buffer);
  EXPECT_NE(std::string(buffer).find("bad request"), std::string::npos) << buffer;
}

}  // namespace

namespace {

TEST(SoapHeaderFault, WrittenFaultReadsBack) {
  for (int version : {2, 1}) {
    SCOPED_TRACE(version);
    Context out;
    // The version has to be set before the error, since it decides how the code is spelled and
    // which members are filled.
    soap_set_version(out, version);
    soap_set_sender_error(out, "refused", "<why>locked</why>", SOAP_FAULT);
    // Version 1 is left out because its subcode accessor is the code accessor: the assignment
    // would replace "SOAP-ENV:Client".
    if (version == 2) *soap_faultsubcode(out) = "ns1:Locked";
    const std::string xml = out.Write([&] {
      if (soap_envelope_begin_out(out) || soap_body_begin_out(out) || soap_putfault(out) ||
          soap_body_end_out(out) || soap_envelope_end_out(out))
        return out->error;
      return 0;
    });
    Context in;
    ASSERT_TRUE(in.BeginEnvelope(xml)) << in->error << xml;
    ASSERT_EQ(soap_getfault(in), 0) << in->error << xml;
    EXPECT_EQ(Text(*soap_faultcode(in)), version == 2 ? "SOAP-ENV:Sender" : "SOAP-ENV:Client") << xml;
    EXPECT_EQ(Text(soap_fault_string(in)), "refused");
    // The detail is written as markup, not as escaped text, so the same tags come back after the
    // round trip.
    EXPECT_NE(Text(soap_fault_detail(in)).find("<why>locked</why>"), std::string::npos) << xml;
    if (version == 2) {
      EXPECT_EQ(Text(soap_fault_subcode(in)), "ns1:Locked");
    }
  }
}

}  // namespace
