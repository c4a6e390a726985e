// A document's setup (page size and bleed) and its resources (colours, layers, styles and text
// preferences) as the attribute XML that the server keeps on a document or master item, in the
// vocabulary the document builder reads back.
#pragma once

#include "PMString.h"
#include "UIDRef.h"

// <attrs> with the attr elements PageWidth, PageHeight and Bleed (the left bleed), in
// millimetres; "" when the document or its page setup cannot be had.
PMString ExportDocumentSetup(const UIDRef& document);

// <Preferences SuperScriptPos=".." SuperScriptSize=".." SubScriptPos=".." SubScriptSize=".." />
// from the document's text preferences, unconverted; "" when they cannot be had.
PMString ExportTextPreferences(const UIDRef& document);

// <attrs> with the attr elements Colors, Layers, Styles and Preferences, each with an empty value
// and the whole exported element as its content (an element that cannot be exported leaves the
// attr empty).
PMString ExportDocumentResources(const UIDRef& document);
