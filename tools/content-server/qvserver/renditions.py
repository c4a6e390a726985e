"""Publish XML composed from what the server holds, as BuildPublishXml and RenderItem hand it out.

An item's attribute XML (what SetAttributesByXml and SetItemsByXml stored) becomes the attributes
of its publish element, its content (SetItemsContentByXml) the element's children:

  stored                                              published
  <attrs><attr name="N" value="V"/>...</attrs>        <Tag N="V" ...>   one attribute per pair
  <attr name="Data" value=""><LinePoint/>..</attr>    the LinePoint elements as children
  <attr name="Content" value=""><P>..</P></attr>      the paragraph elements as children
  <Image><attrs>frame</attrs>                         <ImageFrame frame pairs>
         <attrs itemId="..">image</attrs></Image>       <Image image pairs QuorvaneID=".."/>
  the story its static-text item holds ("Content"    the text frame's last children
    of its P_Text child), else its content (the
    frame's story XML), else the field it shows,
    as one paragraph
  fields GroupID, Item Field, Item Reference,         GroupID, QuorvaneFieldname, ItemReferenceID
    Xml Renderer, MediaLibrary Reference                (with ItemReferenceDisplayName),
                                                        RenderingID, QuorvaneMediaID
  the item's id and name                              QuorvaneID, Name
  a page's fields HorizontalGuides ... Speed          <Page Number=".." QuorvaneID=".." N="V" ...>

An image without a source of its own takes the file of its media item (the frame's or the image's
"MediaLibrary Reference"), which the client fetches through the print cache handler.

What is composed for an item, by its kind:
  P_Page                       <Pages><Page ...>its frames</Page></Pages>
  a folder holding pages       <Pages> with every page below it (a Pages folder)
  P_Document                   a publish file: Project > Books > Book > Documents > Document with
                               the document's stored setup pairs as attributes, its stored
                               resources (Colors, Layers, Styles, Preferences) and its Pages
  P_Snippet, P_MasterSnippet   <Grid> of its frames
  a frame kind                 its element
A page's frames are the frames directly under it and those of its snippets, in tree order. A page's
Number is its place among the pages of its document (or folder), counted from the folder's
StartNumber.
"""

import xml.parsers.expat
from xml.sax.saxutils import escape, quoteattr

KEPT = 256  # the composed renditions kept for download; older ones are answered 404

_PUBLISH_TAGS = {
    "p_rectangle": "Rectangle", "p_ellipse": "Ellipse", "p_path": "Path", "p_line": "Line",
    "p_polygon": "Polygon", "p_textframe": "TextFrame", "p_imageframe": "ImageFrame",
    "p_emptyimageframe": "ImageFrame", "p_stickynote": "StickyNote",
}
_SNIPPET_KINDS = ("p_snippet", "p_mastersnippet")
_PAGE_FIELDS = ("HorizontalGuides", "VerticalGuides", "MasterPrefix", "MasterBase", "Margin", "Width",
                "Height", "Transition", "Direction", "Speed")
_FIELD_ATTRIBUTES = (("GroupID", "GroupID"), ("Item Field", "QuorvaneFieldname"),
                     ("Item Reference", "ItemReferenceID"), ("Xml Renderer", "RenderingID"))
_MAX_DEPTH = 64  # a bound on the walk of a tree nested deeper than any document


class _Node:
    """An element of a parsed fragment: its tag, attributes in order, and content in order (texts
    and child elements)."""

    def __init__(self, tag, attributes):
        self.tag, self.attributes, self.content = tag, attributes, []

    @property
    def children(self):
        return [c for c in self.content if isinstance(c, _Node)]


def parse_fragment(text):
    """The top elements of an XML fragment (several roots, no declaration); None when the text is
    not well-formed. A document type declaration cannot occur inside the wrapper the fragment is
    read in, so none is ever read."""
    body = text.strip()
    if body.startswith("<?xml"):
        end = body.find("?>")
        body = body[end + 2:] if end >= 0 else body
    parser = xml.parsers.expat.ParserCreate()
    parser.ordered_attributes = True
    top = _Node("", [])
    stack = [top]

    def start(name, attrs):
        node = _Node(name, list(zip(attrs[0::2], attrs[1::2])))
        stack[-1].content.append(node)
        stack.append(node)

    def text_data(data):
        stack[-1].content.append(data)

    parser.StartElementHandler = start
    parser.EndElementHandler = lambda name: stack.pop()
    parser.CharacterDataHandler = text_data
    try:
        parser.Parse(("<fragment>" + body + "</fragment>").encode("utf-8"), True)
    except (xml.parsers.expat.ExpatError, ValueError):
        return None
    return top.children[0].children  # the elements inside the wrapper


def _attribute_name(name):
    """Whether a pair's name can be an XML attribute name as the builders read them."""
    return bool(name) and (name[0].isalpha() or name[0] == "_") and \
        all(c.isalnum() or c in "_-." for c in name)


def _pairs(attrs):
    """The pairs of an <attrs> element, and the children of the attrs that hold elements (a path's
    Data, a sticky note's Content, a document's resources: Colors, Layers, Styles, Preferences)."""
    pairs, children = [], []
    for attr in attrs.children:
        if attr.tag != "attr":
            continue
        values = dict(attr.attributes)
        name = values.get("name", "")
        if attr.children:
            children.extend(_raw_children(attr))
            continue
        if _attribute_name(name):
            pairs.append((name, values.get("value", "")))
    return pairs, children


def _raw_children(attr):
    # The children of an attr element as text: each child element written again.
    return [_serialise(child) for child in attr.children]


def _serialise(node):
    attributes = "".join(" %s=%s" % (n, quoteattr(v)) for n, v in node.attributes)
    if not node.content:
        return "<%s%s/>" % (node.tag, attributes)
    inner = "".join(_serialise(c) if isinstance(c, _Node) else escape(c) for c in node.content)
    return "<%s%s>%s</%s>" % (node.tag, attributes, inner, node.tag)


def _element(tag, pairs, children=""):
    # One attribute per name: a later pair of a name already given replaces it.
    merged = {}
    for name, value in pairs:
        merged[name] = value
    attributes = "".join(" %s=%s" % (n, quoteattr(v, {"\t": "&#9;", "\n": "&#10;", "\r": "&#13;"}))
                         for n, v in merged.items())
    return "<%s%s>%s</%s>" % (tag, attributes, children, tag) if children else "<%s%s/>" % (tag, attributes)


def _story(store, it):
    """The story XML of a text frame: its static-text item's (where a frame that has one keeps its
    text), else its stored content, else the field of the content item it shows as one paragraph;
    "" without any."""
    for text in [c.fields.get("Content", "") for c in it.children if c.kind.lower() == "p_text"] + [it.content_xml]:
        if not text.strip():
            continue
        tops = parse_fragment(text)
        if tops:
            return text.strip()
        if tops is None or "<" not in text:
            return "<ParagraphStyle>%s</ParagraphStyle>" % escape(text)
    content = store.item(it.fields.get("Item Reference", ""))
    field = it.fields.get("Item Field", "")
    if content is not None and field in content.fields:
        return "<ParagraphStyle>%s</ParagraphStyle>" % escape(content.fields[field])
    return ""


def _media_file(store, *items):
    for it in items:
        if it is None:
            continue
        media = store.item(it.fields.get("MediaLibrary Reference", ""))
        if media is not None and media.file:
            return media.file
    return ""


def _frame(store, it):
    """The publish element of a frame item, or "" for an item of no frame kind."""
    tag = _PUBLISH_TAGS.get(it.kind.lower())
    if tag is None:
        return ""
    tops = parse_fragment(it.attributes_xml) or []
    first = tops[0] if tops else None
    pairs, children = [], []
    image = ""
    if first is not None and first.tag == "Image":
        blocks = [c for c in first.children if c.tag == "attrs"]
        if blocks:
            pairs, children = _pairs(blocks[0])
        image_pairs, image_children = _pairs(blocks[1]) if len(blocks) > 1 else ([], [])
        image_id = dict(blocks[1].attributes).get("itemId", "") if len(blocks) > 1 else ""
        image_item = store.item(image_id)
        sources = dict(image_pairs)
        if not sources.get("HighResSrc") and not sources.get("LowResSrc"):
            file = _media_file(store, it, image_item)
            if file:
                image_pairs += [("LowResSrc", file), ("HighResSrc", file)]
        if image_id:
            image_pairs.append(("QuorvaneID", image_id))
        media = it.fields.get("MediaLibrary Reference", "")
        if media:
            image_pairs.append(("QuorvaneMediaID", media))
        image = _element("Image", image_pairs, "".join(image_children))
    elif first is not None and first.tag == "attrs":
        pairs, children = _pairs(first)
    pairs += [("QuorvaneID", it.id), ("Name", it.name)]
    for field, attribute in _FIELD_ATTRIBUTES:
        value = it.fields.get(field, "")
        if value:
            pairs.append((attribute, value))
    reference = store.item(it.fields.get("Item Reference", ""))
    if reference is not None:
        pairs.append(("ItemReferenceDisplayName", reference.display_name or reference.name))
    media = it.fields.get("MediaLibrary Reference", "")
    if media and tag == "ImageFrame":
        pairs.append(("QuorvaneMediaID", media))
    story = _story(store, it) if tag == "TextFrame" else ""
    return _element(tag, pairs, image + "".join(children) + story)


def _frames_of(store, container, depth=0):
    """The frames a page or snippet holds, in tree order: frames directly under it and those of
    its snippets."""
    out = []
    for child in container.children:
        kind = child.kind.lower()
        if kind in _PUBLISH_TAGS:
            out.append(_frame(store, child))
        elif kind in _SNIPPET_KINDS and depth < _MAX_DEPTH:
            out.extend(_frames_of(store, child, depth + 1))
    return out


def _pages_below(it, depth=0):
    found = []
    for child in it.children:
        if child.kind.lower() == "p_page":
            found.append(child)
        elif child.kind.lower() not in _PUBLISH_TAGS and child.kind.lower() not in _SNIPPET_KINDS \
                and depth < _MAX_DEPTH:
            found.extend(_pages_below(child, depth + 1))
    return found


def _page_number(page):
    """The page's place among the pages of its document (or of its folder), from the StartNumber
    of the folder that holds it."""
    holder = page.parent
    while holder is not None and holder.kind.lower() != "p_document":
        holder = holder.parent
    pages = _pages_below(holder if holder is not None else page.parent) if page.parent else [page]
    start = page.parent.fields.get("StartNumber", "1") if page.parent else "1"
    first = int(start) if start.isdigit() else 1
    return str(first + (pages.index(page) if page in pages else 0))


def _page(store, page):
    pairs = [("Number", _page_number(page)), ("QuorvaneID", page.id)]
    pairs += [(name, page.fields[name]) for name in _PAGE_FIELDS if name in page.fields]
    return _element("Page", pairs, "".join(_frames_of(store, page)))


def _declared(text):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n' + text + "\n").encode("utf-8")


def compose(store, it):
    """The publish XML of the item as the server holds it now, as bytes; None for an item of a
    kind that has none."""
    kind = it.kind.lower()
    if kind in _PUBLISH_TAGS:
        return _declared(_frame(store, it))
    if kind in _SNIPPET_KINDS:
        return _declared("<Grid>%s</Grid>" % "".join(_frames_of(store, it)))
    if kind == "p_page":
        return _declared("<Pages>%s</Pages>" % _page(store, it))
    if kind == "p_document":
        stored = parse_fragment(it.attributes_xml) or []
        pairs, resources = _pairs(stored[0]) if stored and stored[0].tag == "attrs" else ([], [])
        pairs = [(n, v) for n, v in pairs if n not in ("Name", "QuorvaneID", "DocFilename")]
        pages = "".join(_page(store, p) for p in _pages_below(it))
        document = _element("Document", [("Name", it.name), ("QuorvaneID", it.id),
                                         ("DocFilename", it.name + ".indd")] + pairs,
                            "".join(resources) + "<Pages>%s</Pages>" % pages)
        return _declared('<Project Units="mm" RequestSender="1"><Books><Book CreateBook="False" '
                         'ExportPDF="False"><Documents>%s</Documents></Book></Books></Project>' % document)
    if "folder" in kind and _pages_below(it):
        return _declared("<Pages>%s</Pages>" % "".join(_page(store, p) for p in _pages_below(it)))
    return None
