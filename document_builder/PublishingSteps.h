// Per-document and per-book steps of the publishing run's loop.
#pragma once

#include "IXMLElement.h"
#include "PMString.h"
#include "UIDList.h"
#include "UIDRef.h"
#include "document_builder/PublishText.h"

class IDataBase;
class PublishLog;

// Runs the ScriptFilename script of every Document element at or below the element. The value
// must be a plain file name of a script installed in the scripts folder (ResolveInstalledScript,
// page_builder/ItemAppliers.h); folder is the publish folder, which never counts. A script that
// cannot run for that reason is logged as an error and nothing runs.
void RunDocumentScript(const UIDRef& document, const XMLReference& element, const PMString& folder,
                       PublishLog* log = nullptr);

// The error of a Document element whose Type (as the run compares it, in any case) is none of
// "Dynamic", "Static", "TableOfContents" and "Index": the Document is named by its DocFilename, or
// its Name, from its start tag at docStart in the publish text; the message gives the Type as
// written and says what the file at target holds instead: the master (fromMaster) or the default
// document, as opened, with nothing of the Document element built.
PMString UnknownDocumentTypeMessage(const PublishText& text, int32 docStart, const PMString& type, const PMString& target,
                                    bool fromMaster);

// PageCount "Odd" (any case) or any other non-empty value (even) of every Document element at or
// below the element: one page with the last page's master is appended when the document's page
// count has the other parity. A value that is neither "Odd" nor "Even" (any case) is an error of
// the log, given, under "Publish" with the label (how the log names the Document) as its element.
void ApplyPageCountParity(const UIDRef& document, const XMLReference& element, PublishLog* log = nullptr,
                          const PMString& label = PMString());

// The pagination options of the Book start tag (only the tag is read): nothing when UpdateBook is
// exactly "False"; else the page order (Odd 1, Even 2, Previous 0, default 1), blank page
// (BlankPage "True") and automatic repagination (unless AutoUpdate is "False") are set and the book
// is repaginated.
void ApplyBookOptions(const UIDRef& book, const PMString& bookTag);

// Appends the page items of the spread's layers, from the bottom layer up (the order they are
// painted); only those of visible layers unless allLayers is set.
void AppendSpreadItems(IDataBase* db, UID spread, int16 allLayers, UIDList* items);

// An untitled copy of a document a publishing run built (its XML structure holds elements, or its
// root is a Document element) opened as a master keeps only what a master gives: the elements of
// its XML structure, the page items of its pages and every page after the first go; its master
// spreads, layers, styles and swatches stay. Answers how many pages it had, or 0 when it is no
// document a run built (then nothing changes).
int32 KeepOnlyMasterPages(const UIDRef& document);
