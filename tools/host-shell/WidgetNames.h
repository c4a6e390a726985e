// The names of the widgets that the plug-in and the host define (plugin_frame/WidgetIds.def): a script of
// the host shell names a widget by its name or by its number, and the shell prints the name beside
// the number.
#pragma once

#include <functional>
#include <optional>
#include <regex>
#include <string>

#include "HostTypes.h"

namespace widget_names {

// k<Name>: the number of every widget of the table that the plug-in defines.
#define QV_WIDGET(Name, id) constexpr uint32 k##Name = id;
#define QV_HOST_WIDGET(Name, hostConstant)
#include "plugin_frame/WidgetIds.def"
#undef QV_HOST_WIDGET
#undef QV_WIDGET

// The widget a word names: a name of the table, or a number ("0x..." or decimal). Nothing for a
// word that is neither; a number need not be a widget of the table.
std::optional<uint32> WidgetOfWord(const std::string& word);
// True for a word written as a name (it begins with a letter), which must be one of the table.
bool IsNameWord(const std::string& word);
// The widget's names, joined by "/" (a widget that serves a role in each of several dialogs has a
// name for each); "" for an id without a name.
std::string NamesOf(uint32 id);
// How the shell prints a widget: "Name (0x...)", or "0x..." for an id without a name.
std::string Named(uint32 id);
// The text with each number that a match of the reference finds (its second group, "0x..." or
// decimal, after the word of its first group) replaced by what named gives for the word and the
// number.
std::string WithReferencesNamed(const std::string& text, const std::regex& reference,
                                const std::function<std::string(const std::string& word, uint32 number)>& named);
// The text with every widget number that follows one of the words "widget", "panel", "tree" or
// "drop-down" (as the host names widgets in what it reports) printed as Named does.
std::string WithNames(const std::string& text);
// An implementation of the plug-in by its class name with its id beside it ("MTFacade (0x14970C)");
// "0x..." for an id the plug-in does not define.
std::string ImplementationNamed(uint32 id);
// A class (boss) of the plug-in by the implementation that serves the interface on it, with the
// class's id beside it; "0x..." when none of the plug-in's does.
std::string ClassNamed(uint32 boss, uint32 interface);

}  // namespace widget_names
