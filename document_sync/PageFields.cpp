// The save of a page's data fields to its server page; the values are read in PageFieldValues.cpp.
#include "document_sync/PageFields.h"

#include "document_helpers/StringHelpers.h"
#include "item_trees/PanelServerAccess.h"
#include "service_client/ServiceClient.h"

bool16 SavePageDataFields(const PMString& pageId, const UIDRef& document, UID page) {
  // Nine separators join the ten values; any further ";" came from inside a value.
  const PMString values = PageDataFieldValues(document, page);
  int32 separators = 0;
  for (int32 i = 0; i < values.CharCount(); ++i)
    if (values[i] == ';') ++separators;
  if (separators != 9) return kFalse;
  return GetPanelServiceClient()->SetDataFieldsValues(pageId, PageDataFieldNames(), values, NonTranslatable(";")).Done()
             ? kTrue
             : kFalse;
}
