/*
 * Decides by text alone where a file named by a server may be kept. ReferencedFilePlace splits the
 * name into levels, and keeps them all or falls back to the last one.
 */
#include "document_helpers/ServerFileNames.h"

#include <string>
#include <vector>

#include "FileUtils.h"

namespace downloads {

bool IsPathOfAMachine(const PMString& name) {
  return !FileUtils::GetVolumeName(name).IsEmpty() || FileUtils::IsNetworkDrive(name);
}

PMString ReferencedFilePlace(const PMString& name) {
  const std::u16string& text = name.GetUTF16();
  // Even an empty name pushes one level, so back() below has an element to return.
  std::vector<PMString> levels;
  for (std::size_t begin = 0;;) {
    const std::size_t end = text.find_first_of(u"/\\", begin);
    levels.push_back(PMString(text.substr(begin, end == std::u16string::npos ? std::u16string::npos : end - begin)));
    if (end == std::u16string::npos) break;
    begin = end + 1;
  }
  bool plain = !IsPathOfAMachine(name);
  for (const PMString& level : levels) plain = plain && IsSafePathComponent(level);
  // One bad level drops all the folders: "../x/b.png" gives "b.png". A name that ends in a
  // separator has an empty last level and gives the empty text.
  if (!plain) return IsSafePathComponent(levels.back()) ? levels.back() : PMString();
  PMString place;
  for (const PMString& level : levels) {
    if (!place.IsEmpty()) place.Append(PMString("/"));
    place.Append(level);
  }
  place.SetTranslatable(kFalse);
  return place;
}

bool IsSafePathComponent(const PMString& component) {
  const std::u16string& text = component.GetUTF16();
  if (text.empty() || text == u"." || text == u"..") return false;
  for (char16_t unit : text) {
    if (unit < 0x20 || unit == 0x7F || unit == u'/' || unit == u'\\' || unit == u':') return false;
  }
  return true;
}

}  // namespace downloads
