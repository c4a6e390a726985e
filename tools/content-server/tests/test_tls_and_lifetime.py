"""HTTPS with test certificates on the same port, and the server's bounded life."""

import os
import signal
import socket
import ssl
import subprocess
import sys
import tempfile
import time
import unittest

from support import DEMO_DATA, ENDPOINT_PATH, SCRIPT, ServerProcess, envelope, wait_exit, wait_for

LOGIN = envelope("LogIn", {"username": "demo", "password": "demo-password"})


def tls_post(port, ca_file, host, body):
    ctx = ssl.create_default_context(cafile=ca_file)
    with socket.create_connection(("127.0.0.1", port), timeout=10) as raw:
        with ctx.wrap_socket(raw, server_hostname=host) as s:
            s.sendall(("POST %s HTTP/1.1\r\nHost: %s\r\nContent-Type: application/soap+xml; charset=utf-8\r\n"
                       "Content-Length: %d\r\nConnection: close\r\n\r\n" % (ENDPOINT_PATH, host, len(body))).encode()
                      + body)
            data = b""
            while True:
                chunk = s.recv(65536)
                if not chunk:
                    return data
                data += chunk


class Tls(unittest.TestCase):
    def start(self, mode):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        server = ServerProcess("--tls", mode, "--cert-dir", folder.name)
        self.addCleanup(server.stop)
        return server, os.path.join(folder.name, "ca.pem")

    def test_ca_signed_certificate_verifies_for_localhost_and_127_0_0_1(self):
        server, ca = self.start("ca")
        for host in ("localhost", "127.0.0.1"):
            with self.subTest(host=host):
                reply = tls_post(server.port, ca, host, LOGIN)
                self.assertTrue(reply.startswith(b"HTTP/1.1 200 OK"), reply[:80])
                self.assertIn(b"<ns1:LogInResult>0</ns1:LogInResult>", reply)
        self.assertEqual([r["tls"] for r in server.requests("LogIn")], [True, True])
        # Plain HTTP still works on the same port, for the control endpoints and plain tests.
        self.assertEqual(server.control("GET", "info")[1]["ca_file"], ca)
        stats = server.control("GET", "stats")[1]
        self.assertEqual((stats["tls_connections"], stats["tls_handshake_failures"]), (2, 0))

    def test_self_signed_and_wrong_host_certificates_fail_verification(self):
        for mode, reason in (("self-signed", "CERTIFICATE_VERIFY_FAILED"), ("wrong-host", "Hostname mismatch")):
            with self.subTest(mode=mode):
                server, ca = self.start(mode)
                with self.assertRaises(ssl.SSLCertVerificationError) as caught:
                    tls_post(server.port, ca, "localhost", LOGIN)
                self.assertIn(reason, str(caught.exception))
                # Without verification the handshake itself works: the certificate is the fault.
                ctx = ssl.create_default_context()
                ctx.check_hostname = False
                ctx.verify_mode = ssl.CERT_NONE
                with socket.create_connection(("127.0.0.1", server.port), timeout=10) as raw:
                    with ctx.wrap_socket(raw) as s:
                        self.assertIsNotNone(s.version())
                # The refused handshake is counted when the server sees the client hang up.
                wait_for(lambda: server.control("GET", "stats")[1]["tls_handshake_failures"] >= 1)
                self.assertEqual(server.control("GET", "stats")[1]["tls_handshake_failures"], 1)


class Lifetime(unittest.TestCase):
    def test_stops_when_its_lifetime_is_over_and_writes_the_port_file(self):
        with tempfile.TemporaryDirectory() as folder:
            port_file = os.path.join(folder, "port")
            start = time.monotonic()
            proc = subprocess.Popen([sys.executable, SCRIPT, "--data", DEMO_DATA, "--quiet", "--lifetime", "1",
                                     "--port-file", port_file], stdin=subprocess.DEVNULL,
                                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
            try:
                port = int(proc.stdout.readline())
                with open(port_file) as f:
                    self.assertEqual(int(f.read()), port)
                self.assertEqual(wait_exit(proc, 10), 0)
                self.assertGreaterEqual(time.monotonic() - start, 1.0)
                with self.assertRaises(OSError):
                    socket.create_connection(("127.0.0.1", port), timeout=2).close()
            finally:
                proc.kill()
                proc.wait()
                proc.stdout.close()

    def test_stops_when_stdin_closes_and_on_a_control_request(self):
        server = ServerProcess("--lifetime", "60")
        server.proc.stdin.close()
        self.assertEqual(wait_exit(server.proc, 10), 0)
        server.stop()
        server = ServerProcess("--lifetime", "60")
        self.assertEqual(server.control("POST", "stop")[0], 200)
        self.assertEqual(wait_exit(server.proc, 10), 0)
        server.stop()

    def test_stops_when_its_parent_process_ends(self):
        # An intermediate process starts the server (stdin not a pipe) and exits at once.
        starter = ("import subprocess, sys; p = subprocess.Popen([sys.executable, %r, '--data', %r, '--quiet',"
                   " '--lifetime', '60'], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,"
                   " stderr=subprocess.DEVNULL); print(p.stdout.readline().decode().strip(), p.pid, flush=True)"
                   % (SCRIPT, DEMO_DATA))
        out = subprocess.run([sys.executable, "-c", starter], stdin=subprocess.DEVNULL, capture_output=True,
                             timeout=20)
        port, pid = (int(x) for x in out.stdout.split())
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            try:
                socket.create_connection(("127.0.0.1", port), timeout=1).close()
            except OSError:
                break
            time.sleep(0.1)
        else:
            os.kill(pid, signal.SIGTERM)
            self.fail("the server still listens after its parent ended")

    def test_a_broken_data_folder_is_refused_at_start(self):
        cases = [
            ("items.json", '{"items": [{"id": "a;b", "name": "x"}]}', b"a;b"),
            ("drops.json", '{"drops": [{"source": "a", "target": "b", "result": "3"}]}', b"drops.json"),
            # A flat entry names a parent listed before it.
            ("items.json", '{"items": [{"id": "child", "name": "x", "parent": "later"}, {"id": "later", "name": "y"}]}',
             b"later"),
        ]
        for name, content, reason in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                with open(os.path.join(folder, name), "w") as f:
                    f.write(content)
                proc = subprocess.run([sys.executable, SCRIPT, "--data", folder], stdin=subprocess.DEVNULL,
                                      capture_output=True, timeout=20)
                self.assertEqual(proc.returncode, 2)
                self.assertIn(reason, proc.stderr)

    def test_a_port_that_is_taken_is_said_so_with_how_to_choose_another(self):
        with socket.socket() as taken:
            taken.bind(("127.0.0.1", 0))
            taken.listen(1)
            port = taken.getsockname()[1]
            proc = subprocess.run([sys.executable, SCRIPT, "--data", DEMO_DATA, "--port", str(port)],
                                  stdin=subprocess.DEVNULL, capture_output=True, timeout=20)
        self.assertEqual(proc.returncode, 2)
        self.assertEqual(proc.stdout, b"")
        said = proc.stderr.decode()
        self.assertEqual(said, "content server: port %d of 127.0.0.1 is taken by another program; choose another"
                               " with --port <number>, or leave --port out to take a free one\n" % port)
        self.assertNotIn("Errno", said)


if __name__ == "__main__":
    unittest.main()
