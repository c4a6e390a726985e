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
#include "page_builder/ElementAttribute.h"
#include "page_builder/PageContentBuilder.h"
#include "page_builder/StoryText.h"
#include "base/StringHelpers.h"
#include "base/TextAttributeHelpers.h"

namespace {

// A Format flag: on when its text (False when absent) holds "True" with exact case.
bool Flag(const XMLReference& element, const char* name) {
  const ElementAttribute flag = ReadElementAttribute(element, name);
  return (flag.present ? flag.value : WideString("False")).IndexOf(WideString("True")) >= 0;
}

// A text that counts: present and not empty.
bool Set(const XMLReference& element, const char* name, WideString* value) {
  const ElementAttribute attribute = ReadElementAttribute(element, name);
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
  const bool bold = Flag(element, "Bold"), italic = Flag(element, "Italic"), underline = Flag(element, "Underline");
  const bool superscript = Flag(element, "SuperScript"), subscript = Flag(element, "SubScript");
  WideString font;
  const bool hasFont = Set(element, "Font", &font);
  const bool strike = Flag(element, "Strike"), allCaps = Flag(element, "ACaps"), smallCaps = Flag(element, "SCaps");

  AttributeBossList list;
  if (hasFont) {
    InterfacePtr<IFontFamilyList> families(WorkspaceOfStory(story), kFontFamilyListIID);
    if (families) {
      PMString family;
      family.AppendNumber(static_cast<int32>(families->QueryFamily(PMString(font), kTrue).Get()));
      Add(list, CreateStringTextAttribute(kTextAttrFontFamilyBoss, family));
    }
  }
  if (bold || italic) {
    const PMString face = FontFace(bold, italic);
    if (!face.IsEmpty()) Add(list, CreateStringTextAttribute(kTextAttrFontStyleBoss, face));
  }
  // From here on an attribute the host cannot make leaves the whole Format unapplied. A number
  // the host does not take is left out, with a publish error.
  PMReal points = 0.0;
  if (ReadNumber(xml.get(), "FontSize", NumberKind::kPointSize, kFalse, points, "the run keeps its size") ==
          NumberRead::kRead &&
      !Add(list, CreateRealAttribute(kTextAttrPointSizeBoss, points)))
    return;
  if (underline && !Add(list, CreateTextAttribute(kTextAttrUnderlineBoss, 1))) return;
  if (superscript && !Add(list, CreateTextAttribute(kTextAttrPositionBoss, 1))) return;
  if (subscript && !Add(list, CreateTextAttribute(kTextAttrPositionBoss, 2))) return;
  const struct {
    const char* name;
    ClassID attribute;
  } numbers[] = {{"Track", kTextAttrTrackingBoss},         {"LSpacing", kTextAttrLetterSpacingBoss},
                 {"Skew", kTextAttrSkewBoss},              {"BLShift", kTextAttrBaselineShiftBoss},
                 {"Leading", kTextAttrLeadingBoss},        {"HScale", kTextAttrHorizontalScaleBoss},
                 {"VScale", kTextAttrVerticalScaleBoss}};
  for (const auto& number : numbers) {
    PMReal value = 0.0;
    if (ReadNumber(xml.get(), number.name, NumberKind::kReal, kFalse, value, "that attribute is left out") ==
            NumberRead::kRead &&
        !Add(list, CreateRealAttribute(number.attribute, value)))
      return;
  }
  if (strike && !Add(list, CreateTextAttribute(kTextAttrStrikethroughBoss, 1))) return;
  if (allCaps && !Add(list, CreateTextAttribute(kTextAttrCapitalizationBoss, 2))) return;
  if (smallCaps && !Add(list, CreateTextAttribute(kTextAttrCapitalizationBoss, 1))) return;
  InterfacePtr<ICommand> apply(commands->ApplyAttributesCmd(start, end - start, list));
  if (apply) CmdUtils::ProcessCommand(apply);
}
