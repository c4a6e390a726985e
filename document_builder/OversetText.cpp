#include "document_builder/OversetText.h"

#include <algorithm>
#include <map>
#include <vector>
#include <string>

#include "HostIds.h"
#include "IAnchoredObjects.h"
#include "IDataBase.h"
#include "IHierarchy.h"
#include "IPageLayout.h"
#include "ISpread.h"
#include "ITables.h"
#include "ITextModel.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "document_helpers/LayerHelpers.h"
#include "document_helpers/PageItemTags.h"
#include "document_helpers/StringHelpers.h"
#include "page_builder/PublishNumbers.h"

namespace {

// The most characters of the overset text read to quote its first words.
constexpr int32 kQuotedUnits = 200;

// Where the item stands: its page by its place in the document, a master page, or no page.
PMString PlaceOf(const UIDRef& document, const UIDRef& item) {
  InterfacePtr<IPageUtils> pages(UtilsBoss::QueryUtils<IPageUtils>());
  InterfacePtr<IPageList> list(document, kPageListIID);
  const UID page = pages ? pages->GetOwnerPageUID(item) : kInvalidUID;
  if (page == kInvalidUID) return NonTranslatable(" on no page");
  const int32 index = list ? list->GetPageIndex(page) : -1;
  if (index < 0) return NonTranslatable(" on a master page");
  PMString place = NonTranslatable(" on page ");
  place.AppendNumber(index + 1);
  return place;
}

// The last frame item of the story's thread; kInvalidUIDRef without one.
UIDRef LastFrameItem(const UIDRef& story) {
  InterfacePtr<IFrameList> frames(story, kFrameListIID);
  if (!frames || frames->GetFrameCount() == 0) return kInvalidUIDRef;
  InterfacePtr<ITextFrameColumn> last(story.GetDataBase(), frames->GetNthFrameUID(frames->GetFrameCount() - 1),
                                      kTextFrameColumnIID);
  return UIDRef(story.GetDataBase(), last ? last->GetFrameItemUID() : kInvalidUID);
}

// The stories of the document's tables' cells, each with the story whose table holds it (a cell of
// a table in a cell with that cell's story), found once when first asked for: a cell's text is
// shown by the frames of the story that holds its table.
class CellStories {
 public:
  explicit CellStories(const UIDRef& document) : fDocument(document) {}
  // The story that holds the table of the cell whose text the story is; kInvalidUID for a story
  // of no cell.
  UID HolderOf(UID story) {
    if (!fFound) Find();
    const auto at = fHolders.find(story);
    return at == fHolders.end() ? kInvalidUID : at->second;
  }

 private:
  void Find() {
    fFound = true;
    IDataBase* db = fDocument.GetDataBase();
    InterfacePtr<IStoryList> stories(fDocument, kStoryListIID);
    InterfacePtr<ITableUtils> tables(UtilsBoss::QueryUtils<ITableUtils>());
    if (!db || !stories || !tables) return;
    std::vector<UID> pending;
    for (int32 i = 0; i < stories->GetStoryCount(); ++i) pending.push_back(stories->GetNthStoryUID(i));
    while (!pending.empty()) {
      const UIDRef story(db, pending.back());
      pending.pop_back();
      InterfacePtr<ITextModel> model(story, kTextModelIID);
      for (int32 at = 0; model && at < model->TotalLength(); ++at) {
        InterfacePtr<ITableModel> table(tables->GetTableAt(story, at), kTableModelIID);
        if (!table) continue;
        for (int32 row = 0; row < table->GetRowCount(); ++row)
          for (int32 column = 0; column < table->GetColumnCount(); ++column) {
            const UIDRef cell = table->GetCellTextRef(table->GetGridID({row, column}));
            if (cell.GetUID() == kInvalidUID || !fHolders.emplace(cell.GetUID(), story.GetUID()).second) continue;
            pending.push_back(cell.GetUID());
          }
      }
    }
  }

  const UIDRef fDocument;
  bool fFound = false;
  std::map<UID, UID> fHolders;
};

// How a message names a text frame item and where it stands: by its Name, else its QuorvaneID,
// else its layer, then its page; an inline frame by the frame whose text holds it (at most a few
// levels out), also through the table cells its text lies in.
PMString FrameNamed(const UIDRef& document, const UIDRef& item, CellStories& cells, int32 depth = 0) {
  InterfacePtr<IAnchoredObjectSettings> anchoring(item, kAnchoredObjectSettingsIID);
  InterfacePtr<IHierarchy> hierarchy(item, kHierarchyIID);
  if (anchoring && anchoring->IsAnchored() && hierarchy && depth < 4) {
    IDataBase* db = item.GetDataBase();
    UID holder = hierarchy->GetParentUID();
    UIDRef outer = LastFrameItem(UIDRef(db, holder));
    bool inCell = false;
    for (int32 up = 0; outer.GetUID() == kInvalidUID && holder != kInvalidUID && up < 64; ++up) {
      holder = cells.HolderOf(holder);
      outer = LastFrameItem(UIDRef(db, holder));
      inCell = inCell || holder != kInvalidUID;
    }
    if (outer.GetUID() != kInvalidUID)
      return NonTranslatable(inCell ? "the inline text frame in a table cell in the text of " : "the inline text frame in the text of ") +
             FrameNamed(document, outer, cells, depth + 1);
  }
  PMString named = NonTranslatable("the text frame");
  bool tagged = false;
  for (const char* key : {"Name", "QuorvaneID"}) {
    const PMString value = GetItemTag(item, NonTranslatable(key));
    if (value.IsEmpty()) continue;
    named.Append(AttributeText(WideString(), key, WideString(value)));
    tagged = true;
    break;
  }
  if (!tagged) {
    named.Append(NonTranslatable(" on layer \""));
    named.Append(GetPageItemLayerName(item));
    named.Append(NonTranslatable("\""));
  }
  named.Append(PlaceOf(document, item));
  return named;
}

// The first words of the text from the position: a table there by its size and the words of its
// first cell.
PMString FirstWordsAt(const UIDRef& story, const ITextModel& model, int32 position) {
  InterfacePtr<ITableUtils> tables(UtilsBoss::QueryUtils<ITableUtils>());
  const UIDRef table = tables ? tables->GetTableAt(story, position) : kInvalidUIDRef;
  if (InterfacePtr<ITableModel> cells{table, kTableModelIID}) {
    PMString words = NonTranslatable("a table of ");
    words.AppendNumber(cells->GetRowCount());
    words.Append(NonTranslatable(cells->GetRowCount() == 1 ? " row" : " rows"));
    InterfacePtr<ITextModel> first(cells->GetCellTextRef(cells->GetGridID({0, 0})), kTextModelIID);
    if (first) {
      words.Append(NonTranslatable(" whose first cell reads \""));
      words.Append(QuotedStart(first->GetText(0, std::min(first->TotalLength() - 1, kQuotedUnits))));
      words.Append(NonTranslatable("\""));
    }
    return words;
  }
  const int32 end = model.TotalLength() - 1;
  PMString words = NonTranslatable("\"");
  words.Append(QuotedStart(model.GetText(position, std::min(end - position, kQuotedUnits))));
  words.Append(NonTranslatable("\""));
  return words;
}

}  // namespace

PMString TextFrameNamed(const UIDRef& document, const UIDRef& frameItem) {
  CellStories cells(document);
  return FrameNamed(document, frameItem, cells);
}

void ReportOversetText(const UIDRef& document, const PMString& prefix,
                       const std::function<void(const PMString& message)>& report) {
  IDataBase* db = document.GetDataBase();
  InterfacePtr<IStoryList> stories(document, kStoryListIID);
  if (!db || !stories) return;
  CellStories cells(document);
  for (int32 i = 0; i < stories->GetStoryCount(); ++i) {
    const UIDRef story(db, stories->GetNthStoryUID(i));
    InterfacePtr<ITextModel> model(story, kTextModelIID);
    InterfacePtr<IFrameList> frames(story, kFrameListIID);
    if (!model || !frames || frames->GetFrameCount() == 0) continue;
    const int32 overset = model->GetOversetCount();
    if (overset <= 0) continue;
    PMString message = prefix;
    message.SetTranslatable(kFalse);
    message.Append(FrameNamed(document, LastFrameItem(story), cells));
    message.Append(NonTranslatable(frames->GetFrameCount() == 1 ? " cannot show " : ", the last frame of its thread, cannot show "));
    message.AppendNumber(overset);
    message.Append(NonTranslatable(overset == 1 ? " character of its story, from " : " characters of its story, from "));
    message.Append(FirstWordsAt(story, *model, model->TotalLength() - 1 - overset));
    message.Append(NonTranslatable("; that text is on no page and in no PDF"));
    report(message);
  }
}
