/*
 * Copies option pairs from the command's own IMTOptions to the store on the first item of its
 * list, then tells that item's observers. The caller must fill both the data and the item list
 * before the command is processed.
 */
#include "plugin_frame/MTChangeOptionsCmd.h"

#include "ErrorUtils.h"
#include "HostIds.h"
#include "ISubject.h"
#include "InterfacePtr.h"
#include "plugin_frame/IMTOptions.h"
#include "plugin_frame/ImplementationGlue.h"

MTChangeOptionsCmd::MTChangeOptionsCmd(IPMUnknown* boss) : Command(boss) { SetUndoability(kRegularUndo); }

// Do returns nothing, so a failure is reported through the global error code. All checks come
// before the first write, and keys absent from the data keep their value in the target.
void MTChangeOptionsCmd::Do() {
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
  InterfacePtr<IMTOptions> target(items->GetRef(0), IID_IMTOPTIONS);
  if (!target) {
    ErrorUtils::PMSetGlobalErrorCode(kFailure);
    return;
  }
  // Only the first item is written; the count is read again after every pair.
  for (int32 i = 0; i < data->Count(); ++i) {
    PMString key = data->KeyAt(i);
    target->SetValue(key, data->GetValue(key));
  }
}

void MTChangeOptionsCmd::DoNotify() {
  const UIDList* items = GetItemList();
  if (!items || items->IsEmpty()) return;
  InterfacePtr<ISubject> subject(items->GetRef(0), kSubjectIID);
  // The change is announced under IID_IMTOPTIONS, so observers have to attach with that protocol
  // to hear of it.
  if (subject) subject->ModelChange(ClassID(kMTChangeOptionsCmdBoss.Get()), IID_IMTOPTIONS, this);
}

PMString* MTChangeOptionsCmd::CreateName() { return new PMString(""); }

DEFINE_IMPLEMENTATION_GLUE(MTChangeOptionsCmd)
