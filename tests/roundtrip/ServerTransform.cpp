/*
 * Turns attribute XML made of name/value pairs into publish-style XML elements, built up as
 * strings. Parsed input passes through PairsAsElement, which sorts each pair into an attribute
 * string or a child string, and the caller then wraps both in a tag. Page elements and extra data
 * fields skip the parser and work on plain strings. No state is kept between calls, and input that
 * can't be used ends in a std::runtime_error quoting it.
 */
#include "ServerTransform.h"

#include <pugixml.hpp>

#include <sstream>
#include <stdexcept>
#include <vector>

namespace roundtrip {

// Works on unescaped text, one byte at a time: an ampersand is escaped even where it already
// starts an entity, so escaping twice changes the value. Multi-byte UTF-8 passes through
// unchanged.
std::string EscapeXml(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      // The server keeps a value's tabs and line breaks: raw in an attribute, a reader would
      // make blanks of them.
      case '\t': out += "&#9;"; break;
      case '\n': out += "&#10;"; break;
      case '\r': out += "&#13;"; break;
      default: out += c;
    }
  }
  return out;
}

// The match is exact, and an unknown kind gives an empty string, which ItemElementWithStory turns
// into an exception. Two kinds share ImageFrame, so the kind can't be recovered from the tag.
std::string PublishTagForKind(const std::string& kind) {
  static const char* const kKinds[][2] = {
      {"P_Rectangle", "Rectangle"}, {"P_Ellipse", "Ellipse"},     {"P_Path", "Path"},
      {"P_Line", "Line"},           {"P_Polygon", "Polygon"},     {"P_TextFrame", "TextFrame"},
      {"P_ImageFrame", "ImageFrame"}, {"P_EmptyImageFrame", "ImageFrame"}, {"P_StickyNote", "StickyNote"}};
  for (const auto& k : kKinds)
    if (kind == k[0]) return k[1];
  return "";
}

namespace {

std::string Serialise(const pugi::xml_node& node) {
  std::ostringstream out;
  // Raw format adds no indentation or line breaks, which could otherwise end up as text inside the
  // copied content.
  node.print(out, "", pugi::format_raw);
  return out.str();
}

// The pairs of an <attrs> element as XML attributes, and the children of its Data and Content
// attrs as child elements.
void PairsAsElement(const pugi::xml_node& attrs, std::string& attributes, std::string& children) {
  // Both strings are appended to, not cleared, so callers pass in empty ones.
  for (const pugi::xml_node& attr : attrs.children("attr")) {
    const std::string name = attr.attribute("name").value();
    // A Data or Content attr without children falls through and becomes an ordinary attribute.
    if ((name == "Data" || name == "Content") && attr.first_child()) {
      for (const pugi::xml_node& child : attr.children()) children += Serialise(child);
      continue;
    }
    // The parser has already decoded the value, so it must be escaped again. The leading space
    // lets the result follow a tag name directly.
    attributes += " " + name + "=\"" + EscapeXml(attr.attribute("value").value()) + "\"";
  }
}

}  // namespace

std::string ItemElementFromAttrs(const std::string& kind, const std::string& writtenXml) {
  return ItemElementWithStory(kind, writtenXml, "");
}

// storyXml goes in verbatim after the other children, so it must already be well-formed XML.
std::string ItemElementWithStory(const std::string& kind, const std::string& writtenXml, const std::string& storyXml) {
  const std::string tag = PublishTagForKind(kind);
  if (tag.empty()) throw std::runtime_error("no publish element for kind " + kind);
  pugi::xml_document doc;
  if (!doc.load_string(writtenXml.c_str(), pugi::parse_default))
    throw std::runtime_error("the written attribute XML does not parse: " + writtenXml);
  const pugi::xml_node root = doc.document_element();
  std::string attributes, children;
  if (std::string(root.name()) == "Image") {
    // Order decides the meaning: the first attrs element describes the frame, the second the image
    // inside it.
    pugi::xml_node frame = root.child("attrs");
    pugi::xml_node image = frame.next_sibling("attrs");
    PairsAsElement(frame, attributes, children);
    std::string imageAttributes, imageChildren;
    if (image) PairsAsElement(image, imageAttributes, imageChildren);
    // The Image child comes before the frame's own children, and is written, empty, even when
    // there is no second attrs element.
    children = "<Image" + imageAttributes + ">" + imageChildren + "</Image>" + children;
  } else if (std::string(root.name()) == "attrs") {
    PairsAsElement(root, attributes, children);
  } else {
    throw std::runtime_error("unexpected root <" + std::string(root.name()) + "> in " + writtenXml);
  }
  return "<" + tag + attributes + ">" + children + storyXml + "</" + tag + ">";
}

std::string DocumentElementFrom(const std::string& setupXml, const std::string& resourcesXml) {
  pugi::xml_document setup, resources;
  if (!setup.load_string(setupXml.c_str()) || !resources.load_string(resourcesXml.c_str()))
    throw std::runtime_error("the written document attrs do not parse: " + setupXml + resourcesXml);
  std::string attributes, children, ignored;
  // Only the setup's attributes are used; child content from its Data or Content goes into a
  // string that is dropped.
  PairsAsElement(setup.document_element(), attributes, ignored);
  // Unlike PairsAsElement, this takes the children of every attr whatever its name, and ignores
  // the values.
  for (const pugi::xml_node& attr : resources.document_element().children("attr"))
    for (const pugi::xml_node& child : attr.children()) children += Serialise(child);
  return "<Document" + attributes + ">" + children + "</Document>";
}

std::string WithDataFields(const std::string& element, const std::vector<std::pair<std::string, std::string>>& fields) {
  // The search starts after the opening bracket and stops at the first space, slash or closing
  // bracket. New fields therefore land right after the tag name, ahead of existing attributes, and
  // self-closing elements work too.
  const size_t nameEnd = element.find_first_of(" />", 1);
  if (element.empty() || element[0] != '<' || nameEnd == std::string::npos)
    throw std::runtime_error("not an element: " + element);
  std::string attributes;
  for (const auto& [name, value] : fields) attributes += " " + name + "=\"" + EscapeXml(value) + "\"";
  return element.substr(0, nameEnd) + attributes + element.substr(nameEnd);
}

std::string PageElementFromFields(const std::string& names, const std::string& values) {
  const auto split = [](const std::string& text) {
    // Starting with one empty part keeps empty fields in place: "a;;b" gives three parts and "a;"
    // gives two. A semicolon always separates, so a value can't contain one.
    std::vector<std::string> parts(1);
    for (char c : text) {
      if (c == ';') parts.emplace_back();
      else parts.back() += c;
    }
    return parts;
  };
  const std::vector<std::string> n = split(names), v = split(values);
  // Names and values are matched by position, so "A;B" with "1;2" gives A="1" and B="2", while
  // "A;B" with "1" throws.
  if (n.size() != v.size()) throw std::runtime_error("page fields do not pair up: " + names + " / " + values);
  std::string element = "<Page";
  for (size_t i = 0; i < n.size(); ++i) element += " " + n[i] + "=\"" + EscapeXml(v[i]) + "\"";
  return element + "/>";
}

}  // namespace roundtrip
