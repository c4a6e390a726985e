// Text attribute objects made for the character-format reader.
#include <gtest/gtest.h>

#include "ITextAttributes.h"
#include "host/Faults.h"
#include "document_helpers/TextAttributeHelpers.h"
#include "tests/plugin_frame/TagsFixture.h"

namespace {

// Checks that CreateTextAttribute and CreateStringTextAttribute make an attribute of the requested
// class with the given value, and answer null when the class is unknown, takes the other kind of
// value or lacks its report interface. GetValueText gives both kinds back as text, so the number 1
// is compared as "1".
class TextAttributeHelpersTest : public FolionetTest {};

TEST_F(TextAttributeHelpersTest, NumberAndStringAttributesCarryTheirValue) {
  InterfacePtr<IAttrReport> strike(CreateTextAttribute(kTextAttrStrikethroughBoss, 1));
  ASSERT_TRUE(strike);
  EXPECT_EQ(strike->GetAttributeClass(), kTextAttrStrikethroughBoss);
  EXPECT_EQ(strike->GetValueText(), PMString("1"));
  InterfacePtr<IAttrReport> position(CreateTextAttribute(kTextAttrPositionBoss, 2));
  ASSERT_TRUE(position);
  EXPECT_EQ(position->GetValueText(), PMString("2"));

  InterfacePtr<IAttrReport> style(CreateStringTextAttribute(kTextAttrFontStyleBoss, "Bold"));
  ASSERT_TRUE(style);
  EXPECT_EQ(style->GetAttributeClass(), kTextAttrFontStyleBoss);
  EXPECT_EQ(style->GetValueText(), PMString("Bold"));
}

TEST_F(TextAttributeHelpersTest, NullWhenTheHostCannotMakeIt) {
  EXPECT_EQ(CreateTextAttribute(kTextAttrFontStyleBoss, 1), nullptr);        // a string attribute
  EXPECT_EQ(CreateStringTextAttribute(kTextAttrUnderlineBoss, "x"), nullptr);  // a number attribute
  EXPECT_EQ(CreateTextAttribute(ClassID(0x7E0999), 1), nullptr);             // no such class
  // The same class and value work in the other test, so the null that follows comes from the
  // removed interface alone.
  host::RemoveInterfaceFromClass(kTextAttrStrikethroughBoss, kAttrReportIID);
  EXPECT_EQ(CreateTextAttribute(kTextAttrStrikethroughBoss, 1), nullptr);
}

}  // namespace
