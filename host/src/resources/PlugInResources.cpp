// Reading a plug-in's resource file.
#include "host/PlugInResources.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <set>

#include "WResourceAccess.h"
#include "host/StringTable.h"

namespace host {

namespace {

// A 32-bit number, decimal or "0x" hexadecimal; false for anything else.
bool ParseNumber(const char* text, uint32* out) {
  if (!text || !*text) return false;
  // strtoull would accept a sign and turn "-1" into a very large number, so signs are refused
  // before it sees them.
  if (*text == '-' || *text == '+' || *text == ' ') return false;
  // strtoull sets errno on overflow but does not clear it on success, so an older error would
  // otherwise make a good number fail.
  errno = 0;
  char* end = nullptr;
  // Base 0 lets the prefix choose the base: "31" and "0x1F" both give 31.
  unsigned long long value = std::strtoull(text, &end, 0);
  // The end test refuses trailing text such as "12a". The range test is needed because the parsed
  // type is wider than 32 bits: 4294967295 passes and 4294967296 does not.
  if (errno != 0 || !end || *end != '\0' || value > 0xFFFFFFFFull) return false;
  *out = static_cast<uint32>(value);
  return true;
}

// Returns false in every case so that callers can report and leave in one statement. The error
// pointer may be null.
bool Fail(std::string* error, const IDFile& file, const std::string& message) {
  if (error) *error = file.GetSysPath() + ": " + message;
  return false;
}

// Tells a missing attribute from one that is no number, so the message names the actual mistake.
// Callers with an optional attribute test for it first and call this only when it is there.
bool ReadNumberAttribute(const pugi::xml_node& node, const char* name, uint32* out, const IDFile& file,
                         std::string* error) {
  pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) return Fail(error, file, std::string("<") + node.name() + "> lacks \"" + name + "\"");
  if (!ParseNumber(attribute.value(), out))
    return Fail(error, file,
                std::string("<") + node.name() + "> " + name + "=\"" + attribute.value() + "\" is not a number");
  return true;
}

bool ReadInterfaces(const pugi::xml_node& node, std::vector<InterfaceBinding>* out, const IDFile& file,
                    std::string* error) {
  // New for each call, so an interface may be bound once per element: a class and an add-in in the
  // same file may both name it.
  std::set<uint32> seen;
  for (pugi::xml_node child : node.children()) {
    // Comments and text between elements are skipped; an unknown element is an error, so a
    // misspelt name does not go unnoticed.
    if (child.type() != pugi::node_element) continue;
    if (std::string(child.name()) != "interface")
      return Fail(error, file, std::string("unexpected <") + child.name() + "> in <" + node.name() + ">");
    uint32 interfaceID = 0;
    uint32 implementation = 0;
    if (!ReadNumberAttribute(child, "id", &interfaceID, file, error)) return false;
    if (!ReadNumberAttribute(child, "impl", &implementation, file, error)) return false;
    if (!seen.insert(interfaceID).second)
      return Fail(error, file, "interface " + std::to_string(interfaceID) + " bound twice in one class");
    out->push_back({PMIID(interfaceID), ImplementationID(implementation)});
  }
  return true;
}

// The <strings> section: <string key="..." text="..."/> each; a key may come once only in the
// file. The text may be empty; the key may not.
bool ReadStrings(const pugi::xml_node& node, std::set<std::string>* keys,
                 std::vector<PlugInResources::Translation>* out, const IDFile& file, std::string* error) {
  for (pugi::xml_node child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    if (std::string(child.name()) != "string")
      return Fail(error, file, std::string("unexpected <") + child.name() + "> in <strings>");
    pugi::xml_attribute key = child.attribute("key");
    pugi::xml_attribute text = child.attribute("text");
    // Covers both a missing key and an empty one, since pugixml returns "" for an absent
    // attribute.
    if (!key || !*key.value()) return Fail(error, file, "<string> lacks \"key\"");
    // Tests for the attribute and not its value, so text="" is accepted while leaving text out is
    // not.
    if (!text) return Fail(error, file, std::string("<string key=\"") + key.value() + "\"> lacks \"text\"");
    // The set belongs to the caller and spans the whole file, so a key repeated in a second
    // <strings> section is caught too.
    if (!keys->insert(key.value()).second)
      return Fail(error, file, std::string("string \"") + key.value() + "\" given twice");
    out->push_back({key.value(), text.value()});
  }
  return true;
}

// <action id="..." class="..." name="..." area="..." flags="..."/>: the area and the flags may be
// left out (empty, 0); an action id may come once only in the file.
bool ReadAction(const pugi::xml_node& node, std::set<uint32>* ids, std::vector<PlugInResources::Action>* out,
                const IDFile& file, std::string* error) {
  PlugInResources::Action action;
  uint32 id = 0;
  uint32 componentClass = 0;
  if (!ReadNumberAttribute(node, "id", &id, file, error)) return false;
  if (!ReadNumberAttribute(node, "class", &componentClass, file, error)) return false;
  // When flags is absent, the action keeps its initial value; when present, it must be a number
  // like any other.
  if (node.attribute("flags") && !ReadNumberAttribute(node, "flags", &action.flags, file, error)) return false;
  if (!*node.attribute("name").value()) return Fail(error, file, "<action> lacks \"name\"");
  if (id == 0) return Fail(error, file, "action id 0 is not an action");
  if (!ids->insert(id).second) return Fail(error, file, "action " + std::to_string(id) + " declared twice");
  action.id = ActionID(id);
  action.componentClass = ClassID(componentClass);
  action.name = node.attribute("name").value();
  action.area = node.attribute("area").value();
  out->push_back(action);
  return true;
}

// <menu name="..."> with <item action="..." position="..."/> each.
bool ReadMenu(const pugi::xml_node& node, std::vector<PlugInResources::MenuItem>* out, const IDFile& file,
              std::string* error) {
  // The name is copied into each item because the result is one flat list. A menu without items
  // leaves nothing behind.
  const std::string menu = node.attribute("name").value();
  if (menu.empty()) return Fail(error, file, "<menu> lacks \"name\"");
  for (pugi::xml_node child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    if (std::string(child.name()) != "item")
      return Fail(error, file, std::string("unexpected <") + child.name() + "> in <menu>");
    uint32 action = 0;
    if (!ReadNumberAttribute(child, "action", &action, file, error)) return false;
    const char* positionText = child.attribute("position").value();
    char* end = nullptr;
    const double position = std::strtod(positionText, &end);
    // The first test is needed because strtod reads nothing from an empty text and still stops at
    // its end. The last one refuses "inf", "nan" and numbers too large for a double, which would
    // give items no usable order.
    if (!*positionText || !end || *end != '\0' || !std::isfinite(position))
      return Fail(error, file, std::string("<item> position=\"") + positionText + "\" is not a number");
    // The action id is not compared with the file's <action> elements, so an item may name an
    // action that the file does not declare.
    out->push_back({menu, ActionID(action), position});
  }
  return true;
}

}  // namespace

// Clears out and fills it element by element, in file order. After a failure it may hold the part
// read so far, so it is to be used only when the result is true. A null out fails without a
// message.
bool ReadPlugInResources(const IDFile& file, PlugInResources* out, std::string* error) {
  if (!out) return false;
  *out = PlugInResources();
  pugi::xml_document document;
  pugi::xml_parse_result parsed = document.load_file(file.GetSysPath().c_str());
  if (!parsed) return Fail(error, file, std::string("cannot be read: ") + parsed.description());
  pugi::xml_node root = document.document_element();
  if (std::string(root.name()) != "resources") return Fail(error, file, "the root element is not <resources>");
  uint32 plugin = 0;
  if (!ReadNumberAttribute(root, "plugin", &plugin, file, error)) return false;
  out->plugin = PluginID(plugin);
  out->name = root.attribute("name").value();

  // These three sets live as long as the file is being read, which makes the duplicate checks
  // cover the whole file and not just one element.
  std::set<uint32> defined;
  std::set<std::string> stringKeys;
  std::set<uint32> actionIDs;
  for (pugi::xml_node node : root.children()) {
    if (node.type() != pugi::node_element) continue;
    std::string kind = node.name();
    ClassDefinition definition;
    if (kind == "class") {
      uint32 id = 0;
      uint32 parent = 0;
      if (!ReadNumberAttribute(node, "id", &id, file, error)) return false;
      // A class without a parent attribute gets parent 0.
      if (node.attribute("parent") && !ReadNumberAttribute(node, "parent", &parent, file, error)) return false;
      if (id == 0) return Fail(error, file, "class id 0 is not a class");
      if (!defined.insert(id).second) return Fail(error, file, "class " + std::to_string(id) + " defined twice");
      definition.id = ClassID(id);
      definition.parent = ClassID(parent);
      if (!ReadInterfaces(node, &definition.interfaces, file, error)) return false;
      // Added only when its interfaces have all been read, so out never holds a class with half
      // its bindings.
      out->classes.push_back(definition);
    } else if (kind == "addin") {
      // An add-in names a class it extends. It is not entered in the set of defined classes, so it
      // may name one from the same file, and several may name the same class.
      uint32 id = 0;
      if (!ReadNumberAttribute(node, "class", &id, file, error)) return false;
      definition.id = ClassID(id);
      if (!ReadInterfaces(node, &definition.interfaces, file, error)) return false;
      out->addIns.push_back(definition);
    } else if (kind == "view") {
      continue;  // panels and dialogs: read by host::ReadViewResources (host/UI.h)
    } else if (kind == "strings") {
      if (!ReadStrings(node, &stringKeys, &out->strings, file, error)) return false;
    } else if (kind == "action") {
      if (!ReadAction(node, &actionIDs, &out->actions, file, error)) return false;
    } else if (kind == "menu") {
      if (!ReadMenu(node, &out->menuItems, file, error)) return false;
    } else {
      return Fail(error, file, "unexpected <" + kind + ">");
    }
  }
  return true;
}

// Puts classes, add-ins and strings into effect; actions and menu items are left in resources for
// the caller. A class that is already defined stops it, with the classes before that one defined
// and no add-in or string applied.
bool ApplyPlugInResources(const PlugInResources& resources, ObjectModel& model, std::string* error) {
  for (const ClassDefinition& definition : resources.classes) {
    if (!model.DefineClass(definition)) {
      if (error) *error = "class " + std::to_string(definition.id.Get()) + " is defined already";
      return false;
    }
  }
  // Follows the classes so that an add-in can extend a class that the same file defines.
  for (const ClassDefinition& addIn : resources.addIns) model.AddInterfaces(addIn.id, addIn.interfaces);
  for (const PlugInResources::Translation& entry : resources.strings)
    SetTranslation(PMString(entry.key), PMString(entry.text));
  return true;
}

}  // namespace host

// Derives the resource file's path from the plug-in's own: "/plugins/libSample.so" gives
// "/plugins/Sample.resources.xml". It only builds the name and does not look whether the file
// exists.
IDFile WBaseResourceAccess::GetResourceFile() const {
  if (fInfo.file.IsEmpty()) return IDFile();
  std::u16string path = fInfo.file.GetPath().GetUTF16();
  size_t slash = path.find_last_of(u"/\\");
  // The separator stays with the folder, so the parts can be joined again as they are. A path
  // without one gives an empty folder and is taken as a bare name.
  std::u16string folder = slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
  std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
  // A name that is just "lib" is kept, as removing the prefix would leave nothing.
  if (name.compare(0, 3, u"lib") == 0 && name.size() > 3) name.erase(0, 3);
  size_t dot = name.find(u'.');
  // Cuts at the first dot, so "Sample.1.so" becomes "Sample" as well. A name that begins with a
  // dot is kept whole, since cutting there would empty it.
  if (dot != std::u16string::npos && dot > 0) name.erase(dot);
  return IDFile(PMString(folder + name + u".resources.xml"));
}
