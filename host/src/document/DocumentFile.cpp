// The stand-in's document file: one XML file that holds the whole document with its UIDs, so that
// a document written and read again has the same objects under the same UIDs. The format is
// described in host/README.md.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <pugixml.hpp>
#include <sstream>

#include "Application.h"
#include "DocImpl.h"
#include "HostIds.h"
#include <map>

namespace host::doc {

namespace {

// Text in attributes: UTF-8, with "\" and every character below U+0020 written as \uXXXX.
std::string Escape(const std::u16string& text) {
  std::u16string out;
  for (char16_t c : text) {
    if (c < 0x20 || c == u'\\') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
      for (const char* p = buf; *p; ++p) out.push_back(static_cast<char16_t>(*p));
    } else {
      out.push_back(c);
    }
  }
  return PMString(out).GetUTF8String();
}

std::u16string Unescape(const char* utf8) {
  const std::u16string in = PMString(std::string(utf8)).GetUTF16();
  std::u16string out;
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] == u'\\' && i + 5 < in.size() && in[i + 1] == u'u' &&
        std::all_of(in.begin() + static_cast<long>(i) + 2, in.begin() + static_cast<long>(i) + 6,
                    [](char16_t c) { return c < 0x80 && std::isxdigit(static_cast<unsigned char>(c)); })) {
      std::string hex;
      for (size_t k = 2; k < 6; ++k) hex.push_back(static_cast<char>(in[i + k]));
      out.push_back(static_cast<char16_t>(std::stoul(hex, nullptr, 16)));
      i += 5;
    } else {  // anything else, a malformed escape included, is taken as written
      out.push_back(in[i]);
    }
  }
  return out;
}

std::string Num(double v) {
  std::ostringstream out;
  out.precision(17);
  out << v;
  return out.str();
}

std::string Rect(const PMRect& r) { return Num(r.Left()) + " " + Num(r.Top()) + " " + Num(r.Right()) + " " + Num(r.Bottom()); }
std::string Matrix(const PMMatrix& m) {
  return Num(m.A()) + " " + Num(m.B()) + " " + Num(m.C()) + " " + Num(m.D()) + " " + Num(m.Tx()) + " " + Num(m.Ty());
}
std::vector<double> Numbers(const char* text) {
  std::vector<double> v;
  std::istringstream in(text);
  double d;
  while (in >> d) v.push_back(d);
  return v;
}
PMRect ReadRect(const char* text) {
  const std::vector<double> v = Numbers(text);
  return v.size() == 4 ? PMRect(v[0], v[1], v[2], v[3]) : PMRect();
}
PMMatrix ReadMatrix(const char* text) {
  const std::vector<double> v = Numbers(text);
  return v.size() == 6 ? PMMatrix(v[0], v[1], v[2], v[3], v[4], v[5]) : PMMatrix();
}

const char* ShapeName(ShapeKind s) {
  switch (s) {
    case ShapeKind::kEllipse: return "ellipse";
    case ShapeKind::kLine: return "line";
    case ShapeKind::kPolygon: return "polygon";
    case ShapeKind::kPath: return "path";
    default: return "rectangle";
  }
}
const char* FrameName(FrameKind f) {
  return f == FrameKind::kGraphic ? "graphic" : f == FrameKind::kText ? "text" : "none";
}

// ---- Writing ------------------------------------------------------------------------------------

void WriteTags(pugi::xml_node out, const Node& n) {
  if (!n.label.empty()) out.append_attribute("label") = Escape(n.label).c_str();
  for (const auto& tag : n.tags) {
    pugi::xml_node t = out.append_child("Tag");
    t.append_attribute("key") = Escape(tag.first).c_str();
    t.append_attribute("value") = Escape(tag.second).c_str();
  }
}

void WriteItem(const Model& m, pugi::xml_node parent, UID uid) {
  const Node* n = m.Get(uid);
  if (!n) return;
  pugi::xml_node out = parent.append_child("Item");
  out.append_attribute("uid") = uid.Get();
  out.append_attribute("matrix") = Matrix(n->matrix).c_str();
  switch (n->kind) {
    case NodeKind::kGroup:
      out.append_attribute("kind") = "group";
      break;
    case NodeKind::kTextColumn:
      out.append_attribute("kind") = "textframe";
      out.append_attribute("story") = n->story.Get();
      out.append_attribute("columns") = n->columns;
      out.append_attribute("gutter") = Num(n->gutter).c_str();
      out.append_attribute("insets") = Rect(n->insets).c_str();
      if (n->capacityOverride >= 0) out.append_attribute("capacity") = n->capacityOverride;
      break;
    case NodeKind::kImage:
      out.append_attribute("kind") = "image";
      out.append_attribute("bounds") = Rect(n->bounds).c_str();
      out.append_attribute("file") = Escape(n->file).c_str();
      if (n->link != kInvalidUID) out.append_attribute("link") = n->link.Get();
      break;
    default:
      out.append_attribute("kind") = "spline";
      out.append_attribute("shape") = ShapeName(n->shape);
      out.append_attribute("frame") = FrameName(n->frame);
      out.append_attribute("closed") = n->closed;
      break;
  }
  if (n->kind != NodeKind::kTextColumn) {
    if (!n->fill.empty()) out.append_attribute("fill") = Escape(n->fill).c_str();
    if (!n->stroke.empty()) out.append_attribute("stroke") = Escape(n->stroke).c_str();
    out.append_attribute("strokeWeight") = Num(n->strokeWeight).c_str();
    out.append_attribute("opacity") = Num(n->opacity).c_str();
    if (n->lock1) out.append_attribute("lock") = true;
    if (n->lock2) out.append_attribute("lock2") = true;
    if (n->positionLock) out.append_attribute("positionLock") = true;
  }
  for (const PathPoint& p : n->path) {
    pugi::xml_node pt = out.append_child("Point");
    pt.append_attribute("type") = static_cast<int>(p.type);
    pt.append_attribute("left") = (Num(p.left.X()) + " " + Num(p.left.Y())).c_str();
    pt.append_attribute("anchor") = (Num(p.anchor.X()) + " " + Num(p.anchor.Y())).c_str();
    pt.append_attribute("right") = (Num(p.right.X()) + " " + Num(p.right.Y())).c_str();
  }
  WriteTags(out, *n);
  for (UID child : n->children) WriteItem(m, out, child);
}

void WriteStory(const Model& m, pugi::xml_node parent, UID uid) {
  const Node* s = m.Get(uid);
  if (!s) return;
  pugi::xml_node out = parent.append_child("Story");
  out.append_attribute("uid") = uid.Get();
  if (s->xmlStory) out.append_attribute("xml") = true;
  if (s->storyLock1) out.append_attribute("lock") = true;
  if (s->storyLock2) out.append_attribute("lock2") = true;
  // The end-of-story character is not written.
  out.append_attribute("text") = Escape(s->text.substr(0, s->text.size() - 1)).c_str();
  auto runs = [&](const char* name, auto get) {
    size_t i = 0;
    while (i + 1 < s->chars.size()) {
      size_t j = i;
      while (j + 1 < s->chars.size() && get(s->chars[j]) == get(s->chars[i])) ++j;
      if (get(s->chars[i]) != 0) {
        pugi::xml_node run = out.append_child(name);
        run.append_attribute("start") = static_cast<int>(i);
        run.append_attribute("length") = static_cast<int>(j - i);
        if (std::string(name) == "AttrRun") {
          for (const auto& attr : s->attrSets[static_cast<size_t>(get(s->chars[i]))]) {
            pugi::xml_node a = run.append_child("Attr");
            a.append_attribute("id") = attr.first;
            a.append_attribute("value") = Escape(attr.second).c_str();
          }
        } else {
          run.append_attribute("style") = Escape(s->styles[static_cast<size_t>(get(s->chars[i]))]).c_str();
        }
      }
      i = j;
    }
  };
  runs("ParagraphRun", [](const CharInfo& c) { return c.paraStyle; });
  runs("CharacterRun", [](const CharInfo& c) { return c.charStyle; });
  runs("AttrRun", [](const CharInfo& c) { return c.attrs; });
  for (size_t i = 0; i < s->chars.size(); ++i)
    if (s->chars[i].anchor) {
      pugi::xml_node anchor = out.append_child("Anchor");
      anchor.append_attribute("position") = static_cast<int>(i);
      WriteItem(m, anchor, UID(s->chars[i].anchor));
    }
  std::string frames;
  for (UID f : s->frames) frames += (frames.empty() ? "" : " ") + std::to_string(f.Get());
  out.append_attribute("frames") = frames.c_str();
}

void WriteXML(const Model& m, pugi::xml_node parent, UID uid) {
  const Node* e = m.Get(uid);
  if (!e) return;
  pugi::xml_node out = parent.append_child("Element");
  out.append_attribute("uid") = uid.Get();
  out.append_attribute("tag") = Escape(e->tag).c_str();
  out.append_attribute("start") = e->textStart;
  out.append_attribute("end") = e->textEnd;
  for (const auto& attr : e->attrs) {
    pugi::xml_node a = out.append_child("Attr");
    a.append_attribute("name") = Escape(attr.first).c_str();
    a.append_attribute("value") = Escape(attr.second).c_str();
  }
  for (UID child : e->children) WriteXML(m, out, child);
}

}  // namespace

bool WriteDocumentFile(const OpenDocument& doc, const std::string& path, std::string* error) {
  const Model& m = *doc.model;
  pugi::xml_document xml;
  pugi::xml_node root = xml.append_child("HostDocument");
  root.append_attribute("version") = 1;
  root.append_attribute("document") = m.root.Get();
  root.append_attribute("workspace") = m.workspace.Get();
  root.append_attribute("pageWidth") = Num(m.pageWidth).c_str();
  root.append_attribute("pageHeight") = Num(m.pageHeight).c_str();
  root.append_attribute("margins") = Rect(m.margins).c_str();
  root.append_attribute("pagesPerSpread") = m.pagesPerSpread;
  if (m.activeLayer != kInvalidUID) root.append_attribute("activeLayer") = m.activeLayer.Get();
  if (const Node* d = m.Get(m.root)) WriteTags(root, *d);
  for (UID uid : m.layers) {
    const Node* l = m.Get(uid);
    pugi::xml_node out = root.append_child("Layer");
    out.append_attribute("uid") = uid.Get();
    out.append_attribute("name") = Escape(l->name).c_str();
    out.append_attribute("visible") = l->visible;
    out.append_attribute("locked") = l->locked;
    out.append_attribute("printable") = l->printable;
  }
  for (const std::vector<UID>* list : {&m.masters, &m.spreads})
    for (UID uid : *list) {
      const Node* s = m.Get(uid);
      pugi::xml_node out = root.append_child(s->kind == NodeKind::kMasterSpread ? "MasterSpread" : "Spread");
      out.append_attribute("uid") = uid.Get();
      if (s->kind == NodeKind::kMasterSpread) {
        out.append_attribute("prefix") = Escape(s->prefix).c_str();
        out.append_attribute("name") = Escape(s->name).c_str();
      }
      for (UID page : s->pages) {
        const Node* p = m.Get(page);
        pugi::xml_node po = out.append_child("Page");
        po.append_attribute("uid") = page.Get();
        po.append_attribute("bounds") = Rect(p->bounds).c_str();
        if (p->master != kInvalidUID) po.append_attribute("master") = p->master.Get();
        WriteTags(po, *p);
      }
      for (UID sl : s->children) {
        const Node* l = m.Get(sl);
        pugi::xml_node lo = out.append_child("SpreadLayer");
        lo.append_attribute("uid") = sl.Get();
        lo.append_attribute("layer") = l->docLayer.Get();
        for (UID item : l->children) WriteItem(m, lo, item);
      }
    }
  for (const Section& section : m.sections) {
    pugi::xml_node out = root.append_child("Section");
    out.append_attribute("page") = section.firstPage.Get();
    out.append_attribute("start") = section.start;
    out.append_attribute("prefix") = Escape(section.prefix).c_str();
  }
  for (UID uid : m.stories) WriteStory(m, root, uid);
  for (UID uid : m.links) {
    const Node* l = m.Get(uid);
    pugi::xml_node out = root.append_child("Link");
    out.append_attribute("uid") = uid.Get();
    out.append_attribute("image") = l->image.Get();
    out.append_attribute("file") = Escape(l->file).c_str();
    out.append_attribute("uri") = Escape(l->uri).c_str();
    out.append_attribute("state") = l->state;
  }
  for (UID uid : m.swatches) {
    const Node* s = m.Get(uid);
    pugi::xml_node out = root.append_child("Swatch");
    out.append_attribute("uid") = uid.Get();
    out.append_attribute("name") = Escape(s->name).c_str();
    out.append_attribute("space") = s->space;
    std::string comps;
    for (double c : s->components) comps += (comps.empty() ? "" : " ") + Num(c);
    out.append_attribute("components") = comps.c_str();
  }
  for (UID uid : m.colors) {
    const Node* s = m.Get(uid);
    pugi::xml_node out = root.append_child("Color");
    out.append_attribute("uid") = uid.Get();
    out.append_attribute("space") = s->space;
    std::string comps;
    for (double c : s->components) comps += (comps.empty() ? "" : " ") + Num(c);
    out.append_attribute("components") = comps.c_str();
  }
  if (m.xmlRoot != kInvalidUID) {
    pugi::xml_node out = root.append_child("XMLStructure");
    out.append_attribute("story") = m.xmlStory.Get();
    WriteXML(m, out, m.xmlRoot);
  }
  if (!xml.save_file(path.c_str(), "  ", pugi::format_default, pugi::encoding_utf8)) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

// ---- Reading ----------------------------------------------------------------------------------

namespace {

struct Reader {
  std::map<UID, std::pair<ClassID, std::unique_ptr<Node>>> made;
  bool ok = true;

  Node* Make(const pugi::xml_node& xml, ClassID cls, NodeKind kind) {
    const UID uid(xml.attribute("uid").as_uint());
    if (uid == kInvalidUID || made.count(uid)) {
      ok = false;
      return nullptr;
    }
    auto node = std::make_unique<Node>();
    node->kind = kind;
    node->cls = cls;
    Node* result = node.get();
    made[uid] = {cls, std::move(node)};
    return result;
  }

  void Tags(const pugi::xml_node& xml, Node* n) {
    n->label = Unescape(xml.attribute("label").as_string());
    for (pugi::xml_node t : xml.children("Tag"))
      SetTag(*n, Unescape(t.attribute("key").as_string()), Unescape(t.attribute("value").as_string()));
  }

  PMPoint Point(const char* text) {
    const std::vector<double> v = Numbers(text);
    return v.size() == 2 ? PMPoint(v[0], v[1]) : PMPoint();
  }

  UID Item(const pugi::xml_node& xml, UID parent) {
    const std::string kind = xml.attribute("kind").as_string();
    NodeKind nk = NodeKind::kSpline;
    ClassID cls = kSplineItemBoss;
    if (kind == "group") {
      nk = NodeKind::kGroup;
      cls = kGroupItemBoss;
    } else if (kind == "textframe") {
      nk = NodeKind::kTextColumn;
      cls = kMultiColumnItemBoss;
    } else if (kind == "image") {
      nk = NodeKind::kImage;
      cls = kImageItemBoss;
    } else if (kind != "spline") {
      ok = false;
      return kInvalidUID;
    }
    Node* n = Make(xml, cls, nk);
    if (!n) return kInvalidUID;
    const UID uid(xml.attribute("uid").as_uint());
    n->parent = parent;
    n->matrix = ReadMatrix(xml.attribute("matrix").as_string("1 0 0 1 0 0"));
    const std::string shape = xml.attribute("shape").as_string("rectangle");
    n->shape = shape == "ellipse" ? ShapeKind::kEllipse
               : shape == "line" ? ShapeKind::kLine
               : shape == "polygon" ? ShapeKind::kPolygon
               : shape == "path" ? ShapeKind::kPath
                                 : ShapeKind::kRectangle;
    const std::string frame = xml.attribute("frame").as_string("none");
    n->frame = frame == "graphic" ? FrameKind::kGraphic : frame == "text" ? FrameKind::kText : FrameKind::kNone;
    n->closed = xml.attribute("closed").as_bool(true);
    n->story = UID(xml.attribute("story").as_uint());
    n->columns = xml.attribute("columns").as_int(1);
    n->gutter = xml.attribute("gutter").as_double(12.0);
    n->insets = ReadRect(xml.attribute("insets").as_string("0 0 0 0"));
    n->capacityOverride = xml.attribute("capacity").as_int(-1);
    n->bounds = ReadRect(xml.attribute("bounds").as_string("0 0 0 0"));
    n->file = Unescape(xml.attribute("file").as_string());
    n->link = UID(xml.attribute("link").as_uint());
    n->fill = Unescape(xml.attribute("fill").as_string());
    n->stroke = Unescape(xml.attribute("stroke").as_string());
    n->strokeWeight = xml.attribute("strokeWeight").as_double(1.0);
    n->opacity = xml.attribute("opacity").as_double(100.0);
    n->lock1 = xml.attribute("lock").as_bool();
    n->lock2 = xml.attribute("lock2").as_bool();
    n->positionLock = xml.attribute("positionLock").as_bool();
    for (pugi::xml_node p : xml.children("Point")) {
      PathPoint pt;
      pt.type = static_cast<PathPoint::Type>(p.attribute("type").as_int());
      pt.anchor = Point(p.attribute("anchor").as_string());
      pt.left = p.attribute("left") ? Point(p.attribute("left").as_string()) : pt.anchor;
      pt.right = p.attribute("right") ? Point(p.attribute("right").as_string()) : pt.anchor;
      n->path.push_back(pt);
    }
    Tags(xml, n);
    std::vector<UID> children;
    for (pugi::xml_node c : xml.children("Item")) children.push_back(Item(c, uid));
    made[uid].second->children = children;
    return uid;
  }

  UID XML(const pugi::xml_node& xml, UID parent) {
    Node* e = Make(xml, kXMLElementBoss, NodeKind::kXMLElement);
    if (!e) return kInvalidUID;
    const UID uid(xml.attribute("uid").as_uint());
    e->parent = parent;
    e->tag = Unescape(xml.attribute("tag").as_string());
    e->textStart = xml.attribute("start").as_int();
    e->textEnd = xml.attribute("end").as_int();
    for (pugi::xml_node a : xml.children("Attr"))
      e->attrs.push_back({Unescape(a.attribute("name").as_string()), Unescape(a.attribute("value").as_string())});
    std::vector<UID> children;
    for (pugi::xml_node c : xml.children("Element")) children.push_back(XML(c, uid));
    made[uid].second->children = children;
    return uid;
  }
};

std::vector<UID> UIDs(const char* text) {
  std::vector<UID> result;
  for (double d : Numbers(text)) result.push_back(UID(static_cast<uint32>(d)));
  return result;
}

}  // namespace

bool ReadDocumentFile(OpenDocument& doc, const std::string& path, std::string* error) {
  pugi::xml_document xml;
  if (!xml.load_file(path.c_str())) {
    if (error) *error = "cannot read " + path;
    return false;
  }
  pugi::xml_node root = xml.child("HostDocument");
  if (!root || root.attribute("version").as_int() != 1) {
    if (error) *error = "not a document file: " + path;
    return false;
  }
  Model& m = *doc.model;
  Reader r;
  m.pageWidth = root.attribute("pageWidth").as_double(612);
  m.pageHeight = root.attribute("pageHeight").as_double(792);
  m.margins = ReadRect(root.attribute("margins").as_string("36 36 36 36"));
  m.pagesPerSpread = root.attribute("pagesPerSpread").as_int(1);
  m.activeLayer = UID(root.attribute("activeLayer").as_uint());
  auto makeAt = [&](UID uid, ClassID cls, NodeKind kind) -> Node* {
    if (uid == kInvalidUID || r.made.count(uid)) {
      r.ok = false;
      return nullptr;
    }
    auto node = std::make_unique<Node>();
    node->kind = kind;
    node->cls = cls;
    Node* result = node.get();
    r.made[uid] = {cls, std::move(node)};
    return result;
  };
  m.root = UID(root.attribute("document").as_uint(1));
  if (Node* d = makeAt(m.root, kDocBoss, NodeKind::kDocument)) r.Tags(root, d);
  m.workspace = UID(root.attribute("workspace").as_uint(2));
  makeAt(m.workspace, kDocWorkspaceBoss, NodeKind::kWorkspace);
  for (pugi::xml_node l : root.children("Layer")) {
    Node* n = r.Make(l, kDocumentLayerBoss, NodeKind::kDocLayer);
    if (!n) break;
    n->parent = m.root;
    n->name = Unescape(l.attribute("name").as_string());
    n->visible = l.attribute("visible").as_bool(true);
    n->locked = l.attribute("locked").as_bool(false);
    n->printable = l.attribute("printable").as_bool(true);
    m.layers.push_back(UID(l.attribute("uid").as_uint()));
  }
  for (pugi::xml_node s : root.children()) {
    const std::string name = s.name();
    if (name != "Spread" && name != "MasterSpread") continue;
    const bool master = name == "MasterSpread";
    Node* n = r.Make(s, master ? kMasterSpreadBoss : kSpreadBoss, master ? NodeKind::kMasterSpread : NodeKind::kSpread);
    if (!n) break;
    const UID spread(s.attribute("uid").as_uint());
    n->parent = m.root;
    n->prefix = Unescape(s.attribute("prefix").as_string());
    n->name = Unescape(s.attribute("name").as_string());
    (master ? m.masters : m.spreads).push_back(spread);
    std::vector<UID> pages, layers;
    for (pugi::xml_node p : s.children("Page")) {
      Node* page = r.Make(p, master ? kMasterPageBoss : kPageBoss, NodeKind::kPage);
      if (!page) break;
      page->parent = spread;
      page->bounds = ReadRect(p.attribute("bounds").as_string());
      if (page->bounds.Width() <= 0 || page->bounds.Height() <= 0) page->bounds = PMRect(0, 0, m.pageWidth, m.pageHeight);
      page->master = UID(p.attribute("master").as_uint());
      r.Tags(p, page);
      pages.push_back(UID(p.attribute("uid").as_uint()));
    }
    for (pugi::xml_node sl : s.children("SpreadLayer")) {
      Node* layer = r.Make(sl, kSpreadLayerBoss, NodeKind::kSpreadLayer);
      if (!layer) break;
      const UID sluid(sl.attribute("uid").as_uint());
      layer->parent = spread;
      layer->docLayer = UID(sl.attribute("layer").as_uint());
      std::vector<UID> items;
      for (pugi::xml_node item : sl.children("Item")) items.push_back(r.Item(item, sluid));
      r.made[sluid].second->children = items;
      layers.push_back(sluid);
    }
    r.made[spread].second->pages = pages;
    r.made[spread].second->children = layers;
  }
  for (pugi::xml_node sec : root.children("Section"))
    m.sections.push_back({UID(sec.attribute("page").as_uint()), sec.attribute("start").as_int(1),
                          Unescape(sec.attribute("prefix").as_string())});
  for (pugi::xml_node st : root.children("Story")) {
    Node* s = r.Make(st, kTextStoryBoss, NodeKind::kStory);
    if (!s) break;
    const UID story(st.attribute("uid").as_uint());
    s->parent = m.root;
    s->xmlStory = st.attribute("xml").as_bool();
    s->storyLock1 = st.attribute("lock").as_bool();
    s->storyLock2 = st.attribute("lock2").as_bool();
    s->text = Unescape(st.attribute("text").as_string()) + std::u16string(1, kEndOfStory);
    s->chars.assign(s->text.size(), CharInfo());
    s->styles = {u""};
    s->attrSets = {{}};
    auto range = [&](const pugi::xml_node& run, auto apply) {
      const int32 start = run.attribute("start").as_int(), length = run.attribute("length").as_int();
      for (int32 i = std::max(0, start); i < start + length && i < static_cast<int32>(s->chars.size()); ++i)
        apply(s->chars[static_cast<size_t>(i)]);
    };
    auto styleIndex = [&](const std::u16string& name) {
      auto at = std::find(s->styles.begin(), s->styles.end(), name);
      if (at != s->styles.end()) return static_cast<int32>(at - s->styles.begin());
      s->styles.push_back(name);
      return static_cast<int32>(s->styles.size() - 1);
    };
    for (pugi::xml_node run : st.children("ParagraphRun")) {
      const int32 index = styleIndex(Unescape(run.attribute("style").as_string()));
      range(run, [&](CharInfo& c) { c.paraStyle = index; });
    }
    for (pugi::xml_node run : st.children("CharacterRun")) {
      const int32 index = styleIndex(Unescape(run.attribute("style").as_string()));
      range(run, [&](CharInfo& c) { c.charStyle = index; });
    }
    for (pugi::xml_node run : st.children("AttrRun")) {
      std::map<uint32, std::u16string> set;
      for (pugi::xml_node a : run.children("Attr")) set[a.attribute("id").as_uint()] = Unescape(a.attribute("value").as_string());
      s->attrSets.push_back(set);
      const int32 index = static_cast<int32>(s->attrSets.size() - 1);
      range(run, [&](CharInfo& c) { c.attrs = index; });
    }
    for (pugi::xml_node anchor : st.children("Anchor")) {
      const int32 position = anchor.attribute("position").as_int(-1);
      pugi::xml_node item = anchor.child("Item");
      const UID uid = item ? r.Item(item, story) : kInvalidUID;
      Node* sn = r.made[story].second.get();
      if (uid == kInvalidUID || position < 0 || position >= static_cast<int32>(sn->chars.size())) {
        r.ok = false;
        break;
      }
      sn->chars[static_cast<size_t>(position)].anchor = uid.Get();
    }
    r.made[story].second->frames = UIDs(st.attribute("frames").as_string());
    m.stories.push_back(story);
  }
  for (pugi::xml_node l : root.children("Link")) {
    Node* n = r.Make(l, kLinkBoss, NodeKind::kLink);
    if (!n) break;
    n->parent = m.root;
    n->image = UID(l.attribute("image").as_uint());
    n->file = Unescape(l.attribute("file").as_string());
    n->uri = Unescape(l.attribute("uri").as_string());
    n->state = l.attribute("state").as_int(1);
    m.links.push_back(UID(l.attribute("uid").as_uint()));
  }
  for (pugi::xml_node sw : root.children()) {
    const std::string name = sw.name();
    if (name != "Swatch" && name != "Color") continue;
    Node* n = r.Make(sw, kSwatchBoss, NodeKind::kSwatch);
    if (!n) break;
    n->parent = m.root;
    n->name = Unescape(sw.attribute("name").as_string());
    n->space = sw.attribute("space").as_int();
    n->components = Numbers(sw.attribute("components").as_string());
    (name == "Swatch" ? m.swatches : m.colors).push_back(UID(sw.attribute("uid").as_uint()));
  }
  if (pugi::xml_node structure = root.child("XMLStructure")) {
    m.xmlStory = UID(structure.attribute("story").as_uint());
    if (pugi::xml_node e = structure.child("Element")) m.xmlRoot = r.XML(e, kInvalidUID);
  }
  if (!r.ok) {
    if (error) *error = "inconsistent document file: " + path;
    return false;
  }
  // The objects are made in UID order, so that each gets the UID it was saved with.
  for (auto& entry : r.made) {
    if (!m.NewAt(entry.first, entry.second.first, entry.second.second->kind)) {
      if (error) *error = "cannot make object " + std::to_string(entry.first.Get());
      return false;
    }
    m.nodes[entry.first] = std::move(entry.second.second);
  }
  // Every reference must name an object of the right kind.
  auto is = [&](UID uid, NodeKind kind) { return m.Get(uid) && m.Get(uid)->kind == kind; };
  for (auto& entry : m.nodes) {
    const Node& n = *entry.second;
    if (n.kind == NodeKind::kSpreadLayer && !is(n.docLayer, NodeKind::kDocLayer)) r.ok = false;
    if (n.kind == NodeKind::kTextColumn) {
      const Node* story = is(n.story, NodeKind::kStory) ? m.Get(n.story) : nullptr;
      if (!story || std::count(story->frames.begin(), story->frames.end(), entry.first) != 1) r.ok = false;
    }
    if (n.kind == NodeKind::kStory)
      for (UID f : n.frames)
        if (!is(f, NodeKind::kTextColumn) || m.Get(f)->story != entry.first) r.ok = false;
  }
  if (!r.ok || m.Get(m.root) == nullptr) {
    if (error) *error = "inconsistent document file: " + path;
    return false;
  }
  if (m.xmlRoot != kInvalidUID && !SegmentXML(m)) {
    if (error) *error = "inconsistent XML structure: " + path;
    return false;
  }
  if (m.xmlStory == kInvalidUID) {
    m.xmlStory = NewStory(m);
    m.Get(m.xmlStory)->xmlStory = true;
  }
  if (m.xmlRoot == kInvalidUID) {
    m.xmlRoot = m.New(kXMLElementBoss, NodeKind::kXMLElement);
    m.Get(m.xmlRoot)->tag = u"Root";
    LayoutXML(m);
  }
  if (m.activeLayer == kInvalidUID && !m.layers.empty()) m.activeLayer = m.layers.front();
  LayoutSpreads(m);
  return true;
}

}  // namespace host::doc
