#!/usr/bin/env python3
"""Loopback content server of the folio-net service, for tests and the host shell's demo.

    content_server.py --data DIR [--port N] [--port-file FILE] [--tls MODE --cert-dir DIR]
                      [--lifetime SECONDS] [--keep-requests N|all]

Listens on 127.0.0.1 only. The first line on stdout is the port. It stops by itself after its
lifetime, when its standard input (a pipe) closes, when its parent process goes away, on
SIGTERM/SIGINT and on POST /_control/stop. See README.md.
"""

import argparse
import errno
import os
import signal
import stat
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from qvserver import certs  # noqa: E402
from qvserver.model import DataError  # noqa: E402
from qvserver.server import KEPT_REQUESTS, ContentServer  # noqa: E402


def _kept_requests(text):
    """--keep-requests: a number of requests of at least 1, or "all" (None)."""
    if text == "all":
        return None
    if not (text.isascii() and text.isdigit()) or int(text) < 1:
        raise argparse.ArgumentTypeError("%r is neither a number of requests (1 or more) nor all" % text)
    return int(text)


def _write_port_file(path, port):
    # Written to a temporary name and renamed, so a reader never sees a half-written number.
    folder = os.path.dirname(os.path.abspath(path))
    fd, tmp = tempfile.mkstemp(prefix=".port-", dir=folder)
    with os.fdopen(fd, "w") as f:
        f.write("%d\n" % port)
    os.replace(tmp, path)


def _watch_stdin(stop):
    """Stops the server when stdin is a pipe or socket and its writer closes it. A terminal or
    /dev/null on stdin is not watched (CI runs without standard input)."""
    try:
        mode = os.fstat(sys.stdin.fileno()).st_mode
    except (OSError, ValueError, AttributeError):
        return
    if not (stat.S_ISFIFO(mode) or stat.S_ISSOCK(mode)):
        return

    def run():
        try:
            while os.read(sys.stdin.fileno(), 4096):
                pass
        except OSError:
            pass
        stop("stdin closed")
    threading.Thread(target=run, daemon=True).start()


def _watch_parent(stop, parent):
    """Stops the server once its parent process (the one that started it) has ended."""
    def run():
        while True:
            time.sleep(0.5)
            if os.getppid() != parent:
                stop("parent process ended")
                return
    threading.Thread(target=run, daemon=True).start()


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--data", required=True, help="data folder (users.json, items.json, files/)")
    ap.add_argument("--port", type=int, default=0, help="port on 127.0.0.1; 0 (default) takes a free one")
    ap.add_argument("--port-file", help="file to write the port into once the server listens")
    ap.add_argument("--tls", choices=certs.MODES,
                    help="also accept HTTPS on the same port, with a test certificate of this kind")
    ap.add_argument("--cert-dir", help="where the test certificates are written (ca.pem, server.pem,"
                    " server.key); default a temporary folder removed at the end")
    ap.add_argument("--lifetime", type=float, default=600.0,
                    help="seconds after which the server stops by itself (default 600)")
    ap.add_argument("--quiet", action="store_true", help="print nothing but the port")
    ap.add_argument("--keep-requests", type=_kept_requests, default=KEPT_REQUESTS, metavar="N|all",
                    help="how many of the most recent requests /_control/requests can show (default %d);"
                         " all keeps every one, for a test that reads them all" % KEPT_REQUESTS)
    args = ap.parse_args(argv)
    # The parent as it is now: a parent that ends while the server starts must still stop it.
    parent = os.getppid()

    log = (lambda *a: None) if args.quiet else (lambda *a: print(*a, file=sys.stderr, flush=True))
    tmp_certs = None
    cert = key = ca = None
    if args.tls:
        cert_dir = args.cert_dir
        if not cert_dir:
            tmp_certs = tempfile.TemporaryDirectory(prefix="qv-certs-")
            cert_dir = tmp_certs.name
        cert, key = certs.make(cert_dir, args.tls)
        ca = os.path.join(os.path.abspath(cert_dir), "ca.pem")
    try:
        server = ContentServer(args.data, args.port, cert, key, ca, log, keep_requests=args.keep_requests)
    except OSError as e:
        if e.errno != errno.EADDRINUSE:
            print("content server: %s" % e, file=sys.stderr)
        else:
            print("content server: port %d of 127.0.0.1 is taken by another program; choose another with"
                  " --port <number>, or leave --port out to take a free one" % args.port, file=sys.stderr)
        return 2
    except (DataError, ValueError) as e:
        print("content server: %s" % e, file=sys.stderr)
        return 2

    reason = []

    def stop(why):
        if not reason:
            reason.append(why)
        server.stop()

    signal.signal(signal.SIGTERM, lambda *a: stop("SIGTERM"))
    signal.signal(signal.SIGINT, lambda *a: stop("SIGINT"))
    server.start()
    if args.port_file:
        _write_port_file(args.port_file, server.port)
    print(server.port, flush=True)
    log("content server: listening on 127.0.0.1:%d%s, data %s, lifetime %gs"
        % (server.port, " (HTTP and HTTPS, %s certificate, CA %s)" % (args.tls, ca) if args.tls else "",
           os.path.abspath(args.data), args.lifetime))
    _watch_stdin(stop)
    _watch_parent(stop, parent)
    deadline = time.monotonic() + args.lifetime
    while not server.stopped.is_set():
        left = deadline - time.monotonic()
        if left <= 0:
            stop("lifetime over")
            break
        server.stopped.wait(min(left, 0.5))
    server.close()
    log("content server: stopped (%s)" % (reason[0] if reason else "control request"))
    if tmp_certs is not None:
        tmp_certs.cleanup()
    return 0


if __name__ == "__main__":
    sys.exit(main())
