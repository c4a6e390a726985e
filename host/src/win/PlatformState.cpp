#include "host/PlatformState.h"

#include "host/Locale.h"
#include "host/StringTable.h"
#include "host/WinApi.h"

namespace host {

void ResetPlatformState() {
  ClearTranslations();
  SetGuidSource({});
  SetLocaleFeatureSet(kLayoutHostFeatureSet);
  ClearOpenedDocuments();
}

}  // namespace host
