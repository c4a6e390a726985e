/*
 * Finds a database's document by walking the application's open documents and comparing database
 * pointers, so a database that belongs to no listed document ends in kInvalidUIDRef, as a null one
 * does.
 */
#include "document_helpers/DocumentHelpers.h"

#include "HostIds.h"
#include "IDocument.h"
#include "ISession.h"
#include "InterfacePtr.h"

UIDRef DocumentOf(IDataBase* db) {
  if (!db) return kInvalidUIDRef;
  InterfacePtr<IApplication> app(GetExecutionContextSession(), kApplicationIID);
  InterfacePtr<IDocumentList> documents(app ? app->QueryDocumentList() : nullptr);
  if (!documents) return kInvalidUIDRef;
  for (int32 i = 0; i < documents->GetDocCount(); ++i) {
    IDocument* document = documents->GetNthDoc(i);
    if (document && document->GetDocDataBase() == db) return ::GetUIDRef(document);
  }
  return kInvalidUIDRef;
}
