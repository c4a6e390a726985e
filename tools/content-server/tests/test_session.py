"""Log in against the data folder's users, the session cookie, and refusal without it."""

import unittest

from support import ServerProcess

server = None


def setUpModule():
    global server
    server = ServerProcess()


def tearDownModule():
    server.stop()


def parent_of(item, cookie, user="demo"):
    return server.call("GetParentID", {"username": user, "itemID": item, "languageIndex": 0}, cookie)


class Session(unittest.TestCase):
    def setUp(self):
        server.reset()

    def test_log_in_sets_a_cookie_that_later_calls_need(self):
        status, headers, reply, _ = server.call("LogIn", {"username": "demo", "password": "demo-password"})
        self.assertEqual((status, reply.result), (200, "0"))
        cookie = headers["Set-Cookie"]
        self.assertTrue(cookie.startswith("QvSession="))
        self.assertIn("Path=/", cookie)
        status, _, reply, _ = parent_of("page-2", cookie.split(";")[0])
        self.assertEqual((status, reply.result), (200, "doc-brochure-pages"))
        rec = server.requests("GetParentID")[-1]
        self.assertEqual(rec["cookies"], {"QvSession": cookie.split(";")[0].split("=")[1]})
        self.assertEqual(rec["user"], "demo")

    def test_calls_without_a_valid_cookie_are_faults(self):
        for cookie in (None, "QvSession=0123456789abcdef0123456789abcdef", "Other=1"):
            with self.subTest(cookie=cookie):
                status, _, reply, _ = parent_of("page-2", cookie)
                self.assertEqual(status, 400)
                self.assertEqual(reply.fault["code"], "SOAP-ENV:Sender")
                self.assertEqual(reply.fault["subcode"], "ns1:NotLoggedIn")

    def test_wrong_password_or_user_answers_1_without_a_cookie(self):
        for user, password in (("demo", "wrong"), ("demo", ""), ("nobody", "demo-password"),
                               ("demo", "demo-password "), ("Demo", "demo-password")):
            with self.subTest(user=user, password=password):
                status, headers, reply, _ = server.call("LogIn", {"username": user, "password": password})
                self.assertEqual((status, reply.result), (200, "1"))
                self.assertNotIn("Set-Cookie", headers)
        self.assertEqual(server.control("GET", "sessions")[1], [])

    def test_log_out_ends_the_session(self):
        cookie = server.log_in()
        status, headers, reply, _ = server.call("LogOut", {"username": "demo"}, cookie)
        self.assertEqual(status, 200)
        self.assertIn("Max-Age=0", headers["Set-Cookie"])
        status, _, reply, _ = parent_of("page-2", cookie)
        self.assertEqual(reply.fault["subcode"], "ns1:NotLoggedIn")

    def test_a_request_naming_another_user_than_the_session_is_refused(self):
        cookie = server.log_in("editor", "editor-password")
        status, _, reply, _ = parent_of("page-2", cookie, user="demo")
        self.assertEqual(status, 400)
        self.assertEqual(reply.fault["subcode"], "ns1:WrongUser")

    def test_session_check_can_be_switched_off(self):
        self.assertEqual(server.control("POST", "config", {"require_session": False})[0], 200)
        status, _, reply, _ = parent_of("page-2", None)
        self.assertEqual((status, reply.result), (200, "doc-brochure-pages"))


if __name__ == "__main__":
    unittest.main()
