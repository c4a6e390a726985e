// Layers, swatches and styles found by their names while they are made, renamed, refused a name
// in use, and read again from the document file: a lookup always answers with the list's own
// first object of exactly that name, never with a name an object had before or with an object of
// another list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CmdUtils.h"
#include "HostIds.h"
#include "HostTest.h"
#include "ICommand.h"
#include "IColor.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "ILayer.h"
#include "IObjectStyles.h"
#include "IPageItem.h"
#include "ITextStyles.h"
#include "InterfacePtr.h"
#include "TestSupport.h"
#include "UtilsBoss.h"
#include "host/PageItemNames.h"

namespace {

// Each test starts with a fresh document in made. The helpers take the document as an argument, so
// the same lookups run on the first document and on the one read back from the file.
class NamedObjectsTest : public host::HostTest {
 protected:
  // The base class sets up the host first, as making a document needs it. A fatal failure here
  // keeps the test body from running on an invalid document.
  void SetUp() override {
    HostTest::SetUp();
    made = host::NewTestDocument("Named");
    ASSERT_TRUE(made.document.IsValid());
  }
  // Swatches and styles are kept in the document's workspace, while layers are listed by the
  // document itself.
  static UIDRef WorkspaceOf(const UIDRef& document) {
    return InterfacePtr<IDocument>(document, kDocumentIID)->GetDocWorkSpace();
  }
  // Only made.document is replaced. Copies of the old reference, and the page, spread and layer in
  // made, still belong to the closed document, so a test goes on with the returned reference and
  // with plain UIDs.
  UIDRef Reopen(const char* file) {
    const UIDRef reopened = host::SaveCloseAndReopen(made.document, FileRootPath() + "/" + file);
    made.document = reopened;
    return reopened;
  }

  // Layers.
  static UID NewLayer(const UIDRef& document, const char* name) {
    // After success the new layer is the first entry of the command's item list. A failed command
    // gives the invalid UID, which the tests take as a refusal.
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kNewLayerCmdBoss));
    InterfacePtr<INewLayerCmdData>(command, kNewLayerCmdDataIID)->Set(document, name, kTrue, kFalse);
    return CmdUtils::ProcessCommand(command) == kSuccess ? command->GetItemList()->At(0) : kInvalidUID;
  }
  static void RenameLayer(const UIDRef& document, UID layer, const char* name) {
    // The name is set directly on the layer, without a command and without a result, so the tests
    // see the effect through FindLayer.
    InterfacePtr<IDocumentLayer>(document.GetDataBase(), layer, kDocumentLayerIID)->SetName(name);
  }
  static UID FindLayer(const UIDRef& document, const char* name) {
    return InterfacePtr<ILayerList>(document, kLayerListIID)->FindByName(name);
  }

  // Swatches.
  static UID NewColor(const UIDRef& document, const char* name) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kNewColorCmdBoss));
    InterfacePtr<IUIDData>(command, kUIDDataIID)->Set(WorkspaceOf(document));
    // With a null name the string data is left untouched, which makes an unnamed colour.
    if (name) InterfacePtr<IStringData>(command, kStringDataIID)->Set(name);
    InterfacePtr<IColorData>(command, kColorDataIID)->SetColorData(IColorData::kRGB, {0.5, 0.5, 0.5});
    return CmdUtils::ProcessCommand(command) == kSuccess ? command->GetItemList()->At(0) : kInvalidUID;
  }
  // The edit command takes the swatch in its item list, unlike creation, which takes the workspace
  // as UID data. The error code is handed on, so a test can tell a refused name from a success.
  static ErrorCode RenameSwatch(const UIDRef& document, UID swatch, const char* name) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kEditSwatchCmdBoss));
    InterfacePtr<IColorData>(command, kColorDataIID)->SetColorData(IColorData::kRGB, {0.2, 0.2, 0.2});
    InterfacePtr<IStringData>(command, kStringDataIID)->Set(name);
    command->SetItemList(UIDList(UIDRef(document.GetDataBase(), swatch)));
    return CmdUtils::ProcessCommand(command);
  }
  // Takes a std::string because one of the names looked for is put together from a UID while the
  // test runs.
  static UID FindSwatch(const UIDRef& document, const std::string& name) {
    return InterfacePtr<ISwatchList>(WorkspaceOf(document), kSwatchListIID)->FindSwatch(PMString(name.c_str()));
  }

  UIDRef Workspace() const { return WorkspaceOf(made.document); }
  host::TestDocument made;
};

TEST_F(NamedObjectsTest, LayersAreFoundByTheirNamesAsTheyAreMadeRenamedAndReadAgain) {
  const UIDRef doc = made.document;
  // A new document already has this layer, and the test later takes its name away.
  const UID first = FindLayer(doc, "Layer 1");
  ASSERT_NE(first, kInvalidUID);
  const UID lower = NewLayer(doc, "Notes");
  const UID upper = NewLayer(doc, "Notes");  // a second layer of the name goes on top of the first
  ASSERT_NE(lower, kInvalidUID);
  ASSERT_NE(upper, kInvalidUID);
  EXPECT_EQ(FindLayer(doc, "Notes"), upper) << "the first of the name in the list, the topmost";

  // A page item of a layer's name is no layer.
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  const UIDRef frame = items->CreateTextFrame(made.layer, PMRect(0, 0, 100, 100));
  // The item now has the name that a layer is given below, so the lookup must tell layers from
  // other named objects both before and after that layer exists.
  ASSERT_TRUE(host::SetPageItemName(frame, "Art"));
  EXPECT_EQ(FindLayer(doc, "Art"), kInvalidUID);

  // Two layers shared "Notes" and the one found is renamed. The lookup must then fall back to the
  // lower one; forgetting the name altogether would lose it.
  RenameLayer(doc, upper, "Art");
  EXPECT_EQ(FindLayer(doc, "Art"), upper);
  EXPECT_EQ(FindLayer(doc, "Notes"), lower) << "the renamed layer no longer has the name";
  // Changing just the case is a real change of name: the old spelling must stop working and the
  // new one start.
  RenameLayer(doc, lower, "notes");
  EXPECT_EQ(FindLayer(doc, "Notes"), kInvalidUID) << "names are exact";
  EXPECT_EQ(FindLayer(doc, "notes"), lower);
  RenameLayer(doc, lower, "notes");  // the same name again changes nothing
  EXPECT_EQ(FindLayer(doc, "notes"), lower);
  // Going back to a name the layer had before must work as well, with the spelling in between
  // given up.
  RenameLayer(doc, lower, "Notes");
  EXPECT_EQ(FindLayer(doc, "Notes"), lower);
  EXPECT_EQ(FindLayer(doc, "notes"), kInvalidUID);
  // A layer may lose its name; the unnamed layer is found by the empty name.
  EXPECT_EQ(FindLayer(doc, ""), kInvalidUID);
  RenameLayer(doc, first, "");
  EXPECT_EQ(FindLayer(doc, ""), first);
  EXPECT_EQ(FindLayer(doc, "Layer 1"), kInvalidUID);

  // The UIDs taken before are compared with lookups in the reopened document, so the file must
  // keep the layers' UIDs along with their names.
  const UIDRef reopened = Reopen("layers.xml");
  ASSERT_TRUE(reopened.IsValid());
  EXPECT_EQ(FindLayer(reopened, "Art"), upper);
  EXPECT_EQ(FindLayer(reopened, "Notes"), lower);
  EXPECT_EQ(FindLayer(reopened, ""), first);
  // The layers read keep being found as they change.
  RenameLayer(reopened, upper, "Notes");
  // This layer was made after the other one and lay above it. That it wins again shows that the
  // file keeps the order of the layers.
  EXPECT_EQ(FindLayer(reopened, "Notes"), upper) << "the topmost of the name again";
  EXPECT_EQ(FindLayer(reopened, "Art"), kInvalidUID);
  const UID newest = NewLayer(reopened, "Art");
  EXPECT_EQ(FindLayer(reopened, "Art"), newest);
  // Three layers now have this name. The newest was put on top of the list, so it is the one
  // found.
  RenameLayer(reopened, newest, "Notes");
  EXPECT_EQ(FindLayer(reopened, "Notes"), newest);
  EXPECT_EQ(FindLayer(reopened, "Art"), kInvalidUID);
}

TEST_F(NamedObjectsTest, SwatchesAreFoundByTheirNamesAsTheyAreMadeRenamedAndReadAgain) {
  const UIDRef doc = made.document;
  const UID sky = NewColor(doc, "Sky");
  ASSERT_NE(sky, kInvalidUID);
  EXPECT_EQ(FindSwatch(doc, "Sky"), sky);
  // Unlike layers, swatches may not share a name: creation fails and gives the invalid UID.
  EXPECT_EQ(NewColor(doc, "Sky"), kInvalidUID) << "names are unique";

  ASSERT_EQ(RenameSwatch(doc, sky, "Sea"), kSuccess);
  EXPECT_EQ(FindSwatch(doc, "Sky"), kInvalidUID);
  EXPECT_EQ(FindSwatch(doc, "Sea"), sky);
  const UID sky2 = NewColor(doc, "Sky");  // the name given up is free again
  ASSERT_NE(sky2, kInvalidUID);
  EXPECT_EQ(FindSwatch(doc, "Sky"), sky2);
  // The two lookups after the refusal matter as much as the error: a rename that fails must leave
  // both swatches under the names they had.
  EXPECT_EQ(RenameSwatch(doc, sky2, "Sea"), kFailure) << "a name in use is refused";
  EXPECT_EQ(FindSwatch(doc, "Sky"), sky2);
  EXPECT_EQ(FindSwatch(doc, "Sea"), sky);
  // The swatch made here stays in the document, so the next lookup has two names differing only in
  // case to choose from.
  EXPECT_NE(NewColor(doc, "sea"), kInvalidUID) << "names are exact";
  EXPECT_EQ(FindSwatch(doc, "Sea"), sky);

  // An unnamed colour is in no list until it is added, with the name made for it.
  const UID unnamed = NewColor(doc, nullptr);
  ASSERT_NE(unnamed, kInvalidUID);
  // The name is built from the colour's own UID: a colour with UID 57 would be called "Colour 57".
  // The test can therefore work it out before the swatch is added and check that it is not found
  // yet.
  const std::string colour = "Colour " + std::to_string(unnamed.Get());
  EXPECT_EQ(FindSwatch(doc, ""), kInvalidUID);
  EXPECT_EQ(FindSwatch(doc, colour), kInvalidUID);
  InterfacePtr<ICommand> add(CmdUtils::CreateCommand(kAddSwatchesCmdBoss));
  InterfacePtr<IUIDData>(add, kUIDDataIID)->Set(WorkspaceOf(doc));
  add->SetItemList(UIDList(UIDRef(doc.GetDataBase(), unnamed)));
  // Adding puts the colour into the list and gives it its name in one step. From then on the made
  // name counts as in use, as the refused creation below shows.
  ASSERT_EQ(CmdUtils::ProcessCommand(add), kSuccess);
  EXPECT_EQ(FindSwatch(doc, colour), unnamed);
  EXPECT_EQ(NewColor(doc, colour.c_str()), kInvalidUID);

  const UIDRef reopened = Reopen("swatches.xml");
  ASSERT_TRUE(reopened.IsValid());
  EXPECT_EQ(FindSwatch(reopened, "Sea"), sky);
  EXPECT_EQ(FindSwatch(reopened, "Sky"), sky2);
  EXPECT_EQ(FindSwatch(reopened, colour), unnamed);
  // The test never made this swatch; it comes with a new document and must be found after reading
  // too.
  EXPECT_NE(FindSwatch(reopened, "Black"), kInvalidUID);
  // Names read from the file are guarded like those made by commands: the same refusals hold for
  // creating and for renaming in the reopened document.
  EXPECT_EQ(NewColor(reopened, "Sea"), kInvalidUID);
  ASSERT_EQ(RenameSwatch(reopened, sky, "Ocean"), kSuccess);
  EXPECT_EQ(FindSwatch(reopened, "Sea"), kInvalidUID);
  EXPECT_EQ(FindSwatch(reopened, "Ocean"), sky);
  EXPECT_EQ(RenameSwatch(reopened, sky2, "Ocean"), kFailure);
  EXPECT_EQ(FindSwatch(reopened, "Sky"), sky2);
}

TEST_F(NamedObjectsTest, StylesAreFoundByTheirNamesInTheirOwnListAsTheyAreMadeRenamedAndReadAgain) {
  // One row for each kind of style: the list that finds it, the commands that make and edit it,
  // and the type number both commands are given. Paragraph and character styles share one edit
  // command, so there the style and its type number make the difference.
  const struct {
    PMIID manager;
    ClassID create;
    ClassID edit;
    int32 type;
  } kinds[] = {{kParaStyleGroupManagerIID, kCreateParaStyleCmdBoss, kEditTextStyleCmdBoss, 1},
               {kCharStyleGroupManagerIID, kCreateCharStyleCmdBoss, kEditTextStyleCmdBoss, 0},
               {kTableStyleGroupManagerIID, kCreateTableStyleCmdBoss, kEditTableStyleCmdBoss, 2},
               {kCellStyleGroupManagerIID, kCreateCellStyleCmdBoss, kEditCellStyleCmdBoss, 3}};
  // The item list is both input and output: it goes in with the workspace and, after success, has
  // the new style first. The workspace is asked for on each call, so the lambda follows
  // made.document when Reopen replaces it.
  const auto create = [this](ClassID cls, const char* name, int32 type) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(cls));
    InterfacePtr<INewStyleCmdData>(command, kNewStyleCmdDataIID)->SetStyleInfo(kInvalidUID, kInvalidUID, name, type, 0);
    command->SetItemList(UIDList(Workspace()));
    return CmdUtils::ProcessCommand(command) == kSuccess ? command->GetItemList()->At(0) : kInvalidUID;
  };
  // Here the style to change goes in as UID data, while the item list again names the workspace.
  // Only the error code is given back, since the style keeps its UID.
  const auto rename = [this](ClassID cls, UID style, const char* name, int32 type) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(cls));
    InterfacePtr<IUIDData>(command, kUIDDataIID)->Set(UIDRef(made.document.GetDataBase(), style));
    InterfacePtr<INewStyleCmdData>(command, kNewStyleCmdDataIID)->SetStyleInfo(kInvalidUID, kInvalidUID, name, type, 0);
    command->SetItemList(UIDList(Workspace()));
    return CmdUtils::ProcessCommand(command);
  };
  const auto find = [this](PMIID manager, const char* name) {
    return InterfacePtr<IStyleGroupManager>(Workspace(), manager)->FindByName(name);
  };

  // The fields are named after what each style is called at the end of the first loop: text is the
  // style first made as "Body" and then renamed, body is the second one made under that name.
  struct Made {
    UID text, body, lead;
  };
  std::vector<Made> styles;
  for (const auto& kind : kinds) {
    // Adds the type number to the message of a failed check, since the same lines run for all four
    // kinds.
    SCOPED_TRACE(kind.type);
    // From the second round on, the lists of the earlier kinds already hold "Body", "Lead" and
    // "Text". Making these names again succeeds only because a name has to be unique just within
    // its own list.
    const UID body = create(kind.create, "Body", kind.type);
    const UID lead = create(kind.create, "Lead", kind.type);
    ASSERT_NE(body, kInvalidUID);
    ASSERT_NE(lead, kInvalidUID);
    EXPECT_EQ(find(kind.manager, "Body"), body) << "each list finds its own style of the name";
    ASSERT_EQ(rename(kind.edit, body, "Text", kind.type), kSuccess);
    EXPECT_EQ(find(kind.manager, "Body"), kInvalidUID);
    EXPECT_EQ(find(kind.manager, "Text"), body);
    const UID body2 = create(kind.create, "Body", kind.type);  // the name given up is free again
    ASSERT_NE(body2, kInvalidUID);
    EXPECT_EQ(find(kind.manager, "Body"), body2);
    // The lookups that follow show that the refused rename left both styles findable under their
    // own names.
    EXPECT_EQ(rename(kind.edit, body2, "Lead", kind.type), kFailure) << "a name in use is refused";
    EXPECT_EQ(find(kind.manager, "Body"), body2);
    EXPECT_EQ(find(kind.manager, "Lead"), lead);
    EXPECT_EQ(create(kind.create, "Text", kind.type), kInvalidUID);
    EXPECT_EQ(find(kind.manager, "text"), kInvalidUID) << "names are exact";
    // One entry is added for each kind in the order of the table, so the loop after reopening can
    // use one index for both.
    styles.push_back({body, body2, lead});
  }

  ASSERT_TRUE(Reopen("styles.xml").IsValid());
  // The first loop left "Text", "Body" and "Lead" in each list. They must be found under the same
  // UIDs, and the names must still be refused, given up and taken again.
  for (size_t k = 0; k < styles.size(); ++k) {
    SCOPED_TRACE(kinds[k].type);
    EXPECT_EQ(find(kinds[k].manager, "Text"), styles[k].text);
    EXPECT_EQ(find(kinds[k].manager, "Body"), styles[k].body);
    EXPECT_EQ(find(kinds[k].manager, "Lead"), styles[k].lead);
    EXPECT_EQ(create(kinds[k].create, "Lead", kinds[k].type), kInvalidUID);
    ASSERT_EQ(rename(kinds[k].edit, styles[k].lead, "Head", kinds[k].type), kSuccess);
    EXPECT_EQ(find(kinds[k].manager, "Lead"), kInvalidUID);
    EXPECT_EQ(find(kinds[k].manager, "Head"), styles[k].lead);
    // "Lead" was refused a few lines above and is free now, since its owner has become "Head".
    const UID lead = create(kinds[k].create, "Lead", kinds[k].type);
    ASSERT_NE(lead, kInvalidUID);
    EXPECT_EQ(find(kinds[k].manager, "Lead"), lead);
  }
}

}  // namespace
