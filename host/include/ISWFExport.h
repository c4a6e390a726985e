// The SWF export: its settings (those of the session's workspace and those of the export
// command, 132356) and the stream the command writes the file to.
#pragma once

#include "IPMStream.h"
#include "IPMUnknown.h"
#include "PMReal.h"

#pragma GCC visibility push(default)

// SWF export settings. The export command writes the pages it is given (its item list) as one
// frame each; the frame rate and the network flag go into the file, the other settings are kept
// and journaled (the stand-in draws no page curl, sizes no output and compresses nothing).
class ISWFExportPreferences : public IPMUnknown {
 public:
  enum { kDefaultIID = 132356 };  // kSWFExportPrefsIID
  // The other's settings, all of them.
  virtual void CopyPrefs(const ISWFExportPreferences* other) = 0;

  virtual void SetPageCurlOptions(bool16 pageCurl, bool16 spineGradient, bool16 cornerTease, PMReal edgePercentage) = 0;
  virtual void SetCurveQuality(int32 quality) = 0;
  virtual void SetMediaHandling(int32 handling) = 0;  // 0 include all, 1 appearance only
  virtual void SetFrameRate(int32 framesPerSecond) = 0;
  virtual void SetGenerateHTML(bool16 generate) = 0;
  virtual void SetTransparentBackground(bool16 transparent) = 0;
  virtual void SetIncludePreloader(bool16 include) = 0;
  virtual void SetJPEGQuality(int32 quality) = 0;  // 0 minimum .. 4 maximum
  virtual void SetExportUIID(int32 id) = 0;
  virtual void SetCompression(int32 compression) = 0;  // 0 JPEG, 1 lossless, 2 automatic
  virtual void SetRemainingSetting(int32 value) = 0;
  virtual void SetResolution(int32 resolution) = 0;
  virtual void SetSpreads(bool16 spreads) = 0;
  virtual void SetThreshold(int32 threshold) = 0;
  virtual void SetResamplingType(int32 type) = 0;  // 0 none, 1 average, 2 subsample, 3 bicubic
  virtual void SetSizingOptions(int32 sizing, int32 fitTo, int32 width, int32 height, PMReal scale) = 0;
  virtual void SetTextExport(int32 text) = 0;           // 0 live, 1 rasterize, 2 vectorize, 3 vellum
  virtual void SetTransparencyHandling(int32 mode) = 0;  // 0 ignore, 1 flatten, 2 native
  virtual void SetUseNetwork(bool16 useNetwork) = 0;
  virtual void SetViewAfterExport(bool16 view) = 0;

  virtual int32 GetFrameRate() const = 0;
  virtual bool16 GetUseNetwork() const = 0;
};

// The stream the SWF export command writes to; the caller keeps it and deletes it after the
// command.
class IExportStreamData : public IPMUnknown {
 public:
  enum { kDefaultIID = 132358 };  // kExportStreamDataIID
  virtual void Set(IPMStream* stream, int32 flags) = 0;
  virtual IPMStream* GetStream() const = 0;
};

#pragma GCC visibility pop
