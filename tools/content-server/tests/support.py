"""Starting the content server as a process and talking to it, for the server's own tests."""

import base64
import http.client
import json
import os
import socket
import subprocess
import sys
import time
from xml.etree import ElementTree as ET
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, ROOT)

from qvserver.catalogue import BY_NAME, ENDPOINT_PATH, OPERATIONS, SERVICE_NS  # noqa: E402,F401

DEMO_DATA = os.path.join(ROOT, "demo-data")
SCRIPT = os.path.join(ROOT, "content_server.py")
ENV12 = "http://www.w3.org/2003/05/soap-envelope"
ENV11 = "http://schemas.xmlsoap.org/soap/envelope/"


class ServerProcess:
    def __init__(self, *args, data=DEMO_DATA):
        self.proc = subprocess.Popen([sys.executable, SCRIPT, "--data", data, "--quiet"] + list(args),
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE)
        line = self.proc.stdout.readline()
        if not line.strip():
            raise RuntimeError("server did not start: %s" % self.proc.stderr.read().decode())
        self.port = int(line)

    def stop(self):
        if not self.proc.stdin.closed:
            self.proc.stdin.close()
        if self.proc.poll() is None:
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        for f in (self.proc.stdout, self.proc.stderr):
            f.close()

    # ---- plain HTTP -----------------------------------------------------------------------

    def http(self, method, path, body=b"", headers=None):
        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=20)
        try:
            conn.request(method, path, body=body, headers=headers or {})
            resp = conn.getresponse()
            return resp.status, dict(resp.getheaders()), resp.read(), resp.headers
        finally:
            conn.close()

    def control(self, method, name, payload=None):
        body = json.dumps(payload).encode() if payload is not None else b""
        status, _, data, _ = self.http(method, "/_control/" + name, body,
                                       {"Content-Type": "application/json"})
        return status, json.loads(data)

    def script(self, *entries):
        status, answer = self.control("POST", "script", list(entries))
        assert status == 200, answer
        return answer

    def requests(self, op=None):
        return self.control("GET", "requests" + ("?op=" + op if op else ""))[1]

    def reset(self):
        self.control("POST", "reset")

    # ---- SOAP -----------------------------------------------------------------------------

    def call(self, op, values, cookie=None, version="1.2", action=True, soap_action_header=True):
        """Posts op with the given field values (written in catalogue order); returns
        (status, headers, parsed reply element or fault, raw body)."""
        body = envelope(op, values, version)
        if version == "1.2":
            ctype = "application/soap+xml; charset=utf-8"
            if action:
                ctype += '; action="%s%s"' % (SERVICE_NS, op if action is True else action)
        else:
            ctype = "text/xml; charset=utf-8"
        headers = {"Content-Type": ctype}
        if soap_action_header and action:
            headers["SOAPAction"] = '"%s%s"' % (SERVICE_NS, op if action is True else action)
        if cookie:
            headers["Cookie"] = cookie
        status, hdrs, data, _ = self.http("POST", ENDPOINT_PATH, body, headers)
        return status, hdrs, reply_of(data), data

    def log_in(self, user="demo", password="demo-password"):
        status, headers, reply, _ = self.call("LogIn", {"username": user, "password": password})
        assert status == 200 and reply.result == "0", (status, reply)
        return headers["Set-Cookie"].split(";")[0]


def text_of(kind, value):
    if kind == "b":
        return "true" if value else "false"
    if kind == "x":
        return base64.b64encode(value).decode()
    return escape(str(value))


def envelope(op_name, values, version="1.2"):
    op = BY_NAME[op_name]
    fields = "".join("<ns1:%s>%s</ns1:%s>" % (f.name, text_of(f.kind, values[f.name]), f.name)
                     for f in op.request if f.name in values)
    env = ENV12 if version == "1.2" else ENV11
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<SOAP-ENV:Envelope xmlns:SOAP-ENV="%s" '
            'xmlns:ns1="%s"><SOAP-ENV:Body><ns1:%s>%s</ns1:%s></SOAP-ENV:Body></SOAP-ENV:Envelope>'
            % (env, SERVICE_NS, op_name, fields, op_name)).encode("utf-8")


class Reply:
    def __init__(self, envelope_ns, element, fault):
        self.envelope_ns = envelope_ns
        self.element = element
        self.fault = fault

    @property
    def name(self):
        return self.element.tag if self.element is not None else None

    @property
    def children(self):
        return [(c.tag.split("}")[1], c.text or "") for c in self.element]

    @property
    def result(self):
        return self.children[0][1] if self.element is not None and len(self.element) else None

    def __repr__(self):
        if self.fault is not None:
            return "Fault(%r)" % self.fault
        return "Reply(%s, %r)" % (self.name, self.children if self.element is not None else None)


def reply_of(data):
    try:
        root = ET.fromstring(data)
    except ET.ParseError:
        return None
    env = root.tag[1:].split("}")[0]
    body = root.find("{%s}Body" % env)
    element = body[0] if len(body) else None
    fault = None
    if element is not None and element.tag == "{%s}Fault" % env:
        if env == ENV12:
            fault = {"code": element.findtext("{0}Code/{0}Value".format("{%s}" % env)),
                     "subcode": element.findtext("{0}Code/{0}Subcode/{0}Value".format("{%s}" % env)),
                     "reason": element.findtext("{0}Reason/{0}Text".format("{%s}" % env))}
        else:
            fault = {"code": element.findtext("faultcode"), "reason": element.findtext("faultstring")}
        element = None
    return Reply(env, element, fault)


def sample_values(op):
    """A value for every request field: text naming the field, 7, true, three bytes."""
    values = {}
    for f in op.request:
        values[f.name] = {"s": "v-" + f.name, "i": 7, "b": True, "x": b"\x01\x02\x03"}[f.kind]
    if op.user_field:
        values[op.user_field] = "demo"
    return values


def raw_exchange(port, data, timeout=10):
    """Sends bytes on a new connection and returns everything the server sent back."""
    with socket.create_connection(("127.0.0.1", port), timeout=timeout) as s:
        s.sendall(data)
        chunks = []
        while True:
            try:
                chunk = s.recv(65536)
            except ConnectionResetError:
                chunks.append(b"<reset>")
                break
            if not chunk:
                break
            chunks.append(chunk)
    return b"".join(chunks)


def wait_exit(proc, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if proc.poll() is not None:
            return proc.returncode
        time.sleep(0.05)
    return None


def wait_for(condition, seconds=10):
    """Asks condition() until it holds or seconds have passed; answers its last answer."""
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() >= deadline:
            return condition()
        time.sleep(0.02)
    return True
