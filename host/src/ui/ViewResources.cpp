// The session's view resources, and the reader of the <view> elements of a plug-in resource file.
#include <pugixml.hpp>

#include <sstream>

#include "UIState.h"

namespace host {

// The key is the plug-in and view id together, so two plug-ins may use the same view id. Adding a
// resource under a pair already held overwrites the earlier one. Without a session nothing is
// stored.
void AddViewResource(const ViewResource& view) {
  if (ui::UIState* state = ui::State()) state->views[{view.plugin.Get(), view.id.Get()}] = view;
}

// The pointer leads into the session's map, not to a copy. Adding other views leaves it valid, as
// map entries do not move, but adding the same pair again changes what it points to. It dies with
// the session's state.
const ViewResource* FindViewResource(PluginID plugin, ViewID id) {
  ui::UIState* state = ui::State();
  if (!state) return nullptr;
  auto it = state->views.find({plugin.Get(), id.Get()});
  return it == state->views.end() ? nullptr : &it->second;
}

namespace {

// An absent optional attribute counts as success and leaves *value untouched, so callers set their
// defaults beforehand. One that is present but malformed fails even when optional.
bool Number(const pugi::xml_node& node, const char* name, uint32* value, bool required, std::string* fault) {
  pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) {
    if (required) *fault = std::string("<") + node.name() + "> lacks \"" + name + "\"";
    return !required;
  }
  if (!ui::ParseNumber(attribute.value(), value)) {
    *fault = std::string("<") + node.name() + "> " + name + "=\"" + attribute.value() + "\" is no number";
    return false;
  }
  return true;
}

// Only the exact lower-case words are accepted; "1", "True" or an empty value is a fault and does
// not turn into the fallback.
bool Flag(const pugi::xml_node& node, const char* name, bool fallback, bool* value, std::string* fault) {
  pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) {
    *value = fallback;
    return true;
  }
  const std::string text = attribute.value();
  if (text != "true" && text != "false") {
    *fault = std::string("<") + node.name() + "> " + name + "=\"" + text + "\" is neither true nor false";
    return false;
  }
  *value = text == "true";
  return true;
}

// "left top right bottom" in points; absent: an empty frame at (0, 0).
bool Frame(const pugi::xml_node& node, PMRect* frame, std::string* fault) {
  pugi::xml_attribute attribute = node.attribute("frame");
  if (!attribute) return true;
  std::istringstream in(attribute.value());
  double l = 0, t = 0, r = 0, b = 0;
  std::string rest;
  // Reading a further word after the four numbers catches trailing text: "0 0 10 20 5" is refused,
  // while trailing blanks pass. "10 0 5 20" is refused because right lies before left; equal sides
  // are allowed.
  if (!(in >> l >> t >> r >> b) || (in >> rest) || r < l || b < t) {
    *fault = std::string("<") + node.name() + "> frame=\"" + attribute.value() + "\" is no left top right bottom";
    return false;
  }
  *frame = PMRect(l, t, r, b);
  return true;
}

// Fills the widget step by step, so after a failure it is half filled and the caller has to drop
// it.
bool ReadWidget(const pugi::xml_node& node, WidgetResource* widget, std::string* fault) {
  uint32 id = 0, parent = 0, cls = 0, state = 0, binding = 0;
  if (!Number(node, "id", &id, true, fault) || !Number(node, "parent", &parent, false, fault) ||
      !Number(node, "class", &cls, false, fault) || !Number(node, "state", &state, false, fault) ||
      !Number(node, "binding", &binding, false, fault))
    return false;
  // Keeps the four bits that Follow in Widgets.cpp tests: 1 and 2 for left and right, 4 and 8 for
  // top and bottom. A binding of 18 becomes 2.
  widget->binding = static_cast<int32>(binding & 15);
  widget->id = WidgetID(id);
  widget->parent = WidgetID(parent);
  widget->classID = ClassID(cls);
  widget->state = static_cast<int32>(state);
  widget->kind = node.attribute("kind").value();
  // A kind is demanded even when a class is given, because BuildView tells a tree view and the
  // text interface tells a drop-down by kind, not by class.
  if (widget->kind.empty() || ui::ClassOfKind(widget->kind) == kInvalidClass) {
    *fault = "widget " + ui::Hex(id) + " has no known kind (\"" + widget->kind + "\")";
    return false;
  }
  widget->text = node.attribute("text").value();
  if (!Frame(node, &widget->frame, fault)) return false;
  if (!Flag(node, "enabled", true, &widget->enabled, fault) || !Flag(node, "visible", true, &widget->visible, fault) ||
      !Flag(node, "showroot", false, &widget->showRoot, fault) || !Flag(node, "secret", false, &widget->secret, fault))
    return false;
  const std::string selection = node.attribute("selection").value();
  if (!selection.empty() && selection != "single" && selection != "multiple") {
    *fault = "widget " + ui::Hex(id) + ": selection is single or multiple";
    return false;
  }
  widget->multipleSelection = selection == "multiple";
  for (pugi::xml_node child : node.children()) {
    // Only elements count; other nodes, such as XML comments, are passed over.
    if (child.type() != pugi::node_element) continue;
    if (std::string(child.name()) != "entry") {
      *fault = "widget " + ui::Hex(id) + ": unknown element <" + child.name() + ">";
      return false;
    }
    // An entry without a text attribute still adds an empty string, so the later entries keep
    // their index.
    widget->entries.push_back(child.attribute("text").value());
  }
  return true;
}

}  // namespace

// All or nothing: views are gathered in a local list that replaces *views only once the whole file
// has been read. After a failure *views is as it was and *error names the path and the first
// fault. Either pointer may be null.
bool ReadViewResources(const IDFile& file, PluginID plugin, std::vector<ViewResource>* views, std::string* error) {
  pugi::xml_document document;
  const std::string path = file.GetSysPath();
  pugi::xml_parse_result parsed = document.load_file(path.c_str());
  auto fail = [&](const std::string& fault) {
    if (error) *error = path + ": " + fault;
    return false;
  };
  if (!parsed) return fail(parsed.description());
  pugi::xml_node resources = document.child("resources");
  if (!resources) return fail("no <resources> element");
  std::vector<ViewResource> read;
  for (pugi::xml_node node : resources.children("view")) {
    ViewResource view;
    view.plugin = plugin;
    std::string fault;
    uint32 id = 0, cls = 0, widget = 0;
    if (!Number(node, "id", &id, true, &fault) || !Number(node, "class", &cls, false, &fault) ||
        !Number(node, "widget", &widget, false, &fault))
      return fail(fault);
    view.id = ViewID(id);
    view.classID = ClassID(cls);
    view.widgetID = WidgetID(widget);
    // The default applies to an absent attribute; an unknown kind is refused below.
    view.kind = node.attribute("kind").as_string("dialog");
    if (view.kind != "dialog" && view.kind != "palette" && view.kind != "panel")
      return fail("view " + std::to_string(id) + ": kind is dialog, palette or panel");
    view.title = node.attribute("title").value();
    if (!Frame(node, &view.frame, &fault)) return fail(fault);
    for (pugi::xml_node child : node.children()) {
      if (child.type() != pugi::node_element) continue;
      if (std::string(child.name()) != "widget")
        return fail("view " + std::to_string(id) + ": unknown element <" + child.name() + ">");
      WidgetResource entry;
      if (!ReadWidget(child, &entry, &fault)) return fail("view " + std::to_string(id) + ": " + fault);
      // The order of the file is kept and matters, since BuildView finds a parent only among the
      // widgets listed before its child. Parents are not checked here.
      view.widgets.push_back(entry);
    }
    read.push_back(std::move(view));
  }
  if (views) *views = std::move(read);
  return true;
}

}  // namespace host
