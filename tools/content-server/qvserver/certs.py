"""Test certificates, made with the openssl command when the server starts.

Modes:
  ca          a test CA (ca.pem) and a server certificate for localhost and 127.0.0.1 signed by it
  self-signed a server certificate for localhost and 127.0.0.1 that signs itself (ca.pem is
              still written, so that a client checking against it refuses the server)
  wrong-host  a server certificate signed by the CA but made out for another host name only
"""

import os
import subprocess

MODES = ("ca", "self-signed", "wrong-host")
OTHER_HOST = "other-host.invalid"

_KEY = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]


def _run(args, cwd):
    subprocess.run(["openssl"] + args, cwd=cwd, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def _ext(cwd, san):
    path = os.path.join(cwd, "server.ext")
    with open(path, "w") as f:
        f.write("basicConstraints=CA:FALSE\n"
                "keyUsage=critical,digitalSignature,keyEncipherment\n"
                "extendedKeyUsage=serverAuth\n"
                "subjectAltName=%s\n" % san)
    return path


def make(cert_dir, mode):
    """Writes ca.pem, server.pem and server.key (and the CA's key) into cert_dir; returns the
    paths of the server certificate and key."""
    if mode not in MODES:
        raise ValueError("unknown TLS mode %r" % mode)
    os.makedirs(cert_dir, exist_ok=True)
    old = os.umask(0o077)
    try:
        _run(["req", "-x509"] + _KEY + ["-keyout", "ca.key", "-out", "ca.pem", "-days", "2",
              "-subj", "/CN=Quorvane Test CA",
              "-addext", "basicConstraints=critical,CA:TRUE",
              "-addext", "keyUsage=critical,keyCertSign,cRLSign"], cert_dir)
        local_san = "DNS:localhost,IP:127.0.0.1"
        if mode == "self-signed":
            _run(["req", "-x509"] + _KEY + ["-keyout", "server.key", "-out", "server.pem",
                  "-days", "2", "-subj", "/CN=localhost",
                  "-addext", "subjectAltName=" + local_san], cert_dir)
        else:
            host = "localhost" if mode == "ca" else OTHER_HOST
            san = local_san if mode == "ca" else "DNS:" + OTHER_HOST
            _run(["req"] + _KEY + ["-keyout", "server.key", "-out", "server.csr",
                  "-subj", "/CN=" + host], cert_dir)
            _run(["x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                  "-set_serial", str(int.from_bytes(os.urandom(8), "big")), "-days", "2",
                  "-out", "server.pem", "-extfile", _ext(cert_dir, san)], cert_dir)
    finally:
        os.umask(old)
    return os.path.join(cert_dir, "server.pem"), os.path.join(cert_dir, "server.key")
