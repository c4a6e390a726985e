// The value of a number field. Its text is the number's text (PMString::AppendNumber); a text
// that is no number reads as 0 with an error.
#pragma once

#include "IPMUnknown.h"
#include "PMReal.h"

#pragma GCC visibility push(default)

class ITextValue : public IPMUnknown {
 public:
  enum { kDefaultIID = 40201 };  // kTextValueIID
  virtual void SetTextFromValue(const PMReal& value, bool16 invalidate = kTrue, bool16 notifyOfChange = kTrue) = 0;
  // The field's value; *error (when given) is kTrue when the text is no number.
  virtual PMReal GetTextAsValue(bool16* error = nullptr) const = 0;
};

#pragma GCC visibility pop
