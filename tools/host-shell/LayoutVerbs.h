// The host shell's verbs for what a user does on the layout of the front document: type a text
// frame's story, give a page item a fill swatch, move a page item, open a document file, close the
// document, and export the document as a PDF file.
#pragma once

#include <string>
#include <vector>

#include "UIDRef.h"

class HostShell;
class IDocument;

// Adds to the shell:
//   type <item> <text>        replaces the whole story of the text frame named <item> (its "Name"
//                             tag, as the layers list shows it) with the text
//   fill <item> <swatch>      gives the page item named <item> the document's swatch as its fill
//   move <item> <x> <y>       moves the page item named <item> so that its left-top corner lies at
//                             the point of the front layout view (as the drag verb's points),
//                             as a user drags it
//   open file <file>          opens the document file (a path below the shell's file root) for
//                             editing, as File > Open does
//   close                     closes the front document through the host's document file handler
//   export pdf <file>         exports the front document through the session's PDF export
//                             provider to the file (a path below the shell's file root)
// Each prints what changed, or why nothing did.
void AddLayoutVerbs(HostShell& shell);

// Every page item of the document's spreads (each spread's descendants that keep tags), in order.
std::vector<UIDRef> PageItemsOf(IDocument* document);
// The page items of the document's spreads whose tag of the key reads the value, in order.
std::vector<UIDRef> TaggedPageItems(IDocument* document, const std::string& key, const std::string& value);
// The first of them; the null reference when none does (or without a document).
UIDRef FindTaggedPageItem(IDocument* document, const std::string& key, const std::string& value);
// The same by the "Name" tag.
UIDRef FindNamedPageItem(IDocument* document, const std::string& name);
// The story of a text frame item; the null reference for any other item.
UIDRef StoryOfTextFrame(const UIDRef& frameItem);
