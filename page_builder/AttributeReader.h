// What the attribute appliers of the page builder use of a build: its units and publish folder,
// the reads of an element's numbers and True/False attributes by the builder's rules, and the
// reports of what the build refused and what it used in place of what an element names. A
// PageContentBuilder is one (privately: its callers see only its reports); the appliers take it
// as this, the one part of the builder they need.
#pragma once

#include "IXMLElement.h"
#include "K2Vector.h"
#include "PMString.h"
#include "WideString.h"
#include "document_helpers/UnitHelpers.h"
#include "page_builder/PageItemVocabulary.h"
#include "page_builder/PublishNumbers.h"

class AttributeReader {
 public:
  // Lengths of the publish XML (item geometry, path points, corner radii) are millimetres when
  // the flag is set, points otherwise; item scripts and image files are looked for in the folder.
  AttributeReader(bool16 lengthsInMillimetres, PMString publishFolder);
  AttributeReader(const AttributeReader&) = delete;
  AttributeReader& operator=(const AttributeReader&) = delete;

  const PMString& PublishFolder() const { return fPublishFolder; }
  bool16 LengthsInMillimetres() const { return fLengthsInMillimetres; }

  // ---- Reports ----
  // Messages of what the build refused (a script path that leads outside the allowed folders),
  // for the publishing run's log.
  const K2Vector<PMString>& PublishErrors() const { return fPublishErrors; }
  void AddPublishError(const PMString& function, const PMString& message);
  // What the build used in place of what an element names: a swatch, style or stroke style the
  // document lacks, a colour text read otherwise than written. The item stands, built otherwise
  // than asked; the publishing run logs these as errors beside PublishErrors(), while a render,
  // which takes a build whole when PublishErrors() is empty, keeps it.
  const K2Vector<PMString>& Substitutions() const { return fSubstitutions; }
  void AddSubstitution(const PMString& function, const PMString& message);
  // A swatch, style or stroke style that the element names and the document lacks: the
  // substitution `<tag> <attribute>="<name>": the document has no <what> of that name; <used>`
  // under the attribute's name.
  void AddMissingNameError(const IIDXMLElement* xml, const char* attribute, const WideString& name, const char* what,
                           const char* used);
  // A text of an enumerated attribute that names none of its values: the substitution
  // UnknownValueMessage (PublishNumbers.h) under the attribute's name.
  void AddUnknownValueError(const IIDXMLElement* xml, const char* name, const WideString& text, const char* values,
                            const char* used);
  // Takes over what a builder of a part of this build (an inline object) refused and substituted.
  void TakeReports(const AttributeReader& part);

  // ---- True/False attributes ----
  // A True/False attribute of the element by the one rule (ReadFlagText): absent or empty gives
  // otherwise, and so does any other text, the substitution FlagErrorMessage under the attribute's
  // name (used: what the builder does without it).
  bool ReadFlag(const XMLReference& element, const char* name, bool otherwise, const char* used,
                FlagWords words = FlagWords::kAnyCase);
  // The same for a name of the page-item vocabulary (PageItemVocabulary.h).
  bool ReadFlag(const XMLReference& element, vocabulary::Name name, bool otherwise, const char* used,
                FlagWords words = FlagWords::kAnyCase) {
    return ReadFlag(element, vocabulary::ReadName(name), otherwise, used, words);
  }

  // ---- Numbers of the publish XML (PublishNumbers.h) ----
  // What a number stands for decides the values it may take (NumberKind): a length in the
  // builder's units is converted to points and must lie within the host's page bounds, an angle is
  // any finite number of degrees, a scale factor lies from kMinScaleFactor to kMaxScaleFactor in
  // size, a tint from 0 to 100, a stroke weight, corner radius, font size ... within what the host
  // takes.
  using GeometryKind = NumberKind;
  using GeometryRead = NumberRead;
  // The attribute as a number of the kind, lengths in the builder's units. kAbsent (value
  // unchanged) for an absent or empty attribute; kRefused (value unchanged) for text that is no
  // number or a number the kind does not take, with a publish error naming the element, the
  // attribute, its text and what is done without it (unused: "the item is left out", "the
  // rotation is left out" ...).
  GeometryRead ReadGeometry(const XMLReference& element, const char* name, GeometryKind kind, PMReal& value,
                            const char* unused);
  // The same of an element already instantiated (none: kAbsent).
  // A length in millimetres converts through the unit when one is given (asked for once for
  // several lengths), else through the builder's.
  GeometryRead ReadGeometry(const IIDXMLElement* xml, const char* name, GeometryKind kind, PMReal& value,
                            const char* unused, const MillimetreUnit* unit = nullptr);
  // The same with the lengths' unit given: millimetres when millimetres is set (the attributes
  // that are millimetres whatever the builder's units), else points.
  NumberRead ReadNumber(const XMLReference& element, const char* name, NumberKind kind, bool16 millimetres,
                        PMReal& value, const char* unused);
  NumberRead ReadNumber(const IIDXMLElement* xml, const char* name, NumberKind kind, bool16 millimetres,
                        PMReal& value, const char* unused);
  // The same for a name of the page-item vocabulary (PageItemVocabulary.h), the kind and the unit
  // by the name's rule: a length in the builder's units, a number in millimetres where the rule
  // says so, any other without a unit.
  NumberRead ReadNumber(const XMLReference& element, vocabulary::Name name, PMReal& value, const char* unused);
  NumberRead ReadNumber(const IIDXMLElement* xml, vocabulary::Name name, PMReal& value, const char* unused,
                        const MillimetreUnit* unit = nullptr);
  GeometryRead ReadGeometry(const XMLReference& element, vocabulary::Name name, PMReal& value, const char* unused) {
    return ReadNumber(element, name, value, unused);
  }
  GeometryRead ReadGeometry(const IIDXMLElement* xml, vocabulary::Name name, PMReal& value, const char* unused,
                            const MillimetreUnit* unit = nullptr) {
    return ReadNumber(xml, name, value, unused, unit);
  }
  // One field of a list the attribute holds ("a|b|c|d"), read as the kind, with the publish error
  // naming the element, the attribute, its whole text and the field.
  NumberRead ReadListNumber(const IIDXMLElement* xml, const char* name, const WideString& text,
                            const WideString& field, NumberKind kind, bool16 millimetres, PMReal& value,
                            const char* unused);
  // The same check of a text, without a message.
  static GeometryRead ReadGeometryText(const WideString& text, GeometryKind kind, bool16 lengthsInMillimetres,
                                       PMReal& value, const MillimetreUnit* unit = nullptr);

 protected:
  PMString fPublishFolder;
  bool16 fLengthsInMillimetres;
  // The millimetre unit for every length this build converts, asked for at the first of them.
  MillimetreUnit fMillimetreUnit;
  K2Vector<PMString> fPublishErrors;
  K2Vector<PMString> fSubstitutions;
};
