#include "plugin_frame/MTObjectDataPersist.h"

#include "IPMStream.h"
#include "plugin_frame/ImplementationGlue.h"

void MTObjectDataPersist::Set(const WideString& value) {
  if (value == fValue) return;
  PreDirty(kInvalidImpl, kTrue);
  fValue = value;
}

void MTObjectDataPersist::ReadWrite(IPMStream* stream, ImplementationID /*implementation*/) {
  if (!stream) return;
  int16 version = 1;
  stream->XferInt16(version);
  WideString value = fValue;
  stream->XferWideString(value);
  if (stream->IsReading() && !stream->HasFailed()) fValue = value;
}

DEFINE_PERSISTENT_IMPLEMENTATION_GLUE(MTObjectDataPersist)
