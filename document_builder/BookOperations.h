// Host book operations of the publishing run: make, save and close a book, add a saved document
// at the end of its content list and take one out again. Each processes its host command and keeps nothing.
#pragma once

#include "IDFile.h"
#include "UIDRef.h"

// A new book for the file (not yet written); its UIDRef, the null reference on failure.
UIDRef CreateBook(const IDFile& bookFile);
// Writes the book to its file; true when the save command succeeded.
bool SaveBook(const UIDRef& book);
void CloseBook(const UIDRef& book);
// Puts the document's file at the end of the book's content list; a document that was never
// saved is not added. True when the document is in the book.
bool AddDocumentToBook(const IDFile& bookFile, const UIDRef& book, const UIDRef& document);
// Takes the document file out of the book's content list; true when it was in the book and is
// not any more.
bool RemoveDocumentFromBook(const IDFile& bookFile, const UIDRef& book, const IDFile& documentFile);
