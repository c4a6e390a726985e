// MTPreviewHandler: the plug-in's picture view. It draws the image file of its widget scaled to
// the widget and centred over the interface's picture colour, or a red cross when the file cannot
// be read. An image is decoded only when the widget's file changed or its reload flag is set; the
// decoded pixels are kept between draws.
#pragma once

#include <memory>
#include <vector>

#include "AGMImageRecord.h"
#include "DVHostedWidgetView.h"
#include "IDFile.h"

class MTPreviewHandler : public DVControlView {
 public:
  explicit MTPreviewHandler(IPMUnknown* boss) : DVControlView(boss) {}
  ~MTPreviewHandler() override = default;

  void Draw(IPMUnknown* viewPort, SysRgn updateRegion) override;
  // Decodes the file into a width x height image over the grey level: 0 when an image reader
  // decoded it, 1 otherwise (the image held before stays).
  int32 LoadPreviewImage(const IDFile& file, int32 width, int32 height, uint8 level);

 private:
  std::unique_ptr<AGMImageRecord> fImage;
  IDFile fLoadedFile;
  std::vector<uint8> fPixels;
  int32 fBufferWidth = 0;
  int32 fBufferHeight = 0;
};

// A preview wider or taller than this many points is not decoded (its image record holds 16-bit
// bounds, and its pixels would take more memory than a panel's picture should).
constexpr int32 kMaxPreviewSide = 4096;
