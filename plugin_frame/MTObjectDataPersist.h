// The persistent object data: one wide string, streamed after a 16-bit version.
#pragma once

#include "CPMUnknown.h"
#include "plugin_frame/IMTObjectData.h"

class IPMStream;

class MTObjectDataPersist : public CPMUnknown<IMTObjectData> {
 public:
  explicit MTObjectDataPersist(IPMUnknown* boss) : CPMUnknown<IMTObjectData>(boss) {}
  ~MTObjectDataPersist() override = default;

  void Set(const WideString& value) override;
  const WideString& Get() const override { return fValue; }
  // Writes the version 1 and the text; reads a version (not checked) and the text.
  void ReadWrite(IPMStream* stream, ImplementationID implementation);

 private:
  WideString fValue;
};
