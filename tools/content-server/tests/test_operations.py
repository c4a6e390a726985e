"""Every operation of the service is read from a request and answered with its reply element."""

import unittest

from support import BY_NAME, ENDPOINT_PATH, OPERATIONS, SERVICE_NS, ServerProcess, envelope, sample_values

server = None


def setUpModule():
    global server
    server = ServerProcess()


def tearDownModule():
    server.stop()


class EveryOperation(unittest.TestCase):
    def setUp(self):
        server.reset()
        self.cookie = server.log_in()

    def test_catalogue_has_81_operations_with_the_odd_shapes(self):
        self.assertEqual(len(OPERATIONS), 81)
        self.assertEqual(OPERATIONS[0].name, "BuildPublishXml")
        self.assertEqual(OPERATIONS[80].name, "IsItemNameValid")
        self.assertEqual([f.name for f in BY_NAME["CreateStaticTextItem"].request][:3],
                         ["itemID", "languageIndex", "username"])
        self.assertEqual(BY_NAME["GetDataFieldsValues"].request[0].name, "userName")
        self.assertEqual([f.name for f in BY_NAME["GetNrOfChildren"].response],
                         ["GetNrOfChildrenResult", "returnStr"])
        self.assertEqual(BY_NAME["DuplicateItem"].response, [])
        self.assertEqual(BY_NAME["LogOut"].response, [])
        kinds = [op.response[0].kind for op in OPERATIONS if op.response]
        self.assertEqual((kinds.count("s"), kinds.count("b"), kinds.count("i")), (51, 14, 14))

    def test_each_request_is_recorded_in_order_and_answered_by_its_reply_element(self):
        for op in OPERATIONS:
            if op.name in ("LogIn", "LogOut"):
                continue
            with self.subTest(op=op.name):
                values = sample_values(op)
                status, headers, reply, _ = server.call(op.name, values, self.cookie)
                self.assertEqual(status, 200, reply)
                self.assertTrue(headers["Content-Type"].startswith("application/soap+xml"))
                self.assertEqual(reply.name, "{%s}%sResponse" % (SERVICE_NS, op.name))
                self.assertEqual([name for name, _ in reply.children],
                                 [f.name for f in op.response])
                rec = server.requests(op.name)[-1]
                self.assertEqual(rec["soap_version"], "1.2")
                self.assertTrue(rec["in_order"], rec["problems"])
                self.assertEqual(rec["problems"], [])
                self.assertEqual([name for name, _ in rec["fields"]], [f.name for f in op.request])
                for f in op.request:
                    got = rec["values"][f.name]
                    if f.kind == "x":
                        self.assertEqual(got, {"base64_bytes": 3})
                    else:
                        self.assertEqual(got, values[f.name])

    def test_log_in_and_log_out_replies(self):
        status, _, reply, _ = server.call("LogIn", {"username": "demo", "password": "demo-password"})
        self.assertEqual(reply.children, [("LogInResult", "0")])
        status, _, reply, raw = server.call("LogOut", {"username": "demo"}, self.cookie)
        self.assertEqual(status, 200)
        self.assertEqual(reply.children, [])
        self.assertIn(b"<ns1:LogOutResponse/>", raw)

    def test_fields_out_of_order_or_missing_are_read_but_flagged(self):
        body = envelope("GetItemNameByID", {"username": "demo", "itemID": "page-2", "languageIndex": 0})
        body = body.replace(b"<ns1:languageIndex>0</ns1:languageIndex>", b"")
        body = body.replace(b"<ns1:username>demo</ns1:username>", b"")
        body = body.replace(b"<ns1:GetItemNameByID>",
                            b"<ns1:GetItemNameByID><ns1:username>demo</ns1:username>"
                            b"<ns1:extra>x</ns1:extra>", 1)
        body = body.replace(b"</ns1:itemID>", b"</ns1:itemID><ns1:username>demo</ns1:username>")
        status, _, _, _ = server.http("POST", ENDPOINT_PATH, body, {
            "Content-Type": 'application/soap+xml; charset=utf-8; action="%sGetItemNameByID"' % SERVICE_NS,
            "Cookie": self.cookie})
        self.assertEqual(status, 200)
        rec = server.requests("GetItemNameByID")[-1]
        self.assertFalse(rec["in_order"])
        self.assertEqual(rec["missing"], ["languageIndex"])
        self.assertEqual([n for n, _ in rec["fields"]], ["username", "extra", "itemID", "username"])
        self.assertIn("repeated field username", rec["problems"])
        self.assertIn("unknown child {%s}extra" % SERVICE_NS, rec["problems"])

    def test_soap_action_must_name_the_body_element(self):
        values = {"username": "demo", "itemID": "page-2", "languageIndex": 0}
        status, _, reply, _ = server.call("GetParentID", values, self.cookie, action="GetItemNameByID")
        self.assertEqual(status, 400)
        self.assertEqual(reply.fault["code"], "SOAP-ENV:Sender")
        self.assertEqual(reply.fault["subcode"], "ns1:ActionMismatch")
        # The SOAPAction header alone is accepted, and so is the content type's action alone.
        status, _, reply, _ = server.call("GetParentID", values, self.cookie, soap_action_header=True)
        self.assertEqual((status, reply.result), (200, "doc-brochure-pages"))
        status, _, reply, _ = server.call("GetParentID", values, self.cookie, soap_action_header=False)
        self.assertEqual((status, reply.result), (200, "doc-brochure-pages"))

    def test_soap_11_request_is_answered_in_soap_11(self):
        status, headers, reply, _ = server.call("GetItemNameByID",
                                                {"username": "demo", "itemID": "page-2", "languageIndex": 0},
                                                self.cookie, version="1.1")
        self.assertEqual(status, 200)
        self.assertTrue(headers["Content-Type"].startswith("text/xml"))
        self.assertEqual(reply.envelope_ns, "http://schemas.xmlsoap.org/soap/envelope/")
        self.assertEqual(reply.result, "Page 2")

    def test_bad_typed_values_and_unknown_operations_are_sender_faults(self):
        body = envelope("GetParentID", {"username": "demo", "itemID": "x", "languageIndex": 0})
        body = body.replace(b"<ns1:languageIndex>0<", b"<ns1:languageIndex>zero<")
        status, _, data, _ = server.http("POST", ENDPOINT_PATH, body, {
            "Content-Type": "application/soap+xml; charset=utf-8", "Cookie": self.cookie})
        self.assertEqual(status, 400)
        self.assertIn(b"ns1:BadValue", data)
        body = envelope("GetParentID", {"username": "demo"}).replace(b"GetParentID", b"NoSuchOperation")
        status, _, data, _ = server.http("POST", ENDPOINT_PATH, body,
                                         {"Content-Type": "application/soap+xml; charset=utf-8"})
        self.assertEqual(status, 400)
        self.assertIn(b"ns1:UnknownOperation", data)
        status, _, data, _ = server.http("POST", ENDPOINT_PATH,
                                         b'<!DOCTYPE x [<!ENTITY a "b">]><x>&a;</x>',
                                         {"Content-Type": "application/soap+xml; charset=utf-8"})
        self.assertEqual(status, 400)

    def test_control_endpoints_are_not_under_the_service_path(self):
        status, _, _, _ = server.http("GET", ENDPOINT_PATH + "/_control/stats")
        self.assertEqual(status, 404)
        status, _, _, _ = server.http("POST", "/quillworks/services/_control/reset", b"{}")
        self.assertEqual(status, 404)
        status, _, _, _ = server.http("POST", ENDPOINT_PATH + "/../../../_control/reset", b"{}")
        self.assertNotEqual(status, 200)


if __name__ == "__main__":
    unittest.main()
