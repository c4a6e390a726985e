#include "page_builder/DocumentHelpers.h"

#include "IDocumentCommands.h"
#include "InterfacePtr.h"
#include "PMPoint.h"
#include "UtilsBoss.h"

UIDRef CreateDefaultDocument() {
  constexpr PMReal kWidth = 612.0;
  constexpr PMReal kHeight = 792.0;
  InterfacePtr<IDocumentUtils> documents(UtilsBoss::QueryUtils<IDocumentUtils>());
  if (!documents) return UIDRef();
  const PMRect margins(kWidth / 20, kHeight / 20, kWidth / 20, kHeight / 20);
  return documents->NewDocument(kWidth, kHeight, margins, 1, 1);
}
