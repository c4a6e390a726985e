// The two directions of the page-item vocabulary (page_builder/PageItemVocabulary.def) held
// against each other after builds and exports: what the readers consulted for an element of a
// kind and what the writers wrote for an element of that kind (vocabulary::UsesOf).
#pragma once

#include <string>
#include <vector>

#include "KnownLosses.h"
#include "page_builder/PageItemVocabulary.h"

namespace {

// One line for each name the uses contradict the table on:
//   - read for an element of a kind and written for none of that kind (nor for any element),
//     where the table says the name is read and written, or never read;
//   - a loss of the table that both directions used for one kind;
//   - a loss whose key the table of known losses lacks;
//   - with coverage, a name the table says is read and written that was not read or not written
//     at all, so that the builds and exports behind the uses reach every name.
inline std::vector<std::string> VocabularyProblems(bool coverage) {
  using namespace vocabulary;
  std::vector<std::string> problems;
  const auto said = [&problems](ElementScope scope, Name name, const char* what) {
    problems.push_back(std::string(ScopeName(scope)) + ": " + EntryOf(name).group + " " + TextOf(name) + " " + what);
  };
  for (uint16 n = 0; n < kNameCount; ++n) {
    const Name name = static_cast<Name>(n);
    const Use table = EntryOf(name).use;
    if (table.use == NameUse::kLoss && kKnownLosses.count(table.why) == 0)
      said(ElementScope::kAnyElement, name, ("is a loss \"" + std::string(table.why) + "\" the known losses lack").c_str());
    const bool writtenForAny = (UsesOf(ElementScope::kAnyElement, name) & kWritten) != 0;
    bool readAnywhere = false, writtenAnywhere = false;
    for (size_t s = 0; s < static_cast<size_t>(ElementScope::kCount); ++s) {
      readAnywhere = readAnywhere || (UsesOf(static_cast<ElementScope>(s), name) & kRead) != 0;
      writtenAnywhere = writtenAnywhere || (UsesOf(static_cast<ElementScope>(s), name) & kWritten) != 0;
    }
    for (size_t s = 0; s < static_cast<size_t>(ElementScope::kCount); ++s) {
      // An element of a kind is written back as the kind WrittenAs gives; one read outside the
      // build of an element of a known kind counts as written when any element's writer wrote it.
      const ElementScope scope = static_cast<ElementScope>(s);
      const bool read = (UsesOf(scope, name) & kRead) != 0;
      const bool written = scope == ElementScope::kAnyElement ? writtenAnywhere
                                                              : (UsesOf(WrittenAs(scope), name) & kWritten) != 0;
      const Use use = UseIn(scope, name);
      if (read && !written && !writtenForAny && use.use == NameUse::kBoth) said(scope, name, "is read and not written");
      if (read && use.use == NameUse::kWrittenOnly) said(scope, name, "is read, and the table says it never is");
      if (read && written && use.use == NameUse::kLoss)
        said(scope, name, "is read and written, and the table calls it a loss");
    }
    if (coverage && table.use == NameUse::kBoth && (!readAnywhere || !writtenAnywhere))
      said(ElementScope::kAnyElement, name, readAnywhere ? "is not written by the exports" : "is not read by the builds");
  }
  return problems;
}

inline std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace
