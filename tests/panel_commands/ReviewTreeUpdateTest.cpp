// The review tree brought up to date after changes of a few page items: after every sequence of
// changes (made through the host's commands, so that the plug-in's observers see them as a user's
// changes) the tree equals, node for node, the tree a rebuild gives of the same document; and an
// update leaves the nodes it has no reason to touch as they were, the same objects.
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CmdUtils.h"
#include "FileUtils.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "IObserver.h"
#include "IPageItem.h"
#include "ISpread.h"
#include "ISubject.h"
#include "document_helpers/DocumentChangeBurst.h"
#include "document_helpers/PageItemTags.h"
#include "document_sync/Render.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/IMTOptions.h"
#include "item_trees/PageItemRecord.h"
#include "item_trees/TreeQueries.h"
#include "panels/RVDataModel.h"
#include "panel_commands/ReviewCommands.h"
#include "panels/ReviewTree.h"
#include "tests/panel_commands/SessionFixture.h"
#include "TestSupport.h"

namespace {

constexpr int32 kPages = 4;

class ReviewTreeUpdateTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    ShowPanel(kReviewPanelWidgetID);
    fDoc = host::NewTestDocument(PMString("Updates"), kPages, 1).document;
    ASSERT_TRUE(fDoc.IsValid());
  }
  void TearDown() override {
    fItems.clear();
    SessionFixture::TearDown();
  }

  static InterfacePtr<IPageItemUtils> Items() {
    return InterfacePtr<IPageItemUtils>(UtilsBoss::QueryUtils<IPageItemUtils>());
  }
  static RVDataModel* Model() {
    InterfacePtr<IProjectTVDataModel> model(QueryReviewTreeDataModel());
    return dynamic_cast<RVDataModel*>(model.get());  // the tree view keeps it alive
  }
  IDocument* Document() const {
    InterfacePtr<IDocument> document(fDoc, kDocumentIID);
    return document.get();
  }

  // A frame of the kind ("text", "image" or "rect") on the page (one page to a spread, centred on
  // the spread's origin), the slot-th of the page from the left.
  UIDRef Make(const std::string& name, const char* kind, int32 page, int32 slot) {
    const UIDRef layer = host::SpreadLayerOf(fDoc, page);
    const double x = -250 + 90 * slot, y = -100;
    const PMRect bounds(x, y, x + 80, y + 60);
    const std::string k = kind;
    const UIDRef item = k == "text"    ? Items()->CreateTextFrame(layer, bounds)
                        : k == "image" ? Items()->CreateGraphicFrame(layer, bounds)
                                       : Items()->CreateRectangle(layer, bounds);
    EXPECT_TRUE(item.IsValid()) << name;
    fItems[name] = item;
    return item;
  }
  // Writes the tags through the set-tag command, as the drops do.
  void Tag(const std::string& name, const std::map<std::string, std::string>& tags) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kMTSetScriptTagCmdBoss));
    ASSERT_TRUE(command);
    InterfacePtr<IMTOptions> options(command, IID_IMTOPTIONS);
    for (const auto& [key, value] : tags) options->SetValue(PMString(key.c_str()), PMString(value.c_str()));
    command->SetItemList(UIDList(fItems.at(name)));
    ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess) << name;
  }
  // Links the frame to the field of the content item (shown by its display name when given).
  void Link(const std::string& name, const char* serverId, const char* field, const char* item,
            const char* itemName = "") {
    Tag(name, {{"QuorvaneID", serverId}, {"QuorvaneFieldname", field}, {"ItemReferenceID", item},
               {"ItemReferenceDisplayName", itemName}});
  }
  void Delete(const std::string& name) {
    ASSERT_EQ(Items()->Delete(UIDList(fItems.at(name))), kSuccess) << name;
    fItems.erase(name);
  }

  // The whole model as text: every node reachable from the root, level by level, with all its
  // fields and the copies its parent lists, then the ids of every node the model holds. The root's
  // GUID reads "<root>".
  static std::string Snapshot() {
    RVDataModel* model = Model();
    if (!model) return "(no model)";
    std::string text;
    const PMString rootId = model->GetRootId();
    std::vector<PMString> level{rootId};
    while (!level.empty()) {
      std::vector<PMString> next;
      for (const PMString& id : level) {
        const ProjectTVDataNode* node = model->GetNode(id);
        if (!node) {
          text += "missing " + Str(id) + "\n";
          continue;
        }
        text += Describe(*node) + "\n";
        for (int32 i = 0; i < node->GetChildCount(); ++i) text += "  listed " + Describe(node->GetChild(i)) + "\n";
        for (const PMString& child : node->ChildIdList()) next.push_back(child);
      }
      level.swap(next);
    }
    text += "ids:";
    for (const PMString& id : model->GetNodeIdsOfKind(ItemKind::kUnknown)) text += " " + Str(id);
    if (!rootId.IsEmpty()) {
      const std::string guid = Str(rootId);
      for (size_t at = text.find(guid); at != std::string::npos; at = text.find(guid)) text.replace(at, guid.size(), "<root>");
    }
    return text;
  }
  static std::string Describe(const ProjectTVDataNode& node) {
    std::string text = Str(node.GetItemID()) + " name=" + Str(node.GetName()) + " shown=" + Str(node.GetDisplayName()) +
                       " type=" + Str(node.GetItemType()) + " icon=" + Str(node.GetIconName()) +
                       " rights=" + std::to_string(node.GetRights()) + " children=" + Str(node.GetChildIDs()) +
                       " key=" + Str(node.GetAlternateKey()) + " tip=" + Str(node.GetToolTip()) +
                       " note=" + Str(node.GetNote()) + " field=" + Str(node.GetFieldName()) +
                       " ref=" + Str(node.GetItemReferenceID()) + " refname=" + Str(node.GetItemReferenceDisplayName()) +
                       " info=" + Str(node.GetSecondaryInfo()) + " kind=" + std::to_string(node.GetTreeKind()) +
                       " refresh=" + std::to_string(node.GetNeedsRefresh()) + " parent=" + Str(node.GetParentID()) +
                       " loaded=" + std::to_string(node.GetChildCount());
    if (const auto* review = dynamic_cast<const RVDataNode*>(&node))
      text += " rendering=" + Str(review->GetRenderingID()) + " item-type=" + Str(review->GetPageItemType()) +
              " uid=" + std::to_string(review->GetPageItemRef().GetUID().Get()) + " icon-id=" + std::to_string(review->GetIconId());
    return text;
  }
  // The tree as the updates left it, against the tree a rebuild of the document gives (which
  // then stays in the model).
  void ExpectSameAsRebuild(const std::string& what) {
    const std::string updated = Snapshot();
    RefreshReviewTree(Document());
    EXPECT_EQ(updated, Snapshot()) << what;
  }

  // The groups and frames of the tree as "group: frame frame ...", to read a case's outcome.
  static std::vector<std::string> Outline() {
    std::vector<std::string> lines;
    RVDataModel* model = Model();
    const ProjectTVDataNode* root = model->GetNode(model->GetRootId());
    if (!root) return lines;
    for (const PMString& group : root->ChildIdList()) {
      std::string line = Str(group) + " (" + Str(model->GetNode(group)->GetDisplayName()) + "):";
      for (const PMString& frame : model->GetNode(group)->ChildIdList()) line += " " + Str(frame);
      lines.push_back(line);
    }
    return lines;
  }

  // Three content items over the four pages: the chair on pages 0 and 2, the lamp on page 1, the
  // vase on page 3.
  void MakeLinkedFrames() {
    Make("chair-title", "text", 0, 0);
    Make("chair-photo", "image", 2, 1);
    Make("lamp-price", "rect", 1, 0);
    Make("vase-title", "text", 3, 0);
    Make("loose", "rect", 1, 2);
    Link("chair-title", "f-chair-title", "Title", "chair", "Lounge chair");
    Link("chair-photo", "f-chair-photo", "Picture", "chair", "Chair again");
    Link("lamp-price", "f-lamp-price", "Price", "lamp");
    Link("vase-title", "f-vase-title", "Title", "vase", "Vase");
    RefreshReviewTree(Document());
  }

  UIDRef fDoc;
  std::map<std::string, UIDRef> fItems;
};

// Each sequence of changes leaves the tree a rebuild gives; the outline shows what the case did.
TEST_F(ReviewTreeUpdateTest, EverySequenceOfChangesLeavesTheTreeARebuildGives) {
  const std::string image = FileRootPath() + "/placed.png";
  host::WriteImageFile(image, host::TestImage::kPng, 8, 6);
  const struct {
    const char* what;
    std::function<void()> change;
    std::vector<std::string> outline;
    bool inPlace;  // updated under the same root, not rebuilt
  } cases[] = {
      {"a linked frame added to a page of an existing group",
       [&] {
         Make("chair-body", "text", 1, 1);
         Link("chair-body", "f-chair-body", "Body", "chair", "Chair on page 1");
       },
       {"chair (Lounge chair): f-chair-title f-chair-body f-chair-photo", "lamp (lamp): f-lamp-price",
        "vase (Vase): f-vase-title"}, true},
      {"a frame added before a group's first frame: the group is named after it and moves up",
       [&] {
         Make("vase-early", "text", 0, 2);
         Link("vase-early", "f-vase-early", "Title", "vase", "Early vase");
       },
       {"chair (Lounge chair): f-chair-title f-chair-photo", "vase (Early vase): f-vase-early f-vase-title",
        "lamp (lamp): f-lamp-price"}, true},
      {"a frame added to a new group between existing ones",
       [&] {
         Make("desk-title", "text", 2, 2);
         Link("desk-title", "f-desk-title", "Title", "desk", "Desk");
       },
       {"chair (Lounge chair): f-chair-title f-chair-photo", "lamp (lamp): f-lamp-price",
        "desk (Desk): f-desk-title", "vase (Vase): f-vase-title"}, true},
      {"a frame removed", [&] { Delete("chair-photo"); },
       {"chair (Lounge chair): f-chair-title", "lamp (lamp): f-lamp-price", "vase (Vase): f-vase-title"}, true},
      {"the first frame of a group removed: the next one names it and places it",
       [&] { Delete("chair-title"); },
       {"lamp (lamp): f-lamp-price", "chair (Chair again): f-chair-photo", "vase (Vase): f-vase-title"}, true},
      {"the last frame of a group removed", [&] { Delete("lamp-price"); },
       {"chair (Lounge chair): f-chair-title f-chair-photo", "vase (Vase): f-vase-title"}, true},
      {"a group's only frame replaced by a frame of its id on a later page: the group moves down",
       [&] {
         const DocumentChangeBurst burst;
         Delete("lamp-price");
         Make("lamp-again", "rect", 3, 2);
         Link("lamp-again", "f-lamp-price", "Price", "lamp");
       },
       {"chair (Lounge chair): f-chair-title f-chair-photo", "vase (Vase): f-vase-title", "lamp (lamp): f-lamp-price"},
       true},
      {"a frame whose reference id changes moves to another group",
       [&] { Tag("chair-photo", {{"ItemReferenceID", "vase"}}); },
       {"chair (Lounge chair): f-chair-title", "lamp (lamp): f-lamp-price", "vase (Chair again): f-chair-photo f-vase-title"}, true},
      {"a frame whose reference id changes to a new item leaves its group for a new one",
       [&] { Tag("lamp-price", {{"ItemReferenceID", "stool"}, {"ItemReferenceDisplayName", "Stool"}}); },
       {"chair (Lounge chair): f-chair-title f-chair-photo", "stool (Stool): f-lamp-price", "vase (Vase): f-vase-title"}, true},
      {"a frame unlinked (its field emptied) and a loose frame linked",
       [&] {
         Tag("vase-title", {{"QuorvaneFieldname", ""}});
         Link("loose", "f-loose", "Price", "vase", "Vase from the loose one");
       },
       {"chair (Lounge chair): f-chair-title f-chair-photo", "lamp (lamp): f-lamp-price",
        "vase (Vase from the loose one): f-loose"}, true},
      {"tags written directly on one frame show at the next refresh, made for another frame",
       [&] {
         InterfacePtr<ITagStore> tags(fItems.at("loose"), kTagStoreIID);
         ASSERT_TRUE(tags);
         tags->SetTag(PMString("QuorvaneID"), PMString("f-loose"));
         tags->SetTag(PMString("QuorvaneFieldname"), PMString("Body"));
         tags->SetTag(PMString("ItemReferenceID"), PMString("lamp"));
         host::DeliverLazyNotifications();
         EXPECT_FALSE(Model()->GetNode(PMString("f-loose")));  // no refresh of its own
         Tag("vase-title", {{"RenderingID", "r1"}});
       },
       {"chair (Lounge chair): f-chair-title f-chair-photo", "lamp (lamp): f-lamp-price f-loose",
        "vase (Vase): f-vase-title"},
       true},
      {"a frame's own fields change in place", [&] { Tag("lamp-price", {{"QuorvaneFieldname", "Cost"}, {"RenderingID", "r7"}}); },
       {"chair (Lounge chair): f-chair-title f-chair-photo", "lamp (lamp): f-lamp-price", "vase (Vase): f-vase-title"}, true},
      {"an image placed into a linked graphic frame changes its kind",
       [&] { ASSERT_TRUE(Items()->PlaceImage(fItems.at("chair-photo"), IDFile(PMString(image.c_str()))).IsValid()); },
       {"chair (Lounge chair): f-chair-title f-chair-photo", "lamp (lamp): f-lamp-price", "vase (Vase): f-vase-title"}, true},
      {"two frames grouped on a page",
       [&] {
         Make("lamp-body", "text", 1, 1);
         Link("lamp-body", "f-lamp-body", "Body", "lamp", "Lamp body");
         UIDList pair(fItems.at("lamp-price"));
         pair.Append(fItems.at("lamp-body"));
         ASSERT_TRUE(Items()->Group(pair).IsValid());
       },
       {"chair (Lounge chair): f-chair-title f-chair-photo", "lamp (lamp): f-lamp-price f-lamp-body",
        "vase (Vase): f-vase-title"}, true},
      {"a second frame of a server id, then the first one removed",
       [&] {
         Make("twin", "text", 3, 1);
         Link("twin", "f-chair-title", "Title", "vase");
         Delete("chair-title");
       },
       {"lamp (lamp): f-lamp-price", "chair (Chair again): f-chair-photo", "vase (Vase): f-vase-title f-chair-title"}, false},
      {"a burst of several changes, refreshed once at its end",
       [&] {
         const DocumentChangeBurst burst;
         Delete("lamp-price");
         Make("desk-title", "text", 0, 2);
         Link("desk-title", "f-desk-title", "Title", "desk", "Desk");
         Tag("vase-title", {{"ItemReferenceID", "chair"}});
         Make("chair-late", "rect", 3, 2);
         Link("chair-late", "f-chair-late", "Price", "chair");
         Delete("chair-photo");
       },
       {"chair (Lounge chair): f-chair-title f-vase-title f-chair-late", "desk (Desk): f-desk-title"}, true},
      {"every linked frame removed empties the tree",
       [&] {
         const DocumentChangeBurst burst;
         for (const char* name : {"chair-title", "chair-photo", "lamp-price", "vase-title"}) Delete(name);
       },
       {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MakeLinkedFrames();
    const PMString root = Model()->GetRootId();
    c.change();
    EXPECT_EQ(Outline(), c.outline);
    EXPECT_EQ(Model()->GetRootId() == root, c.inPlace);
    ExpectSameAsRebuild(c.what);
    // A fresh document for the next case.
    InterfacePtr<IDocumentUtils> docs(UtilsBoss::QueryUtils<IDocumentUtils>());
    ASSERT_EQ(docs->CloseDocument(fDoc), kSuccess);
    fItems.clear();
    fDoc = host::NewTestDocument(PMString("Updates"), kPages, 1).document;
  }
}

// One changed frame: its node is made again; the root, the other groups and their frames stay the
// same objects, and the tree is the rebuilt one.
TEST_F(ReviewTreeUpdateTest, AnUpdateTouchesOnlyTheChangedFramesNodes) {
  MakeLinkedFrames();
  RVDataModel* model = Model();
  ASSERT_TRUE(model);
  const PMString root = model->GetRootId();
  std::map<std::string, const ProjectTVDataNode*> before;
  for (const PMString& id : model->GetNodeIdsOfKind(ItemKind::kUnknown)) before[Str(id)] = model->GetNode(id);
  ASSERT_EQ(before.size(), 8u);  // the root, three groups and four frames

  Tag("lamp-price", {{"QuorvaneFieldname", "Cost"}});
  EXPECT_EQ(model->GetRootId(), root);
  for (const auto& [id, node] : before) {
    if (id == "f-lamp-price") {
      EXPECT_NE(model->GetNode(PMString(id.c_str())), node);
      EXPECT_EQ(Str(model->GetNode(PMString(id.c_str()))->GetDisplayName()), "Cost");
    } else {
      EXPECT_EQ(model->GetNode(PMString(id.c_str())), node) << id;
    }
  }

  // A frame added to the chair: the chair's group is the same node, listing one more frame.
  const ProjectTVDataNode* chair = model->GetNode(PMString("chair"));
  Make("chair-body", "text", 3, 1);
  Link("chair-body", "f-chair-body", "Body", "chair");
  EXPECT_EQ(model->GetRootId(), root);
  EXPECT_EQ(model->GetNode(PMString("chair")), chair);
  EXPECT_EQ(model->GetNode(PMString("vase")), before["vase"]);
  EXPECT_EQ(model->GetNode(PMString("f-vase-title")), before["f-vase-title"]);
  EXPECT_EQ(Str(chair->GetChildIDs()), "f-chair-title|f-chair-photo|f-chair-body|");
  ExpectSameAsRebuild("one frame changed, one added");
  // The rebuild makes every node again, under a new root.
  EXPECT_NE(model->GetRootId(), root);
}

// A page render builds its frames in one burst: once it is over, the tree shows the page's new
// frames in place of its old one, as a rebuild gives it.
TEST_F(ReviewTreeUpdateTest, APageRenderLeavesTheTreeARebuildGives) {
  MakeLinkedFrames();
  RVDataModel* model = Model();
  ASSERT_TRUE(model);
  InterfacePtr<IPageList> pages(fDoc, kPageListIID);
  ASSERT_TRUE(pages);
  SetPageItemTag(UIDRef(fDoc.GetDataBase(), pages->GetNthPageUID(1)), PMString("QuorvaneID"), PMString("page-lamp"));
  const std::string path = FileRootPath() + "/page-lamp.xml";
  std::ofstream(path, std::ios::binary)
      << R"(<Pages><Page Number="2" QuorvaneID="page-lamp">)"
         R"(<TextFrame Z-Index="0" X="20" Y="20" Width="80" Height="30" QuorvaneID="f-lamp-name" )"
         R"(QuorvaneFieldname="Name" ItemReferenceID="lamp"/>)"
         R"(<TextFrame Z-Index="1" X="20" Y="60" Width="80" Height="30" QuorvaneID="f-lamp-price" )"
         R"(QuorvaneFieldname="Price" ItemReferenceID="lamp"/>)"
         R"(</Page></Pages>)";
  ASSERT_TRUE(RenderPageFromFile(fDoc, PMString("page-lamp"), PMString(path.c_str())));
  EXPECT_EQ(Str(model->GetNode(PMString("lamp"))->GetChildIDs()), "f-lamp-name|f-lamp-price|");
  ExpectSameAsRebuild("a page rendered");
}

// What the observers cannot name is rebuilt for: a document the tree does not show, the tree
// emptied by hand, and changes made while the document's observer was detached (the frame update
// detaches it), after which also the statuses the update set are gone as a rebuild drops them.
TEST_F(ReviewTreeUpdateTest, ChangesTheObserversCannotNameRebuildTheTree) {
  MakeLinkedFrames();
  RVDataModel* model = Model();
  ASSERT_TRUE(model);
  EXPECT_EQ(model->GetDocumentRef(), fDoc);

  // A status set by the frame update, with the document's observer away meanwhile.
  InterfacePtr<IObserver> observer(fDoc, IID_IMTDOCUMENTOBSERVER);
  ASSERT_TRUE(observer);
  observer->AutoDetach();
  SetReviewNodeStatus(model->FindReviewNode(PMString("f-lamp-price")), nullptr, kFalse);
  EXPECT_EQ(model->FindReviewNode(PMString("f-lamp-price"))->GetIconId(), 342);
  // Tags written while nobody watches, seen by no observer.
  Make("desk-title", "text", 2, 2);
  observer->AutoAttach();
  PMString root = model->GetRootId();
  Link("vase-title", "f-vase-title", "Body", "vase");
  EXPECT_NE(model->GetRootId(), root);  // rebuilt
  EXPECT_EQ(model->FindReviewNode(PMString("f-lamp-price"))->GetIconId(), 310);
  ExpectSameAsRebuild("after the observer was away");

  // Emptied by hand: the next change rebuilds it from the document.
  model->Clear();
  EXPECT_FALSE(model->GetDocumentRef().IsValid());
  Tag("vase-title", {{"QuorvaneFieldname", "Title"}});
  EXPECT_EQ(Outline(), (std::vector<std::string>{"chair (Lounge chair): f-chair-title f-chair-photo",
                                                 "lamp (lamp): f-lamp-price", "vase (vase): f-vase-title"}));

  // Built from another document: the first change of this one rebuilds it.
  const UIDRef other = host::NewTestDocument(PMString("Other"), 1, 1).document;
  RefreshReviewTree(nullptr);
  model->Update(nullptr, {});
  EXPECT_TRUE(model->IsEmpty());
  InterfacePtr<IDocument> otherDocument(other, kDocumentIID);
  RefreshReviewTree(otherDocument.get());
  EXPECT_EQ(model->GetDocumentRef(), other);
  model->Update(Document(), {fItems.at("lamp-price").GetUID()});
  EXPECT_EQ(model->GetDocumentRef(), fDoc);
  ExpectSameAsRebuild("after another document");
}

// After a change no note names, the changes noted until the next update are not needed: that
// update rebuilds whatever they were. The update ends the state: the changes after it are noted
// again and update only their frames' nodes, also when an unknown change came inside a burst.
TEST_F(ReviewTreeUpdateTest, AfterAnUnknownChangeOneUpdateRebuildsThenChangesAreNotedAgain) {
  MakeLinkedFrames();
  RVDataModel* model = Model();
  ASSERT_TRUE(model);
  EXPECT_FALSE(ReviewTreeRebuildsNext());

  NoteReviewTreeUnknownChange();
  EXPECT_TRUE(ReviewTreeRebuildsNext());
  PMString root = model->GetRootId();
  Tag("lamp-price", {{"QuorvaneFieldname", "Cost"}});
  EXPECT_NE(model->GetRootId(), root);  // rebuilt
  EXPECT_FALSE(ReviewTreeRebuildsNext());
  EXPECT_EQ(Str(model->GetNode(PMString("f-lamp-price"))->GetDisplayName()), "Cost");

  // Noted again: one frame's node is made again, the others stay.
  root = model->GetRootId();
  const ProjectTVDataNode* vase = model->GetNode(PMString("f-vase-title"));
  Tag("chair-title", {{"QuorvaneFieldname", "Name"}});
  EXPECT_EQ(model->GetRootId(), root);
  EXPECT_EQ(model->GetNode(PMString("f-vase-title")), vase);
  EXPECT_EQ(Str(model->GetNode(PMString("f-chair-title"))->GetDisplayName()), "Name");
  ExpectSameAsRebuild("after an unknown change and one noted");

  // In a burst: a noted change, an unknown one, more changes; the burst's end rebuilds once, with
  // all of them.
  root = model->GetRootId();
  {
    const DocumentChangeBurst burst;
    Tag("vase-title", {{"QuorvaneFieldname", "Heading"}});
    NoteReviewTreeUnknownChange();
    Tag("lamp-price", {{"QuorvaneFieldname", "Amount"}});
    Make("lamp-body", "text", 1, 1);
    Link("lamp-body", "f-lamp-body", "Body", "lamp");
    EXPECT_TRUE(ReviewTreeRebuildsNext());
    EXPECT_EQ(model->GetRootId(), root);  // not yet
  }
  EXPECT_NE(model->GetRootId(), root);
  EXPECT_FALSE(ReviewTreeRebuildsNext());
  EXPECT_EQ(Outline(), (std::vector<std::string>{"chair (Lounge chair): f-chair-title f-chair-photo",
                                                 "lamp (lamp): f-lamp-price f-lamp-body", "vase (Vase): f-vase-title"}));
  root = model->GetRootId();
  Tag("lamp-body", {{"QuorvaneFieldname", "Text"}});
  EXPECT_EQ(model->GetRootId(), root);
  ExpectSameAsRebuild("after a burst with an unknown change");
}

}  // namespace
