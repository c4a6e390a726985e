// The attributes of cell styles: insets, vertical justification, first baseline, clipping, text
// rotation, the strokes of the four edges, the fill and the diagonal lines.
#include <iterator>

#include "InterfacePtr.h"
#include "document_builder/StyleAttributeBuilders.h"
#include "document_builder/StyleAttributeTables.h"
#include "document_builder/StyleAttributeValues.h"
#include "document_helpers/XmlHelpers.h"

using namespace style_tables;

namespace {

// "DiagnolLine" in any case: the three diagonal-line booleans; any other text turns all off.
const EnumText kDiagonalLines[] = {{"LeftTop", 1}, {"RightTop", 2}, {"Both", 3}};
const int16 kDiagonalValues[4][3] = {{0, 0, 0}, {1, 1, 0}, {1, 0, 1}, {1, 1, 1}};

// A stroke element: a non-empty text goes to all four edges; an empty one lets its attributes
// Left, Top, Right and Bottom give the edges one by one (an empty or missing one sets nothing).
void AddEdgeStroke(const FourSidesRow& row, const XMLReference& element, const UIDRef& document,
                   AttributeBossList& list) {
  const WideString text = ElementText(element);
  if (!text.empty()) return AddFourSides(row, text, document, list);
  for (int edge = 0; edge < 4; ++edge) {
    const WideString value = ReadElementAttribute(element, kEdgeAttributes[edge]).value;
    StyleValueReport::SetAttribute(row.element);
    if (!value.empty())
      AddTableValue(row.kind, value, TextSource::kAttributeValue, document, ClassID(row.classes[edge]), list);
  }
}

}  // namespace

void BuildCellStyleAttributes(const UIDRef& document, const XMLReference& styleElement, AttributeBossList& list) {
  ForEachChild(styleElement, [&](const XMLReference& child) {
    InterfacePtr<IIDXMLElement> xml(child.Instantiate());
    if (!xml) return;
    const WideString tag = xml->GetTagString();
    for (const AttributeRow& row : kCellElements)
      if (tag == WideString(row.attribute))
        return StyleValueReport::SetAttribute(row.attribute), AddTableValue(row.kind, ElementText(child), TextSource::kElementText, document,
                             ClassID(row.attributeClass), list);
    for (const auto& e : kCellEnumerations) {
      if (tag != WideString(e.element)) continue;
      int32 value = 0;
      if (FindStyleEnumText(e.texts, e.count, ElementText(child), kFalse, e.element, "it is not set.", &value))
        AddTableInt32Attribute(value, ClassID(e.attributeClass), list);
      return;
    }
    for (const FourSidesRow& row : kEdgeStrokes)
      if (tag == WideString(row.element)) return AddEdgeStroke(row, child, document, list);
    if (tag == WideString("DiagnolLine")) {
      int32 line = 0;
      FindStyleEnumText(kDiagonalLines, ElementText(child), kFalse, "DiagnolLine", "the cell has no diagonal line.", &line);
      for (int i = 0; i < 3; ++i) AddTableInt16Attribute(kDiagonalValues[line][i], ClassID(kDiagonalClasses[i]), list);
    }
  });
}
