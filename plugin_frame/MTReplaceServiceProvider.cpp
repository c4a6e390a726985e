#include "plugin_frame/MTReplaceServiceProvider.h"

#include "PMString.h"
#include "plugin_frame/ImplementationGlue.h"

void MTReplaceServiceProvider::GetName(PMString* name) {
  if (name) name->SetKey("Replace Responder Service");
}

void MTReplaceServiceProvider::GetServiceIDs(K2Vector<ServiceID>& serviceIDs) {
  for (const ServiceID& id : fServiceIDs) serviceIDs.push_back(id);
}

DEFINE_IMPLEMENTATION_GLUE(MTReplaceServiceProvider)
