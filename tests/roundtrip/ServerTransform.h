// The content server's transform, played in tests: what the attribute writers send (document_sync)
// turned into the publish XML the builders read (page_builder, document_builder). This is the one
// place the two vocabularies meet in the tests:
//
//   written                                          read
//   <attrs><attr name="N" value="V"/>...</attrs>     <Tag N="V" ...>   (one XML attribute per pair,
//                                                                        in the order written)
//   <attr name="Data" value=""><LinePoint/>...</attr> the LinePoint elements as the item's children
//   <attr name="Content" value=""><P>..</P></attr>   the paragraph elements as the item's children
//   <Image><attrs>frame</attrs>                      <ImageFrame frame pairs>
//          <attrs itemId="..">image</attrs></Image>    <Image image pairs/></ImageFrame>
//   P_Rectangle, P_Ellipse, P_Path, P_Line,          Rectangle, Ellipse, Path, Line, Polygon,
//   P_Polygon, P_TextFrame, P_ImageFrame,            TextFrame, ImageFrame (an empty frame too),
//   P_EmptyImageFrame, P_StickyNote                  StickyNote
//   the frame's story XML (ParagraphStyle ...)       the text frame's children, after the
//     sent in the item list's content                  LinePoint and paragraph children
//   document setup <attrs> (PageWidth, PageHeight,  <Document PageWidth=".." ...>
//     Bleed)
//   document resources <attrs>: attrs Colors,       the elements as the Document's children
//     Layers, Styles, Preferences holding the
//     exported element
//   <Colors>, <Layers>, <Styles> (resources)         the same elements: the server stores and
//                                                    hands them back unchanged
//   an item's data fields (SetItemField: GroupID)    attributes of the item's element, beside
//                                                    those of its attrs
//   a page's data fields: names and values, each     <Page Name="value" ...> (one XML attribute
//     joined by ";" (HorizontalGuides ... Speed)       per field, the field's name as the name)
//
// The server keeps nothing else of an item: a pair the writer sends that no builder reads is
// carried as an attribute all the same (the builders ignore it), so the helper drops nothing.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace roundtrip {

// The publish element name for a page-item kind ("P_Rectangle" gives "Rectangle"); "" for a kind
// the server does not publish.
std::string PublishTagForKind(const std::string& kind);

// The publish element for the attribute XML written for an item of the kind. Throws
// std::runtime_error when the written text is not what the writers produce (the test fails).
std::string ItemElementFromAttrs(const std::string& kind, const std::string& writtenXml);
// The same with the story XML written for the frame as the element's last children.
std::string ItemElementWithStory(const std::string& kind, const std::string& writtenXml, const std::string& storyXml);

// The Document element for a document's setup attrs and resource attrs.
std::string DocumentElementFrom(const std::string& setupXml, const std::string& resourcesXml);

// The item element with the item's data fields as further attributes (after its tag name).
std::string WithDataFields(const std::string& element, const std::vector<std::pair<std::string, std::string>>& fields);

// The Page element for a page's data fields as the writer sends them (names and values each
// joined by ";"). Throws std::runtime_error when the two do not pair up.
std::string PageElementFromFields(const std::string& names, const std::string& values);

// Escapes a text for an XML attribute value or character data.
std::string EscapeXml(const std::string& text);

}  // namespace roundtrip
