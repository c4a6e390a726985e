// Local character formatting: the attributes of one Format element gathered in one attribute
// list and applied over its run of story text in one command.
#include "CmdUtils.h"
#include "HostIds.h"
#include "ICommand.h"
#include "IObjectModel.h"
#include "ITextAttributes.h"
#include "ITextModel.h"
#include "ITextStyles.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "document_helpers/XmlHelpers.h"
#include "page_builder/PageContentBuilder.h"
#include "page_builder/StoryText.h"
#include "document_helpers/StringHelpers.h"
#include "document_helpers/TextAttributeHelpers.h"

namespace {

// A Format flag: on when its text holds "True" with exact case; off, taking back what the text's
// style sets, when it is exactly "False" (as the story writer writes an override that switches a
// setting off); not set when absent or empty. Any other text is not set either, and is reported as
// every True/False attribute's (FlagErrorMessage).
enum class FlagState { kNotSet, kOff, kOn };
FlagState Flag(AttributeReader& builder, const IIDXMLElement* xml, vocabulary::Name attribute) {
  const char* const name = vocabulary::ReadName(attribute);
  const ElementAttribute flag = ReadElementAttribute(xml, name);
  if (flag.value.IsEmpty()) return FlagState::kNotSet;
  if (flag.value.IndexOf(WideString("True")) >= 0) return FlagState::kOn;
  if (flag.value == WideString("False")) return FlagState::kOff;
  builder.AddSubstitution(PMString(name, kFalse), FlagErrorMessage(xml->GetTagString(), name, flag.value,
                                                                   PMString("the text's style decides", kFalse)));
  return FlagState::kNotSet;
}
bool On(FlagState flag) { return flag == FlagState::kOn; }
bool Off(FlagState flag) { return flag == FlagState::kOff; }

// A text that counts: present and not empty.
bool Set(const XMLReference& element, vocabulary::Name name, WideString* value) {
  const ElementAttribute attribute = ReadElementAttribute(element, vocabulary::ReadName(name));
  if (!attribute.present || attribute.value.IsEmpty()) return false;
  *value = attribute.value;
  return true;
}

// A real-valued text attribute of the class; null when the host cannot make it.
IAttrReport* CreateRealAttribute(ClassID attributeClass, PMReal value) {
  InterfacePtr<ITextAttrReal> attribute(static_cast<ITextAttrReal*>(::CreateObject(attributeClass, kTextAttrRealIID)));
  if (!attribute) return nullptr;
  attribute->Set(value);
  return static_cast<IAttrReport*>(attribute->QueryInterface(kAttrReportIID));
}

// The face that the font tests accept first for the flags; empty when none is accepted.
PMString FontFace(bool bold, bool italic) {
  InterfacePtr<IFontUtils> fonts(UtilsBoss::QueryUtils<IFontUtils>());
  if (!fonts) return PMString();
  if (bold && italic && fonts->IsBoldItalicFace("Bold Italic")) return PMString("Bold Italic");
  if (bold) {
    if (fonts->IsBoldFace("Bold")) return PMString("Bold");
    // A family whose heaviest face is "Heavy" still gets "Black", as the host's own chain does.
    if (fonts->IsBoldFace("Black") || fonts->IsBoldFace("Heavy")) return PMString("Black");
    return PMString();
  }
  if (fonts->IsItalicFace("Italic")) return PMString("Italic");
  if (fonts->IsItalicFace("Oblique")) return PMString("Oblique");
  return PMString();
}

// Adds the attribute to the list and lets go of it; false when it could not be made.
bool Add(AttributeBossList& list, IAttrReport* made) {
  if (!made) return false;
  list.ApplyAttribute(made);
  made->Release();
  return true;
}

}  // namespace

void PageContentBuilder::ApplyCharacterFormat(const UIDRef& story, int32 start, int32 end, const XMLReference& element) {
  InterfacePtr<ITextModel> model(story, kTextModelIID);
  InterfacePtr<ITextModelCmds> commands(story, kTextModelCmdsIID);
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!model || !commands || !xml) return;
  using namespace vocabulary;
  const auto flag = [this, &xml](vocabulary::Name name) { return Flag(*this, xml.get(), name); };
  const FlagState bold = flag(kFormatBold), italic = flag(kFormatItalic), underline = flag(kFormatUnderline);
  const FlagState superscript = flag(kFormatSuperScript), subscript = flag(kFormatSubScript);
  WideString font;
  const bool hasFont = Set(element, kFormatFont, &font);
  const FlagState strike = flag(kFormatStrike), allCaps = flag(kFormatACaps), smallCaps = flag(kFormatSCaps);

  AttributeBossList list;
  if (hasFont) {
    InterfacePtr<IFontFamilyList> families(WorkspaceOfStory(story), kFontFamilyListIID);
    if (families) {
      PMString family;
      family.AppendNumber(static_cast<int32>(families->QueryFamily(PMString(font), kTrue).Get()));
      Add(list, CreateStringTextAttribute(kTextAttrFontFamilyBoss, family));
    }
  }
  if (On(bold) || On(italic)) {
    const PMString face = FontFace(On(bold), On(italic));
    if (!face.IsEmpty()) Add(list, CreateStringTextAttribute(kTextAttrFontStyleBoss, face));
  } else if (Off(bold) || Off(italic)) {
    // Neither bold nor italic, where the style may set either: the plain face.
    Add(list, CreateStringTextAttribute(kTextAttrFontStyleBoss, PMString("Regular")));
  }
  // From here on an attribute the host cannot make leaves the whole Format unapplied. A number
  // the host does not take is left out, with a publish error.
  PMReal points = 0.0;
  if (ReadNumber(xml.get(), kFormatFontSize, points, "the run keeps its size") == NumberRead::kRead) {
    if (!IsFontSize(points))
      AddUnknownValueError(xml.get(), TextOf(kFormatFontSize), ReadElementAttribute(xml.get(), TextOf(kFormatFontSize)).value,
                           "a size above 0 and at most 1296 points", "the run keeps its size");
    else if (!Add(list, CreateRealAttribute(kTextAttrPointSizeBoss, points)))
      return;
  }
  // A flag that is off takes back what the style sets: underline off, the normal position.
  if (underline != FlagState::kNotSet && !Add(list, CreateTextAttribute(kTextAttrUnderlineBoss, On(underline) ? 1 : 0)))
    return;
  const int16 position = On(subscript) ? 2 : On(superscript) ? 1 : 0;
  if ((position != 0 || Off(superscript) || Off(subscript)) && !Add(list, CreateTextAttribute(kTextAttrPositionBoss, position)))
    return;
  const struct {
    vocabulary::Name name;
    ClassID attribute;
    bool scale;  // a scale: only one above 0 is a scale (the story writer writes no other)
  } numbers[] = {{kFormatTrack, kTextAttrTrackingBoss, false},     {kFormatLSpacing, kTextAttrLetterSpacingBoss, false},
                 {kFormatSkew, kTextAttrSkewBoss, false},          {kFormatBLShift, kTextAttrBaselineShiftBoss, false},
                 {kFormatLeading, kTextAttrLeadingBoss, false},    {kFormatHScale, kTextAttrHorizontalScaleBoss, true},
                 {kFormatVScale, kTextAttrVerticalScaleBoss, true}};
  for (const auto& number : numbers) {
    PMReal value = 0.0;
    if (ReadNumber(xml.get(), number.name, value, "that attribute is left out") !=
        NumberRead::kRead)
      continue;
    if (number.scale && !IsTextScale(value)) {
      AddUnknownValueError(xml.get(), TextOf(number.name), ReadElementAttribute(xml.get(), TextOf(number.name)).value, "a number above 0",
                           "that attribute is left out");
      continue;
    }
    if (!Add(list, CreateRealAttribute(number.attribute, value))) return;
  }
  if (strike != FlagState::kNotSet && !Add(list, CreateTextAttribute(kTextAttrStrikethroughBoss, On(strike) ? 1 : 0)))
    return;
  // Small capitals win over all capitals, as they always have; both off: normal case.
  const int16 capitals = On(smallCaps) ? 1 : On(allCaps) ? 2 : 0;
  if ((capitals != 0 || Off(allCaps) || Off(smallCaps)) && !Add(list, CreateTextAttribute(kTextAttrCapitalizationBoss, capitals)))
    return;
  InterfacePtr<ICommand> apply(commands->ApplyAttributesCmd(start, end - start, list));
  if (apply) CmdUtils::ProcessCommand(apply);
}
