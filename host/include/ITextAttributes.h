// Text attributes: small objects, one class per kind of attribute, that carry one value and are
// applied to a range of a story (ITextModelCmds::ApplyAttributesCmd). A story keeps its local
// attributes as attribute class id and value text per character (ITextModel::GetAttributesAt).
#pragma once

#include <vector>

#include "IPMUnknown.h"
#include "PMReal.h"
#include "PMString.h"

#pragma GCC visibility push(default)

// The point sizes the text composition sets text in, kMinPointSize to kMaxPointSize; a style or
// text attribute's size outside them is taken at the nearest of them.
constexpr double kMinPointSize = 1.0;
constexpr double kMaxPointSize = 1296.0;

// Every text attribute object: its kind and its value as text ("1" for a flag that is on).
class IAttrReport : public IPMUnknown {
 public:
  enum { kDefaultIID = 562 };  // kAttrReportIID
  virtual ClassID GetAttributeClass() const = 0;
  virtual PMString GetValueText() const = 0;
};

// The 16-bit value of a flag or enumeration attribute (underline, strikethrough, position,
// capitalization).
class ITextAttrInt16 : public IPMUnknown {
 public:
  enum { kDefaultIID = 6914 };  // kTextAttrInt16IID
  virtual void Set(int16 value) = 0;
  virtual int16 Get() const = 0;
};

// The text value of a name attribute (font style, font family). The flag is accepted for the
// host's signature.
class ITextAttrString : public IPMUnknown {
 public:
  enum { kDefaultIID = 6925 };  // kTextAttrStringIID
  virtual void Set(const PMString& value, bool16 flag = kTrue) = 0;
  virtual PMString Get() const = 0;
};

// The real value of a measure attribute (point size, tracking, leading, scales ...).
class ITextAttrReal : public IPMUnknown {
 public:
  enum { kDefaultIID = 40037 };  // kTextAttrRealIID
  virtual void Set(PMReal value) = 0;
  virtual PMReal Get() const = 0;
};

// A list of attribute objects, at most one per attribute class (a later one replaces an earlier
// one of its class). It holds a reference to each.
class AttributeBossList {
 public:
  AttributeBossList() = default;
  AttributeBossList(const AttributeBossList& other);
  AttributeBossList& operator=(const AttributeBossList& other);
  ~AttributeBossList();
  // Adds the attribute (its IAttrReport is asked for its class); false when it has none.
  bool16 ApplyAttribute(const IPMUnknown* attribute);
  int32 CountBosses() const { return static_cast<int32>(fAttributes.size()); }
  // No reference added; null outside.
  const IAttrReport* GetBossN(int32 index) const;
  void Clear();

 private:
  std::vector<IAttrReport*> fAttributes;
};

#pragma GCC visibility pop
