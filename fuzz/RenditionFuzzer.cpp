// A rendition of the server (publish XML of a page, an item or a text frame) brought into a
// document the way the renders do once it is downloaded: written to a file, it is applied to a
// new two-page document whose first page is linked to "page-1" and holds a text frame linked to
// "frame-1" in a group with a rectangle: the page-item refresh, the item render, the page render
// and the frame fill (keeping the style and not), each on the document given; and the server's page
// read from it without a build, as a check-out and a save read it.
//
// Invariants: every render removes its temporary element (the XML structure's root keeps the
// children it had); a render that answers false left the page items as they were; the frame fill
// changes nothing when the rendition is no TextFrame; no host failure, and no reference held once
// the document is closed. Read without a build, the rendition leaves the XML structure and the page
// items as they were, and a page it does not hold reads as not read.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzCheck.h"
#include "FuzzFiles.h"
#include "HostChecks.h"
#include "HostIds.h"
#include "IDFile.h"
#include "IDocumentCommands.h"
#include "IHierarchy.h"
#include "IPageItem.h"
#include "ISpread.h"
#include "ITextModel.h"
#include "IXMLElement.h"
#include "InterfacePtr.h"
#include "PMString.h"
#include "UtilsBoss.h"
#include "document_helpers/PageItemTags.h"
#include "document_sync/Render.h"
#include "host/FileRoot.h"
#include "host/Session.h"
#include "item_trees/PageItemCollections.h"

namespace {

int32 RootChildCount(const UIDRef &document) {
  InterfacePtr<IXMLUtils> xml(UtilsBoss::QueryUtils<IXMLUtils>());
  InterfacePtr<IIDXMLElement> root(xml->GetRootElement(document.GetDataBase()).Instantiate());
  return root ? root->GetChildCount() : 0;
}

int32 ItemCount(const UIDRef &document) { return CollectDocumentPageItems(document, kTrue).Length(); }

WideString StoryText(const UIDRef &frame) {
  InterfacePtr<ITextUtils> text(UtilsBoss::QueryUtils<ITextUtils>());
  InterfacePtr<ITextModel> model(text->GetStory(frame), kTextModelIID);
  return model ? model->GetText(0, model->TotalLength()) : WideString();
}

// Runs one render; it must leave the XML structure as it found it and, when it answers false,
// the page items too.
template <class Render>
void Check(const UIDRef &document, Render render) {
  const int32 children = RootChildCount(document);
  const int32 items = ItemCount(document);
  const bool applied = render();
  QV_FUZZ_CHECK(RootChildCount(document) == children);
  if (!applied) QV_FUZZ_CHECK(ItemCount(document) == items);
}

void Apply(const std::string &file) {
  InterfacePtr<IDocumentUtils> documents(UtilsBoss::QueryUtils<IDocumentUtils>());
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  QV_FUZZ_CHECK(documents && items);
  const UIDRef document = documents->NewDocument(600, 800, PMRect(36, 36, 36, 36), 1, 2, PMString("Fuzz"));
  QV_FUZZ_CHECK(document.IsValid());
  {
    InterfacePtr<IPageList> pages(document, kPageListIID);
    InterfacePtr<ISpreadList> spreads(document, kSpreadListIID);
    QV_FUZZ_CHECK(pages && spreads && pages->GetPageCount() == 2);
    InterfacePtr<IHierarchy> spread(UIDRef(document.GetDataBase(), spreads->GetNthSpreadUID(0)), kHierarchyIID);
    QV_FUZZ_CHECK(spread && spread->GetChildCount() > 0);
    const UIDRef layer(document.GetDataBase(), spread->GetChildUID(0));
    const UIDRef frame = items->CreateTextFrame(layer, PMRect(50, 50, 250, 150));
    const UIDRef box = items->CreateRectangle(layer, PMRect(50, 200, 100, 250));
    UIDList members(document.GetDataBase());
    members.Append(frame.GetUID());
    members.Append(box.GetUID());
    QV_FUZZ_CHECK(items->Group(members).IsValid());
    SetPageItemTag(UIDRef(document.GetDataBase(), pages->GetNthPageUID(0)), PMString("QuorvaneID"), PMString("page-1"));
    SetPageItemServerId(frame, PMString("frame-1"));
    SetPageItemServerId(box, PMString("box-1"));

    const PMString path(file.c_str());
    const WideString before = StoryText(frame);
    const bool textFrame = IsTextFrameRendition(frame, IDFile(path));
    Check(document, [&] { return ApplyRenditionToTextFrame(document, frame, true, IDFile(path)); });
    if (!textFrame) QV_FUZZ_CHECK(StoryText(frame) == before);
    Check(document, [&] { return ApplyRenditionToTextFrame(document, frame, false, IDFile(path)); });
    // A copy replaces nothing: the items linked before stay, linked as they were, whatever it placed.
    Check(document, [&] {
      const UIDList placed = RenderItemCopyFromFile(document, path);
      QV_FUZZ_CHECK(GetPageItemServerId(frame) == PMString("frame-1") && GetPageItemServerId(box) == PMString("box-1"));
      QV_FUZZ_CHECK(!placed.Contains(frame.GetUID()) && !placed.Contains(box.GetUID()));
      return !placed.IsEmpty();
    });
    Check(document, [&] { return RefreshPageItemFromFile(document, PMString("frame-1"), path); });
    // The library tree holds no node of the item: no children's page items are replaced.
    Check(document, [&] { return RenderItemFromFile(document, PMString("box-1"), ItemTree::kLibraryBrowser, path); });
    Check(document, [&] { return RenderPageFromFile(document, PMString("page-1"), path); });
    // Read, not built: nothing changes.
    Check(document, [&] {
      const ServerPage server = ReadServerPageFile(document, PMString("page-1"), path);
      QV_FUZZ_CHECK(server.read || (server.state.IsEmpty() && server.itemIds.empty()));
      return false;
    });
  }
  QV_FUZZ_CHECK(documents->CloseDocument(document) == kSuccess);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  host::SetFileRoot(PMString(qv::fuzz::TemporaryFolder()));
  // The rendition's own folder: the builders' publish folder, where its pictures would lie.
  std::filesystem::create_directories(qv::fuzz::TemporaryFolder() + "/rendition");
  host::StartSession();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string path = qv::fuzz::WriteFile("rendition/rendition.xml", data, size);
  const int32 heldBefore = host::HeldReferences();
  Apply(path);
  qv::fuzz::CheckHostAfterInput(heldBefore);
  return 0;
}
