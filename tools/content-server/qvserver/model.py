"""The content server's state: users, sessions and the item tree, loaded from a data folder, and
the answers of the operations it has a model for.

Data folder:
  users.json  {"users": [{"username", "password", "default_language", "privileges"}]}
  items.json  {"languages": [...], "settings": {...}, "items": [item, ...]}  (items nest by
              "children", in display order)
  drops.json  {"drops": [{"source", "target", "result"}]}  (optional: ProcessDragAndDropCommand's
              answer for a source dropped onto a target)
  files/      static files, served under /quillworks/files/
"""

import collections
import copy
import hmac
import json
import os
import secrets
import threading
import uuid
from urllib.parse import quote
from xml.sax.saxutils import escape

from . import renditions
from .catalogue import BY_NAME

ALL_PRIVILEGES = ("read", "write", "create", "delete", "rename")
SESSION_COOKIE = "QvSession"

# Characters that would break the item data string (fields end with ";", child ids are joined
# by "|", several strings by "#") or a file name on the client's side.
_NAME_FORBIDDEN = set(';|#/\\<>:"*?')
_TEXT_FORBIDDEN = set(";#")
_ID_FORBIDDEN = set(";#|")
_MAX_NAME = 100

_ITEM_TEXT_KEYS = ("name", "display_name", "kind", "tooltip", "alternate_key", "icon", "note",
                   "field_name", "item_reference_id", "item_reference_display_name",
                   "secondary_info")


def parse_item_list(text):
    """The (itemId, body) pairs of an item list "<Items><Item itemId=...>body</Item>...</Items>",
    each body as the raw text between the Item's tags; None when the text is not well-formed,
    holds a document type declaration, or is not such a list."""
    import xml.parsers.expat
    data = text.encode("utf-8")
    parser = xml.parsers.expat.ParserCreate()
    entries, state = [], {"depth": 0, "id": None, "start": None, "body_from": None, "bad": False}

    def mark():  # the first event after an Item's start tag is where its body begins
        if state["depth"] == 2 and state["body_from"] is None:
            state["body_from"] = parser.CurrentByteIndex

    def start(name, attrs):
        mark()
        state["depth"] += 1
        if state["depth"] == 1 and name != "Items":
            state["bad"] = True
        if state["depth"] == 2:
            if name != "Item" or "itemId" not in attrs:
                state["bad"] = True
            state["id"], state["body_from"] = attrs.get("itemId", ""), None

    def end(name):
        if state["depth"] == 2:
            begin = state["body_from"]
            body = b"" if begin is None else data[begin:parser.CurrentByteIndex]
            entries.append((state["id"], body.decode("utf-8")))
        else:
            mark()
        state["depth"] -= 1

    class Refused(Exception):
        pass

    def doctype(*_):  # stop before any declaration is read
        raise Refused()

    parser.StartElementHandler = start
    parser.EndElementHandler = end
    parser.CharacterDataHandler = lambda _: mark()
    parser.StartCdataSectionHandler = mark
    parser.CommentHandler = lambda _: mark()
    parser.ProcessingInstructionHandler = lambda *_: mark()
    parser.StartDoctypeDeclHandler = doctype
    try:
        parser.Parse(data, True)
    except (xml.parsers.expat.ExpatError, Refused):
        return None
    return None if state["bad"] else entries


class DataError(Exception):
    pass


def is_valid_name(name):
    if not name or not name.strip() or len(name) > _MAX_NAME:
        return False
    return not any(c in _NAME_FORBIDDEN or ord(c) < 32 for c in name)


def _is_valid_text(text):
    return not any(c in _TEXT_FORBIDDEN or ord(c) < 32 for c in text)


class Item:
    def __init__(self, entry, parent):
        self.id = entry["id"]
        self.parent = parent
        self.children = []
        self.name = entry.get("name", "")
        self.display_name = entry.get("display_name", "")
        self.kind = entry.get("kind", "Folder")
        self.tooltip = entry.get("tooltip", "")
        self.alternate_key = entry.get("alternate_key", "")
        self.icon = entry.get("icon", "")
        self.note = entry.get("note", "")
        self.field_name = entry.get("field_name", "")
        self.item_reference_id = entry.get("item_reference_id", "")
        self.item_reference_display_name = entry.get("item_reference_display_name", "")
        self.secondary_info = entry.get("secondary_info", "")
        self.rights = int(entry.get("rights", 48))
        self.owner = entry.get("owner", "")
        self.checked_out_by = entry.get("checked_out_by", "")
        self.locked = bool(entry.get("locked", False))
        self.content_item = bool(entry.get("content_item", False))
        self.template = entry.get("template", "")
        self.template_id = entry.get("template_id", "")
        self.master = entry.get("master", "")
        self.links = int(entry.get("links", 0))
        self.workflow = entry.get("workflow", "")
        self.task_reply = entry.get("task_reply", "")
        self.fields = dict(entry.get("fields", {}))
        self.file = entry.get("file", "")
        self.thumbnail = entry.get("thumbnail", "")
        self.xml = dict(entry.get("xml", {}))
        deny = entry.get("deny", [])
        self.deny = deny if isinstance(deny, dict) else {"*": deny}
        # What the item's last attribute and content saves stored (a data folder may give them).
        self.attributes_xml = entry.get("attributes_xml", "")
        self.content_xml = entry.get("content_xml", "")
        self.upload = None

    def data_string(self):
        parts = [self.id, self.name, self.display_name, self.kind, self.tooltip,
                 self.alternate_key, "", "|".join(c.id for c in self.children), str(self.rights),
                 self.icon, self.note, self.field_name, self.item_reference_id,
                 self.item_reference_display_name, self.secondary_info]
        return "".join(p + ";" for p in parts)

    def to_json(self):
        return {
            "id": self.id, "name": self.name, "display_name": self.display_name,
            "kind": self.kind, "parent": self.parent.id if self.parent else "",
            "children": [c.id for c in self.children], "rights": self.rights,
            "owner": self.owner, "checked_out_by": self.checked_out_by, "locked": self.locked,
            "content_item": self.content_item, "template": self.template,
            "fields": dict(self.fields), "file": self.file,
            "attributes_xml": self.attributes_xml, "content_xml": self.content_xml,
            "upload_size": None if self.upload is None else len(self.upload[1]),
            "upload_name": None if self.upload is None else self.upload[0],
        }


class Store:
    """Users, sessions and items. All operations run under one lock."""

    def __init__(self, data_dir):
        self.data_dir = os.path.abspath(data_dir)
        self.files_dir = os.path.join(self.data_dir, "files")
        self.lock = threading.RLock()
        self.load()

    # ---- loading -------------------------------------------------------------------------

    def load(self):
        with self.lock:
            users = self._read_json("users.json", {"users": []})
            tree = self._read_json("items.json", {"items": []})
            self.users = {}
            for u in users.get("users", []):
                if not u.get("username"):
                    raise DataError("a user without username")
                self.users[u["username"]] = {
                    "password": u.get("password", ""),
                    "default_language": int(u.get("default_language", 0)),
                    "privileges": [p.lower() for p in u.get("privileges", ALL_PRIVILEGES)],
                }
            self.languages = list(tree.get("languages", []))
            self.settings = dict(tree.get("settings", {}))
            self.items = {}
            self.roots = []
            for entry in tree.get("items", []):
                # A top-level entry may name its parent, listed before it, instead of nesting in it:
                # a tree too deep to nest in JSON is written flat.
                parent_id = entry.get("parent", "")
                if not parent_id:
                    self.roots.append(self._load_item(entry, None))
                    continue
                parent = self.items.get(parent_id) if isinstance(parent_id, str) else None
                if parent is None:
                    raise DataError("item %r names the parent %r, which no item before it has" %
                                    (entry.get("id", ""), parent_id))
                parent.children.append(self._load_item(entry, parent))
            self.sessions = {}
            self.renditions = collections.OrderedDict()
            self.rendition_count = 0
            self.drops = {}
            for d in self._read_json("drops.json", {"drops": []}).get("drops", []):
                source, target, result = d.get("source"), d.get("target"), d.get("result")
                if not isinstance(source, str) or not isinstance(target, str) or type(result) is not int:
                    raise DataError("drops.json: a drop needs a source, a target and an integer result")
                self.drops[(source, target)] = result

    def _read_json(self, name, default):
        path = os.path.join(self.data_dir, name)
        if not os.path.exists(path):
            return default
        with open(path, encoding="utf-8") as f:
            try:
                return json.load(f)
            except ValueError as e:
                raise DataError("%s: %s" % (name, e))

    def _load_item(self, entry, parent):
        item_id = entry.get("id", "")
        if not item_id or any(c in _ID_FORBIDDEN or ord(c) < 32 for c in item_id):
            raise DataError("item id %r is empty or holds one of ; # |" % item_id)
        if item_id in self.items:
            raise DataError("item id %r is used twice" % item_id)
        if not entry.get("name"):
            raise DataError("item %s has no name" % item_id)
        for key in _ITEM_TEXT_KEYS:
            if not _is_valid_text(entry.get(key, "")):
                raise DataError("item %s: %s holds ; or #" % (item_id, key))
        for key in ("attributes_xml", "content_xml"):
            if not isinstance(entry.get(key, ""), str):
                raise DataError("item %s: %s is no text" % (item_id, key))
        item = Item(entry, parent)
        self.items[item_id] = item
        for child in entry.get("children", []):
            item.children.append(self._load_item(child, item))
        return item

    # ---- sessions ------------------------------------------------------------------------

    def log_in(self, username, password):
        """Returns a new session token, or None when the user or password is wrong."""
        with self.lock:
            user = self.users.get(username)
            expected = (user["password"] if user else "\0no such user\0").encode("utf-8")
            ok = hmac.compare_digest(expected, password.encode("utf-8"))
            # A user without a password in the data folder cannot log in.
            if not (user and user["password"] and ok):
                return None
            token = secrets.token_hex(16)
            self.sessions[token] = username
            return token

    def session_user(self, token):
        with self.lock:
            return self.sessions.get(token) if token else None

    def log_out(self, token):
        with self.lock:
            self.sessions.pop(token, None)

    # ---- helpers ---------------------------------------------------------------------------

    def item(self, item_id):
        return self.items.get(item_id)

    def allowed(self, user, item, word):
        if item is None:
            return False
        word = word.lower()
        u = self.users.get(user)
        if u is None or word not in u["privileges"]:
            return False
        denied = [w.lower() for w in item.deny.get("*", [])] + \
                 [w.lower() for w in item.deny.get(user, [])]
        return word not in denied

    def editable(self, user, item):
        return item is not None and not item.locked and item.checked_out_by in ("", user)

    def new_id(self):
        return "{%s}" % str(uuid.uuid4()).upper()

    def create(self, user, parent_id, kind, name, display_name="", fields=None, index=None):
        parent = self.item(parent_id)
        if parent is None or not is_valid_name(name) or not _is_valid_text(display_name):
            return None
        if not self.allowed(user, parent, "create"):
            return None
        item = Item({"id": self.new_id(), "name": name, "display_name": display_name,
                     "kind": kind or "Folder", "fields": fields or {}, "owner": user}, parent)
        self.items[item.id] = item
        if index is None:
            parent.children.append(item)
        else:
            parent.children.insert(index, item)
        return item

    def remove(self, item):
        for gone in self.subtree(item):
            del self.items[gone.id]
        siblings = item.parent.children if item.parent else self.roots
        siblings.remove(item)

    def duplicate(self, item, parent, name, with_children, index=None):
        # The items to copy are listed before the first copy is made, so that a copy never copies
        # its own copies: it holds as many items as the source had when the copy began.
        sources = self.subtree(item) if with_children else [item]
        twins = {}
        for source in sources:
            twin = copy.copy(source)
            twin.id = self.new_id()
            twin.name = (name or source.name) if source is item else source.name
            twin.fields = dict(source.fields)
            twin.xml = dict(source.xml)
            twin.deny = {k: list(w) for k, w in source.deny.items()}
            twin.checked_out_by = ""
            twin.children = []
            twins[source.id] = twin
        for source in sources:
            twin = twins[source.id]
            self.items[twin.id] = twin
            if source is item:
                twin.parent = parent
                siblings = parent.children if parent else self.roots
                siblings.insert(len(siblings) if index is None else index, twin)
            else:
                twin.parent = twins[source.parent.id]
                twin.parent.children.append(twin)
        return twins[item.id]

    def subtree(self, item):
        """The item and its descendants, each parent before its children, in display order."""
        found, pending = [], [item]
        while pending:
            current = pending.pop()
            found.append(current)
            pending.extend(reversed(current.children))
        return found

    def is_inside(self, item, ancestor):
        while item is not None:
            if item is ancestor:
                return True
            item = item.parent
        return False

    def file_url(self, base_url, path):
        return base_url + "quillworks/files/" + quote(path)

    def handler_url(self, base_url, path):
        return base_url + "quillworks/handlers/PrintCacheHandler.ashx?fileName=" + quote(path)

    def setting(self, key, sub=None, default=""):
        value = self.settings.get(key, default)
        if sub is not None:
            value = value.get(sub, default) if isinstance(value, dict) else default
        return value

    # ---- operations ------------------------------------------------------------------------

    def answer(self, op_name, user, v, base_url):
        """The response values of one operation for the logged-in user; operations without a
        model answer their fields' defaults."""
        op = BY_NAME[op_name]
        values = {f.name: f.default() for f in op.response}
        handler = getattr(self, "op_" + op_name, None)
        if handler is None:
            return values
        with self.lock:
            result = handler(user, v, base_url)
        if isinstance(result, dict):
            values.update(result)
        elif op.response:
            values[op.response[0].name] = result
        return values

    # Items: names, parents, kinds

    def op_GetItemNameByID(self, user, v, base):
        it = self.item(v["itemID"])
        return it.name if it else ""

    def op_GetItemDisplayNameByID(self, user, v, base):
        it = self.item(v["itemID"])
        return it.display_name if it else ""

    def op_GetParentID(self, user, v, base):
        it = self.item(v["itemID"])
        return it.parent.id if it and it.parent else ""

    def op_LookupProject(self, user, v, base):
        it = self.item(v["itemID"])
        while it is not None and it.kind.lower() != "p_project":
            it = it.parent
        return it.id if it else ""

    def op_LookupMasterDocument(self, user, v, base):
        it = self.item(v["itemID"])
        return it.master if it else ""

    def op_GetItemTemplateName(self, user, v, base):
        it = self.item(v["itemID"])
        return (it.template or it.kind) if it else ""

    def op_GetItemTemplateID(self, user, v, base):
        it = self.item(v["itemID"])
        return it.template_id if it else ""

    def op_CollectDataStringCaller(self, user, v, base):
        strings = []
        for item_id in v["itemID"].split("|"):
            it = self.item(item_id)
            if it is not None:
                strings.append(it.data_string())
        return "#".join(strings)

    def op_GetNrOfChildren(self, user, v, base):
        it = self.item(v["itemID"])
        return {"GetNrOfChildrenResult": len(it.children) if it else 0, "returnStr": ""}

    def op_GetFrameChildId(self, user, v, base):
        it = self.item(v["itemId"])
        for c in (it.children if it else []):
            if c.kind.lower() == v["itemType"].lower():
                return c.id
        return ""

    def op_GetImageFrameChildID(self, user, v, base):
        it = self.item(v["itemID"])
        for c in (it.children if it else []):
            if c.kind.lower() == "p_image":
                return c.id
        return ""

    def op_CheckIfItemExist(self, user, v, base):
        path = v["itemPath"]
        if path in self.items:
            return True
        names = [p for p in path.split("/") if p]
        level = self.roots
        for n in names:
            level = next((c.children for c in level if c.name == n), None)
            if level is None:
                return False
        return bool(names)

    def op_CheckIfContentItem(self, user, v, base):
        it = self.item(v["itemID"])
        return bool(it and it.content_item)

    def op_GetNumberOfLinksForItem(self, user, v, base):
        it = self.item(v["itemID"])
        return it.links if it else 0

    def op_GetItemWorkflowInfo(self, user, v, base):
        it = self.item(v["itemId"])
        return it.workflow if it else ""

    def op_IsItemNameValid(self, user, v, base):
        return is_valid_name(v["name"])

    # Rights and check-out

    def op_CheckRequestedPrivelege(self, user, v, base):
        return self.allowed(user, self.item(v["itemID"]), v["requestedPrivalige"])

    def op_CheckIfItemCanBeEdited(self, user, v, base):
        return self.editable(user, self.item(v["itemID"]))

    def op_CheckItemIsCheckedOut(self, user, v, base):
        it = self.item(v["itemID"])
        return bool(it and it.checked_out_by == user)

    def op_CheckOutPageItem(self, user, v, base):
        it = self.item(v["pageItemID"])
        if not self.editable(user, it) or not self.allowed(user, it, "write"):
            return False
        it.checked_out_by = user
        return True

    def op_CheckInPageItem(self, user, v, base):
        it = self.item(v["pageItemID"])
        if it is None or it.checked_out_by != user:
            return False
        it.checked_out_by = ""
        return True

    def op_FetchOwnerOfItem(self, user, v, base):
        it = self.item(v["itemID"])
        if it is None:
            return ""
        return it.checked_out_by or it.owner

    # Data fields

    def op_GetDataFieldValue(self, user, v, base):
        it = self.item(v["itemID"])
        return it.fields.get(v["fieldname"], "") if it else ""

    def op_GetDataFieldsValues(self, user, v, base):
        it = self.item(v["itemID"])
        sep = v["fieldSeperator"]
        if it is None:
            return ""
        names = v["fieldnames"].split(sep) if sep else [v["fieldnames"]]
        return sep.join(it.fields.get(n, "") for n in names)

    def op_HasField(self, user, v, base):
        it = self.item(v["itemID"])
        return bool(it and v["fieldName"] in it.fields)

    def _may_write(self, user, it):
        if it is None:
            return 1
        if not self.editable(user, it) or not self.allowed(user, it, "write"):
            return 2
        return 0

    # A field write answers the number of fields it stored: 0 when it stored none (unknown item,
    # not editable, "write" refused, names and values differing in count), never a part of them.
    def op_SetDataFieldValue(self, user, v, base):
        it = self.item(v["itemID"])
        if self._may_write(user, it):
            return 0
        it.fields[v["fieldname"]] = v["value"]
        return 1

    def op_SetDataFieldsValues(self, user, v, base):
        it = self.item(v["itemID"])
        if self._may_write(user, it):
            return 0
        sep = v["fieldSeperator"]
        names = v["fieldnames"].split(sep) if sep else [v["fieldnames"]]
        values = v["values"].split(sep) if sep else [v["values"]]
        if len(names) != len(values):
            return 0
        for n, val in zip(names, values):
            it.fields[n] = val
        return len(names)

    def field_key(self, content, field):
        """The name of the content item's field that field names: the field's own name, or the id
        of a template field (the content browser's field tree gives those); None for no field."""
        if content is None:
            return None
        if field in content.fields:
            return field
        node = self.item(field)
        if node is not None and node.field_name and node.field_name in content.fields:
            return node.field_name
        return None

    def op_GetMediaItemIDByFieldName(self, user, v, base):
        it = self.item(v["contentItemID"])
        key = self.field_key(it, v["fieldName"])
        media = it.fields[key] if key else ""
        return media if media in self.items else ""

    def op_FetchStartNumberFirstPage(self, user, v, base):
        it = self.item(v["itemId"])
        return it.fields.get("StartNumber", "1") if it else ""

    def _renumber(self, user, v):
        it = self.item(v["itemId"])
        if self._may_write(user, it) or not v["startNumber"].isdigit():
            return False
        it.fields["StartNumber"] = v["startNumber"]
        return True

    def op_RenumberPagesInFolder(self, user, v, base):
        return self._renumber(user, v)

    def op_RenumberPagesInDocument(self, user, v, base):
        return self._renumber(user, v)

    # Create, rename, move, delete, duplicate

    def _created(self, item):
        return item.id if item else ""

    def op_AddItem(self, user, v, base):
        return self._created(self.create(user, v["parentID"], v["mastername"], v["itemName"],
                                         v["itemDisplayName"]))

    def op_AddLibraryFolder(self, user, v, base):
        return self._created(self.create(user, v["parentFolderItemId"], v["templateName"] or "Folder",
                                         v["newItemName"], v["newDisplayName"]))

    def op_AddSoftTextItem(self, user, v, base):
        return self._created(self.create(user, v["parentID"], "P_Text", v["itemName"]))

    def op_AddStickyNote(self, user, v, base):
        return self._created(self.create(user, v["parentID"], "P_StickyNote", v["itemName"],
                                         v["itemDisplayName"]))

    def op_AddContentMergeItem(self, user, v, base):
        return self._created(self.create(user, v["parentID"], "P_ContentMerge", v["itemName"],
                                         v["itemDisplayName"]))

    def op_AddMasterSnippetItem(self, user, v, base):
        return self._created(self.create(user, v["parentID"], "P_MasterSnippet", v["itemName"],
                                         v["itemDisplayName"],
                                         fields={"diffX": v["diffX"], "diffY": v["diffY"]}))

    _BRANCH_KINDS = {"project branches": "P_Project", "document branches": "P_Document",
                     "page branches": "P_Page"}

    def op_AddItemFromBranch(self, user, v, base):
        kind = self._BRANCH_KINDS.get(v["branchType"].lower(), v["branchType"])
        it = self.create(user, v["parentID"], kind, v["newItemName"], v["newItemDisplayName"],
                         fields={"Branch": v["branchName"]})
        return it is not None

    def op_CreateStaticTextItem(self, user, v, base):
        frame = self.item(v["itemID"])
        if self._may_write(user, frame):
            return False
        for c in frame.children:
            if c.kind.lower() == "p_text":
                c.fields["Content"] = v["value"]
                return True
        return self.create(user, frame.id, "P_Text", v["itemName"] or "text",
                           fields={"Content": v["value"]}) is not None

    def op_SetItemName(self, user, v, base):
        it = self.item(v["itemID"])
        if it is None:
            return 1
        if not is_valid_name(v["value"]):
            return 2
        if not self.allowed(user, it, "rename") or not self.editable(user, it):
            return 3
        it.name = v["value"]
        return 0

    def op_SetItemDisplayName(self, user, v, base):
        it = self.item(v["itemID"])
        if it is None:
            return 1
        if not _is_valid_text(v["value"]) or len(v["value"]) > _MAX_NAME:
            return 2
        if not self.allowed(user, it, "rename") or not self.editable(user, it):
            return 3
        it.display_name = v["value"]
        return 0

    def op_DeleteItem(self, user, v, base):
        it = self.item(v["itemID"])
        if it is None or not self.allowed(user, it, "delete") or not self.editable(user, it):
            return ""
        self.remove(it)
        return "SUCCESS"

    def op_MoveItem(self, user, v, base):
        it = self.item(v["itemID"])
        if it is None or not self.allowed(user, it, "write"):
            return "FAILED"
        siblings = it.parent.children if it.parent else self.roots
        i = siblings.index(it)
        target = {1: i - 1, 2: i + 1, 3: 0, 4: len(siblings) - 1}.get(v["movetype"])
        if target is None or target < 0 or target >= len(siblings) or target == i:
            return "FAILED"
        siblings.pop(i)
        siblings.insert(target, it)
        return "SUCCESS"

    def op_DuplicateItem(self, user, v, base):
        it = self.item(v["sourceID"])
        if it is None or not self.allowed(user, it.parent, "create"):
            return {}
        siblings = it.parent.children if it.parent else self.roots
        at = siblings.index(it) + 1
        for _ in range(max(0, min(v["amountOfCopies"], 100))):
            self.duplicate(it, it.parent, v["targetName"], v["includeChildren"], at)
            at += 1
        return {}

    def _move_under(self, user, source, target):
        if source is None or target is None or self.is_inside(target, source):
            return False
        if not self.allowed(user, target, "create") or not self.editable(user, source):
            return False
        (source.parent.children if source.parent else self.roots).remove(source)
        source.parent = target
        target.children.append(source)
        return True

    def op_ProcessDragAndDropCommand(self, user, v, base):
        # A drop the data folder names answers its code and changes nothing; what a code means is
        # the plug-in's table.
        chosen = self.drops.get((v["sourceId"], v["targetId"]))
        if chosen is not None:
            return chosen
        ok = self._move_under(user, self.item(v["sourceId"]), self.item(v["targetId"]))
        return 3 if ok else 0

    def _copy_paste(self, user, v):
        source, target = self.item(v["sourceId"]), self.item(v["targetId"])
        command = v["copyPasteCommand"].lower()
        if command == "cut":
            return 1 if self._move_under(user, source, target) else 0
        if command == "copy":
            # A copy into the item itself or into one of its descendants is refused, as a cut is.
            if source is None or target is None or self.is_inside(target, source):
                return 0
            if not self.allowed(user, target, "create"):
                return 0
            self.duplicate(source, target, source.name, True)
            return 2
        return 0

    def op_ProcessCopyAndPasteCommand(self, user, v, base):
        return self._copy_paste(user, v)

    def op_ProcessCopyAndPasteCommandContentBrowser(self, user, v, base):
        return self._copy_paste(user, v)

    def op_ProcessCopyAndPasteCommandExtensionBrowser(self, user, v, base):
        return self._copy_paste(user, v)

    # Tasks

    def op_ExecuteTask(self, user, v, base):
        # A task answers its own text; the five panel selections are only recorded.
        it = self.item(v["itemID"])
        if it is None or it.kind != "Task" or not self.allowed(user, it, "read"):
            return ""
        return it.task_reply

    # XML saves

    def op_SetAttributesByXml(self, user, v, base):
        it = self.item(v["itemId"])
        if self._may_write(user, it):
            return ""
        it.attributes_xml = v["attributeXml"]
        return "SUCCESS"

    def _store_items(self, user, items_xml, attribute):
        """Keeps each Item's body on its item (when known and writable); the number kept and
        the number of Item elements, or None for a list that is no Items envelope."""
        entries = parse_item_list(items_xml)
        if entries is None:
            return None
        kept = 0
        for item_id, body in entries:
            it = self.item(item_id)
            if self._may_write(user, it):
                continue
            setattr(it, attribute, body)
            kept += 1
        return kept, len(entries)

    def op_SetItemsByXml(self, user, v, base):
        stored = self._store_items(user, v["itemsXml"], "attributes_xml")
        return "SUCCESS" if stored is not None and stored[0] == stored[1] else ""

    def op_SetItemsContentByXml(self, user, v, base):
        stored = self._store_items(user, v["itemsXml"], "content_xml")
        return stored[0] if stored is not None else 0

    # Media, libraries, languages

    def _images(self, parent):
        return "".join("%s|%s;" % (c.id, c.name) for c in parent.children
                       if c.kind.lower() == "p_image")

    def op_GetImagesIDsNames(self, user, v, base):
        it = self.item(v["parentID"])
        return self._images(it) if it else ""

    def op_SearchImagesIdsAndNames(self, user, v, base):
        it = self.item(v["itemID"])
        found = []
        needle = v["searchValue"].lower()

        def walk(node):
            for c in node.children:
                if c.kind.lower() == "p_image" and (needle in c.name.lower()
                                                    or needle in c.display_name.lower()):
                    found.append("%s|%s;" % (c.id, c.name))
                walk(c)
        if it:
            walk(it)
        return "".join(found)

    def op_GetImagesLibraryStartNodeId(self, user, v, base):
        return self.setting("images_library_root")

    def op_GetLibrariesSettingsItemId(self, user, v, base):
        return self.setting("libraries", str(v["callerType"]))

    def op_GetDefaultSettingRootItemId(self, user, v, base):
        return self.setting("default_roots", v["fieldName"])

    def op_GetProjectsFolder(self, user, v, base):
        return self.setting("default_roots", "Projects root folder")

    def op_FetchImageScalingMethods(self, user, v, base):
        return self.setting("image_scaling_methods")

    def op_FetchBranchesFromFolder(self, user, v, base):
        return self.setting("branches", v["branchType"])

    def op_GetLanguageAsString(self, user, v, base):
        return "|".join(self.languages)

    def op_GetLanguageByIndex(self, user, v, base):
        i = v["languageIndex"]
        return self.languages[i] if 0 <= i < len(self.languages) else ""

    def op_GetUserDefaultLanguage(self, user, v, base):
        return self.users[user]["default_language"] if user in self.users else 0

    # Downloads: the replies name files under the files route

    def op_DownloadMediaItem(self, user, v, base):
        it = self.item(v["mediaID"])
        return self.file_url(base, it.file) if it and it.file else ""

    def op_DownloadMediaItemThumbNail(self, user, v, base):
        it = self.item(v["mediaID"])
        return self.file_url(base, it.thumbnail) if it and it.thumbnail else ""

    def op_DownloadMediaItemByFieldName(self, user, v, base):
        it = self.item(v["contentItemID"])
        key = self.field_key(it, v["fieldName"])
        media = self.item(it.fields[key]) if key else None
        return self.handler_url(base, media.file) if media and media.file else ""

    def op_DownloadMaster(self, user, v, base):
        # A master whose file was uploaded serves the upload; otherwise its data file.
        it = self.item(v["masterItemID"])
        if it and it.upload is not None:
            return self.file_url(base, "uploads/%s/%s" % (it.id, it.upload[0]))
        return self.file_url(base, it.file) if it and it.file else "FAILED"

    def op_DownloadCountryFlag(self, user, v, base):
        flags = self.settings.get("flags", [])
        i = v["languageIndex"]
        return self.file_url(base, flags[i]) if 0 <= i < len(flags) else ""

    def _xml(self, item_id, key, base):
        it = self.item(item_id)
        path = it.xml.get(key, "") if it else ""
        return self.file_url(base, path) if path else ""

    def op_BuildPublishXml(self, user, v, base):
        # A file the data folder names for the item (a project's publish file) is handed out as it
        # is; pages, documents, snippets and frames are composed from what the server holds now.
        url = self._xml(v["itemID"], "publish", base)
        return url or self._composed_url(self.item(v["itemID"]), base)

    def op_RenderItem(self, user, v, base):
        # An item with a rendition of its own answers it; otherwise a field of the content item
        # is rendered as one text frame (served under files/fields/<content id>/<field>.xml);
        # otherwise an item the server holds (a frame, a snippet, a page) as it holds it.
        url = self._xml(v["itemId"] or v["renderId"], "render", base)
        if url:
            return url
        content = self.item(v["contentItemId"])
        key = self.field_key(content, v["contentFieldName"])
        if key:
            return self.file_url(base, "fields/%s/%s.xml" % (content.id, key))
        return self._composed_url(self.item(v["itemId"]), base)

    def _composed_url(self, it, base):
        """The URL of the publish XML composed now for the item; "" for an item of no kind
        that has one. The text is kept as it was composed (the last renditions only) and served
        under files/rendered/<number>/<item id>.xml."""
        data = renditions.compose(self, it) if it is not None else None
        if data is None:
            return ""
        self.rendition_count += 1
        key = str(self.rendition_count)
        self.renditions[key] = (it.id, data)
        while len(self.renditions) > renditions.KEPT:
            self.renditions.popitem(last=False)
        return self.file_url(base, "rendered/%s/%s.xml" % (key, it.id))

    def rendition(self, key, name):
        """The bytes of a composed rendition by its number and file name, or None."""
        with self.lock:
            kept = self.renditions.get(key)
            if kept is None or name != kept[0] + ".xml":
                return None
            return kept[1]

    def field_rendition(self, content_id, name):
        """The text frame that RenderItem renders for a field of a content item, or None."""
        with self.lock:
            it = self.item(content_id)
            if it is None or not name.endswith(".xml") or name[:-4] not in it.fields:
                return None
            text = escape(it.fields[name[:-4]], {'"': "&quot;"})
        return ('<?xml version="1.0" encoding="UTF-8"?>\n<TextFrame Z-Index="0" X="0" Y="0" Width="112" '
                'Height="112"><ParagraphStyle Style="Body">%s</ParagraphStyle></TextFrame>\n' % text).encode("utf-8")

    def op_RenderTextFrame(self, user, v, base):
        return self._xml(v["renderId"], "render", base)

    def op_FetchTextItemPattern(self, user, v, base):
        return self._xml(v["itemID"], "pattern", base)

    # Uploads, kept in memory and served under /quillworks/files/uploads/<id>/<file name>

    def op_SaveMediaDocumentByteArray(self, user, v, base):
        it = self.item(v["mediaItemId"])
        if v["file"] is None or self._may_write(user, it) or not is_valid_name(v["fileName"]):
            return ""
        it.upload = (v["fileName"], v["file"])
        return "SUCCESS"

    def op_AddMediaDocumentByteArray(self, user, v, base):
        if v["file"] is None:
            return ""
        it = self.create(user, v["parentFolderItemId"], "P_Image", v["fileName"])
        if it is None:
            return ""
        it.upload = (v["fileName"], v["file"])
        return it.id

    def op_UploadZip(self, user, v, base):
        return bool(v["zipFileData"])

    def upload(self, item_id, name):
        with self.lock:
            it = self.item(item_id)
            if it is None or it.upload is None or it.upload[0] != name:
                return None
            return it.upload[1]
