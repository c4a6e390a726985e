// Document renaming and the paragraph style of a whole frame story.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CmdUtils.h"
#include "HostIds.h"
#include "HostTest.h"
#include "ICommand.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "IObjectStyles.h"
#include "IPageItem.h"
#include "ITextModel.h"
#include "ITextStyles.h"
#include "InterfacePtr.h"
#include "TestSupport.h"
#include "UtilsBoss.h"
#include "page_builder/DocumentHelpers.h"

namespace {

class DocumentRenameAndStyleTest : public host::HostTest {};

TEST_F(DocumentRenameAndStyleTest, RenameKeepsTheSuffixFromTheFirstDash) {
  struct Case {
    const char* current;
    const char* expected;
  };
  const std::vector<Case> cases = {{"Untitled-3", "Brochure-3"}, {"Plain", "Brochure"}, {"a-b-c", "Brochure-b-c"}};
  InterfacePtr<IDocumentUtils> utils(UtilsBoss::QueryUtils<IDocumentUtils>());
  for (const Case& c : cases) {
    const UIDRef document = utils->NewDocument(100, 100, PMRect(), 1, 1, PMString(c.current));
    RenameDocumentKeepingSuffix(document, PMString("Brochure"));
    InterfacePtr<IDocument> doc(document, kDocumentIID);
    EXPECT_EQ(doc->GetName(), PMString(c.expected)) << c.current;
  }
  // An empty name is refused by the host; the document keeps its name.
  const UIDRef document = utils->NewDocument(100, 100, PMRect(), 1, 1, PMString("Keep"));
  RenameDocumentKeepingSuffix(document, PMString());
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  EXPECT_EQ(doc->GetName(), PMString("Keep"));
}

TEST_F(DocumentRenameAndStyleTest, StyleAppliesToTheWholeStoryOnlyWhenItExists) {
  const host::TestDocument made = host::NewTestDocument("Styles");
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  const UIDRef frame = items->CreateTextFrame(made.layer, PMRect(0, 0, 200, 200));
  InterfacePtr<ITextUtils> text(UtilsBoss::QueryUtils<ITextUtils>());
  InterfacePtr<ITextModelCmds> commands(text->GetStory(frame), kTextModelCmdsIID);
  InterfacePtr<ICommand> insert(commands->InsertCmd(0, WideString("one\rtwo")));
  ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
  InterfacePtr<IDocument> doc(made.document, kDocumentIID);
  InterfacePtr<IStyleGroupManager> styles(doc->GetDocWorkSpace(), kParaStyleGroupManagerIID);
  InterfacePtr<ICommand> create(CmdUtils::CreateCommand(kCreateParaStyleCmdBoss));
  InterfacePtr<INewStyleCmdData> data(create, kNewStyleCmdDataIID);
  data->SetStyleInfo(styles->GetRootStyleUID(), kInvalidUID, PMString("Body"), 1, 0);
  create->SetItemList(UIDList(doc->GetDocWorkSpace()));
  ASSERT_EQ(CmdUtils::ProcessCommand(create), kSuccess);
  const int32 count = styles->GetStyleCount();

  InterfacePtr<ITextModel> model(text->GetStory(frame), kTextModelIID);
  ApplyStyleToFrameStory(frame, PMString("Missing"));
  EXPECT_EQ(styles->GetStyleCount(), count);
  EXPECT_NE(model->GetParagraphStyleAt(5), PMString("Missing"));
  ApplyStyleToFrameStory(frame, PMString("Body"));
  EXPECT_EQ(model->GetParagraphStyleAt(0), PMString("Body"));
  EXPECT_EQ(model->GetParagraphStyleAt(5), PMString("Body"));
}

}  // namespace
