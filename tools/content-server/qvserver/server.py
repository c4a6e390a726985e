"""The loopback content server: the SOAP endpoint, the files route and the control endpoints, on
one port of 127.0.0.1, plain HTTP and (when TLS is on) HTTPS, told apart by the first byte of a
connection."""

import collections
import gzip
import io
import json
import os
import re
import socket
import socketserver
import ssl
import struct
import threading
import time
from urllib.parse import parse_qs, unquote, urlsplit

from . import soap
from .catalogue import BY_NAME, ENDPOINT_PATH
from .model import SESSION_COOKIE, Store

CONTROL_PREFIX = "/_control/"
FILES_PREFIX = "/quillworks/files/"
HANDLER_PATH = "/quillworks/handlers/PrintCacheHandler.ashx"
MAX_BODY = 64 * 1024 * 1024
MAX_LINE = 65536          # request line, each header line and each chunk size line
MAX_HEADERS = 200
READ_TIMEOUT = 30.0

_TOKEN = r"[!#$%&'*+\-.^_`|~0-9A-Za-z]+"
_REQUEST_LINE_RE = re.compile(r"(%s) (\S+) HTTP/1\.([0-9])" % _TOKEN)
# A field value holds no control character but tab (a bare CR or a NUL is refused).
_HEADER_RE = re.compile(r"(%s):[ \t]*([^\x00-\x08\x0a-\x1f\x7f]*?)[ \t]*" % _TOKEN)
_HOST_RE = re.compile(r"(\[[0-9A-Fa-f:.]+\]|[A-Za-z0-9\-._~!$&'()*+,;=%]*)(:[0-9]*)?")
_CHUNK_SIZE_RE = re.compile(r"([0-9A-Fa-f]{1,16})[ \t]*(;.*)?")

_REASONS = {200: "OK", 204: "No Content", 400: "Bad Request", 403: "Forbidden", 404: "Not Found",
            405: "Method Not Allowed", 411: "Length Required", 413: "Payload Too Large",
            500: "Internal Server Error", 501: "Not Implemented", 503: "Service Unavailable"}

_SCRIPT_KEYS = {"op", "path", "match", "times", "reply", "reply_xml", "body_xml", "raw",
                "content_type", "fault", "http_status", "drop", "drop_after_bytes", "delay",
                "soap_version", "soap_header", "headers", "gzip", "skip"}


_ANSWER_KEYS = ("reply", "reply_xml", "body_xml", "raw", "fault", "http_status")


class BadRequest(Exception):
    """A request the server refuses before routing it: answered with status (a 4xx) and text."""

    def __init__(self, status, text):
        super().__init__(text)
        self.status = status


class _Truncated(Exception):
    """The connection ended before the request did; nothing is answered."""


class Headers:
    """The header fields of a request in order; names compare without case."""

    def __init__(self, pairs):
        self.pairs = pairs

    def items(self):
        return list(self.pairs)

    def get_all(self, name):
        name = name.lower()
        return [v for k, v in self.pairs if k.lower() == name] or None

    def get(self, name, default=None):
        values = self.get_all(name)
        return values[0] if values else default


class _Sink:
    """Stands for the socket when a request is answered from bytes: keeps what is sent."""

    def __init__(self):
        self.out = io.BytesIO()

    def sendall(self, data):
        self.out.write(data)

    def setsockopt(self, *args):
        pass

    def shutdown(self, how):
        pass


class ScriptError(Exception):
    pass


def _check_script(entry):
    if not isinstance(entry, dict):
        raise ScriptError("a script entry must be a JSON object")
    unknown = set(entry) - _SCRIPT_KEYS
    if unknown:
        raise ScriptError("unknown keys %s" % sorted(unknown))
    if ("op" in entry) == ("path" in entry):
        raise ScriptError("a script entry names either op or path")
    if not isinstance(entry.get("op", entry.get("path")), str):
        raise ScriptError("op and path are texts")
    for key, kind in (("reply", dict), ("fault", dict), ("match", dict), ("headers", list),
                      ("reply_xml", str), ("body_xml", str), ("raw", str), ("soap_header", str),
                      ("content_type", str)):
        if key in entry and not isinstance(entry[key], kind):
            raise ScriptError("%s must be a %s" % (key, kind.__name__))
    if any(not (isinstance(h, list) and len(h) == 2 and all(isinstance(x, str) for x in h))
           for h in entry.get("headers", [])):
        raise ScriptError("headers is a list of [name, value] pairs")
    fault = entry.get("fault", {})
    if set(fault) - {"code", "subcode", "reason", "detail", "version"} or \
            not all(isinstance(v, str) for v in fault.values()):
        raise ScriptError("fault takes the texts code, subcode, reason, detail and version")
    op = entry.get("op")
    if op is not None and op != "*" and op not in BY_NAME:
        raise ScriptError("unknown operation %r" % op)
    answers = [k for k in ("reply", "reply_xml", "body_xml", "raw", "fault") if k in entry]
    if len(answers) > 1:
        raise ScriptError("at most one of %s" % answers)
    if not answers and not any(k in entry for k in ("http_status", "drop", "drop_after_bytes", "delay",
                                                    "soap_version", "soap_header", "headers")):
        raise ScriptError("the entry scripts nothing")
    if "gzip" in entry and (entry["gzip"] is not True or "path" not in entry or "raw" not in entry):
        raise ScriptError("gzip is true, for a file's raw body")
    if entry.get("soap_version", "1.2") not in ("1.1", "1.2"):
        raise ScriptError("soap_version is 1.1 or 1.2")
    if "fault" in entry and entry["fault"].get("version", "1.2") not in ("1.1", "1.2"):
        raise ScriptError("fault version is 1.1 or 1.2")
    if entry.get("drop") not in (None, False, True, "close", "reset"):
        raise ScriptError("drop is true, \"close\" or \"reset\"")
    status = entry.get("http_status", 200)
    if not isinstance(status, int) or isinstance(status, bool) or not 100 <= status <= 599:
        raise ScriptError("http_status is a number from 100 to 599")
    delay = entry.get("delay", 0)
    if not isinstance(delay, (int, float)) or isinstance(delay, bool) or not 0 <= delay <= 300:
        raise ScriptError("delay is a number of seconds from 0 to 300")
    cut = entry.get("drop_after_bytes", 0)
    if not isinstance(cut, int) or isinstance(cut, bool) or cut < 0:
        raise ScriptError("drop_after_bytes is a count of bytes")
    times = entry.get("times", 1)
    if not isinstance(times, int) or times == 0 or times < -1:
        raise ScriptError("times is a positive count, or -1 for every time")
    skip = entry.get("skip", 0)
    if not isinstance(skip, int) or isinstance(skip, bool) or skip < 0:
        raise ScriptError("skip is a count of requests")
    return dict(entry, times=times, skip=skip)


def _cookies(header_values):
    """Cookie name -> value from the Cookie headers; the first of a name counts, and the
    attributes of the older cookie syntax ($Path, $Domain, $Version) are not cookies."""
    jar = {}
    for value in header_values:
        for part in value.replace(",", ";").split(";"):
            name, eq, val = part.strip().partition("=")
            if eq and name and not name.startswith("$") and name not in jar:
                jar[name] = val.strip('"')
    return jar


class _TCPServer(socketserver.ThreadingMixIn, socketserver.TCPServer):
    daemon_threads = True
    allow_reuse_address = True
    request_queue_size = 64


# How many requests the server keeps by default: the most recent ones. A server that runs for a
# day of scripted work keeps no more than these, whatever it was sent; a test that reads more of
# them asks for all (keep_requests=None, --keep-requests all).
KEPT_REQUESTS = 1000


class ContentServer:
    def __init__(self, data_dir, port=0, tls_cert=None, tls_key=None, ca_file=None, log=None,
                 keep_requests=KEPT_REQUESTS):
        if keep_requests is not None and keep_requests < 1:
            raise ValueError("the server keeps at least one request, or all of them")
        self.store = Store(data_dir)
        self.log = log or (lambda *a: None)
        self.lock = threading.Lock()
        self.scripts = []
        # The recorded requests, oldest first: the last keep_requests of them (all for None).
        self.records = collections.deque(maxlen=keep_requests)
        self.seq = 0
        self.stats = {}
        self.open_connections = 0  # connections being served now (a reset leaves it)
        self.config = {"require_session": True, "check_user": True}
        self.ca_file = ca_file
        self.tls = None
        if tls_cert:
            self.tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            self.tls.load_cert_chain(tls_cert, tls_key)
        self.stopped = threading.Event()
        self._reset_stats()
        outer = self

        class Handler(socketserver.BaseRequestHandler):
            def handle(self):
                outer._connection(self.request)

        self.tcp = _TCPServer(("127.0.0.1", port), Handler)
        self.port = self.tcp.server_address[1]
        self._thread = None

    # ---- life ------------------------------------------------------------------------------

    def start(self):
        self._thread = threading.Thread(target=self.tcp.serve_forever, kwargs={"poll_interval": 0.1},
                                        daemon=True)
        self._thread.start()

    def stop(self):
        self.stopped.set()

    def close(self):
        self.tcp.shutdown()
        self.tcp.server_close()

    def _reset_stats(self):
        self.stats = {"connections": 0, "tls_connections": 0, "tls_handshake_failures": 0,
                      "soap_requests": 0, "file_requests": 0, "dropped": 0}
        self.operations = {}  # SOAP requests per operation, whatever answered them

    def _count(self, key, n=1):
        with self.lock:
            self.stats[key] += n

    # ---- one connection --------------------------------------------------------------------

    def _connection(self, sock):
        with self.lock:
            self.stats["connections"] += 1
            self.open_connections += 1
        try:
            self._serve_connection(sock)
        finally:
            with self.lock:
                self.open_connections -= 1

    def _serve_connection(self, sock):
        sock.settimeout(READ_TIMEOUT)
        tls = False
        stream = None
        try:
            first = sock.recv(1, socket.MSG_PEEK)
            if not first:
                return
            if first == b"\x16" and self.tls is not None:
                self._count("tls_connections")
                try:
                    sock = self.tls.wrap_socket(sock, server_side=True)
                except (ssl.SSLError, OSError):
                    self._count("tls_handshake_failures")
                    return
                tls = True
            stream = sock.makefile("rb")
            self._serve(stream, sock, tls, control=True, catch=True)
        except (OSError, ssl.SSLError):
            pass
        finally:
            try:
                if stream is not None:
                    stream.close()
                sock.close()
            except OSError:
                pass

    def answer_bytes(self, data, tls=False, control=True):
        """Reads one request from data and answers it as if it had come on a connection; returns
        every byte the server would have sent (b"" when it would have closed without a reply).
        With control False the control endpoints are not there (a fuzzer must not script the
        server). An exception of the server itself is raised rather than answered 500."""
        sink = _Sink()
        self._serve(io.BytesIO(data), sink, tls, control=control, catch=False)
        return sink.out.getvalue()

    def _serve(self, stream, sock, tls, control, catch):
        try:
            request = self._read_request(stream, sock)
        except BadRequest as e:
            self._send(sock, e.status, [("Content-Type", "text/plain")], str(e).encode("utf-8"))
            return
        except _Truncated:
            return
        request["tls"] = tls
        try:
            self._dispatch(sock, request, control)
        except (OSError, ssl.SSLError):
            raise
        except Exception as e:
            if not catch:
                raise
            # A fault of the server itself: say so instead of hanging up.
            self.log("content server: %s %s failed: %r" % (request["method"], request["target"], e))
            self._send(sock, 500, [("Content-Type", "text/plain")],
                       ("content server error: %r" % e).encode("utf-8", "replace"))

    @staticmethod
    def _text(line):
        """A line without its line end (CRLF, or a bare LF), as text."""
        line = line[:-1]
        if line.endswith(b"\r"):
            line = line[:-1]
        return line.decode("latin-1")

    @staticmethod
    def _line(stream, what):
        line = stream.readline(MAX_LINE + 1)
        if len(line) > MAX_LINE or (line and not line.endswith(b"\n")):
            if len(line) > MAX_LINE:
                raise BadRequest(431 if what == "header" else 400, "%s line too long" % what)
            raise _Truncated()
        return line

    def _read_request(self, stream, sock):
        """The next request on stream, read strictly by HTTP/1.1's message syntax: a malformed
        request line, header, Host, Content-Length or chunked body raises BadRequest (a 4xx);
        a connection that ends before the request does raises _Truncated."""
        line = self._line(stream, "request")
        if not line:
            raise _Truncated()
        m = _REQUEST_LINE_RE.fullmatch(self._text(line))
        if not m:
            raise BadRequest(400, "bad request line")
        method, target, minor = m.group(1), m.group(2), int(m.group(3))
        if not (target.startswith("/") or target.lower().startswith(("http://", "https://"))):
            raise BadRequest(400, "bad request target")
        try:
            urlsplit(target)
        except ValueError:
            raise BadRequest(400, "bad request target")
        pairs = []
        while True:
            h = self._line(stream, "header")
            if h in (b"\r\n", b"\n"):
                break
            if not h:
                raise _Truncated()
            if len(pairs) >= MAX_HEADERS:
                raise BadRequest(431, "too many headers")
            # No folded lines and no space before the colon: either could make two readers of
            # the same request see different headers.
            hm = _HEADER_RE.fullmatch(self._text(h))
            if not hm:
                raise BadRequest(400, "bad header line")
            pairs.append([hm.group(1), hm.group(2)])
        msg = Headers(pairs)
        hosts = msg.get_all("Host") or []
        if len(hosts) > 1 or (minor >= 1 and not hosts):
            raise BadRequest(400, "an HTTP/1.1 request has exactly one Host header")
        if hosts and not _HOST_RE.fullmatch(hosts[0]):
            raise BadRequest(400, "bad Host header")
        codings = msg.get_all("Transfer-Encoding")
        lengths = msg.get_all("Content-Length")
        if codings and lengths:
            raise BadRequest(400, "both Transfer-Encoding and Content-Length")
        if codings and [c.strip().lower() for c in ",".join(codings).split(",")] != ["chunked"]:
            raise BadRequest(400, "the only transfer coding read is chunked")
        length = None
        if lengths:
            values = {v.strip() for v in ",".join(lengths).split(",")}
            if len(values) != 1 or not next(iter(values)).isdigit() or not next(iter(values)).isascii():
                raise BadRequest(400, "bad Content-Length")
            length = int(next(iter(values)))
            if length > MAX_BODY:
                raise BadRequest(413, "body too large")
        elif not codings and method == "POST":
            raise BadRequest(411, "Content-Length required")
        if (msg.get("Expect") or "").lower() == "100-continue" and (codings or length):
            sock.sendall(b"HTTP/1.1 100 Continue\r\n\r\n")
        if codings:
            body = self._read_chunked(stream)
        elif length:
            body = stream.read(length)
            if len(body) != length:
                raise _Truncated()
        else:
            body = b""
        return {"method": method, "target": target, "http_version": "HTTP/1.%d" % minor,
                "headers": pairs, "msg": msg, "body": body}

    def _read_chunked(self, stream):
        chunks = []
        total = 0
        while True:
            size_line = self._line(stream, "chunk size")
            if not size_line:
                raise _Truncated()
            m = _CHUNK_SIZE_RE.fullmatch(self._text(size_line))
            if not m:
                raise BadRequest(400, "bad chunk size")
            size = int(m.group(1), 16)
            if size == 0:
                break
            total += size
            if total > MAX_BODY:
                raise BadRequest(413, "body too large")
            data = stream.read(size)
            if len(data) != size:
                raise _Truncated()
            chunks.append(data)
            end = self._line(stream, "chunk end")
            if not end:
                raise _Truncated()
            if end not in (b"\r\n", b"\n"):
                raise BadRequest(400, "chunk data longer than its size")
        while True:  # trailer fields, read and left aside
            t = self._line(stream, "header")
            if not t:
                raise _Truncated()
            if t in (b"\r\n", b"\n"):
                break
        return b"".join(chunks)

    def _send(self, sock, status, headers, body, cut=None):
        lines = ["HTTP/1.1 %d %s" % (status, _REASONS.get(status, "Status"))]
        lines += ["%s: %s" % (k, v) for k, v in headers]
        lines += ["Content-Length: %d" % len(body), "Connection: close", "", ""]
        data = "\r\n".join(lines).encode("latin-1") + body
        if cut is not None:
            data = data[:cut]
        sock.sendall(data)

    def _drop(self, sock, how):
        """Ends the connection without a reply: a plain close, or a reset for "reset"."""
        self._count("dropped")
        if how == "reset":
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        else:
            sock.shutdown(socket.SHUT_RDWR)

    # ---- routing ---------------------------------------------------------------------------

    def _dispatch(self, sock, req, control=True):
        url = urlsplit(req["target"])
        path = url.path
        if path.startswith(CONTROL_PREFIX) and control:
            status, payload = self._control(req["method"], path[len(CONTROL_PREFIX):],
                                            parse_qs(url.query), req["body"])
            body = json.dumps(payload, indent=1).encode("utf-8")
            self._send(sock, status, [("Content-Type", "application/json")], body)
        elif path == ENDPOINT_PATH:
            if req["method"] != "POST":
                self._send(sock, 405, [("Allow", "POST"), ("Content-Type", "text/plain")],
                           b"the service takes POST only")
            else:
                self._soap(sock, req)
        elif path.startswith(FILES_PREFIX) or path == HANDLER_PATH:
            self._file(sock, req, url)
        else:
            self._record(req, "other", None)
            self._send(sock, 404, [("Content-Type", "text/plain")], b"not found")

    def _record(self, req, kind, op_name):
        msg = req["msg"]
        with self.lock:
            self.seq += 1
            rec = {
                "seq": self.seq, "time": time.time(), "kind": kind, "op": op_name,
                "method": req["method"], "path": req["target"], "tls": req["tls"],
                "headers": req["headers"],
                "cookies": _cookies(msg.get_all("Cookie") or []),
                "content_type": msg.get("Content-Type", ""),
                "soap_action": msg.get("SOAPAction"),
                "body": req["body"].decode("utf-8", "replace"),
                "status": None, "answer": None,
            }
            self.records.append(rec)
        return rec

    def _take_script(self, key, value, values):
        with self.lock:
            for entry in self.scripts:
                if entry.get(key) not in (value, "*"):
                    continue
                match = entry.get("match") or {}
                if any(str(values.get(k)) != str(v) and
                       not (isinstance(values.get(k), bool) and str(values.get(k)).lower() == str(v).lower())
                       for k, v in match.items()):
                    continue
                if entry["skip"] > 0:
                    # The entry lets this request pass; later entries or the model answer it.
                    entry["skip"] -= 1
                    continue
                if entry["times"] > 0:
                    entry["times"] -= 1
                    if entry["times"] == 0:
                        self.scripts.remove(entry)
                return dict(entry)
        return None

    # ---- SOAP ------------------------------------------------------------------------------

    def _base_url(self, req):
        return "%s://127.0.0.1:%d/" % ("https" if req["tls"] else "http", self.port)

    def _soap(self, sock, req):
        self._count("soap_requests")
        msg = req["msg"]
        content_type = msg.get("Content-Type", "")
        rec = self._record(req, "soap", None)
        try:
            parsed = soap.parse_request(req["body"], content_type, msg.get("SOAPAction"))
        except soap.SoapFault as f:
            rec["answer"] = "fault"
            rec["fault"] = f.reason
            out = {"version": f.version, "header_xml": None, "extra": [], "cut": None}
            self._send_fault(sock, rec, out, f.code, f.reason, f.subcode, f.detail, f.status)
            return
        op = parsed.op
        with self.lock:
            self.operations[op.name] = self.operations.get(op.name, 0) + 1
            rec.update({
                "op": op.name, "soap_version": parsed.version, "fields": parsed.fields,
                "values": {k: (v if not isinstance(v, bytes) else {"base64_bytes": len(v)})
                           for k, v in parsed.values.items()},
                "missing": parsed.missing, "in_order": parsed.in_order,
                "soap_header": parsed.header, "problems": parsed.problems,
            })
        script = self._take_script("op", op.name, parsed.values) or {}
        if script:
            rec["script"] = {k: v for k, v in script.items() if k != "times"}
            if script.get("delay"):
                time.sleep(float(script["delay"]))
            if script.get("drop"):
                rec["answer"] = "script"
                rec["status"] = "dropped"
                self._drop(sock, script["drop"])
                return
            if any(k in script for k in _ANSWER_KEYS):
                rec["answer"] = "script"
                self._scripted_soap(sock, rec, script, parsed.version, op)
                return
        # The model answers; a script without an answer of its own may still change the SOAP
        # version, add a header or HTTP headers, or cut the reply short.
        out = {"version": script.get("soap_version", parsed.version),
               "header_xml": script.get("soap_header"),
               "extra": [tuple(h) for h in script.get("headers", [])],
               "cut": script.get("drop_after_bytes")}
        token = rec["cookies"].get(SESSION_COOKIE)
        user = self.store.session_user(token)
        named = parsed.values.get(op.user_field, "")
        rec["user"] = user
        rec["answer"] = "model"
        if op.name == "LogIn":
            new_token = self.store.log_in(parsed.values["username"], parsed.values["password"])
            if new_token:
                if token:
                    self.store.log_out(token)
                out["extra"].append(("Set-Cookie", "%s=%s; Path=/; HttpOnly" % (SESSION_COOKIE, new_token)))
                rec["user"] = parsed.values["username"]
            values = {"LogInResult": 0 if new_token else 1}
        else:
            if self.config["require_session"] and user is None:
                rec["answer"] = "fault"
                rec["fault"] = "not logged in"
                self._send_fault(sock, rec, out, "Sender", "not logged in", "ns1:NotLoggedIn")
                return
            if self.config["check_user"] and user is not None and named != user:
                rec["answer"] = "fault"
                rec["fault"] = "user mismatch"
                self._send_fault(sock, rec, out, "Sender",
                                 "the request names user %r, the session belongs to %r" % (named, user),
                                 "ns1:WrongUser")
                return
            if op.name == "LogOut":
                self.store.log_out(token)
                out["extra"].append(("Set-Cookie", "%s=; Path=/; Max-Age=0" % SESSION_COOKIE))
            values = self.store.answer(op.name, user if user is not None else named, parsed.values,
                                       self._base_url(req))
        body = soap.envelope(out["version"], soap.response_element(op, values), out["header_xml"])
        rec["status"] = 200
        self._send(sock, 200, [("Content-Type", soap.CONTENT_TYPE[out["version"]])] + out["extra"],
                   body, out["cut"])

    def _send_fault(self, sock, rec, out, code, reason, subcode=None, detail=None, status=None):
        version = out["version"]
        body = soap.envelope(version, soap.fault_element(version, code, reason, subcode, detail),
                             out["header_xml"])
        status = status or soap.fault_status(version, code)
        rec["status"] = status
        self._send(sock, status, [("Content-Type", soap.CONTENT_TYPE[version])] + out["extra"], body,
                   out["cut"])

    def _scripted_soap(self, sock, rec, s, request_version, op):
        version = s.get("soap_version", request_version)
        out = {"version": version, "header_xml": s.get("soap_header"),
               "extra": [tuple(h) for h in s.get("headers", [])], "cut": s.get("drop_after_bytes")}
        if "fault" in s:
            f = s["fault"]
            out["version"] = f.get("version", version)
            self._send_fault(sock, rec, out, f.get("code", "Receiver"), f.get("reason", "scripted fault"),
                             f.get("subcode"), f.get("detail"), s.get("http_status"))
            return
        status = s.get("http_status", 200)
        if "raw" in s:
            body = s["raw"].encode("utf-8")
            ctype = s.get("content_type", soap.CONTENT_TYPE[version])
        elif any(k in s for k in ("reply", "reply_xml", "body_xml")) or status < 300:
            if "body_xml" in s:
                inner = s["body_xml"]
            else:
                inner = soap.response_element(op, s.get("reply", {}), s.get("reply_xml"))
            body = soap.envelope(version, inner, out["header_xml"])
            ctype = s.get("content_type", soap.CONTENT_TYPE[version])
        else:
            body = ("HTTP status %d" % status).encode()
            ctype = s.get("content_type", "text/plain")
        rec["status"] = status
        self._send(sock, status, [("Content-Type", ctype)] + out["extra"], body, out["cut"])

    # ---- files -----------------------------------------------------------------------------

    def _file_path(self, rel):
        """The file under the data folder's files/ that rel names, or None. rel never leaves
        that folder: no absolute paths, no "..", no NUL, no symbolic link out of it."""
        if not rel or "\0" in rel or rel.startswith(("/", "\\")):
            return None
        parts = rel.replace("\\", "/").split("/")
        if any(p in ("", ".", "..") for p in parts):
            return None
        root = os.path.realpath(self.store.files_dir)
        full = os.path.realpath(os.path.join(root, *parts))
        if not full.startswith(root + os.sep) or not os.path.isfile(full):
            return None
        return full

    def _file(self, sock, req, url):
        self._count("file_requests")
        if url.path == HANDLER_PATH:
            rel = (parse_qs(url.query).get("fileName") or [""])[0]
        else:
            rel = unquote(url.path[len(FILES_PREFIX):])
        rec = self._record(req, "file", None)
        rec["file"] = rel
        script = self._take_script("path", url.path, {})
        if script:
            rec["answer"] = "script"
            if script.get("delay"):
                time.sleep(float(script["delay"]))
            if script.get("drop"):
                rec["status"] = "dropped"
                self._drop(sock, script["drop"])
                return
            if "raw" in script or "http_status" in script:
                status = script.get("http_status", 200)
                body = script.get("raw", "").encode("utf-8")
                encoding = []
                if script.get("gzip"):
                    body = gzip.compress(body)
                    encoding = [("Content-Encoding", "gzip")]
                rec["status"] = status
                self._send(sock, status, [("Content-Type", script.get("content_type", "application/octet-stream"))]
                           + encoding + [tuple(h) for h in script.get("headers", [])], body,
                           script.get("drop_after_bytes"))
                return
        if req["method"] not in ("GET", "HEAD"):
            rec["status"] = 405
            self._send(sock, 405, [("Allow", "GET")], b"")
            return
        data = None
        parts = rel.split("/")
        if len(parts) == 3 and parts[0] == "uploads":
            data = self.store.upload(parts[1], parts[2])
        elif len(parts) == 3 and parts[0] == "fields":
            data = self.store.field_rendition(parts[1], parts[2])
        elif len(parts) == 3 and parts[0] == "rendered":
            data = self.store.rendition(parts[1], parts[2])
        else:
            path = self._file_path(rel)
            if path is not None:
                with open(path, "rb") as f:
                    data = f.read()
        if data is None:
            rec["status"] = 404
            self._send(sock, 404, [("Content-Type", "text/plain")], b"no such file")
            return
        rec["status"] = 200
        rec["answer"] = rec["answer"] or "file"
        body = data if req["method"] == "GET" else b""
        self._send(sock, 200, [("Content-Type", "application/octet-stream")], body)

    # ---- control ---------------------------------------------------------------------------

    def _control(self, method, name, query, body):
        try:
            payload = json.loads(body.decode("utf-8")) if body.strip() else None
        except ValueError:
            return 400, {"error": "the body is not JSON"}
        if method == "GET" and name == "requests":
            with self.lock:
                recs = [dict(r) for r in self.records]
            ops = query.get("op")
            since = (query.get("since") or ["0"])[0]
            if not (since.isascii() and since.isdigit()):
                return 400, {"error": "since is a record number"}
            since = int(since)
            recs = [r for r in recs if r["seq"] > since and (not ops or r["op"] in ops)]
            return 200, recs
        if method == "GET" and name == "stats":
            with self.lock:
                return 200, dict(self.stats, requests=len(self.records), open_connections=self.open_connections,
                                 operations=dict(self.operations))
        if method == "GET" and name == "scripts":
            with self.lock:
                return 200, list(self.scripts)
        if method == "GET" and name == "info":
            return 200, {"port": self.port, "tls": self.tls is not None, "ca_file": self.ca_file,
                         "data_dir": self.store.data_dir, "endpoint": ENDPOINT_PATH,
                         "namespace": soap.SERVICE_NS, "pid": os.getpid()}
        if method == "GET" and name == "sessions":
            with self.store.lock:
                return 200, sorted(self.store.sessions.values())
        if method == "GET" and (name == "items" or name.startswith("items/")):
            with self.store.lock:
                if name == "items":
                    return 200, [it.to_json() for it in self.store.items.values()]
                it = self.store.item(unquote(name[len("items/"):]))
                return (200, it.to_json()) if it else (404, {"error": "no such item"})
        if method == "POST" and name == "script":
            entries = payload if isinstance(payload, list) else [payload]
            try:
                checked = [_check_script(e) for e in entries]
            except (ScriptError, AttributeError) as e:
                return 400, {"error": str(e)}
            with self.lock:
                self.scripts.extend(checked)
            return 200, {"scripted": len(checked)}
        if method == "POST" and name == "config":
            if not isinstance(payload, dict) or set(payload) - set(self.config):
                return 400, {"error": "config takes %s" % sorted(self.config)}
            with self.lock:
                self.config.update({k: bool(v) for k, v in payload.items()})
                return 200, dict(self.config)
        if method == "POST" and name == "reset":
            what = set((payload or {}).get("what", ["requests", "scripts", "stats", "data", "config"]))
            with self.lock:
                if "requests" in what:
                    self.records.clear()
                if "scripts" in what:
                    self.scripts = []
                if "stats" in what:
                    self._reset_stats()
                if "config" in what:
                    self.config = {"require_session": True, "check_user": True}
            if "data" in what:
                self.store.load()
            return 200, {"reset": sorted(what)}
        if method == "POST" and name == "stop":
            self.stop()
            return 200, {"stopping": True}
        return 404, {"error": "no control endpoint %s %s" % (method, name)}
