// Footnotes of the document-level flows: a story marks each footnote with an instance of a text
// variable whose name begins with "FN_"; the Footnotes element holds their texts. Each footnote
// is written once, on the page whose "flow" frame shows its first reference, into that page's
// "footnotes" frame, and numbered in order on that page. Footnotes a page's frame cannot hold go on
// in the next page's, and past the last page on new pages of its master, as a flow goes on.
#include "document_builder/FlowFootnotes.h"

#include <set>
#include <string>

#include "HostIds.h"
#include "IDataBase.h"
#include "IHierarchy.h"
#include "IItemStrand.h"
#include "IObjectStyles.h"
#include "IPageLayout.h"
#include "ISpread.h"
#include "ITextModel.h"
#include "ITextStyles.h"
#include "ITextVariables.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "page_builder/DocumentOperations.h"
#include "document_builder/PublishDocumentBuilder.h"
#include "document_helpers/XmlHelpers.h"
#include "document_builder/PublishLog.h"
#include "page_builder/PageContentBuilder.h"
#include "page_builder/PageItemHelpers.h"
#include "page_builder/StoryText.h"
#include "document_helpers/LayerHelpers.h"
#include "document_helpers/StringHelpers.h"
#include "document_helpers/TextFrameLinks.h"

namespace {

bool Equal(const WideString& a, const char* b) { return EqualWideStrings(a, WideString(b), kFalse) != kFalse; }

// The first text frame (ITextFrameColumn) at or below the object, depth first.
UIDRef FirstTextColumn(const UIDRef& object) {
  InterfacePtr<ITextFrameColumn> column(object, kTextFrameColumnIID);
  if (column) return object;
  InterfacePtr<IHierarchy> hierarchy(object, kHierarchyIID);
  if (!hierarchy) return kInvalidUIDRef;
  for (int32 i = 0; i < hierarchy->GetChildCount(); ++i) {
    const UIDRef found = FirstTextColumn(UIDRef(object.GetDataBase(), hierarchy->GetChildUID(i)));
    if (found.GetUID() != kInvalidUID) return found;
  }
  return kInvalidUIDRef;
}

// The marker's number: the counter as one character (code 64 + counter: 1 is "A", 26 "Z", 27 the
// character after "Z") for Alphabetical, in decimal for Numbers, none for any other type. A code
// that is no character of its own in UTF-16 (a surrogate, or beyond U+FFFD) is written in decimal.
PMString FootnoteNumber(const WideString& type, int32 counter) {
  PMString number;
  if (Equal(type, "Alphabetical")) {
    const int64 code = 64 + static_cast<int64>(counter);
    if (code > 0 && code <= 0xFFFD && (code < 0xD800 || code > 0xDFFF))
      return PMString(std::u16string(1, static_cast<char16_t>(code)));
    number.AppendNumber(counter);
  } else if (Equal(type, "Numbers")) {
    number.AppendNumber(counter);
  }
  return number;
}

}  // namespace

XMLReference FindFootnoteElement(const XMLReference& footnotes, const WideString& name) {
  InterfacePtr<IIDXMLElement> xml(footnotes.Instantiate());
  if (!xml) return XMLReference();
  for (int32 i = 0; i < xml->GetChildCount(); ++i) {
    const XMLReference child = xml->GetNthChild(i);
    InterfacePtr<IIDXMLElement> element(child.Instantiate());
    if (element && Equal(element->GetTagString(), "footnote") &&
        EqualWideStrings(ReadElementAttribute(child, "Name").value, name, kFalse))
      return child;
  }
  return XMLReference();
}

UIDRef FindPageItemOnLayer(const UIDRef& document, UID page, const PMString& layerName) {
  InterfacePtr<IHierarchy> pageHierarchy(document.GetDataBase(), page, kHierarchyIID);
  if (!pageHierarchy) return kInvalidUIDRef;
  InterfacePtr<ISpread> spread(document.GetDataBase(), pageHierarchy->GetSpreadUID(), kSpreadIID);
  if (!spread) return kInvalidUIDRef;
  UIDList items(document.GetDataBase());
  spread->GetItemsOnPage(spread->GetPageIndex(page), &items, 0, 0, 1);
  for (int32 i = 0; i < items.Length(); ++i)
    if (GetPageItemLayerName(items.GetRef(i)).IsEqual(layerName, kFalse)) return items.GetRef(i);
  return kInvalidUIDRef;
}

UIDRef GetFrameStory(const UIDRef& pageItem) {
  InterfacePtr<ITextFrameColumn> column(FirstTextColumn(pageItem), kTextFrameColumnIID);
  if (!column || column->GetTextModelUID() == kInvalidUID) return kInvalidUIDRef;
  return UIDRef(pageItem.GetDataBase(), column->GetTextModelUID());
}

void PublishDocumentBuilder::ReadFlowFootnotes(const UIDRef& document, const XMLReference& footnotes) {
  InterfacePtr<IPageList> pages(document, kPageListIID);
  if (!pages) return;
  // Names written so far: each footnote once, on the page of its first reference, numbered there
  // (a reference shown again on a later page neither writes it again nor renumbers it).
  std::set<std::u16string> written;
  // The last frame of the footnotes written so far: what it cannot hold goes on in the "footnotes"
  // frame of the next page that has one, before that page's own footnotes.
  UIDRef last;
  for (int32 p = 0; p < pages->GetPageCount(); ++p) {
    const UID page = pages->GetNthPageUID(p);
    // The page's "footnotes" frame, overridden from its master when first needed.
    UIDRef footnoteFrame;
    bool looked = false;
    const auto frameOfPage = [&] {
      if (!looked) {
        footnoteFrame = OverrideMasterItemOnLayer(UIDList(UIDRef(document.GetDataBase(), page)), NonTranslatable("footnotes"));
        if (footnoteFrame.GetUID() == kInvalidUID) footnoteFrame = FindPageItemOnLayer(document, page, NonTranslatable("footnotes"));
        looked = true;
      }
      return footnoteFrame;
    };
    if (last.GetUID() != kInvalidUID && TextFrameOverflows(last)) {
      const UIDRef next = frameOfPage();
      if (next.GetUID() != kInvalidUID && GetFrameStory(next) != GetFrameStory(last)) {
        LinkTextFrames(last, next);
        last = next;
      }
    }
    const UIDRef flowFrame = FindPageItemOnLayer(document, page, NonTranslatable("flow"));
    const UIDRef column = FirstTextColumn(flowFrame);
    const UIDRef story = GetFrameStory(flowFrame);
    InterfacePtr<ITextModel> text(story, kTextModelIID);
    InterfacePtr<IItemStrand> strand(story, kItemStrandIID);
    if (!text || !strand) continue;
    OwnedItemDataList owned;
    strand->CollectOwnedItems(0, text->TotalLength(), &owned);
    int32 counter = 1;
    for (const OwnedItemData& item : owned) {
      // Only what this page's frame shows: a story over several pages gives each page its own.
      if (item.fClassID != kTextVariableInstanceBoss || item.fFrame != column.GetUID()) continue;
      InterfacePtr<ITextVariableInstance> instance(document.GetDataBase(), item.fUID, kTextVariableInstanceIID);
      if (!instance) continue;
      const PMString name = instance->GetVariableName();
      if (name.GetUTF16().compare(0, 3, u"FN_") != 0 || !written.insert(name.GetUTF16()).second) continue;
      const XMLReference footnote = FindFootnoteElement(footnotes, WideString(name));
      if (!footnote.IsValid()) {
        if (log) {
          PMString message = NonTranslatable("the footnote reference \"");
          message.Append(name);
          message.Append(NonTranslatable("\" on page "));
          message.AppendNumber(p + 1);
          message.Append(NonTranslatable(" names no footnote: the Footnotes element holds no footnote Name=\""));
          message.Append(name);
          message.Append(NonTranslatable("\"; no footnote is written for it"));
          log->AddError(NonTranslatable("ReadFlowFootnotes"), message);
        }
        continue;
      }
      const UIDRef frame = frameOfPage();
      counter = AppendFootnote(frame, name, footnote, counter);
      // The page's own footnotes go on after what the pages before left over, in the same thread.
      if (frame.GetUID() != kInvalidUID && (last.GetUID() == kInvalidUID || GetFrameStory(frame) != GetFrameStory(last)))
        last = frame;
    }
  }
  // What the last page's footnotes frame cannot hold goes on on new pages of that page's master,
  // as a flow goes on.
  if (last.GetUID() == kInvalidUID || !TextFrameOverflows(last)) return;
  InterfacePtr<IPageUtils> pageUtils(UtilsBoss::QueryUtils<IPageUtils>());
  InterfacePtr<IPage> lastPage(document.GetDataBase(), pageUtils ? pageUtils->GetOwnerPageUID(last) : kInvalidUID, kPageIID);
  const UID master = lastPage ? lastPage->GetMasterSpreadUID() : kInvalidUID;
  PMString what = NonTranslatable("The footnote thread");
  if (InterfacePtr<IMasterSpread> names{document.GetDataBase(), master, kMasterSpreadIID})
    what.Append(NonTranslatable(" of master ") + MasterSpreadName(names->GetPrefix(), names->GetBaseName()));
  else
    what.Append(NonTranslatable(" of a page without a master"));
  ContinueOnMasterPages(document, last, UIDRef(document.GetDataBase(), master), NonTranslatable("footnotes"), what,
                        "the further footnotes' text", "ReadFlowFootnotes");
}

int32 PublishDocumentBuilder::AppendFootnote(const UIDRef& footnoteFrame, const PMString& variableName,
                                             const XMLReference& footnote, int32 counter) {
  const UIDRef story = GetFrameStory(footnoteFrame);
  const UIDRef workspace = WorkspaceOfStory(story);
  InterfacePtr<ITextModel> text(story, kTextModelIID);
  InterfacePtr<IStyleGroupManager> paragraphStyles(workspace, kParaStyleGroupManagerIID);
  InterfacePtr<IStyleGroupManager> characterStyles(workspace, kCharStyleGroupManagerIID);
  InterfacePtr<ITextVariableTable> variables(workspace, kTextVariableTableIID);
  if (!text || !paragraphStyles || !characterStyles || !variables) return counter;
  if (variables->FindVariable(variableName) == kInvalidUID) return counter;
  InterfacePtr<IIDXMLElement> element(footnote.Instantiate());
  // A footnote is its paragraphs: one that has none writes nothing, and says so.
  const auto notWritten = [&](const char* why) {
    if (!log) return;
    PMString message = NonTranslatable("footnote Name=\"");
    message.Append(variableName);
    message.Append(NonTranslatable("\""));
    message.Append(NonTranslatable(why));
    log->AddError(NonTranslatable("ReadFlowFootnotes"), message);
  };
  if (!element) return counter;
  if (element->GetChildCount() < 1) {
    notWritten(" holds no paragraph; nothing is written for it");
    return counter;
  }

  PageContentBuilder builder(kFalse, kFalse, publishFolder);
  if (ReadFlag(footnote, "Autonumber", true, "the footnote is numbered")) {
    const PMString number = FootnoteNumber(ReadElementAttribute(footnote, "Type").value, counter);
    PMString marker(ReadElementAttribute(footnote, "Prefix").value);
    marker.Append(number);
    marker.Append(PMString(ReadElementAttribute(footnote, "Suffix").value));
    const WideString characterStyleName = ReadElementAttribute(footnote, "Style").value;
    UID characterStyle = characterStyleName.IsEmpty() ? kInvalidUID : characterStyles->FindByName(PMString(characterStyleName));
    if (characterStyle == kInvalidUID && !characterStyleName.IsEmpty() && log) {
      PMString message("footnote Name=\"", kFalse);
      message.Append(variableName);
      message.Append(NonTranslatable("\" Style=\""));
      message.Append(PMString(characterStyleName));
      message.Append(NonTranslatable("\": the document has no character style of that name; its marker keeps the paragraph's style"));
      log->AddError(NonTranslatable("ReadFlowFootnotes"), message);
    }
    SetTextVariableText(UIDRef(story.GetDataBase(), story.GetDataBase()->GetRootUID()), variableName, number);

    InterfacePtr<IIDXMLElement> first(element->GetNthChild(0).Instantiate());
    const ElementAttribute paragraphStyleName = ReadElementAttribute(first.get(), "Style");
    if (!paragraphStyleName.present) {
      // The marker goes in in its first paragraph's style, which it must name.
      notWritten(": its first paragraph names no Style, which its number needs; neither its number nor its text is "
                 "written");
      return counter;
    }
    UID paragraphStyle = paragraphStyles->FindByName(PMString(paragraphStyleName.value));
    if (paragraphStyle == kInvalidUID && !paragraphStyleName.value.IsEmpty()) {
      EnsureParagraphStyle(workspace, paragraphStyleName.value);
      paragraphStyle = paragraphStyles->FindByName(PMString(paragraphStyleName.value));
      ReportMissingStyle(builder, first.get(), true, paragraphStyle);
    }
    if (paragraphStyle == kInvalidUID) return counter;
    InsertStyledText(story, marker, paragraphStyle, characterStyle, text->TotalLength() - 1);
    ++counter;
  }
  for (int32 i = 0; i < element->GetChildCount(); ++i) {
    builder.ReadParagraph(story, element->GetNthChild(i), text->TotalLength() - 1, false, false);
    InsertParagraphEnd(story, text->TotalLength() - 1);
  }
  builder.MakeHyperlinks();
  if (log)
    for (const auto* reports : {&builder.PublishErrors(), &builder.Substitutions()})
      for (const PMString& error : *reports) log->AddError(NonTranslatable("Publish"), error);
  return counter;
}
