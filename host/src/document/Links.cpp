// Placing images: the image item, its natural size from the file, its link, and putting it into
// a graphic frame.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

#include "DocCommands.h"
#include "DocImpl.h"
#include "ErrorUtils.h"
#include "IDFile.h"
#include "ILink.h"
#include "IObjectModel.h"
#include "CPMUnknown.h"
#include "DocumentImpls.h"
#include "Images.h"
#include "host/Signals.h"
#include "../files/InputFile.h"

namespace host::doc {

namespace {
uint32 Big32(const unsigned char* p) { return (uint32(p[0]) << 24) | (uint32(p[1]) << 16) | (uint32(p[2]) << 8) | p[3]; }
}  // namespace

// Reads only what it needs of the file: the PNG header, or the JPEG segment headers up to the
// first frame header. The file is asked about once, through its descriptor: what is no regular
// file (missing, a folder, a pipe, a device) is refused after the open, which neither waits for a
// pipe's writer nor takes a terminal. The start of the file is read at once: it holds the PNG
// header, and the segment headers of a JPEG up to its frame header unless a large segment (a
// thumbnail, a colour profile) comes first, whose followers are read where they lie.
bool ImageSize(const std::string& path, double* width, double* height, bool* known, int64_t* fileSize) {
  const files::RegularFile file(path);
  const int fd = file.Fd();
  if (fd < 0) return false;
  const struct stat& st = file.Status();
  const size_t size = st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
  if (fileSize) *fileSize = static_cast<int64_t>(size);
  // The count bytes at the offset as the file holds them, read there (fewer at the end of the
  // file); *got tells how many came.
  auto readAt = [fd](size_t at, size_t count, unsigned char* into, size_t* got) {
    *got = 0;
    while (*got < count) {
      const ssize_t n = ::pread(fd, into + *got, count - *got, static_cast<off_t>(at + *got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      *got += static_cast<size_t>(n);
    }
  };
  // The start of the file (a file of four bytes or fewer is no picture and is not read).
  unsigned char start[4096];
  size_t started = 0;
  if (size > 4) readAt(0, std::min(size, sizeof start), start, &started);
  // The count bytes at the offset, from the start read when it holds them; false when the file
  // ends before them.
  auto read = [&](size_t at, size_t count, unsigned char* into) {
    if (at + count <= started) {
      std::memcpy(into, start + at, count);
      return true;
    }
    size_t got = 0;
    readAt(at, count, into, &got);
    return got == count;
  };
  *width = *height = 100.0;
  bool recognised = false;
  unsigned char b[24];
  if (size >= 24 && read(0, 24, b) && std::memcmp(b, "\x89PNG\r\n\x1a\n", 8) == 0) {
    *width = Big32(b + 16);
    *height = Big32(b + 20);
    recognised = true;
  } else if (size > 4 && read(0, 2, b) && b[0] == 0xFF && b[1] == 0xD8) {
    recognised = true;
    for (size_t i = 2; i + 9 < size;) {
      if (!read(i, 9, b) || b[0] != 0xFF) break;
      const unsigned char marker = b[1];
      const size_t length = (size_t(b[2]) << 8) | b[3];
      if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
        *height = (b[5] << 8) | b[6];
        *width = (b[7] << 8) | b[8];
        break;
      }
      i += 2 + length;
    }
  }
  if (known) *known = recognised;
  return true;
}

UID NewImage(Model& m, std::u16string path, double width, double height) {
  const UID image = m.New(kImageItemBoss, NodeKind::kImage);
  const UID link = m.New(kLinkBoss, NodeKind::kLink);
  Node* img = m.Get(image);
  img->item->bounds = PMRect(0, 0, width, height);
  img->linked->file = path;
  img->linked->link = link;
  Node* l = m.Get(link);
  l->parent = m.root;
  l->linked->image = image;
  l->linked->uri = u"file://" + path;
  l->linked->file = std::move(path);
  l->linked->state = 1;
  m.links.push_back(link);
  NoteLinkAdded(m, link);
  m.Touch();
  return image;
}

void PutImageInFrame(Model& m, UID frameUID, UID image, std::vector<UID>& deleted) {
  Node* frame = m.Get(frameUID);
  for (UID child : std::vector<UID>(frame->children)) {
    DeleteItem(m, child);
    deleted.push_back(child);
  }
  frame = m.Get(frameUID);
  Node* img = m.Get(image);
  if (Node* old = m.Get(img->parent)) old->children.erase(std::remove(old->children.begin(), old->children.end(), image), old->children.end());
  img->parent = frameUID;
  // At the frame's left-top corner at its natural size, then the frame's own fitting.
  const PMRect f = InnerBounds(m, frameUID);
  img->item->matrix = PMMatrix(1, 0, 0, 1, f.Left(), f.Top());
  frame->children.push_back(image);
  const FrameFitting& fitting = *std::as_const(*frame).graphic->fitting;  // read only: makes no options
  if (fitting.set && fitting.code >= 1 && fitting.code <= 3) {
    static const char* const kFittings[] = {"fit content to frame", "fit content proportionally",
                                            "fill frame proportionally"};
    const PMRect area(f.Left() - fitting.crop.Left(), f.Top() - fitting.crop.Top(), f.Right() + fitting.crop.Right(),
                      f.Bottom() + fitting.crop.Bottom());
    FitGraphic(m, frameUID, kFittings[fitting.code - 1], &area, fitting.reference);
  }
  m.Touch();
  // Responders hear that content was placed into the frame.
  IPMUnknown* data = ::CreateObject(kPlaceSignalDataBoss, kPlaceSignalDataIID);
  if (data) {
    IPMUnknown* content = m.DB()->Instantiate(image, kImageItemIID);
    static_cast<IPlaceSignalData*>(data)->Set(1, content, UIDList(UIDRef(m.DB(), image)));
    if (content) content->Release();  // the document keeps the image
    FireSignal(kReplaceSignal, data);
    data->Release();
  }
}

void DoPlaceImage(ICommand*, DocCmdArgs& a, const UIDList&) {
  Model* m = ModelOf(a.target);
  Node* frame = m ? m->Get(a.target.GetUID()) : nullptr;
  double width = 0, height = 0;
  if (!frame || frame->kind != NodeKind::kSpline || frame->item->frame != FrameKind::kGraphic ||
      !ImageSize(a.file.GetSysPath(), &width, &height))
    return ErrorUtils::PMSetGlobalErrorCode(kFailure);
  const UID image = NewImage(*m, FromPM(a.file.GetPath()), width, height);
  a.result = UIDRef(m->DB(), image);
  a.added.push_back(image);
  PutImageInFrame(*m, a.target.GetUID(), image, a.deleted);
}

namespace {
class PlaceSignalDataImpl : public CPMUnknown<IPlaceSignalData> {
 public:
  using CPMUnknown::CPMUnknown;
  int32 GetPlaceState() const override { return fState; }
  IPMUnknown* GetPlacedContent() const override { return fContent; }
  UIDList GetItems() const override { return fItems; }
  void Set(int32 state, IPMUnknown* content, const UIDList& items) override {
    fState = state;
    fContent = content;
    fItems = items;
  }

 private:
  int32 fState = 0;
  IPMUnknown* fContent = nullptr;
  UIDList fItems;
};
}  // namespace

void RegisterLinkImpls(Registrar& r) { r.Impl<PlaceSignalDataImpl>(kPlaceSignalDataImpl); }

}  // namespace host::doc
