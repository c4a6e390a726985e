// Fixture of the item-tree tests: the plug-in registered in a fresh host session, the loopback
// content server reset to its demo data, the connection options pointing at it and the demo user
// logged in. Item data strings the demo data lacks are scripted per requested id.
#pragma once

#include <string>

#include "ContentServer.h"
#include "host/UI.h"
#include "HostIds.h"
#include "IControlView.h"
#include "IPanelMgr.h"
#include "ISession.h"
#include "ITreeViewHierarchyAdapter.h"
#include "ITreeViewWidgetMgr.h"
#include "InterfacePtr.h"
#include "item_trees/IProjectTVDataModel.h"
#include "host/Faults.h"
#include "item_trees/ItemTreeModel.h"
#include "item_trees/ItemTreeModels.h"
#include "item_trees/ItemTrees.h"
#include "item_trees/PanelServerAccess.h"
#include "item_trees/ItemTrees.h"
#include "item_trees/PanelTrees.h"
#include "panels/ReviewTree.h"
#include "item_trees/ProjectTVDataNode.h"
#include "item_trees/TreeQueries.h"
#include "panels/TreeViews.h"
#include "plugin_frame/IMTFacade.h"
#include "plugin_frame/MTFacade.h"
#include "service_client/ServiceClient.h"
#include "tests/FolionetTest.h"

class ItemTreeFixture : public FolionetTest {
 protected:
  void SetUp() override {
    FolionetTest::SetUp();
    server = &qvtest::SharedContentServer("");
    server->Reset();
    SetOption("URL", server->Url());
    SetOption("Username", "demo");
    SetOption("LanguageIndex", "0");
    SetOption("ProjectFolder", FileRootPath());
    SetOption("ServerHost", "127.0.0.1");
    ASSERT_EQ(GetPanelServiceClient()->LogIn(PMString("demo-password")).value(), kTrue);
    server->Control("POST", "reset", R"({"what": ["requests", "stats"]})");
  }

  void TearDown() override {
    static_cast<void>(LogOutServiceClient(PMString(), PMString()));  // no usable URL: no call
    FolionetTest::TearDown();
  }

  static void SetOption(const char* key, const std::string& value) {
    InterfacePtr<IMTFacade> facade(QueryMTFacade());
    ASSERT_TRUE(facade);
    facade->SetValue(PMString(key), PMString(value.c_str()));
  }

  // CollectDataStringCaller for exactly this item-id text answers the reply, every time (or the
  // given number of times).
  void Serve(const std::string& itemIds, const std::string& reply, int times = -1) {
    server->Script("{\"op\": \"CollectDataStringCaller\", \"match\": {\"itemID\": " + qvtest::Json::Quote(itemIds) +
                   "}, \"times\": " + std::to_string(times) + ", \"reply\": {\"CollectDataStringCallerResult\": " +
                   qvtest::Json::Quote(reply) + "}}");
  }

  // An item data string: id, name, display name, kind, child ids, rights; other fields empty.
  static std::string Item(const std::string& id, const std::string& kind = "Folder",
                          const std::string& children = "", int rights = 48) {
    return id + ";" + id + " name;;" + kind + ";;;;" + children + ";" + std::to_string(rights) + ";;;;;;;";
  }

  // The calls the server counted for the operation since the test's log in.
  int Calls(const std::string& op = "CollectDataStringCaller") {
    const qvtest::Json operations = server->Control("GET", "stats")["operations"];
    return operations.Has(op) ? static_cast<int>(operations[op].AsNumber()) : 0;
  }

  // The item ids the server was asked for, in order, by CollectDataStringCaller.
  std::vector<std::string> AskedIds() {
    std::vector<std::string> ids;
    const qvtest::Json requests = server->Requests("CollectDataStringCaller");
    for (size_t i = 0; i < requests.size(); ++i) ids.push_back(requests[i]["values"]["itemID"].AsString());
    return ids;
  }

  static InterfacePtr<IProjectTVDataModel> Model(ItemTree tree = ItemTree::kProjectTree) {
    return InterfacePtr<IProjectTVDataModel>(QueryTreeDataModel(tree));
  }
  static InterfacePtr<IProjectTVDataModel> ReviewModel() {
    return InterfacePtr<IProjectTVDataModel>(QueryReviewTreeDataModel());
  }

  // The view of the tree in its panel; null when not found.
  static IControlView* TreeViewOf(ItemTree tree) {
    return host::ui::FindWidget(host::ui::GetPanel(PanelTreeOf(tree).panel), PanelTreeOf(tree).tree);
  }
  // While it lives, the tree's view is not found in its panel: its widget answers to another id.
  class TreeViewMissing {
   public:
    explicit TreeViewMissing(ItemTree tree) : fTree(tree), fView(TreeViewOf(tree)) {
      if (fView) host::ui::SetWidgetIDOf(fView, WidgetID(0x123456));
    }
    ~TreeViewMissing() {
      if (fView) host::ui::SetWidgetIDOf(fView, PanelTreeOf(fTree).tree);
    }
    TreeViewMissing(const TreeViewMissing&) = delete;
    TreeViewMissing& operator=(const TreeViewMissing&) = delete;
    // False when the view was not found to begin with (nothing was changed).
    bool Changed() const { return fView != nullptr; }

   private:
    ItemTree fTree;
    IControlView* fView;
  };

  // From now on the session carries no models of the item trees, as a host session without the
  // plug-in's add-in: every tree has no model to ask. The models made before stay alive with the
  // session: Held answers them.
  class ModelsMissing {
   public:
    ModelsMissing() : fModels(GetExecutionContextSession(), IID_IITEMTREEMODELS) {
      host::RemoveInterface(GetExecutionContextSession(), IID_IITEMTREEMODELS);
    }
    // False when the session had no models to begin with.
    bool Changed() const { return fModels && !FindItemTreeModel(ItemTree::kProjectTree); }
    ItemTreeModel& Held(ItemTree tree) const { return fModels->Model(tree); }

   private:
    InterfacePtr<IItemTreeModels> fModels;
  };

  static std::string Str(const PMString& text) { return text.GetUTF8String(); }

  qvtest::ContentServer* server = nullptr;
};
