#include "page_builder/DocumentHelpers.h"

#include "CmdUtils.h"
#include "HostIds.h"
#include "IColor.h"
#include "ICommand.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "IDataBase.h"
#include "IObjectStyles.h"
#include "ITextModel.h"
#include "InterfacePtr.h"
#include "PMPoint.h"
#include "UtilsBoss.h"

UIDRef CreateDefaultDocument() {
  constexpr PMReal kWidth = 612.0;
  constexpr PMReal kHeight = 792.0;
  InterfacePtr<IDocumentUtils> documents(UtilsBoss::QueryUtils<IDocumentUtils>());
  if (!documents) return UIDRef();
  const PMRect margins(kWidth / 20, kHeight / 20, kWidth / 20, kHeight / 20);
  return documents->NewDocument(kWidth, kHeight, margins, 1, 1);
}

void RenameDocumentKeepingSuffix(const UIDRef& document, PMString newName) {
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  if (!doc) return;
  const PMString current = doc->GetName();
  const int32 dash = current.IndexOf(u'-');
  PMString name = newName;
  name.SetTranslatable(kFalse);
  if (dash >= 0) name.Append(current.Substring(dash));
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kRenameDocCmdBoss));
  InterfacePtr<IStringData> data(command, kStringDataIID);
  if (!command || !data) return;
  data->Set(name);
  command->SetItemList(UIDList(document));
  CmdUtils::ProcessCommand(command);
}

void ApplyStyleToFrameStory(const UIDRef& textFrame, PMString paragraphStyle) {
  InterfacePtr<ITextUtils> text(UtilsBoss::QueryUtils<ITextUtils>());
  const UIDRef story = text ? text->GetStory(textFrame) : UIDRef();
  InterfacePtr<ITextModel> model(story, kTextModelIID);
  InterfacePtr<ITextModelCmds> commands(story, kTextModelCmdsIID);
  IDataBase* db = textFrame.GetDataBase();
  InterfacePtr<IDocument> doc(db ? UIDRef(db, db->GetRootUID()) : UIDRef(), kDocumentIID);
  if (!model || !commands || !doc) return;
  InterfacePtr<IStyleGroupManager> styles(doc->GetDocWorkSpace(), kParaStyleGroupManagerIID);
  if (!styles || styles->FindByName(paragraphStyle) == kInvalidUID) return;
  InterfacePtr<ICommand> apply(commands->ApplyParagraphStyleCmd(0, model->TotalLength(), paragraphStyle));
  if (apply) CmdUtils::ProcessCommand(apply);
}
