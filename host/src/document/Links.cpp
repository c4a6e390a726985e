// Placing images: the image item, its natural size from the file, and its link.
#include <fstream>

#include "DocCommands.h"
#include "DocImpl.h"
#include "ErrorUtils.h"
#include "IDFile.h"
#include "ILink.h"
#include "IObjectModel.h"
#include "CPMUnknown.h"
#include "DocumentImpls.h"
#include "host/Signals.h"

namespace host::doc {

namespace {
uint32 Big32(const unsigned char* p) { return (uint32(p[0]) << 24) | (uint32(p[1]) << 16) | (uint32(p[2]) << 8) | p[3]; }
}  // namespace

// The natural size of an image file in points at 72 pixels per inch: PNG from its header, JPEG
// from its first frame header; any other readable file 100 x 100 points. False for a missing file.
bool ImageSize(const std::string& path, double* width, double* height) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  *width = *height = 100.0;
  if (bytes.size() >= 24 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) {
    *width = Big32(b + 16);
    *height = Big32(b + 20);
  } else if (bytes.size() > 4 && b[0] == 0xFF && b[1] == 0xD8) {
    for (size_t i = 2; i + 9 < bytes.size();) {
      if (b[i] != 0xFF) break;
      const unsigned char marker = b[i + 1];
      const size_t length = (size_t(b[i + 2]) << 8) | b[i + 3];
      if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
        *height = (b[i + 5] << 8) | b[i + 6];
        *width = (b[i + 7] << 8) | b[i + 8];
        break;
      }
      i += 2 + length;
    }
  }
  return true;
}

void DoPlaceImage(ICommand*, DocCmdArgs& a, const UIDList&) {
  Model* m = ModelOf(a.target);
  Node* frame = m ? m->Get(a.target.GetUID()) : nullptr;
  double width = 0, height = 0;
  if (!frame || frame->kind != NodeKind::kSpline || frame->frame != FrameKind::kGraphic ||
      !ImageSize(a.file.GetSysPath(), &width, &height))
    return ErrorUtils::PMSetGlobalErrorCode(kFailure);
  // The new image replaces the frame's content.
  for (UID child : std::vector<UID>(frame->children)) {
    DeleteItem(*m, child);
    a.deleted.push_back(child);
  }
  const UID image = m->New(kImageItemBoss, NodeKind::kImage);
  const UID link = m->New(kLinkBoss, NodeKind::kLink);
  Node* img = m->Get(image);
  img->parent = a.target.GetUID();
  img->bounds = PMRect(0, 0, width, height);
  img->file = FromPM(a.file.GetPath());
  img->link = link;
  // Placed at the frame's left-top corner at its natural size.
  const PMRect f = InnerBounds(*m, a.target.GetUID());
  img->matrix = PMMatrix(1, 0, 0, 1, f.Left(), f.Top());
  Node* l = m->Get(link);
  l->parent = m->root;
  l->image = image;
  l->file = img->file;
  l->uri = u"file://" + img->file;
  l->state = 1;
  m->links.push_back(link);
  m->Get(a.target.GetUID())->children.push_back(image);
  a.result = UIDRef(m->DB(), image);
  a.added.push_back(image);
  // Responders hear that content was placed into the frame.
  IPMUnknown* data = ::CreateObject(kPlaceSignalDataBoss, kPlaceSignalDataIID);
  if (data) {
    IPMUnknown* content = m->DB()->Instantiate(image, kImageItemIID);
    static_cast<IPlaceSignalData*>(data)->Set(1, content, UIDList(a.result));
    if (content) content->Release();  // the document keeps the image
    FireSignal(kReplaceSignal, data);
    data->Release();
  }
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
