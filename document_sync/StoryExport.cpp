// Story export: paragraphs, character-style runs with hyperlinks, special characters, text
// variables and tables. The text of one run is written by ExportTextRange (TextRangeExport.cpp).
#include "document_sync/StoryExport.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "HostIds.h"
#include "IHierarchy.h"
#include "IHyperlinks.h"
#include "IObjectStyles.h"
#include "IStyleAttributes.h"
#include "ITables.h"
#include "ITextModel.h"
#include "ITextStyles.h"
#include "ITextVariables.h"
#include "InterfacePtr.h"
#include "document_sync/AttributeGroups.h"
#include "document_sync/XmlExport.h"
#include "page_builder/StoryText.h"
#include "document_helpers/StringHelpers.h"
#include "document_helpers/UnitHelpers.h"

using namespace vocabulary;

namespace {

// The characters the story XML writes as SpecialCharacter elements.
constexpr UTF32TextChar kSpecialCharacters[] = {0x0003, 0x0007, 0x0008, 0x0009, 0x0018, 0x0019,
                                                0x00A0, 0x00AD, 0x2001, 0x2002, 0x2003, 0x2007,
                                                0x2008, 0x2009, 0x200A, 0x2011, 0x2013, 0x2014};

// The column break the story reader inserts for the type 1396927554 (the four-character code
// 'SClB'): written by that type, so that it comes back as a break and not as nothing.
constexpr UTF32TextChar kColumnBreak = 0x001D;
constexpr int32 kColumnBreakType = 1396927554;

// An attribute value: escaped, without the characters XML does not allow.
PMString AttributeValue(const PMString& text) { return EscapeXmlText(text); }

// The name of a style of the kind's manager (kInvalidUID and unknown styles: "").
PMString StyleName(const UIDRef& workspace, PMIID manager, UID style) {
  if (style == kInvalidUID) return PMString();
  InterfacePtr<IStyleGroupManager> styles(workspace, manager);
  return styles ? styles->GetStyleName(style) : PMString();
}

// The document of the story: the context's, else the story database's document.
UIDRef DocumentOf(const StoryExportContext& context, const UIDRef& story) {
  if (context.documentRef.GetDataBase() == story.GetDataBase() && context.documentRef.GetUID() != kInvalidUID)
    return context.documentRef;
  return UIDRef(story.GetDataBase(), UID(1));
}

// An integer value of a table or row attribute list; fallback when absent.
int32 IntAttribute(const std::map<uint32, PMString>& list, ClassID attribute, int32 fallback) {
  const auto found = list.find(attribute.Get());
  return found == list.end() ? fallback : WideStringToInt(WideString(found->second));
}
PMReal RealAttribute(const std::map<uint32, PMString>& list, ClassID attribute, PMReal fallback) {
  const auto found = list.find(attribute.Get());
  return found == list.end() ? fallback : WideStringToReal(WideString(found->second));
}

const char* RepeatName(int32 code) {
  switch (code) {
    case 0: return "EveryTextColumn";
    case 2: return "OncePerPage";
    default: return "OncePerFrame";
  }
}
const char* StartRowName(int32 code) {
  switch (code) {
    case 2: return "NextColumn";
    case 3: return "NextFrame";
    case 4: return "NextPage";
    case 5: return "NextOddPage";
    case 6: return "NextEvenPage";
    default: return "AnyWhere";
  }
}

void AppendAttribute(PMString& xml, const char* name, const PMString& value) {
  xml.Append(" ");
  xml.Append(name);
  xml.Append("=\"");
  xml.Append(value);
  xml.Append("\"");
}
PMString IntText(int32 value) { return PMString(IntToWideString(value)); }

// A hyperlink text source of the story with its hyperlink's URL and name, and the character
// style the source names.
struct LinkedRange {
  int32 start = 0, end = 0;
  PMString url, name, style;
};

// The text sources of the story that a hyperlink joins to a URL destination, in the table's order.
std::vector<LinkedRange> HyperlinksOfStory(const UIDRef& document, const UIDRef& story) {
  std::vector<LinkedRange> ranges;
  InterfacePtr<IHyperlinkTable> table(document, kHyperlinkTableIID);
  if (!table) return ranges;
  const UIDRef workspace = WorkspaceOfStory(story);
  ForEachHyperlink(*table, [&](const HyperlinkSourceInfo& source, const HyperlinkInfo& link,
                               const HyperlinkDestinationInfo& destination) {
    if (source.isText && source.target == story.GetUID() && source.length >= 0)
      ranges.push_back({source.start, source.start + source.length, destination.url, link.name,
                        StyleName(workspace, kCharStyleGroupManagerIID, source.characterStyle)});
    return true;
  });
  return ranges;
}

// "ul" for a paragraph style whose own list type is bulleted (1), "ol" for numbered (2), else "p".
const char* ParagraphTag(const UIDRef& workspace, const PMString& styleName) {
  InterfacePtr<IStyleGroupManager> styles(workspace, kParaStyleGroupManagerIID);
  const UID style = styles ? styles->FindByName(styleName) : kInvalidUID;
  InterfacePtr<IStyleAttributeList> own(UIDRef(workspace.GetDataBase(), style), kTextStyleAttributesIID);
  if (style == kInvalidUID || !own) return "p";
  const std::unique_ptr<AttributeBossList> attributes(own->CreateAttributeList());
  for (int32 i = 0; attributes && i < attributes->CountBosses(); ++i) {
    const IAttrReport* attribute = attributes->GetBossN(i);
    if (!attribute || attribute->GetAttributeClass().Get() != 0x1A401) continue;
    InterfacePtr<ITextAttrInt16> listType(static_cast<ITextAttrInt16*>(attribute->QueryInterface(kAttrListTypeValueIID)));
    if (listType && listType->Get() == 1) return "ul";
    if (listType && listType->Get() == 2) return "ol";
  }
  return "p";
}

// Whether the story has a paragraph to write: text beside its end, or a style on its one empty
// paragraph (which the container's attributes do not carry: a frame's or a cell's).
bool HoldsParagraph(const ITextModel& model) { return model.TotalLength() > 1 || !model.GetParagraphStyleAt(0).IsEmpty(); }

}  // namespace

WideString OpenElement(vocabulary::Name element) {
  WideString tag("<");
  tag.Append(WideString(WrittenName(element)));
  return tag;
}

WideString CloseElement(vocabulary::Name element) {
  WideString tag("</");
  tag.Append(WideString(WrittenName(element)));
  tag.Append(WideString(">"));
  return tag;
}

WideString MakeXmlAttributeText(const char* name, const WideString& value) {
  WideString text(" ");
  text.Append(WideString(name));
  text.Append(WideString("=\""));
  text.Append(WideString(AttributeValue(PMString(value))));
  text.Append(WideString("\""));
  return text;
}

void ExportStory(const StoryExportContext& context, const UIDRef& frameItem, WideString& out) {
  InterfacePtr<IHierarchy> hierarchy(frameItem, kHierarchyIID);
  if (!hierarchy || hierarchy->GetChildCount() < 1) return;
  InterfacePtr<ITextFrameColumn> column(UIDRef(frameItem.GetDataBase(), hierarchy->GetChildUID(0)), kTextFrameColumnIID);
  if (!column) return;
  InterfacePtr<IFrameList> frames(column->GetFrameListRef(), kFrameListIID);
  if (!frames) return;
  // A thread of several frames is written once, from its first frame, as the whole story.
  if (frames->GetFrameCount() > 1 && !column->IsFirstInThread()) return;
  const UIDRef story(frameItem.GetDataBase(), column->GetTextModelUID());
  InterfacePtr<ITextModel> model(story, kTextModelIID);
  if (!model) return;
  // An empty story is written only when its paragraph holds a style, as one empty paragraph of
  // that style: the frame's attributes carry no style for a story without text.
  if (!HoldsParagraph(*model)) return;
  const int32 start = std::max<int32>(0, column->TextStart());
  ExportParagraphs(context, story, out, start, model->TotalLength());
}

void ExportParagraphs(const StoryExportContext& context, const UIDRef& story, WideString& out, int32 start, int32 end) {
  InterfacePtr<ITextModel> model(story, kTextModelIID);
  if (!model) return;
  end = std::min(end, model->TotalLength());
  if (start < 0 || start >= end) return;
  const std::u16string text = model->GetText(0, model->TotalLength()).GetUTF16();
  const UIDRef workspace = WorkspaceOfStory(story);
  // Text of no paragraph style (typed where none was ever applied: a cell the table made empty)
  // is written in the root style, which reads back as none; an empty Style reads as "Default".
  InterfacePtr<IStyleGroupManager> paragraphStyles(workspace, kParaStyleGroupManagerIID);
  const PMString rootStyle = paragraphStyles ? paragraphStyles->GetStyleName(paragraphStyles->GetRootStyleUID()) : PMString();
  for (int32 p = start; p < end;) {
    // The paragraph runs to its paragraph mark (or the story's end); always at least one unit.
    const size_t mark = text.find(char16_t(kTextChar_CR), static_cast<size_t>(p));
    const int32 length = std::max<int32>(1, (mark == std::u16string::npos ? static_cast<int32>(text.size()) - 1
                                                                            : static_cast<int32>(mark)) - p + 1);
    out.Append(OpenElement(kParagraphStyleElement));
    const PMString style = model->GetParagraphStyleAt(p).IsEmpty() ? rootStyle : model->GetParagraphStyleAt(p);
    out.Append(MakeXmlAttributeText(WrittenName(kParagraphStyleStyle), WideString(style)));
    out.Append(MakeXmlAttributeText(WrittenName(kParagraphStyleTag), WideString(ParagraphTag(workspace, style))));
    out.Append(WideString(">"));
    ExportCharacterRuns(context, story, out, p, std::min(p + length - 1, end));
    out.Append(CloseElement(kParagraphStyleElement));
    p += length;
  }
}

void ExportCharacterRuns(const StoryExportContext& context, const UIDRef& story, WideString& out, int32 start,
                         int32 end) {
  InterfacePtr<ITextModel> model(story, kTextModelIID);
  if (!model) return;
  const UIDRef workspace = WorkspaceOfStory(story);
  InterfacePtr<IStyleGroupManager> characterStyles(workspace, kCharStyleGroupManagerIID);
  const PMString rootStyle = characterStyles ? characterStyles->GetStyleName(characterStyles->GetRootStyleUID()) : PMString();
  const K2Vector<TextRun> runs = model->GetCharacterStyleRuns();
  const std::vector<LinkedRange> links = HyperlinksOfStory(DocumentOf(context, story), story);
  const auto openLink = [&](const LinkedRange& link) {
    out.Append(OpenElement(kHyperlinkTextSourceElement));
    out.Append(MakeXmlAttributeText(WrittenName(kHyperlinkTextSourceType), WideString("URL")));
    out.Append(MakeXmlAttributeText(WrittenName(kHyperlinkTextSourceURL), WideString(link.url)));
    out.Append(MakeXmlAttributeText(WrittenName(kHyperlinkTextSourceName), WideString(link.name)));
    // The source's own style: the run's style is the run's. A source of no style is written in
    // the root style, which reads back as none (an empty or absent Style reads as "Hyperlink").
    out.Append(MakeXmlAttributeText(WrittenName(kHyperlinkTextSourceStyle), WideString(link.style.IsEmpty() ? rootStyle : link.style)));
    out.Append(WideString(">"));
  };
  // A hyperlink over no text is an empty element where it stands (the pieces are cut there), so
  // that it comes back: it has no piece of its own to be written with.
  const auto linksOverNoTextAt = [&](int32 position) {
    for (const LinkedRange& range : links)
      if (range.start == position && range.end == position) {
        openLink(range);
        out.Append(CloseElement(kHyperlinkTextSourceElement));
      }
  };
  size_t run = 0;
  for (int32 p = start; p < end;) {
    linksOverNoTextAt(p);
    while (run < runs.size() && runs[run].start + runs[run].length <= p) ++run;
    // A position no run covers is written as a one-unit run of no style.
    const bool covered = run < runs.size() && runs[run].start <= p;
    int32 pieceEnd = covered ? std::min(end, runs[run].start + runs[run].length) : p + 1;
    // A hyperlink's text is a piece of its own: the run is cut where a text source begins or ends.
    const LinkedRange* link = nullptr;
    for (const LinkedRange& range : links) {
      if (range.start <= p && p < range.end) {
        if (!link) link = &range;
        pieceEnd = std::min(pieceEnd, range.end);
      } else if (range.start > p) {
        pieceEnd = std::min(pieceEnd, range.start);
      }
    }
    const int32 length = std::max<int32>(1, pieceEnd - p);
    const PMString style = covered ? runs[run].name : PMString();
    const bool plain = style.IsEmpty() || style == rootStyle;
    const WideString text = ExportTextRange(context, story, p, p + length);
    if (!plain) {
      out.Append(OpenElement(kCharacterStyleElement));
      out.Append(MakeXmlAttributeText(WrittenName(kCharacterStyleStyle), WideString(style)));
      out.Append(MakeXmlAttributeText(WrittenName(kCharacterStyleTag), WideString("span")));
      out.Append(WideString(">"));
    }
    if (link) openLink(*link);
    out.Append(text);
    if (link) out.Append(CloseElement(kHyperlinkTextSourceElement));
    if (!plain) out.Append(CloseElement(kCharacterStyleElement));
    p += length;
  }
  linksOverNoTextAt(end);
}

bool ExportSpecialCharacter(const StoryExportContext&, WideString& out, UTF32TextChar character) {
  const bool columnBreak = character == kColumnBreak;
  // A character XML cannot carry in text (a control character a user typed) goes by its code too,
  // which the story reader reads back into that character: left out, it was lost without a word.
  if (!columnBreak && AllowedInXml(character) &&
      std::find(std::begin(kSpecialCharacters), std::end(kSpecialCharacters), character) == std::end(kSpecialCharacters))
    return false;
  out.Append(WideString("]]>"));
  out.Append(OpenElement(kSpecialCharacterElement));
  out.Append(MakeXmlAttributeText(WrittenName(kSpecialCharacterType), IntToWideString(columnBreak ? kColumnBreakType : static_cast<int32>(character))));
  out.Append(WideString(" /><![CDATA["));
  return true;
}

bool ExportTextVariable(const StoryExportContext& context, WideString& out, const UIDRef& story, int32 position) {
  InterfacePtr<ITextModel> model(story, kTextModelIID);
  InterfacePtr<ITextVariableTable> variables(WorkspaceOfStory(story), kTextVariableTableIID);
  if (!model || !variables) return false;
  const UID anchored = model->GetAnchoredItem(position);
  if (anchored == kInvalidUID) return false;
  InterfacePtr<ITextVariableInstance> instance(UIDRef(story.GetDataBase(), anchored), kTextVariableInstanceIID);
  if (!instance) return false;
  const PMString name = instance->GetVariableName();
  const UID variable = variables->FindVariable(name);
  InterfacePtr<ITextVariableText> value(UIDRef(story.GetDataBase(), variable), kTextVariableTextIID);
  if (variable == kInvalidUID || !value) return false;
  (void)context;
  if (!name.IsEmpty()) {
    out.Append(WideString("]]>"));
    out.Append(OpenElement(kInsertVarElement));
    out.Append(MakeXmlAttributeText(WrittenName(kInsertVarName), WideString(name)));
    out.Append(MakeXmlAttributeText(WrittenName(kInsertVarValue), WideString(value->GetText())));
    out.Append(WideString(" /><![CDATA["));
  }
  return true;
}

PMString ExportTable(const StoryExportContext& context, const UIDRef& story, const UIDRef& table) {
  InterfacePtr<ITextModel> text(story, kTextModelIID);
  InterfacePtr<ITableModel> model(table, kTableModelIID);
  InterfacePtr<ITableGeometry> geometry(table, kTableGeometryIID);
  if (!text || !model || !geometry) return PMString();
  const UIDRef workspace = WorkspaceOfStory(story);
  const int32 rows = model->GetRowCount(), columns = model->GetColumnCount();
  const std::map<uint32, PMString> tableAttributes = model->GetTableAttributes();
  // The Table tag in the scope of the story that holds it; every name after it is written for the
  // table, its rows and its cells, as the reader reads it.
  PMString xml(OpenElement(kTableElement));
  const Scope inTable(ElementScope::kTable);
  AppendAttribute(xml, WrittenName(kTableHeaderRows), IntText(model->GetHeaderRowCount()));
  AppendAttribute(xml, WrittenName(kTableFooterRows), IntText(model->GetFooterRowCount()));
  AppendAttribute(xml, WrittenName(kTableColCount), IntText(columns));
  AppendAttribute(xml, WrittenName(kTableRowCount), IntText(rows));
  AppendAttribute(xml, WrittenName(kTableTableStyle), AttributeValue(StyleName(workspace, kTableStyleGroupManagerIID, model->GetTableStyle())));
  AppendAttribute(xml, WrittenName(kTableRepeatHeader), RepeatName(IntAttribute(tableAttributes, kTableAttrHeaderRepeatBoss, 1)));
  AppendAttribute(xml, WrittenName(kTableRepeatFooter), RepeatName(IntAttribute(tableAttributes, kTableAttrFooterRepeatBoss, 1)));
  xml.Append(">");
  // Rows at the end that hold no row attributes and only plain empty cells are the rows the
  // RowCount makes beyond the Row elements: they are left to it, so that they come back as they
  // were instead of with the heights a Row element gives.
  const auto plainRow = [&](int32 r) {
    if (!model->GetRowAttributes(r).empty()) return false;
    for (int32 c = 0; c < columns; ++c) {
      const GridID cell = model->GetGridID(GridAddress{r, c});
      if (cell != r * columns + c || model->GetCellStyle(cell) != kInvalidUID) return false;
      const GridSpan span = model->GetCellSpan(cell);
      InterfacePtr<ITextModel> cellText(model->GetCellTextRef(cell), kTextModelIID);
      if (span.rows != 1 || span.columns != 1 || (cellText && HoldsParagraph(*cellText))) return false;
    }
    return true;
  };
  int32 written = rows;
  while (written > 1 && plainRow(written - 1)) --written;
  for (int32 r = 0; r < written; ++r) {
    const std::map<uint32, PMString> row = model->GetRowAttributes(r);
    xml.Append(PMString(OpenElement(kRowElement)));
    const Scope inRow(ElementScope::kRow);
    // A height the row does not hold is left out, for the reader's default: written as the
    // table's first 10 points, a maximum capped the row.
    for (const auto& [name, attribute] : {std::pair{kRowRowMin, kTableAttrRowMinHeightBoss}, std::pair{kRowRowMax, kTableAttrRowMaxHeightBoss}})
      if (row.count(attribute.Get()))
        AppendAttribute(xml, WrittenName(name), PMString(RealToWideString(PointsToMillimetres(RealAttribute(row, attribute, 0.0)))));
    AppendAttribute(xml, WrittenName(kRowRowHeight), IntAttribute(row, kTableAttrRowHeightRuleBoss, 1) == 0 ? "Exactly" : "AtLeast");
    AppendAttribute(xml, WrittenName(kRowStartRow), StartRowName(IntAttribute(row, kTableAttrStartRowBoss, 0)));
    AppendAttribute(xml, WrittenName(kRowKeepWithNext), IntAttribute(row, kTableAttrKeepWithNextBoss, 0) != 0 ? "True" : "False");
    xml.Append(">");
    for (int32 c = 0; c < columns; ++c) {
      const GridID cell = model->GetGridID(GridAddress{r, c});
      const bool anchor = cell == r * columns + c;
      const GridSpan span = anchor ? model->GetCellSpan(cell) : GridSpan{1, 1};
      xml.Append(PMString(OpenElement(kCellElement)));
      const Scope inCell(ElementScope::kCell);
      AppendAttribute(xml, WrittenName(kCellCellStyle),
                      AttributeValue(anchor ? StyleName(workspace, kCellStyleGroupManagerIID, model->GetCellStyle(cell)) : PMString()));
      AppendAttribute(xml, WrittenName(kCellColWidth), PMString(RealToWideString(PointsToMillimetres(geometry->GetColumnWidth(c)))));
      AppendAttribute(xml, WrittenName(kCellHorStradle), IntText(std::max<int32>(0, span.columns - 1)));
      AppendAttribute(xml, WrittenName(kCellVerStradle), IntText(std::max<int32>(0, span.rows - 1)));
      xml.Append(">");
      if (anchor) {
        const UIDRef cellStory = model->GetCellTextRef(cell);
        InterfacePtr<ITextModel> cellText(cellStory, kTextModelIID);
        // A cell that holds only its end-of-story character and no style has no paragraph to
        // write; an empty one of a style is written as one empty paragraph of that style.
        if (cellText && HoldsParagraph(*cellText)) {
          WideString paragraphs;
          ExportParagraphs(context, cellStory, paragraphs, 0, cellText->TotalLength());
          xml.Append(PMString(paragraphs));
        }
      }
      xml.Append(PMString(CloseElement(kCellElement)));
    }
    xml.Append(PMString(CloseElement(kRowElement)));
  }
  xml.Append(PMString(CloseElement(kTableElement)));
  return xml;
}
