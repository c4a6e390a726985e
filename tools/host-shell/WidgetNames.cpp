/*
 * Translates between numbers and names for widgets, implementations and classes, in both
 * directions for widgets. The tables are built at compile time from the plug-in's .def files, each
 * included under macros that turn its entries into rows, so a new entry there needs no change
 * here. Lookups walk the tables from the start, and an id without a name is printed as its bare
 * hexadecimal number. WithNames applies this to running text through WithReferencesNamed, which
 * takes the pattern and the naming function from its caller.
 */
#include "tools/host-shell/WidgetNames.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <regex>
#include <sstream>

#include "HostIds.h"
#include "IDTypes.h"
#include "MenuIds.h"
#include "WidgetBaseIds.h"

namespace widget_names {
namespace {

struct NamedWidget {
  const char* name;
  uint32 id;
};

// An entry's name becomes text and stands without the "k" that the header puts before the constant
// it makes from the same entry.
constexpr NamedWidget kWidgets[] = {
#define QV_WIDGET(Name, id) {#Name, id},
#define QV_HOST_WIDGET(Name, hostConstant) {#Name, hostConstant.Get()},
#include "plugin_frame/WidgetIds.def"
#undef QV_HOST_WIDGET
#undef QV_WIDGET
};

// The plug-in's implementations: name, implementation id, and the boss and interface it serves
// first.
struct NamedImplementation {
  const char* name;
  uint32 id;
  uint32 boss;
  uint32 interface;
};

// The plug-in's interface and class ids by their constants, which the table of implementation
// classes names beside the host's.
#define QV_INTERFACE(Name, id) constexpr PMIID Name{id};
#define QV_CLASS(Name, id) constexpr ClassID Name{id};
#include "plugin_frame/ClassIds.def"
#undef QV_CLASS
#undef QV_INTERFACE

// The rows name bosses and interfaces by constant, so the constants above must be defined first.
// The persistence argument is not kept.
constexpr NamedImplementation kImplementations[] = {
#define QV_IMPLEMENTATION(Class, id, persistence, boss, interface) {#Class, id, boss.Get(), interface.Get()},
#include "plugin_frame/Implementations.def"
#undef QV_IMPLEMENTATION
};

// Only the digits are in capitals, as the prefix is written out: 250 gives "0xFA".
std::string Hex(uint32 value) {
  std::ostringstream out;
  out << "0x" << std::uppercase << std::hex << value;
  return out.str();
}

}  // namespace

// The cast matters: isalpha is undefined for a negative char, which a byte above 127 can be.
bool IsNameWord(const std::string& word) {
  return !word.empty() && std::isalpha(static_cast<unsigned char>(word[0]));
}

std::optional<uint32> WidgetOfWord(const std::string& word) {
  if (IsNameWord(word)) {
    for (const NamedWidget& widget : kWidgets)
      if (word == widget.name) return widget.id;
    return std::nullopt;
  }
  // strtoull would itself accept leading blanks and a sign, and turn "-1" into a huge number, so
  // the first character must be a digit.
  if (word.empty() || !std::isdigit(static_cast<unsigned char>(word[0]))) return std::nullopt;
  // strtoull sets errno on overflow but does not clear it on success, so an older error would
  // otherwise be taken for this one.
  errno = 0;
  char* end = nullptr;
  const unsigned long long number = std::strtoull(word.c_str(), &end, 0);
  // The whole word must have been read, which refuses "12ab", and the value must fit 32 bits
  // before it is narrowed.
  if (errno != 0 || !end || *end != '\0' || number > 0xFFFFFFFFull) return std::nullopt;
  return static_cast<uint32>(number);
}

// Goes on after the first hit, since several names may share one id.
std::string NamesOf(uint32 id) {
  std::string names;
  for (const NamedWidget& widget : kWidgets)
    if (widget.id == id) names += (names.empty() ? "" : "/") + std::string(widget.name);
  return names;
}

std::string Named(uint32 id) {
  const std::string names = NamesOf(id);
  return names.empty() ? Hex(id) : names + " (" + Hex(id) + ")";
}

// The pattern must have both groups. Text is copied up to the second group, so the word before the
// number stays: in "widget 0xFA closed" only "0xFA" is replaced, and copying resumes at " closed".
std::string WithReferencesNamed(const std::string& text, const std::regex& reference,
                                const std::function<std::string(const std::string& word, uint32 number)>& named) {
  std::string result;
  std::string::const_iterator from = text.begin();
  for (std::sregex_iterator it(text.begin(), text.end(), reference), end; it != end; ++it) {
    const std::smatch& match = *it;
    result.append(from, match[2].first);
    result += named(match[1].str(), static_cast<uint32>(std::strtoul(match[2].str().c_str(), nullptr, 0)));
    from = match[2].second;
  }
  result.append(from, text.end());
  return result;
}

std::string WithNames(const std::string& text) {
  // Static, so that the pattern is compiled once and not at each call.
  static const std::regex kReference("\\b(widget|panel|tree|drop-down) (0x[0-9A-Fa-f]+)\\b");
  return WithReferencesNamed(text, kReference, [](const std::string&, uint32 id) { return Named(id); });
}

std::string ImplementationNamed(uint32 id) {
  for (const NamedImplementation& implementation : kImplementations)
    if (implementation.id == id) return std::string(implementation.name) + " (" + Hex(id) + ")";
  return Hex(id);
}

// Boss and interface must both match, as one boss can carry several implementations. The number
// printed is the boss's, not the implementation's.
std::string ClassNamed(uint32 boss, uint32 interface) {
  for (const NamedImplementation& implementation : kImplementations)
    if (implementation.boss == boss && implementation.interface == interface)
      return std::string(implementation.name) + " (" + Hex(boss) + ")";
  return Hex(boss);
}

}  // namespace widget_names
