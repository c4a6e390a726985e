/*
 * Both functions create an object of the given class, set its value through the value interface of
 * the matching type and hand back another interface of the same object.
 */
#include "document_helpers/TextAttributeHelpers.h"

#include "HostIds.h"
#include "IObjectModel.h"
#include "ITextAttributes.h"
#include "InterfacePtr.h"

IAttrReport* CreateTextAttribute(ClassID attributeClass, int16 value) {
  InterfacePtr<ITextAttrInt16> attribute(static_cast<ITextAttrInt16*>(::CreateObject(attributeClass, kTextAttrInt16IID)));
  if (!attribute) return nullptr;
  attribute->Set(value);
  // The query adds the reference the caller receives; the smart pointer gives up its own on
  // return.
  return static_cast<IAttrReport*>(attribute->QueryInterface(kAttrReportIID));
}

IAttrReport* CreateStringTextAttribute(ClassID attributeClass, PMString value) {
  InterfacePtr<ITextAttrString> attribute(static_cast<ITextAttrString*>(::CreateObject(attributeClass, kTextAttrStringIID)));
  if (!attribute) return nullptr;
  attribute->Set(value, kTrue);
  return static_cast<IAttrReport*>(attribute->QueryInterface(kAttrReportIID));
}
