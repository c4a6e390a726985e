/*
 * Creates and renames documents, finds text frames by name, styles a frame's story and carries one
 * frame's columns and transform over to another. The functions are independent and keep no state;
 * each queries the host interfaces it needs and gives up quietly when one is missing. Renaming and
 * styling go through host commands, while column settings and section numbering are set directly
 * on the interfaces.
 */
#include "page_builder/DocumentHelpers.h"

#include "CmdUtils.h"
#include "HostIds.h"
#include "IColor.h"
#include "ICommand.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "IDataBase.h"
#include "IGeometry.h"
#include "IHierarchy.h"
#include "IPageItem.h"
#include "IPageItemData.h"
#include "ISectionList.h"
#include "ISpread.h"
#include "IObjectStyles.h"
#include "ITextModel.h"
#include "InterfacePtr.h"
#include "PMPoint.h"
#include "UtilsBoss.h"
#include "WideString.h"
#include "document_helpers/StringHelpers.h"
#include "document_helpers/TransformHelpers.h"

UIDRef CreateDefaultDocument() {
  constexpr PMReal kWidth = 612.0;
  constexpr PMReal kHeight = 792.0;
  InterfacePtr<IDocumentUtils> documents(UtilsBoss::QueryUtils<IDocumentUtils>());
  if (!documents) return UIDRef();
  // Used as four distances from the page edges, not as a rectangle on the page.
  const PMRect margins(kWidth / 20, kHeight / 20, kWidth / 20, kHeight / 20);
  const UIDRef document = documents->NewDocument(kWidth, kHeight, margins, 1, 1);
  // A new document's first section starts its own numbering at 1: in a book every such document
  // would show pages 1, 2 ... and the book's contents would read those numbers.
  InterfacePtr<ISectionList> sections(document, kSectionListIID);
  // The count guards index 0. A document without a section list is still returned, with its
  // numbering untouched.
  if (sections && sections->GetSectionCount() > 0) sections->SetNthSectionContinuesNumbering(0, kTrue);
  return document;
}

void RenameDocumentKeepingSuffix(const UIDRef& document, PMString newName) {
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  if (!doc) return;
  const PMString current = doc->GetName();
  // The first dash counts, not the last: "My-Doc-2" renamed "Flyer" becomes "Flyer-Doc-2".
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

// Works on the story behind the frame, so text that runs on into other frames of the thread is
// styled too.
void ApplyStyleToFrameStory(const UIDRef& textFrame, PMString paragraphStyle) {
  InterfacePtr<ITextUtils> text(UtilsBoss::QueryUtils<ITextUtils>());
  const UIDRef story = text ? text->GetStory(textFrame) : UIDRef();
  InterfacePtr<ITextModel> model(story, kTextModelIID);
  InterfacePtr<ITextModelCmds> commands(story, kTextModelCmdsIID);
  IDataBase* db = textFrame.GetDataBase();
  // The frame reference carries only its database, so the document is reached through that
  // database's root UID.
  InterfacePtr<IDocument> doc(db ? UIDRef(db, db->GetRootUID()) : UIDRef(), kDocumentIID);
  if (!model || !commands || !doc) return;
  InterfacePtr<IStyleGroupManager> styles(doc->GetDocWorkSpace(), kParaStyleGroupManagerIID);
  // Checked before the command is made, so an unknown style name leaves the story as it was.
  if (!styles || styles->FindByName(paragraphStyle) == kInvalidUID) return;
  InterfacePtr<ICommand> apply(commands->ApplyParagraphStyleCmd(0, model->TotalLength(), paragraphStyle));
  if (apply) CmdUtils::ProcessCommand(apply);
}

UIDList CollectPageItemsMatching(const UIDRef& spread, int16 pageIndex, const PMString& name) {
  UIDList matching(spread.GetDataBase());
  InterfacePtr<ISpread> pages(spread, kSpreadIID);
  InterfacePtr<IPageItemNameUtils> names(UtilsBoss::QueryUtils<IPageItemNameUtils>());
  InterfacePtr<IPageItemTypeUtils> types(UtilsBoss::QueryUtils<IPageItemTypeUtils>());
  if (!pages || !names || !types) return matching;
  UIDList items(spread.GetDataBase());
  pages->GetItemsOnPage(pageIndex, &items, 0, 0, 1);
  for (int32 i = 0; i < items.Length(); ++i) {
    const UIDRef item = items.GetRef(i);
    // The type is tested first, so names are compared for text frames only; kFalse makes the
    // comparison ignore case.
    if (types->IsTextFrame(item) &&
        EqualWideStrings(WideString(names->GetPageItemName(item)), WideString(name), kFalse))
      matching.Append(items.At(i));
  }
  return matching;
}

namespace {

// The column settings of the text frame inside a text frame item.
ITextColumnSizer* QueryColumnSizer(const UIDRef& frame) {
  InterfacePtr<IGraphicFrameData> graphicFrame(frame, kGraphicFrameDataIID);
  InterfacePtr<IHierarchy> hierarchy(frame, kHierarchyIID);
  // The graphic frame data is queried merely as a test of the item's kind. The child count has to
  // be checked before child 0 is asked for.
  if (!graphicFrame || !hierarchy || hierarchy->GetChildCount() < 1) return nullptr;
  return static_cast<ITextColumnSizer*>(
      InstantiateUIDRef(UIDRef(frame.GetDataBase(), hierarchy->GetChildUID(0)), kTextColumnSizerIID));
}

}  // namespace

void CopyFrameColumnsAndTransform(const UIDRef& source, const UIDRef& target) {
  InterfacePtr<ITextColumnSizer> from(QueryColumnSizer(source));
  InterfacePtr<ITextColumnSizer> to(QueryColumnSizer(target));
  if (!from || !to) return;
  // Done before the geometry and transform are queried, so the columns are copied even if the
  // return below is taken.
  to->SetNumberOfColumns(from->GetNumberOfColumns());
  to->SetGutter(from->GetGutter());
  InterfacePtr<IGeometry> geometry(target, kGeometryIID);
  InterfacePtr<ITransformData> transform(source, kTransformDataIID);
  if (!geometry || !transform) return;
  // Taken once, before the target is changed, so that rotation, skew and scale share one fixed
  // point. Their order matters, as these transforms do not commute in general.
  const PMPoint centre = geometry->GetBoundsInPasteboard().GetPoint(PMRect::kCenter);
  // The transform data's angles are the matrix's; these helpers take them negated. A skew angle
  // and that angle less 360 skew alike.
  RotatePageItem(target, centre, -transform->GetItemRotationAngle());
  // A source angle of 10 gives 350, which skews like -10. An angle of 0 gives 360, which the next
  // line brings back to 0.
  PMReal skew = 360 - transform->GetItemSkewAngle();
  if (skew >= 360) skew -= 360;
  SkewPageItem(target, centre, skew);
  ScalePageItem(target, centre, transform->GetItemScaleX(), transform->GetItemScaleY());
}
