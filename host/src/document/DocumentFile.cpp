// The stand-in's document file: one XML file that holds the whole document with its UIDs, so that
// a document written and read again has the same objects under the same UIDs. The format is
// described in host/README.md.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <unordered_set>
#include <pugixml.hpp>
#include <sstream>
#include <type_traits>

#include "Application.h"
#include "DocImpl.h"
#include "DocumentImpls.h"
#include "IGeometry.h"
#include "StoryObjects.h"
#include "StyleObjects.h"
#include "HostIds.h"
#include "host/Documents.h"

namespace host::doc {

namespace {

// The largest UID a document file may hold. The database hands out UIDs in order, so reading an
// object with UID n makes (and deletes again) every gap below n: the bound keeps that work, and
// what a file of a few bytes can cost, to a million objects. A document that has grown past it
// is not written, so that no file is saved that would not open again.
constexpr int64_t kMaxFileUID = 1000000;
// How deep page items may nest in page items, and XML elements in XML elements. Reading and
// every later walk of the hierarchy recurse once per level; 256 levels stay far below the stack
// under AddressSanitizer, and far above what a layout needs.
constexpr int kMaxNesting = 256;
// The largest page width and height in points: pages are laid out side by side, so their sums
// (a million pages at most) stay finite, and what is written reads back. Other real numbers only
// need to be finite.
constexpr double kMaxPageSize = kMaxLayoutCoordinate;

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

// Set by Num when it is given a number that is not finite. The reader takes finite numbers only,
// so WriteDocumentFile fails such a write rather than save a file that would not open again.
thread_local bool tNonFiniteWritten = false;

// 17 significant digits, as a stream of precision 17 writes them ("%.17g"); formatted by
// std::to_chars, which gives the same characters without a stream's set-up or the C library's
// locale-aware formatting per number of every document saved.
std::string Num(double v) {
  if (!std::isfinite(v)) tNonFiniteWritten = true;
  char text[40];
  const std::to_chars_result written = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 17);
  return written.ec == std::errc() ? std::string(text, written.ptr) : std::string();
}

std::string Rect(const PMRect& r) { return Num(r.Left()) + " " + Num(r.Top()) + " " + Num(r.Right()) + " " + Num(r.Bottom()); }
std::string Matrix(const PMMatrix& m) {
  return Num(m.A()) + " " + Num(m.B()) + " " + Num(m.C()) + " " + Num(m.D()) + " " + Num(m.Tx()) + " " + Num(m.Ty());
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

// What a page item holds beyond fill, stroke, weight and opacity; only values other than those
// of a new item are written.
void WriteGraphicAttributes(pugi::xml_node out, const Node& n) {
  if (n.fillColor != kInvalidUID) out.append_attribute("fillColor") = n.fillColor.Get();
  if (n.strokeColor != kInvalidUID) out.append_attribute("strokeColor") = n.strokeColor.Get();
  if (n.fillTint != 100.0) out.append_attribute("fillTint") = Num(n.fillTint).c_str();
  if (n.strokeTint != 100.0) out.append_attribute("strokeTint") = Num(n.strokeTint).c_str();
  if (n.strokeStyle != kInvalidUID) out.append_attribute("strokeStyle") = n.strokeStyle.Get();
  if (n.lineCap != 0) out.append_attribute("lineCap") = n.lineCap;
  if (n.lineJoin != 0) out.append_attribute("lineJoin") = n.lineJoin;
  if (n.miterLimit != 4.0) out.append_attribute("miterLimit") = Num(n.miterLimit).c_str();
  if (n.strokeAlignment != 0) out.append_attribute("strokeAlignment") = n.strokeAlignment;
  if (n.lineEndStart != kInvalidClass) out.append_attribute("lineStart") = n.lineEndStart.Get();
  if (n.lineEndEnd != kInvalidClass) out.append_attribute("lineEnd") = n.lineEndEnd.Get();
  if (n.blendMode != 0) out.append_attribute("blendMode") = n.blendMode;
  bool shaped = false, rounded = false;
  std::string shapes, radii;
  for (int i = 0; i < 4; ++i) {
    shaped = shaped || n.cornerShape[i] != kInvalidClass;
    rounded = rounded || n.cornerRadius[i] != 0.0;
    shapes += (i ? " " : "") + std::to_string(n.cornerShape[i].Get());
    radii += (i ? " " : "") + Num(n.cornerRadius[i]);
  }
  if (shaped) out.append_attribute("corners") = shapes.c_str();
  if (rounded) out.append_attribute("cornerRadii") = radii.c_str();
  if (n.objectStyle != kInvalidUID) out.append_attribute("objectStyle") = n.objectStyle.Get();
  if (n.manualPositioningPrevented) out.append_attribute("noManualPositioning") = true;
  if (n.anchored) {
    // The anchoring settings in the order the create-anchored-object command takes them.
    const AnchoredObjectSettings& a = n.anchoring;
    out.append_attribute("anchoring") =
        (std::to_string(a.anchorPointHorizontal) + " " + std::to_string(a.anchorPointVertical) + " " +
         std::to_string(a.horizontalReference) + " " + std::to_string(a.verticalReference) + " " +
         std::to_string(a.further) + " " + std::to_string(a.horizontalAlignment) + " " +
         std::to_string(a.objectPointVertical) + " " + (a.keepWithinBoundaries ? "1" : "0") + " " +
         std::to_string(a.position) + " " + (a.relativeToSpine ? "1" : "0") + " " + Num(a.xOffset) + " " +
         Num(a.yOffset) + " " + Num(a.spaceBefore))
            .c_str();
  }
  if (!n.wrap.IsDefault()) {
    pugi::xml_node w = out.append_child("Wrap");
    w.append_attribute("mode") = n.wrap.mode;
    w.append_attribute("invert") = n.wrap.invert;
    w.append_attribute("offsets") = (Num(n.wrap.offsets[0]) + " " + Num(n.wrap.offsets[1]) + " " +
                                     Num(n.wrap.offsets[2]) + " " + Num(n.wrap.offsets[3])).c_str();
    w.append_attribute("ignore") = n.wrap.ignore;
    w.append_attribute("side") = n.wrap.side;
    w.append_attribute("contour") = n.wrap.contour;
  }
  if (n.fittingSet) {
    pugi::xml_node f = out.append_child("Fitting");
    f.append_attribute("reference") = n.fitReference;
    f.append_attribute("crop") = (Num(n.fitCrop.Left()) + " " + Num(n.fitCrop.Top()) + " " + Num(n.fitCrop.Right()) +
                                  " " + Num(n.fitCrop.Bottom())).c_str();
    f.append_attribute("fit") = n.fitCode;
    f.append_attribute("flag") = n.fitFlag;
  }
}

void WritePoint(pugi::xml_node parent, const PathPoint& p) {
  pugi::xml_node pt = parent.append_child("Point");
  pt.append_attribute("type") = static_cast<int>(p.type);
  pt.append_attribute("left") = (Num(p.left.X()) + " " + Num(p.left.Y())).c_str();
  pt.append_attribute("anchor") = (Num(p.anchor.X()) + " " + Num(p.anchor.Y())).c_str();
  pt.append_attribute("right") = (Num(p.right.X()) + " " + Num(p.right.Y())).c_str();
}

void WriteItem(const Model& m, pugi::xml_node parent, UID uid) {
  const Node* n = m.Get(uid);
  if (!n) return;
  pugi::xml_node out = parent.append_child("Item");
  out.append_attribute("uid") = uid.Get();
  out.append_attribute("matrix") = Matrix(n->matrix).c_str();
  if (n->masterItem != kInvalidUID) out.append_attribute("masterItem") = n->masterItem.Get();
  switch (n->kind) {
    case NodeKind::kGroup:
      out.append_attribute("kind") = "group";
      if (n->cls == kPushButtonItemBoss) out.append_attribute("form") = "button";
      if (n->cls == kMultiStateObjectItemBoss) out.append_attribute("form") = "states";
      for (const std::u16string& name : n->stateNames) out.append_child("State").append_attribute("name") = Escape(name).c_str();
      break;
    case NodeKind::kTextColumn:
      out.append_attribute("kind") = "textframe";
      out.append_attribute("story") = n->story.Get();
      out.append_attribute("columns") = n->columns;
      out.append_attribute("gutter") = Num(n->gutter).c_str();
      out.append_attribute("insets") = Rect(n->insets).c_str();
      if (n->capacityOverride >= 0) out.append_attribute("capacity") = n->capacityOverride;
      if (n->balanceColumns) out.append_attribute("balance") = "true";
      if (n->verticalJustification != 0) out.append_attribute("vjust") = n->verticalJustification;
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
      // A shape without points keeps the bounds it was read with: they are all of its geometry.
      if (n->path.empty()) out.append_attribute("bounds") = Rect(n->bounds).c_str();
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
    WriteGraphicAttributes(out, *n);
  }
  if (!n->animation.preset.empty()) {
    const Animation& a = n->animation;
    pugi::xml_node an = out.append_child("Animation");
    an.append_attribute("preset") = Escape(a.preset).c_str();
    an.append_attribute("duration") = Num(a.duration).c_str();
    an.append_attribute("hideAfter") = a.hideAfter;
    an.append_attribute("hideUntil") = a.hideUntil;
    an.append_attribute("plays") = a.plays;
    an.append_attribute("loop") = a.loop;
    an.append_attribute("ease") = a.ease;
    an.append_attribute("mode") = a.mode;
    if (!a.triggers.empty()) {
      std::string triggers;
      for (int32 t : a.triggers) triggers += (triggers.empty() ? "" : " ") + std::to_string(t);
      an.append_attribute("triggers") = triggers.c_str();
    }
    if (a.onPageLoad) an.append_attribute("onPageLoad") = true;
    if (a.onPageClick) an.append_attribute("onPageClick") = true;
    for (const PathPoint& p : a.path) WritePoint(an, p);
    for (int32 property = 0; property < Animation::kKeyFrameProperties; ++property)
      for (const auto& [frame, value] : a.keyFrames[property]) {
        pugi::xml_node k = an.append_child("KeyFrame");
        k.append_attribute("property") = property;
        k.append_attribute("frame") = frame;
        k.append_attribute("value") = Num(value).c_str();
      }
  }
  for (const PathPoint& p : n->path) WritePoint(out, p);
  WriteTags(out, *n);
  for (UID child : n->children) WriteItem(m, out, child);
}

void WriteStory(const Model& m, pugi::xml_node parent, UID uid);

// A text variable's instance or a table on an anchor character; false for a page item.
bool WriteStoryObject(const Model& m, pugi::xml_node anchor, UID uid) {
  const Node* n = m.Get(uid);
  if (n->kind == NodeKind::kVariableInstance) {
    pugi::xml_node out = anchor.append_child("VariableInstance");
    out.append_attribute("uid") = uid.Get();
    out.append_attribute("variable") = n->linkTarget.Get();
    return true;
  }
  if (n->kind == NodeKind::kTable && n->table) {
    const TableData& t = *n->table;
    pugi::xml_node out = anchor.append_child("Table");
    out.append_attribute("uid") = uid.Get();
    out.append_attribute("rows") = t.rows;
    out.append_attribute("columns") = t.columns;
    out.append_attribute("header") = t.headerRows;
    out.append_attribute("footer") = t.footerRows;
    if (t.style != kInvalidUID) out.append_attribute("style") = t.style.Get();
    std::string widths;
    for (double w : t.columnWidths) widths += (widths.empty() ? "" : " ") + Num(w);
    out.append_attribute("widths") = widths.c_str();
    auto attributes = [](pugi::xml_node to, const std::map<uint32, std::u16string>& list) {
      for (const auto& attr : list) {
        pugi::xml_node a = to.append_child("Attr");
        a.append_attribute("id") = attr.first;
        a.append_attribute("value") = Escape(attr.second).c_str();
      }
    };
    attributes(out, t.tableAttributes);
    for (size_t r = 0; r < t.rowAttributes.size(); ++r)
      if (!t.rowAttributes[r].empty()) {
        pugi::xml_node row = out.append_child("Row");
        row.append_attribute("index") = static_cast<int>(r);
        attributes(row, t.rowAttributes[r]);
      }
    for (const TableCell& cell : t.cells) {
      pugi::xml_node c = out.append_child("Cell");
      if (cell.style != kInvalidUID) c.append_attribute("style") = cell.style.Get();
      if (cell.rowSpan != 1) c.append_attribute("rowSpan") = cell.rowSpan;
      if (cell.columnSpan != 1) c.append_attribute("columnSpan") = cell.columnSpan;
      WriteStory(m, c, cell.story);
    }
    return true;
  }
  return false;
}

// The text resources, kind by kind, each list in its order.
const struct ResourceList {
  const char* kind;
  std::vector<UID> Model::*list;
  ClassID cls;
} kResourceLists[] = {{"ParagraphStyle", &Model::paragraphStyles, kParagraphStyleBoss},
                      {"CharacterStyle", &Model::characterStyles, kCharacterStyleBoss},
                      {"TableStyle", &Model::tableStyles, kTableStyleBoss},
                      {"CellStyle", &Model::cellStyles, kCellStyleBoss},
                      {"FontFamily", &Model::fontFamilies, kFontFamilyBoss},
                      {"TextVariable", &Model::textVariables, kTextVariableBoss},
                      {"Language", &Model::languages, kLanguageBoss}};

// A style's attributes: one Attribute element each, in order, with the class and the value in the
// attribute its kind names (tab stops as Tab children).
void WriteStyleAttributes(const StyleAttributes& attributes, pugi::xml_node out) {
  for (const auto& [cls, value] : attributes) {
    pugi::xml_node a = out.append_child("Attribute");
    a.append_attribute("class") = cls;
    switch (value.kind) {
      case AttrKind::kInt16: a.append_attribute("int16") = value.integer; break;
      case AttrKind::kInt32: a.append_attribute("int32") = value.integer; break;
      case AttrKind::kReal: a.append_attribute("real") = Num(value.real).c_str(); break;
      case AttrKind::kString: a.append_attribute("text") = Escape(value.text).c_str(); break;
      case AttrKind::kUID: a.append_attribute("uid") = value.uid.Get(); break;
      case AttrKind::kStrokeType:
        a.append_attribute("type") = value.type.Get();
        a.append_attribute("uid") = value.uid.Get();
        break;
      case AttrKind::kTabStops:
        a.append_attribute("tabs") = true;
        for (const TabStopValue& t : value.tabs) {
          pugi::xml_node tab = a.append_child("Tab");
          tab.append_attribute("position") = Num(t.position).c_str();
          tab.append_attribute("alignment") = t.alignment;
          tab.append_attribute("alignTo") = static_cast<unsigned>(t.alignTo);
          tab.append_attribute("leader") = Escape(t.leader).c_str();
        }
        break;
    }
  }
}

void WriteTextResources(const Model& m, pugi::xml_node root) {
  for (const ResourceList& kind : kResourceLists)
    for (UID uid : m.*(kind.list)) {
      const Node* n = m.Get(uid);
      pugi::xml_node out = root.append_child("TextResource");
      out.append_attribute("uid") = uid.Get();
      out.append_attribute("kind") = kind.kind;
      out.append_attribute("name") = Escape(n->name).c_str();
      if (n->basedOn != kInvalidUID) out.append_attribute("basedOn") = n->basedOn.Get();
      if (n->nextStyle != kInvalidUID) out.append_attribute("next") = n->nextStyle.Get();
      if (kind.cls == kTextVariableBoss) {
        out.append_attribute("contents") = Escape(n->contents).c_str();
        out.append_attribute("type") = n->resourceType.Get();
      }
      if (n->missing) out.append_attribute("missing") = true;
      WriteStyleAttributes(n->styleAttributes, out);
    }
}

void WriteStory(const Model& m, pugi::xml_node parent, UID uid) {
  const Node* s = m.Get(uid);
  if (!s) return;
  pugi::xml_node out = parent.append_child("Story");
  out.append_attribute("uid") = uid.Get();
  if (s->xmlStory) out.append_attribute("xml") = true;
  if (s->storyLock1) out.append_attribute("lock") = true;
  if (s->storyLock2) out.append_attribute("lock2") = true;
  if (s->tocStyle != kInvalidUID) out.append_attribute("toc") = s->tocStyle.Get();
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
      const UID anchored(s->chars[i].anchor);
      if (!WriteStoryObject(m, anchor, anchored)) WriteItem(m, anchor, anchored);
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

// Sources, destinations and hyperlinks, each list in the order of making.
void WriteHyperlinks(const Model& m, pugi::xml_node root) {
  auto options = [](pugi::xml_node out, const Node& n) {
    std::string text;
    for (int32 option : n.linkOptions) text += (text.empty() ? "" : " ") + std::to_string(option);
    if (!text.empty()) out.append_attribute("options") = text.c_str();
  };
  for (UID uid : m.hyperlinkSources) {
    const Node* n = m.Get(uid);
    pugi::xml_node out = root.append_child("HyperlinkSource");
    out.append_attribute("uid") = uid.Get();
    out.append_attribute("name") = Escape(n->name).c_str();
    const bool text = n->cls == kHyperlinkTextSourceBoss;
    out.append_attribute(text ? "story" : "item") = n->linkTarget.Get();
    if (text) {
      out.append_attribute("start") = n->rangeStart;
      out.append_attribute("length") = n->rangeLength;
      if (n->characterStyle != kInvalidUID) out.append_attribute("characterStyle") = n->characterStyle.Get();
    }
    options(out, *n);
  }
  for (UID uid : m.hyperlinkDestinations) {
    const Node* n = m.Get(uid);
    pugi::xml_node out = root.append_child("HyperlinkDestination");
    out.append_attribute("uid") = uid.Get();
    out.append_attribute("name") = Escape(n->name).c_str();
    out.append_attribute("url") = Escape(n->uri).c_str();
    options(out, *n);
  }
  for (UID uid : m.hyperlinks) {
    const Node* n = m.Get(uid);
    pugi::xml_node out = root.append_child("Hyperlink");
    out.append_attribute("uid") = uid.Get();
    out.append_attribute("name") = Escape(n->name).c_str();
    out.append_attribute("source") = n->linkTarget.Get();
    out.append_attribute("destination") = n->linkDestination.Get();
    options(out, *n);
  }
}

bool WriteDocumentFile(const OpenDocument& doc, const std::string& path, std::string* error) {
  const Model& m = *doc.model;
  if (!m.nodes.empty() && m.nodes.rbegin()->first.Get() > kMaxFileUID) {
    if (error)
      *error = "cannot write " + path + ": UID " + std::to_string(m.nodes.rbegin()->first.Get()) +
               " is beyond the largest a document file holds (" + std::to_string(kMaxFileUID) + ")";
    return false;
  }
  tNonFiniteWritten = false;
  pugi::xml_document xml;
  pugi::xml_node root = xml.append_child("HostDocument");
  root.append_attribute("version") = 1;
  root.append_attribute("document") = m.root.Get();
  root.append_attribute("workspace") = m.workspace.Get();
  root.append_attribute("pageWidth") = Num(m.pageWidth).c_str();
  root.append_attribute("pageHeight") = Num(m.pageHeight).c_str();
  root.append_attribute("margins") = Rect(m.margins).c_str();
  root.append_attribute("pagesPerSpread") = m.pagesPerSpread;
  if (m.facingPages) root.append_attribute("facingPages") = true;
  if (m.binding != 0) root.append_attribute("binding") = m.binding;
  if (m.bookStartNumber != 1) root.append_attribute("bookStart") = m.bookStartNumber;
  if (m.bleed != PMRect(0, 0, 0, 0)) root.append_attribute("bleed") = Rect(m.bleed).c_str();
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
      if (s->hasTransition) {
        out.append_attribute("transition") = s->transitionType.Get();
        out.append_attribute("transitionDirection") = s->transitionDirection;
        out.append_attribute("transitionSpeed") = s->transitionSpeed;
      }
      for (UID page : s->pages) {
        const Node* p = m.Get(page);
        pugi::xml_node po = out.append_child("Page");
        po.append_attribute("uid") = page.Get();
        po.append_attribute("bounds") = Rect(p->bounds).c_str();
        if (p->master != kInvalidUID) po.append_attribute("master") = p->master.Get();
        if (p->pageMargins != m.margins) po.append_attribute("margins") = Rect(p->pageMargins).c_str();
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
    if (section.continues) out.append_attribute("continues") = true;
  }
  for (const Guide& guide : m.guides) {
    pugi::xml_node out = root.append_child("Guide");
    out.append_attribute("layer") = guide.spreadLayer.Get();
    out.append_attribute("page") = guide.page.Get();
    out.append_attribute("horizontal") = guide.horizontal;
    out.append_attribute("position") = Num(guide.position).c_str();
    out.append_attribute("values") =
        (std::to_string(guide.value1) + " " + Num(guide.value2) + " " + std::to_string(guide.value3) + " " +
         std::to_string(guide.value4)).c_str();
  }
  for (UID uid : m.stories) WriteStory(m, root, uid);
  for (UID uid : m.links) {
    const Node* l = m.Get(uid);
    // An imported image placed nowhere is not part of the document.
    const Node* image = m.Get(l->image);
    if (!image || image->parent == kInvalidUID) continue;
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
  for (UID uid : m.strokeStyles) {
    const Node* s = m.Get(uid);
    pugi::xml_node out = root.append_child("StrokeStyle");
    out.append_attribute("uid") = uid.Get();
    out.append_attribute("name") = Escape(s->name).c_str();
    out.append_attribute("type") = s->strokeType.Get();
  }
  for (UID uid : m.objectStyles) {
    pugi::xml_node out = root.append_child("ObjectStyle");
    out.append_attribute("uid") = uid.Get();
    out.append_attribute("name") = Escape(m.Get(uid)->name).c_str();
  }
  WriteTextResources(m, root);
  for (UID uid : m.tocStyles) {
    const Node* t = m.Get(uid);
    pugi::xml_node out = root.append_child("TOCStyle");
    out.append_attribute("uid") = uid.Get();
    out.append_attribute("name") = Escape(t->name).c_str();
    if (t->tocBookDocuments) out.append_attribute("bookDocuments") = true;
    for (const std::u16string& style : t->tocEntryStyles)
      out.append_child("Entry").append_attribute("style") = Escape(style).c_str();
  }
  WriteHyperlinks(m, root);
  if (m.xmlRoot != kInvalidUID) {
    pugi::xml_node out = root.append_child("XMLStructure");
    out.append_attribute("story") = m.xmlStory.Get();
    WriteXML(m, out, m.xmlRoot);
  }
  if (tNonFiniteWritten) {
    if (error) *error = "cannot write " + path + ": the document holds a number that is not finite";
    return false;
  }
  if (!xml.save_file(path.c_str(), "  ", pugi::format_default, pugi::encoding_utf8)) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

// ---- Reading ----------------------------------------------------------------------------------
//
// The reader takes any file: hand-written and damaged ones included. Whatever it cannot take as
// written (a number that is no number or lies outside its range, a UID beyond the largest, nesting
// deeper than the stack allows, a run outside its story, references that do not fit) refuses the
// whole file with the first reason found; the caller then closes the half-built document.

namespace {

constexpr int64_t kInt32Max = 2147483647;
constexpr double kMaxDouble = std::numeric_limits<double>::max();
constexpr int64_t kInt32Min = -kInt32Max - 1;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The numbers of a text separated by white space, each within lo .. hi; false when a word is no
// number (in the C locale's decimal form), is not finite or lies outside the range.
template <class T>
bool ParseNumbers(const char* text, T lo, T hi, std::vector<T>* out) {
  const char* p = text;
  const char* const end = text + std::strlen(text);
  for (;;) {
    while (p < end && IsSpace(*p)) ++p;
    if (p == end) return true;
    const char* const word = p;
    while (p < end && !IsSpace(*p)) ++p;
    T value{};
    const std::from_chars_result parsed = std::from_chars(word, p, value);
    if (parsed.ec != std::errc() || parsed.ptr != p) return false;
    if constexpr (std::is_floating_point_v<T>) {
      if (!std::isfinite(value)) return false;
    }
    if (value < lo || value > hi) return false;
    out->push_back(value);
  }
}

// An attribute's text as a reason quotes it: at most 40 bytes.
std::string Quote(const pugi::xml_attribute& a) {
  std::string text = a.value();
  if (text.size() > 40) text = text.substr(0, 40) + "...";
  return std::string(a.name()) + "=\"" + text + "\"";
}

std::string RealText(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

struct Reader {
  std::map<UID, std::pair<ClassID, std::unique_ptr<Node>>> made;
  std::string problem;  // the first reason to refuse the file; empty while it is accepted

  bool ok() const { return problem.empty(); }
  void Refuse(const std::string& why) {
    if (problem.empty()) problem = why;
  }

  // The element as a reason names it: its name and, when it has one, its uid.
  static std::string Where(const pugi::xml_node& xml) {
    std::string where = std::string("<") + xml.name();
    if (pugi::xml_attribute uid = xml.attribute("uid")) where += " " + Quote(uid);
    return where + ">";
  }

  // A whole-number attribute within lo .. hi; the fallback when the attribute is absent or refused.
  int64_t Int(const pugi::xml_node& xml, const char* name, int64_t lo, int64_t hi, int64_t fallback,
              const char* what = "a whole number") {
    const pugi::xml_attribute a = xml.attribute(name);
    if (!a) return fallback;
    std::vector<int64_t> v;
    if (!ParseNumbers<int64_t>(a.value(), lo, hi, &v) || v.size() != 1) {
      Refuse(Where(xml) + ": " + Quote(a) + " is not " + what + " from " + std::to_string(lo) + " to " +
             std::to_string(hi));
      return fallback;
    }
    return v[0];
  }
  int32 Int32(const pugi::xml_node& xml, const char* name, int64_t lo, int32 fallback) {
    return static_cast<int32>(Int(xml, name, lo, kInt32Max, fallback));
  }
  // A reference to another object: a UID, or 0 (and absent) for none.
  UID Ref(const pugi::xml_node& xml, const char* name, int64_t fallback = 0) {
    return UID(static_cast<uint32>(Int(xml, name, 0, kMaxFileUID, fallback, "a UID")));
  }
  // The object's own UID; kInvalidUID (refused) when it is absent.
  UID Id(const pugi::xml_node& xml) {
    if (!xml.attribute("uid")) {
      Refuse(Where(xml) + ": no uid");
      return kInvalidUID;
    }
    return UID(static_cast<uint32>(Int(xml, "uid", 1, kMaxFileUID, 0, "a UID")));
  }
  std::vector<UID> UIDs(const pugi::xml_node& xml, const char* name) {
    const pugi::xml_attribute a = xml.attribute(name);
    std::vector<int64_t> v;
    if (!ParseNumbers<int64_t>(a.value(), 1, kMaxFileUID, &v)) {
      Refuse(Where(xml) + ": " + Quote(a) + " is not a list of UIDs from 1 to " + std::to_string(kMaxFileUID));
      return {};
    }
    std::vector<UID> result;
    for (int64_t uid : v) result.push_back(UID(static_cast<uint32>(uid)));
    return result;
  }

  // An animation's trigger codes, each from 0 to kMaxTriggerCode; none when absent or refused.
  std::vector<int32> Triggers(const pugi::xml_node& xml) {
    const pugi::xml_attribute a = xml.attribute("triggers");
    std::vector<int64_t> v;
    if (a && !ParseNumbers<int64_t>(a.value(), 0, kMaxTriggerCode, &v)) {
      Refuse(Where(xml) + ": " + Quote(a) + " is not a list of trigger codes from 0 to " +
             std::to_string(kMaxTriggerCode));
      return {};
    }
    return std::vector<int32>(v.begin(), v.end());
  }

  // count finite real numbers (any number of them when count is 0), within lo .. hi when given;
  // the fallback's numbers when the attribute is absent or refused.
  std::vector<double> Reals(const pugi::xml_node& xml, const char* name, size_t count, const char* fallback,
                            double lo = -kMaxDouble, double hi = kMaxDouble) {
    const pugi::xml_attribute a = xml.attribute(name);
    std::vector<double> v;
    if (a && ParseNumbers<double>(a.value(), lo, hi, &v) && (count == 0 || v.size() == count)) return v;
    if (a)
      Refuse(Where(xml) + ": " + Quote(a) + " is not " +
             (count == 0   ? std::string("a list of finite numbers")
              : count == 1 ? std::string("a finite number")
                           : std::to_string(count) + " finite numbers") +
             (lo == -kMaxDouble && hi == kMaxDouble ? "" : " from " + RealText(lo) + " to " + RealText(hi)));
    v.clear();
    ParseNumbers<double>(fallback, -kMaxDouble, kMaxDouble, &v);
    if (count != 0 && v.size() != count) v.assign(count, 0.0);  // a fallback taken from a refused attribute
    return v;
  }
  double Real(const pugi::xml_node& xml, const char* name, const char* fallback, double lo = -kMaxDouble,
              double hi = kMaxDouble) {
    return Reals(xml, name, 1, fallback, lo, hi)[0];
  }
  PMRect Rect(const pugi::xml_node& xml, const char* name, const char* fallback = "0 0 0 0") {
    const std::vector<double> v = Reals(xml, name, 4, fallback);
    return PMRect(v[0], v[1], v[2], v[3]);
  }
  PMMatrix Matrix(const pugi::xml_node& xml, const char* name) {
    const std::vector<double> v = Reals(xml, name, 6, "1 0 0 1 0 0");
    return PMMatrix(v[0], v[1], v[2], v[3], v[4], v[5]);
  }
  PMPoint Point(const pugi::xml_node& xml, const char* name, const char* fallback = "0 0") {
    const std::vector<double> v = Reals(xml, name, 2, fallback);
    return PMPoint(v[0], v[1]);
  }

  Node* Make(UID uid, ClassID cls, NodeKind kind) {
    if (uid == kInvalidUID) return nullptr;  // refused already
    if (made.count(uid)) {
      Refuse("UID " + std::to_string(uid.Get()) + " is used twice");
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

  // A page item and its children, at depth levels below its spread layer or story (1: directly).
  UID Item(const pugi::xml_node& xml, UID parent, int depth) {
    if (depth > kMaxNesting) {
      Refuse("page items nested deeper than " + std::to_string(kMaxNesting) + " levels");
      return kInvalidUID;
    }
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
      Refuse(Where(xml) + ": unknown kind \"" + kind + "\"");
      return kInvalidUID;
    }
    const UID uid = Id(xml);
    Node* n = Make(uid, cls, nk);
    if (!n) return kInvalidUID;
    n->parent = parent;
    n->matrix = Matrix(xml, "matrix");
    n->masterItem = Ref(xml, "masterItem");
    const std::string shape = xml.attribute("shape").as_string("rectangle");
    n->shape = shape == "ellipse" ? ShapeKind::kEllipse
               : shape == "line" ? ShapeKind::kLine
               : shape == "polygon" ? ShapeKind::kPolygon
               : shape == "path" ? ShapeKind::kPath
                                 : ShapeKind::kRectangle;
    const std::string frame = xml.attribute("frame").as_string("none");
    n->frame = frame == "graphic" ? FrameKind::kGraphic : frame == "text" ? FrameKind::kText : FrameKind::kNone;
    n->closed = xml.attribute("closed").as_bool(true);
    n->story = Ref(xml, "story");
    n->columns = Int32(xml, "columns", 1, 1);
    n->gutter = Real(xml, "gutter", "12");
    n->insets = Rect(xml, "insets");
    n->capacityOverride = Int32(xml, "capacity", 0, -1);
    n->balanceColumns = xml.attribute("balance").as_bool();
    n->verticalJustification = Int32(xml, "vjust", kInt32Min, 0);
    n->bounds = Rect(xml, "bounds");
    n->file = Unescape(xml.attribute("file").as_string());
    n->link = Ref(xml, "link");
    n->fill = Unescape(xml.attribute("fill").as_string());
    n->stroke = Unescape(xml.attribute("stroke").as_string());
    n->strokeWeight = Real(xml, "strokeWeight", "1");
    n->opacity = Real(xml, "opacity", "100");
    n->lock1 = xml.attribute("lock").as_bool();
    n->lock2 = xml.attribute("lock2").as_bool();
    n->positionLock = xml.attribute("positionLock").as_bool();
    GraphicAttributes(xml, n);
    for (pugi::xml_node p : xml.children("Point")) n->path.push_back(PathPointOf(p));
    if (pugi::xml_node an = xml.child("Animation")) {
      Animation& a = n->animation;
      a.preset = Unescape(an.attribute("preset").as_string());
      if (a.preset.empty()) Refuse(Where(an) + ": no preset");
      a.duration = Real(an, "duration", "1", 0, kMaxAnimationDuration);
      a.hideAfter = an.attribute("hideAfter").as_bool();
      a.hideUntil = an.attribute("hideUntil").as_bool();
      a.plays = Int32(an, "plays", 1, 1);
      a.loop = an.attribute("loop").as_bool();
      a.ease = static_cast<int32>(Int(an, "ease", 0, 3, 0));
      a.mode = static_cast<int32>(Int(an, "mode", 0, 2, 0));
      a.triggers = Triggers(an);
      a.onPageLoad = an.attribute("onPageLoad").as_bool();
      a.onPageClick = an.attribute("onPageClick").as_bool();
      for (pugi::xml_node p : an.children("Point")) a.path.push_back(PathPointOf(p));
      for (pugi::xml_node k : an.children("KeyFrame")) {
        const int64_t property = Int(k, "property", 0, Animation::kKeyFrameProperties - 1, -1);
        if (property < 0) {
          if (!k.attribute("property")) Refuse(Where(k) + ": no property");
          continue;
        }
        a.keyFrames[property].push_back({Int32(k, "frame", 0, 0), Real(k, "value", "0")});
      }
    }
    const std::string form = xml.attribute("form").as_string();
    if (!form.empty()) {
      if (nk != NodeKind::kGroup || (form != "button" && form != "states")) Refuse(Where(xml) + ": form=\"" + form + "\" on no group");
      n->cls = form == "button" ? kPushButtonItemBoss : kMultiStateObjectItemBoss;
      made[uid].first = n->cls;
    }
    for (pugi::xml_node st : xml.children("State")) n->stateNames.push_back(Unescape(st.attribute("name").as_string()));
    Tags(xml, n);
    std::vector<UID> children;
    for (pugi::xml_node c : xml.children("Item")) {
      children.push_back(Item(c, uid, depth + 1));
      if (!ok()) return kInvalidUID;  // no deeper once refused: a refused file may nest without end
    }
    made[uid].second->children = children;
    if (made[uid].first == kMultiStateObjectItemBoss ? children.size() != made[uid].second->stateNames.size()
                                                      : !made[uid].second->stateNames.empty())
      Refuse(Where(xml) + ": a name for each state of a multi-state object, and for nothing else");
    return uid;
  }

  PathPoint PathPointOf(const pugi::xml_node& p) {
    PathPoint pt;
    pt.type = static_cast<PathPoint::Type>(Int(p, "type", PathPoint::kLine, PathPoint::kCorner, PathPoint::kLine));
    pt.anchor = Point(p, "anchor");
    pt.left = Point(p, "left", p.attribute("anchor").as_string("0 0"));
    pt.right = Point(p, "right", p.attribute("anchor").as_string("0 0"));
    return pt;
  }

  // A class id attribute that the check accepts; kInvalidClass when absent or refused.
  template <class Check>
  ClassID ClassOf(const pugi::xml_node& xml, const char* name, Check accepts, const char* what) {
    if (!xml.attribute(name)) return kInvalidClass;
    const ClassID cls(static_cast<uint32>(Int(xml, name, 0, 4294967295LL, 0)));
    if (!ok()) return kInvalidClass;
    if (!accepts(cls)) {
      Refuse(Where(xml) + ": " + Quote(xml.attribute(name)) + " is not " + what);
      return kInvalidClass;
    }
    return cls;
  }

  // The graphic attributes and the wrap record of a page item, each within the range its
  // command takes.
  void GraphicAttributes(const pugi::xml_node& xml, Node* n) {
    n->fillColor = Ref(xml, "fillColor");
    n->strokeColor = Ref(xml, "strokeColor");
    if ((n->fillColor != kInvalidUID && !n->fill.empty()) || (n->strokeColor != kInvalidUID && !n->stroke.empty()))
      Refuse(Where(xml) + ": a swatch name and an unnamed colour for one colour");
    n->fillTint = Real(xml, "fillTint", "100", 0, 100);
    n->strokeTint = Real(xml, "strokeTint", "100", 0, 100);
    n->strokeStyle = Ref(xml, "strokeStyle");
    n->lineCap = static_cast<int32>(Int(xml, "lineCap", 0, 2, 0));
    n->lineJoin = static_cast<int32>(Int(xml, "lineJoin", 0, 2, 0));
    n->miterLimit = Real(xml, "miterLimit", "4", 0, kMaxMiterLimit);
    n->strokeAlignment = static_cast<int32>(Int(xml, "strokeAlignment", 0, 2, 0));
    n->lineEndStart = ClassOf(xml, "lineStart", IsArrowheadClass, "an arrowhead class");
    n->lineEndEnd = ClassOf(xml, "lineEnd", IsArrowheadClass, "an arrowhead class");
    n->blendMode = static_cast<int32>(Int(xml, "blendMode", 0, kMaxBlendMode, 0));
    if (const pugi::xml_attribute a = xml.attribute("corners")) {
      std::vector<int64_t> v;
      if (!ParseNumbers<int64_t>(a.value(), 0, 4294967295LL, &v) || v.size() != 4 ||
          !std::all_of(v.begin(), v.end(), [](int64_t c) { return IsCornerClass(ClassID(static_cast<uint32>(c))); }))
        Refuse(Where(xml) + ": " + Quote(a) + " is not 4 corner classes");
      else
        for (size_t i = 0; i < 4; ++i) n->cornerShape[i] = ClassID(static_cast<uint32>(v[i]));
    }
    const std::vector<double> radii = Reals(xml, "cornerRadii", 4, "0 0 0 0", 0, kMaxCornerRadius);
    for (size_t i = 0; i < 4; ++i) n->cornerRadius[i] = radii[i];
    n->objectStyle = Ref(xml, "objectStyle");
    n->manualPositioningPrevented = xml.attribute("noManualPositioning").as_bool();
    if (xml.attribute("anchoring")) {
      const std::vector<double> v = Reals(xml, "anchoring", 13, "2 0 1 4 0 2 0 0 0 0 0 0 0", -1e9, 1e9);
      for (size_t i = 0; i < 10; ++i)
        if (v[i] != std::floor(v[i])) Refuse(Where(xml) + ": the anchoring's first ten settings are whole numbers");
      AnchoredObjectSettings& a = n->anchoring;
      n->anchored = true;
      a.anchorPointHorizontal = static_cast<int32>(v[0]);
      a.anchorPointVertical = static_cast<int32>(v[1]);
      a.horizontalReference = static_cast<int32>(v[2]);
      a.verticalReference = static_cast<int32>(v[3]);
      a.further = static_cast<int32>(v[4]);
      a.horizontalAlignment = static_cast<int32>(v[5]);
      a.objectPointVertical = static_cast<int32>(v[6]);
      a.keepWithinBoundaries = v[7] != 0 ? kTrue : kFalse;
      a.position = static_cast<int32>(v[8]);
      a.relativeToSpine = v[9] != 0 ? kTrue : kFalse;
      a.xOffset = v[10];
      a.yOffset = v[11];
      a.spaceBefore = v[12];
    }
    if (pugi::xml_node w = xml.child("Wrap")) {
      n->wrap.mode = static_cast<int32>(Int(w, "mode", 0, kMaxWrapMode, 0));
      n->wrap.invert = w.attribute("invert").as_bool();
      const std::vector<double> offsets = Reals(w, "offsets", 4, "0 0 0 0", -kMaxWrapOffset, kMaxWrapOffset);
      for (size_t i = 0; i < 4; ++i) n->wrap.offsets[i] = offsets[i];
      n->wrap.ignore = w.attribute("ignore").as_bool();
      n->wrap.side = static_cast<int32>(Int(w, "side", 0, kMaxWrapSide, 0));
      n->wrap.contour = static_cast<int32>(Int(w, "contour", -1, kMaxWrapContour, -1));
    }
    if (pugi::xml_node f = xml.child("Fitting")) {
      n->fittingSet = true;
      n->fitReference = static_cast<int32>(Int(f, "reference", 0, 8, 0));
      const std::vector<double> crop = Reals(f, "crop", 4, "0 0 0 0", -kMaxCropAmount, kMaxCropAmount);
      n->fitCrop = PMRect(crop[0], crop[1], crop[2], crop[3]);
      n->fitCode = static_cast<int32>(Int(f, "fit", 0, 3, 0));
      n->fitFlag = f.attribute("flag").as_bool();
    }
  }

  // An XML element and its children, at depth levels below the structure (1: the root element).
  UID XML(const pugi::xml_node& xml, UID parent, int depth) {
    if (depth > kMaxNesting) {
      Refuse("XML elements nested deeper than " + std::to_string(kMaxNesting) + " levels");
      return kInvalidUID;
    }
    const UID uid = Id(xml);
    Node* e = Make(uid, kXMLElementBoss, NodeKind::kXMLElement);
    if (!e) return kInvalidUID;
    e->parent = parent;
    e->tag = Unescape(xml.attribute("tag").as_string());
    e->textStart = Int32(xml, "start", 0, 0);  // checked against the backing story by SegmentXML
    e->textEnd = Int32(xml, "end", 0, 0);
    for (pugi::xml_node a : xml.children("Attr"))
      e->attrs.push_back({Unescape(a.attribute("name").as_string()), Unescape(a.attribute("value").as_string())});
    std::vector<UID> children;
    for (pugi::xml_node c : xml.children("Element")) {
      children.push_back(XML(c, uid, depth + 1));
      if (!ok()) return kInvalidUID;
    }
    made[uid].second->children = children;
    return uid;
  }

  // Tables in table cells at most this deep: reading recurses once per level.
  static constexpr int kMaxTableDepth = 16;
  int tableDepth = 0;

  // A table on an anchor character of the story: its grid, attributes and cells, each cell's
  // text a story of its own.
  UID Table(const pugi::xml_node& xml, UID story, Model& m) {
    const UID uid = Id(xml);
    if (++tableDepth > kMaxTableDepth) {
      Refuse(Where(xml) + ": tables nested more than " + std::to_string(kMaxTableDepth) + " deep in cells");
      return kInvalidUID;
    }
    Node* n = Make(uid, kTableBoss, NodeKind::kTable);
    if (!n) return kInvalidUID;
    n->parent = story;
    auto t = std::make_shared<TableData>();
    t->rows = Int32(xml, "rows", 1, 1);
    t->columns = Int32(xml, "columns", 1, 1);
    t->headerRows = Int32(xml, "header", 0, 0);
    t->footerRows = Int32(xml, "footer", 0, 0);
    t->style = Ref(xml, "style");
    const int64_t cells = static_cast<int64_t>(t->rows) * t->columns;
    if (t->rows > 10000 || t->columns > 10000 || t->headerRows + static_cast<int64_t>(t->footerRows) >= t->rows)
      Refuse(Where(xml) + ": a table has 1 to 10000 rows and columns and a body row");
    if (!ok()) return kInvalidUID;
    t->columnWidths = Reals(xml, "widths", static_cast<size_t>(t->columns), "", 0, 1e6);
    auto attributes = [&](const pugi::xml_node& from, std::map<uint32, std::u16string>& into) {
      for (pugi::xml_node a : from.children("Attr"))
        into[static_cast<uint32>(Int(a, "id", 0, 4294967295LL, 0))] = Unescape(a.attribute("value").as_string());
    };
    attributes(xml, t->tableAttributes);
    t->rowAttributes.assign(static_cast<size_t>(t->rows), {});
    for (pugi::xml_node row : xml.children("Row"))
      attributes(row, t->rowAttributes[static_cast<size_t>(Int(row, "index", 0, t->rows - 1, 0))]);
    std::vector<UID> children;
    for (pugi::xml_node c : xml.children("Cell")) {
      TableCell cell;
      cell.style = Ref(c, "style");
      cell.rowSpan = Int32(c, "rowSpan", 0, 1);
      cell.columnSpan = Int32(c, "columnSpan", 0, 1);
      pugi::xml_node st = c.child("Story");
      cell.story = st ? Story(st, m, false) : kInvalidUID;
      if (!ok()) return kInvalidUID;
      if (cell.story == kInvalidUID) {
        Refuse(Where(c) + ": a <Cell> holds its <Story>");
        return kInvalidUID;
      }
      made[cell.story].second->parent = uid;
      children.push_back(cell.story);
      t->cells.push_back(cell);
    }
    // The cells fill the grid row by row; each position is covered by exactly one cell.
    bool fits = static_cast<int64_t>(t->cells.size()) == cells;
    std::vector<int> covered(fits ? static_cast<size_t>(cells) : 0, 0);
    for (int64_t i = 0; fits && i < cells; ++i) {
      const TableCell& cell = t->cells[static_cast<size_t>(i)];
      const int64_t r = i / t->columns, c = i % t->columns;
      if ((cell.rowSpan == 0) != (cell.columnSpan == 0) || r + cell.rowSpan > t->rows || c + cell.columnSpan > t->columns)
        fits = false;
      for (int64_t dr = 0; fits && dr < cell.rowSpan; ++dr)
        for (int64_t dc = 0; dc < cell.columnSpan; ++dc) ++covered[static_cast<size_t>((r + dr) * t->columns + c + dc)];
    }
    if (!fits || std::any_of(covered.begin(), covered.end(), [](int count) { return count != 1; }))
      Refuse(Where(xml) + ": its cells do not cover the " + std::to_string(t->rows) + " x " + std::to_string(t->columns) +
             " grid once each");
    made[uid].second->children = children;
    made[uid].second->table = t;
    --tableDepth;
    return uid;
  }

  UID Story(const pugi::xml_node& st, Model& m, bool listed = true) {
    const UID story = Id(st);
    Node* s = Make(story, kTextStoryBoss, NodeKind::kStory);
    if (!s) return kInvalidUID;
    s->parent = m.root;
    s->xmlStory = st.attribute("xml").as_bool();
    s->storyLock1 = st.attribute("lock").as_bool();
    s->storyLock2 = st.attribute("lock2").as_bool();
    s->tocStyle = Ref(st, "toc");
    s->text = Unescape(st.attribute("text").as_string());
    // Positions in a story are int32 everywhere, its end-of-story character included.
    const int64_t length = static_cast<int64_t>(s->text.size());
    if (length >= kInt32Max) {
      Refuse(Where(st) + ": text of " + std::to_string(length) + " characters is longer than a story holds");
      return kInvalidUID;
    }
    s->text.push_back(kEndOfStory);
    s->chars.assign(s->text.size(), CharInfo());
    s->styles = {u""};
    s->attrSets = {{}};
    // A run lies within the text as written: the end-of-story character is not written, nor
    // covered by a run.
    auto range = [&](const pugi::xml_node& run, auto apply) {
      const int64_t start = Int(run, "start", 0, kInt32Max, 0), count = Int(run, "length", 0, kInt32Max, 0);
      if (start + count > length) {
        Refuse(Where(st) + ": <" + run.name() + " start=\"" + std::to_string(start) + "\" length=\"" +
               std::to_string(count) + "\"> lies beyond the story's " + std::to_string(length) + " characters");
        return;
      }
      for (int64_t i = start; i < start + count; ++i) apply(s->chars[static_cast<size_t>(i)]);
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
      for (pugi::xml_node a : run.children("Attr"))
        set[static_cast<uint32>(Int(a, "id", 0, 4294967295LL, 0))] = Unescape(a.attribute("value").as_string());
      s->attrSets.push_back(set);
      const int32 index = static_cast<int32>(s->attrSets.size() - 1);
      range(run, [&](CharInfo& c) { c.attrs = index; });
    }
    for (pugi::xml_node anchor : st.children("Anchor")) {
      const int64_t position = Int(anchor, "position", 0, kInt32Max, -1);
      pugi::xml_node item = anchor.child("Item");
      UID uid = item ? Item(item, story, 1) : kInvalidUID;
      if (pugi::xml_node table = anchor.child("Table"); table && !item) uid = Table(table, story, m);
      if (pugi::xml_node instance = anchor.child("VariableInstance"); instance && !item) {
        uid = Id(instance);
        if (Node* n = Make(uid, kTextVariableInstanceBoss, NodeKind::kVariableInstance)) {
          n->parent = story;
          n->linkTarget = Ref(instance, "variable");
        }
      }
      if (!ok()) return kInvalidUID;
      if (uid == kInvalidUID || position < 0 || position > length) {
        Refuse(Where(st) + ": an <Anchor> needs an <Item> and a position within the story's " +
               std::to_string(length) + " characters");
        return kInvalidUID;
      }
      made[story].second->chars[static_cast<size_t>(position)].anchor = uid.Get();
    }
    made[story].second->frames = UIDs(st, "frames");
    if (listed) m.stories.push_back(story);
    return story;
  }
};

// Reads the parsed file into the empty document; name is how reasons name the file.
bool ReadDocument(OpenDocument& doc, const pugi::xml_document& xml, const std::string& name, std::string* error) {
  pugi::xml_node root = xml.child("HostDocument");
  if (!root || root.attribute("version").as_int() != 1) {
    if (error) *error = "not a document file: " + name;
    return false;
  }
  Model& m = *doc.model;
  Reader r;
  auto refused = [&]() {
    if (error) *error = "refused document file " + name + ": " + r.problem;
    return false;
  };
  m.pageWidth = r.Real(root, "pageWidth", "612", 1e-3, kMaxPageSize);
  m.pageHeight = r.Real(root, "pageHeight", "792", 1e-3, kMaxPageSize);
  m.margins = r.Rect(root, "margins", "36 36 36 36");
  m.pagesPerSpread = r.Int32(root, "pagesPerSpread", 1, 1);
  m.bookStartNumber = r.Int32(root, "bookStart", kInt32Min, 1);
  m.facingPages = root.attribute("facingPages").as_bool(false);
  m.binding = static_cast<int32>(r.Int(root, "binding", 0, 1, 0));
  const std::vector<double> bleed = r.Reals(root, "bleed", 4, "0 0 0 0", 0, kMaxPageSize);
  m.bleed = PMRect(bleed[0], bleed[1], bleed[2], bleed[3]);
  m.activeLayer = r.Ref(root, "activeLayer");
  m.root = r.Ref(root, "document", 1);
  if (m.root == kInvalidUID) r.Refuse("<HostDocument>: document=\"0\" is not a UID");
  m.DB()->SetRootUID(m.root);
  if (Node* d = r.Make(m.root, kDocBoss, NodeKind::kDocument)) r.Tags(root, d);
  m.workspace = r.Ref(root, "workspace", 2);
  if (m.workspace == kInvalidUID) r.Refuse("<HostDocument>: workspace=\"0\" is not a UID");
  r.Make(m.workspace, kDocWorkspaceBoss, NodeKind::kWorkspace);
  for (pugi::xml_node l : root.children("Layer")) {
    const UID uid = r.Id(l);
    Node* n = r.Make(uid, kDocumentLayerBoss, NodeKind::kDocLayer);
    if (!n) break;
    n->parent = m.root;
    n->name = Unescape(l.attribute("name").as_string());
    n->visible = l.attribute("visible").as_bool(true);
    n->locked = l.attribute("locked").as_bool(false);
    n->printable = l.attribute("printable").as_bool(true);
    m.layers.push_back(uid);
  }
  for (pugi::xml_node s : root.children()) {
    if (!r.ok()) break;
    const std::string name = s.name();
    if (name != "Spread" && name != "MasterSpread") continue;
    const bool master = name == "MasterSpread";
    const UID spread = r.Id(s);
    Node* n = r.Make(spread, master ? kMasterSpreadBoss : kSpreadBoss, master ? NodeKind::kMasterSpread : NodeKind::kSpread);
    if (!n) break;
    n->parent = m.root;
    n->prefix = Unescape(s.attribute("prefix").as_string());
    n->name = Unescape(s.attribute("name").as_string());
    if (s.attribute("transition") && !master) {
      n->hasTransition = true;
      n->transitionType = ClassID(static_cast<uint32>(r.Int(s, "transition", 0, 0xFFFFFFFFLL, 0)));
      if (!IsTransitionType(n->transitionType)) r.Refuse(Reader::Where(s) + ": no page transition type");
      n->transitionDirection = static_cast<int32>(r.Int(s, "transitionDirection", 0, 16, 0));
      n->transitionSpeed = static_cast<int32>(r.Int(s, "transitionSpeed", 0, 1000, 0));
    }
    (master ? m.masters : m.spreads).push_back(spread);
    std::vector<UID> pages, layers;
    for (pugi::xml_node p : s.children("Page")) {
      const UID uid = r.Id(p);
      Node* page = r.Make(uid, master ? kMasterPageBoss : kPageBoss, NodeKind::kPage);
      if (!page) break;
      page->parent = spread;
      page->bounds = r.Rect(p, "bounds");
      // Only the size counts: the pages of a spread are laid out again.
      if (!(page->bounds.Width() <= kMaxPageSize && page->bounds.Height() <= kMaxPageSize))
        r.Refuse(Reader::Where(p) + ": a page larger than " + RealText(kMaxPageSize) + " points");
      if (page->bounds.Width() <= 0 || page->bounds.Height() <= 0) page->bounds = PMRect(0, 0, m.pageWidth, m.pageHeight);
      page->master = r.Ref(p, "master");
      const std::vector<double> margins = r.Reals(p, "margins", 4, Rect(m.margins).c_str(), 0, kMaxPageSize);
      page->pageMargins = PMRect(margins[0], margins[1], margins[2], margins[3]);
      r.Tags(p, page);
      pages.push_back(uid);
    }
    for (pugi::xml_node sl : s.children("SpreadLayer")) {
      const UID sluid = r.Id(sl);
      Node* layer = r.Make(sluid, kSpreadLayerBoss, NodeKind::kSpreadLayer);
      if (!layer) break;
      layer->parent = spread;
      layer->docLayer = r.Ref(sl, "layer");
      std::vector<UID> items;
      for (pugi::xml_node item : sl.children("Item")) {
        items.push_back(r.Item(item, sluid, 1));
        if (!r.ok()) break;
      }
      r.made[sluid].second->children = items;
      layers.push_back(sluid);
    }
    r.made[spread].second->pages = pages;
    ++m.pagesVersion;
    r.made[spread].second->children = layers;
  }
  for (pugi::xml_node sec : root.children("Section"))
    m.sections.push_back({r.Ref(sec, "page"), r.Int32(sec, "start", kInt32Min, 1),
                          Unescape(sec.attribute("prefix").as_string()), sec.attribute("continues").as_bool(false)});
  for (pugi::xml_node g : root.children("Guide")) {
    Guide guide;
    guide.spreadLayer = r.Ref(g, "layer");
    guide.page = r.Ref(g, "page");
    guide.horizontal = g.attribute("horizontal").as_bool(true);
    guide.position = r.Real(g, "position", "0", -kMaxPageSize, kMaxPageSize);
    const std::vector<double> values = r.Reals(g, "values", 4, "0 0 0 0", -kMaxPageSize, kMaxPageSize);
    if (values[0] != std::floor(values[0]) || std::fabs(values[0]) > 32767 || values[2] != std::floor(values[2]) ||
        values[3] != std::floor(values[3]) || std::fabs(values[2]) > 2147483647 || std::fabs(values[3]) > 2147483647)
      r.Refuse(Reader::Where(g) + ": values are not a 16-bit whole number, a number and two 32-bit whole numbers");
    guide.value1 = static_cast<int16>(values[0]);
    guide.value2 = values[1];
    guide.value3 = static_cast<int32>(values[2]);
    guide.value4 = static_cast<int32>(values[3]);
    m.guides.push_back(guide);
  }
  for (pugi::xml_node st : root.children("Story")) {
    if (!r.ok()) break;
    r.Story(st, m);
  }
  for (pugi::xml_node l : root.children("Link")) {
    const UID uid = r.Id(l);
    Node* n = r.Make(uid, kLinkBoss, NodeKind::kLink);
    if (!n) break;
    n->parent = m.root;
    n->image = r.Ref(l, "image");
    n->file = Unescape(l.attribute("file").as_string());
    n->uri = Unescape(l.attribute("uri").as_string());
    n->state = r.Int32(l, "state", kInt32Min, 1);
    m.links.push_back(uid);
  }
  for (pugi::xml_node sw : root.children()) {
    const std::string name = sw.name();
    if (name != "Swatch" && name != "Color") continue;
    const UID uid = r.Id(sw);
    Node* n = r.Make(uid, kSwatchBoss, NodeKind::kSwatch);
    if (!n) break;
    n->parent = m.root;
    n->name = Unescape(sw.attribute("name").as_string());
    n->space = r.Int32(sw, "space", kInt32Min, 0);
    n->components = r.Reals(sw, "components", 0, "");
    (name == "Swatch" ? m.swatches : m.colors).push_back(uid);
  }
  // The names read so far in each list of named resources, so that a second of a name is found in
  // one pass.
  std::map<const std::vector<UID>*, std::unordered_set<std::u16string>> namesRead;
  const auto nameTaken = [&namesRead](const std::vector<UID>& list, const std::u16string& name) {
    return !namesRead[&list].insert(name).second;
  };
  // Stroke styles and object styles: names are unique in each list, as finding by name needs.
  for (pugi::xml_node st : root.children()) {
    const std::string name = st.name();
    if (name != "StrokeStyle" && name != "ObjectStyle") continue;
    const bool stroke = name == "StrokeStyle";
    const UID uid = r.Id(st);
    Node* n = r.Make(uid, stroke ? kStrokeStyleBoss : kObjectStyleBoss,
                     stroke ? NodeKind::kStrokeStyle : NodeKind::kObjectStyle);
    if (!n) break;
    n->parent = m.workspace;
    n->name = Unescape(st.attribute("name").as_string());
    std::vector<UID>& list = stroke ? m.strokeStyles : m.objectStyles;
    if (nameTaken(list, n->name))
      r.Refuse(Reader::Where(st) + ": a second " + name + " named \"" + PMString(n->name).GetUTF8String() + "\"");
    if (stroke) {
      if (!st.attribute("type")) r.Refuse(Reader::Where(st) + ": no type");
      n->strokeType = r.ClassOf(st, "type", IsStrokeTypeClass, "a stroke type class");
    }
    list.push_back(uid);
  }
  for (pugi::xml_node t : root.children("TextResource")) {
    const std::string kind = t.attribute("kind").as_string();
    const ResourceList* list = nullptr;
    for (const ResourceList& l : kResourceLists)
      if (kind == l.kind) list = &l;
    if (!list) {
      r.Refuse(Reader::Where(t) + ": " + Quote(t.attribute("kind")) + " is no kind of text resource");
      break;
    }
    const UID uid = r.Id(t);
    Node* n = r.Make(uid, list->cls, NodeKind::kTextResource);
    if (!n) break;
    n->parent = m.workspace;
    n->name = Unescape(t.attribute("name").as_string());
    n->basedOn = r.Ref(t, "basedOn");
    n->nextStyle = r.Ref(t, "next");
    n->contents = Unescape(t.attribute("contents").as_string());
    n->resourceType = ClassID(static_cast<uint32>(r.Int(t, "type", 0, 4294967295LL, 0)));
    n->missing = list->cls == kFontFamilyBoss && t.attribute("missing").as_bool();
    const bool style = list->cls == kParagraphStyleBoss || list->cls == kCharacterStyleBoss ||
                       list->cls == kTableStyleBoss || list->cls == kCellStyleBoss;
    for (pugi::xml_node a : t.children("Attribute")) {
      if (!style) {
        r.Refuse(Reader::Where(t) + ": a " + kind + " has no attributes");
        break;
      }
      const uint32 cls = static_cast<uint32>(r.Int(a, "class", 0, 4294967295LL, 0, "an attribute class"));
      AttrValue value;
      if (!StyleAttributeKind(cls, &value.kind)) {
        r.Refuse(Reader::Where(a) + ": " + std::to_string(cls) + " is no attribute class of styles");
        break;
      }
      switch (value.kind) {
        case AttrKind::kInt16: value.integer = static_cast<int32>(r.Int(a, "int16", -32768, 32767, 0)); break;
        case AttrKind::kInt32: value.integer = static_cast<int32>(r.Int(a, "int32", -2147483648LL, 2147483647LL, 0)); break;
        case AttrKind::kReal: value.real = r.Real(a, "real", "0"); break;
        case AttrKind::kString: value.text = Unescape(a.attribute("text").as_string()); break;
        case AttrKind::kUID: value.uid = r.Ref(a, "uid"); break;
        case AttrKind::kStrokeType:
          value.type = ClassID(static_cast<uint32>(r.Int(a, "type", 0, 4294967295LL, 0)));
          value.uid = r.Ref(a, "uid");
          break;
        case AttrKind::kTabStops:
          for (pugi::xml_node tab : a.children("Tab"))
            value.tabs.push_back({r.Real(tab, "position", "0"), static_cast<int32>(r.Int(tab, "alignment", -2147483648LL, 2147483647LL, 0)),
                                  static_cast<char16_t>(r.Int(tab, "alignTo", 0, 0xFFFF, u'.')),
                                  Unescape(tab.attribute("leader").as_string())});
          break;
      }
      auto held = std::find_if(n->styleAttributes.begin(), n->styleAttributes.end(),
                               [&](const auto& entry) { return entry.first == cls; });
      if (held != n->styleAttributes.end()) {
        r.Refuse(Reader::Where(a) + ": attribute class " + std::to_string(cls) + " is given twice");
        break;
      }
      n->styleAttributes.emplace_back(cls, value);
    }
    if (nameTaken(m.*(list->list), n->name))
      r.Refuse(Reader::Where(t) + ": a second " + kind + " named \"" + PMString(n->name).GetUTF8String() + "\"");
    (m.*(list->list)).push_back(uid);
  }
  // TOC styles: names are unique, as finding by name needs.
  for (pugi::xml_node t : root.children("TOCStyle")) {
    const UID uid = r.Id(t);
    Node* n = r.Make(uid, kTOCStyleBoss, NodeKind::kTOCStyle);
    if (!n) break;
    n->parent = m.workspace;
    n->name = Unescape(t.attribute("name").as_string());
    n->tocBookDocuments = t.attribute("bookDocuments").as_bool();
    for (pugi::xml_node e : t.children("Entry")) n->tocEntryStyles.push_back(Unescape(e.attribute("style").as_string()));
    if (nameTaken(m.tocStyles, n->name))
      r.Refuse(Reader::Where(t) + ": a second TOCStyle named \"" + PMString(n->name).GetUTF8String() + "\"");
    m.tocStyles.push_back(uid);
  }
  for (pugi::xml_node h : root.children()) {
    const std::string name = h.name();
    const bool source = name == "HyperlinkSource", destination = name == "HyperlinkDestination";
    if (!source && !destination && name != "Hyperlink") continue;
    const bool text = source && h.attribute("story");
    const UID uid = r.Id(h);
    Node* n = r.Make(uid, source ? (text ? kHyperlinkTextSourceBoss : kHyperlinkPageItemSourceBoss)
                                 : destination ? kHyperlinkURLDestinationBoss : kHyperlinkBoss,
                     source ? NodeKind::kHyperlinkSource
                            : destination ? NodeKind::kHyperlinkDestination : NodeKind::kHyperlink);
    if (!n) break;
    n->parent = m.root;
    n->name = Unescape(h.attribute("name").as_string());
    n->uri = Unescape(h.attribute("url").as_string());
    n->linkTarget = r.Ref(h, source ? (text ? "story" : "item") : "source");
    n->linkDestination = r.Ref(h, "destination");
    n->rangeStart = r.Int32(h, "start", 0, 0);
    n->rangeLength = r.Int32(h, "length", 0, 0);
    n->characterStyle = r.Ref(h, "characterStyle");
    std::vector<int64_t> options;
    if (!ParseNumbers<int64_t>(h.attribute("options").value(), kInt32Min, kInt32Max, &options))
      r.Refuse(Reader::Where(h) + ": " + Quote(h.attribute("options")) + " is not a list of whole numbers");
    for (int64_t option : options) n->linkOptions.push_back(static_cast<int32>(option));
    (source ? m.hyperlinkSources : destination ? m.hyperlinkDestinations : m.hyperlinks).push_back(uid);
  }
  if (pugi::xml_node structure = root.child("XMLStructure")) {
    m.xmlStory = r.Ref(structure, "story");
    if (pugi::xml_node e = structure.child("Element"); e && r.ok()) m.xmlRoot = r.XML(e, kInvalidUID, 1);
  }
  // The reader gives a file without an XML structure its story and root element, after the
  // file's objects: they too must stay within the largest UID, or the document could not be
  // saved as it opened.
  const int64_t adds = (m.xmlStory == kInvalidUID ? 1 : 0) + (m.xmlRoot == kInvalidUID ? 1 : 0);
  if (r.ok() && !r.made.empty() && r.made.rbegin()->first.Get() + adds > kMaxFileUID)
    r.Refuse("no UID up to " + std::to_string(kMaxFileUID) + " is left for the XML structure the file lacks");
  if (!r.ok()) return refused();
  // The objects are made in UID order, so that each gets the UID it was saved with.
  for (auto& entry : r.made) {
    if (!m.NewAt(entry.first, entry.second.first, entry.second.second->kind)) {
      if (error) *error = "refused document file " + name + ": cannot make object " + std::to_string(entry.first.Get());
      return false;
    }
    m.Adopt(entry.first, std::move(entry.second.second));
  }
  // Every reference must name an object of the right kind.
  auto is = [&](UID uid, NodeKind kind) { return m.Get(uid) && m.Get(uid)->kind == kind; };
  for (auto& entry : m.nodes) {
    const Node& n = *entry.second;
    const std::string uid = std::to_string(entry.first.Get());
    if (n.kind == NodeKind::kSpreadLayer && !is(n.docLayer, NodeKind::kDocLayer))
      r.Refuse("spread layer " + uid + " names no layer");
    if (n.kind == NodeKind::kTextColumn) {
      const Node* story = is(n.story, NodeKind::kStory) ? m.Get(n.story) : nullptr;
      if (!story || std::count(story->frames.begin(), story->frames.end(), entry.first) != 1)
        r.Refuse("text frame " + uid + " is not listed once by its story");
    }
    if (n.fillColor != kInvalidUID && !(is(n.fillColor, NodeKind::kSwatch) && std::count(m.colors.begin(), m.colors.end(), n.fillColor)))
      r.Refuse("page item " + uid + " is filled with " + std::to_string(n.fillColor.Get()) + ", which is no unnamed colour");
    if (n.strokeColor != kInvalidUID &&
        !(is(n.strokeColor, NodeKind::kSwatch) && std::count(m.colors.begin(), m.colors.end(), n.strokeColor)))
      r.Refuse("page item " + uid + " is stroked with " + std::to_string(n.strokeColor.Get()) + ", which is no unnamed colour");
    if (n.strokeStyle != kInvalidUID && !is(n.strokeStyle, NodeKind::kStrokeStyle))
      r.Refuse("page item " + uid + " names stroke style " + std::to_string(n.strokeStyle.Get()) + ", which is none");
    if (n.objectStyle != kInvalidUID && !is(n.objectStyle, NodeKind::kObjectStyle))
      r.Refuse("page item " + uid + " names object style " + std::to_string(n.objectStyle.Get()) + ", which is none");
    if (n.kind == NodeKind::kTextResource) {
      // A style is based on, and followed by, a style of its own kind.
      for (const ResourceList& list : kResourceLists)
        if (list.cls == n.cls)
          for (UID ref : {n.basedOn, n.nextStyle})
            if (ref != kInvalidUID && (!m.Get(ref) || m.Get(ref)->cls != n.cls || (ref == entry.first && ref == n.basedOn)))
              r.Refuse(std::string(list.kind) + " " + uid + " names " + std::to_string(ref.Get()) +
                       ", which is no " + list.kind + " it may name (a style is never based on itself)");
    }
    if (n.kind == NodeKind::kTable) {
      auto listed = [&](const std::vector<UID>& list, UID style) {
        return style == kInvalidUID || std::find(list.begin(), list.end(), style) != list.end();
      };
      bool styled = listed(m.tableStyles, n.table->style);
      for (const TableCell& cell : n.table->cells) styled = styled && listed(m.cellStyles, cell.style);
      if (!styled) r.Refuse("table " + uid + " names a table or cell style the document does not have");
    }
    if (n.kind == NodeKind::kStory && n.tocStyle != kInvalidUID && !is(n.tocStyle, NodeKind::kTOCStyle))
      r.Refuse("story " + uid + " names TOC style " + std::to_string(n.tocStyle.Get()) + ", which is none");
    if (n.kind == NodeKind::kVariableInstance &&
        !(m.Get(n.linkTarget) && m.Get(n.linkTarget)->cls == kTextVariableBoss))
      r.Refuse("variable instance " + uid + " names no text variable");
    if (n.kind == NodeKind::kHyperlinkSource) {
      const Node* target = m.Get(n.linkTarget);
      if (n.cls == kHyperlinkTextSourceBoss
              ? !is(n.linkTarget, NodeKind::kStory) ||
                    n.rangeStart + static_cast<int64_t>(n.rangeLength) > static_cast<int64_t>(target->text.size()) - 1
              : !IsPageItem(target) || target->kind == NodeKind::kTextColumn)
        r.Refuse("hyperlink source " + uid + " names no range of a story or page item");
    }
    if (n.kind == NodeKind::kHyperlink &&
        (!is(n.linkTarget, NodeKind::kHyperlinkSource) || !is(n.linkDestination, NodeKind::kHyperlinkDestination)))
      r.Refuse("hyperlink " + uid + " does not join a source to a destination");
    if (n.kind == NodeKind::kStory)
      for (UID f : n.frames)
        if (!is(f, NodeKind::kTextColumn) || m.Get(f)->story != entry.first)
          r.Refuse("story " + uid + " lists " + std::to_string(f.Get()) + ", which is no text frame of it");
  }
  for (const Guide& g : m.guides) {
    const Node* layer = m.Get(g.spreadLayer);
    const Node* page = m.Get(g.page);
    if (!layer || layer->kind != NodeKind::kSpreadLayer || !page || page->kind != NodeKind::kPage ||
        page->parent != layer->parent)
      r.Refuse("a guide names no spread layer and page of one spread");
  }
  if (!r.ok()) return refused();
  // A stroke takes its type from its stroke style.
  for (auto& entry : m.nodes)
    if (entry.second->strokeStyle != kInvalidUID) entry.second->strokeType = m.Get(entry.second->strokeStyle)->strokeType;
  if (m.xmlRoot != kInvalidUID && !SegmentXML(m)) {
    if (error) *error = "refused document file " + name + ": the XML elements' ranges do not fit their story";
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
  EnsureRootStyles(m);
  LayoutSpreads(m);
  return true;
}

}  // namespace

bool ReadDocumentFile(OpenDocument& doc, const std::string& path, std::string* error) {
  pugi::xml_document xml;
  const pugi::xml_parse_result parsed = xml.load_file(path.c_str());
  if (!parsed) {
    if (error) *error = "cannot read " + path + ": " + parsed.description();
    return false;
  }
  return ReadDocument(doc, xml, path, error);
}

}  // namespace host::doc

namespace host {

bool ReadAndCloseDocumentFile(const std::string& bytes, std::string* error) {
  doc::Application* app = doc::App();
  if (!app) {
    if (error) *error = "no session";
    return false;
  }
  pugi::xml_document xml;
  const pugi::xml_parse_result parsed = xml.load_buffer(bytes.data(), bytes.size());
  if (!parsed) {
    if (error) *error = std::string("cannot read the bytes: ") + parsed.description();
    return false;
  }
  doc::OpenDocument* doc = app->MakeEmpty(u"bytes");
  const bool read = doc::ReadDocument(*doc, xml, "of bytes", error);
  // An accepted document is walked whole once, as a user's first look at it would.
  if (read) (void)DescribeDocument(UIDRef(doc->db.get(), doc->model->root));
  app->Close(doc);
  return read;
}

}  // namespace host
