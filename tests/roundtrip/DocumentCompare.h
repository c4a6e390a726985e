// Two page items (of two documents) compared in host terms: what a user would see differ. Each
// difference is named by the publish attribute that carries the value, so that a test can hold it
// against the table of known losses.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "IDTypes.h"

#include "UIDRef.h"

namespace roundtrip {

struct Difference {
  std::string field;  // "Geometry", "Path", "FillTint", ...
  std::string first;
  std::string second;
};

// Every value a builder reads and the attribute writers write, numbers at the writers' precision
// (fifteen significant digits: a relative difference above 1e-9 is a difference): the item's kind;
// its geometry (bounds from the owner page's left-top corner, path points in pasteboard
// coordinates from that corner, the matrix's linear part); fill and stroke colours (the swatch's
// name where someone gave it one, and the colour's value), tints, weight
// and type; opacity, blend mode, corners; label, layer, object style; the server-id tag and every
// other tag ("Tag/<key>"); the URLs of the item's own hyperlinks ("HLLinkTo"); its animation
// ("Animation", "Duration", "AniPath"), its key frames ("KeyFrames") and the events that start it
// ("Events"); its place among the states of a multi-state object ("States"); its text wrap
// ("WMode", "WInvert", "WOffset", "WIgnore", "WSide"); the ends of its stroke ("LCap", "JType",
// "MLim", "SAlign", "LEnd", "LStart"); its position lock ("Lock"); a text frame's options and its
// story's insert lock ("InsLck"); an image frame's fitting, crop and reference point, and its
// image's geometry, link, label, object style, tags and wrap with its contour ("Image/...").
std::vector<Difference> CompareItems(const UIDRef& first, const UIDRef& second);
// The fields CompareItems reports ("Tag/*": every "Tag/<key>").
const std::vector<std::string>& ComparedItemFields();

// The stories of two text frames: the text ("StoryText"), and at each position the paragraph
// style ("ParagraphStyle"), the character style ("CharacterStyle"; each by its name, the kind's
// root style for text the host holds in none), the local attributes by class
// ("Format/<class in hex>"), the text variable standing there by its name and value ("Variable"),
// whether an item is anchored there ("Inline") and the anchored items
// compared as page items ("Inline/<field>"); the first position of each kind that differs is
// reported. Beside them the story's text hyperlinks ("Hyperlinks": range, URL, name, style), and
// a table on a position ("Table") compared by its grid, style, table and row attributes, cells
// and the cells' own stories ("Table/...").
std::vector<Difference> CompareStories(const UIDRef& firstFrame, const UIDRef& secondFrame);

// The text that a story built from the paragraph elements (a text element's content) holds: the
// elements' text and CDATA (text of white space alone between elements too, as XML has it), one
// character for each special character (by its Type), variable, anchored item and table, the
// paragraphs joined by carriage returns. The text inside any other element counts too, so that a
// build that leaves text out shows against it. UTF-8.
std::string InputStoryText(const std::string& paragraphs);
// A first build of the paragraph elements (the frame's story) against what they give: its text
// against InputStoryText ("Input/Text", alone when it differs), and at each character its
// paragraph style ("Input/ParagraphStyle": its element's Style, "Default" when absent or empty; a
// paragraph return in the style of the paragraph it ends), its character style
// ("Input/CharacterStyle": "[None]" outside CharacterStyle runs, the run's Style inside one; a
// Format run's, a hyperlink's, a special character's and a variable's those of the paragraph or
// run they stand in; not compared for an anchored item, a table or a paragraph return) and, for a
// character outside every Format element, that it holds no local attributes ("Input/Format"). The cells of a table no cell of which spans others are compared the same way, each
// with its own paragraph elements. The first position of each field that differs is reported.
std::vector<Difference> CompareWithInput(const UIDRef& frame, const std::string& paragraphs);
// The text of a text frame's story without its end-of-story character, UTF-8.
std::string StoryTextOf(const UIDRef& frame);

// The differences as one line each, for failure messages.
std::string Describe(const std::vector<Difference>& differences);

}  // namespace roundtrip

namespace roundtrip {

// The document's resources as comparable texts, keyed by name: swatches ("RGB 1 0.5019607843 0",
// the components, fractions of 1, at ten significant digits), layers bottom first ("name v l p"), and every style but the
// roots ("Paragraph/Body") as its attribute map with its based-on chain merged, each UID in a value
// replaced by the name of the swatch, style or stroke style it points to.
std::map<std::string, std::string> SwatchTexts(const UIDRef& document);
std::vector<std::string> LayerTexts(const UIDRef& document);
// The stacking and nesting of the page items, as a user sees them in the layers: one text per
// spread layer that holds items ("spread 1 Layer 1: r s G(G(a b) c) t"), the items bottom first,
// a leaf by its script label (its kind where it has none), a group as "G(" its members ")" (a
// multi-state object "States(", a button "Button(").
std::vector<std::string> StackingTexts(const UIDRef& document);
// The stacking texts of two documents, one difference "Stacking" per spread layer that differs.
std::vector<Difference> CompareStacking(const UIDRef& first, const UIDRef& second);
std::map<std::string, std::map<uint32, std::string>> StyleMaps(const UIDRef& document);

// Differences of two maps of texts, one per key that is missing on a side or differs; the field
// is the prefix followed by the key.
std::vector<Difference> CompareTexts(const std::string& prefix, const std::map<std::string, std::string>& first,
                                     const std::map<std::string, std::string>& second);
// The style maps compared attribute by attribute: field "Style/<key>/<class in hex>".
std::vector<Difference> CompareStyles(const std::map<std::string, std::map<uint32, std::string>>& first,
                                      const std::map<std::string, std::map<uint32, std::string>>& second);

}  // namespace roundtrip
