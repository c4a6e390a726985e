/*
 * Reads attribute text by the shared number and flag rules, and turns what those rules refuse into
 * log entries. Overloads that take an element reference instantiate the element and pass the
 * pointer on; those that take a vocabulary name look up its rule and then choose a read by plain
 * attribute name. Number reads all end in ReadNumberText, which decides the outcome, while the
 * methods here pick the unit and word the message. Refused numbers go to fPublishErrors; flags,
 * missing names and unknown values go to fSubstitutions. Nothing here empties either list, so
 * entries gather in the order of the reads.
 */
#include "page_builder/AttributeReader.h"

#include <utility>

#include "InterfacePtr.h"
#include "document_helpers/StringHelpers.h"
#include "document_helpers/XmlHelpers.h"

namespace {

// A report of the build as the run logs it: `<function>: <message>`.
PMString Report(const PMString& function, const PMString& message) {
  // Works on a copy, marked untranslatable before anything is appended, so that the host keeps the
  // entry as written instead of treating it as a key to translate. The function "AniPath" gives an
  // entry that starts "AniPath: ".
  PMString entry(function);
  entry.SetTranslatable(kFalse);
  entry.Append(NonTranslatable(": "));
  entry.Append(message);
  return entry;
}

}  // namespace

AttributeReader::AttributeReader(bool16 lengthsInMillimetres, PMString publishFolder)
    : fPublishFolder(std::move(publishFolder)), fLengthsInMillimetres(lengthsInMillimetres) {}

// ---- Reports ------------------------------------------------------------------------------------

void AttributeReader::AddPublishError(const PMString& function, const PMString& message) {
  fPublishErrors.push_back(Report(function, message));
}

void AttributeReader::AddSubstitution(const PMString& function, const PMString& message) {
  fSubstitutions.push_back(Report(function, message));
}

void AttributeReader::AddUnknownValueError(const IIDXMLElement* xml, const char* name, const WideString& text,
                                           const char* values, const char* used) {
  AddSubstitution(NonTranslatable(name), UnknownValueMessage(xml ? xml->GetTagString() : WideString(), name, text, values, used));
}

// Each list is added to its own counterpart, so a refusal in the part still counts as a publish
// error here. The part keeps its entries: taking it over twice would log them twice. It must be
// another reader, since the loops append to this one's lists while walking the part's.
void AttributeReader::TakeReports(const AttributeReader& part) {
  for (const PMString& error : part.fPublishErrors) fPublishErrors.push_back(error);
  for (const PMString& substitution : part.fSubstitutions) fSubstitutions.push_back(substitution);
}

void AttributeReader::AddMissingNameError(const IIDXMLElement* xml, const char* attribute, const WideString& name,
                                          const char* what, const char* used) {
  // The fixed words around them need what as a bare noun ("swatch") and used as a clause. Without
  // an element the report is still made, with an empty tag.
  PMString message = AttributeText(xml ? xml->GetTagString() : WideString(), attribute, name);
  message.Append(NonTranslatable(": the document has no "));
  message.Append(NonTranslatable(what));
  message.Append(NonTranslatable(" of that name; "));
  message.Append(NonTranslatable(used));
  AddSubstitution(NonTranslatable(attribute), message);
}

// ---- True/False attributes ----------------------------------------------------------------------

bool AttributeReader::ReadFlag(const XMLReference& element, const char* name, bool otherwise, const char* used,
                               FlagWords words) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  const ElementAttribute value = ReadElementAttribute(xml.get(), name);
  // Set by ReadFlagText only for text that is neither flag word nor empty. With otherwise false,
  // "maybe" returns false and leaves a substitution, while an empty attribute returns false
  // silently.
  bool other = false;
  const bool on = ReadFlagText(value.value, otherwise, words, &other);
  if (other)
    AddSubstitution(NonTranslatable(name),
                    FlagErrorMessage(xml ? xml->GetTagString() : WideString(), name, value.value, NonTranslatable(used), words));
  return on;
}

// ---- Numbers ------------------------------------------------------------------------------------

AttributeReader::GeometryRead AttributeReader::ReadGeometryText(const WideString& text, GeometryKind kind,
                                                                bool16 millimetres, PMReal& value,
                                                                const MillimetreUnit* unit) {
  // Being static, this cannot reach fMillimetreUnit; a caller with many lengths hands in its own
  // unit, as ReadMotionPath does.
  return ReadNumberText(text, kind, millimetres, value, unit);
}

AttributeReader::GeometryRead AttributeReader::ReadGeometry(const XMLReference& element, const char* name,
                                                            GeometryKind kind, PMReal& value, const char* unused) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  return ReadGeometry(xml.get(), name, kind, value, unused);
}

AttributeReader::GeometryRead AttributeReader::ReadGeometry(const IIDXMLElement* xml, const char* name,
                                                            GeometryKind kind, PMReal& value, const char* unused,
                                                            const MillimetreUnit* unit) {
  WideString text;
  // The value is untouched on this path, so callers put their default in it before the call, as
  // ReadAnimation does with a duration of 1.0.
  if (!xml || !xml->FindAttribute(name, &text)) return GeometryRead::kAbsent;
  const GeometryRead read = ReadNumberText(text, kind, fLengthsInMillimetres, value, unit ? unit : &fMillimetreUnit);
  // Only a refusal is reported; kAbsent passes silently. The element is known to exist by now, so
  // its tag is read without a check.
  if (read == GeometryRead::kRefused)
    AddPublishError(NonTranslatable(name), RefusedNumberMessage(xml->GetTagString(), name, text, kind, unused));
  return read;
}

NumberRead AttributeReader::ReadNumber(const XMLReference& element, const char* name, NumberKind kind,
                                       bool16 millimetres, PMReal& value, const char* unused) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  return ReadNumber(xml.get(), name, kind, millimetres, value, unused);
}

// Unlike ReadGeometry, the unit comes from the caller's flag and not from fLengthsInMillimetres.
NumberRead AttributeReader::ReadNumber(const IIDXMLElement* xml, const char* name, NumberKind kind, bool16 millimetres,
                                       PMReal& value, const char* unused) {
  WideString text;
  if (!xml || !xml->FindAttribute(name, &text)) return NumberRead::kAbsent;
  const NumberRead read = ReadNumberText(text, kind, millimetres, value, &fMillimetreUnit);
  if (read == NumberRead::kRefused)
    AddPublishError(NonTranslatable(name), RefusedNumberMessage(xml->GetTagString(), name, text, kind, unused));
  return read;
}

NumberRead AttributeReader::ReadNumber(const XMLReference& element, vocabulary::Name name, PMReal& value,
                                       const char* unused) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  return ReadNumber(xml.get(), name, value, unused);
}

NumberRead AttributeReader::ReadNumber(const IIDXMLElement* xml, vocabulary::Name name, PMReal& value,
                                       const char* unused, const MillimetreUnit* unit) {
  // The plain text of the name must go into the calls below: it selects the overloads that do the
  // reading, whereas passing the vocabulary name to ReadGeometry would lead straight back here
  // without end.
  const char* const text = vocabulary::ReadName(name);
  const vocabulary::ValueRule rule = vocabulary::EntryOf(name).rule;
  // Only this branch hands on the caller's unit; other forms do not use it.
  if (rule.form == vocabulary::ValueForm::kLength) return ReadGeometry(xml, text, rule.number, value, unused, unit);
  return ReadNumber(xml, text, rule.number, kFalse, value, unused);
}

NumberRead AttributeReader::ReadListNumber(const IIDXMLElement* xml, const char* name, const WideString& text,
                                           const WideString& field, NumberKind kind, bool16 millimetres, PMReal& value,
                                           const char* unused) {
  // The caller has already split the list, so no attribute is looked up here. For "10|x|5" with
  // the field "x", value stays as it was and the message gets both the whole text and the field,
  // which shows the place of the bad entry.
  const NumberRead read = ReadNumberText(field, kind, millimetres, value, &fMillimetreUnit);
  if (read == NumberRead::kRefused)
    AddPublishError(NonTranslatable(name),
                    RefusedNumberMessage(xml ? xml->GetTagString() : WideString(), name, text, kind, unused, &field));
  return read;
}
