"""BuildPublishXml and RenderItem compose pages, documents, snippets and frames from what the server
holds: the attribute XML and content the saves stored, the items' data fields, a page's fields."""

import unittest
from xml.etree import ElementTree as ET

from support import BY_NAME, ServerProcess

server = None


def setUpModule():
    global server
    server = ServerProcess()


def tearDownModule():
    server.stop()


ATTRS = ('<attrs><attr name="Z-Index" value="2" /><attr name="X" value="50" /><attr name="Y" value="60" />'
         '<attr name="Width" value="70" /><attr name="Height" value="20" /><attr name="Background" value="Oak" />'
         '</attrs>')


class Renditions(unittest.TestCase):
    def setUp(self):
        server.reset()
        self.cookie = server.log_in()

    def call(self, op, **fields):
        values = dict(fields)
        values.setdefault("languageIndex", 0)
        opdef = BY_NAME[op]
        values[opdef.user_field] = "demo"
        values = {k: v for k, v in values.items() if opdef.request_field(k)}
        status, _, reply, _ = server.call(op, values, self.cookie)
        self.assertEqual(status, 200, reply)
        return reply.result

    def fetch(self, url):
        self.assertTrue(url.startswith("http://127.0.0.1:%d/quillworks/files/rendered/" % server.port), url)
        status, _, data, _ = server.http("GET", url.split(str(server.port))[1])
        self.assertEqual(status, 200, url)
        return ET.fromstring(data)

    def published(self, item_id):
        return self.fetch(self.call("BuildPublishXml", itemID=item_id, useHighRes=False, fromLibraryBrowser=True))

    def items_xml(self, item_id, body):
        return '<Items><Item itemId="%s">%s</Item></Items>' % (item_id, body)

    def test_a_page_is_composed_from_its_frames_as_they_are_stored(self):
        page = self.published("page-cover")
        self.assertEqual(page.tag, "Pages")
        cover = page.find("Page")
        self.assertEqual((cover.get("Number"), cover.get("QuorvaneID")), ("1", "page-cover"))
        title, photo = list(cover)
        self.assertEqual((title.tag, title.get("QuorvaneID"), title.get("X"), title.get("Name")),
                         ("TextFrame", "frame-cover-title", "80", "Title"))
        self.assertEqual((title.get("QuorvaneFieldname"), title.get("ItemReferenceID"),
                          title.get("ItemReferenceDisplayName")), ("Title", "content-chair", "Lounge chair"))
        # The text lives in the frame's static-text item.
        self.assertEqual([p.text for p in title.findall("ParagraphStyle")], ["Spring chairs", "from the new collection"])
        self.assertEqual(photo.tag, "ImageFrame")
        image = photo.find("Image")
        self.assertEqual((image.get("QuorvaneID"), image.get("HighResSrc")), ("frame-cover-photo-image", "media/chair.png"))

        # A save: a snippet with a frame under the cover, its attributes, its text and its group; the
        # page's fields.
        snippet = self.call("AddItem", mastername="P_Snippet", parentID="page-cover", itemName="New snippet",
                            itemDisplayName="")
        frame = self.call("AddItem", mastername="P_TextFrame", parentID=snippet, itemName="TextFrame",
                          itemDisplayName="")
        self.assertEqual(self.call("SetItemsByXml", itemsXml=self.items_xml(frame, ATTRS)), "SUCCESS")
        self.assertEqual(self.call("SetItemsContentByXml", itemsXml=self.items_xml(
            frame, '<ParagraphStyle Style="Body"><![CDATA[Saved & kept]]></ParagraphStyle>')), "1")
        self.assertEqual(self.call("SetDataFieldValue", itemID=frame, fieldname="GroupID", value="12"), "1")
        self.assertEqual(self.call("SetDataFieldsValues", itemID="page-cover", fieldnames="Width;Height;PageXml",
                                   values="210;297;x", fieldSeperator=";"), "3")
        cover = self.published("page-cover").find("Page")
        self.assertEqual((cover.get("Width"), cover.get("Height"), cover.get("PageXml")), ("210", "297", None))
        saved = cover[2]
        self.assertEqual((saved.tag, saved.get("QuorvaneID"), saved.get("Z-Index"), saved.get("Background"),
                          saved.get("GroupID"), saved.get("Name")), ("TextFrame", frame, "2", "Oak", "12", "TextFrame"))
        self.assertEqual(saved.find("ParagraphStyle").text, "Saved & kept")
        # The next save's text reaches the next rendition; a deleted item leaves it.
        self.call("SetItemsContentByXml", itemsXml=self.items_xml(frame, "<ParagraphStyle>Later</ParagraphStyle>"))
        self.assertEqual(self.published("page-cover").find("Page")[2].find("ParagraphStyle").text, "Later")
        self.assertEqual(self.call("DeleteItem", itemID="frame-cover-photo"), "SUCCESS")
        ids = [e.get("QuorvaneID") for e in self.published("page-cover").find("Page")]
        self.assertEqual(ids, ["frame-cover-title", frame])

    def test_a_static_text_item_keeps_the_text_a_content_save_would_have(self):
        self.assertEqual(self.call("CreateStaticTextItem", itemID="frame-cover-title",
                                   value="<ParagraphStyle><![CDATA[One place]]></ParagraphStyle>", itemName="text"),
                         "true")
        title = self.published("frame-cover-title")
        self.assertEqual(title.tag, "TextFrame")
        self.assertEqual([p.text for p in title.findall("ParagraphStyle")], ["One place"])
        # A frame without any text shows the field it is linked to.
        self.assertEqual(self.call("DeleteItem", itemID="text-cover-title"), "SUCCESS")
        self.assertEqual(self.published("frame-cover-title").find("ParagraphStyle").text, "Lounge chair")

    def test_paths_sticky_notes_and_unreadable_attributes(self):
        cases = [
            ("P_Path", '<attrs><attr name="Z-Index" value="0" /><attr name="Data" value="">'
                       '<LinePoint X="1" Y="2"/><LinePoint X="3" Y="4"/></attr></attrs>', "Path", ["LinePoint"] * 2),
            ("P_StickyNote", '<attrs><attr name="X" value="1" /><attr name="Content" value="">'
                             '<ParagraphStyle>Note &amp; more</ParagraphStyle></attr></attrs>',
             "StickyNote", ["ParagraphStyle"]),
            # Not well-formed, or with a declaration of its own: the element carries what the server
            # knows (its id and name) and nothing of the text.
            ("P_Rectangle", "<attrs><attr name=", "Rectangle", []),
            ("P_Rectangle", '<!DOCTYPE a [<!ENTITY x "y">]><attrs><attr name="X" value="&x;"/></attrs>',
             "Rectangle", []),
        ]
        for kind, attrs, tag, children in cases:
            with self.subTest(kind=kind, attrs=attrs):
                item = self.call("AddItem", mastername=kind, parentID="page-2", itemName="Item", itemDisplayName="")
                self.assertEqual(self.call("SetAttributesByXml", itemId=item, attributeXml=attrs), "SUCCESS")
                element = self.published(item)
                self.assertEqual((element.tag, element.get("QuorvaneID")), (tag, item))
                self.assertEqual([c.tag for c in element], children)
                if tag == "StickyNote":
                    self.assertEqual(element[0].text, "Note & more")
                if not children:
                    self.assertEqual(element.get("X"), None)

    def test_a_document_is_a_publish_file_of_its_pages_and_resources(self):
        project = self.published("doc-brochure")
        self.assertEqual(project.tag, "Project")
        document = project.find("Books/Book/Documents/Document")
        self.assertEqual((document.get("QuorvaneID"), document.get("DocFilename")), ("doc-brochure", "Brochure.indd"))
        self.assertEqual([s.get("Name") for s in document.findall("Colors/Swatch")], ["Oak", "Sky"])
        pages = [(p.get("Number"), p.get("QuorvaneID")) for p in document.findall("Pages/Page")]
        self.assertEqual(pages, [("1", "page-cover"), ("2", "page-2"), ("3", "page-3")])
        # The pages folder gives the same pages; a snippet its frames in a Grid.
        folder = self.published("doc-brochure-pages")
        self.assertEqual([p.get("QuorvaneID") for p in folder.findall("Page")], ["page-cover", "page-2", "page-3"])
        self.assertEqual(self.published("snippet-offer").tag, "Grid")
        # A project's own publish file is handed out as the data folder names it.
        url = self.call("BuildPublishXml", itemID="prj-spring", useHighRes=False, fromLibraryBrowser=False)
        self.assertTrue(url.endswith("/quillworks/files/publish/spring-catalogue.xml"), url)
        for item in ("content-chair", "nothing", ""):
            with self.subTest(item=item):
                self.assertEqual(self.call("BuildPublishXml", itemID=item, useHighRes=False,
                                           fromLibraryBrowser=False), "")

    def test_render_item_composes_a_frame_the_server_holds(self):
        url = self.call("RenderItem", itemId="frame-cover-title", renderId="", frameType="P_TextFrame",
                        contentItemId="", contentFieldName="")
        self.assertEqual(self.fetch(url).get("QuorvaneID"), "frame-cover-title")
        # A field of a content item asked for is rendered as the field.
        url = self.call("RenderItem", itemId="frame-cover-title", renderId="", frameType="P_TextFrame",
                        contentItemId="content-chair", contentFieldName="Price")
        self.assertTrue(url.endswith("/quillworks/files/fields/content-chair/Price.xml"), url)

    def test_a_rendition_is_kept_as_composed_and_only_the_last_ones(self):
        first = self.call("BuildPublishXml", itemID="frame-cover-title", useHighRes=False, fromLibraryBrowser=True)
        self.call("CreateStaticTextItem", itemID="frame-cover-title",
                  value="<ParagraphStyle>Changed</ParagraphStyle>", itemName="text")
        self.assertEqual(self.fetch(first).find("ParagraphStyle").text, "Spring chairs")
        path = first.split(str(server.port))[1]
        for bad in (path.replace("frame-cover-title.xml", "page-cover.xml"), path.replace("/rendered/", "/rendered/9")):
            with self.subTest(path=bad):
                self.assertEqual(server.http("GET", bad)[0], 404)
        for _ in range(256):
            self.call("BuildPublishXml", itemID="page-3", useHighRes=False, fromLibraryBrowser=True)
        self.assertEqual(server.http("GET", path)[0], 404)


if __name__ == "__main__":
    unittest.main()
