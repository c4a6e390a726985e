#!/usr/bin/env python3
"""Mutation fuzzer of the loopback content server's request reading.

    python3 fuzz/content_server_request.py [SECONDS] [--seed N]

Feeds mutated HTTP requests (byte changes, splices of two requests, truncation, a body put
into another encoding) to ContentServer.answer_bytes, the function that reads one raw request
and answers it as on a connection, for SECONDS seconds (default 60). The seed requests are made
from the service's catalogue: every operation in SOAP 1.2 and 1.1, with the demo data's ids,
plus file requests, a chunked request and the same envelope in other encodings.

It fails (exit 1, printing the input as base64 and hex and the traceback) when an exception
escapes the server, or when an answer is a server error: a 5xx other than the faults that
the SOAP bindings send with 500 (VersionMismatch, MustUnderstand and a SOAP 1.1 Client fault),
or an answer whose Content-Length is not its body's length. The random seed is printed; give it
back with --seed to replay the same inputs.
"""

import argparse
import base64
import os
import random
import re
import sys
import time
import traceback
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
SERVER_DIR = os.path.join(os.path.dirname(HERE), "tools", "content-server")
sys.path.insert(0, SERVER_DIR)

from qvserver import soap  # noqa: E402
from qvserver.catalogue import ENDPOINT_PATH, OPERATIONS, SERVICE_NS  # noqa: E402
from qvserver.server import ContentServer  # noqa: E402

DEMO_DATA = os.path.join(SERVER_DIR, "demo-data")

# The model's item tree grows with every AddItem or DuplicateItem; it is read again this often.
RELOAD_EVERY = 500

TOKENS = [b"<!DOCTYPE x [<!ENTITY a \"b\">]>", b"<!ENTITY % p SYSTEM \"file:///etc/hostname\">",
          b"&a;", b"&#0;", b"&#x10FFFF;", b"]]>", b"<![CDATA[", b"<?xml version=\"1.0\" encoding=\"UTF-16\"?>",
          b"encoding=\"x-none\"", b"encoding=\"Shift_JIS\"", b"\xef\xbb\xbf", b"\xff\xfe", b"\xfe\xff",
          b"\r\n", b"\n", b"\r\n\r\n", b"\x00", b"\xff", b"\xc3\x28", b"Content-Length: ", b"-1",
          b"Transfer-Encoding: chunked\r\n", b"Host: ", b"Host: [::1\r\n", b"Expect: 100-continue\r\n",
          b"Cookie: QvSession=x\r\n", b"SOAPAction: \"\"\r\n", b"; action=", b"text/xml",
          b"application/soap+xml", b"xsi:nil=\"true\"", b"mustUnderstand=\"1\"", b"99999999999",
          b"2147483648", b"-2147483649", b"true", b"false", b"|", b";", b"#", b"..", b"/", b"%00",
          b"%2e%2e", b"http://[", b"?fileName=", b"0x10", b"ffffffffffffffff", b" ", b"\t",
          b"xmlns:ns1=\"\"", b"<ns1:x>", b"</SOAP-ENV:Body>", b"<SOAP-ENV:Header>", b"<a>" * 300]

ENCODINGS = [("utf-16", "UTF-16"), ("utf-16-le", "UTF-16"), ("utf-16-be", "UTF-16"), ("utf-32", "UTF-32"),
             ("utf-8-sig", "UTF-8"), ("latin-1", "ISO-8859-1"), ("cp1252", "windows-1252"),
             ("ascii", "US-ASCII"), ("cp037", "cp037"), ("utf-8", "x-unknown"), ("utf-8", "UTF-7")]


def field_text(rng, kind, ids):
    if kind == "s":
        return rng.choice(ids + ["demo", "", "a|b", "Title", "x;y#z", "../../etc/passwd", "<Item a=\"1\"/>"])
    if kind == "i":
        return str(rng.choice([0, 1, 2, 3, 4, 7, -1, 100, 2 ** 31 - 1, -2 ** 31]))
    if kind == "b":
        return rng.choice(["true", "false", "1", "0"])
    return base64.b64encode(bytes(rng.randrange(256) for _ in range(rng.randrange(8)))).decode()


def soap_body(op, texts, version):
    env = soap.ENV12 if version == "1.2" else soap.ENV11
    fields = "".join("<ns1:%s>%s</ns1:%s>" % (name, xml_escape(text), name) for name, text in texts)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<SOAP-ENV:Envelope xmlns:SOAP-ENV="%s" '
            'xmlns:ns1="%s"><SOAP-ENV:Body><ns1:%s>%s</ns1:%s></SOAP-ENV:Body></SOAP-ENV:Envelope>'
            % (env, SERVICE_NS, op.name, fields, op.name)).encode("utf-8")


def xml_escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def http_post(body, content_type, extra=b"", chunked=False):
    head = (b"POST " + ENDPOINT_PATH.encode() + b" HTTP/1.1\r\nHost: 127.0.0.1:8080\r\n"
            b"Content-Type: " + content_type.encode() + b"\r\n" + extra)
    if chunked:
        parts = [body[i:i + 64] for i in range(0, len(body), 64)]
        return (head + b"Transfer-Encoding: chunked\r\n\r\n"
                + b"".join(b"%x\r\n%s\r\n" % (len(p), p) for p in parts) + b"0\r\n\r\n")
    return head + b"Content-Length: %d\r\n\r\n" % len(body) + body


def seeds(rng, server):
    ids = sorted(server.store.items)
    out = []
    for op in OPERATIONS:
        texts = [(f.name, field_text(rng, f.kind, ids)) for f in op.request]
        if op.user_field:
            texts = [(n, "demo" if n == op.user_field else t) for n, t in texts]
        if op.name == "LogIn":
            texts = [("username", "demo"), ("password", "demo-password")]
        action = SERVICE_NS + op.name
        out.append(http_post(soap_body(op, texts, "1.2"),
                             'application/soap+xml; charset=utf-8; action="%s"' % action))
        out.append(http_post(soap_body(op, texts, "1.1"), "text/xml; charset=utf-8",
                             b'SOAPAction: "%s"\r\n' % action.encode()))
    # Saves of attribute XML and stories, then the renditions composed from what they stored.
    by_name = {op.name: op for op in OPERATIONS}
    attrs = ('<attrs><attr name="X" value="1" /><attr name="Data" value=""><LinePoint X="1"/></attr>'
             '<attr name="Content" value=""><ParagraphStyle>a &amp; b</ParagraphStyle></attr></attrs>')
    image = '<Image><attrs><attr name="Z-Index" value="1" /></attrs><attrs itemId="frame-cover-photo-image"></attrs></Image>'
    stored = [("SetAttributesByXml", [("itemId", "frame-cover-title"), ("attributeXml", attrs)]),
              ("SetAttributesByXml", [("itemId", "frame-cover-photo"), ("attributeXml", image)]),
              ("SetItemsContentByXml", [("itemsXml", '<Items><Item itemId="frame-cover-title"><ParagraphStyle>'
                                                     '<![CDATA[x]]></ParagraphStyle></Item></Items>')]),
              ("CreateStaticTextItem", [("itemID", "frame-cover-title"), ("value", "<ParagraphStyle>t</ParagraphStyle>"),
                                        ("itemName", "text")])]
    stored += [("BuildPublishXml", [("itemID", item)]) for item in ("page-cover", "doc-brochure", "frame-cover-title",
                                                                      "doc-brochure-pages", "snippet-offer")]
    stored.append(("RenderItem", [("itemId", "frame-cover-photo")]))
    for name, given in stored:
        op = by_name[name]
        texts = [(f.name, dict(given).get(f.name, "demo" if f.name == op.user_field else field_text(rng, f.kind, ids)))
                 for f in op.request]
        out.append(http_post(soap_body(op, texts, "1.2"),
                             'application/soap+xml; charset=utf-8; action="%s"' % (SERVICE_NS + op.name)))
    login = next(op for op in OPERATIONS if op.name == "LogIn")
    body = soap_body(login, [("username", "demo"), ("password", "demo-password")], "1.2")
    out.append(http_post(body, "application/soap+xml", chunked=True))
    out.append(http_post(body, "application/soap+xml", b"Expect: 100-continue\r\n"))
    text = body.decode("utf-8")
    for codec, name in ENCODINGS[:8]:
        redeclared = text.replace('encoding="UTF-8"', 'encoding="%s"' % name)
        out.append(http_post(redeclared.encode(codec), "application/soap+xml"))
    with_dtd = text.replace('encoding="UTF-8"?>', 'encoding="UTF-16"?><!DOCTYPE SOAP-ENV:Envelope '
                            '[<!ENTITY pw "demo-password">]>').replace(">demo-password<", ">&pw;<")
    out.append(http_post(with_dtd.encode("utf-16"), "application/soap+xml"))
    for target in (b"/quillworks/files/media/chair.png", b"/quillworks/files/flags/de.png",
                   b"/quillworks/handlers/PrintCacheHandler.ashx?fileName=media/lamp_th.png",
                   b"/quillworks/files/uploads/x/y", b"/nothing"):
        out.append(b"GET " + target + b" HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
    return out


def split_message(data):
    head, sep, body = data.partition(b"\r\n\r\n")
    return (head + sep, body) if sep else (data, b"")


def with_length(head, body):
    """head with its Content-Length set to the body's length (when it has one)."""
    lines = head.split(b"\r\n")
    lines = [b"Content-Length: %d" % len(body) if line.lower().startswith(b"content-length:") else line
             for line in lines]
    return b"\r\n".join(lines)


def mutate_bytes(rng, data):
    data = bytearray(data)
    for _ in range(rng.choice([1, 1, 2, 4, 8])):
        what = rng.randrange(7)
        at = rng.randrange(len(data) + 1)
        if what == 0 and data:
            data[min(at, len(data) - 1)] = rng.randrange(256)
        elif what == 1 and data:
            data[min(at, len(data) - 1)] ^= 1 << rng.randrange(8)
        elif what == 2:
            data[at:at] = bytes(rng.randrange(256) for _ in range(rng.randrange(1, 9)))
        elif what == 3:
            del data[at:at + rng.randrange(1, 33)]
        elif what == 4:
            data[at:at] = rng.choice(TOKENS)
        elif what == 5 and data:
            start = rng.randrange(len(data))
            piece = data[start:start + rng.randrange(1, 65)]
            data[at:at] = piece * rng.choice([1, 2, 16])
        else:
            end = at + rng.randrange(0, 17)
            data[at:end] = rng.choice(TOKENS)
    return bytes(data)


def reencode(rng, body):
    try:
        text = body.decode("utf-8")
    except UnicodeDecodeError:
        return body
    codec, name = rng.choice(ENCODINGS)
    if text.startswith("<?xml"):
        end = text.find("?>")
        text = '<?xml version="1.0" encoding="%s"' % name + text[end:] if end > 0 else text
    try:
        return text.encode(codec)
    except UnicodeEncodeError:
        return body


TEXT_RE = re.compile(rb">([^<]*)<")
TEXTS = ["", " ", "0", "-0", "+1", "007", " 1 ", "1e3", "-2147483648", "2147483647", "4294967296",
         "true", "TRUE", "yes", "AAEC", "AA==", "A", "====", "\u00e9\u4e2d\U0001F600", "a" * 200, "x|y|", "|",
         ";", "#", "/", "projects/Spring catalogue", "page-2", "media-chair", "content-chair",
         "master-a4", "Title|Body", "<Item a=\"1\"/><Item ", "&amp;&lt;", "&#1;", "&#xD800;"]


def replace_texts(rng, body):
    """body with the text of a few elements (field values mostly) replaced, so that the XML
    stays well-formed while the values the model reads change."""
    spans = [m.span(1) for m in TEXT_RE.finditer(body)]
    if not spans:
        return body
    for start, end in sorted(rng.sample(spans, min(len(spans), rng.choice([1, 1, 2, 3]))), reverse=True):
        text = rng.choice(TEXTS) if rng.random() < 0.8 else body[start:end].decode("utf-8", "replace") * 2
        if "&" not in text or not text.startswith("&"):
            text = text.replace("&", "&amp;").replace("<", "&lt;")
        body = body[:start] + text.encode("utf-8") + body[end:]
    return body


def mutate(rng, corpus):
    data = rng.choice(corpus)
    how = rng.randrange(7)
    if how == 0:          # bytes anywhere, head included
        data = mutate_bytes(rng, data)
    elif how == 1:        # splice: the start of one request and the end of another
        other = rng.choice(corpus)
        data = data[:rng.randrange(len(data) + 1)] + other[rng.randrange(len(other) + 1):]
    elif how == 2:        # cut short
        data = data[:rng.randrange(len(data) + 1)]
    else:
        head, body = split_message(data)
        if b"chunked" in head.lower():
            head = head.replace(b"Transfer-Encoding: chunked\r\n", b"Content-Length: 0\r\n")
            body = b""
        if how == 3:
            body = reencode(rng, body)
        elif how == 4:
            body = mutate_bytes(rng, body)
        else:
            body = replace_texts(rng, body)
        data = head + body
    # Mostly the length is made to fit, so that the body reaches the SOAP reader; sometimes it
    # is left as it was, so that short and long bodies are read too.
    if rng.random() < 0.8:
        head, body = split_message(data)
        data = with_length(head, body) + body
    return data


ALLOWED_500_CODES = {"VersionMismatch", "MustUnderstand", "Client"}


def check_reply(reply):
    """None when reply is an answer a client may get, else what is wrong with it."""
    continuing = b"HTTP/1.1 100 Continue\r\n\r\n"
    if reply.startswith(continuing):
        reply = reply[len(continuing):]
    if not reply:
        return None       # the request ended early: the server closes without an answer
    head, sep, body = reply.partition(b"\r\n\r\n")
    if not sep:
        return "the answer has no end of headers"
    lines = head.decode("latin-1").split("\r\n")
    try:
        status = int(lines[0].split(" ")[1])
    except (IndexError, ValueError):
        return "bad status line %r" % lines[0]
    lengths = [line.split(":", 1)[1].strip() for line in lines[1:] if line.lower().startswith("content-length:")]
    if lengths != [str(len(body))]:
        return "Content-Length %s for a body of %d bytes" % (lengths, len(body))
    if status < 500:
        return None
    try:
        root = ET.fromstring(body)
        fault = root.find("{*}Body/{*}Fault")
        code = fault.findtext("{*}Code/{*}Value") or fault.findtext("faultcode")
    except (ET.ParseError, AttributeError):
        return "server error %d: %r" % (status, body[:300])
    if code is None or code.split(":")[-1] not in ALLOWED_500_CODES:
        return "server error %d with fault code %r" % (status, code)
    return None


def report(seed, iteration, data, problem):
    print("content_server_request: FAILED at input %d (seed %d): %s" % (iteration, seed, problem))
    print("input (base64): %s" % base64.b64encode(data).decode("ascii"))
    print("input (hex): %s" % data.hex())
    sys.stdout.flush()


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("seconds", nargs="?", type=float, default=60.0, help="how long to run (default 60)")
    ap.add_argument("--seed", type=int, help="random seed (default: a new one, printed)")
    args = ap.parse_args(argv)
    seed = args.seed if args.seed is not None else random.SystemRandom().randrange(2 ** 32)
    print("content_server_request: seed %d, %g seconds" % (seed, args.seconds))
    sys.stdout.flush()
    rng = random.Random(seed)
    server = ContentServer(DEMO_DATA)
    try:
        corpus = seeds(rng, server)
        deadline = time.monotonic() + args.seconds
        iteration = 0
        statuses = {}
        while time.monotonic() < deadline:
            # Seeds go in once unchanged first, so each of them is checked as it is.
            data = corpus[iteration] if iteration < len(corpus) else mutate(rng, corpus)
            if iteration % RELOAD_EVERY == 0:
                server.store.load()
            server.config.update(require_session=rng.random() < 0.5, check_user=rng.random() < 0.5)
            try:
                reply = server.answer_bytes(data, tls=rng.random() < 0.1, control=False)
            except Exception:
                report(seed, iteration, data, "an exception escaped the server")
                traceback.print_exc(file=sys.stdout)
                return 1
            problem = check_reply(reply)
            if problem:
                report(seed, iteration, data, problem)
                print("answer: %r" % reply[:2000])
                return 1
            final = reply.split(b"HTTP/1.1 100 Continue\r\n\r\n")[-1]
            status = final.split(b" ", 2)[1].decode("latin-1") if final else "closed"
            statuses[status] = statuses.get(status, 0) + 1
            with server.lock:     # the records of a long run would only fill memory
                server.records.clear()
            iteration += 1
        print("content_server_request: %d inputs, no failure; answers %s"
              % (iteration, ", ".join("%s: %d" % kv for kv in sorted(statuses.items()))))
        return 0
    finally:
        server.tcp.server_close()   # never served: nothing to shut down but the socket


if __name__ == "__main__":
    sys.exit(main())
