// Footnotes of the document-level flows: a story marks each footnote with an instance of a text
// variable whose name begins with "FN_"; the Footnotes element holds their texts. Each footnote
// is written once, on the page whose "flow" frame shows its first reference, into that page's
// "footnotes" frame, and numbered in order on that page. Footnotes a page's frame cannot hold go on
// in the next page's, and past the last page on new pages of its master, as a flow goes on. A
// reference in a table cell or an inline frame of a flow counts where its table or frame stands.
// Each footnote the document's text or Footnotes elements ask for that is not written is an error
// of the log naming it and saying why.
#include "document_builder/FlowFootnotes.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "HostIds.h"
#include "IAnchoredObjects.h"
#include "IDataBase.h"
#include "IHierarchy.h"
#include "IItemStrand.h"
#include "IObjectStyles.h"
#include "IPageLayout.h"
#include "ISpread.h"
#include "ITables.h"
#include "ITextModel.h"
#include "ITextStyles.h"
#include "ITextVariables.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "page_builder/DocumentOperations.h"
#include "document_builder/OversetText.h"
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

// The name as footnote names are compared (case ignored).
std::u16string Folded(const WideString& name) {
  WideString folded = name;
  folded.ToLower();
  return folded.GetUTF16();
}

// The owned items of the whole story, in story order.
OwnedItemDataList OwnedItems(const UIDRef& story) {
  OwnedItemDataList owned;
  InterfacePtr<ITextModel> text(story, kTextModelIID);
  InterfacePtr<IItemStrand> strand(story, kItemStrandIID);
  if (text && strand) strand->CollectOwnedItems(0, text->TotalLength(), &owned);
  return owned;
}

// Calls visit(name, column) for every footnote reference (an instance of a text variable whose
// name begins with "FN_") of the story, in story order; a reference in a cell of a table of the
// story, or in the text of a frame anchored in it, however deep, where the table's or the frame's
// anchor stands. column is the text frame (ITextFrameColumn) of the story that shows the reference
// or the anchor it stands behind (kInvalidUID: overset); with only given, the references that only
// column shows. Each story is walked once, with a stack of its own rather than a recursion.
void ForEachReference(const UIDRef& story, UID only, const std::function<void(const PMString&, UID)>& visit) {
  IDataBase* db = story.GetDataBase();
  std::set<UID> walked{story.GetUID()};
  // What is left to look at, the next item last, each with the column that shows it.
  std::vector<std::pair<OwnedItemData, UID>> pending;
  const auto push = [&](const OwnedItemDataList& items, bool outermost, UID column) {
    for (auto item = items.rbegin(); item != items.rend(); ++item)
      if (!outermost || only == kInvalidUID || item->fFrame == only) pending.emplace_back(*item, outermost ? item->fFrame : column);
  };
  push(OwnedItems(story), true, kInvalidUID);
  while (!pending.empty()) {
    const auto [item, column] = pending.back();
    pending.pop_back();
    const UIDRef object(db, item.fUID);
    if (item.fClassID == kTextVariableInstanceBoss) {
      InterfacePtr<ITextVariableInstance> instance(object, kTextVariableInstanceIID);
      const PMString name = instance ? instance->GetVariableName() : PMString();
      if (name.GetUTF16().compare(0, 3, u"FN_") == 0) visit(name, column);
      continue;
    }
    OwnedItemDataList inside;
    if (InterfacePtr<ITableModel> table{object, kTableModelIID}) {
      // The cells row by row; a cell that spans others is met once.
      for (int32 row = 0; row < table->GetRowCount(); ++row)
        for (int32 col = 0; col < table->GetColumnCount(); ++col) {
          const UIDRef cell = table->GetCellTextRef(table->GetGridID({row, col}));
          if (cell.GetUID() == kInvalidUID || !walked.insert(cell.GetUID()).second) continue;
          const OwnedItemDataList items = OwnedItems(cell);
          inside.insert(inside.end(), items.begin(), items.end());
        }
    } else {
      const UIDRef anchored = GetFrameStory(object);
      if (anchored.GetUID() == kInvalidUID || !walked.insert(anchored.GetUID()).second) continue;
      inside = OwnedItems(anchored);
    }
    push(inside, false, column);
  }
}

// The frame item of a text frame (ITextFrameColumn); kInvalidUIDRef without one.
UIDRef FrameItemOf(IDataBase* db, UID column) {
  InterfacePtr<ITextFrameColumn> frame(db, column, kTextFrameColumnIID);
  return UIDRef(db, frame ? frame->GetFrameItemUID() : kInvalidUID);
}

// Whether the story's frames stand on their own: it has one, and its first is not anchored in
// another story's text (whose walk meets it).
bool OutermostStory(const UIDRef& story) {
  InterfacePtr<IFrameList> frames(story, kFrameListIID);
  if (!frames || frames->GetFrameCount() == 0) return false;
  InterfacePtr<IAnchoredObjectSettings> anchoring(FrameItemOf(story.GetDataBase(), frames->GetNthFrameUID(0)),
                                                  kAnchoredObjectSettingsIID);
  return !anchoring || !anchoring->IsAnchored();
}

// Where a reference stands, as the messages say it: `the text of the text frame Name="x" on page
// 2`, or `text that the text frame ... cannot show` for one no frame shows.
PMString WhereReferenceStands(const UIDRef& document, const UIDRef& story, UID column) {
  IDataBase* db = document.GetDataBase();
  if (column != kInvalidUID) return NonTranslatable("the text of ") + TextFrameNamed(document, FrameItemOf(db, column));
  InterfacePtr<IFrameList> frames(story, kFrameListIID);
  const UID last = frames && frames->GetFrameCount() > 0 ? frames->GetNthFrameUID(frames->GetFrameCount() - 1) : kInvalidUID;
  return NonTranslatable("text that ") + TextFrameNamed(document, FrameItemOf(db, last)) + NonTranslatable(" cannot show");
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
  footnotesRead.push_back(footnotes);
  InterfacePtr<IPageList> pages(document, kPageListIID);
  if (!pages) return;
  // Names written so far: each footnote once, on the page of its first reference, numbered there
  // (a reference shown again on a later page neither writes it again nor renumbers it).
  std::set<std::u16string> written;
  // The last frame of the footnotes written so far: what it cannot hold goes on in the "footnotes"
  // frame of the next page that has one, before that page's own footnotes.
  UIDRef last;
  const auto notWritten = [&](const PMString& name, int32 page, const char* why) {
    if (!log) return;
    PMString message = NonTranslatable("footnote Name=\"");
    message.Append(name);
    message.Append(NonTranslatable("\" is not written: page "));
    message.AppendNumber(page + 1);
    message.Append(NonTranslatable(", whose \"flow\" frame shows its reference, "));
    message.Append(NonTranslatable(why));
    log->AddError(NonTranslatable("ReadFlowFootnotes"), message);
  };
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
    if (column.GetUID() == kInvalidUID || story.GetUID() == kInvalidUID) continue;
    int32 counter = 1;
    // Only what this page's frame shows: a story over several pages gives each page its own.
    ForEachReference(story, column.GetUID(), [&](const PMString& name, UID) {
      if (!written.insert(name.GetUTF16()).second) return;
      footnotesDone.insert(Folded(WideString(name)));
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
        return;
      }
      const UIDRef frame = frameOfPage();
      if (frame.GetUID() == kInvalidUID || GetFrameStory(frame).GetUID() == kInvalidUID)
        return notWritten(name, p, "has no text frame on layer \"footnotes\", nor has its master");
      counter = AppendFootnote(frame, name, footnote, counter);
      // The page's own footnotes go on after what the pages before left over, in the same thread.
      if (last.GetUID() == kInvalidUID || GetFrameStory(frame) != GetFrameStory(last)) last = frame;
    });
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
    if (paragraphStyle == kInvalidUID) {
      notWritten(": the paragraph style its first paragraph names cannot be had; neither its number nor its text is "
                 "written");
      return counter;
    }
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

void PublishDocumentBuilder::ReportFootnotesNotWritten(const UIDRef& document, const XMLReference& element) {
  const std::vector<XMLReference> read = std::move(footnotesRead);
  std::set<std::u16string> done = std::move(footnotesDone);
  footnotesRead.clear();
  footnotesDone.clear();
  if (!log) return;
  const auto error = [&](const PMString& message) { log->AddError(NonTranslatable("ReadFlowFootnotes"), message); };
  // A Footnotes element that is no child of a Flows element is never read: its footnotes are named.
  const std::set<XMLReference> readSet(read.begin(), read.end());
  ForEachTagged(element, WideString("Footnotes"), [&](const XMLReference& footnotes) {
    if (readSet.count(footnotes)) return;
    InterfacePtr<IIDXMLElement> xml(footnotes.Instantiate());
    InterfacePtr<IIDXMLElement> parent(xml ? xml->GetParent().Instantiate() : nullptr);
    PMString message = NonTranslatable("Footnotes in ");
    message.Append(PMString(parent ? parent->GetTagString() : WideString("no element")));
    message.Append(NonTranslatable(" is not read: footnotes are read only from the Footnotes of a Flows element"));
    int32 named = 0, more = 0;
    for (const XMLReference& child : ElementChildren(footnotes)) {
      if (!EqualWideStrings(TagOf(child), WideString("footnote"), kFalse)) continue;
      const WideString name = ReadElementAttribute(child, "Name").value;
      done.insert(Folded(name));
      if (named >= 8) {
        ++more;
        continue;
      }
      message.Append(NonTranslatable(named == 0 ? "; its footnotes are not written: " : ", "));
      message.Append(NonTranslatable("\""));
      message.Append(PMString(name));
      message.Append(NonTranslatable("\""));
      ++named;
    }
    if (more > 0) {
      message.Append(NonTranslatable(" and "));
      message.AppendNumber(more);
      message.Append(NonTranslatable(" more"));
    }
    error(message);
  });
  // Every footnote reference of the document's text, where each name first stands: the stories
  // whose frames stand on their own, with the cells and inline frames they hold.
  struct Reference {
    PMString name;
    UIDRef story;
    UID column;
  };
  std::vector<Reference> references;
  std::map<std::u16string, size_t> firstOfName;
  IDataBase* db = document.GetDataBase();
  if (InterfacePtr<IStoryList> stories{document, kStoryListIID}) {
    for (int32 i = 0; i < stories->GetStoryCount(); ++i) {
      const UIDRef story(db, stories->GetNthStoryUID(i));
      if (!OutermostStory(story)) continue;
      ForEachReference(story, kInvalidUID, [&](const PMString& name, UID column) {
        if (firstOfName.emplace(Folded(WideString(name)), references.size()).second) references.push_back({name, story, column});
      });
    }
  }
  // The footnotes of the Footnotes read that no page's flow text wrote or reported.
  for (const XMLReference& footnotes : read)
    for (const XMLReference& footnote : ElementChildren(footnotes)) {
      if (!EqualWideStrings(TagOf(footnote), WideString("footnote"), kFalse)) continue;
      const WideString name = ReadElementAttribute(footnote, "Name").value;
      if (!done.insert(Folded(name)).second) continue;
      PMString message = NonTranslatable("footnote Name=\"");
      message.Append(PMString(name));
      message.Append(NonTranslatable("\" is not written: "));
      const auto found = firstOfName.find(Folded(name));
      if (found == firstOfName.end()) {
        message.Append(NonTranslatable("no text of the document references it"));
      } else {
        const Reference& reference = references[found->second];
        message.Append(NonTranslatable("its reference stands in "));
        message.Append(WhereReferenceStands(document, reference.story, reference.column));
        message.Append(NonTranslatable(", and footnotes are written only for the references that the \"flow\" frames of "
                                       "a Flows element's flows show on a page"));
      }
      error(message);
    }
  // The references that name no footnote of them.
  for (const Reference& reference : references) {
    if (!done.insert(Folded(WideString(reference.name))).second) continue;
    PMString message = NonTranslatable("the footnote reference \"");
    message.Append(reference.name);
    message.Append(NonTranslatable("\" in "));
    message.Append(WhereReferenceStands(document, reference.story, reference.column));
    message.Append(NonTranslatable(" names no footnote: no Footnotes element of a Flows element holds a footnote Name=\""));
    message.Append(reference.name);
    message.Append(NonTranslatable("\"; no footnote is written for it"));
    error(message);
  }
}
