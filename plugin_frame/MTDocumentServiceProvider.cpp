/*
 * Lists the document signals to serve. The constructor fills the list once, and both id queries
 * answer from it, so a signal added there is reported without further changes.
 */
#include "plugin_frame/MTDocumentServiceProvider.h"

#include "HostIds.h"
#include "PMString.h"
#include "plugin_frame/ImplementationGlue.h"

MTDocumentServiceProvider::MTDocumentServiceProvider(IPMUnknown* boss) : CServiceProvider(boss) {
  fServiceIDs.push_back(kAfterNewDocSignal);
  fServiceIDs.push_back(kAfterOpenDocSignal);
  fServiceIDs.push_back(kBeforeCloseDocSignal);
  fServiceIDs.push_back(kAfterOpenDocForEditSignal);
}

void MTDocumentServiceProvider::GetName(PMString* name) {
  if (name) name->SetKey("Document Responder Service");
}

// Relies on the constructor having pushed kAfterNewDocSignal first.
ServiceID MTDocumentServiceProvider::GetServiceID() { return fServiceIDs[0]; }

void MTDocumentServiceProvider::GetServiceIDs(K2Vector<ServiceID>& serviceIDs) {
  for (const ServiceID& id : fServiceIDs) serviceIDs.push_back(id);
}

DEFINE_IMPLEMENTATION_GLUE(MTDocumentServiceProvider)
