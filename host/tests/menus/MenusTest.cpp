// The session's action and menu managers.
#include <string>
#include <vector>

#include "CActionComponent.h"
#include "HostTest.h"
#include "IActionManager.h"
#include "IMenuManager.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "host/Journal.h"

namespace {

class MenusTest : public host::HostTest {
 protected:
  InterfacePtr<IMenuManager> Menus() { return InterfacePtr<IMenuManager>(GetExecutionContextSession(), kMenuManagerIID); }
  InterfacePtr<IActionManager> Actions() {
    return InterfacePtr<IActionManager>(GetExecutionContextSession(), kActionManagerIID);
  }
  static std::vector<std::pair<uint32, double>> Items(IMenuManager* menus, const char* menu) {
    std::vector<std::pair<uint32, double>> items;
    for (const IMenuManager::MenuItem& item : menus->GetMenuItems(PMString(menu)))
      items.push_back({item.action.Get(), item.position.GetValue()});
    return items;
  }
  static std::vector<std::string> MenuLines() {
    std::vector<std::string> lines;
    for (const host::JournalEntry& entry : host::GetJournal().OfKind(host::JournalKind::kMenu))
      lines.push_back(entry.what + " " + std::to_string(entry.id) + " " + entry.text);
    return lines;
  }
};

TEST_F(MenusTest, ItemsStayInPositionOrderAndMoveWhenAddedAgain) {
  InterfacePtr<IMenuManager> menus = Menus();
  ASSERT_TRUE(menus);
  menus->AddMenuItem(ActionID(10), PMString("Popup"), 5.0);
  menus->AddMenuItem(ActionID(11), PMString("Popup"), 2.0);
  menus->AddMenuItem(ActionID(12), PMString("Popup"), 2.0);
  menus->AddMenuItem(ActionID(13), PMString("Other"), 1.0);
  const std::vector<std::pair<uint32, double>> first = {{11, 2.0}, {12, 2.0}, {10, 5.0}};
  EXPECT_EQ(Items(menus, "Popup"), first);
  menus->AddMenuItem(ActionID(11), PMString("Popup"), 9.0);
  const std::vector<std::pair<uint32, double>> moved = {{12, 2.0}, {10, 5.0}, {11, 9.0}};
  EXPECT_EQ(Items(menus, "Popup"), moved);
  menus->RemoveMenuItem(PMString("Popup"), ActionID(10));
  menus->RemoveMenuItem(PMString("Popup"), ActionID(99));  // not there: nothing happens
  menus->RemoveMenuItem(PMString("None"), ActionID(12));
  const std::vector<std::pair<uint32, double>> left = {{12, 2.0}, {11, 9.0}};
  EXPECT_EQ(Items(menus, "Popup"), left);
  std::vector<PMString> names = menus->GetMenuNames();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], PMString("Other"));
  EXPECT_EQ(MenuLines(), (std::vector<std::string>{"add item 10 Popup", "add item 11 Popup", "add item 12 Popup",
                                                    "add item 13 Other", "add item 11 Popup", "remove item 10 Popup"}));
}

TEST_F(MenusTest, ActionsKeepNameAndComponentUntilRemoved) {
  InterfacePtr<IActionManager> actions = Actions();
  ASSERT_TRUE(actions);
  actions->AddAction(nullptr, ActionID(20), PMString("server.example"), PMString("KBSCE Other"), 128);
  EXPECT_EQ(actions->GetActionName(ActionID(20)), PMString("server.example"));
  EXPECT_EQ(actions->QueryActionComponent(ActionID(20)), nullptr);
  actions->SetActionName(PMString("Log off anna"), ActionID(20));
  EXPECT_EQ(actions->GetActionName(ActionID(20)), PMString("Log off anna"));
  actions->RemoveAction(ActionID(20));
  actions->RemoveAction(ActionID(20));
  EXPECT_TRUE(actions->GetActionName(ActionID(20)).IsEmpty());
  EXPECT_EQ(MenuLines(), (std::vector<std::string>{"add action 20 server.example", "rename action 20 Log off anna",
                                                    "remove action 20 "}));
  const std::vector<host::JournalEntry> entries = host::GetJournal().OfKind(host::JournalKind::kMenu);
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries.front().details, (std::vector<std::string>{"area KBSCE Other", "flags 128"}));
}

}  // namespace
