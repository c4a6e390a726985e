// A small JSON reader and writer for the tests' talk with the loopback content server's control
// endpoints. Strings are UTF-8; numbers are doubles.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace qvtest {

class Json {
 public:
  enum class Kind { Null, Bool, Number, String, Array, Object };

  Json() = default;
  static Json Parse(const std::string& text);  // throws std::runtime_error on bad input

  Kind kind() const { return fKind; }
  bool IsNull() const { return fKind == Kind::Null; }
  bool AsBool() const;
  double AsNumber() const;
  const std::string& AsString() const;
  const std::vector<Json>& AsArray() const;
  // Object members in document order.
  const std::vector<std::pair<std::string, Json>>& AsObject() const;
  bool Has(const std::string& key) const;
  // The member; a null value when absent.
  const Json& operator[](const std::string& key) const;
  const Json& operator[](std::size_t index) const;
  std::size_t size() const;

  // Quotes text as a JSON string.
  static std::string Quote(const std::string& text);

 private:
  friend class JsonParser;
  Kind fKind = Kind::Null;
  bool fBool = false;
  double fNumber = 0;
  std::string fString;
  std::vector<Json> fArray;
  std::vector<std::pair<std::string, Json>> fObject;
};

}  // namespace qvtest
