// The text of a publishing run that reports no error, against the publish file: every story a
// text frame, an inline text frame or a table cell of the file gives holds the characters of its
// paragraphs, in their order, in some story of the documents the run wrote; and the PDFs the run
// wrote are whole (qpdf) and show the characters their documents' frames show on their pages;
// every footnote the file gives stands on a page of a document the run wrote, and in each PDF of
// such a document.
//
// The characters of a story's paragraphs are their text and CDATA (white space alone between
// inline elements too), and those of every element inside them but the ones that are characters
// of their own or stories of their own (a special character, a variable, an inline object, a
// table). The story holds them in order with whatever else the build adds between them (the
// paragraph returns, the special characters, the anchors). The text frames looked at are those a
// page, a flow or a group holds, outside any thread (a frame with a FlowName shares its story with
// the rest of its thread); the inline text frames and the cells those that their stories hold.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "FuzzCheck.h"
#include "HostIds.h"
#include "IDocumentCommands.h"
#include "IGeometry.h"
#include "IHierarchy.h"
#include "ILayer.h"
#include "ISpread.h"
#include "ITables.h"
#include "ITextModel.h"
#include "InterfacePtr.h"
#include "PMString.h"
#include "UtilsBoss.h"
#include "document_builder/PublishText.h"
#include "host/Books.h"
#include "host/Unicode.h"
#include "tests/PdfReading.h"

namespace qv::fuzz {

// The characters of the paragraph elements of the container (its element children that are
// ParagraphStyle elements), one string for the container; the inline text frames and cells met
// inside them go to stories.
inline void CollectStory(const pugi::xml_node &container, std::vector<std::string> &stories);

inline void AppendStoryCharacters(const pugi::xml_node &node, std::string &out, std::vector<std::string> &stories) {
  for (const pugi::xml_node &child : node.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      out += child.value();
      continue;
    }
    if (child.type() != pugi::node_element) continue;
    const std::string tag = child.name();
    if (tag == "Inline") {
      if (std::string(child.attribute("Type").value()) == "Text") CollectStory(child, stories);
    } else if (tag == "Table") {
      for (const pugi::xml_node &row : child.children("Row"))
        for (const pugi::xml_node &cell : row.children("Cell")) CollectStory(cell, stories);
    } else if (tag != "SpecialCharacter" && tag != "InsertVar") {
      AppendStoryCharacters(child, out, stories);
    }
  }
}

inline void CollectStory(const pugi::xml_node &container, std::vector<std::string> &stories) {
  std::string text;
  for (const pugi::xml_node &paragraph : container.children("ParagraphStyle")) AppendStoryCharacters(paragraph, text, stories);
  stories.push_back(std::move(text));
}

// The stories of the text frames of a page, a flow or a group, and of what they hold.
inline void CollectItemStories(const pugi::xml_node &items, std::vector<std::string> &stories) {
  for (const pugi::xml_node &item : items.children()) {
    const std::string tag = item.name();
    if (tag == "Group") CollectItemStories(item, stories);
    if (tag == "TextFrame" && std::string(item.attribute("FlowName").value()).empty()) CollectStory(item, stories);
  }
}

// The text of the story and of every cell of its tables, nested ones too, UTF-8.
inline void AppendBuiltStories(const UIDRef &story, std::vector<std::string> &built) {
  InterfacePtr<ITextModel> model(story, kTextModelIID);
  if (!model) return;
  const PMString text(model->GetText(0, model->TotalLength()));
  built.push_back(text.GetUTF8String());
  InterfacePtr<ITableUtils> tables(UtilsBoss::QueryUtils<ITableUtils>());
  const std::u16string units = text.GetUTF16();
  for (size_t at = 0; tables && at < units.size(); ++at) {
    if (units[at] != 0x0016) continue;
    InterfacePtr<ITableModel> cells(tables->GetTableAt(story, static_cast<int32>(at)), kTableModelIID);
    if (!cells) continue;
    for (int32 row = 0; row < cells->GetRowCount(); ++row)
      for (int32 column = 0; column < cells->GetColumnCount(); ++column)
        AppendBuiltStories(cells->GetCellTextRef(cells->GetGridID({row, column})), built);
  }
}

// Whether the characters of part stand in whole in their order.
inline bool HoldsInOrder(const std::string &whole, const std::string &part) {
  size_t at = 0;
  for (const char c : part) {
    at = whole.find(c, at);
    if (at == std::string::npos) return false;
    ++at;
  }
  return true;
}

// The check, for the bytes of the publish file and the documents of the run's result list, of a
// run whose log holds no error.
inline void CheckPublishedText(const std::string &bytes, const std::vector<std::string> &documentPaths) {
  std::string text = bytes;
  std::string problem;
  if (!DecodePublishFile(&text, &problem)) return;
  std::vector<std::string> expected;
  for (const auto &[begin, end] : FindDocumentElements(text).documents) {
    pugi::xml_document document;
    if (!document.load_buffer(text.data() + begin, end - begin, pugi::parse_default | pugi::parse_ws_pcdata,
                              pugi::encoding_utf8))
      continue;
    for (const pugi::xml_node &pages : document.child("Document").children("Pages"))
      for (const pugi::xml_node &page : pages.children())
        if (std::string(page.name()) == "Page" || std::string(page.name()) == "Flow") CollectItemStories(page, expected);
  }
  std::vector<std::string> built;
  InterfacePtr<IDocumentUtils> documents(UtilsBoss::QueryUtils<IDocumentUtils>());
  for (const std::string &path : documentPaths) {
    const UIDRef document = documents->OpenDocument(IDFile(PMString(path)));
    QV_FUZZ_CHECK(document.IsValid());
    if (InterfacePtr<IStoryList> stories{document, kStoryListIID})
      for (int32 i = 0; i < stories->GetStoryCount(); ++i) {
        // The stories that frames show (the imported XML keeps its text in a story of its own).
        const UIDRef story(document.GetDataBase(), stories->GetNthStoryUID(i));
        InterfacePtr<IFrameList> frames(story, kFrameListIID);
        if (frames && frames->GetFrameCount() > 0) AppendBuiltStories(story, built);
      }
    QV_FUZZ_CHECK(documents->CloseDocument(document) == kSuccess);
  }
  for (const std::string &story : expected) {
    bool held = false;
    for (size_t i = 0; i < built.size() && !held; ++i) held = HoldsInOrder(built[i], story);
    if (!held) std::fprintf(stderr, "a run without errors built no story holding \"%s\"\n", story.c_str());
    QV_FUZZ_CHECK(held);
  }
}

// The characters a PDF's text is checked for: ASCII letters and digits, and U+FFFD, which a
// non-character (and an unpaired surrogate) reads as. Text taken from a PDF gives others back
// changed (ligatures split, right-to-left text turned, compatibility forms normalised, blanks
// where lines break, control characters and anchors as nothing).
inline bool Countable(char32_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == host::kReplacementCharacter;
}
using CharacterCounts = std::map<char32_t, int64_t>;
inline void CountCharacters(std::u16string_view text, CharacterCounts *counts) {
  host::ForEachCodePoint(text, [&](char32_t c) {
    if (host::IsNonCharacter(c)) c = host::kReplacementCharacter;
    if (Countable(c)) ++(*counts)[c];
  });
}

// Calls shown(story, text) for every frame of the document file that lies wholly on one of its
// pages, on a visible layer, with the text the frame shows (text beyond a page's edges is no text
// of the PDF's page), the frames of a story in their thread's order.
template <class F>
inline void ForEachShownOnPages(const std::string &path, F &&shown) {
  InterfacePtr<IDocumentUtils> documents(UtilsBoss::QueryUtils<IDocumentUtils>());
  InterfacePtr<ILayerUtils> layers(UtilsBoss::QueryUtils<ILayerUtils>());
  const UIDRef document = documents->OpenDocument(IDFile(PMString(path)));
  QV_FUZZ_CHECK(document.IsValid());
  IDataBase *db = document.GetDataBase();
  InterfacePtr<IPageList> pages(document, kPageListIID);
  InterfacePtr<IStoryList> stories(document, kStoryListIID);
  for (int32 i = 0; pages && stories && layers && i < stories->GetStoryCount(); ++i) {
    const UIDRef story(db, stories->GetNthStoryUID(i));
    InterfacePtr<ITextModel> model(story, kTextModelIID);
    InterfacePtr<IFrameList> frames(story, kFrameListIID);
    if (!model || !frames) continue;
    const std::u16string text = PMString(model->GetText(0, model->TotalLength())).GetUTF16();
    for (int32 f = 0; f < frames->GetFrameCount(); ++f) {
      InterfacePtr<ITextFrameColumn> column(UIDRef(db, frames->GetNthFrameUID(f)), kTextFrameColumnIID);
      if (!column) continue;
      const UIDRef item(db, column->GetFrameItemUID());
      InterfacePtr<IHierarchy> hierarchy(item, kHierarchyIID);
      const UID page = hierarchy ? hierarchy->GetPageUID() : kInvalidUID;
      if (page == kInvalidUID || pages->GetPageIndex(page) < 0) continue;
      InterfacePtr<IGeometry> itemShape(item, kGeometryIID), pageShape(UIDRef(db, page), kGeometryIID);
      InterfacePtr<IDocumentLayer> layer(layers->QueryDocumentLayer(item));
      if (!itemShape || !pageShape || !layer || !layer->IsVisible()) continue;
      const PMRect frame = itemShape->GetBoundsInPasteboard(), sheet = pageShape->GetBoundsInPasteboard();
      if (frame.Left() < sheet.Left() || frame.Top() < sheet.Top() || frame.Right() > sheet.Right() ||
          frame.Bottom() > sheet.Bottom())
        continue;
      const size_t start = static_cast<size_t>(std::max(0, column->TextStart()));
      if (start >= text.size()) continue;
      shown(story.GetUID(), std::u16string_view(text).substr(start, static_cast<size_t>(std::max(0, column->TextSpan()))));
    }
  }
  QV_FUZZ_CHECK(documents->CloseDocument(document) == kSuccess);
}

// The countable characters that the text frames of the document file show and that a PDF of it
// shows whatever else it does: those of every frame ForEachShownOnPages gives.
inline void CountShownOnPages(const std::string &path, CharacterCounts *counts) {
  ForEachShownOnPages(path, [&](UID, std::u16string_view text) { CountCharacters(text, counts); });
}

// The countable characters of the text in their order.
inline std::u32string CountableText(std::u16string_view text) {
  std::u32string countable;
  host::ForEachCodePoint(text, [&](char32_t c) {
    if (host::IsNonCharacter(c)) c = host::kReplacementCharacter;
    if (Countable(c)) countable += c;
  });
  return countable;
}
inline bool HoldsInOrder(const std::u32string &whole, const std::u32string &part) {
  size_t at = 0;
  for (const char32_t c : part) {
    at = whole.find(c, at);
    if (at == std::u32string::npos) return false;
    ++at;
  }
  return true;
}

// The file name at the end of a path.
inline std::string BaseName(const std::string &path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The documents a PDF of the run holds: it tells by its title, a document's file name, or that of
// the book whose documents it holds.
inline std::vector<std::string> PdfSources(const std::string &pdf, const std::vector<std::string> &documentPaths,
                                           const std::vector<std::string> &bookPaths) {
  std::string title;
  std::istringstream info(pdfread::Shell("pdfinfo '" + pdf + "' 2>/dev/null"));
  for (std::string line; std::getline(info, line);)
    if (line.rfind("Title:", 0) == 0) title = line.substr(std::min(line.size(), line.find_first_not_of(' ', 6)));
  std::vector<std::string> sources;
  for (const std::string &document : documentPaths)
    if (BaseName(document) == title) sources = {document};
  for (const std::string &bookPath : bookPaths) {
    host::BookFileContents book;
    std::string problem;
    if (BaseName(bookPath) == title && host::ReadBookFile(bookPath, &book, &problem)) sources = book.documents;
  }
  return sources;
}

// The PDFs of a run whose log holds no error, with the documents and books of its result list:
// qpdf checks each without an error or a warning, and the text of each holds (counted) the
// countable characters that the documents it was exported from (PdfSources) show on their pages.
inline void CheckPublishedPdfs(const std::vector<std::string> &pdfPaths, const std::vector<std::string> &documentPaths,
                               const std::vector<std::string> &bookPaths) {
  for (const std::string &pdf : pdfPaths) {
    const std::string problems = pdfread::QpdfProblems(pdf);
    if (!problems.empty()) std::fprintf(stderr, "qpdf finds fault with %s:\n%s", pdf.c_str(), problems.c_str());
    QV_FUZZ_CHECK(problems.empty());
    CharacterCounts wanted, shown;
    for (const std::string &document : PdfSources(pdf, documentPaths, bookPaths)) CountShownOnPages(document, &wanted);
    const std::string text = pdfread::PdfText(pdf);
    CountCharacters(PMString(text).GetUTF16(), &shown);
    for (const auto &[c, count] : wanted) {
      const int64_t drawn = shown.count(c) ? shown.at(c) : 0;
      if (drawn < count)
        std::fprintf(stderr, "%s shows U+%04X %lld times, its documents %lld times; its text:\n%s\n", pdf.c_str(),
                     static_cast<unsigned>(c), static_cast<long long>(drawn), static_cast<long long>(count), text.c_str());
      QV_FUZZ_CHECK(drawn >= count);
    }
  }
}

// Whether the element's name is the word (lower case), case ignored, as the run reads footnote
// elements.
inline bool NamedIgnoringCase(const pugi::xml_node &node, std::string_view word) {
  const std::string_view name = node.name();
  return name.size() == word.size() && std::equal(name.begin(), name.end(), word.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

// The footnotes of a run whose log holds no error: the countable characters of each footnote of
// the file's Documents (a footnote element of a Footnotes element: its paragraphs' text) stand in
// their order in the text that the frames of one story of a document of the result list show on
// its pages, and in the text of every PDF that holds such a document.
inline void CheckPublishedFootnotes(const std::string &bytes, const std::vector<std::string> &documentPaths,
                                    const std::vector<std::string> &pdfPaths, const std::vector<std::string> &bookPaths) {
  std::string text = bytes;
  std::string problem;
  if (!DecodePublishFile(&text, &problem)) return;
  std::vector<std::u32string> footnotes;
  for (const auto &[begin, end] : FindDocumentElements(text).documents) {
    pugi::xml_document document;
    if (!document.load_buffer(text.data() + begin, end - begin, pugi::parse_default | pugi::parse_ws_pcdata,
                              pugi::encoding_utf8))
      continue;
    struct : pugi::xml_tree_walker {
      std::vector<pugi::xml_node> found;
      bool for_each(pugi::xml_node &node) override {
        if (NamedIgnoringCase(node, "footnote") && std::string_view(node.parent().name()) == "Footnotes") found.push_back(node);
        return true;
      }
    } walker;
    document.traverse(walker);
    for (const pugi::xml_node &footnote : walker.found) {
      std::string characters;
      std::vector<std::string> inner;
      for (const pugi::xml_node &paragraph : footnote.children("ParagraphStyle")) AppendStoryCharacters(paragraph, characters, inner);
      const std::u32string countable = CountableText(PMString(characters).GetUTF16());
      if (!countable.empty()) footnotes.push_back(countable);
    }
  }
  if (footnotes.empty()) return;
  // What the stories of each document show on its pages, story by story.
  std::map<std::string, std::vector<std::u32string>> shown;
  for (const std::string &path : documentPaths) {
    std::map<UID, std::u32string> stories;
    ForEachShownOnPages(path, [&](UID story, std::u16string_view part) { stories[story] += CountableText(part); });
    for (auto &[story, countable] : stories) shown[path].push_back(std::move(countable));
  }
  std::map<std::string, std::u32string> pdfTexts;
  for (const std::string &pdf : pdfPaths) pdfTexts[pdf] = CountableText(PMString(pdfread::PdfText(pdf)).GetUTF16());
  for (const std::u32string &footnote : footnotes) {
    std::vector<std::string> holders;
    for (const auto &[path, stories] : shown)
      if (std::any_of(stories.begin(), stories.end(), [&](const std::u32string &story) { return HoldsInOrder(story, footnote); }))
        holders.push_back(path);
    std::string utf8;
    for (const char32_t c : footnote) utf8 += c < 0x80 ? static_cast<char>(c) : '?';
    if (holders.empty()) std::fprintf(stderr, "a run without errors shows the footnote \"%s\" on no page\n", utf8.c_str());
    QV_FUZZ_CHECK(!holders.empty());
    for (const std::string &pdf : pdfPaths) {
      const std::vector<std::string> sources = PdfSources(pdf, documentPaths, bookPaths);
      if (std::none_of(sources.begin(), sources.end(), [&](const std::string &source) {
            return std::find(holders.begin(), holders.end(), source) != holders.end();
          }))
        continue;
      const bool held = HoldsInOrder(pdfTexts[pdf], footnote);
      if (!held) std::fprintf(stderr, "%s lacks the footnote \"%s\"\n", pdf.c_str(), utf8.c_str());
      QV_FUZZ_CHECK(held);
    }
  }
}

}  // namespace qv::fuzz
