"""A test scripts replies, faults, HTTP errors, dropped connections and delays per operation,
and reads back every request."""

import gzip
import socket
import time
import unittest

from support import ENDPOINT_PATH, SERVICE_NS, ServerProcess, envelope, raw_exchange, wait_for

server = None
PARENT = {"username": "demo", "itemID": "page-2", "languageIndex": 0}


def setUpModule():
    global server
    server = ServerProcess()


def tearDownModule():
    server.stop()


def post_bytes(op, values):
    body = envelope(op, values)
    head = ("POST %s HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/soap+xml; charset=utf-8; "
            'action="%s%s"\r\nContent-Length: %d\r\nConnection: close\r\n\r\n'
            % (ENDPOINT_PATH, SERVICE_NS, op, len(body)))
    return raw_exchange(server.port, head.encode() + body)


class Scripting(unittest.TestCase):
    def setUp(self):
        server.reset()
        server.control("POST", "config", {"require_session": False})

    def test_reply_fields_go_out_in_catalogue_order_then_once_more_from_the_model(self):
        server.script({"op": "GetNrOfChildren", "reply": {"returnStr": "two", "GetNrOfChildrenResult": 2}})
        status, _, reply, _ = server.call("GetNrOfChildren", PARENT)
        self.assertEqual(reply.children, [("GetNrOfChildrenResult", "2"), ("returnStr", "two")])
        status, _, reply, _ = server.call("GetNrOfChildren", PARENT)
        self.assertEqual(reply.children, [("GetNrOfChildrenResult", "1"), ("returnStr", "")])
        answers = [r["answer"] for r in server.requests("GetNrOfChildren")]
        self.assertEqual(answers, ["script", "model"])

    def test_raw_reply_xml_and_soap_11_reply(self):
        server.script({"op": "GetParentID", "reply_xml": "<ns1:junk/><ns1:GetParentIDResult>x</ns1:GetParentIDResult>",
                       "soap_version": "1.1"})
        status, headers, reply, _ = server.call("GetParentID", PARENT)
        self.assertEqual(status, 200)
        self.assertTrue(headers["Content-Type"].startswith("text/xml"))
        self.assertEqual(reply.envelope_ns, "http://schemas.xmlsoap.org/soap/envelope/")
        self.assertEqual(reply.children, [("junk", ""), ("GetParentIDResult", "x")])

    def test_faults_in_soap_12_and_11(self):
        server.script({"op": "CheckOutPageItem", "fault": {"code": "Receiver", "subcode": "ns1:Busy",
                                                           "reason": "try later", "detail": "<d>1</d>"}},
                      {"op": "CheckOutPageItem", "fault": {"code": "Sender", "reason": "old", "version": "1.1"}})
        values = {"username": "demo", "pageItemID": "page-2", "languageIndex": 0}
        status, _, reply, raw = server.call("CheckOutPageItem", values)
        self.assertEqual(status, 500)
        self.assertEqual(reply.fault, {"code": "SOAP-ENV:Receiver", "subcode": "ns1:Busy", "reason": "try later"})
        self.assertIn(b"<SOAP-ENV:Detail><d>1</d></SOAP-ENV:Detail>", raw)
        status, headers, reply, _ = server.call("CheckOutPageItem", values)
        self.assertEqual(status, 500)
        self.assertTrue(headers["Content-Type"].startswith("text/xml"))
        self.assertEqual(reply.fault, {"code": "SOAP-ENV:Client", "reason": "old"})

    def test_http_status_with_and_without_a_body(self):
        server.script({"op": "GetParentID", "http_status": 503},
                      {"op": "GetParentID", "http_status": 404, "fault": {"code": "Receiver", "reason": "r"}})
        status, _, reply, data = server.call("GetParentID", PARENT)
        self.assertEqual((status, data), (503, b"HTTP status 503"))
        status, _, reply, data = server.call("GetParentID", PARENT)
        self.assertEqual(status, 404)
        self.assertEqual(reply.fault["code"], "SOAP-ENV:Receiver")

    def test_drop_closes_without_a_reply_and_drop_after_bytes_cuts_it(self):
        server.script({"op": "GetParentID", "drop": True},
                      {"op": "GetParentID", "drop": "reset"},
                      {"op": "GetParentID", "drop_after_bytes": 20})
        self.assertEqual(post_bytes("GetParentID", PARENT), b"")
        self.assertIn(post_bytes("GetParentID", PARENT), (b"", b"<reset>"))
        self.assertEqual(post_bytes("GetParentID", PARENT), b"HTTP/1.1 200 OK\r\nCon")
        self.assertEqual(server.control("GET", "stats")[1]["dropped"], 2)
        self.assertEqual([r["status"] for r in server.requests("GetParentID")], ["dropped", "dropped", 200])

    def test_delay_holds_the_model_reply(self):
        server.script({"op": "GetParentID", "delay": 0.6})
        start = time.monotonic()
        status, _, reply, _ = server.call("GetParentID", PARENT)
        self.assertGreaterEqual(time.monotonic() - start, 0.6)
        self.assertEqual(reply.result, "doc-brochure-pages")

    def test_times_match_and_any_operation(self):
        server.script({"op": "GetParentID", "match": {"itemID": "page-3"}, "reply": {"GetParentIDResult": "m"},
                       "times": 2},
                      {"op": "*", "reply_xml": "", "times": -1})
        self.assertEqual(server.call("GetParentID", dict(PARENT, itemID="page-3"))[2].result, "m")
        self.assertEqual(server.call("GetParentID", PARENT)[2].children, [])
        self.assertEqual(server.call("GetParentID", dict(PARENT, itemID="page-3"))[2].result, "m")
        self.assertEqual(server.call("GetParentID", dict(PARENT, itemID="page-3"))[2].children, [])
        self.assertEqual(len(server.control("GET", "scripts")[1]), 1)

    def test_skip_lets_the_first_matching_requests_pass(self):
        server.script({"op": "GetParentID", "match": {"itemID": "page-3"}, "skip": 2,
                       "reply": {"GetParentIDResult": "m"}})
        answers = [server.call("GetParentID", dict(PARENT, itemID=item))[2].result
                   for item in ("page-3", "page-2", "page-3", "page-3", "page-3")]
        self.assertEqual(answers, ["doc-brochure-pages", "doc-brochure-pages", "doc-brochure-pages", "m",
                                   "doc-brochure-pages"])
        self.assertEqual(server.control("GET", "scripts")[1], [])

    def test_bad_script_entries_are_refused(self):
        for entry in ({"op": "NoSuchOp", "reply": {}}, {"op": "LogIn"}, {"op": "LogIn", "bogus": 1},
                      {"op": "LogIn", "reply": {}, "fault": {}}, {"op": "LogIn", "drop": True, "times": 0},
                      {"op": "LogIn", "reply": "0"}, {"op": "LogIn", "fault": "x"},
                      {"op": "LogIn", "http_status": 1000}, {"op": "LogIn", "delay": "1"},
                      {"op": "LogIn", "headers": [["a"]]},
                      {"op": "LogIn", "drop": True, "skip": -1}, {"path": "/x", "op": "LogIn", "drop": True}):
            with self.subTest(entry=entry):
                self.assertEqual(server.control("POST", "script", entry)[0], 400)

    def test_file_route_can_be_scripted(self):
        server.script({"path": "/quillworks/files/media/chair.png", "http_status": 200, "raw": ""},
                      {"path": "/quillworks/files/media/chair.png", "drop": True})
        status, _, data, _ = server.http("GET", "/quillworks/files/media/chair.png")
        self.assertEqual((status, data), (200, b""))
        head = b"GET /quillworks/files/media/chair.png HTTP/1.1\r\nHost: x\r\n\r\n"
        self.assertEqual(raw_exchange(server.port, head), b"")
        self.assertTrue(server.http("GET", "/quillworks/files/media/chair.png")[2].startswith(b"\x89PNG"))

    def test_a_file_body_can_be_sent_gzip_encoded(self):
        server.script({"path": "/quillworks/files/p.xml", "raw": "<Project/>", "gzip": True})
        status, headers, data, _ = server.http("GET", "/quillworks/files/p.xml")
        self.assertEqual(status, 200)
        self.assertEqual(dict((k.lower(), v) for k, v in headers.items()).get("content-encoding"), "gzip")
        self.assertEqual(gzip.decompress(data), b"<Project/>")
        for entry in ({"path": "/x", "gzip": True}, {"path": "/x", "raw": "a", "gzip": 1},
                      {"op": "LogIn", "reply": {}, "gzip": True}):
            with self.subTest(entry=entry):
                self.assertEqual(server.control("POST", "script", entry)[0], 400)

    def test_requests_record_headers_cookies_and_raw_body(self):
        server.call("GetParentID", PARENT, cookie='a=1; b=2;$Path="/"; a=3')
        rec = server.requests("GetParentID")[-1]
        self.assertEqual(rec["cookies"], {"a": "1", "b": "2"})
        self.assertEqual(rec["soap_action"], '"%sGetParentID"' % SERVICE_NS)
        self.assertIn('action="%sGetParentID"' % SERVICE_NS, rec["content_type"])
        self.assertIn(["Cookie", 'a=1; b=2;$Path="/"; a=3'], rec["headers"])
        self.assertEqual(rec["body"].encode(), envelope("GetParentID", PARENT))
        self.assertEqual(rec["fields"], [["username", "demo"], ["itemID", "page-2"], ["languageIndex", "0"]])
        self.assertGreaterEqual(server.control("GET", "stats")[1]["connections"], 1)


    def test_open_connections_count_the_connections_being_served_through_a_reset(self):
        def open_connections():
            return server.control("GET", "stats")[1]["open_connections"]

        # The stats request's own connection is the one open, once the server has finished with
        # the connections of the tests before (a client may see the close before the server does).
        self.assertTrue(wait_for(lambda: open_connections() == 1))
        with socket.create_connection(("127.0.0.1", server.port), timeout=10) as idle:
            idle.sendall(b"GET /_control/stats HTTP/1.1\r\n")  # a request not yet ended
            self.assertTrue(wait_for(lambda: open_connections() == 2))
            server.reset()
            # The idle one and the stats request's: a reset that cleared the count would stay below.
            self.assertTrue(wait_for(lambda: open_connections() == 2))
        self.assertTrue(wait_for(lambda: open_connections() == 1))


class KeptRequests(unittest.TestCase):
    """The server keeps the most recent requests it was sent, not every one: it runs a day of
    scripted work in the memory of a few. Their numbers go on, so a reader asking since a number
    sees what came after it."""

    def test_the_most_recent_requests_are_kept_and_numbered_on(self):
        small = ServerProcess("--keep-requests", "3")
        try:
            small.control("POST", "config", {"require_session": False})
            items = ["page-2", "page-3", "page-cover", "doc-brochure", "media-chair"]
            for item in items:
                small.call("GetParentID", dict(PARENT, itemID=item))
            kept = small.requests()
            self.assertEqual([r["values"]["itemID"] for r in kept], items[-3:])
            self.assertEqual([r["seq"] for r in kept], [3, 4, 5])
            self.assertEqual(small.control("GET", "stats")[1]["requests"], 3)
            self.assertEqual([r["seq"] for r in small.control("GET", "requests?since=4")[1]], [5])
            small.reset()
            self.assertEqual(small.requests(), [])
        finally:
            small.stop()

    def test_all_keeps_every_request(self):
        whole = ServerProcess("--keep-requests", "all")
        try:
            whole.control("POST", "config", {"require_session": False})
            for _ in range(1005):
                whole.call("GetParentID", PARENT)
            self.assertEqual(len(whole.requests("GetParentID")), 1005)
        finally:
            whole.stop()


if __name__ == "__main__":
    unittest.main()
