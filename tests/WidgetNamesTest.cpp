// The names of the widgets (plugin_frame/WidgetIds.def) as the host shell reads and prints them: a word of
// a script leads to its widget by name or by number, a widget prints with its name beside its
// number, and every widget and view of the plug-in's resource file has a name.
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "WidgetBaseIds.h"
#include "tools/host-shell/WidgetNames.h"

namespace {

TEST(WidgetNamesTest, AWordNamesItsWidgetByNameOrByNumber) {
  const struct {
    const char* word;
    std::optional<uint32> widget;
  } cases[] = {
      {"WorkBoxRefreshButton", 0x14977D},
      {"0x14977D", 0x14977D},
      {"0x14977d", 0x14977D},
      {"1349501", 0x14977D},  // decimal
      {"MainPanel", 0x149700},
      {"ProjectTree", 0x149709},
      {"OKButton", kOKButtonWidgetID.Get()},
      {"TreeRowExpander", kTreeRowExpanderWidgetID.Get()},
      {"0x123", 0x123},  // a number need not be a widget of the table
      {"NoSuchButton", std::nullopt},
      {"workboxrefreshbutton", std::nullopt},  // names are compared with case
      {"0x", std::nullopt},
      {"0x14977Z", std::nullopt},
      {"-1", std::nullopt},
      {"+5", std::nullopt},
      {"0x100000000", std::nullopt},  // beyond 32 bits
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(widget_names::WidgetOfWord(c.word), c.widget);
  }
  EXPECT_TRUE(widget_names::IsNameWord("NoSuchButton"));
  EXPECT_FALSE(widget_names::IsNameWord("0x14977D"));
  EXPECT_EQ(widget_names::kLogInUser, 0x149710u);
}

TEST(WidgetNamesTest, AWidgetPrintsWithItsNamesBesideItsNumber) {
  EXPECT_EQ(widget_names::Named(0x14977D), "WorkBoxRefreshButton (0x14977D)");
  EXPECT_EQ(widget_names::Named(kCancelButton_WidgetID.Get()), "CancelButton (0x2)");
  // One id serving a role in each of two dialogs has a name for each.
  EXPECT_EQ(widget_names::Named(0x1497AA), "FlowName/StartNumber (0x1497AA)");
  EXPECT_EQ(widget_names::Named(0x123), "0x123");
  EXPECT_EQ(widget_names::NamesOf(0x123), "");
  // In what the host reports, a number after "widget", "panel", "tree" or "drop-down" is a widget;
  // other numbers (an action, a dialog) stay as they are.
  const struct {
    const char* reported;
    const char* printed;
  } cases[] = {
      {"the user cannot press widget 0x149702: it is disabled",
       "the user cannot press widget LoadButton (0x149702): it is disabled"},
      {"no tree 0x149709 in panel 0x149700", "no tree ProjectTree (0x149709) in panel MainPanel (0x149700)"},
      {"the user cannot choose entry 9 of drop-down 0x149715",
       "the user cannot choose entry 9 of drop-down LanguageList (0x149715)"},
      {"action 0x149708 is disabled", "action 0x149708 is disabled"},
      {"dialog open 0x114", "dialog open 0x114"},
      {"widget 0x123 is hidden", "widget 0x123 is hidden"},
  };
  for (const auto& c : cases) EXPECT_EQ(widget_names::WithNames(c.reported), c.printed);
}

// The resource file's widgets ("<widget id=...>") and views ("<view ... widget=...>"): each has a
// name, and each name is one word that names one widget.
TEST(WidgetNamesTest, EveryWidgetAndViewOfTheResourceFileHasAName) {
  std::ifstream in(std::string(QV_SOURCE_DIR) + "/resources/folionet.resources.xml");
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  const std::string xml = text.str();
  const std::regex widget("<widget\\b[^>]*\\bid=\"([^\"]+)\"");
  const std::regex view("<view\\b[^>]*\\bwidget=\"([^\"]+)\"");
  std::set<uint32> ids;
  for (const std::regex& pattern : {widget, view})
    for (std::sregex_iterator it(xml.begin(), xml.end(), pattern), end; it != end; ++it)
      ids.insert(static_cast<uint32>(std::stoul((*it)[1].str(), nullptr, 0)));
  ASSERT_GT(ids.size(), 150u);
  for (uint32 id : ids) EXPECT_NE(widget_names::NamesOf(id), "") << std::hex << id;

  std::map<std::string, uint32> names;
  for (uint32 id : ids) {
    std::istringstream each(widget_names::NamesOf(id));
    for (std::string name; std::getline(each, name, '/');) {
      EXPECT_TRUE(std::regex_match(name, std::regex("[A-Z][A-Za-z0-9]*"))) << name;
      EXPECT_EQ(widget_names::WidgetOfWord(name), id) << name;
      EXPECT_TRUE(names.emplace(name, id).second) << name << " names two widgets";
    }
  }
}

}  // namespace
