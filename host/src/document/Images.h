// Images in graphic frames (private to the document model): natural sizes from the files, new
// images with their links, putting an image into a frame and fitting it there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DocModel.h"

namespace host::doc {

// The natural size of an image file in points at 72 pixels per inch: PNG from its header, JPEG
// from its first frame header; any other readable file 100 x 100 points. False for a file that
// cannot be read or is no regular file. known tells whether the header was PNG or JPEG, fileSize
// the file's length in bytes.
bool ImageSize(const std::string& path, double* width, double* height, bool* known = nullptr,
               int64_t* fileSize = nullptr);

// A new image of the file with its link (the link joins the document's list), in no frame yet.
UID NewImage(Model& m, std::u16string path, double width, double height);

// Puts the image into the graphic frame, replacing the frame's content (the removed items are
// appended to deleted): at the frame's left-top corner at its natural size, then fitted by the
// frame's fitting options when they name a fitting. Responders hear the replace signal.
void PutImageInFrame(Model& m, UID frame, UID image, std::vector<UID>& deleted);

// Fits the image of a graphic frame by the operation's name ("fit content to frame", "fit
// content proportionally", "fill frame proportionally", "center content", "fit frame to
// content"), within the area (inner coordinates; the frame's bounds when null), aligned on the
// reference point (0 top left .. 8 bottom right, 4 the centre).
void FitGraphic(Model& m, UID frame, const std::string& what, const PMRect* area = nullptr, int32 reference = 4);

}  // namespace host::doc
