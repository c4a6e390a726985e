// Document preferences the publishing run sets on a document's workspace: page shuffling, the
// superscript and subscript settings and the watermark.
#pragma once

#include "IPMUnknown.h"
#include "PMReal.h"
#include "PMString.h"

#pragma GCC visibility push(default)

// Whether the host may shuffle the document's pages when pages are added or removed; set directly.
class IPageShufflePrefs : public IPMUnknown {
 public:
  enum { kDefaultIID = 1338 };  // kPageShufflePrefsIID
  virtual void SetAllowShuffle(bool16 allow) = 0;
  virtual bool16 GetAllowShuffle() const = 0;  // true for a new document
};

// Superscript and subscript position and size (percent), set directly.
class ITextPreferences : public IPMUnknown {
 public:
  enum { kDefaultIID = 580 };  // kTextPreferencesIID
  virtual void SetSuperscriptPosition(PMReal value) = 0;
  virtual void SetSuperscriptSize(PMReal value) = 0;
  virtual void SetSubscriptPosition(PMReal value) = 0;
  virtual void SetSubscriptSize(PMReal value) = 0;
  virtual PMReal GetSuperscriptPosition() const = 0;  // a new document: 33.3
  virtual PMReal GetSuperscriptSize() const = 0;      // 58.3
  virtual PMReal GetSubscriptPosition() const = 0;    // 33.3
  virtual PMReal GetSubscriptSize() const = 0;        // 58.3
};

// The document's watermark record, as the watermark command (90921) sets it.
struct WatermarkRecord {
  bool16 visible = kFalse;
  int16 setting1 = 1;
  int16 setting2 = 0;
  PMString text;
  PMString fontFamily;
  PMString fontStyle;
  int32 fontSize = 0;
  UID colour;
  int32 opacity = 100;
  int32 rotation = -15;
  int32 horizontalPosition = 1;
  PMReal horizontalOffset = 0.0;
  int32 verticalPosition = 1;
  PMReal verticalOffset = 0.0;
};

// The watermark preferences of the document's workspace (read only; changed by the command).
class IWatermarkPrefs : public IPMUnknown {
 public:
  enum { kDefaultIID = 8705 };  // kWatermarkPrefsIID
  virtual WatermarkRecord GetWatermark() const = 0;
};

// The watermark command's data: the record it sets on the workspace in its item list.
class IWatermarkCmdData : public IPMUnknown {
 public:
  enum { kDefaultIID = 90916 };  // kWatermarkCmdDataIID
  virtual void Set(const WatermarkRecord& record) = 0;
  virtual WatermarkRecord Get() const = 0;
};

#pragma GCC visibility pop
