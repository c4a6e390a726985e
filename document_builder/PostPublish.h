// The conversions after all documents of a Book are built: tables of contents generated again and
// continued onto new pages, page-number variables filled from their markers across the book's
// documents, index variables frozen into text, and overflowing frames of the layer "flow" on the
// last page continued on a new page. Each works on host documents only and keeps nothing.
#pragma once

#include <vector>

#include "IXMLElement.h"
#include "PMString.h"
#include "UIDRef.h"
#include "WideString.h"

class PublishLog;

// Every text variable of the document whose name begins with "I_" or "TOC_" gets the page numbers
// of the instances of its marker variable ("T" + its name) in all the documents, ascending, each
// once, joined by ", " ("" when there is none).
void FillPageNumberVariables(const PMString& folder, const UIDRef& document, const std::vector<UIDRef>& bookDocuments);

// Appends, document by document, story by story and in text order, the page number of every
// instance of the variable named exactly variableName: the number text of the page that holds the
// instance's frame, read as a whole number (a text that is no number, such as one with a section
// prefix, gives 0). Instances in overset text, and whatever an interface is missing for, are
// passed over.
void CollectVariablePageNumbers(const std::vector<UIDRef>& bookDocuments, const PMString& variableName,
                                std::vector<int32>* numbers);

// Replaces every instance of an "I_" variable in the document's stories by the variable's text.
// Each story is worked from its end backwards, so a text longer than its one instance character
// never moves a later instance away from the position read for it.
void ConvertIndexVariables(const PMString& folder, const UIDRef& document);

// Every page item of the document's last page that lies on the layer "flow" and whose text
// overflows gets one new last page, with the master of that last page, whose "flow" frame (the
// master's, overridden onto it) is threaded after the item. Only the last frame of a thread is
// continued: threading a frame inside its thread would cut the frames after it out of the thread.
void ProcessFlowFrames(const PMString& folder, const UIDRef& document);

// Generates every table of contents of the document again (the document's first TOC style, told to
// include the book's documents) and continues each story that overflows on new pages as the first
// Flow element of the document's XML prescribes (its MasterPrefix and MasterBase). A flow that
// stops before its text fits leaves its line in the log, when there is one.
void UpdateTocAndIndexDocuments(const PMString& folder, const UIDRef& document, PublishLog* log = nullptr);

// The first element below parent, depth first (a child, then its subtree, then the next child),
// whose tag equals tag exactly; the invalid reference when there is none. The walk keeps its own
// stack, so an element nested however deep is found without recursion.
XMLReference FindChildElement(const XMLReference& parent, const WideString& tag);
