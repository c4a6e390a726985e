"""The item tree answers names, parents, data fields, check-out, create, rename, move and delete."""

import unittest

from support import ServerProcess

server = None


def setUpModule():
    global server
    server = ServerProcess()


def tearDownModule():
    server.stop()


class Items(unittest.TestCase):
    def setUp(self):
        server.reset()
        self.cookie = server.log_in()

    def call(self, op, user="demo", cookie=None, **fields):
        values = dict(fields)
        values.setdefault("languageIndex", 0)
        from support import BY_NAME
        opdef = BY_NAME[op]
        values[opdef.user_field] = user
        values = {k: v for k, v in values.items() if opdef.request_field(k)}
        status, _, reply, _ = server.call(op, values, cookie or self.cookie)
        self.assertEqual(status, 200, reply)
        return reply.result

    def item(self, item_id):
        return server.control("GET", "items/" + item_id)[1]

    def test_names_parents_and_data_strings(self):
        self.assertEqual(self.call("GetItemNameByID", itemID="page-cover"), "Cover")
        self.assertEqual(self.call("GetItemDisplayNameByID", itemID="page-cover"), "Cover page")
        self.assertEqual(self.call("GetParentID", itemID="page-cover"), "doc-brochure-pages")
        self.assertEqual(self.call("GetParentID", itemID="projects"), "")
        self.assertEqual(self.call("GetItemNameByID", itemID="no-such-item"), "")
        self.assertEqual(self.call("LookupProject", itemID="frame-cover-title"), "prj-spring")
        data = self.call("CollectDataStringCaller", itemID="page-cover|nothing|page-3",
                         fromWorkBox=False, fromImagesViewer=False, caller=0)
        cover, page3 = data.split("#")
        fields = cover.split(";")
        self.assertEqual(len(fields), 16)  # fifteen fields, each followed by ";"
        self.assertEqual(fields[:4], ["page-cover", "Cover", "Cover page", "P_Page"])
        self.assertEqual(fields[7], "frame-cover-title|frame-cover-photo")
        self.assertEqual(fields[8], "48")
        self.assertEqual(page3.split(";")[10], "locked for print")

    def test_stats_count_the_calls_of_each_operation(self):
        # Scripted, faulted and model answers all count; a reset starts the counts again.
        server.script({"op": "GetParentID", "reply": {"GetParentIDResult": "x"}})
        for item_id in ("projects", "page-cover"):
            self.call("CollectDataStringCaller", itemID=item_id, fromWorkBox=False, fromImagesViewer=False, caller=0)
        self.call("GetParentID", itemID="page-cover")
        self.call("GetParentID", itemID="page-cover")
        operations = server.control("GET", "stats")[1]["operations"]
        self.assertEqual(operations, {"LogIn": 1, "CollectDataStringCaller": 2, "GetParentID": 2})
        server.reset()
        self.assertEqual(server.control("GET", "stats")[1]["operations"], {})

    def test_data_fields(self):
        self.assertEqual(self.call("GetDataFieldValue", itemID="content-chair", fieldname="Price"), "499.00")
        self.assertEqual(self.call("GetDataFieldsValues", itemID="content-chair", fieldnames="Title|Nope|Price",
                                   fieldSeperator="|"), "Lounge chair||499.00")
        self.assertEqual(self.call("HasField", itemID="content-chair", fieldName="Body"), "true")
        # A write answers the number of fields it stored; a refused one stores none and answers 0.
        self.assertEqual(self.call("SetDataFieldValue", itemID="content-chair", fieldname="Price",
                                   value="450.00"), "1")
        self.assertEqual(self.call("SetDataFieldsValues", itemID="content-chair", fieldnames="Title;Body",
                                   values="Chair;Oak", fieldSeperator=";"), "2")
        self.assertEqual(self.item("content-chair")["fields"]["Price"], "450.00")
        self.assertEqual(self.item("content-chair")["fields"]["Body"], "Oak")
        refused = [
            ("SetDataFieldValue", dict(itemID="page-3", fieldname="X", value="1")),  # locked
            ("SetDataFieldValue", dict(itemID="no-such-item", fieldname="X", value="1")),
            ("SetDataFieldsValues", dict(itemID="page-3", fieldnames="X;Y", values="1;2", fieldSeperator=";")),
            ("SetDataFieldsValues", dict(itemID="content-chair", fieldnames="Title;Body", values="Only",
                                         fieldSeperator=";")),
        ]
        for op, values in refused:
            with self.subTest(op=op, values=values):
                self.assertEqual(self.call(op, **values), "0")
        self.assertNotIn("X", self.item("page-3")["fields"])
        self.assertEqual(self.item("content-chair")["fields"]["Title"], "Chair")
        self.assertEqual(self.call("GetMediaItemIDByFieldName", contentItemID="content-chair",
                                   fieldName="Picture"), "media-chair")

    def test_check_out_and_in_belong_to_one_user(self):
        editor = server.log_in("editor", "editor-password")
        self.assertEqual(self.call("CheckOutPageItem", pageItemID="page-2"), "true")
        self.assertEqual(self.call("CheckItemIsCheckedOut", itemID="page-2"), "true")
        self.assertEqual(self.call("FetchOwnerOfItem", itemID="page-2"), "demo")
        self.assertEqual(self.call("CheckItemIsCheckedOut", "editor", editor, itemID="page-2"), "false")
        self.assertEqual(self.call("CheckOutPageItem", "editor", editor, pageItemID="page-2"), "false")
        self.assertEqual(self.call("CheckIfItemCanBeEdited", "editor", editor, itemID="page-2"), "false")
        self.assertEqual(self.call("CheckInPageItem", "editor", editor, pageItemID="page-2"), "false")
        self.assertEqual(self.call("CheckInPageItem", pageItemID="page-2"), "true")
        self.assertEqual(self.call("FetchOwnerOfItem", itemID="page-2"), "")
        self.assertEqual(self.call("CheckOutPageItem", pageItemID="page-3"), "false")  # locked

    def test_create_rename_move_delete(self):
        new = self.call("AddItem", mastername="P_Page", parentID="doc-brochure-pages", itemName="Back",
                        itemDisplayName="Back cover")
        self.assertRegex(new, r"^\{[0-9A-F-]{36}\}$")
        self.assertEqual(self.item("doc-brochure-pages")["children"][-1], new)
        self.assertEqual(self.call("GetParentID", itemID=new), "doc-brochure-pages")
        self.assertEqual(self.call("AddItem", mastername="P_Page", parentID="doc-brochure-pages",
                                   itemName="bad;name", itemDisplayName=""), "")
        self.assertEqual(self.call("IsItemNameValid", name="a|b"), "false")
        self.assertEqual(self.call("IsItemNameValid", name="Back cover 2"), "true")
        self.assertEqual(self.call("SetItemName", itemID=new, value="Back page"), "0")
        self.assertEqual(self.call("GetItemNameByID", itemID=new), "Back page")
        self.assertEqual(self.call("SetItemName", itemID=new, value=""), "2")
        self.assertEqual(self.call("SetItemName", itemID="nothing", value="x"), "1")
        self.assertEqual(self.call("MoveItem", itemID=new, movetype=3), "SUCCESS")
        self.assertEqual(self.item("doc-brochure-pages")["children"][0], new)
        self.assertEqual(self.call("MoveItem", itemID=new, movetype=1), "FAILED")
        self.assertEqual(self.call("MoveItem", itemID=new, movetype=2), "SUCCESS")
        self.assertEqual(self.item("doc-brochure-pages")["children"][:2], ["page-cover", new])
        self.assertEqual(self.call("DeleteItem", itemID=new), "SUCCESS")
        self.assertEqual(self.call("GetItemNameByID", itemID=new), "")
        self.assertEqual(self.call("DeleteItem", itemID="page-3"), "")  # locked

    def test_item_lists_keep_each_body_on_its_item(self):
        # Attribute lists answer SUCCESS only when every item kept its body; content lists answer
        # how many items kept theirs. Bodies are kept as sent, CDATA and entities included.
        attrs = '<attrs><attr name="Label" value="a &amp; b" /></attrs>'
        reply = self.call("SetItemsByXml", itemsXml='<Items><Item itemId="frame-cover-title">%s</Item>'
                          '<Item itemId="snippet-offer"></Item></Items>' % attrs)
        self.assertEqual(reply, "SUCCESS")
        self.assertEqual(self.item("frame-cover-title")["attributes_xml"], attrs)
        self.assertEqual(self.item("snippet-offer")["attributes_xml"], "")
        story = '<ParagraphStyle><![CDATA[x < y]]></ParagraphStyle>'
        for items_xml, kept in [
                ('<Items><Item itemId="frame-cover-title">%s</Item></Items>' % story, 1),
                ('<Items><Item itemId="frame-cover-title">%s</Item><Item itemId="page-3">x</Item>'
                 '<Item itemId="nothing">y</Item></Items>' % story, 1),  # locked, unknown
                ('<Items></Items>', 0), ('<Items><Item itemId="a">', 0), ('<Other/>', 0),
                ('<!DOCTYPE Items><Items/>', 0), ('<Items><Item>x</Item></Items>', 0)]:
            self.assertEqual(self.call("SetItemsContentByXml", itemsXml=items_xml), str(kept), items_xml)
        self.assertEqual(self.item("frame-cover-title")["content_xml"], story)
        self.assertEqual(self.item("page-3")["content_xml"], "")
        for refused in ['<Items><Item itemId="page-3">%s</Item></Items>' % attrs, "<Items>", ""]:
            self.assertEqual(self.call("SetItemsByXml", itemsXml=refused), "", refused)
        self.assertEqual(self.item("page-3")["attributes_xml"], "")
        self.assertEqual(self.call("SetItemsByXml", itemsXml="<Items></Items>"), "SUCCESS")

    def test_rights_follow_the_users_privileges(self):
        reader = server.log_in("reader", "reader-password")
        self.assertEqual(self.call("CheckRequestedPrivelege", itemID="page-2", requestedPrivalige="write"), "true")
        self.assertEqual(self.call("CheckRequestedPrivelege", "reader", reader, itemID="page-2",
                                   requestedPrivalige="write"), "false")
        self.assertEqual(self.call("AddItem", "reader", reader, mastername="P_Page", parentID="doc-brochure-pages",
                                   itemName="X", itemDisplayName=""), "")
        self.assertEqual(self.call("DeleteItem", "reader", reader, itemID="page-2"), "")
        self.assertEqual(self.call("GetParentID", itemID="page-2"), "doc-brochure-pages")

    def test_a_task_answers_its_own_text_and_nothing_else_answers(self):
        panels = dict(projectPanelItem="page-2", contentBrowserItem="content-chair", libraryBrowserItem="",
                      imageViewerItem="", workBoxItem="")
        self.assertEqual(self.call("ExecuteTask", itemID="task-publish", **panels), "Catalogue queued for publishing")
        for item_id in ("pattern-price", "no-such-item"):
            self.assertEqual(self.call("ExecuteTask", itemID=item_id, **panels), "", item_id)

    def test_drops_named_by_the_data_folder_answer_their_code_and_move_nothing(self):
        drop = lambda source, target: self.call("ProcessDragAndDropCommand", sourceId=source, targetId=target)
        self.assertEqual(drop("content-chair", "page-2"), "27")
        self.assertEqual(self.item("content-chair")["parent"], "content")
        self.assertEqual(drop("doc-brochure", "prj-spring-docs"), "9")
        self.assertEqual(self.item("doc-brochure")["parent"], "prj-spring-docs")
        # The pair the other way round is no named drop: the model moves the item and answers 3.
        self.assertEqual(drop("page-2", "content-chair"), "3")
        self.assertEqual(self.item("page-2")["parent"], "content-chair")
        # Into its own subtree nothing moves.
        self.assertEqual(drop("prj-spring", "page-cover"), "0")

    def test_a_paste_never_lands_inside_its_source_and_a_copy_holds_what_the_source_held(self):
        items_before = len(server.control("GET", "items")[1])
        # merge-folder holds merge-greeting, merge-signature and merge-archive.
        for op in ("ProcessCopyAndPasteCommand", "ProcessCopyAndPasteCommandExtensionBrowser"):
            for command in ("copy", "cut"):
                for target in ("merge-folder", "merge-archive"):
                    with self.subTest(op=op, command=command, target=target):
                        self.assertEqual(self.call(op, sourceId="merge-folder", targetId=target,
                                                   copyPasteCommand=command), "0")
        self.assertEqual(len(server.control("GET", "items")[1]), items_before)
        self.assertEqual(self.item("merge-archive")["children"], [])
        self.assertEqual(self.item("merge-folder")["parent"], "extensions")
        # A copy elsewhere copies the subtree once: four items, the folder's children in order.
        self.assertEqual(self.call("ProcessCopyAndPasteCommandExtensionBrowser", sourceId="merge-folder",
                                   targetId="extensions", copyPasteCommand="copy"), "2")
        self.assertEqual(len(server.control("GET", "items")[1]), items_before + 4)
        twin = self.item(self.item("extensions")["children"][-1])
        self.assertEqual(twin["name"], self.item("merge-folder")["name"])
        names = [self.item(child)["name"] for child in twin["children"]]
        self.assertEqual(names, [self.item(c)["name"] for c in self.item("merge-folder")["children"]])
        self.assertEqual(self.item(twin["children"][0])["parent"], twin["id"])
        # A copy of a folder into a sibling holds what the folder held, not the copy of itself.
        self.assertEqual(self.call("ProcessCopyAndPasteCommand", sourceId="soft-texts", targetId="masters",
                                   copyPasteCommand="copy"), "2")
        copied = self.item(self.item("masters")["children"][-1])
        self.assertEqual(len(copied["children"]), 1)
        self.assertEqual(len(self.item(copied["children"][0])["children"]), 2)

    def test_reset_brings_the_data_folder_back(self):
        self.call("DeleteItem", itemID="page-2")
        self.assertEqual(self.call("GetItemNameByID", itemID="page-2"), "")
        server.reset()
        self.cookie = server.log_in()
        self.assertEqual(self.call("GetItemNameByID", itemID="page-2"), "Page 2")

    def test_a_field_is_named_by_its_name_or_its_template_field_and_rendered(self):
        for field in ("Picture", "template-product-picture"):
            with self.subTest(field=field):
                self.assertEqual(self.call("GetMediaItemIDByFieldName", contentItemID="content-chair",
                                           fieldName=field), "media-chair")
                url = self.call("DownloadMediaItemByFieldName", contentItemID="content-chair", fieldName=field)
                self.assertTrue(url.endswith("fileName=media/chair.png"), url)
        for field in ("Nope", "template-product", "content-lamp"):
            with self.subTest(field=field):
                self.assertEqual(self.call("GetMediaItemIDByFieldName", contentItemID="content-chair",
                                           fieldName=field), "")
                self.assertEqual(self.call("DownloadMediaItemByFieldName", contentItemID="content-chair",
                                           fieldName=field), "")
        # An item with a rendition of its own answers it; any other renders the content item's field.
        own = self.call("RenderItem", itemId="", renderId="", frameType="", contentItemId="content-chair",
                        contentFieldName="template-product-title")
        self.assertTrue(own.endswith("/quillworks/files/fields/content-chair/Title.xml"), own)
        status, _, data, _ = server.http("GET", own.split(str(server.port))[1])
        self.assertEqual(status, 200)
        self.assertIn(b'<ParagraphStyle Style="Body">Lounge chair</ParagraphStyle>', data)
        self.assertEqual(self.call("SetDataFieldValue", itemID="content-chair", fieldname="Title",
                                   value="Chair & <co>"), "1")
        data = server.http("GET", own.split(str(server.port))[1])[2]
        self.assertIn(b">Chair &amp; &lt;co&gt;</ParagraphStyle>", data)
        self.assertEqual(self.call("RenderItem", itemId="nothing", renderId="", frameType="",
                                   contentItemId="content-chair", contentFieldName="Nope"), "")
        for path in ("fields/content-chair/Nope.xml", "fields/content-chair/Title", "fields/nothing/Title.xml"):
            with self.subTest(path=path):
                self.assertEqual(server.http("GET", "/quillworks/files/" + path)[0], 404)

    def test_download_replies_name_files_the_server_serves(self):
        url = self.call("DownloadMediaItem", mediaID="media-chair")
        self.assertEqual(url, "http://127.0.0.1:%d/quillworks/files/media/chair.png" % server.port)
        status, _, data, _ = server.http("GET", url.split(str(server.port))[1])
        self.assertEqual(status, 200)
        self.assertTrue(data.startswith(b"\x89PNG"))
        url = self.call("DownloadMediaItemByFieldName", contentItemID="content-lamp", fieldName="Picture")
        self.assertTrue(url.endswith("PrintCacheHandler.ashx?fileName=media/lamp.png"), url)
        self.assertEqual(server.http("GET", url.split(str(server.port))[1])[0], 200)
        self.assertEqual(self.call("DownloadMaster", masterItemID="nothing"), "FAILED")
        self.assertEqual(self.call("DownloadMaster", masterItemID="master-a4"), "FAILED")
        # A master whose file was uploaded is downloaded from its upload.
        self.assertEqual(self.call("SaveMediaDocumentByteArray", mediaItemId="master-a4", fileName="A4 master.indd",
                                   file=b"<HostDocument/>"), "SUCCESS")
        url = self.call("DownloadMaster", masterItemID="master-a4")
        self.assertTrue(url.endswith("/quillworks/files/uploads/master-a4/A4%20master.indd"), url)
        status, _, data, _ = server.http("GET", url.split(str(server.port))[1])
        self.assertEqual((status, data), (200, b"<HostDocument/>"))
        for path in ("/quillworks/files/../users.json", "/quillworks/files/%2e%2e/users.json",
                     "/quillworks/handlers/PrintCacheHandler.ashx?fileName=../users.json",
                     "/quillworks/handlers/PrintCacheHandler.ashx?fileName=/etc/passwd"):
            with self.subTest(path=path):
                self.assertEqual(server.http("GET", path)[0], 404)
        self.assertGreaterEqual(server.control("GET", "stats")[1]["file_requests"], 6)


class FlatTree(unittest.TestCase):
    """A tree too deep to nest in JSON is written flat, each entry naming its parent."""

    def test_a_chain_deeper_than_json_nests_is_loaded_from_flat_entries(self):
        import json
        import os
        import shutil
        import tempfile
        from support import DEMO_DATA
        depth = 3000
        with tempfile.TemporaryDirectory() as folder:
            shutil.copy(os.path.join(DEMO_DATA, "users.json"), folder)
            entries = [{"id": "level-0", "name": "Level 0", "kind": "P_Project"}]
            entries += [{"id": "level-%d" % i, "name": "Level %d" % i, "parent": "level-%d" % (i - 1)}
                        for i in range(1, depth)]
            with open(os.path.join(folder, "items.json"), "w") as f:
                json.dump({"items": entries}, f)
            deep = ServerProcess(data=folder)
            try:
                cookie = deep.log_in()
                status, _, reply, _ = deep.call("CollectDataStringCaller", {
                    "username": "demo", "itemID": "level-1499", "fromWorkBox": False, "fromImagesViewer": False,
                    "caller": 0, "languageIndex": 0}, cookie)
                self.assertEqual(status, 200)
                self.assertEqual(reply.result.split(";")[7], "level-1500")
                status, _, reply, _ = deep.call("LookupProject", {
                    "username": "demo", "itemID": "level-%d" % (depth - 1), "languageIndex": 0}, cookie)
                self.assertEqual(reply.result, "level-0")
                self.assertEqual(deep.control("GET", "items/level-%d" % (depth - 1))[1]["children"], [])
            finally:
                deep.stop()


if __name__ == "__main__":
    unittest.main()
