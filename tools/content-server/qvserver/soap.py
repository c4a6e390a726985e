"""Reading request envelopes and writing reply envelopes of the folio-net service.

Requests are SOAP 1.2 (or 1.1) document/literal wrapped: the body holds one element named after
the operation, in the service namespace, whose children are the request fields. Replies carry the
element "<Operation>Response" with the result first, or a fault.
"""

import base64
import binascii
import re
import xml.etree.ElementTree as ET
import xml.parsers.expat as expat
from xml.sax.saxutils import escape

from .catalogue import BY_NAME, SERVICE_NS

ENV12 = "http://www.w3.org/2003/05/soap-envelope"
ENC12 = "http://www.w3.org/2003/05/soap-encoding"
ENV11 = "http://schemas.xmlsoap.org/soap/envelope/"
ENC11 = "http://schemas.xmlsoap.org/soap/encoding/"
XSI = "http://www.w3.org/2001/XMLSchema-instance"
XSD = "http://www.w3.org/2001/XMLSchema"

CONTENT_TYPE = {"1.2": "application/soap+xml; charset=utf-8", "1.1": "text/xml; charset=utf-8"}

_INT_RE = re.compile(r"^[+-]?[0-9]+$")

# Elements nest at most this deep. The service's messages are four levels deep; the limit keeps
# the recursive walks over a request (copying the SOAP header, joining a field's text) far from
# Python's recursion limit.
MAX_DEPTH = 200


class SoapFault(Exception):
    """A fault the server answers with. code is version-neutral: Sender, Receiver,
    MustUnderstand or VersionMismatch (written as Client/Server under SOAP 1.1). status, when
    given, is the HTTP status instead of the one the SOAP version gives the code."""

    def __init__(self, code, reason, subcode=None, detail=None, version="1.2", status=None):
        super().__init__(reason)
        self.code = code
        self.reason = reason
        self.subcode = subcode
        self.detail = detail
        self.version = version
        self.status = status


class Request:
    """One parsed request: the operation, the SOAP version, the fields as they came and the
    typed values of the catalogue's fields."""

    def __init__(self):
        self.version = "1.2"
        self.op = None
        self.op_name = None
        self.fields = []       # [name, text] in document order, every child of the operation
        self.values = {}       # catalogue field name -> typed value (first occurrence)
        self.missing = []      # catalogue fields that did not come
        self.in_order = False  # children are exactly the catalogue's fields, in order, once each
        self.header = None     # raw XML text of the SOAP header's children, None when no header
        self.problems = []


def _local(tag):
    if tag.startswith("{"):
        ns, _, local = tag[1:].partition("}")
        return ns, local
    return "", tag


def _is_true(text):
    return (text or "").strip() in ("true", "1")


def _parse_value(field, elem, text):
    nil = _is_true(elem.get("{%s}nil" % XSI))
    if nil:
        return field.default()
    if field.kind == "s":
        return text
    stripped = text.strip()
    if field.kind == "i":
        if not _INT_RE.match(stripped):
            raise SoapFault("Sender", "field %s is not an xsd:int: %r" % (field.name, text),
                            subcode="ns1:BadValue")
        value = int(stripped)
        if not -2**31 <= value < 2**31:
            raise SoapFault("Sender", "field %s is out of the xsd:int range" % field.name,
                            subcode="ns1:BadValue")
        return value
    if field.kind == "b":
        if stripped in ("true", "1"):
            return True
        if stripped in ("false", "0"):
            return False
        raise SoapFault("Sender", "field %s is not an xsd:boolean: %r" % (field.name, text),
                        subcode="ns1:BadValue")
    # base64Binary
    try:
        return base64.b64decode("".join(stripped.split()), validate=True)
    except (binascii.Error, ValueError):
        raise SoapFault("Sender", "field %s is not xsd:base64Binary" % field.name,
                        subcode="ns1:BadValue")


class _Refused(Exception):
    pass


def _qname(name):
    # Expat writes a namespaced name as "uri}local"; ElementTree spells it "{uri}local".
    return "{" + name if "}" in name else name


def parse_xml(body):
    """The root element of body, read by expat in whatever encoding the document declares.
    A document type declaration is refused by the parser itself as soon as it starts, so no
    entity is ever declared, let alone expanded, and no external entity is fetched. Raises
    ValueError with the reason for anything that is not a well-formed document without a DTD
    in an encoding expat reads."""
    builder = ET.TreeBuilder()
    parser = expat.ParserCreate(None, "}")
    parser.buffer_text = True
    parser.ordered_attributes = True
    depth = [0]

    def start(tag, attrs):
        depth[0] += 1
        if depth[0] > MAX_DEPTH:
            raise _Refused("elements nest deeper than %d levels" % MAX_DEPTH)
        builder.start(_qname(tag), {_qname(attrs[i]): attrs[i + 1] for i in range(0, len(attrs), 2)})

    def end(tag):
        depth[0] -= 1
        builder.end(_qname(tag))

    def refuse_dtd(*_):
        raise _Refused("document type declarations are not allowed")

    def refuse_entity(*_):
        raise _Refused("external entities are not allowed")

    parser.StartElementHandler = start
    parser.EndElementHandler = end
    parser.CharacterDataHandler = builder.data
    parser.StartDoctypeDeclHandler = refuse_dtd
    parser.EntityDeclHandler = refuse_dtd
    parser.ExternalEntityRefHandler = refuse_entity
    parser.SetParamEntityParsing(expat.XML_PARAM_ENTITY_PARSING_NEVER)
    try:
        parser.Parse(body, True)
    except _Refused as e:
        raise ValueError(str(e))
    except expat.ExpatError as e:
        raise ValueError("request is not well-formed XML: %s" % e)
    except LookupError as e:   # an encoding Python does not know
        raise ValueError("request is in an unknown encoding: %s" % e)
    except ValueError as e:    # an encoding expat cannot read (multi-byte ones other than UTF-16)
        raise ValueError("request is in an encoding that cannot be read: %s" % e)
    return builder.close()


def parse_request(body, content_type="", soap_action=None):
    """Parse a request body. Raises SoapFault for anything the service would refuse."""
    req = Request()
    ct = (content_type or "").lower()
    req.version = "1.1" if ct.startswith("text/xml") else "1.2"
    try:
        root = parse_xml(body)
    except ValueError as e:
        # A body that is no readable XML is a malformed HTTP request whatever SOAP version the
        # content type names: 400, with the fault written in that version.
        raise SoapFault("Sender", str(e), version=req.version, status=400)
    ns, local = _local(root.tag)
    if local != "Envelope":
        raise SoapFault("Sender", "request is not a SOAP envelope", version=req.version)
    if ns == ENV12:
        req.version = "1.2"
    elif ns == ENV11:
        req.version = "1.1"
    else:
        raise SoapFault("VersionMismatch", "unknown envelope namespace %r" % ns)
    if req.version == "1.2" and not ct.startswith("application/soap+xml"):
        req.problems.append("SOAP 1.2 envelope sent with content type %r" % content_type)
    if req.version == "1.1" and not ct.startswith("text/xml"):
        req.problems.append("SOAP 1.1 envelope sent with content type %r" % content_type)

    env = ns
    children = list(root)
    body_elem = None
    for i, child in enumerate(children):
        cns, clocal = _local(child.tag)
        if cns == env and clocal == "Header" and i == 0:
            req.header = "".join(ET.tostring(h, encoding="unicode") for h in child)
            for h in child:
                if _is_true(h.get("{%s}mustUnderstand" % env)):
                    raise SoapFault("MustUnderstand", "header %s is not understood" % h.tag,
                                    version=req.version)
        elif cns == env and clocal == "Body" and body_elem is None:
            body_elem = child
        else:
            raise SoapFault("Sender", "unexpected element %s in the envelope" % child.tag,
                            version=req.version)
    if body_elem is None:
        raise SoapFault("Sender", "the envelope has no body", version=req.version)
    parts = list(body_elem)
    if len(parts) != 1:
        raise SoapFault("Sender", "the body must hold exactly one element, not %d" % len(parts),
                        version=req.version)
    op_elem = parts[0]
    ons, olocal = _local(op_elem.tag)
    req.op_name = olocal
    if ons != SERVICE_NS or olocal not in BY_NAME:
        raise SoapFault("Sender", "unknown operation %s" % op_elem.tag, subcode="ns1:UnknownOperation",
                        version=req.version)
    op = BY_NAME[olocal]
    req.op = op

    # The SOAP action: the action parameter of a SOAP 1.2 content type, or the SOAPAction header.
    actions = []
    m = re.search(r';\s*action\s*=\s*"([^"]*)"', content_type or "") or \
        re.search(r';\s*action\s*=\s*([^;\s]+)', content_type or "")
    if m:
        actions.append(m.group(1))
    if soap_action is not None:
        actions.append(soap_action.strip().strip('"'))
    for action in actions:
        if action and action != op.action:
            raise SoapFault("Sender", "SOAP action %r does not match the body element %s"
                            % (action, op.name), subcode="ns1:ActionMismatch", version=req.version)
    if not any(actions):
        req.problems.append("no SOAP action")

    seen = []
    for child in op_elem:
        cns, clocal = _local(child.tag)
        text = "".join(child.itertext())
        name = clocal if cns == SERVICE_NS else child.tag
        req.fields.append([name, text])
        seen.append(name)
        field = op.request_field(clocal) if cns == SERVICE_NS else None
        if field is None:
            req.problems.append("unknown child %s" % child.tag)
            continue
        if field.name in req.values:
            req.problems.append("repeated field %s" % field.name)
            continue
        if len(child):
            req.problems.append("markup inside field %s" % field.name)
        req.values[field.name] = _parse_value(field, child, text)
    for f in op.request:
        if f.name not in req.values:
            if f.kind != "x":
                req.missing.append(f.name)
            req.values[f.name] = f.default()
    expected = [f.name for f in op.request if f.kind != "x" or f.name in seen]
    req.in_order = seen == expected
    if not req.in_order:
        req.problems.append("fields %s, expected %s" % (seen, expected))
    return req


def _text(value):
    if value is True:
        return "true"
    if value is False:
        return "false"
    if isinstance(value, (bytes, bytearray)):
        return base64.b64encode(value).decode("ascii")
    return escape(str(value))


def envelope(version, body_xml, header_xml=None):
    env, enc = (ENV12, ENC12) if version == "1.2" else (ENV11, ENC11)
    head = ""
    if header_xml is not None:
        head = "<SOAP-ENV:Header>%s</SOAP-ENV:Header>" % header_xml
    text = ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<SOAP-ENV:Envelope xmlns:SOAP-ENV="%s" xmlns:SOAP-ENC="%s" xmlns:xsi="%s" '
            'xmlns:xsd="%s" xmlns:ns1="%s">%s<SOAP-ENV:Body>%s</SOAP-ENV:Body></SOAP-ENV:Envelope>'
            % (env, enc, XSI, XSD, SERVICE_NS, head, body_xml))
    return text.encode("utf-8")


def response_element(op, values=None, inner_xml=None):
    """The reply element of op. values maps response field names to values; catalogue fields are
    written in catalogue order, other names after them in the order given; a value of None leaves
    its element out. inner_xml, when given, is the element's raw content instead."""
    tag = "ns1:%sResponse" % op.name
    if inner_xml is None:
        values = dict(values or {})
        parts = []
        for f in op.response:
            if f.name in values:
                v = values.pop(f.name)
                if v is not None:
                    parts.append("<ns1:%s>%s</ns1:%s>" % (f.name, _text(v), f.name))
        for name, v in values.items():
            if v is not None:
                parts.append("<ns1:%s>%s</ns1:%s>" % (name, _text(v), name))
        inner_xml = "".join(parts)
    if not inner_xml:
        return "<%s/>" % tag
    return "<%s>%s</%s>" % (tag, inner_xml, tag)


_CODES_11 = {"Sender": "Client", "Receiver": "Server"}
_CODES_12 = {"Client": "Sender", "Server": "Receiver"}


def fault_element(version, code, reason, subcode=None, detail=None):
    """A SOAP-ENV:Fault element. code without a prefix gets SOAP-ENV:, with the SOAP 1.1 or 1.2
    spelling of Sender/Client and Receiver/Server. detail is raw XML."""
    if ":" not in code:
        code = (_CODES_11 if version == "1.1" else _CODES_12).get(code, code)
        code = "SOAP-ENV:" + code
    if version == "1.1":
        parts = ["<faultcode>%s</faultcode>" % escape(code),
                 "<faultstring>%s</faultstring>" % escape(reason or "")]
        if detail is not None:
            parts.append("<detail>%s</detail>" % detail)
        return "<SOAP-ENV:Fault>%s</SOAP-ENV:Fault>" % "".join(parts)
    sub = ""
    if subcode:
        sub = "<SOAP-ENV:Subcode><SOAP-ENV:Value>%s</SOAP-ENV:Value></SOAP-ENV:Subcode>" % escape(subcode)
    parts = ["<SOAP-ENV:Code><SOAP-ENV:Value>%s</SOAP-ENV:Value>%s</SOAP-ENV:Code>" % (escape(code), sub),
             '<SOAP-ENV:Reason><SOAP-ENV:Text xml:lang="en">%s</SOAP-ENV:Text></SOAP-ENV:Reason>'
             % escape(reason or "")]
    if detail is not None:
        parts.append("<SOAP-ENV:Detail>%s</SOAP-ENV:Detail>" % detail)
    return "<SOAP-ENV:Fault>%s</SOAP-ENV:Fault>" % "".join(parts)


def fault_status(version, code):
    """HTTP status of a fault: SOAP 1.2 sends sender faults with 400, all others with 500."""
    if version == "1.2" and code in ("Sender", "Client", "SOAP-ENV:Sender"):
        return 400
    return 500
