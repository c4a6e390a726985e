// Enabling, hiding and filling widgets of panels and dialogs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IControlView.h"
#include "IPanelControlData.h"
#include "IPanelMgr.h"
#include "ISession.h"
#include "IStringListControlData.h"
#include "host/UI.h"
#include "dialogs/WidgetHelpers.h"
#include "panels/PanelWidgets.h"
#include "tests/plugin_frame/TagsFixture.h"

namespace {

// Checks the widget helpers against one small palette that SetUp registers with the host: a group,
// a button inside it and a drop-down. The tests find widgets through the panel manager, call a
// helper, then read the result from the control view or the string list. Helpers that are handed a
// queried interface take over its reference, so each call needs a freshly queried one.
constexpr WidgetID kPanel{0x7E0100};
constexpr WidgetID kGroup{0x7E0101};
constexpr WidgetID kButton{0x7E0102};  // inside the group
constexpr WidgetID kDropDown{0x7E0103};

host::WidgetResource W(WidgetID id, const char* kind, WidgetID parent = kInvalidWidgetID) {
  host::WidgetResource w;
  w.id = id;
  w.kind = kind;
  w.parent = parent;
  return w;
}

class WidgetHelpersTest : public FolionetTest {
 protected:
  void SetUp() override {
    FolionetTest::SetUp();
    host::ViewResource palette;
    palette.plugin = PluginID(0x7E0000);
    palette.id = ViewID(250);
    palette.kind = "palette";
    palette.widgetID = kPanel;
    // The button names the group as its parent, so a helper that looked only at the panel's direct
    // children would miss it.
    palette.widgets = {W(kGroup, "panel"), W(kButton, "button", kGroup), W(kDropDown, "dropdown")};
    host::AddViewResource(palette);
  }
  static IControlView* Panel() {
    InterfacePtr<IPanelMgr> panels(GetExecutionContextSession(), kPanelMgrIID);
    return panels->GetPanelFromWidgetID(kPanel);
  }
  static IControlView* Widget(WidgetID id) { return host::ui::FindWidget(Panel(), id); }
  // Returns a raw pointer whose reference the caller must pass on, either to an InterfacePtr or to
  // a fill helper that takes it over.
  static IStringListControlData* QueryEntries() {
    return static_cast<IStringListControlData*>(Widget(kDropDown)->QueryInterface(kStringListControlDataIID));
  }
  static std::vector<std::string> Entries() {
    InterfacePtr<IStringListControlData> entries(QueryEntries());
    std::vector<std::string> out;
    for (int32 i = 0; i < entries->Length(); ++i) out.push_back(entries->GetString(i).GetUTF8String());
    return out;
  }
};

TEST_F(WidgetHelpersTest, EnableAndHideAWidgetDeepInAPanel) {
  IControlView* button = Widget(kButton);
  ASSERT_NE(button, nullptr);
  EnablePanelWidget(kButton, kFalse, kPanel);
  EXPECT_FALSE(button->IsEnabled());
  EnablePanelWidget(kButton, kTrue, kPanel);
  EXPECT_TRUE(button->IsEnabled());
  HidePanelWidget(kButton, kTrue, kPanel);
  EXPECT_FALSE(button->IsVisible());
  HidePanelWidget(kButton, kFalse, kPanel);
  EXPECT_TRUE(button->IsVisible());

  // Unknown panels and widgets change nothing.
  EnablePanelWidget(kButton, kFalse, WidgetID(0x7E0999));
  EnablePanelWidget(WidgetID(0x7E0999), kFalse, kPanel);
  // Both calls above asked to disable, so a button that is still enabled shows that neither the
  // wrong panel nor the wrong widget led to it.
  EXPECT_TRUE(button->IsEnabled());
}

TEST_F(WidgetHelpersTest, EnableADialogWidgetTakesOverThePanelReference) {
  IControlView* button = Widget(kButton);
  auto* panel = static_cast<IPanelControlData*>(Panel()->QueryInterface(kPanelControlDataIID));
  ASSERT_NE(panel, nullptr);
  EnableDialogWidget(kButton, kFalse, panel);  // the fixture fails the test for a reference left
  EXPECT_FALSE(button->IsEnabled());
  // A null panel is accepted and changes nothing: the button stays disabled from the call before,
  // although this one asks to enable it.
  EnableDialogWidget(kButton, kTrue, nullptr);
  EXPECT_FALSE(button->IsEnabled());
}

TEST_F(WidgetHelpersTest, HideAndShowThePanel) {
  HidePanel(kPanel, kTrue);
  EXPECT_FALSE(Panel()->IsVisible());
  HidePanel(kPanel, kFalse);
  EXPECT_TRUE(Panel()->IsVisible());
}

TEST_F(WidgetHelpersTest, FillFromAListAddsTheNonEmptyEntriesQuietly) {
  struct Row {
    const char* list;
    std::vector<std::string> entries;
  };
  // Empty pieces are dropped wherever they stand: "|a||b|" splits into "", "a", "", "b" and "",
  // which leaves "a" and "b". A list of only a separator gives no entries.
  const Row rows[] = {
      {"|a||b|", {"a", "b"}}, {"one|two", {"one", "two"}}, {"|", {}}, {"", {}}, {"solo|", {"solo"}},
  };
  for (const Row& row : rows) {
    { InterfacePtr<IStringListControlData> entries(QueryEntries()); entries->Clear(kFalse, kFalse); }
    // Read after the drop-down was cleared, so a difference later could only come from the fill
    // itself.
    const int32 redraws = host::ui::Invalidations(Widget(kDropDown));
    FillDropDownFromList(row.list, QueryEntries());
    EXPECT_EQ(Entries(), row.entries) << row.list;
    EXPECT_EQ(host::ui::Invalidations(Widget(kDropDown)), redraws) << row.list;
  }
}

TEST_F(WidgetHelpersTest, FillFromPairsAddsTheNamesAndReturnsEveryPiece) {
  // The pieces alternate between a value and its name, and only the names at indexes 1 and 3
  // become entries. Entry i has its name at piece 2i+1 and its value at piece 2i, so the second
  // entry, "Two", belongs to piece 2, which is "2".
  const K2Vector<PMString> pieces = FillDropDownFromPairs("1|One|2|Two", QueryEntries());
  ASSERT_EQ(pieces.size(), 4u);
  EXPECT_EQ(pieces[0], PMString("1"));
  EXPECT_EQ(pieces[3], PMString("Two"));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"One", "Two"}));
  // By now at least one redraw has been asked for, whereas filling from a plain list adds none.
  EXPECT_GT(host::ui::Invalidations(Widget(kDropDown)), 0);

  EXPECT_TRUE(FillDropDownFromPairs("", QueryEntries()).empty());
  // An empty string adds nothing and clears nothing either, so the entries of the first call
  // remain.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"One", "Two"}));
}

}  // namespace
