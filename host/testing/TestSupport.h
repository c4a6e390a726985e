// Helpers that tests of every folder share: a new document with the places page items go, and
// image files the host's size reader understands.
#pragma once

#include <string>

#include "HostTypes.h"
#include "PMRect.h"
#include "PMString.h"
#include "UIDRef.h"

namespace host {

// A document made for a test and where its first page items go.
struct TestDocument {
  UIDRef document;  // kInvalidUIDRef when the host refused to make it
  UIDRef spread;    // its first spread
  UIDRef layer;     // the spread layer of its first layer on that spread
  UIDRef page;      // its first page
};

// A new front document of the running session: pageCount pages of width x height points with
// the margins, pagesPerSpread to a spread. A document the host refuses fails the test.
TestDocument NewTestDocument(const PMString& name, int32 pageCount = 1, int32 pagesPerSpread = 1,
                             PMReal width = 600, PMReal height = 800,
                             const PMRect& margins = PMRect(36, 36, 36, 36));

// The spread layer of the document's layer at layerIndex on its spread at spreadIndex.
UIDRef SpreadLayerOf(const UIDRef& document, int32 spreadIndex = 0, int32 layerIndex = 0);

// Saves the document to the file, closes it and opens the file again: the reopened document,
// kInvalidUIDRef when it did not open. A save or close that fails fails the test.
UIDRef SaveCloseAndReopen(const UIDRef& document, const std::string& path);
// DescribeDocument without its first line (which names the document's file): equal for a
// document and the same document saved and opened again.
std::string PictureBody(const UIDRef& document);

// Sets the story's characters [start, start + length) in the font family given by its name (a
// local attribute, as character formatting gives it). A command that fails fails the test.
void SetFontFamily(const UIDRef& story, int32 start, int32 length, const char* family);

enum class TestImage {
  kPng,      // a PNG of the size in one colour (TestImages.h), which the image readers decode
  kJpeg,     // a baseline JPEG of the size in one colour, the same way
  kNoImage,  // text that is no image
};

// Writes the file at path (replacing it) and returns the path: a picture of width x height (a
// JPEG holds 16 bits of each). A file that cannot be written fails the test.
std::string WriteImageFile(const std::string& path, TestImage format, uint32 width = 100, uint32 height = 100);

}  // namespace host
