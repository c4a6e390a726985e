// Operations on UTF-16 text shared by PMString and WideString.
#pragma once

#include <string>

#include "HostTypes.h"

namespace host::text {

int32 Clamp(int32 position, std::size_t size);
int32 IndexOf(const std::u16string& text, const std::u16string& what, int32 start);
int32 LastIndexOf(const std::u16string& text, const std::u16string& what, int32 start);
void ToLower(std::u16string& text);
int32 Compare(const std::u16string& a, const std::u16string& b, bool caseSensitive);

}  // namespace host::text
