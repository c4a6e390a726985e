// A plug-in's resource file, as the host reads it when it loads the plug-in: the plug-in id and
// the boss definitions (which class carries which implementation under which interface id).
//
// Format (XML):
//   <resources plugin="0x149700" name="...">
//     <class id="0x149705" parent="0">           a class of the plug-in
//       <interface id="0x149702" impl="0x14970B"/>
//     </class>
//     <addin class="2050">                       interfaces added to a class of the host
//       <interface id="0x149702" impl="0x14970B"/>
//     </addin>
//     <strings>                                  the plug-in's string table
//       <string key="0x149700kMTAddStringKey" text="Add"/>
//     </strings>
//     <action id="0x149703" class="2051" name="0x149700kMTAboutMenuKey" area="..." flags="0"/>
//                                                an action, served by the action component
//                                                (40100) of the class
//     <menu name="0x149700kMTInternalPopupMenuNameKey">
//       <item action="0x149703" position="8.0"/> a menu item of an action at its position
//     </menu>
//   </resources>
// Numbers are decimal or hexadecimal ("0x..."); comments name what they mean.
#pragma once

#include <string>
#include <vector>

#include "IDFile.h"
#include "IDTypes.h"
#include "host/ObjectModel.h"

#pragma GCC visibility push(default)

namespace host {

struct PlugInResources {
  PluginID plugin;
  std::string name;
  std::vector<ClassDefinition> classes;
  // Interfaces a plug-in adds to classes of the host (or of other plug-ins).
  std::vector<ClassDefinition> addIns;  // parent unused
  // The string table: a key and its text, in file order (UTF-8).
  struct Translation {
    std::string key;
    std::string text;
  };
  std::vector<Translation> strings;
  // The actions: id, the class whose action component serves it, name (a string key), the
  // shortcut-editor area and the host's action flags, in file order.
  struct Action {
    ActionID id;
    ClassID componentClass;
    std::string name;
    std::string area;
    uint32 flags = 0;
  };
  std::vector<Action> actions;
  // The menu items: menu name (a string key), action and position, in file order.
  struct MenuItem {
    std::string menu;
    ActionID action;
    double position = 0.0;
  };
  std::vector<MenuItem> menuItems;
};

// Reads the file; false, with a message naming the file and the fault, when it is missing or
// malformed (unknown element, a number that does not parse, a class defined twice, a string
// without key or text, a key given twice, an action declared twice or without its class or
// name, a menu without its name, an item without its action or a position that is no finite
// number).
bool ReadPlugInResources(const IDFile& file, PlugInResources* out, std::string* error);

// Puts the classes and add-ins into the object model and the string table's texts into the
// host's string table (host/StringTable.h). False, with a message, when a class is defined
// already; nothing is translated then.
bool ApplyPlugInResources(const PlugInResources& resources, ObjectModel& model, std::string* error);

}  // namespace host

#pragma GCC visibility pop
