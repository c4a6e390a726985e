"""Requests that declare a DTD, in any encoding, are refused before any entity is read, and a
malformed request is answered with a client error, never a server error."""

import socket
import unittest

from support import ENDPOINT_PATH, SERVICE_NS, ServerProcess, envelope, reply_of

server = None
LOGIN = {"username": "demo", "password": "demo-password"}
SOAP12 = 'application/soap+xml; charset=utf-8; action="%sLogIn"' % SERVICE_NS


def setUpModule():
    global server
    server = ServerProcess()


def tearDownModule():
    server.stop()


def exchange(data):
    """Sends data on a new connection, ends the sending side and answers (status, headers,
    body) of the reply; status None when the server closed without one."""
    with socket.create_connection(("127.0.0.1", server.port), timeout=20) as s:
        s.sendall(data)
        s.shutdown(socket.SHUT_WR)
        chunks = []
        while True:
            chunk = s.recv(65536)
            if not chunk:
                break
            chunks.append(chunk)
    reply = b"".join(chunks)
    if not reply:
        return None, {}, b""
    head, _, body = reply.partition(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    headers = {}
    for line in lines[1:]:
        name, _, value = line.partition(":")
        headers[name.strip().lower()] = value.strip()
    return int(lines[0].split(" ")[1]), headers, body


def post(body, content_type=SOAP12, extra=b"", host=b"Host: 127.0.0.1\r\n"):
    head = (b"POST " + ENDPOINT_PATH.encode() + b" HTTP/1.1\r\n" + host
            + b"Content-Type: " + content_type.encode() + b"\r\n" + extra
            + b"Content-Length: %d\r\nConnection: close\r\n\r\n" % len(body))
    return exchange(head + body)


def login_xml(password="demo-password", declaration='<?xml version="1.0" encoding="UTF-8"?>', dtd=""):
    text = envelope("LogIn", dict(LOGIN, password=password)).decode("utf-8")
    return text.replace('<?xml version="1.0" encoding="UTF-8"?>\n', declaration + dtd, 1)


class DocumentTypeDeclarations(unittest.TestCase):
    def setUp(self):
        server.reset()

    def test_a_dtd_is_refused_in_every_encoding_before_its_entities_are_read(self):
        # The password comes from an entity; if the entity were expanded, the log-in would work.
        entity = '<!DOCTYPE SOAP-ENV:Envelope [<!ENTITY pw "demo-password">]>'
        system = '<!DOCTYPE SOAP-ENV:Envelope SYSTEM "file:///etc/hostname">'
        cases = [
            ("utf-16 with byte order mark", login_xml("&pw;", '<?xml version="1.0" encoding="UTF-16"?>',
                                                      entity).encode("utf-16")),
            ("utf-16le without byte order mark",
             login_xml("&pw;", '<?xml version="1.0" encoding="UTF-16"?>', entity).encode("utf-16-le")),
            ("utf-16be without declaration", login_xml("&pw;", "", entity).encode("utf-16-be")),
            ("utf-8 with byte order mark", login_xml("&pw;", dtd=entity).encode("utf-8-sig")),
            ("latin-1 declared", login_xml("&pw;", '<?xml version="1.0" encoding="ISO-8859-1"?>',
                                           entity).encode("latin-1")),
            ("single-byte code page", login_xml("&pw;", '<?xml version="1.0" encoding="cp1252"?>',
                                                entity).encode("cp1252")),
            ("utf-16 external subset", login_xml(declaration='<?xml version="1.0" encoding="UTF-16"?>',
                                                 dtd=system).encode("utf-16")),
            ("utf-16 parameter entity", login_xml(
                declaration='<?xml version="1.0" encoding="UTF-16"?>',
                dtd='<!DOCTYPE x [<!ENTITY % p SYSTEM "file:///etc/hostname"> %p;]>').encode("utf-16")),
        ]
        for name, body in cases:
            with self.subTest(case=name):
                status, headers, data = post(body)
                self.assertEqual(status, 400, data[:200])
                self.assertNotIn("set-cookie", headers)
                reply = reply_of(data)
                self.assertEqual(reply.fault["code"], "SOAP-ENV:Sender")
                self.assertIn("document type declarations are not allowed", reply.fault["reason"])
                rec = server.requests()[-1]
                self.assertEqual((rec["op"], rec["answer"], rec["status"]), (None, "fault", 400))
        self.assertEqual(server.control("GET", "sessions")[1], [])

    def test_the_same_requests_without_a_dtd_are_read_in_their_encoding(self):
        for codec, declaration in (("utf-16", '<?xml version="1.0" encoding="UTF-16"?>'),
                                   ("utf-16-be", ""), ("utf-8-sig", ""),
                                   ("cp1252", '<?xml version="1.0" encoding="cp1252"?>')):
            with self.subTest(codec=codec):
                status, headers, data = post(login_xml(declaration=declaration).encode(codec))
                self.assertEqual(status, 200, data[:200])
                self.assertEqual(reply_of(data).result, "0")
                self.assertTrue(headers["set-cookie"].startswith("QvSession="))


class MalformedRequests(unittest.TestCase):
    def setUp(self):
        server.reset()

    def test_malformed_soap_bodies_are_sender_faults(self):
        good = login_xml()
        cases = [
            ("unknown encoding", login_xml(declaration='<?xml version="1.0" encoding="x-no-such"?>').encode()),
            ("multi-byte encoding expat cannot read",
             login_xml(declaration='<?xml version="1.0" encoding="Shift_JIS"?>').encode("shift_jis")),
            ("utf-32", good.encode("utf-32")),
            ("bytes that are not utf-8", good.replace("demo-password", "demo-\xe9").encode("latin-1")),
            ("not xml", b"LogIn demo demo-password"),
            ("empty", b""),
            ("cut short", good.encode()[:-20]),
            ("field nested too deep", good.replace("demo-password", "<a>" * 5000 + "</a>" * 5000).encode()),
            ("header nested too deep", good.replace("<SOAP-ENV:Body>", "<SOAP-ENV:Header>" + "<a>" * 3000
                                                    + "</a>" * 3000 + "</SOAP-ENV:Header><SOAP-ENV:Body>")
             .encode()),
        ]
        for name, body in cases:
            # Under SOAP 1.1 too: its faults go out with 500, but these are no SOAP message at all.
            for ctype, code in ((SOAP12, "SOAP-ENV:Sender"), ("text/xml; charset=utf-8", "SOAP-ENV:Client")):
                with self.subTest(case=name, content_type=ctype):
                    status, headers, data = post(body, ctype)
                    self.assertEqual(status, 400, data[:300])
                    self.assertEqual(headers["content-type"].split(";")[0], ctype.split(";")[0])
                    self.assertEqual(reply_of(data).fault["code"], code)
                    rec = server.requests()[-1]
                    self.assertEqual((rec["op"], rec["answer"]), (None, "fault"))

    def test_malformed_http_requests_are_refused_with_a_client_error(self):
        body = envelope("LogIn", LOGIN)
        ctype = b"Content-Type: " + SOAP12.encode() + b"\r\n"
        path = ENDPOINT_PATH.encode()

        def request(head, payload=body):
            return head + payload

        cases = [
            ("no host in http/1.1", 400, request(b"POST " + path + b" HTTP/1.1\r\n" + ctype
                                                  + b"Content-Length: %d\r\n\r\n" % len(body))),
            ("two hosts", 400, request(b"POST " + path + b" HTTP/1.1\r\nHost: a\r\nHost: b\r\n" + ctype
                                       + b"Content-Length: %d\r\n\r\n" % len(body))),
            ("host with a path", 400, request(b"POST " + path + b" HTTP/1.1\r\nHost: 127.0.0.1/x\r\n" + ctype
                                              + b"Content-Length: %d\r\n\r\n" % len(body))),
            ("host with a space", 400, request(b"POST " + path + b" HTTP/1.1\r\nHost: a b\r\n" + ctype
                                               + b"Content-Length: %d\r\n\r\n" % len(body))),
            ("host with bytes beyond ascii", 400, request(b"POST " + path + b" HTTP/1.1\r\nHost: h\xe9\r\n"
                                                          + ctype + b"Content-Length: %d\r\n\r\n" % len(body))),
        ]
        for length in (b"-1", b"+%d" % len(body), b"1_0", b"0x10", b"", b"%d, 3" % len(body),
                       b"\xd9\xa1"):
            cases.append(("content-length %r" % length, 400,
                          request(b"POST " + path + b" HTTP/1.1\r\nHost: x\r\n" + ctype
                                  + b"Content-Length: " + length + b"\r\n\r\n")))
        cases += [
            ("two different lengths", 400, request(b"POST " + path + b" HTTP/1.1\r\nHost: x\r\n" + ctype
                                                   + b"Content-Length: %d\r\nContent-Length: 5\r\n\r\n"
                                                   % len(body))),
            ("length and chunked", 400, request(b"POST " + path + b" HTTP/1.1\r\nHost: x\r\n" + ctype
                                                + b"Content-Length: %d\r\nTransfer-Encoding: chunked"
                                                  b"\r\n\r\n" % len(body))),
            ("unknown transfer coding", 400, request(b"POST " + path + b" HTTP/1.1\r\nHost: x\r\n" + ctype
                                                     + b"Transfer-Encoding: gzip, chunked\r\n\r\n")),
            ("negative chunk size", 400, request(b"POST " + path + b" HTTP/1.1\r\nHost: x\r\n" + ctype
                                                 + b"Transfer-Encoding: chunked\r\n\r\n-1\r\n", body)),
            ("chunk size with 0x", 400, request(b"POST " + path + b" HTTP/1.1\r\nHost: x\r\n" + ctype
                                                + b"Transfer-Encoding: chunked\r\n\r\n0x%x\r\n" % len(body),
                                                body + b"\r\n0\r\n\r\n")),
            ("chunk longer than its size", 400, request(b"POST " + path + b" HTTP/1.1\r\nHost: x\r\n" + ctype
                                                        + b"Transfer-Encoding: chunked\r\n\r\n4\r\n",
                                                        body + b"\r\n0\r\n\r\n")),
            ("space before the colon", 400, request(b"POST " + path + b" HTTP/1.1\r\nHost : x\r\n" + ctype
                                                    + b"Content-Length: %d\r\n\r\n" % len(body))),
            ("folded header", 400, request(b"POST " + path + b" HTTP/1.1\r\nHost: x\r\n" + ctype
                                           + b"Content-Length: %d\r\n  continued\r\n\r\n" % len(body))),
            ("bare carriage return in a header", 400, request(b"POST " + path + b" HTTP/1.1\r\nHost: x\r\n"
                                                              + ctype + b"X: a\rb\r\nContent-Length: %d\r\n\r\n"
                                                              % len(body))),
            ("nul in a header", 400, request(b"POST " + path + b" HTTP/1.1\r\nHost: x\r\n" + ctype
                                             + b"X: a\x00b\r\nContent-Length: %d\r\n\r\n" % len(body))),
            ("line that is no header", 400, request(b"POST " + path + b" HTTP/1.1\r\nHost: x\r\n" + ctype
                                                    + b"just words\r\nContent-Length: %d\r\n\r\n" % len(body))),
            ("request line with four parts", 400, b"GET / HTTP/1.1 x\r\nHost: x\r\n\r\n"),
            ("http/2 in text", 400, b"GET / HTTP/2.0\r\nHost: x\r\n\r\n"),
            ("target that is no path", 400, b"GET quillworks HTTP/1.1\r\nHost: x\r\n\r\n"),
            ("broken ipv6 authority", 400, b"GET http://[::1/_control/info HTTP/1.1\r\nHost: x\r\n\r\n"),
            ("request line too long", 400, b"GET /" + b"a" * 70000 + b" HTTP/1.1\r\nHost: x\r\n\r\n"),
            ("header too long", 431, b"GET / HTTP/1.1\r\nHost: x\r\nX: " + b"a" * 70000 + b"\r\n\r\n"),
            ("control query that is no number", 400, b"GET /_control/requests?since=x HTTP/1.1\r\n"
                                                      b"Host: x\r\n\r\n"),
        ]
        for name, status, data in cases:
            with self.subTest(case=name):
                got, _, reply = exchange(data)
                self.assertEqual(got, status, reply[:300])
        # None of them logged in, and the server still answers.
        self.assertEqual(server.control("GET", "sessions")[1], [])
        self.assertEqual(server.call("LogIn", LOGIN)[0], 200)

    def test_requests_that_end_early_get_no_answer(self):
        body = envelope("LogIn", LOGIN)
        head = (b"POST " + ENDPOINT_PATH.encode() + b" HTTP/1.1\r\nHost: x\r\nContent-Type: "
                + SOAP12.encode() + b"\r\n")
        for name, data in (("body shorter than its length", head + b"Content-Length: %d\r\n\r\n" % len(body)
                            + body[:-5]),
                           ("chunk cut short", head + b"Transfer-Encoding: chunked\r\n\r\n%x\r\n" % len(body)
                            + body[:10]),
                           ("no last chunk", head + b"Transfer-Encoding: chunked\r\n\r\n%x\r\n" % len(body)
                            + body + b"\r\n"),
                           ("headers cut short", head)):
            with self.subTest(case=name):
                self.assertEqual(exchange(data)[0], None)
        self.assertEqual(server.control("GET", "sessions")[1], [])

    def test_http_10_without_host_and_a_chunked_request_are_read(self):
        body = envelope("LogIn", LOGIN)
        head = (b"POST " + ENDPOINT_PATH.encode() + b" HTTP/1.0\r\nContent-Type: " + SOAP12.encode()
                + b"\r\nContent-Length: %d\r\n\r\n" % len(body))
        status, headers, data = exchange(head + body)
        self.assertEqual((status, reply_of(data).result), (200, "0"))
        head = (b"POST " + ENDPOINT_PATH.encode() + b" HTTP/1.1\r\nHost: [::1]:80\r\nContent-Type: "
                + SOAP12.encode() + b"\r\nTransfer-Encoding: chunked\r\n\r\n")
        chunked = b"".join(b"%x;ext=1\r\n%s\r\n" % (len(body[i:i + 50]), body[i:i + 50])
                           for i in range(0, len(body), 50)) + b"0\r\nTrailer: x\r\n\r\n"
        status, headers, data = exchange(head + chunked)
        self.assertEqual((status, reply_of(data).result), (200, "0"))
        self.assertEqual(server.requests("LogIn")[-1]["body"], body.decode())


if __name__ == "__main__":
    unittest.main()
