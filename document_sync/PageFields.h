// The data fields of a server page written from its linked host page: guides, master, margins,
// size and page transition, sent in one SetDataFieldsValues call with ";" between names and
// between values. Lengths are millimetres written in the host's real number form.
#pragma once

#include "IDTypes.h"
#include "PMString.h"
#include "UIDRef.h"

class CallFailures;

// The ten field names joined by ";".
PMString PageDataFieldNames();

// Each part of the values, for the page of the document; "" for an invalid page UID.
// Horizontal guides "|"-joined, ";", vertical guides "|"-joined (from the page's top and left edge).
PMString ExportPageGuideFields(const UIDRef& document, UID page);
// Master prefix ";" base name; "A;None" when the page has no master that can be read.
PMString ExportPageMasterFields(const UIDRef& document, UID page);
// Left|right|top|bottom margins.
PMString ExportPageMarginFields(const UIDRef& document, UID page);
// Width ";" height.
PMString ExportPageSizeFields(const UIDRef& document, UID page);
// Transition ";" direction ";" speed of the page's spread ("None;;Medium" without a transition).
PMString ExportPageTransitionFields(const UIDRef& document, UID page);
// The five parts joined by ";".
PMString PageDataFieldValues(const UIDRef& document, UID page);

// Sends the page's fields to the server page. A value holding ";" (a master's name may) would shift
// every later value into another field, so then nothing is sent. True when the server stored them;
// the call's failure goes into calls.
bool16 SavePageDataFields(const PMString& pageId, const UIDRef& document, UID page, CallFailures& calls);
