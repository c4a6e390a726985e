#include "panels/ReviewTree.h"

#include "AcquireWaitCursor.h"
#include "IDocument.h"
#include "InterfacePtr.h"
#include "host/Journal.h"
#include "panels/IProjectTVDataModel.h"
#include "panels/TreeQueries.h"
#include "plugin/PageItemCollections.h"

void RefreshReviewTree(IDocument* document) {
  AcquireWaitCursor waitCursor;
  InterfacePtr<IProjectTVDataModel> model(QueryTreeDataModel(kRVPanelWidgetID, kRVTreeViewWidgetID));

  host::JournalEntry entry;
  entry.kind = host::JournalKind::kPlugIn;
  entry.what = "RefreshReviewTree";
  entry.id = kRVTreeViewWidgetID.Get();
  if (document) entry.items.push_back(::GetUIDRef(document));
  entry.text = model ? "tree found" : "no tree";
  if (model) {
    // A null document leaves the tree empty.
    const K2Vector<PageItemRecord> records = CollectLinkedItemRecords(document);
    for (const PageItemRecord& record : records) entry.details.push_back(record.GetItemID().GetUTF8String());
    entry.result = static_cast<int32>(records.size());
  }
  host::GetJournal().Add(std::move(entry));
}
