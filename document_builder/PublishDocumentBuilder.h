// The document builder: turns one Document element of publish XML, imported as the root of an
// open document's XML structure, into the document's setup and content. Made on the caller's stack
// for one document (or one flow continuation); it keeps nothing between calls but its three fields
// and what its footnotes left for their report at the end of the document.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "IXMLElement.h"
#include "K2Vector.h"
#include "PMString.h"
#include "UIDList.h"
#include "UIDRef.h"
#include "page_builder/PublishDocumentBuilderBase.h"
#include "page_builder/PublishNumbers.h"

class PublishLog;

// The tables of stories and the continuation pages of Pages-level flows (BuildTable,
// PlaceFlowPages) are the base's, which the page-content builder uses on its own.
class PublishDocumentBuilder : public PublishDocumentBuilderBase {
 public:
  // Lengths of the publish XML are millimetres when unitsMm is set; page-content builders made here
  // place high-resolution images when useHighRes is set and look for missing files in the folder.
  // What those builders refuse (a script or image path outside the allowed folders) becomes an
  // error entry of the log, when there is one, and so does a flow that stops before its text fits.
  PublishDocumentBuilder(int16 unitsMm, int16 useHighRes, PMString publishFolder, PublishLog* log = nullptr)
      : PublishDocumentBuilderBase(unitsMm, useHighRes, std::move(publishFolder)), log(log) {}

  // Builds the document from the element: a Document element sets the document up and runs the
  // reading passes over its children in order; any other element builds each child, then reads its
  // own watermark. swfFlag is the Book's SWF-export flag.
  void BuildDocument(const UIDRef& document, const XMLReference& element, int16 swfFlag);

  // The first child of the first Pages child: a positive Number starts the first section there
  // (ContNr exactly "False" stops continued numbering, "True" or "" continues it; any other text
  // continues it too, an error of the log: ReadFlag).
  void ReadPagesSetup(const XMLReference& documentElement, const UIDRef& document);
  void ReadFirstPageNumber(const XMLReference& firstPage, const UIDRef& document);
  // "Shuffle": "True" (any case) allows the host to shuffle pages, "False" or "" forbids it; any
  // other text forbids it too, an error of the log (ReadFlag).
  void ReadShuffle(const XMLReference& documentElement, const UIDRef& document);
  // The first Preferences element at or below the element with all four attributes sets the
  // superscript and subscript position and size.
  void ReadPreferences(const UIDRef& document, const XMLReference& element);
  void ReadPreferencesElement(const UIDRef& document, const XMLReference& element);
  // Every Variables element at or below the element: each child's last Find names a text
  // variable, its last Replace gives the variable's text.
  void ReadVariables(const UIDRef& document, const XMLReference& element);
  void ReadVariablesElement(const UIDRef& document, const XMLReference& element);
  void SetTextVariableText(const UIDRef& document, const PMString& name, const PMString& text);
  // WaterMark, MarkText, MarkFontSize and MarkFontColor of the element (defaults: off, the
  // translated default text, 58, "#555555") through the host's watermark command.
  void ReadWatermark(const XMLReference& element, const UIDRef& document);

  // ---- Document-level flows (Flows.cpp) ----
  // Every Flows element at or below the element: each Flow child is poured into the frame that
  // its master (MasterPrefix, MasterBase) holds on layer "flow", overridden onto the document's
  // first page (later Flows: a new last page), and continued on new pages of that master; then
  // each Footnotes child is read.
  void ReadFlows(const UIDRef& document, const XMLReference& element);
  // One Flows element: its Flow children, then its Footnotes children. A Flow whose text goes onto
  // no page (no master named, a master the document lacks or one without a frame on layer "flow",
  // no page) is an error of the log naming the Flow and the master.
  void ReadFlowsElement(const UIDRef& document, const XMLReference& element);
  // While the frame's text overflows: a new last page of the Flow's master, its "flow" frame
  // threaded after the frame. Stops when the master offers no such frame, when a new frame takes
  // nothing of the text left (its page is removed again), or after maxFlowPages pages (the base's
  // cap); the last two leave a line in the log.
  void ApplyFlowMasters(const UIDRef& document, const UIDRef& frame, const XMLReference& flowElement);
  // While the text of the thread that ends in last overflows: a new last page of the master spread,
  // its item on the layer (overridden onto the page) threaded after last. Stops when the master
  // offers no item on the layer, when no page or frame can be made, when a new frame takes nothing
  // of the text left (its page is removed again; "takes no text" when the master's frame would not
  // take a line of body text either), or after maxFlowPages pages: each an error of the log under
  // the function's name, beginning with what ("The flow of master A-Body") and saying that further
  // (what is left of the text: "the flow's further text") is not placed.
  void ContinueOnMasterPages(const UIDRef& document, UIDRef last, const UIDRef& master, const PMString& layer,
                             const PMString& what, const char* further, const char* function);
  // ---- Footnotes of the flows (FlowFootnotes.cpp) ----
  // Page by page: every footnote variable ("FN_" names) that the page's "flow" frame shows (in
  // its story, or in a cell of a table or the text of a frame anchored there, where the table or
  // frame stands) gets its footnote written once, on the page of its first reference, into that
  // page's "footnotes" frame, numbered from 1 on each page in the order of the page's text; a
  // reference whose footnote the element lacks, and one on a page without a text frame on layer
  // "footnotes", is an error of the log naming it and its page. What a page's "footnotes" frame
  // cannot hold goes on in the "footnotes" frame of the next page that has one (threaded to it,
  // before that page's own footnotes), and after the last such page on new pages of that page's
  // master (ContinueOnMasterPages).
  void ReadFlowFootnotes(const UIDRef& document, const XMLReference& footnotes);
  // Writes one footnote at the end of the frame's story: its marker (Prefix, the number by Type,
  // Suffix) in the first paragraph's style unless Autonumber is "False", then its paragraphs, each
  // followed by a carriage return; sets the variable to the number. Answers the next number. A
  // footnote without paragraphs, or numbered with a first paragraph that names no Style, writes
  // nothing, an error of the log naming it.
  int32 AppendFootnote(const UIDRef& footnoteFrame, const PMString& variableName, const XMLReference& footnote,
                       int32 counter);
  // Once the document's pages are built: every footnote the Document element gives that no page's
  // flow text wrote or reported is an error of the log naming it and why: a Footnotes element
  // that is no child of a Flows element (never read), a footnote of the Footnotes read whose
  // reference stands outside the flows' frames (a page's frame, a Pages flow, text no frame shows)
  // or that no text references, and a reference anywhere that names no footnote.
  void ReportFootnotesNotWritten(const UIDRef& document, const XMLReference& element);

  PublishLog* const log;

 private:
  // The Footnotes elements ReadFlowFootnotes read, and the footnote names (folded: case ignored)
  // it wrote or reported, for ReportFootnotesNotWritten.
  std::vector<XMLReference> footnotesRead;
  std::set<std::u16string> footnotesDone;

  // The attribute as a number of the kind (PublishNumbers.h), lengths in millimetres when
  // millimetres is set; a text that is refused is an error of the log naming the element, the
  // attribute and the text, and what is done without it (unused).
  NumberRead ReadNumber(const XMLReference& element, const char* name, NumberKind kind, bool16 millimetres,
                        PMReal& value, const char* unused);
  void LogRefused(const XMLReference& element, const char* name, const WideString& text, NumberKind kind,
                  const char* unused);
  // A True/False attribute by the one rule (ReadFlagText); a text that is neither word gives
  // otherwise and is an error of the log naming the element, the attribute and the text, and what
  // is done without it (used).
  bool ReadFlag(const XMLReference& element, const char* name, bool otherwise, const char* used,
                FlagWords words = FlagWords::kAnyCase);
};
