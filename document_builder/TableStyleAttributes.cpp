// The attributes of table styles: the border, the space before and after, and the alternating row
// strokes, column strokes and fills.
#include "InterfacePtr.h"
#include "document_builder/StyleAttributeBuilders.h"
#include "document_builder/StyleAttributeTables.h"
#include "document_builder/StyleAttributeValues.h"
#include "document_helpers/XmlHelpers.h"

using namespace style_tables;

namespace {

// Elements with attributes of their own go to these readers; the border and spacing elements carry
// their value as text.
const struct {
  const char* element;
  void (*read)(const UIDRef& document, const XMLReference& element, AttributeBossList& list);
} kCompoundElements[] = {{"RowStrokes", ReadRowStrokes}, {"ColumnStrokes", ReadColumnStrokes}, {"Fills", ReadTableFills}};

}  // namespace

// Tries each child's tag against the border, spacing and compound tables in turn. The first match
// returns from the lambda, which ends this child only; a tag in none of the tables adds nothing.
void BuildTableStyleAttributes(const UIDRef& document, const XMLReference& styleElement, AttributeBossList& list) {
  ForEachChild(styleElement, [&](const XMLReference& child) {
    InterfacePtr<IIDXMLElement> xml(child.Instantiate());
    if (!xml) return;
    const WideString tag = xml->GetTagString();
    for (const FourSidesRow& row : kBorder)
      if (tag == WideString(row.element)) return AddFourSides(row, ElementText(child), document, list);
    for (const auto& spacing : kSpacing)
      if (tag == WideString(spacing.element)) {
        // Set before the value is read, so that a report about the text can name the element.
        StyleValueReport::SetAttribute(spacing.element);
        AddTableValue(StyleValue::kReal, ElementText(child), TextSource::kElementText, document,
                      ClassID(spacing.attributeClass), list);
        return;
      }
    for (const auto& compound : kCompoundElements)
      if (tag == WideString(compound.element)) return compound.read(document, child, list);
  });
}

void ReadRowStrokes(const UIDRef& document, const XMLReference& element, AttributeBossList& list) {
  AddTableAttributeRows(element, kRowStrokes, document, list);
}

void ReadColumnStrokes(const UIDRef& document, const XMLReference& element, AttributeBossList& list) {
  AddTableAttributeRows(element, kColumnStrokes, document, list);
}

void ReadTableFills(const UIDRef& document, const XMLReference& element, AttributeBossList& list) {
  int32 pattern = 0;
  // Without a usable pattern neither the pattern nor any fill is added, so a style being edited
  // keeps the fills it has.
  if (!FindStyleEnumText(kFillPatterns, ReadElementAttribute(element, "Pattern").value, kFalse, "Pattern",
                         "the fills are not set.", &pattern))
    return;
  // The pattern's number is stored as an attribute and also chooses the rows to read: 0 takes
  // kRowFills, any other value kColumnFills. The element's fill attributes for the other direction
  // are not read.
  AddTableInt32Attribute(pattern, ClassID(0xB683), list);
  if (pattern == 0)
    AddTableAttributeRows(element, kRowFills, document, list);
  else
    AddTableAttributeRows(element, kColumnFills, document, list);
}
