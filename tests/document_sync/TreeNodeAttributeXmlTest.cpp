// The attribute XML of page items chosen through the nodes of a panel tree: the node's item type
// is the kind, an image frame's node names the image item by its first child, and only image
// frames make the tree ask the server for children.
#include <gtest/gtest.h>

#include <string>

#include "document_sync/PageItemAttributeXml.h"
#include "document_sync/TreeNodeAttributeXml.h"
#include "tests/document_sync/LinkedPagesFixture.h"

namespace {

class TreeNodeAttributeXmlTest : public LinkedPagesFixture {
 protected:
  void SetUp() override {
    LinkedPagesFixture::SetUp();
    const UIDRef layer = host::SpreadLayerOf(fDoc, 0);
    fPhoto = Items()->CreateGraphicFrame(layer, PMRect(300, 50, 400, 150));
    fEmpty = Items()->CreateGraphicFrame(layer, PMRect(300, 200, 400, 300));
    const std::string file = host::WriteImageFile(FileRootPath() + "/photo.dat", host::TestImage::kNoImage);
    ASSERT_TRUE(Items()->PlaceImage(fPhoto, IDFile(PMString(file.c_str()))).IsValid());
  }
  // Loads the tree with root "r" whose children are the nodes of the reply.
  void Tree(ItemTree tree, const std::string& children, const std::string& reply) {
    Serve("r", Item("r", "Folder", children));
    Serve(children, reply);
    Model(tree)->SetRoot(PMString("r"), kFalse, kFalse, kProjectTreeKind);
    ASSERT_GT(GetNodeChildCount(PMString("r"), tree), 0);  // the root's children are loaded
  }
  static std::string Str(const PMString& text) { return text.GetUTF8String(); }

  UIDRef fPhoto, fEmpty;

  CallFailures calls;  // the failures of the tree's reads
};

TEST_F(TreeNodeAttributeXmlTest, TheNodeChoosesTheWriterAndAnImageFramesFirstChildIsItsImage) {
  Tree(ItemTree::kProjectTree, "photo|empty|bare|nullchild|title|rect|folder",
       Item("photo", "P_ImageFrame", "img-1") + "#" + Item("empty", "p_emptyimageframe", "img-2") + "#" +
           Item("bare", "P_ImageFrame") + "#" + Item("nullchild", "P_ImageFrame", "null") + "#" +
           Item("title", "P_TextFrame", "story-1") + "#" + Item("rect", "P_RECTANGLE") + "#" +
           Item("folder", "Folder", "x"));
  Serve("img-1", Item("img-1", "P_Image"));
  Serve("img-2", Item("img-2", "P_Image"));
  Serve("null", Item("null", "P_Image"));

  const std::string photo = Str(ExportSelectedItemAttrs(fPhoto, "photo", calls));
  EXPECT_EQ(photo, Str(ExportImageFrameXml(fPhoto, "img-1")));
  EXPECT_EQ(photo.rfind("<Image><attrs><attr name=", 0), 0u) << photo;
  EXPECT_NE(photo.find("<attrs itemId=\"img-1\">"), std::string::npos) << photo;
  // A frame without content: its image's attrs hold the empty image's pairs.
  const std::string empty = Str(ExportSelectedItemAttrs(fEmpty, "empty", calls));
  EXPECT_NE(empty.find("<attrs itemId=\"img-2\"><attr name=\"LowResSrc\" value=\"\" /><attr name=\"HighResSrc\" "
                       "value=\"\" /></attrs></Image>"),
            std::string::npos)
      << empty;

  struct Row {
    const char* node;
    UIDRef item;
    std::string xml;
  };
  const Row rows[] = {
      {"bare", fPhoto, ""},        // no child: no image item
      {"nullchild", fPhoto, ""},   // the server's "null" child
      {"folder", fRect, ""},       // a kind without a writer
      {"unknown", fRect, ""},      // not in the tree: no kind
      {"title", fTitle, Str(ExportTextFrameAttrs(fTitle))},
      {"rect", fRect, Str(ExportRectangleAttrs(fRect))},  // the kind in another case
  };
  for (const Row& row : rows)
    EXPECT_EQ(Str(ExportItemAttrs(row.item, row.node, ItemTree::kProjectTree, calls)), row.xml) << row.node;
  EXPECT_EQ(Str(ExportSelectedItemAttrs(fRect, "rect", calls)).rfind("<attrs><attr name=", 0), 0u);

  // Only the image frames' nodes were asked for their children.
  for (const std::string& id : AskedIds()) {
    EXPECT_NE(id, "story-1");
    EXPECT_NE(id, "x");
  }
}

TEST_F(TreeNodeAttributeXmlTest, TheKindGivenWinsAndTheGivenTreeIsAsked) {
  ShowPanel(kLibraryBrowserWidgetID);
  Tree(ItemTree::kLibraryBrowser, "lib-photo", Item("lib-photo", "P_ImageFrame", "lib-img"));
  Serve("lib-img", Item("lib-img", "P_Image"));
  // Not on the main panel's tree: the project tree knows no such node.
  EXPECT_EQ(Str(ExportSelectedItemAttrs(fPhoto, "lib-photo", calls)), "");
  EXPECT_NE(Str(ExportItemAttrs(fPhoto, "lib-photo", ItemTree::kLibraryBrowser, calls))
                .find("<attrs itemId=\"lib-img\">"),
            std::string::npos);
  // The kind given, not the node's item type, chooses the writer.
  EXPECT_EQ(Str(ExportAttrsByKind(fPhoto, "lib-photo", "P_Rectangle", ItemTree::kLibraryBrowser, calls)),
            Str(ExportRectangleAttrs(fPhoto)));
  EXPECT_EQ(Str(ExportAttrsByKind(fTitle, "lib-photo", "P_Page", ItemTree::kLibraryBrowser, calls)), "");
}

}  // namespace
