// How the element readers take a reply apart: any order, first occurrence wins, unknown children
// skipped, strict values for int and boolean fields, references resolved.

#include <gtest/gtest.h>

#include "service_bindings/tests/SoapTestSupport.h"

namespace {

using namespace qv::soap_test;

// Reads xml (declared in the binding's namespaces) into a fresh C; answers the context's error.
template <class C>
int Read(Context &in, C &a, const std::string &xml, bool declare = true) {
  // Text that brings its own namespace declarations is passed with declare false. The results of
  // BeginRead and soap_get are not looked at, because a failure in either shows in the context's
  // error. The element name comes from the type's MessageInfo, so a test names it just once, in
  // its XML.
  in.BeginRead(declare ? Declare(xml) : xml);
  a.soap_default(in);
  a.soap_get(in, qv::soap_types::MessageInfo<C>::kElement, nullptr);
  return in->error;
}

TEST(SoapReaderLeniency, ChildrenInAnyOrderAndUnknownChildrenSkipped) {
  Context in;
  _ns1__CollectDataStringCaller req;
  // The fields are sent out of declaration order, with unknown elements between them. Skipping has
  // to take an unknown element's whole subtree: "note" nests three elements and has text after
  // them, and "unknown" holds a languageIndex of 99 that must not reach the field.
  ASSERT_EQ(Read(in, req,
                 "<ns1:CollectDataStringCaller>"
                 "<other:note xmlns:other=\"urn:other\"><a><b>deep</b><c/></a>text</other:note>"
                 "<ns1:caller>7</ns1:caller><ns1:fromImagesViewer>1</ns1:fromImagesViewer>"
                 "<ns1:unknown>x<ns1:languageIndex>99</ns1:languageIndex></ns1:unknown>"
                 "<ns1:fromWorkBox>true</ns1:fromWorkBox><ns1:languageIndex>3</ns1:languageIndex>"
                 "<ns1:empty/>"
                 "<ns1:itemID>item-9</ns1:itemID><ns1:username>anna</ns1:username>"
                 "</ns1:CollectDataStringCaller>"),
            0);
  EXPECT_EQ(req.username, L"anna");
  EXPECT_EQ(req.itemID, L"item-9");
  EXPECT_EQ(req.languageIndex, 3);  // the one inside the unknown element is skipped with it
  EXPECT_TRUE(req.fromWorkBox);
  EXPECT_TRUE(req.fromImagesViewer);
  EXPECT_EQ(req.caller, 7);
}

TEST(SoapReaderLeniency, RepeatedFieldKeepsTheFirst) {
  Context in;
  _ns1__GetParentIDResponse rsp;
  // Once the field is filled, the second element of the same name is passed over without an error.
  ASSERT_EQ(Read(in, rsp,
                 "<ns1:GetParentIDResponse><ns1:GetParentIDResult>first</ns1:GetParentIDResult>"
                 "<ns1:GetParentIDResult>second</ns1:GetParentIDResult></ns1:GetParentIDResponse>"),
            0);
  EXPECT_EQ(rsp.GetParentIDResult, L"first");
}

TEST(SoapReaderLeniency, MissingFieldsKeepTheirResetValues) {
  Context in;
  _ns1__GetParentIDResponse rsp;
  // The planted value shows that the reset in Read happens: without it "stale" would survive,
  // since the empty reply has nothing to overwrite it.
  rsp.GetParentIDResult = L"stale";
  ASSERT_EQ(Read(in, rsp, "<ns1:GetParentIDResponse/>"), 0);
  EXPECT_EQ(rsp.GetParentIDResult, L"");
  _ns1__BuildPublishXml req;
  // Absent int and boolean fields are no error outside strict mode. They keep 0 and false, so a
  // caller cannot tell them from values that were sent.
  ASSERT_EQ(Read(in, req, "<ns1:BuildPublishXml><ns1:username>u</ns1:username></ns1:BuildPublishXml>"), 0);
  EXPECT_EQ(req.languageIndex, 0);
  EXPECT_FALSE(req.fromLibraryBrowser);
}

// The value is compared only when error is 0; in the refused rows it is a filler.
struct BoolCase {
  const char *element;  // the result element as sent
  int error;            // 0: read
  bool value;
};

TEST(SoapReaderLeniency, BooleanResultAcceptsTrueFalseOneZeroOnly) {
  // Spaces around the value are ignored, but case is not, and numbers other than 0 and 1 are
  // refused. Empty content, the self-closing form and nil all count as empty, which is a different
  // error from a wrong value. An xsi:type is optional, but must fit when present: "true" typed as
  // a string is refused.
  const BoolCase cases[] = {
      {"<ns1:CheckOutPageItemResult>true</ns1:CheckOutPageItemResult>", 0, true},
      {"<ns1:CheckOutPageItemResult>false</ns1:CheckOutPageItemResult>", 0, false},
      {"<ns1:CheckOutPageItemResult>1</ns1:CheckOutPageItemResult>", 0, true},
      {"<ns1:CheckOutPageItemResult> 0 </ns1:CheckOutPageItemResult>", 0, false},
      {"<ns1:CheckOutPageItemResult>True</ns1:CheckOutPageItemResult>", SOAP_TYPE, false},
      {"<ns1:CheckOutPageItemResult>2</ns1:CheckOutPageItemResult>", SOAP_TYPE, false},
      {"<ns1:CheckOutPageItemResult>-1</ns1:CheckOutPageItemResult>", SOAP_TYPE, false},
      {"<ns1:CheckOutPageItemResult>yes</ns1:CheckOutPageItemResult>", SOAP_TYPE, false},
      {"<ns1:CheckOutPageItemResult></ns1:CheckOutPageItemResult>", SOAP_EMPTY, false},
      {"<ns1:CheckOutPageItemResult/>", SOAP_EMPTY, false},
      {"<ns1:CheckOutPageItemResult xsi:nil=\"true\"/>", SOAP_EMPTY, false},
      {"<ns1:CheckOutPageItemResult xsi:type=\"xsd:string\">true</ns1:CheckOutPageItemResult>", SOAP_TYPE, false},
      {"<ns1:CheckOutPageItemResult xsi:type=\"xsd:boolean\">true</ns1:CheckOutPageItemResult>", 0, true},
  };
  for (const BoolCase &c : cases) {
    SCOPED_TRACE(c.element);
    Context in;
    _ns1__CheckOutPageItemResponse rsp;
    const int error =
        Read(in, rsp, std::string("<ns1:CheckOutPageItemResponse>") + c.element + "</ns1:CheckOutPageItemResponse>");
    EXPECT_EQ(error, c.error);
    if (!c.error) {
      EXPECT_EQ(rsp.CheckOutPageItemResult, c.value);
    }
  }
}

// As with BoolCase, the value counts only for rows whose error is 0.
struct IntCase {
  const char *element;
  int error;
  int value;
};

TEST(SoapReaderLeniency, IntResultNeedsAWholeDecimalNumber) {
  // A declared xsd:short is accepted because its values fit an int, while xsd:string is refused
  // even though the text is a number. "4x" fails as a whole; the leading 4 is not taken.
  const IntCase cases[] = {
      {"<ns1:LogInResult>42</ns1:LogInResult>", 0, 42},
      {"<ns1:LogInResult>-1</ns1:LogInResult>", 0, -1},
      {"<ns1:LogInResult xsi:type=\"xsd:short\">5</ns1:LogInResult>", 0, 5},
      {"<ns1:LogInResult></ns1:LogInResult>", SOAP_EMPTY, 0},
      {"<ns1:LogInResult/>", SOAP_EMPTY, 0},
      {"<ns1:LogInResult>4x</ns1:LogInResult>", SOAP_TYPE, 0},
      {"<ns1:LogInResult xsi:type=\"xsd:string\">5</ns1:LogInResult>", SOAP_TYPE, 0},
  };
  for (const IntCase &c : cases) {
    SCOPED_TRACE(c.element);
    Context in;
    _ns1__LogInResponse rsp;
    EXPECT_EQ(Read(in, rsp, std::string("<ns1:LogInResponse>") + c.element + "</ns1:LogInResponse>"), c.error);
    if (!c.error) {
      EXPECT_EQ(rsp.LogInResult, c.value);
    }
  }
}

TEST(SoapReaderLeniency, StringResultEmptyNilOrTypedAnyhow) {
  // Strings are laxer than int and boolean: nil and empty content give an empty string, and a
  // declared type is ignored. In the fourth row the numeric reference gives é, the named one gives
  // "<", and the CDATA section adds "<b>" literally, so the result has two "<" in a row. In the
  // last row the surrogate reference and the two stray bytes become one U+FFFD apiece, while
  // "&amp" without its semicolon stays as text.
  const std::pair<const char *, const wchar_t *> cases[] = {
      {"<ns1:GetParentIDResult/>", L""},
      {"<ns1:GetParentIDResult xsi:nil=\"true\"/>", L""},
      {"<ns1:GetParentIDResult xsi:type=\"xsd:int\">p-1</ns1:GetParentIDResult>", L"p-1"},
      {"<ns1:GetParentIDResult>a&#233;&lt;<![CDATA[<b>]]></ns1:GetParentIDResult>", L"a\u00e9<<b>"},
      {"<ns1:GetParentIDResult>\xF0\x9F\x98\x80x</ns1:GetParentIDResult>", L"\U0001F600x"},
      // Numeric references name one character each, beyond the basic plane too.
      {"<ns1:GetParentIDResult>a&#x1F600;b&#128512;c&#x10FFFF;&#xFFFD;&#65;</ns1:GetParentIDResult>",
       L"a\U0001F600b\U0001F600c\U0010FFFF\uFFFDA"},
      // Nested markup stays in the text as written (references resolved), comments go.
      {"<ns1:GetParentIDResult>a<b x=\"1&amp;\">c&amp;</b><d/>e<!--n-->f\r\ng&quot;&apos;&gt;</ns1:GetParentIDResult>",
       L"a<b x=\"1&\">c&</b><d/>ef\r\ng\"'>"},
      // Text that is no reference, and bytes that are no UTF-8, are kept or replaced, not dropped.
      {"<ns1:GetParentIDResult>&unknown; &#xD800; &#; &amp\xFF\xC3</ns1:GetParentIDResult>",
       L"&unknown; \uFFFD &#; &amp\uFFFD\uFFFD"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.first);
    Context in;
    _ns1__GetParentIDResponse rsp;
    // The old value has to give way even when the element is empty or nil, which a fresh empty
    // string could not show.
    rsp.GetParentIDResult = L"stale";
    ASSERT_EQ(Read(in, rsp, std::string("<ns1:GetParentIDResponse>") + c.first + "</ns1:GetParentIDResponse>"), 0);
    EXPECT_EQ(rsp.GetParentIDResult, c.second);
  }
}

// A text far longer than the receive buffer: references, CDATA sections, nested markup and
// multi-byte characters fall across every buffer boundary and still read whole.
TEST(SoapReaderLeniency, LongTextReadsWholeAcrossReceiveBuffers) {
  // What goes over the wire is paired with what it must read as. The comment piece reads as
  // nothing, and nested markup reads as itself.
  struct Piece {
    const char *wire;
    const wchar_t *text;
  };
  const Piece pieces[] = {
      {"plain ", L"plain "}, {"&#x1F600;", L"\U0001F600"}, {"&amp;", L"&"}, {"\xC3\xA9", L"\u00e9"},
      {"\xE4\xB8\xAD", L"\u4e2d"}, {"\xF0\x9F\x98\x80", L"\U0001F600"}, {"<![CDATA[<&>]]>", L"<&>"},
      {"<i>x</i>", L"<i>x</i>"}, {"<!-- c -->", L""}, {"&#65;", L"A"}, {"&lt;", L"<"},
  };
  std::string wire;
  std::wstring expected;
  const std::size_t count = sizeof pieces / sizeof *pieces;
  // Both strings grow in step, piece by piece, until the wire text is at least eight receive
  // buffers long. The limit is on the wire length, since that is what fills the buffers.
  for (std::size_t k = 0; wire.size() < 8 * SOAP_BUFLEN; ++k) {
    wire += pieces[k % count].wire;
    expected += pieces[k % count].text;
    // A filler of changing length shifts every construct against the buffer boundaries.
    if (k % count == count - 1) {
      // k / count is the number of the round, so the filler is 0 dots after the first round, 5
      // after the sixth, and back to 0 after the eighteenth. Without it the pieces would repeat
      // with a fixed period and might meet the boundaries at few offsets.
      wire.append(k / count % 17, '.');
      expected.append(k / count % 17, L'.');
    }
  }
  Context in;
  _ns1__GetParentIDResponse rsp;
  ASSERT_EQ(Read(in, rsp, "<ns1:GetParentIDResponse><ns1:GetParentIDResult>" + wire +
                              "</ns1:GetParentIDResult></ns1:GetParentIDResponse>"),
            0);
  // The lengths are compared first to give a short hint when text was lost or doubled. The full
  // comparison is wrapped in EXPECT_TRUE, so a failure does not print both long strings.
  EXPECT_EQ(rsp.GetParentIDResult.size(), expected.size());
  EXPECT_TRUE(rsp.GetParentIDResult == expected);
}

TEST(SoapReaderLeniency, ResultIsMatchedByNamespaceNotPrefix) {
  // These samples are read with declare false, since the bindings they carry are what is being
  // tested. In the last row only the case of the first letter differs: names are case-sensitive,
  // so the child is unknown and the result stays empty.
  const std::pair<const char *, const wchar_t *> cases[] = {
      // Another prefix bound to the service namespace, and the service namespace as default.
      {"<s:GetParentIDResponse xmlns:s=\"" QV_SERVICE_NAMESPACE "\"><s:GetParentIDResult>a</s:GetParentIDResult>"
       "</s:GetParentIDResponse>",
       L"a"},
      {"<GetParentIDResponse xmlns=\"" QV_SERVICE_NAMESPACE "\"><GetParentIDResult>b</GetParentIDResult>"
       "</GetParentIDResponse>",
       L"b"},
      // A child under another name is skipped.
      {"<ns1:GetParentIDResponse xmlns:ns1=\"" QV_SERVICE_NAMESPACE "\"><ns1:getParentIDResult>d"
       "</ns1:getParentIDResult></ns1:GetParentIDResponse>",
       L""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.first);
    Context in;
    _ns1__GetParentIDResponse rsp;
    ASSERT_EQ(Read(in, rsp, c.first, false), 0);
    EXPECT_EQ(rsp.GetParentIDResult, c.second);
  }
  // The result's name in another namespace, or in none, before or after the service's own: the
  // reply is malformed, whichever comes first.
  const char *const foreign[] = {
      "<x:GetParentIDResult xmlns:x=\"urn:x\">c</x:GetParentIDResult>",
      "<GetParentIDResult xmlns=\"urn:x\">c</GetParentIDResult>",
      "<GetParentIDResult>c</GetParentIDResult>",
      "<ns1:GetParentIDResult>a</ns1:GetParentIDResult><x:GetParentIDResult xmlns:x=\"urn:x\">c</x:GetParentIDResult>",
  };
  for (const char *child : foreign) {
    SCOPED_TRACE(child);
    Context in;
    _ns1__GetParentIDResponse rsp;
    EXPECT_EQ(Read(in, rsp,
                   std::string("<ns1:GetParentIDResponse xmlns:ns1=\"" QV_SERVICE_NAMESPACE "\">") + child +
                       "</ns1:GetParentIDResponse>",
                   false),
              SOAP_SYNTAX_ERROR);
  }
  // "ns1" bound to another URI: not the reply element at all.
  Context in;
  _ns1__GetParentIDResponse rsp;
  EXPECT_EQ(Read(in, rsp, "<ns1:GetParentIDResponse xmlns:ns1=\"urn:elsewhere\"/>", false), SOAP_TAG_MISMATCH);
}

TEST(SoapReaderLeniency, EnvelopeNamespaceChildAndStrictModeRefuse) {
  {
    Context in;
    _ns1__GetParentIDResponse rsp;
    // Skipping unknown children stops at the envelope namespace: even without strict mode, a Fault
    // inside a reply element is refused.
    EXPECT_EQ(Read(in, rsp, "<ns1:GetParentIDResponse><SOAP-ENV:Fault/></ns1:GetParentIDResponse>"),
              SOAP_TAG_MISMATCH);
  }
  {
    Context in;
    // From here on the same kind of unknown child that is skipped by default ends the read.
    soap_set_imode(in, SOAP_XML_STRICT);
    _ns1__GetParentIDResponse rsp;
    EXPECT_EQ(Read(in, rsp, "<ns1:GetParentIDResponse><ns1:x>1</ns1:x></ns1:GetParentIDResponse>"),
              SOAP_TAG_MISMATCH);
  }
  {
    Context in;
    soap_set_imode(in, SOAP_XML_STRICT);
    _ns1__LogInResponse rsp;
    EXPECT_EQ(Read(in, rsp, "<ns1:LogInResponse><ns1:other/></ns1:LogInResponse>"), SOAP_TAG_MISMATCH);
    // In strict mode a missing int result is an error of its own, whether the element is written
    // with two tags or self-closed. By default it would just keep its reset value. The Context is
    // used again after a failure, and each Read reports its own error.
    EXPECT_EQ(Read(in, rsp, "<ns1:LogInResponse></ns1:LogInResponse>"), SOAP_OCCURS);
    EXPECT_EQ(Read(in, rsp, "<ns1:LogInResponse/>"), SOAP_OCCURS);
  }
}

TEST(SoapReaderLeniency, ReferenceToALaterElementIsResolved) {
  // SOAP 1.2: the field refers to an unknown sibling that carries the id, read after it.
  Context in;
  // The username element is empty and points at "u1", which has not been read yet. Its target is
  // not a field of LogIn, so the reader passes over it as a member but still has to record its
  // content under the id.
  ASSERT_TRUE(in.BeginEnvelope(Envelope12("<ns1:LogIn><ns1:username SOAP-ENC:ref=\"u1\"/>"
                                          "<ns1:password>pw</ns1:password>"
                                          "<ns1:extra SOAP-ENC:id=\"u1\">bob</ns1:extra></ns1:LogIn>")))
      << in->error;
  _ns1__LogIn req;
  req.soap_default(in);
  // On success soap_get returns the object it was called on, not a copy.
  ASSERT_EQ(req.soap_get(in, "ns1:LogIn", nullptr), &req) << in->error;
  // The fields are checked only after the envelope is finished, because a reference to a later
  // element cannot be filled before its target has been read.
  ASSERT_TRUE(in.EndEnvelope()) << in->error;
  EXPECT_EQ(req.username, L"bob");
  EXPECT_EQ(req.password, L"pw");
}

TEST(SoapReaderLeniency, Soap11IndependentElementsAfterTheReplyAreRead) {
  Context in;
  // SOAP 1.1 refers with an unqualified href and a "#" before the id, where SOAP 1.2 uses
  // SOAP-ENC:ref with the bare id. The target here is not inside the reply but beside it in the
  // body.
  ASSERT_TRUE(in.BeginEnvelope(Envelope11(
      "<ns1:GetParentIDResponse><ns1:GetParentIDResult href=\"#r1\"/></ns1:GetParentIDResponse>"
      "<ns1:unrelated>skipped</ns1:unrelated>"
      "<ns1:value id=\"r1\">parent-7</ns1:value>")))
      << in->error;
  EXPECT_EQ(in->version, 1);
  _ns1__GetParentIDResponse rsp;
  rsp.soap_default(in);
  ASSERT_EQ(rsp.soap_get(in, "ns1:GetParentIDResponse", nullptr), &rsp) << in->error;
  // soap_get stops at the end of the reply element, so the siblings after it are left to
  // EndEnvelope. It passes over "unrelated", reads the element with the id and fills the result.
  ASSERT_TRUE(in.EndEnvelope()) << in->error;
  EXPECT_EQ(rsp.GetParentIDResult, L"parent-7");
}

TEST(SoapReaderLeniency, IndependentElementsOfEveryBuiltInTypeAreReadUnderTheirIds) {
  // Each referenced value is read on its own, registered under the id it carries.
  Context in;
  // Only "b" is referred to. The string and the base64 element must still be read by their
  // xsi:type without upsetting the reply.
  ASSERT_TRUE(in.BeginEnvelope(Envelope11(
      "<ns1:CheckIfItemExistResponse><ns1:CheckIfItemExistResult href=\"#b\"/></ns1:CheckIfItemExistResponse>"
      "<b id=\"b\" xsi:type=\"xsd:boolean\">1</b>"
      "<s id=\"s\" xsi:type=\"xsd:string\">text</s>"
      "<p id=\"p\" xsi:type=\"xsd:base64Binary\">YWJj</p>")))
      << in->error;
  _ns1__CheckIfItemExistResponse rsp;
  rsp.soap_default(in);
  ASSERT_EQ(rsp.soap_get(in, "ns1:CheckIfItemExistResponse", nullptr), &rsp) << in->error;
  ASSERT_TRUE(in.EndEnvelope()) << in->error;
  EXPECT_TRUE(rsp.CheckIfItemExistResult);

  // A second element under an id already read is refused: as a duplicate when it is of the
  // same type, as of the wrong type otherwise.
  const struct {
    const char *second;
    int error;
  } cases[] = {{"<b id=\"b\" xsi:type=\"xsd:boolean\">0</b>", SOAP_DUPLICATE_ID},
               {"<b id=\"b\" xsi:type=\"xsd:string\">x</b>", SOAP_TYPE},
               {"<b id=\"b\" xsi:type=\"xsd:base64Binary\">YWJj</b>", SOAP_TYPE}};
  for (const auto &c : cases) {
    Context again;
    const bool begun = again.BeginEnvelope(Envelope11(
        "<ns1:CheckIfItemExistResponse><ns1:CheckIfItemExistResult href=\"#b\"/></ns1:CheckIfItemExistResponse>"
        "<b id=\"b\" xsi:type=\"xsd:boolean\">1</b>" + std::string(c.second)));
    ASSERT_TRUE(begun) << again->error;
    _ns1__CheckIfItemExistResponse twice;
    twice.soap_default(again);
    // Both steps are joined because the test does not care which of them refuses the second
    // element. The error code is what is fixed.
    const bool read = twice.soap_get(again, "ns1:CheckIfItemExistResponse", nullptr) && again.EndEnvelope();
    EXPECT_FALSE(read) << c.second;
    EXPECT_EQ(again->error, c.error) << c.second;
  }
}

TEST(SoapReaderLeniency, PayloadFieldNilAbsentOrReferenced) {
  {
    Context in;
    _ns1__UploadZip req;
    // A nil payload leaves the pointer null instead of giving an empty object, so code that uses
    // zipFileData has to test it first. The field after it is still read.
    ASSERT_EQ(Read(in, req, "<ns1:UploadZip><ns1:zipFileData xsi:nil=\"true\"/><ns1:zipName>z</ns1:zipName></ns1:UploadZip>"),
              0);
    EXPECT_EQ(req.zipFileData, nullptr);
    EXPECT_EQ(req.zipName, L"z");
  }
  {
    Context in;
    // A pointer field is resolved like a string field: the payload sits in an unknown sibling and
    // is found through its id. The four characters decode to the three bytes 1, 2 and 3.
    ASSERT_TRUE(in.BeginEnvelope(Envelope12("<ns1:UploadZip><ns1:zipFileData SOAP-ENC:ref=\"z\"/>"
                                            "<ns1:blob SOAP-ENC:id=\"z\" xsi:type=\"xsd:base64Binary\">AQID</ns1:blob>"
                                            "</ns1:UploadZip>")))
        << in->error;
    _ns1__UploadZip req;
    req.soap_default(in);
    ASSERT_EQ(req.soap_get(in, "ns1:UploadZip", nullptr), &req) << in->error;
    ASSERT_TRUE(in.EndEnvelope()) << in->error;
    // The pointer and then the size are asserted, so the byte checks below cannot read through
    // null or past the end.
    ASSERT_NE(req.zipFileData, nullptr);
    ASSERT_EQ(req.zipFileData->__size, 3);
    EXPECT_EQ(req.zipFileData->__ptr[0], 1);
    EXPECT_EQ(req.zipFileData->__ptr[2], 3);
  }
}

TEST(SoapReaderLeniency, WideStringsTravelAsWellFormedUtf8) {
  // Sent and received differ where a character had to be replaced or joined, so the round trip is
  // checked against its own expectation and not against the input.
  struct Case {
    std::wstring sent;
    std::string wire;        // the element's content as written
    std::wstring received;   // what a reader makes of it
  };
  // The pair D83D, DE00 joins to 10000 + 3D * 400 + 200 = 1F600, all in hex. The brace lists keep
  // the zero character, at which a plain literal passed as a pointer would end. The bytes EF BF BD
  // are U+FFFD in UTF-8. The literals are split after BD because a following letter such as "b"
  // would be taken as part of the hex escape.
  const Case cases[] = {
      {L"a\U0001F600\u00e9", "a\xF0\x9F\x98\x80\xC3\xA9", L"a\U0001F600\u00e9"},
      // A surrogate pair (text that came from UTF-16) is joined into its character.
      {std::wstring{L'x', wchar_t(0xD83D), wchar_t(0xDE00), L'y'}, "x\xF0\x9F\x98\x80y", L"x\U0001F600y"},
      // What XML cannot carry is replaced, and the rest of the text still goes.
      {std::wstring{L'a', wchar_t(0xD800), L'b', wchar_t(0x110000), L'c', wchar_t(1), L'd', wchar_t(0), L'e'},
       "a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c\xEF\xBF\xBD" "d\xEF\xBF\xBD" "e",
       L"a\uFFFDb\uFFFDc\uFFFDd\uFFFDe"},
      {L"tab\tline\n<&>", "tab\tline\n&lt;&amp;&gt;", L"tab\tline\n<&>"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.wire);
    Context out;
    _ns1__GetParentIDResponse rsp;
    rsp.GetParentIDResult = c.sent;
    // With null for the tag, the element is written under its default name. The output carries its
    // own namespace declarations, so it is read back below with declare false.
    const std::string xml = out.Write([&] { return rsp.soap_put(out, nullptr, nullptr); });
    EXPECT_NE(xml.find("<ns1:GetParentIDResult>" + c.wire + "</ns1:GetParentIDResult>"), std::string::npos) << xml;
    Context in;
    _ns1__GetParentIDResponse back;
    ASSERT_EQ(Read(in, back, xml, false), 0);
    EXPECT_EQ(back.GetParentIDResult, c.received);
  }
}

TEST(SoapReaderLeniency, BooleanConversionLeavesTheValueOnFailure) {
  Context c;
  const std::pair<const char *, int> cases[] = {{"TRUE", SOAP_TYPE}, {"2", SOAP_TYPE}, {"-1", SOAP_TYPE}, {"", SOAP_EMPTY}};
  for (const auto &[text, error] : cases) {
    // The flag starts as true so that a failed conversion which cleared it would be noticed.
    bool b = true;
    EXPECT_EQ(soap_s2bool(c, text, &b), error) << text;
    EXPECT_TRUE(b) << text;
  }
  bool b = true;
  // The counterpart: a valid "0" does change the flag, so the checks above do not pass merely
  // because nothing is ever stored.
  EXPECT_EQ(soap_s2bool(c, "0", &b), 0);
  EXPECT_FALSE(b);
}

}  // namespace

namespace {

// Every cut of a reply, from nothing to all of it, is refused with an error and leaves nothing
// behind; only the whole reply is read.
TEST(SoapReaderLeniency, TruncatedRepliesFailCleanly) {
  // The reply packs in a two-byte character, an entity, a base64 payload, a skipped element with
  // an id inside and a reference to a later element. Cutting at every byte therefore stops the
  // reader inside each of these at least once.
  const std::string whole = Envelope12(
      "<ns1:SaveMediaDocumentByteArray><ns1:username>\xC3\xA9&amp;x</ns1:username>"
      "<ns1:file>AQIDBA==</ns1:file><ns1:other><a id=\"q\">1</a></ns1:other>"
      "<ns1:languageIndex>7</ns1:languageIndex><ns1:fileName SOAP-ENC:ref=\"n\"/>"
      "<ns1:named SOAP-ENC:id=\"n\">f.png</ns1:named></ns1:SaveMediaDocumentByteArray>");
  // The bound is inclusive: the last round passes the whole text and is the one that must succeed.
  for (size_t cut = 0; cut <= whole.size(); ++cut) {
    SCOPED_TRACE(cut);
    Context in;
    bool read = in.BeginEnvelope(whole.substr(0, cut));
    _ns1__SaveMediaDocumentByteArray req;
    // The request is reset even when the envelope failed to open. The && below then keeps soap_get
    // from running on such a context.
    req.soap_default(in);
    read = read && req.soap_get(in, "ns1:SaveMediaDocumentByteArray", nullptr) && in.EndEnvelope();
    // An incomplete reply must not pass as read, even if only the last bracket of the envelope is
    // missing and the fields are already filled.
    EXPECT_EQ(read, cut == whole.size()) << in->error;
    if (!read) {
      EXPECT_NE(in->error, 0);
    }
    if (cut == whole.size()) {
      // These values show that the uncut text is a valid reply, so the failures at the shorter
      // cuts come from the cutting. The file name arrives through its reference.
      EXPECT_EQ(req.username, L"\u00e9&x");
      ASSERT_NE(req.file, nullptr);
      EXPECT_EQ(req.file->__size, 4);
      EXPECT_EQ(req.languageIndex, 7);
      EXPECT_EQ(req.fileName, L"f.png");
    }
  }
}

}  // namespace
