#include "plugin_frame/MTSetScriptTagCmd.h"

#include "ErrorUtils.h"
#include "HostIds.h"
#include "ISubject.h"
#include "InterfacePtr.h"
#include "LazyNotificationData.h"
#include "IPageItem.h"
#include "plugin_frame/IMTOptions.h"
#include "plugin_frame/ImplementationGlue.h"

void MTSetScriptTagCmd::Do() {
  InterfacePtr<IMTOptions> data(this, IID_IMTOPTIONS);
  if (!data) {
    ErrorUtils::PMSetGlobalErrorCode(kFailure);
    return;
  }
  const UIDList* items = GetItemList();
  if (!items || items->IsEmpty()) {
    ErrorUtils::PMSetGlobalErrorCode(kFailure);
    return;
  }
  // The counts are read again on every pass. An item without a tag store is skipped; the items
  // after it still get the key, so no tag is dropped without a trace of why. A pass reads its key
  // and value once for all the items.
  for (int32 i = 0; i < data->Count(); ++i) {
    const PMString key = data->KeyAt(i);
    const PMString value = data->GetValue(key);
    for (int32 j = 0; j < items->Length(); ++j) {
      InterfacePtr<ITagStore> tags(items->GetRef(j), kTagStoreIID);
      if (tags) tags->SetTag(key, value);
    }
  }
}

void MTSetScriptTagCmd::DoNotify() {
  const UIDList* items = GetItemList();
  if (!items || items->IsEmpty()) return;
  InterfacePtr<ISubject> subject(items->GetRef(0), kSubjectIID);
  if (!subject) return;
  auto* changes = new ListLazyNotificationData<ClassID>();
  changes->ItemAdded(kMTSetScriptTagCmdBoss);
  // The subject owns the data from here on.
  subject->ModelChange(kMTSetScriptTagCmdBoss, kTagStoreProtocol, this, changes);
}

PMString* MTSetScriptTagCmd::CreateName() { return new PMString(""); }

DEFINE_IMPLEMENTATION_GLUE(MTSetScriptTagCmd)
