// The session's action and menu managers.
#include <string>
#include <vector>

#include "CActionComponent.h"
#include "HostTest.h"
#include "IActionManager.h"
#include "IMenuManager.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "host/Failures.h"
#include "host/Journal.h"
#include "host/Menus.h"
#include "host/ObjectModel.h"
#include "host/PlugInResources.h"
#include "host/Session.h"
#include "host/StringTable.h"

namespace {

// Drives the session's menu and action managers through their interfaces and checks both what they
// answer and what they write to the journal. The plain tests add, move, rename and remove entries
// directly. The derived fixture further down first registers a recording action component and a
// small set of plug-in resources, so its tests can follow a chosen menu item through to the
// component that runs it. Several tests also compare the count of held references before and after
// a step, to show who keeps a component alive.
class MenusTest : public host::HostTest {
 protected:
  InterfacePtr<IMenuManager> Menus() { return InterfacePtr<IMenuManager>(GetExecutionContextSession(), kMenuManagerIID); }
  InterfacePtr<IActionManager> Actions() {
    return InterfacePtr<IActionManager>(GetExecutionContextSession(), kActionManagerIID);
  }
  // Reduces a menu to pairs of action id and position in the order the manager returns them, so
  // one comparison checks content and order together.
  static std::vector<std::pair<uint32, double>> Items(IMenuManager* menus, const char* menu) {
    std::vector<std::pair<uint32, double>> items;
    for (const IMenuManager::MenuItem& item : menus->GetMenuItems(PMString(menu)))
      items.push_back({item.action.Get(), item.position.GetValue()});
    return items;
  }
  // Joins each menu entry of the journal as "what id text". An entry with an empty text therefore
  // ends in a space, as in "remove action 20 ".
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
  // Added as 5, 2, 2 and expected as 11, 12, 10: positions sort ascending, and items at the same
  // position keep the order in which they were added.
  menus->AddMenuItem(ActionID(10), PMString("Popup"), 5.0);
  menus->AddMenuItem(ActionID(11), PMString("Popup"), 2.0);
  menus->AddMenuItem(ActionID(12), PMString("Popup"), 2.0);
  menus->AddMenuItem(ActionID(13), PMString("Other"), 1.0);
  const std::vector<std::pair<uint32, double>> first = {{11, 2.0}, {12, 2.0}, {10, 5.0}};
  EXPECT_EQ(Items(menus, "Popup"), first);
  // Adding an action to a menu that already holds it moves the item: 11 goes from 2.0 to 9.0 and
  // is listed once, now last.
  menus->AddMenuItem(ActionID(11), PMString("Popup"), 9.0);
  const std::vector<std::pair<uint32, double>> moved = {{12, 2.0}, {10, 5.0}, {11, 9.0}};
  EXPECT_EQ(Items(menus, "Popup"), moved);
  menus->RemoveMenuItem(PMString("Popup"), ActionID(10));
  menus->RemoveMenuItem(PMString("Popup"), ActionID(99));  // not there: nothing happens
  menus->RemoveMenuItem(PMString("None"), ActionID(12));
  const std::vector<std::pair<uint32, double>> left = {{12, 2.0}, {11, 9.0}};
  EXPECT_EQ(Items(menus, "Popup"), left);
  // Two names only: the removal from "None" above must not bring a menu of that name into being.
  // "Other" comes first although "Popup" was added to first.
  std::vector<PMString> names = menus->GetMenuNames();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], PMString("Other"));
  // Moving item 11 is recorded as a second "add item", while the two removals that found nothing
  // leave no line.
  EXPECT_EQ(MenuLines(), (std::vector<std::string>{"add item 10 Popup", "add item 11 Popup", "add item 12 Popup",
                                                    "add item 13 Other", "add item 11 Popup", "remove item 10 Popup"}));
}

TEST_F(MenusTest, ActionsKeepNameAndComponentUntilRemoved) {
  InterfacePtr<IActionManager> actions = Actions();
  ASSERT_TRUE(actions);
  // An action may be registered without a component; its name is kept and the query for its
  // component gives null.
  actions->AddAction(nullptr, ActionID(20), PMString("server.example"), PMString("KBSCE Other"), 128);
  EXPECT_EQ(actions->GetActionName(ActionID(20)), PMString("server.example"));
  EXPECT_EQ(actions->QueryActionComponent(ActionID(20)), nullptr);
  actions->SetActionName(PMString("Log off anna"), ActionID(20));
  EXPECT_EQ(actions->GetActionName(ActionID(20)), PMString("Log off anna"));
  // The second removal is tolerated and leaves no trace, so the journal below holds a single
  // "remove action" line.
  actions->RemoveAction(ActionID(20));
  actions->RemoveAction(ActionID(20));
  EXPECT_TRUE(actions->GetActionName(ActionID(20)).IsEmpty());
  EXPECT_EQ(MenuLines(), (std::vector<std::string>{"add action 20 server.example", "rename action 20 Log off anna",
                                                    "remove action 20 "}));
  const std::vector<host::JournalEntry> entries = host::GetJournal().OfKind(host::JournalKind::kMenu);
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries.front().details, (std::vector<std::string>{"area KBSCE Other", "flags 128"}));
}

// The action component of the tests' actions on the utility boss: records what it runs and
// disables action 31.
class RecordingComponent : public CActionComponent {
 public:
  using CActionComponent::CActionComponent;
  void DoAction(ActionID action) override { Runs().push_back(action.Get()); }
  void UpdateActionStates(ActionStateList* states) override {
    for (ActionState& state : *states)
      if (state.action == ActionID(31)) state.state = 0;
  }
  // The list is static because the object model creates the component and the tests hold no
  // instance of their own to ask. It outlives a single test, so SetUp has to clear it.
  static std::vector<uint32>& Runs() {
    static std::vector<uint32> runs;
    return runs;
  }
};

// Starts each test with three registered actions, 30 to 32, whose component is found through the
// utility boss. Only 30 and 31 are menu items, which leaves 32 as the case of an action without a
// menu.
class ResourceMenusTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    RecordingComponent::Runs().clear();
    host::ObjectModel& model = *host::CurrentObjectModel();
    // The implementation is registered under an id, and the next line binds the action component
    // interface of the utility boss to that same id; the actions below reach the component by this
    // pair.
    ASSERT_TRUE(host::RegisterHostImpl<RecordingComponent>(model, ImplementationID(0x7F00)));
    model.AddInterfaces(kUtilsBoss, {{kActionComponentIID, ImplementationID(0x7F00)}});
    // Only this key gets a translation, so action 30 has a visible text that differs from its
    // registered name.
    host::SetTranslation(PMString("kThirty"), PMString("Thirty"));
    host::PlugInResources resources;
    resources.actions = {{ActionID(30), kUtilsBoss, "kThirty", "KBSCE Other", 0},
                         {ActionID(31), kUtilsBoss, "kThirtyOne", "KBSCE Other", 0},
                         {ActionID(32), kUtilsBoss, "kThirtyTwo", "KBSCE Other", 0}};
    // Listed against their positions on purpose: a test expects 30 at 1.0 before 31 at 2.0.
    resources.menuItems = {{"Popup", ActionID(31), 2.0}, {"Popup", ActionID(30), 1.0}};
    const int32 before = host::HeldReferences();
    host::RegisterResourceMenus(resources);
    // The actions name their component's class: registering them holds no reference.
    EXPECT_EQ(host::HeldReferences(), before);
  }
  // The failures reported since the last call.
  static std::vector<std::string> Failures() { return host::TakeFailures(); }
};

TEST_F(ResourceMenusTest, AChosenItemRunsItsActionThroughTheComponentOfItsClass) {
  InterfacePtr<IActionManager> actions = Actions();
  EXPECT_EQ(Items(Menus(), "Popup"), (std::vector<std::pair<uint32, double>>{{30, 1.0}, {31, 2.0}}));
  EXPECT_EQ(actions->GetActionName(ActionID(30)), PMString("kThirty"));
  // The resource gave only a class for action 30, so the query has to find the component through
  // that class. It must be the very object the utility boss hands out.
  InterfacePtr<IActionComponent> component(actions->QueryActionComponent(ActionID(30)));
  InterfacePtr<IActionComponent> utility(UtilsBoss::QueryUtils<IActionComponent>());
  EXPECT_TRUE(component && component == utility);

  EXPECT_TRUE(host::ChooseMenuAction(ActionID(30)));
  EXPECT_EQ(RecordingComponent::Runs(), std::vector<uint32>{30});
  // Chosen by the text the user reads or by the id.
  EXPECT_EQ(host::FindMenuAction("Thirty"), ActionID(30));
  // An id is accepted in hexadecimal or decimal: 0x1E is 30.
  EXPECT_EQ(host::FindMenuAction("0x1E"), ActionID(30));
  EXPECT_EQ(host::FindMenuAction("31"), ActionID(31));
  EXPECT_EQ(host::FindMenuAction("32"), kInvalidActionID);  // registered, but no menu item
  // The untranslated key is not what the user reads, so it finds nothing, although the action is
  // registered under it.
  EXPECT_EQ(host::FindMenuAction("kThirty"), kInvalidActionID);
  EXPECT_EQ(host::FindMenuAction(""), kInvalidActionID);
  const std::vector<std::string> lines = MenuLines();
  ASSERT_FALSE(lines.empty());
  // The journal records the registered name, not the translated "Thirty".
  EXPECT_EQ(lines.back(), "choose action 30 kThirty");
}

TEST_F(ResourceMenusTest, DisabledItemsAndItemsOfNoMenuAreRefusedButAShortcutStillRunsThem) {
  InterfacePtr<IActionManager> actions = Actions();
  // The component disables 31; the host's own state disables 30.
  EXPECT_FALSE(actions->IsActionEnabled(ActionID(31)));
  EXPECT_TRUE(actions->IsActionEnabled(ActionID(30)));
  // The component leaves the state of 30 alone, so this switch alone decides it, until it is
  // enabled again at the end of the test.
  actions->EnableAction(ActionID(30), kFalse);
  EXPECT_FALSE(actions->IsActionEnabled(ActionID(30)));
  EXPECT_FALSE(actions->IsActionEnabled(ActionID(99)));  // not registered
  // The failure text gives the id in hexadecimal: 30 is 0x1E, 31 is 0x1F, 32 is 0x20 and 99 is
  // 0x63. The unregistered 99 is refused for the same reason as 32, having no menu item.
  const struct {
    uint32 action;
    const char* failure;
  } refused[] = {{30, "action 0x1E is disabled"}, {31, "action 0x1F is disabled"},
                 {32, "action 0x20 is no item of a menu"}, {99, "action 0x63 is no item of a menu"}};
  for (const auto& row : refused) {
    EXPECT_FALSE(host::ChooseMenuAction(ActionID(row.action))) << row.action;
    // Taking the failures also empties the list, so each row sees just its own message.
    EXPECT_EQ(Failures(), std::vector<std::string>{row.failure});
  }
  EXPECT_TRUE(RecordingComponent::Runs().empty());
  // Performing an action directly passes over the disabled state that stopped the menu choice; it
  // fails only for 99, which is not registered.
  EXPECT_TRUE(actions->PerformAction(ActionID(31)));
  EXPECT_FALSE(actions->PerformAction(ActionID(99)));
  EXPECT_EQ(RecordingComponent::Runs(), std::vector<uint32>{31});
  actions->EnableAction(ActionID(30), kTrue);
  EXPECT_TRUE(host::ChooseMenuAction(ActionID(30)));
}

TEST_F(ResourceMenusTest, CheckMarksAndRemovingAndAddingAgain) {
  InterfacePtr<IActionManager> actions = Actions();
  InterfacePtr<IMenuManager> menus = Menus();
  EXPECT_FALSE(actions->IsActionChecked(ActionID(30)));
  actions->CheckAction(ActionID(30), kTrue);
  actions->CheckAction(ActionID(30), kTrue);  // no change, no entry
  EXPECT_TRUE(actions->IsActionChecked(ActionID(30)));
  actions->CheckAction(ActionID(99), kTrue);  // not registered: nothing
  EXPECT_FALSE(actions->IsActionChecked(ActionID(99)));
  actions->CheckAction(ActionID(30), kFalse);
  EXPECT_FALSE(actions->IsActionChecked(ActionID(30)));

  // Removing an action never registered, or twice, is tolerated and not recorded.
  host::GetJournal().Clear();
  actions->RemoveAction(ActionID(99));
  menus->RemoveMenuItem(PMString("Popup"), ActionID(30));
  actions->RemoveAction(ActionID(30));
  actions->RemoveAction(ActionID(30));
  EXPECT_EQ(MenuLines(), (std::vector<std::string>{"remove item 30 Popup", "remove action 30 "}));
  // With item and action both gone, the choice is refused and reports exactly one failure.
  EXPECT_FALSE(host::ChooseMenuAction(ActionID(30)));
  EXPECT_EQ(Failures().size(), 1u);

  // Added again with the component asked for by the plug-in: the action manager holds a
  // reference while the action is registered, and lets it go when the action is removed.
  const int32 before = host::HeldReferences();
  {
    InterfacePtr<IActionComponent> component(UtilsBoss::QueryUtils<IActionComponent>());
    actions->AddAction(component, ActionID(30), PMString("kThirty"), PMString("KBSCE Other"), 0);
  }
  // The test's own pointer went out of scope above, so the one extra reference can only be the
  // manager's.
  EXPECT_EQ(host::HeldReferences(), before + 1);
  menus->AddMenuItem(ActionID(30), PMString("Popup"), 3.0);
  // The action runs again through the component passed in, and this is the first run the list
  // records in this test.
  EXPECT_TRUE(host::ChooseMenuAction(ActionID(30)));
  EXPECT_EQ(RecordingComponent::Runs(), std::vector<uint32>{30});
  actions->RemoveAction(ActionID(30));
  EXPECT_EQ(host::HeldReferences(), before);
}

// A component still registered when the session ends goes before the session's objects do.
TEST_F(ResourceMenusTest, AComponentHeldAtTheEndOfTheSessionIsLetGo) {
  // The inner scope drops the test's own pointer before the count is taken, leaving only the
  // reference held for the registration of action 40.
  InterfacePtr<IActionManager> actions = Actions();
  const int32 before = host::HeldReferences();
  {
    InterfacePtr<IActionComponent> component(UtilsBoss::QueryUtils<IActionComponent>());
    actions->AddAction(component, ActionID(40), PMString("k40"), PMString("KBSCE Other"), 0);
  }
  EXPECT_EQ(host::HeldReferences(), before + 1);
  host::ReleaseMenuActions();  // what the end of the session does first
  EXPECT_EQ(host::HeldReferences(), before);
  // Releasing also ends the registration: the name of action 40 is empty afterwards.
  EXPECT_EQ(actions->GetActionName(ActionID(40)), PMString());
}

}  // namespace
