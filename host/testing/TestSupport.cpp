/*
 * Gives tests a new document with its first spread, layer and page looked up, image files on disk,
 * and a round trip of a document through a file. Making, saving and reopening go through
 * IDocumentUtils, and pictures come from EncodePng and EncodeJpeg. Helpers that return a value
 * record a failure without ending the calling test, so a test should check the reference it gets
 * before using it.
 */
#include "TestSupport.h"

#include <vector>

#include <gtest/gtest.h>

#include <fstream>

#include "CmdUtils.h"
#include "HostIds.h"
#include "ICommand.h"
#include "IDocumentCommands.h"
#include "IObjectModel.h"
#include "ITextAttributes.h"
#include "ITextModel.h"
#include "ILayer.h"
#include "ISpread.h"
#include "InterfacePtr.h"
#include "TestImages.h"
#include "UtilsBoss.h"
#include "host/Documents.h"

namespace host {

TestDocument NewTestDocument(const PMString& name, int32 pageCount, int32 pagesPerSpread, PMReal width,
                             PMReal height, const PMRect& margins) {
  TestDocument made;
  InterfacePtr<IDocumentUtils> docs(UtilsBoss::QueryUtils<IDocumentUtils>());
  if (!docs) {
    ADD_FAILURE() << "no document utility to make the test document";
    return made;
  }
  made.document = docs->NewDocument(width, height, margins, pagesPerSpread, pageCount, name);
  // The spread, layer and page are looked up only in a valid document; on refusal they keep their
  // default values.
  if (!made.document.IsValid()) {
    ADD_FAILURE() << "the host refused the test document \"" << name.GetUTF8String() << "\"";
    return made;
  }
  IDataBase* db = made.document.GetDataBase();
  InterfacePtr<ISpreadList> spreads(made.document, kSpreadListIID);
  made.spread = UIDRef(db, spreads->GetNthSpreadUID(0));
  made.layer = SpreadLayerOf(made.document);
  InterfacePtr<ISpread> spread(made.spread, kSpreadIID);
  made.page = UIDRef(db, spread->GetNthPageUID(0));
  return made;
}

// The ASSERT checks leave only this function: the calling test runs on after a failure.
void SetFontFamily(const UIDRef& story, int32 start, int32 length, const char* family) {
  IPMUnknown* attribute = CreateObject(kTextAttrFontFamilyBoss, kTextAttrStringIID);
  ASSERT_NE(attribute, nullptr);
  static_cast<ITextAttrString*>(attribute)->Set(PMString(family));
  AttributeBossList list;
  list.ApplyAttribute(attribute);
  // Gives up the reference from CreateObject once the list has taken the attribute; from here on
  // only the list is used.
  attribute->Release();
  InterfacePtr<ITextModelCmds> commands(story, kTextModelCmdsIID);
  ASSERT_TRUE(commands);
  InterfacePtr<ICommand> apply(commands->ApplyAttributesCmd(start, length, list));
  ASSERT_EQ(CmdUtils::ProcessCommand(apply), kSuccess);
}

UIDRef SpreadLayerOf(const UIDRef& document, int32 spreadIndex, int32 layerIndex) {
  InterfacePtr<ISpreadList> spreads(document, kSpreadListIID);
  InterfacePtr<ILayerList> layers(document, kLayerListIID);
  InterfacePtr<ISpread> spread(document.GetDataBase(), spreads->GetNthSpreadUID(spreadIndex), kSpreadIID);
  // Layers belong to the document, and each spread has its own spread layer for one. The document
  // layer's UID is therefore the key with which the spread is asked for its layer.
  return UIDRef(document.GetDataBase(), spread->QueryLayer(layers->GetNthLayerUID(layerIndex)));
}


std::string WriteImageFile(const std::string& path, TestImage format, uint32 width, uint32 height) {
  std::string bytes;
  // Real pictures of one colour: the host's image readers decode them whole, as they decode what
  // the builders place.
  constexpr Rgb kColour{200, 120, 40};
  std::vector<uint8> encoded;
  switch (format) {
    case TestImage::kPng:
      // The same limit makes the sizes fit the int32 parameters of EncodePng.
      if (width > 0x7FFFFFFF || height > 0x7FFFFFFF) ADD_FAILURE() << "a PNG holds sizes up to 2^31 - 1";
      encoded = EncodePng(static_cast<int32>(width), static_cast<int32>(height), kColour);
      if (encoded.empty()) ADD_FAILURE() << "cannot encode a PNG of " << width << " x " << height;
      bytes.assign(encoded.begin(), encoded.end());
      break;
    case TestImage::kJpeg:
      if (width > 0xFFFF || height > 0xFFFF) ADD_FAILURE() << "a JPEG holds sizes up to 65535";
      encoded = EncodeJpeg(static_cast<int32>(width), static_cast<int32>(height), kColour);
      if (encoded.empty()) ADD_FAILURE() << "cannot encode a JPEG of " << width << " x " << height;
      bytes.assign(encoded.begin(), encoded.end());
      break;
    // The text is the same whatever width and height are given.
    case TestImage::kNoImage:
      bytes = "not an image header";
      break;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // The stream is tested after close, so that a failed flush counts too.
  if (!out) ADD_FAILURE() << "cannot write the test image " << path;
  return path;
}

UIDRef SaveCloseAndReopen(const UIDRef& document, const std::string& path) {
  InterfacePtr<IDocumentUtils> documents(UtilsBoss::QueryUtils<IDocumentUtils>());
  // Braces, because with parentheses this line would declare a function named file.
  const IDFile file{PMString(path)};
  // The document must be saved before it is closed. EXPECT lets the close and the reopening go
  // ahead even when the save failed.
  EXPECT_EQ(documents->SaveDocument(document, file), kSuccess) << path;
  EXPECT_EQ(documents->CloseDocument(document), kSuccess) << path;
  return documents->OpenDocument(file);
}

std::string PictureBody(const UIDRef& document) {
  const std::string picture = DescribeDocument(document);
  const size_t end = picture.find('\n');
  // The line break itself is kept: "name\nrest" gives "\nrest", and a description of a single line
  // gives an empty string.
  return end == std::string::npos ? std::string() : picture.substr(end);
}

}  // namespace host
