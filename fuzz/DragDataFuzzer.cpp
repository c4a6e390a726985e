// The flavors a drag offers and the drag data it carries, as the plug-in's drop side reads them,
// in a session with the plug-in registered: a front document with a graphic frame, a filled
// graphic frame and a text frame, options naming an image cache that holds the media files of
// "m1" and "m2", and a server URL on which nothing listens.
//
// Input: the first byte gives how many flavors the drag offers (up to 7), one byte each follows
// (19500 plus the byte modulo 16: the plug-in's five flavors and their neighbours); the rest is
// the drag data's texts separated by NUL bytes: the item id, the selected project item id, the
// data item id and the display name.
//
// Every flavor helper of the plug-in is asked whether it takes the drag (CouldAcceptTypes), and
// the image viewer's drop runs with the drag data's item id on each frame and on an empty place
// (DropMediaItemOnPageItem).
//
// Invariants: the helpers of the image viewer, content-browser field, library and extension
// browser flavors take the drag exactly when it offers their flavor; the two graphic frames get
// the drag's id as their media tag exactly when it names a media file of the cache ("m1", "m2"),
// and a drop with any other id changes no page item; every image placed is a file of the cache;
// no file is written outside the cache; no host failure, no reference held once the document is
// closed.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "DragDropTypes.h"
#include "FuzzCheck.h"
#include "FuzzFiles.h"
#include "FuzzPlugIn.h"
#include "HostChecks.h"
#include "HostIds.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "IDragDropTargetFlavorHelper.h"
#include "IHierarchy.h"
#include "ILayer.h"
#include "ILink.h"
#include "IObjectModel.h"
#include "IPageItem.h"
#include "ISpread.h"
#include "InterfacePtr.h"
#include "PMString.h"
#include "UtilsBoss.h"
#include "WidgetBaseIds.h"
#include "host/FileRoot.h"
#include "host/ObjectModel.h"
#include "host/Journal.h"
#include "host/Session.h"
#include "drag_and_drop/DragFlavors.h"
#include "drag_and_drop/ImageViewerDrop.h"
#include "plugin_frame/FolionetID.h"
#include "service_client/Downloads.h"

namespace {

// The image viewer's cache folder of the logged-in session.
std::string CacheFolder() { return qv::fuzz::TemporaryFolder() + "/projects/127.0.0.1/ImageViewer"; }

// The drag's offered flavors, one drag item each, as the host's controller shows them to targets.
class Offered : public DataObjectIterator {
 public:
  explicit Offered(std::vector<PMFlavor> flavors) : fFlavors(std::move(flavors)) {}
  DragDrop::TargetResponse FindFlavor(PMFlavor flavor) const override {
    for (size_t i = 0; i < fFlavors.size(); ++i)
      if (fFlavors[i] == flavor) return DragDrop::TargetResponse(static_cast<int16>(i + 1), 0, 0);
    return DragDrop::kWontAcceptTargetResponse;
  }
  bool Offers(PMFlavor flavor) const {
    for (PMFlavor offered : fFlavors)
      if (offered == flavor) return true;
    return false;
  }

 private:
  std::vector<PMFlavor> fFlavors;
};

void CheckFlavorHelpers(const Offered &offered) {
  host::ObjectModel *model = host::CurrentObjectModel();
  QV_FUZZ_CHECK(model);
  const struct {
    ImplementationID implementation;
    PMFlavor flavor;
  } kOwn[] = {{kIVCustomFlavorHelperImpl, kIVCustomFlavor},
              {kCBFieldFlavorHelperImpl, kCBFieldFlavor},
              {kMTProjectFlavorHelperImpl, kMTProjectFlavor},
              {kEBFlavorHelperImpl, kEBTreeNodeFlavor}};
  int asked = 0;
  for (ClassID helperClass : model->ClassesWithInDefinitionOrder(kDragDropTargetFlavorHelperIID)) {
    const ImplementationID implementation = model->ImplementationFor(helperClass, kDragDropTargetFlavorHelperIID);
    for (const auto &own : kOwn) {
      if (implementation != own.implementation) continue;
      InterfacePtr<IDragDropTargetFlavorHelper> helper(
          static_cast<IDragDropTargetFlavorHelper *>(::CreateObject(helperClass, kDragDropTargetFlavorHelperIID)));
      QV_FUZZ_CHECK(helper);
      const DragDrop::TargetResponse response = helper->CouldAcceptTypes(nullptr, const_cast<Offered *>(&offered), nullptr, nullptr);
      QV_FUZZ_CHECK((response.fAccept != 0) == offered.Offers(own.flavor));
      ++asked;
    }
  }
  QV_FUZZ_CHECK(asked == 4);
}

struct Frames {
  UIDRef document, empty, filled, text;
};

Frames MakeDocument() {
  InterfacePtr<IDocumentUtils> documents(UtilsBoss::QueryUtils<IDocumentUtils>());
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  QV_FUZZ_CHECK(documents && items);
  Frames frames;
  frames.document = documents->NewDocument(600, 800, PMRect(36, 36, 36, 36), 1, 1, PMString("Drop"));
  QV_FUZZ_CHECK(frames.document.IsValid());
  // The spread layer of the document's first layer on its first spread.
  InterfacePtr<ISpreadList> spreads(frames.document, kSpreadListIID);
  InterfacePtr<ILayerList> layers(frames.document, kLayerListIID);
  InterfacePtr<ISpread> spread(frames.document.GetDataBase(), spreads->GetNthSpreadUID(0), kSpreadIID);
  QV_FUZZ_CHECK(layers && spread);
  const UIDRef layer(frames.document.GetDataBase(), spread->QueryLayer(layers->GetNthLayerUID(0)));
  frames.empty = items->CreateGraphicFrame(layer, PMRect(-200, -200, -100, -100));
  frames.filled = items->CreateGraphicFrame(layer, PMRect(0, -200, 100, -100));
  frames.text = items->CreateTextFrame(layer, PMRect(-200, 0, -100, 100));
  QV_FUZZ_CHECK(frames.empty.IsValid() && frames.filled.IsValid() && frames.text.IsValid());
  QV_FUZZ_CHECK(items->PlaceImage(frames.filled, IDFile(PMString(CacheFolder() + "/m2.png"))).IsValid());
  return frames;
}

std::string MediaTag(const UIDRef &item) {
  InterfacePtr<ITagStore> tags(item, kTagStoreIID);
  return tags ? tags->GetTag(PMString("QuorvaneMediaID")).GetUTF8String() : std::string();
}

int32 ItemCount(const UIDRef &document) {
  InterfacePtr<ISpreadList> spreads(document, kSpreadListIID);
  const UIDRef spread(document.GetDataBase(), spreads->GetNthSpreadUID(0));
  InterfacePtr<IHierarchy> layers(spread, kHierarchyIID);
  int32 count = 0;
  for (int32 i = 0; i < layers->GetChildCount(); ++i) {
    InterfacePtr<IHierarchy> layer(UIDRef(document.GetDataBase(), layers->GetChildUID(i)), kHierarchyIID);
    count += layer ? layer->GetChildCount() : 0;
  }
  return count;
}

void CheckLinks(const UIDRef &document) {
  InterfacePtr<ILinkManager> links(document, kLinkManagerIID);
  QV_FUZZ_CHECK(links);
  const std::string prefix = "file://" + std::filesystem::weakly_canonical(CacheFolder()).string() + "/";
  for (int32 i = 0; i < links->GetLinkCount(); ++i) {
    const std::string uri = links->GetResourceURI(links->GetNthLinkUID(i)).GetUTF8String();
    QV_FUZZ_CHECK(uri.compare(0, prefix.size(), prefix) == 0);
  }
}

void DropMedia(const std::string &mediaId) {
  const Frames frames = MakeDocument();
  const PMString id(mediaId);
  const bool cached = mediaId == "m1" || mediaId == "m2";
  const int32 before = ItemCount(frames.document);
  const struct {
    UIDRef item;
    PMPoint point;
  } drops[] = {{frames.empty, PMPoint(-150, -150)},
               {frames.filled, PMPoint(50, -150)},
               {frames.text, PMPoint(-150, 50)},
               {kInvalidUIDRef, PMPoint(150, 150)}};
  for (const auto &drop : drops) DropMediaItemOnPageItem(drop.item, drop.point, id);
  // Both graphic frames (no field, no server id) take a cached media file; nothing else is taken.
  for (const UIDRef &frame : {frames.empty, frames.filled}) QV_FUZZ_CHECK(MediaTag(frame) == (cached ? mediaId : ""));
  if (!cached) QV_FUZZ_CHECK(ItemCount(frames.document) == before);
  CheckLinks(frames.document);
  InterfacePtr<IDocumentUtils> documents(UtilsBoss::QueryUtils<IDocumentUtils>());
  QV_FUZZ_CHECK(documents->CloseDocument(frames.document) == kSuccess);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  qv::fuzz::StartSessionWithPlugIn();
  QV_FUZZ_CHECK(qv::fuzz::LogInToClosedServer() == CacheFolder());
  static const uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                 0,    0,   0,   40,  0,    0,    0,    20};
  qv::fuzz::WriteFile("projects/127.0.0.1/ImageViewer/m1.png", kPng, sizeof kPng);
  qv::fuzz::WriteFile("projects/127.0.0.1/ImageViewer/m2.png", kPng, sizeof kPng);
  host::TakeFailures();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  const size_t count = std::min<size_t>(data[0] % 8, size - 1);
  std::vector<PMFlavor> flavors;
  for (size_t i = 0; i < count; ++i) flavors.push_back(static_cast<PMFlavor>(19500 + data[1 + i] % 16));
  const std::string rest(reinterpret_cast<const char *>(data + 1 + count), size - 1 - count);
  std::vector<std::string> texts(1);
  for (char c : rest) {
    if (c == '\0' && texts.size() < 4)
      texts.emplace_back();
    else
      texts.back().push_back(c);
  }

  const int32 heldBefore = host::HeldReferences();
  CheckFlavorHelpers(Offered(flavors));
  DropMedia(texts[0]);
  for (const host::JournalEntry &entry : host::GetJournal().Entries())
    if (entry.kind == host::JournalKind::kFileWritten)
      QV_FUZZ_CHECK(entry.text.compare(0, CacheFolder().size() + 1, CacheFolder() + "/") == 0);
  qv::fuzz::CheckHostAfterInput(heldBefore);
  return 0;
}
