// The edit-style commands and what they refuse, attribute objects of styles, tab stop tables, and
// the add-language command.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CmdUtils.h"
#include "HostIds.h"
#include "HostTest.h"
#include "ICommand.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "IObjectModel.h"
#include "IObjectStyles.h"
#include "ISession.h"
#include "IStyleAttributes.h"
#include "ITables.h"
#include "ITextStyles.h"
#include "InterfacePtr.h"
#include "TestSupport.h"

namespace {

// Sends style, attribute and language commands to the workspace of a new document, then checks
// both the return code and what the document holds afterwards. The fixture wraps creation and
// editing: one helper makes a style and returns its UID, the other turns a filled-in request into
// an edit command. Edits within a test run against the state the previous ones left, so their
// order matters. Objects and lists handed out by the host are released or owned by the test.
class StyleEditsTest : public host::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    made = host::NewTestDocument("Edits");
    InterfacePtr<IDocument> document(made.document, kDocumentIID);
    // The workspace is the item that the style and language commands below work on, and it is the
    // object that lists the document's languages.
    workspace = document->GetDocWorkSpace();
  }
  // The item list carries the workspace in and the new style's UID out, so it is read after
  // success only; a refused command gives kInvalidUID. The tests pass type 1 for paragraph, 0 for
  // character and 3 for cell styles.
  UID Create(ClassID cls, const char* name, int32 type) const {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(cls));
    InterfacePtr<INewStyleCmdData>(command, kNewStyleCmdDataIID)->SetStyleInfo(kInvalidUID, kInvalidUID, name, type, 0);
    command->SetItemList(UIDList(workspace));
    return CmdUtils::ProcessCommand(command) == kSuccess ? command->GetItemList()->At(0) : kInvalidUID;
  }
  // One edit request. The tests fill it by position, so the order of the fields must stay as it
  // is.
  struct Edit {
    ClassID command;
    UID style;
    const char* name;
    int32 type;
    UID basedOn;
    UID group;
  };
  // The attributes ID selects which attribute list of the command receives the attribute. Without
  // an attribute it is not used at all, and the command goes out with its list untouched.
  ErrorCode Process(const Edit& e, PMIID attributes, IPMUnknown* attribute = nullptr) const {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(e.command));
    InterfacePtr<IUIDData>(command, kUIDDataIID)->Set(UIDRef(made.document.GetDataBase(), e.style));
    InterfacePtr<INewStyleCmdData> info(command, kNewStyleCmdDataIID);
    info->SetStyleInfo(e.basedOn, kInvalidUID, e.name, e.type, 0);
    info->SetStyleGroup(e.group);
    if (attribute) {
      // The list is destroyed at the end of this block, before the command runs, so
      // ApplyAttributes has to take what it needs during the call.
      AttributeBossList list;
      list.ApplyAttribute(attribute);
      InterfacePtr<IStyleAttributeList>(command, attributes)->ApplyAttributes(&list);
    }
    command->SetItemList(UIDList(workspace));
    return CmdUtils::ProcessCommand(command);
  }
  host::TestDocument made;
  UIDRef workspace;
};

TEST_F(StyleEditsTest, EditsChangeTheirOwnKindOnly) {
  const UID body = Create(kCreateParaStyleCmdBoss, "Body", 1);
  const UID lead = Create(kCreateParaStyleCmdBoss, "Lead", 1);
  const UID strong = Create(kCreateCharStyleCmdBoss, "Strong", 0);
  const UID cell = Create(kCreateCellStyleCmdBoss, "Cell", 3);
  // The first row renames Body to "Body 2" and bases it on Lead, and the rows after it meet that
  // state. The name "Body" is free by then, so the later refusals do not come from a name clash.
  // Strong and Cell keep their names, which shows that a style does not clash with itself.
  const struct {
    Edit edit;
    ErrorCode result;
  } cases[] = {
      {{kEditTextStyleCmdBoss, body, "Body 2", 1, lead, kInvalidUID}, kSuccess},
      {{kEditTextStyleCmdBoss, strong, "Strong", 0, kInvalidUID, kInvalidUID}, kSuccess},
      {{kEditCellStyleCmdBoss, cell, "Cell", 3, kInvalidUID, kInvalidUID}, kSuccess},
      {{kEditCellStyleCmdBoss, body, "Body", 1, kInvalidUID, kInvalidUID}, kFailure},     // another kind
      {{kEditTextStyleCmdBoss, body, "Lead", 1, kInvalidUID, kInvalidUID}, kFailure},     // a name in use
      {{kEditTextStyleCmdBoss, body, "", 1, kInvalidUID, kInvalidUID}, kFailure},         // no name
      {{kEditTextStyleCmdBoss, body, "Body", 0, kInvalidUID, kInvalidUID}, kFailure},     // another type
      {{kEditTextStyleCmdBoss, body, "Body", 1, strong, kInvalidUID}, kFailure},          // based on another kind
      {{kEditTextStyleCmdBoss, body, "Body", 1, body, kInvalidUID}, kFailure},            // based on itself
      {{kEditTextStyleCmdBoss, body, "Body", 1, kInvalidUID, lead}, kFailure},            // a style group
      {{kEditTableStyleCmdBoss, cell, "Cell", 3, kInvalidUID, kInvalidUID}, kFailure},    // a cell style
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edit.name);
    // No attribute is passed, so the text attribute ID does no harm to the cell and table rows.
    EXPECT_EQ(Process(c.edit, kTextStyleAttributesIID), c.result);
  }
  InterfacePtr<IStyleInfo> info(UIDRef(made.document.GetDataBase(), body), kStyleInfoIID);
  // The name and base still come from the first row, so the refused edits left nothing behind,
  // even those that asked for no base.
  EXPECT_EQ(info->GetName(), PMString("Body 2"));
  EXPECT_EQ(info->GetBasedOn(), lead);
}

TEST_F(StyleEditsTest, AStyleTakesTheEditsWholeAttributeList) {
  const UID cell = Create(kCreateCellStyleCmdBoss, "Cell", 3);
  const UIDRef style(made.document.GetDataBase(), cell);
  // CreateObject returns a raw pointer with a reference to release, and the casts rely on the
  // interface ID asked for here.
  IPMUnknown* inset = CreateObject(ClassID(0xB62B), kTableAttrRealIID);
  ASSERT_TRUE(inset);
  static_cast<ITableAttrReal*>(inset)->Set(4);
  ASSERT_EQ(Process({kEditCellStyleCmdBoss, cell, "Cell", 3, kInvalidUID, kInvalidUID}, kTableStyleAttributesIID, inset),
            kSuccess);
  inset->Release();
  InterfacePtr<IStyleAttributeList> list(style, kTableStyleAttributesIID);
  // The list is a snapshot that the caller owns, taken after the test's own reference to the
  // attribute was released.
  std::unique_ptr<AttributeBossList> held(list->CreateAttributeList());
  ASSERT_EQ(held->CountBosses(), 1);
  EXPECT_EQ(held->GetBossN(0)->GetAttributeClass(), ClassID(0xB62B));
  // The style's own list cannot be changed in place.
  list->ClearAttributes();
  // A new snapshot is needed, because the earlier one would show one attribute whatever happened
  // to the style.
  std::unique_ptr<AttributeBossList> still(list->CreateAttributeList());
  EXPECT_EQ(still->CountBosses(), 1);
  // An edit without attributes empties them.
  ASSERT_EQ(Process({kEditCellStyleCmdBoss, cell, "Cell", 3, kInvalidUID, kInvalidUID}, kTableStyleAttributesIID), kSuccess);
  // The count falls from 1 to 0, so an edit replaces the style's attributes and does not merge
  // with them.
  std::unique_ptr<AttributeBossList> emptied(list->CreateAttributeList());
  EXPECT_EQ(emptied->CountBosses(), 0);
}

TEST_F(StyleEditsTest, AttributeObjectsHaveTheValueInterfaceOfTheirClassOnly) {
  // Class 0x1B03 appears twice: it yields an object for the real value ID and null for the int16
  // one. The last row is a class that yields null.
  const struct {
    uint32 cls;
    PMIID iid;
    bool made;
  } cases[] = {{0x1B03, kAttrRealValueIID, true},        {0x1B03, kAttrInt16ValueIID, false},
               {0x1B52, kAttrRuleWidthValueIID, true},   {0xB648, kTableAttrRealIID, true},
               {0xB6D3, kTableAttrInt16ValueIID, true},  {0x1B29, kAttrTabStopsValueIID, true},
               {0x12345, kAttrRealValueIID, false}};
  for (const auto& c : cases) {
    // This local hides the fixture's document member of the same name inside the loop.
    IPMUnknown* made = CreateObject(ClassID(c.cls), c.iid);
    EXPECT_EQ(made != nullptr, c.made) << c.cls;
    if (made) made->Release();
  }
  IPMUnknown* width = CreateObject(ClassID(0x1B52), kAttrRuleWidthValueIID);
  // Nothing has been set on the object yet, so 1 is its starting value.
  EXPECT_EQ(static_cast<ITextAttrInt16*>(width)->Get(), 1);
  width->Release();
}

TEST_F(StyleEditsTest, TabStopTablesKeepPositionOrder) {
  TabStopTable table;
  // The positions arrive unsorted and 12 comes twice: 36, 12, 24, 12 must end as 12, 24, 36, with
  // no second entry for the repeated position.
  for (double position : {36.0, 12.0, 24.0, 12.0}) {
    TabStop stop;
    stop.SetPosition(position);
    stop.SetAlignment(static_cast<int32>(position));
    table.Insert(stop);
  }
  ASSERT_EQ(table.size(), 3);
  EXPECT_EQ(table[0].GetPosition(), 12.0);
  EXPECT_EQ(table[1].GetPosition(), 24.0);
  EXPECT_EQ(table[2].GetPosition(), 36.0);
  EXPECT_EQ(TabStop().GetAlignToChar(), u'.');
  TabStop comma;
  comma.SetAlignToChar(u',');
  // This is a newly built stop, not the one changed above, so the alignment character is shared
  // between stops. The check for the full stop therefore has to come before the change.
  EXPECT_EQ(TabStop().GetAlignToChar(), u',');
}

TEST_F(StyleEditsTest, LanguagesAreAddedFromTheApplicationOnce) {
  InterfacePtr<IPMUnknown> session(reinterpret_cast<IPMUnknown*>(GetExecutionContextSession()->QueryWorkspace()));
  InterfacePtr<ILanguageList> application(session, kLanguageListIID);
  InterfacePtr<ILanguageList> document(workspace, kLanguageListIID);
  ASSERT_EQ(document->GetLanguageCount(), 1);
  // The language to copy goes in as language data, while the item list names the workspace that
  // receives it.
  auto add = [&](const UIDRef& language) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kAddLanguageCmdBoss));
    InterfacePtr<ILanguageData>(command, kLanguageDataIID)->Set(language);
    command->SetItemList(UIDList(workspace));
    return CmdUtils::ProcessCommand(command);
  };
  // A UID has meaning only within its database, so the reference pairs the language with the
  // application's database, not the document's.
  const UIDRef french(::GetDataBase(application.get()), application->FindLanguage(PMString("French")));
  EXPECT_EQ(add(french), kSuccess);
  EXPECT_EQ(add(french), kFailure);
  // A language taken from the document itself is refused too.
  EXPECT_EQ(add(UIDRef(made.document.GetDataBase(), document->GetNthLanguageUID(0))), kFailure);
  // One language at the start plus one accepted call makes 2; the two refused calls add nothing.
  EXPECT_EQ(document->GetLanguageCount(), 2);
  EXPECT_NE(document->FindLanguage(PMString("French")), kInvalidUID);
}

}  // namespace
