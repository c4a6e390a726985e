#include "document_sync/Render.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "CAlert.h"
#include "CmdUtils.h"
#include "FileUtils.h"
#include "HostIds.h"
#include "ICommand.h"
#include "IDocument.h"
#include "IGroupItemUtils.h"
#include "IHierarchy.h"
#include "IObjectModel.h"
#include "IPageItem.h"
#include "ISpread.h"
#include "InterfacePtr.h"
#include "UIDList.h"
#include "UtilsBoss.h"
#include "plugin_frame/OptionKeys.h"
#include "plugin_frame/HostProduct.h"
#include "page_builder/DocumentOperations.h"
#include "document_sync/LinkedPages.h"
#include "document_sync/PageItemAttributes.h"
#include "document_sync/PageState.h"
#include "document_helpers/PageItemKind.h"
#include "document_helpers/PageItemTags.h"
#include "page_builder/DocumentHelpers.h"
#include "page_builder/PageContentBuilder.h"
#include "item_trees/PanelServerAccess.h"
#include "server_alerts/CallAlerts.h"
#include "item_trees/TreeQueries.h"
#include "document_helpers/DocumentChangeBurst.h"
#include "document_helpers/DocumentHelpers.h"
#include "server_alerts/DocumentServerAlerts.h"
#include "item_trees/FlowThreading.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/MTFacade.h"
#include "item_trees/PageItemCollections.h"
#include "document_helpers/StringHelpers.h"
#include "document_helpers/XmlHelpers.h"
#include "service_client/ServiceClient.h"

namespace {

bool16 UseHighResolution() { return OptionValue(kUseHighResOptionKey).IsEqual(PMString("true"), kFalse) ? kTrue : kFalse; }

// A builder for one render: lengths in millimetres, the option's image resolution, the folder
// of the downloaded file as publish folder.
struct RenditionBuilder : PageContentBuilder {
  explicit RenditionBuilder(const PMString& path)
      : PageContentBuilder(kTrue, UseHighResolution(), FileUtils::GetPathOnly(path)) {}

  // What follows the document's items (the review tree) follows the build once, when the builder
  // goes, not after each of its commands: a build of n items costs in proportion to n.
  const DocumentChangeBurst burst;
};

// An element made as the first child of the document's root XML element for the life of the
// object, and deleted with it.
class TemporaryElement {
 public:
  TemporaryElement(const UIDRef& document, const char* tag) {
    fUtils.reset(UtilsBoss::QueryUtils<IXMLUtils>());
    if (!fUtils || !document.GetDataBase()) return;
    const XMLReference root = fUtils->GetRootElement(document.GetDataBase());
    if (root.IsValid()) fElement = fUtils->CreateElement(root, WideString(tag), 0);
  }
  ~TemporaryElement() {
    if (fElement.IsValid() && fUtils) fUtils->DeleteElement(fElement);
  }
  TemporaryElement(const TemporaryElement&) = delete;
  TemporaryElement& operator=(const TemporaryElement&) = delete;

  const XMLReference& Ref() const { return fElement; }
  // The index-th child; the invalid reference when there is none.
  XMLReference Child(int32 index) const { return ::Child(fElement, index); }

 private:
  InterfacePtr<IXMLUtils> fUtils;
  XMLReference fElement;
};

bool HoldsPages(const XMLReference& element);
void AlertRenditionNotBuilt();
void RecordPagesOfRendition(const UIDRef& document, const XMLReference& root);

// The rendition of the item: the local path BuildPublishXml downloaded it to; "" with the
// warning when the server refused or gave no file, or with the cause when the call went
// unanswered or found the session ended.
PMString FetchRendition(const PMString& itemId) {
  const bool16 highRes = UseHighResolution();
  ServiceClient* client = GetPanelServiceClient();
  if (!client) {
    AlertRenditionNotAvailable();
    return PMString();
  }
  const ServiceResult<PMString> fetched = client->BuildPublishXml(itemId, highRes, kTrue);
  if (fetched.Failed() || fetched.value().IsEmpty() || !FileUtils::DoesFileExist(IDFile(*fetched))) {
    // A fetch that went unanswered is told by its cause, not as an item without content.
    if (!AlertIfCallUnanswered(fetched.Outcome())) AlertRenditionNotAvailable();
    return PMString();
  }
  const PMString& path = *fetched;
  return path;
}

// Imports the file under the temporary element; the imported root element, or the invalid
// reference when nothing came in.
XMLReference ImportUnder(const UIDRef& document, const TemporaryElement& element, const PMString& path) {
  if (element.Ref().IsValid()) ImportRenditionXml(document, IDFile(path), element.Ref());
  return element.Child(0);
}

// The page-item elements a build is asked for, as BuildPageItems walks a container: its children
// with a Z-Index of 0 or more, and those of its Grids at any depth. Buildable are those of a kind
// the builders make; any other tag is asked for and never made.
struct AskedItems {
  int32 buildable = 0;
  int32 unbuildable = 0;
};

void CountAskedItems(const XMLReference& container, AskedItems* asked) {
  InterfacePtr<IIDXMLElement> xml(container.Instantiate());
  for (int32 i = 0; xml && i < xml->GetChildCount(); ++i) {
    InterfacePtr<IIDXMLElement> child(xml->GetNthChild(i).Instantiate());
    if (!child) continue;
    if (child->GetTagString() == WideString("Grid")) {
      CountAskedItems(xml->GetNthChild(i), asked);
      continue;
    }
    const WideString index = child->GetAttributeValue(WideString("Z-Index"));
    if (!child->HasAttribute(WideString("Z-Index")) || index.IsEmpty() || WideStringToInt(index) < 0) continue;
    if (PageContentBuilder::IsPageItemTag(child->GetTagString()))
      ++asked->buildable;
    else
      ++asked->unbuildable;
  }
}

// The same over the pages a Pages build makes, as BuildPages walks the element: the items of each
// Page or Flow child of a Pages element, and of every Pages element below any other element.
void CountAskedPageItems(const XMLReference& element, AskedItems* asked) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!xml) return;
  const bool pages = xml->GetTagString() == WideString("Pages");
  for (int32 i = 0; i < xml->GetChildCount(); ++i) {
    const XMLReference child = xml->GetNthChild(i);
    if (!pages)
      CountAskedPageItems(child, asked);
    else if (Tagged(child, u"Page") || Tagged(child, u"Flow"))
      CountAskedItems(child, asked);
  }
}

// What a document held before a build (its page items, groups by their members, and its pages),
// to tell and to take back what the build made.
class BuildRecord {
 public:
  explicit BuildRecord(const UIDRef& document) : fDocument(document) {
    const UIDList items = CollectDocumentPageItems(document, kTrue);
    for (int32 i = 0; i < items.Length(); ++i) fItems.insert(items[i].Get());
    fPages = Pages();
  }

  // The page items made since (groups by their members).
  UIDList MadeItems() const {
    UIDList made(fDocument.GetDataBase());
    const UIDList items = CollectDocumentPageItems(fDocument, kTrue);
    for (int32 i = 0; i < items.Length(); ++i)
      if (fItems.count(items[i].Get()) == 0) made.Append(items[i]);
    return made;
  }

  // Removes what was made since: the new page items (a group goes with its last member), then the
  // new pages.
  void RemoveMade() const {
    const UIDList made = MadeItems();
    if (!made.IsEmpty()) DeletePageItems(made);
    for (const uint32 page : Pages())
      if (fPages.count(page) == 0) DeletePage(UID(page), fDocument);
  }

 private:
  std::set<uint32> Pages() const {
    std::set<uint32> pages;
    InterfacePtr<IPageList> list(fDocument, kPageListIID);
    for (int32 i = 0; list && i < list->GetPageCount(); ++i) pages.insert(list->GetNthPageUID(i).Get());
    return pages;
  }

  UIDRef fDocument;
  std::set<uint32> fItems;
  std::set<uint32> fPages;
};

// After a build: the build made what the rendition asked for when the builder reported no error and
// made at least one page item. Otherwise what it made is taken back, the user is told, and the
// answer is false.
bool KeepBuildOrTakeBack(const PageContentBuilder& builder, const BuildRecord& before) {
  if (builder.PublishErrors().empty() && !before.MadeItems().IsEmpty()) return true;
  before.RemoveMade();
  AlertRenditionNotBuilt();
  return false;
}

// How a page render takes a build that is not whole: back (nothing changes), or kept with the
// items that could not be built named.
enum class PartBuild { kTakeBack, kKeep };

// After a build kept in part: the items of the rendition that could not be built (the builder's
// errors, each naming the element and why) are told in one warning; they stay on the server as
// they are.
void AlertItemsNotBuilt(const PageContentBuilder& builder) {
  if (builder.PublishErrors().empty()) return;
  std::vector<PMString> errors(builder.PublishErrors().begin(), builder.PublishErrors().end());
  CAlert::WarningAlert(KeyTextWithNames(kFolionetStringPrefix "kItemsNotBuiltStringKey", errors));
}

// The Pages of the rendition built into the document, then the old items deleted: they go only
// once what replaces them is there whole. The warning and false, with nothing changed, when the
// imported root holds no page item to build, or asks for one no builder makes. With kKeep, the
// page is rebuilt from what can be built: a build that is not whole is kept, and the items that
// could not be built (an item stored without its attributes) are named with why; a rendition of
// pages with nothing buildable empties them.
bool BuildPagesOfFile(const UIDRef& document, const char* temporaryTag, const PMString& path,
                      const std::function<std::optional<UIDList>()>& collectOld,
                      PartBuild part = PartBuild::kTakeBack) {
  if (!document.IsValid()) return false;
  TemporaryElement element(document, temporaryTag);
  const XMLReference root = ImportUnder(document, element, path);
  AskedItems asked;
  CountAskedPageItems(root, &asked);
  const bool keep = part == PartBuild::kKeep;
  if (!HoldsPages(root) || (asked.buildable == 0 && !keep)) {
    AlertRenditionNotAvailable();
    return false;
  }
  if (asked.unbuildable > 0 && !keep) {
    AlertRenditionNotBuilt();
    return false;
  }
  // Read before the build: the new items may carry the same ids on the same pages.
  // None when what the new items replace could not be read (collectOld told why): nothing is built.
  const std::optional<UIDList> oldItems = collectOld();
  if (!oldItems) return false;
  const BuildRecord before(document);
  RenditionBuilder builder(path);
  // The builder builds the Page and Flow children of a Pages element: those of the imported one.
  builder.BuildPages(document, root);
  if (keep)
    AlertItemsNotBuilt(builder);
  else if (!KeepBuildOrTakeBack(builder, before))
    return false;
  DeletePageItems(*oldItems);
  RecordPagesOfRendition(document, root);
  return true;
}

// Every Page element with a QuorvaneID below the element (the element itself included), as the
// builder reaches them.
void ForEachRenditionPage(const XMLReference& element, const std::function<void(const XMLReference&)>& visit) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!xml) return;
  if (xml->GetTagString() == WideString("Page") && xml->HasAttribute(WideString("QuorvaneID"))) {
    visit(element);
    return;
  }
  for (int32 i = 0; i < xml->GetChildCount(); ++i) ForEachRenditionPage(xml->GetNthChild(i), visit);
}

// After a render built them: each page of the rendition that the document links is recorded as
// got from the server, with the state its Page element gives.
void RecordPagesOfRendition(const UIDRef& document, const XMLReference& root) {
  ForEachRenditionPage(root, [&](const XMLReference& pageElement) {
    const PMString id(GetXmlAttributeValue(pageElement, WideString("QuorvaneID"), WideString()));
    const UID page = FindLinkedPage(document, id);
    if (page != kInvalidUID) RecordPageGot(document, page, RenditionPageState(pageElement));
  });
}

// The element holds a page the builder builds, as BuildPages walks it: a Pages element with a
// Page or Flow child, or any other element one of whose children (at any depth) holds one.
bool HoldsPages(const XMLReference& element) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!xml) return false;
  const bool pages = xml->GetTagString() == WideString("Pages");
  for (int32 i = 0; i < xml->GetChildCount(); ++i) {
    const XMLReference child = xml->GetNthChild(i);
    if (pages ? Tagged(child, u"Page") || Tagged(child, u"Flow") : HoldsPages(child)) return true;
  }
  return false;
}

UIDRef FrontDocumentRef() {
  IDocument* document = GetFrontDocument();
  return document ? ::GetUIDRef(document) : UIDRef();
}

// The one page item of the document linked to the id; invalid when none or several carry it.
UIDRef SoleLinkedPageItem(const UIDRef& document, const PMString& itemId) {
  const UIDList items = FindLinkedPageItems(document, itemId);
  return items.Length() == 1 ? items.GetRef(0) : kInvalidUIDRef;
}

// The innermost of the groups whose UIDs the GroupID text names (outermost first, joined by
// kGroupPathSeparator) that is still a group of the document.
UIDRef ExistingGroup(const UIDRef& document, const PMString& groupId) {
  InterfacePtr<IPageItemTypeUtils> types(UtilsBoss::QueryUtils<IPageItemTypeUtils>());
  PMString rest = groupId;
  while (!rest.IsEmpty() && types) {
    const int32 cut = rest.LastIndexOf(static_cast<UTF16TextChar>(kGroupPathSeparator));
    int32 error = 0;
    const int32 number = rest.Substring(cut + 1).GetAsNumber(&error);
    rest = cut < 0 ? PMString() : rest.Substring(0, cut);
    if (error != 0 || number <= 0) return kInvalidUIDRef;
    const UIDRef group(document.GetDataBase(), UID(static_cast<uint32>(number)));
    InterfacePtr<IHierarchy> hierarchy(group, kHierarchyIID);
    if (hierarchy && types->IsGroup(group)) return group;
  }
  return kInvalidUIDRef;
}

// Puts the item into the group as its last member when the host's group utility allows it.
void AddToGroup(const UIDRef& item, const UIDRef& group) {
  InterfacePtr<IGroupItemUtils> groups(UtilsBoss::QueryUtils<IGroupItemUtils>());
  if (groups && item.IsValid() && groups->CanAddToGroup(item, group) == 0) groups->AddToGroup(item, group, -1);
}

// The page a refreshed item goes on: the old item's page, else the front view's page when the
// document is in front, else the document's first page.
UID TargetPage(const UIDRef& document, const UIDRef& oldItem) {
  InterfacePtr<IHierarchy> hierarchy(oldItem, kHierarchyIID);
  if (hierarchy && hierarchy->GetPageUID() != kInvalidUID) return hierarchy->GetPageUID();
  if (FrontDocumentRef() == document) return GetFrontLayoutPageUID();
  InterfacePtr<IPageList> pages(document, kPageListIID);
  return pages && pages->GetPageCount() > 0 ? pages->GetNthPageUID(0) : kInvalidUID;
}

PMString Attribute(const XMLReference& element, const char* name) {
  return PMString(GetXmlAttributeValue(element, WideString(name), WideString()));
}

// The imported TextFrame element when the frame is a text frame of the document and the
// rendition renders one; else the invalid reference.
XMLReference TextFrameRendition(const UIDRef& frame, const TemporaryElement& element) {
  const XMLReference first = element.Child(0);
  if (PageItemKindOf(frame) != ItemKind::kTextFrame || !Tagged(first, u"TextFrame"))
    return kInvalidXMLReference;
  return first;
}

}  // namespace

void AlertRenditionNotAvailable() {
  CAlert::WarningAlert(PMString(kFolionetStringPrefix "kRenditionNotAvailableStringKey"));
}

namespace {

void AlertRenditionNotBuilt() {
  CAlert::WarningAlert(PMString(kFolionetStringPrefix "kRenditionNotBuiltStringKey"));
}

}  // namespace

bool ImportRenditionXml(const UIDRef& document, const IDFile& file, const XMLReference& parent) {
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  if (!doc) return false;
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kXMLImportCmdBoss));
  InterfacePtr<IXMLImportData> import(static_cast<IXMLImportData*>(::CreateObject(kXMLImportDataBoss, kXMLImportDataIID)));
  if (!command || !import) return false;
  import->Set(document.GetDataBase(), file, parent, 0);
  InterfacePtr<IXMLImportOptions> options(import, kXMLImportOptionsIID);
  InterfacePtr<IXMLImportOptions> preferences(doc->GetDocWorkSpace(), kXMLImportOptionsIID);
  InterfacePtr<IPointerData> pointer(command, kPointerDataIID);
  if (!options || !preferences || !pointer) return false;
  options->CopyFrom(preferences);
  pointer->Set(import);
  return CmdUtils::ProcessCommand(command) == kSuccess;
}

bool IsTextFrameRendition(const UIDRef& frame, const IDFile& file) {
  const UIDRef document = DocumentOf(frame.GetDataBase());
  if (!document.IsValid()) return false;
  TemporaryElement element(document, "tmp");
  ImportUnder(document, element, file.GetPath());
  return TextFrameRendition(frame, element).IsValid();
}

bool ApplyRenditionToTextFrame(const UIDRef& document, const UIDRef& frame, bool keepStyle, const IDFile& file) {
  if (!document.IsValid() || frame.GetDataBase() != document.GetDataBase()) return false;
  TemporaryElement element(document, "tmp");
  ImportUnder(document, element, file.GetPath());
  const XMLReference rendition = TextFrameRendition(frame, element);
  if (!rendition.IsValid()) return false;
  RenditionBuilder builder(file.GetPath());
  // The style is read before the text changes: one style over the whole frame, or none.
  const PMString style = GetParagraphStyleName(frame, kTrue);
  // A locked story takes no new text: clearing it first would leave the frame empty.
  if (IsFrameStoryInsertLocked(frame) || !ClearFrameStory(frame)) return false;
  builder.FillStory(frame, rendition);
  if (keepStyle && !style.IsEmpty()) ApplyStyleToFrameStory(frame, style);
  return true;
}

bool ApplyRenditionKeepingStyle(const UIDRef& document, const UIDRef& frame, const IDFile& file) {
  return ApplyRenditionToTextFrame(document, frame, true, file);
}

bool FillFrameFromRenditionFile(const UIDRef& document, const UIDRef& frame, const PMString& path) {
  if (!document.IsValid() || frame.GetDataBase() != document.GetDataBase()) return false;
  TemporaryElement element(document, "tmp");
  const XMLReference first = ImportUnder(document, element, path);
  if (!first.IsValid()) return false;
  RenditionBuilder builder(path);
  builder.FillStory(frame, first);
  return true;
}

void RefreshPageItemOfNode(const PMString& itemId, ItemTree tree) {
  const UIDRef document = FrontDocumentRef();
  if (!document.IsValid()) return;
  switch (GetNodeItemKind(itemId, tree)) {
    case ItemKind::kImageFrame:
    case ItemKind::kTextFrame:
    case ItemKind::kEllipse:
    case ItemKind::kRectangle:
    case ItemKind::kPath:
    case ItemKind::kLine:
    case ItemKind::kScript:
    case ItemKind::kPolygon:
    case ItemKind::kStickyNote:
      RefreshPageItemFromServer(document, itemId);
      break;
    default:
      break;
  }
}

void RefreshPageItemFromServer(const UIDRef& document, const PMString& itemId) {
  if (!document.IsValid() || !ClaimDocumentForSessionOrAlert(document)) return;
  const PMString path = FetchRendition(itemId);
  if (!path.IsEmpty()) RefreshPageItemFromFile(document, itemId, path);
}

bool RefreshPageItemFromFile(const UIDRef& document, const PMString& itemId, const PMString& path) {
  if (!document.IsValid()) return false;
  const UIDRef oldItem = SoleLinkedPageItem(document, itemId);
  const PMString oldGroupId = oldItem.IsValid() ? GetPageItemGroupId(oldItem) : PMString();
  const UID page = TargetPage(document, oldItem);

  TemporaryElement element(document, "tmp");
  const XMLReference root = ImportUnder(document, element, path);
  // The new item is built first: the old one goes only when there is one to take its place.
  RenditionBuilder builder(path);
  const BuildRecord before(document);
  const UIDRef made = root.IsValid() ? builder.BuildPageItem(document, page, root) : kInvalidUIDRef;
  if (!made.IsValid() && builder.PublishErrors().empty()) {
    before.RemoveMade();
    AlertRenditionNotAvailable();
    return false;
  }
  if (!KeepBuildOrTakeBack(builder, before)) return false;
  if (oldItem.IsValid()) DeletePageItems(UIDList(oldItem));
  // Deleting a member can dissolve its group: only a group that still exists takes the new item.
  const UIDRef group = ExistingGroup(document, oldGroupId);
  if (group.IsValid()) {
    // The selection is the front document's: only its own is cleared.
    if (FrontDocumentRef() == document) DeselectAll();
    AddToGroup(made, group);
  }
  return true;
}

bool RenderPageFromServer(const PMString& pageItemId, ItemTree /*tree*/) {
  const UIDRef document = FrontDocumentRef();
  if (!document.IsValid() || !ClaimDocumentForSessionOrAlert(document)) return false;
  const PMString path = FetchRendition(pageItemId);
  return !path.IsEmpty() && RenderPageFromFile(document, pageItemId, path);
}

bool RenderPageFromFile(const UIDRef& document, const PMString& pageItemId, const PMString& path) {
  return BuildPagesOfFile(document, "Pages", path,
                          [&]() -> std::optional<UIDList> { return PageItemsOfLinkedPage(document, pageItemId); });
}

bool RenderPagesOfItemFromServer(const PMString& itemId, ItemTree tree) {
  const UIDRef document = FrontDocumentRef();
  if (!document.IsValid() || !ClaimDocumentForSessionOrAlert(document)) return false;
  const PMString path = FetchRendition(itemId);
  return !path.IsEmpty() && RenderPagesOfItemFromFile(document, itemId, tree, path);
}

bool RenderPagesOfItemFromFile(const UIDRef& document, const PMString& itemId, ItemTree tree, const PMString& path) {
  return BuildPagesOfFile(document, "tmp", path, [&]() -> std::optional<UIDList> {
    UnreadChildren unread;
    const UIDList old = PageItemsOfPagesUnderItem(document, itemId, tree, &unread);
    if (!unread.Any()) return old;
    AlertChildrenNotRead(kFolionetStringPrefix "kRenderNotReadStringKey", unread);
    return std::nullopt;
  });
}

void RenderItemIntoDocument(const PMString& itemId, ItemTree tree) {
  const UIDRef document = FrontDocumentRef();
  if (!document.IsValid() || !ClaimDocumentForSessionOrAlert(document)) return;
  const PMString path = FetchRendition(itemId);
  if (!path.IsEmpty()) RenderItemFromFile(document, itemId, tree, path);
}

namespace {

// Imports the item render's rendition under the element: true when it asks for page items the
// builders make and for none they do not; otherwise the warning that says which, and false.
bool ImportItemRendition(const UIDRef& document, const TemporaryElement& element, const PMString& path) {
  ImportUnder(document, element, path);
  AskedItems asked;
  CountAskedItems(element.Ref(), &asked);
  if (asked.buildable == 0) {
    AlertRenditionNotAvailable();
    return false;
  }
  if (asked.unbuildable > 0) {
    AlertRenditionNotBuilt();
    return false;
  }
  return true;
}

// The item render's build of the imported rendition onto the target page. The old items go only
// once the build made what replaces them whole; a new item of a "Grid" goes back into the group
// its old item lay in (oldGroups, by the child's id) while that group exists, else the new items
// are grouped by their GroupIDs; text frames with a flow name are threaded into their flows. The
// page items the build placed (groups by their members), or none when it was not whole.
std::optional<UIDList> BuildItemRendition(const UIDRef& document, const TemporaryElement& element,
                                          const PMString& path, const UIDList& oldItems,
                                          const std::map<PMString, PMString>& oldGroups) {
  bool regroup = oldGroups.empty();
  const BuildRecord before(document);
  RenditionBuilder builder(path);
  builder.BuildPageItems(document, TargetPage(document, kInvalidUIDRef), element.Ref());
  if (!KeepBuildOrTakeBack(builder, before)) return std::nullopt;
  if (!oldItems.IsEmpty()) DeletePageItems(oldItems);

  InterfacePtr<IDocument> doc(document, kDocumentIID);
  for (int32 i = 0;; ++i) {
    const XMLReference child = element.Child(i);
    InterfacePtr<IIDXMLElement> xml(child.Instantiate());
    if (!xml) break;
    if (Tagged(child, u"Grid")) {
      for (int32 j = 0; j < xml->GetChildCount(); ++j) {
        const XMLReference member = xml->GetNthChild(j);
        InterfacePtr<IIDXMLElement> resolved(member.Instantiate());
        if (!resolved) break;
        const PMString id = Attribute(member, "QuorvaneID");
        const auto old = oldGroups.find(id);
        if (!Attribute(member, "GroupID").IsEmpty() && old != oldGroups.end()) {
          const UIDRef group = ExistingGroup(document, old->second);
          if (group.IsValid())
            AddToGroup(SoleLinkedPageItem(document, id), group);
          else
            regroup = true;
        }
        if (Tagged(member, u"TextFrame") && !Attribute(member, "FlowName").IsEmpty()) LinkFlowTextFrames(id, doc.get());
      }
    } else if (Tagged(child, u"TextFrame") && !Attribute(child, "FlowName").IsEmpty()) {
      LinkFlowTextFrames(Attribute(child, "QuorvaneID"), doc.get());
    }
  }
  if (regroup) builder.MakeGroups();
  return before.MadeItems();
}

}  // namespace

bool RenderItemFromFile(const UIDRef& document, const PMString& itemId, ItemTree tree,
                        const PMString& path) {
  if (!document.IsValid()) return false;
  TemporaryElement element(document, "tmp");
  if (!ImportItemRendition(document, element, path)) return false;
  // The page items linked to the children, and on a layout host the group each lay in by the
  // child's id (the first record of an id is kept). They go once the new items are built. When the
  // children could not be read, what the new items replace is not known: nothing is placed, as
  // the old items would stay beside the new ones.
  UnreadChildren unread;
  const ServerIdList children = ChildIdsOf(itemId, tree, &unread);
  if (unread.Any()) {
    AlertChildrenNotRead(kFolionetStringPrefix "kRenderNotReadStringKey", unread);
    return false;
  }
  std::map<PMString, PMString> oldGroups;
  UIDList oldItems(document.GetDataBase());
  std::set<uint32> taken;
  const bool copyEditing = IsHostProduct(HostProduct::kCopyEditing);
  const std::map<PMString, UIDList> linkedOf = FindLinkedPageItemsOfIds(document, children);
  for (const PMString& child : children) {
    const auto of = linkedOf.find(child);
    if (of == linkedOf.end()) continue;
    const UIDList& linked = of->second;
    if (!copyEditing) {
      if (linked.Length() != 1) continue;
      const PMString groupId = GetPageItemGroupId(linked.GetRef(0));
      if (!groupId.IsEmpty()) oldGroups.emplace(child, groupId);
    }
    for (int32 j = 0; j < linked.Length(); ++j)
      if (taken.insert(linked[j].Get()).second) oldItems.Append(linked[j]);
  }
  return BuildItemRendition(document, element, path, oldItems, oldGroups).has_value();
}

UIDList RenderItemCopyIntoDocument(const PMString& itemId) {
  const UIDRef document = FrontDocumentRef();
  if (!document.IsValid() || !ClaimDocumentForSessionOrAlert(document)) return UIDList();
  const PMString path = FetchRendition(itemId);
  return path.IsEmpty() ? UIDList(document.GetDataBase()) : RenderItemCopyFromFile(document, path);
}

UIDList RenderItemCopyFromFile(const UIDRef& document, const PMString& path) {
  if (!document.IsValid()) return UIDList();
  TemporaryElement element(document, "tmp");
  if (!ImportItemRendition(document, element, path)) return UIDList(document.GetDataBase());
  return BuildItemRendition(document, element, path, UIDList(document.GetDataBase()), {})
      .value_or(UIDList(document.GetDataBase()));
}

ServerPage ReadServerPage(const UIDRef& document, const PMString& pageId) {
  ServiceClient* client = GetPanelServiceClient();
  if (!document.IsValid() || !client) return ServerPage();
  const ServiceResult<PMString> fetched = client->BuildPublishXml(pageId, UseHighResolution(), kTrue);
  ServerPage server = fetched.Done() ? ReadServerPageFile(document, pageId, *fetched) : ServerPage();
  // A rendition the server answered for but whose file could not be kept is a page not read, not a
  // call that failed.
  server.fetched = fetched.Status() == CallStatus::kNotDownloaded ? ServiceOutcome() : fetched.Outcome();
  return server;
}

ServerPage ReadServerPageFile(const UIDRef& document, const PMString& pageId, const PMString& path) {
  ServerPage server;
  if (!document.IsValid() || path.IsEmpty() || !FileUtils::DoesFileExist(IDFile(path))) return server;
  TemporaryElement element(document, "tmp");
  const XMLReference root = ImportUnder(document, element, path);
  ForEachRenditionPage(root, [&](const XMLReference& pageElement) {
    if (server.read || PMString(GetXmlAttributeValue(pageElement, WideString("QuorvaneID"), WideString())) != pageId)
      return;
    server.read = true;
    server.path = path;
    server.state = RenditionPageState(pageElement);
    server.itemIds = RenditionItemIds(pageElement);
  });
  return server;
}

PageUpdate BringLinkedPageUpToDate(const UIDRef& document, const PMString& pageId, CallFailures& calls) {
  const UID page = FindLinkedPage(document, pageId);
  if (page == kInvalidUID) return PageUpdate::kNoLinkedPage;
  const ServerPage server = ReadServerPage(document, pageId);
  calls.Note(server.fetched);
  if (!server.read) return PageUpdate::kNotRead;
  const PMString got = PageStateGot(document, page);
  if (got.IsEmpty()) {
    // A document that kept no record of the page (a file of an older version): the server's page
    // as it is now is taken for what it got from here on, and the page is left as it is.
    RecordPageGot(document, page, server.state);
    return PageUpdate::kUpToDate;
  }
  if (got == server.state) return PageUpdate::kUpToDate;
  // The server's page changed, or could not be read when the document got it: either way the
  // document's page may not hold what the server holds, and is rebuilt from it.
  const PageUpdate refreshed = got == PMString(kPageStateNotKnown, kFalse) ? PageUpdate::kRefreshedNotKnown
                                                                           : PageUpdate::kRefreshed;
  if (server.itemIds.empty()) {
    // The server's page holds nothing now: so does the document's.
    const UIDList items = PageItemsOfLinkedPage(document, pageId);
    if (!items.IsEmpty()) DeletePageItems(items);
    RecordPageGot(document, page, server.state);
    return refreshed;
  }
  // The page is rebuilt from what can be built: an item of the server's page that cannot be (one
  // stored without its attributes) is named and stays on the server; as the document does not
  // link it, no save deletes it.
  const bool built = BuildPagesOfFile(
      document, "Pages", server.path,
      [&]() -> std::optional<UIDList> { return PageItemsOfLinkedPage(document, pageId); }, PartBuild::kKeep);
  return built ? refreshed : PageUpdate::kNotBuilt;
}

void RecordServerStateOfPages(const UIDRef& document, const PMString& path, CallFailures& calls,
                              std::vector<PMString>& notRead) {
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  if (!doc) return;
  std::vector<std::pair<PMString, UID>> linked;
  for (const PMString& id : ListDocumentServerIds(doc.get())) {
    const UID page = FindLinkedPage(document, id);
    if (page != kInvalidUID) linked.emplace_back(id, page);
  }
  // A document without linked pages has nothing to record, and is left as the run saved it.
  if (linked.empty()) return;
  // The state of each page as the file the Load built it from holds it.
  std::map<PMString, PMString> built;
  if (!path.IsEmpty() && FileUtils::DoesFileExist(IDFile(path))) {
    TemporaryElement element(document, "tmp");
    ForEachRenditionPage(ImportUnder(document, element, path), [&](const XMLReference& pageElement) {
      built.emplace(PMString(GetXmlAttributeValue(pageElement, WideString("QuorvaneID"), WideString())),
                    RenditionPageState(pageElement));
    });
  }
  for (const auto& [id, page] : linked) {
    // What was built is recorded, not the server's page as it is now: a file that lagged behind
    // the server gives a state the server's page does not have, so that the page's check-out
    // brings it up to date before a save could add again what the server already holds. A page
    // the server's read fails for, or that the file did not hold, is recorded as not known, so
    // that its check-out rebuilds it from the server.
    const auto file = built.find(id);
    const ServerPage server = ReadServerPage(document, id);
    if (!calls.Note(server.fetched)) notRead.push_back(id);
    RecordPageGot(document, page, server.read && file != built.end() ? file->second : PMString());
  }
}
