/*
 * Finishes documents that are already built: fills page-number variables, turns index variables
 * into plain text, continues overflowing text on new pages and generates tables of contents again.
 * Page numbers are found along one path: a document's stories, the variable instances in each, the
 * frame that shows an instance, and the number of that frame's page. ConvertIndexVariables inserts
 * the text that FillPageNumberVariables stored, so filling has to come first, and pages added
 * after the filling are not reflected in the numbers. Nothing is held between calls; all results
 * live in the host documents.
 */
#include "document_builder/PostPublish.h"

#include <algorithm>
#include <utility>

#include "CmdUtils.h"
#include "HostIds.h"
#include "ICommand.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "IHierarchy.h"
#include "IItemStrand.h"
#include "IPageLayout.h"
#include "ISpread.h"
#include "ITOC.h"
#include "ITextModel.h"
#include "ITextVariables.h"
#include "InterfacePtr.h"
#include "StringNumeric.h"
#include "UtilsBoss.h"
#include "document_helpers/StringHelpers.h"
#include "page_builder/DocumentOperations.h"
#include "document_builder/PublishDocumentBuilder.h"
#include "document_helpers/TextFrameLinks.h"
#include "document_helpers/TextFrameThreads.h"
#include "page_builder/PageItemHelpers.h"
#include "page_builder/TextFrameOptions.h"
#include "document_helpers/LayerHelpers.h"

namespace {

// Compares UTF-16 units, case included. A text shorter than the prefix gives false without a
// length check, because compare cuts its range at the end of the text: "I" against "I_" is simply
// unequal.
bool StartsWith(const PMString& text, const char* prefix) {
  const std::u16string units = text.GetUTF16();
  const std::u16string wanted = NonTranslatable(prefix).GetUTF16();
  return units.compare(0, wanted.size(), wanted) == 0;
}

// The document's text-variable table (on its workspace); null when it cannot be had.
ITextVariableTable* QueryVariableTable(const UIDRef& document) {
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  if (!doc) return nullptr;
  InterfacePtr<ITextVariableTable> table(doc->GetDocWorkSpace(), kTextVariableTableIID);
  // forget gives the reference up to the caller, who has to put it into an InterfacePtr, as both
  // callers here do, or it is never released.
  return table.forget();
}

// The text-variable instances of a story, in text order.
OwnedItemDataList VariableInstances(const UIDRef& story) {
  OwnedItemDataList instances;
  InterfacePtr<ITextModel> text(story, kTextModelIID);
  InterfacePtr<IItemStrand> strand(story, kItemStrandIID);
  if (!text || !strand) return instances;
  OwnedItemDataList owned;
  // The whole story is read at once, so the positions in the list are a snapshot: once the text
  // before an instance changes length, its fAt no longer points at it.
  strand->CollectOwnedItems(0, text->TotalLength(), &owned);
  for (const OwnedItemData& item : owned)
    if (item.fClassID == kTextVariableInstanceBoss) instances.push_back(item);
  return instances;
}

// The stories of the document in story-list order.
std::vector<UIDRef> Stories(const UIDRef& document) {
  std::vector<UIDRef> stories;
  InterfacePtr<IStoryList> list(document, kStoryListIID);
  // A missing list is tested in the loop condition, so it yields an empty vector and the callers'
  // loops do nothing.
  for (int32 i = 0; list && i < list->GetStoryCount(); ++i)
    stories.emplace_back(document.GetDataBase(), list->GetNthStoryUID(i));
  return stories;
}

// An instance without its interface gives the empty name, which begins with neither prefix and
// equals no marker name, so such an instance drops out of both the counting and the converting.
PMString VariableName(IDataBase* db, UID instance) {
  InterfacePtr<ITextVariableInstance> variable(db, instance, kTextVariableInstanceIID);
  return variable ? variable->GetVariableName() : PMString();
}

// The page number of an instance shown in the frame: the number text of the page that holds the
// frame's item, read as a whole number. False when a step cannot be had.
bool InstancePageNumber(const UIDRef& document, UID frame, int32* number) {
  IDataBase* db = document.GetDataBase();
  InterfacePtr<IHierarchy> column(db, frame, kHierarchyIID);
  InterfacePtr<IPageUtils> pageUtils(UtilsBoss::QueryUtils<IPageUtils>());
  InterfacePtr<IPageList> pages(document, kPageListIID);
  if (!column || !pageUtils || !pages) return false;
  // The frame of an instance is a text column; its parent in the hierarchy is the item that can be
  // asked for its page. An item on no page, such as one on the pasteboard, yields kInvalidUID and
  // so adds no number at all, rather than a 0.
  const UID page = pageUtils->GetOwnerPageUID(UIDRef(db, column->GetParentUID()));
  if (page == kInvalidUID) return false;
  PMString text;
  pages->GetPageString(page, &text, kTrue);
  *number = 0;
  stringnumeric::FromString(WideString(text), *number);  // leaves 0 for a text that is no number
  return true;
}

}  // namespace

// Only appends: numbers is neither cleared nor sorted, and repeats stay in. Markers on pages 7, 3
// and 7 add 7, 3, 7; putting them in order and dropping repeats is left to
// FillPageNumberVariables.
void CollectVariablePageNumbers(const std::vector<UIDRef>& bookDocuments, const PMString& variableName,
                                std::vector<int32>* numbers) {
  for (const UIDRef& document : bookDocuments)
    for (const UIDRef& story : Stories(document))
      for (const OwnedItemData& instance : VariableInstances(story)) {
        if (instance.fFrame == kInvalidUID) continue;  // overset: on no page
        if (VariableName(document.GetDataBase(), instance.fUID) != variableName) continue;
        int32 number = 0;
        if (InstancePageNumber(document, instance.fFrame, &number)) numbers->push_back(number);
      }
}

// Walks every story of all the book's documents again for each matching variable, so the cost
// grows with variables times stories. Only the variables of document are written; the other
// documents are just read. A variable without markers has its former text overwritten by the empty
// one.
void FillPageNumberVariables(const PMString&, const UIDRef& document, const std::vector<UIDRef>& bookDocuments) {
  InterfacePtr<ITextVariableTable> table(QueryVariableTable(document));
  if (!table) return;
  for (int32 i = 0; i < table->GetVariableCount(); ++i) {
    const UID variable = table->GetNthVariable(i);
    const PMString name = table->GetVariableName(variable);
    if (!StartsWith(name, "I_") && !StartsWith(name, "TOC_")) continue;
    std::vector<int32> numbers;
    // The marker for "TOC_Intro" is "TTOC_Intro", and for "I_Bolt" it is "TI_Bolt". Neither marker
    // name begins with "I_" or "TOC_", so markers are not filled themselves, nor replaced by
    // ConvertIndexVariables.
    CollectVariablePageNumbers(bookDocuments, NonTranslatable("T") + name, &numbers);
    // unique drops only neighbouring equals, so the sort has to come first: 7, 3, 7 becomes 3, 7,
    // 7, then 3, 7, and the text "3, 7".
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    PMString text;
    // Marks the text as data, so that the host does not look it up in its string tables.
    text.SetTranslatable(kFalse);
    for (size_t n = 0; n < numbers.size(); ++n) {
      if (n > 0) text.Append(NonTranslatable(", "));
      text.AppendNumber(numbers[n]);
    }
    InterfacePtr<ITextVariableText> content(document.GetDataBase(), variable, kTextVariableTextIID);
    if (!content) continue;
    // Opened only once there is something to write, and it lasts to the end of this pass, so each
    // variable is written in a transaction of its own.
    DatabaseTransaction transaction(document.GetDataBase());
    content->SetText(text);
  }
}

// Reads the variables' stored text and leaves the variables themselves in the table; only their
// instances in the stories go. A variable that is not found, or a missing table, leaves the
// replacement text empty.
void ConvertIndexVariables(const PMString&, const UIDRef& document) {
  InterfacePtr<ITextVariableTable> table(QueryVariableTable(document));
  for (const UIDRef& story : Stories(document)) {
    InterfacePtr<ITextModelCmds> commands(story, kTextModelCmdsIID);
    if (!commands) continue;
    // Read once before the first replacement; the loop relies on this list being in ascending text
    // order.
    const OwnedItemDataList instances = VariableInstances(story);
    // From the end backwards: a replacement changes only the text after the positions still to do.
    for (auto instance = instances.rbegin(); instance != instances.rend(); ++instance) {
      const PMString name = VariableName(document.GetDataBase(), instance->fUID);
      if (!StartsWith(name, "I_")) continue;
      PMString text;
      if (table) {
        InterfacePtr<ITextVariableText> content(document.GetDataBase(), table->FindVariable(name), kTextVariableTextIID);
        if (content) text = content->GetText();
      }
      // With instances at 10 and 20, putting "3, 7" at 20 first leaves 10 valid. Done forwards,
      // the four characters at 10 would push the second instance from 20 to 23, and the command
      // would hit the wrong character.
      InterfacePtr<ICommand> replace(commands->ReplaceCmd(instance->fAt, 1, WideString(text)));
      if (!replace) break;  // the story's further instances stay as they are
      CmdUtils::ProcessCommand(replace);
    }
  }
}

// The last page, its items and its master are all read before any page is added. Pages added in
// the loop are therefore not searched in turn: each overflowing thread gains one page here, even
// if its text overflows that page too.
void ProcessFlowFrames(const PMString&, const UIDRef& document) {
  IDataBase* db = document.GetDataBase();
  InterfacePtr<IPageList> pages(document, kPageListIID);
  if (!pages || pages->GetPageCount() < 1) return;
  const UID lastPage = pages->GetNthPageUID(pages->GetPageCount() - 1);
  InterfacePtr<IHierarchy> pageHierarchy(db, lastPage, kHierarchyIID);
  // A missing page hierarchy passes kInvalidUID on, which gives a null spread, so the one test
  // below covers both cases.
  InterfacePtr<ISpread> spread(db, pageHierarchy ? pageHierarchy->GetSpreadUID() : kInvalidUID, kSpreadIID);
  if (!spread) return;
  UIDList items(db);
  spread->GetItemsOnPage(spread->GetPageIndex(lastPage), &items);
  // The master of the page that was last when the step began.
  PMString prefix, baseName;
  InterfacePtr<IPage> page(db, lastPage, kPageIID);
  InterfacePtr<IMasterSpread> master(db, page ? page->GetMasterSpreadUID() : kInvalidUID, kMasterSpreadIID);
  if (master) {
    prefix = master->GetPrefix();
    baseName = master->GetBaseName();
  }
  for (int32 i = 0; i < items.Length(); ++i) {
    const UIDRef item = items.GetRef(i);
    // The layer name is compared without regard to case, so "Flow" counts as well.
    if (!GetPageItemLayerName(item).IsEqual(NonTranslatable("flow"), kFalse) || !TextFrameOverflows(item)) continue;
    InterfacePtr<ITextFrameColumn> column(QueryFrameColumnItem(item));
    if (!column || !column->IsLastInThread()) continue;
    const UID added = AddPage(document, -1, UIDRef());
    // Ends the whole step, not just this item; the frames already continued keep their new pages.
    if (added == kInvalidUID) return;
    // The master has to be on the page before the override, since the frame fetched next is the
    // master's own "flow" frame, and only then is there something to thread after the item.
    ApplyMasterToPage(document, added, prefix, baseName);
    const UIDRef frame = OverrideMasterItemOnLayer(UIDList(UIDRef(db, added)), NonTranslatable("flow"));
    LinkTextFrames(item, frame);
  }
}

// Works in two halves for each story: the update command first writes the new entries, then the
// story's last frame is looked up and handed to ApplyFlowMasters to be continued. A story that
// lacks something for either half is passed over, and the rest go on.
void UpdateTocAndIndexDocuments(const PMString& folder, const UIDRef& document, PublishLog* log) {
  IDataBase* db = document.GetDataBase();
  InterfacePtr<IStoryTOCEntries> tocs(document, kStoryTOCEntriesIID);
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  if (!tocs || !doc) return;
  const UIDRef workspace = doc->GetDocWorkSpace();
  for (const UIDRef& story : Stories(document)) {
    UIDList entries(db);
    if (!tocs->GetTOCEntries(story.GetUID(), &entries) || entries.IsEmpty()) continue;
    InterfacePtr<ITOCData> entry(entries.GetRef(0), kTOCDataIID);
    // The style of the story's first entry serves only as a test that it still exists; the style
    // used for generating is taken from the list below.
    InterfacePtr<ITOCStyleInfo> entryStyle(db, entry ? entry->GetTOCStyle() : kInvalidUID, kTOCStyleInfoIID);
    if (!entryStyle) continue;
    // The regeneration uses the document's first TOC style, told to list the paragraphs of every
    // document of the book, so a table of contents of a book covers the whole book.
    InterfacePtr<ITOCStyleList> styles(workspace, kTOCStyleListIID);
    const UID first = styles ? styles->GetNthTOCStyle(0) : kInvalidUID;
    InterfacePtr<ITOCStyleInfo> style(db, first, kTOCStyleInfoIID);
    if (!style) continue;
    // Set on the style itself, before the command that reads it, and not set back afterwards.
    style->SetIncludeBookDocuments(kTrue);
    InterfacePtr<ICommand> update(CmdUtils::CreateCommand(kUpdateTOCCmdBoss));
    InterfacePtr<IBoolData> replace(update, kBoolDataIID);
    InterfacePtr<ITOCStyleCmdData> styleData(update, kTOCStyleCmdDataIID);
    InterfacePtr<IUIDData> storyData(update, kUIDDataIID);
    if (!update || !replace || !styleData || !storyData) continue;
    replace->Set(kTrue);
    styleData->SetTOCStyle(UIDRef(db, first));
    storyData->Set(story);
    update->SetItemList(UIDList(workspace));
    CmdUtils::ProcessCommand(update);

    InterfacePtr<IXMLUtils> xml(UtilsBoss::QueryUtils<IXMLUtils>());
    const XMLReference root = xml ? xml->GetRootElement(db) : XMLReference();
    if (!root.IsValid()) continue;
    const XMLReference flow = FindChildElement(root, WideString("Flow"));
    // The frame item that holds the story's last frame.
    InterfacePtr<IFrameList> frames(story, kFrameListIID);
    if (!frames || frames->GetFrameCount() < 1) continue;
    // Looked up only after the command has run, so that it is the last frame of the regenerated
    // text that is continued.
    InterfacePtr<ITextFrameColumn> last(db, frames->GetNthFrameUID(frames->GetFrameCount() - 1), kTextFrameColumnIID);
    const UIDRef item = GetFrameOwnerItem(last, 1);
    PublishDocumentBuilder builder(0, 0, folder, log);
    builder.ApplyFlowMasters(document, item, flow);
  }
}

// The parent's own tag is never tested. Each stack entry pairs an element with the index of its
// next child: for a parent with children B (holding C) and D, the tags are tested in the order B,
// C, D.
XMLReference FindChildElement(const XMLReference& parent, const WideString& tag) {
  // Pre-order: each element's own tag, then its subtree, then its next sibling.
  std::vector<std::pair<InterfacePtr<IIDXMLElement>, int32>> stack;
  stack.emplace_back(InterfacePtr<IIDXMLElement>(parent.Instantiate()), 0);
  while (!stack.empty()) {
    // Both names refer into the top entry of the vector. The emplace_back below may move the
    // entries, so neither may be used after it; next is therefore advanced before the push.
    auto& [element, next] = stack.back();
    // A null element is dropped like a finished one. This also covers an invalid parent, which
    // empties the stack at once and gives the invalid reference.
    if (!element || next >= element->GetChildCount()) {
      stack.pop_back();
      continue;
    }
    const XMLReference child = element->GetNthChild(next++);
    InterfacePtr<IIDXMLElement> childElement(child.Instantiate());
    if (childElement && childElement->GetTagString() == tag) return child;
    stack.emplace_back(std::move(childElement), 0);
  }
  return XMLReference();
}
