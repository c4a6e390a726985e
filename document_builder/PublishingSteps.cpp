/*
 * Carries out single steps on a document or book that is already open: running its script, evening
 * out its page count, paginating a book, gathering a spread's page items and stripping a built
 * document down to its masters. The two steps driven by XML walk down from the element they are
 * given until they meet a Document element, and read their setting from its attributes. The
 * message and book steps read start tags from the publish text instead. Nothing is kept between
 * calls; the results are the changed document or book, log entries and return values.
 */
#include "document_builder/PublishingSteps.h"

#include "CmdUtils.h"
#include "FileUtils.h"
#include "HostIds.h"
#include "IBook.h"
#include "ICommand.h"
#include "IDocumentCommands.h"
#include "IHierarchy.h"
#include "ILayer.h"
#include "ISpread.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "page_builder/DocumentOperations.h"
#include "document_builder/PublishLog.h"
#include "document_builder/PublishText.h"
#include "document_helpers/XmlHelpers.h"
#include "page_builder/ItemAppliers.h"
#include "page_builder/PublishNumbers.h"
#include "document_helpers/ScriptHelpers.h"
#include "document_helpers/StringHelpers.h"

namespace {

// Hands the element back through xml even when the answer is false, because the callers then walk
// its children. After a false answer xml may also be null, when the reference could not be
// instantiated, so callers test it first.
bool IsDocumentElement(const XMLReference& element, InterfacePtr<IIDXMLElement>& xml) {
  xml.reset(element.Instantiate());
  return xml && xml->GetTagString() == WideString("Document");
}

}  // namespace

// Builds the label from DocFilename, falling back to Name, and names the attribute it came from:
// with no DocFilename and a Name of Cover it reads Document Name="Cover": and with neither just
// Document:.
PMString UnknownDocumentTypeMessage(const PublishText& text, int32 docStart, const PMString& type, const PMString& target,
                                    bool fromMaster) {
  PMString name = ReadPublishAttribute(text, "DocFilename", docStart);
  const char* nameAttribute = "DocFilename";
  if (name.IsEmpty()) {
    name = ReadPublishAttribute(text, "Name", docStart);
    nameAttribute = "Name";
  }
  PMString document = NonTranslatable("Document");
  if (!name.IsEmpty()) {
    document.Append(NonTranslatable(" "));
    document.Append(NonTranslatable(nameAttribute));
    document.Append(NonTranslatable("=\""));
    document.Append(name);
    document.Append(NonTranslatable("\""));
  }
  document.Append(NonTranslatable(":"));
  PMString used = NonTranslatable("nothing of the Document was built, and ");
  used.Append(target);
  used.Append(NonTranslatable(fromMaster ? " holds its master as it was opened." : " holds the default document, one empty page."));
  return UnknownValueMessage(WideString(document), "Type", WideString(type), "Dynamic, Static, TableOfContents and Index",
                             used);
}

// Recurses only through elements that are not a Document. The first Document on each branch ends
// the descent, so one nested inside another is not looked at.
void RunDocumentScript(const UIDRef& document, const XMLReference& element, const PMString& folder, PublishLog* log) {
  InterfacePtr<IIDXMLElement> xml;
  if (!IsDocumentElement(element, xml)) {
    if (xml)
      for (int32 i = 0; i < xml->GetChildCount(); ++i) RunDocumentScript(document, xml->GetNthChild(i), folder, log);
    return;
  }
  const WideString name = xml->GetAttributeValue(WideString("ScriptFilename"));
  if (name.empty()) return;
  PMString error;
  const PMString file = ResolveInstalledScript(name, folder, &error);
  if (file.IsEmpty()) {
    if (log) log->AddError(NonTranslatable("Publish"), error);
    return;
  }
  PMString message;
  RunScriptFile(IDFile(file), message);
}

// Descends as RunDocumentScript does, stopping at the first Document on each branch. At most one
// page is added per Document found, since one page is enough to change the parity.
void ApplyPageCountParity(const UIDRef& document, const XMLReference& element, PublishLog* log, const PMString& label) {
  InterfacePtr<IIDXMLElement> xml;
  if (!IsDocumentElement(element, xml)) {
    if (xml)
      for (int32 i = 0; i < xml->GetChildCount(); ++i) ApplyPageCountParity(document, xml->GetNthChild(i), log, label);
    return;
  }
  const WideString parity = xml->GetAttributeValue(WideString("PageCount"));
  if (parity.empty()) return;
  const bool wantOdd = EqualWideStrings(parity, WideString("Odd"), kFalse) != kFalse;
  // An unknown value is logged but not skipped: wantOdd stays false, so PageCount="Three" on a
  // document of 3 pages is reported and then brings it to 4.
  if (!wantOdd && !EqualWideStrings(parity, WideString("Even"), kFalse) && log)
    log->AddError(NonTranslatable("Publish"), UnknownValueMessage(label.IsEmpty() ? xml->GetTagString() : WideString(label),
                                                        "PageCount", parity, "Odd and Even",
                                                        "the document's page count is made even"));
  InterfacePtr<IPageList> pages(document, kPageListIID);
  if (!pages) return;
  const int32 count = pages->GetPageCount();
  // With 3 pages, Odd returns here and Even goes on to add a fourth. A count of 0 is even, so Odd
  // adds a page there too.
  if ((count % 2 == 1) == wantOdd) return;
  PMString prefix;
  PMString baseName;
  // The master is read before the page is added, while the last page is still the old one. Without
  // pages or a master, prefix and base name stay empty.
  if (count > 0) {
    InterfacePtr<IPage> last(document.GetDataBase(), pages->GetNthPageUID(count - 1), kPageIID);
    if (last && last->GetMasterSpreadUID() != kInvalidUID) {
      InterfacePtr<IMasterSpread> master(document.GetDataBase(), last->GetMasterSpreadUID(), kMasterSpreadIID);
      if (master) {
        prefix = master->GetPrefix();
        baseName = master->GetBaseName();
      }
    }
  }
  const UID page = AddPage(document, -1, UIDRef());
  if (page != kInvalidUID) ApplyMasterToPage(document, page, prefix, baseName);
}

// Sets the options on the book first, then repaginates with the same four values, which the second
// command needs on its own data. If the first command cannot be created, the repagination is still
// tried.
void ApplyBookOptions(const UIDRef& book, const PMString& bookTag) {
  // The three switches by the run's rule for True/False attributes (the run reports a text that is
  // neither word).
  if (!ReadFlagText(WideString(ReadPublishAttribute(bookTag, "UpdateBook", 0)), true, FlagWords::kExactCase)) return;
  // Odd, a missing PageOrder and an unknown text all keep this 1.
  int32 pageOrder = 1;
  const PMString order = ReadPublishAttribute(bookTag, "PageOrder", 0);
  if (order.IsEqual(NonTranslatable("Even"), kFalse))
    pageOrder = 2;
  else if (order.IsEqual(NonTranslatable("Previous"), kFalse))
    pageOrder = 0;
  const bool16 blankPage = ReadFlagText(WideString(ReadPublishAttribute(bookTag, "BlankPage", 0)), false) ? kTrue : kFalse;
  const bool16 autoUpdate = ReadFlagText(WideString(ReadPublishAttribute(bookTag, "AutoUpdate", 0)), true) ? kTrue : kFalse;

  InterfacePtr<ICommand> options(CmdUtils::CreateCommand(kSetBookPaginationCmdBoss));
  InterfacePtr<IBookPaginateOptions> optionData(options, kBookPaginateOptionsIID);
  if (options && optionData) {
    optionData->Set(pageOrder, blankPage, book, autoUpdate);
    CmdUtils::ProcessCommand(options);
  }
  InterfacePtr<ICommand> repaginate(CmdUtils::CreateCommand(kRepaginateBookCmdBoss));
  InterfacePtr<IBookPaginateOptions> repaginateData(repaginate, kBookPaginateOptionsIID);
  InterfacePtr<IBoolData> flag(repaginate, kBoolDataIID);
  InterfacePtr<IIntData> range(repaginate, kBookRepaginateRangeIID);
  if (!repaginate || !repaginateData || !flag || !range) return;
  repaginateData->Set(pageOrder, blankPage, book, autoUpdate);
  flag->Set(kTrue);
  range->Set(1);
  CmdUtils::ProcessCommand(repaginate);
}

// Counts the layers down from the last child, which is the bottom one, but takes the items within
// a layer in ascending order. Only a layer's direct children are added. Unless allLayers is set, a
// layer whose document layer cannot be found is skipped like a hidden one.
void AppendSpreadItems(IDataBase* db, UID spread, int16 allLayers, UIDList* items) {
  InterfacePtr<IHierarchy> layers(UIDRef(db, spread), kHierarchyIID);
  if (!layers) return;
  for (int32 n = layers->GetChildCount() - 1; n >= 0; --n) {
    InterfacePtr<IHierarchy> layer(layers->QueryChild(n));
    if (!layer) continue;
    if (!allLayers) {
      InterfacePtr<ISpreadLayer> spreadLayer(layer, kSpreadLayerIID);
      InterfacePtr<IDocumentLayer> documentLayer(spreadLayer ? spreadLayer->QueryDocLayer() : nullptr);
      if (!documentLayer || !documentLayer->IsVisible()) continue;
    }
    for (int32 i = 0; i < layer->GetChildCount(); ++i) items->Append(layer->GetChildUID(i));
  }
}

int32 KeepOnlyMasterPages(const UIDRef& document) {
  InterfacePtr<IXMLUtils> xml(UtilsBoss::QueryUtils<IXMLUtils>());
  InterfacePtr<IIDXMLElement> root(xml ? xml->GetRootElement(document.GetDataBase()).Instantiate() : nullptr);
  // This test comes before any change, so a document that is turned away stays untouched. A
  // childless root passes only when it is itself a Document element.
  if (!root || (root->GetChildCount() == 0 && root->GetTagString() != WideString("Document"))) return 0;
  // What the earlier run imported goes, so that the Document's own XML takes the root's place.
  for (int32 i = root->GetChildCount() - 1; i >= 0; --i) xml->DeleteElement(root->GetNthChild(i));
  InterfacePtr<IPageList> pages(document, kPageListIID);
  const int32 count = pages ? pages->GetPageCount() : 0;
  UIDList items(document.GetDataBase());
  InterfacePtr<ISpreadList> spreads(document, kSpreadListIID);
  for (int32 i = 0; spreads && i < spreads->GetSpreadCount(); ++i)
    AppendSpreadItems(document.GetDataBase(), spreads->GetNthSpreadUID(i), 1, &items);
  // The items were gathered from all layers, hidden ones included, and go before the pages do,
  // while their UIDs still refer to existing items.
  if (!items.IsEmpty()) RemovePageItems(items);
  // Runs from the back because each deletion shifts the indexes after it: of 3 pages, index 2
  // goes, then 1, and index 0 stays. The answer is still 3, as count was taken beforehand.
  for (int32 i = count - 1; pages && i >= 1; --i) DeletePage(pages->GetNthPageUID(i), document);
  return count;
}
