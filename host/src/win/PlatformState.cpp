/*
 * Puts process-wide platform settings back to their defaults, so that what one user of them set
 * does not reach the next.
 */
#include "host/PlatformState.h"

#include "IStyleAttributes.h"
#include "host/Locale.h"
#include "host/ModifierKeys.h"
#include "host/StringTable.h"
#include "host/StandInPlatform.h"

namespace host {

void ResetPlatformState() {
  ClearTranslations();
  // With an empty source CoCreateGuid makes random GUIDs again.
  SetGuidSource({});
  SetLocaleFeatureSet(kLayoutHostFeatureSet);
  SetModifierKeys(0);
  ClearOpenedDocuments();
  TabStop::tl_DefaultAlignChar = u'.';  // of the calling thread
}

}  // namespace host
