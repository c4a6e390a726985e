// Tree nodes keep deep copies of their children; node ids name items without regard to case.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "IPMStream.h"
#include "item_trees/ProjectTVDataNode.h"

namespace {

// A node id of another tree (the settings dialog's host list has one like it).
class OtherNodeID : public NodeIDClass {
 public:
  // Differs from the 0x149703 that project tree ids report. Compare below answers 0 for every id,
  // so the type is what tells this id apart.
  NodeType GetNodeType() const override { return 0x14970E; }
  int32 Compare(const NodeIDClass*) const override { return 0; }
  NodeIDClass* Clone() const override { return new OtherNodeID; }
  void Read(IPMStream*) override {}
  void Write(IPMStream*) const override {}
};

ProjectTVDataNode Node(const char* id) {
  ProjectTVDataNode node;
  node.SetItemID(PMString(id));
  return node;
}

// Reads the child nodes held by the node, in order, and not the id text that GetChildIDs answers.
std::vector<std::string> ChildIds(const ProjectTVDataNode& node) {
  std::vector<std::string> ids;
  for (int32 i = 0; i < node.GetChildCount(); ++i) ids.push_back(node.GetChild(i).GetItemID().GetUTF8String());
  return ids;
}

// Turns the ids into std::string, so that the lists compare byte by byte, with case.
std::vector<std::string> Strings(const std::vector<PMString>& texts) {
  std::vector<std::string> result;
  for (const PMString& text : texts) result.push_back(text.GetUTF8String());
  return result;
}

// The list is split from the child id text, and the index is looked up among the child nodes. Both
// are read between the changes, so that a result kept from an earlier state would show.
TEST(ProjectTVDataNode, TheChildIdListAndTheChildIndexFollowEveryChange) {
  ProjectTVDataNode node = Node("p");
  EXPECT_TRUE(node.ChildIdList().empty());
  node.SetChildIDs(PMString("a|b|"));
  EXPECT_EQ(Strings(node.ChildIdList()), (std::vector<std::string>{"a", "b"}));
  node.AppendChildID(PMString("c|"));
  EXPECT_EQ(Strings(node.ChildIdList()), (std::vector<std::string>{"a", "b", "c"}));
  node.SetChildIDs(PMString("x||y"));  // an empty id between two separators stays
  EXPECT_EQ(Strings(node.ChildIdList()), (std::vector<std::string>{"x", "", "y"}));
  // The list of "x||y" was read just before and no setter is called here, so the node has to
  // notice by itself that the text went from four characters to two.
  node.fChildIDs = PMString("q|");  // written directly, of another length
  EXPECT_EQ(Strings(node.ChildIdList()), (std::vector<std::string>{"q"}));
  ProjectTVDataNode copy = Node("o");
  copy.SetChildIDs(PMString("m|n|"));
  // Splits the copy's own text first, so that CopyFrom has an older list to replace.
  EXPECT_EQ(copy.ChildIdList().size(), 2u);
  copy.CopyFrom(node);
  EXPECT_EQ(Strings(copy.ChildIdList()), (std::vector<std::string>{"q"}));

  node.AddChild(Node("a"));
  node.AddChild(Node("b"));
  node.AddChild(Node("a"));
  EXPECT_EQ(node.ChildIndexOf(PMString("a")), 0);  // the first of an id
  EXPECT_EQ(node.ChildIndexOf(PMString("b")), 1);
  EXPECT_EQ(node.ChildIndexOf(PMString("z")), -1);
  // Takes the first "a" out of a, b, a and leaves b, a: "b" moves down to 0 and the second "a",
  // hidden until now behind the first, is found at 1.
  node.RemoveChild(Node("a"));
  EXPECT_EQ(node.ChildIndexOf(PMString("b")), 0);
  EXPECT_EQ(node.ChildIndexOf(PMString("a")), 1);
  node.AddChild(Node("z"));
  EXPECT_EQ(node.ChildIndexOf(PMString("z")), 2);
  node.ClearChildren();
  EXPECT_EQ(node.ChildIndexOf(PMString("b")), -1);
  copy.CopyFrom(Node("c"));
  EXPECT_EQ(copy.ChildIndexOf(PMString("a")), -1);
}

// Ids entered and taken out in place leave the text and the split list that splitting the new text
// gives; a list in another form is written each id followed by "|" first.
TEST(ProjectTVDataNode, ChildIdsEnteredAndTakenOutInPlaceMatchTheSplitText) {
  // The index counts ids in the split list, empty ones included, and the id is unused for a
  // removal. Inserting at 2 in "x||y" first ends the text as "x||y|", then puts n before y:
  // "x||n|y|". A removal does not add the closing separator: "a|bb" without its first id is "bb".
  const struct {
    const char* ids;
    bool insert;
    int32 index;
    const char* id;
    const char* text;
  } cases[] = {
      {"", true, 0, "a", "a|"},
      {"a|b|", true, 0, "x", "x|a|b|"},
      {"a|b|", true, 1, "x", "a|x|b|"},
      {"a|b|", true, 2, "x", "a|b|x|"},
      {"a|b", true, 2, "x", "a|b|x|"},     // unended: written in the usual form first
      {"x||y", true, 2, "n", "x||n|y|"},   // an empty id keeps its place
      {"a|b|c|", false, 0, "", "b|c|"},
      {"a|b|c|", false, 1, "", "a|c|"},
      {"a|b|c|", false, 2, "", "a|b|"},
      {"a|bb", false, 1, "", "a"},         // the unended last id
      {"a|bb", false, 0, "", "bb"},
      {"solo", false, 0, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.ids) + (c.insert ? " + " : " - ") + std::to_string(c.index));
    ProjectTVDataNode node = Node("p");
    node.SetChildIDs(PMString(c.ids));
    node.ChildIdList();  // split before the change
    if (c.insert)
      node.InsertChildIdAt(c.index, PMString(c.id));
    else
      node.RemoveChildIdAt(c.index);
    EXPECT_EQ(node.GetChildIDs().GetUTF8String(), c.text);
    // A fresh node given the expected text splits it from scratch, which is the reference for the
    // list that was changed in place.
    ProjectTVDataNode split = Node("q");
    split.SetChildIDs(PMString(c.text));
    EXPECT_EQ(Strings(node.ChildIdList()), Strings(split.ChildIdList()));
  }

  // The children copies at an index, with the index of ids following.
  ProjectTVDataNode node = Node("p");
  node.AddChild(Node("a"));
  node.AddChild(Node("c"));
  node.InsertChild(1, Node("b"));
  // An index equal to the number of children, here 3, appends.
  node.InsertChild(3, Node("d"));
  EXPECT_EQ(ChildIds(node), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(node.ChildIndexOf(PMString("c")), 2);
  // The index has to drop "c" as well as learn "z"; otherwise "c" would still be found at 2.
  node.ReplaceChild(2, Node("z"));
  EXPECT_EQ(node.ChildIndexOf(PMString("z")), 2);
  EXPECT_EQ(node.ChildIndexOf(PMString("c")), -1);
  // The children after the removed one move down by one, so "d" goes from 3 to 2.
  node.RemoveChildAt(0);
  EXPECT_EQ(ChildIds(node), (std::vector<std::string>{"b", "z", "d"}));
  EXPECT_EQ(node.ChildIndexOf(PMString("d")), 2);
  node.ReplaceChild(0, node.GetChild(0));  // itself: nothing changes
  EXPECT_EQ(ChildIds(node), (std::vector<std::string>{"b", "z", "d"}));
}

TEST(ProjectTVDataNode, ACopyOwnsCopiesOfTheChildrenAndTheirChildren) {
  ProjectTVDataNode source = Node("p");
  source.SetRights(48);
  source.SetTreeKind(kWorkBoxTreeKind);
  source.SetNeedsRefresh(kTrue);
  ProjectTVDataNode withGrandchild = Node("b");
  // The grandchild goes in before its parent is added to source, because AddChild stores a copy
  // that later changes to withGrandchild would not reach.
  withGrandchild.AddChild(Node("g"));
  source.AddChild(Node("a"));
  source.AddChild(withGrandchild);
  source.AddChild(Node("c"));

  // Held by pointer so that the copy can be destroyed while the source lives on.
  auto copy = std::make_unique<ProjectTVDataNode>(source);
  EXPECT_EQ(ChildIds(*copy), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(ChildIds(copy->GetChild(1)), std::vector<std::string>{"g"});
  EXPECT_EQ(copy->GetRights(), 48);
  EXPECT_EQ(copy->GetTreeKind(), kWorkBoxTreeKind);
  EXPECT_EQ(copy->GetNeedsRefresh(), kTrue);
  // If the two shared children, destroying the copy would take them from the source, which the
  // next checks read again.
  copy.reset();
  EXPECT_EQ(ChildIds(source), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(ChildIds(source.GetChild(1)), std::vector<std::string>{"g"});

  // Copying from one of its own children replaces the node by that child.
  source.CopyFrom(source.GetChild(1));
  EXPECT_EQ(source.GetItemID(), PMString("b"));
  // The former children a, b and c are gone, and "g" came along with "b".
  EXPECT_EQ(ChildIds(source), std::vector<std::string>{"g"});
}

TEST(ProjectTVDataNode, TheKindFollowsTheItemTypeAndIsCopied) {
  ProjectTVDataNode node = Node("p");
  EXPECT_EQ(node.GetItemKind(), ItemKind::kUnknown);
  node.SetItemType(PMString("P_Document"));
  EXPECT_EQ(node.GetItemKind(), ItemKind::kDocument);
  const ProjectTVDataNode copy(node);
  EXPECT_EQ(copy.GetItemKind(), ItemKind::kDocument);
  node.SetItemType(PMString("no such kind"));
  EXPECT_EQ(node.GetItemKind(), ItemKind::kUnknown);
  // Assignment has to carry the kind as well: the node was unknown just before and becomes a
  // document again.
  node = copy;
  EXPECT_EQ(node.GetItemKind(), ItemKind::kDocument);
}

// The entry is matched by item id, not by object, since the node passed in is a separate one.
// Removing "b" from a, b, c, b leaves a, c, b, and an id that is not there changes nothing.
TEST(ProjectTVDataNode, RemoveChildTakesTheFirstEntryOfTheIdOnly) {
  const struct {
    const char* remove;
    std::vector<std::string> left;
  } cases[] = {
      {"b", {"a", "c", "b"}},
      {"x", {"a", "b", "c", "b"}},
      {"B", {"a", "b", "c", "b"}},  // ids compare with case
  };
  for (const auto& c : cases) {
    ProjectTVDataNode node = Node("p");
    for (const char* id : {"a", "b", "c", "b"}) node.AddChild(Node(id));
    node.RemoveChild(Node(c.remove));
    EXPECT_EQ(ChildIds(node), c.left) << c.remove;
  }
  ProjectTVDataNode node = Node("p");
  EXPECT_TRUE(node.IsSameItem(Node("p")));
  EXPECT_FALSE(node.IsSameItem(Node("P")));
  // The text is appended as given, so each piece brings its own separator.
  node.AppendChildID(PMString("a|"));
  node.AppendChildID(PMString("b|"));
  EXPECT_EQ(node.GetChildIDs(), PMString("a|b|"));
}

// Node ids ignore case, unlike RemoveChild and IsSameItem of the nodes, which tell "p" from "P".
TEST(ProjectTVNodeID, ComparesItemIdsWithoutCaseAndStreamsTheId) {
  const NodeID a = MakeProjectTVNodeID(PMString("Page-1"));
  EXPECT_EQ(a.GetNodeType(), 0x149703);
  EXPECT_TRUE(a == MakeProjectTVNodeID(PMString("page-1")));
  EXPECT_TRUE(a != MakeProjectTVNodeID(PMString("page-2")));
  const NodeID clone(a.Get()->Clone());
  EXPECT_EQ(clone.Get()->Compare(a.Get()), 0);
  // By character code "B" (66) sorts before "a" (97), so this order holds only when case is
  // ignored in sorting too, not just in the test for equality.
  EXPECT_LT(MakeProjectTVNodeID(PMString("a")).Get()->Compare(MakeProjectTVNodeID(PMString("B")).Get()), 0);
  // The host's descriptions of rows and trees name the item.
  EXPECT_EQ(a.Get()->GetDescription().GetUTF8String(), "item \"Page-1\"");
  EXPECT_FALSE(a.Get()->GetDescription().IsTranslatable());
  EXPECT_EQ(MakeProjectTVNodeID(PMString()).Get()->GetDescription().GetUTF8String(), "no item");

  host::MemoryStream out;
  a.Get()->Write(&out);
  host::MemoryStream in(out.Bytes());
  // Starts without an id, so the one found afterwards can only come from the stream. The braces
  // matter: with parentheses the line would declare a function.
  ProjectTVNodeID read{PMString()};
  read.Read(&in);
  EXPECT_EQ(read.GetItemID(), PMString("Page-1"));
  // Reading must not ask for more bytes than Write put out, or the stream would have failed.
  EXPECT_FALSE(in.HasFailed());
}

TEST(ProjectTVNodeID, ANodeIdOfAnotherTypeIsNeverReadAsAnItem) {
  // The id has a value beforehand to show that a refused node leaves the caller's string alone;
  // only a true answer means it was filled in.
  PMString id("untouched");
  EXPECT_FALSE(ItemIdOfNode(NodeID(new OtherNodeID), &id));
  EXPECT_FALSE(ItemIdOfNode(kInvalidNodeID, &id));
  EXPECT_EQ(id, PMString("untouched"));
  EXPECT_TRUE(ItemIdOfNode(MakeProjectTVNodeID(PMString("x")), &id));
  EXPECT_EQ(id, PMString("x"));
}

}  // namespace
