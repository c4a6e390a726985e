// What only the stand-in shows of documents: a text picture of one document, for the host shell
// and for messages of tests.
#pragma once

#include <cstdint>
#include <string>

#include "UIDRef.h"

#pragma GCC visibility push(default)

namespace host {

// One line per object, indented by hierarchy: the document (name, file, modified), its layers
// (top first), master spreads and spreads with their pages (number text, master) and, per spread
// layer, the page items (kind, UID, pasteboard bounds rounded to 0.01, fill, stroke, opacity,
// locks, label and tags in key order), then the stories (text with "\r" for paragraph ends,
// their frames and overset count), swatches and the XML structure (tags, attributes, own text).
// "" for an object that is not an open document.
std::string DescribeDocument(const UIDRef& document);

// Reads the bytes of a document file into a new document of the running session, walks an
// accepted document once as DescribeDocument does, and closes it again; no signal is sent and
// nothing stays open. True when the bytes are a document file the host accepts; else false with
// the reason in error (a file that cannot be parsed, or one the reader refuses: see
// host/README.md, "Document file format"). For fuzzing the reader without files; false without
// a session.
bool ReadAndCloseDocumentFile(const std::string& bytes, std::string* error);

// The objects' state records of the documents alive in the process (one for each object of an open
// document's database): a document that closes ends all of its own.
int64_t LiveDocumentNodes();

}  // namespace host

#pragma GCC visibility pop
