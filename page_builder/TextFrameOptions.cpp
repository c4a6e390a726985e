/*
 * Applies the attributes of a text frame's XML element to a frame that already exists, and sets
 * columns or writes text where the caller passes the values itself. The attribute functions share
 * one pattern: read the attribute, reach the text frame item inside the frame, and write only when
 * there is something to change. QueryFrameColumnItem is the usual way to that inner item;
 * SetFrameColumns gets there through the graphic frame data instead. A frame without the inner
 * item is left untouched. Values that cannot be read go to the AttributeReader, which reports
 * them.
 */
#include "page_builder/TextFrameOptions.h"

#include "CmdUtils.h"
#include "HostIds.h"
#include "ICommand.h"
#include "IDataBase.h"
#include "IHierarchy.h"
#include "IPageItem.h"
#include "ITextModel.h"
#include "InterfacePtr.h"
#include "UIDList.h"
#include "UtilsBoss.h"
#include "document_helpers/StringHelpers.h"
#include "document_helpers/XmlHelpers.h"
#include "page_builder/AttributeReader.h"
#include "page_builder/StoryText.h"

namespace {

using Attribute = ElementAttribute;
Attribute Read(const XMLReference& element, const char* name) { return ReadElementAttribute(element, name); }

// The kFalse argument makes the comparison ignore case, so "middle" matches "Middle".
bool Is(const WideString& value, const char* name) {
  return EqualWideStrings(value, WideString(name), kFalse) != kFalse;
}

}  // namespace

// Only child 0 is looked at. The caller owns the reference that comes back, which is why the
// callers here put the result straight into an InterfacePtr.
ITextFrameColumn* QueryFrameColumnItem(const UIDRef& frame) {
  InterfacePtr<IHierarchy> hierarchy(frame, kHierarchyIID);
  if (!hierarchy || hierarchy->GetChildCount() < 1) return nullptr;
  return static_cast<ITextFrameColumn*>(
      InstantiateUIDRef(UIDRef(frame.GetDataBase(), hierarchy->GetChildUID(0)), kTextFrameColumnIID));
}

void ApplyBalanceColumns(AttributeReader& builder, const UIDRef& frame, const XMLReference& element) {
  const Attribute balance = Read(element, vocabulary::ReadName(vocabulary::kTextFrameBalCols));
  if (!balance.present) return;
  InterfacePtr<ITextFrameColumn> column(QueryFrameColumnItem(frame));
  if (!column) return;
  // A frame that already balances as asked is left as it is; an empty value is "False", and any
  // other text changes nothing.
  const bool held = column->GetBalanceColumns() != kFalse;
  // The present state goes in as the fallback: if columns balance now and the text is "maybe",
  // ReadFlag gives true back, balanced equals held, and nothing is set. An empty value skips
  // ReadFlag, so it turns balancing off without a report.
  const bool balanced =
      !balance.value.IsEmpty() && builder.ReadFlag(element, vocabulary::kTextFrameBalCols, held, "the frame's columns stay as they are");
  if (balanced != held) column->SetBalanceColumns(balanced ? kTrue : kFalse);
}

int32 VerticalJustificationByName(const WideString& name) {
  if (name.IsEmpty()) return 0;
  // The codes are written out because they are not consecutive: 3 is followed by 15. None is
  // negative, which leaves -1 free to mean an unknown name.
  static const struct { const char* name; int32 code; } kCodes[] = {
      {"Top", 0}, {"Middle", 1}, {"Bottom", 2}, {"Justify", 3}, {"Invalid", 15}, {"NumValues", 16}};
  for (const auto& entry : kCodes)
    if (Is(name, entry.name)) return entry.code;
  return -1;
}

// An absent attribute leaves the frame alone, while a present but empty one sets code 0. The name
// is checked before the frame is looked at, so an unknown one is reported even for a frame without
// a text frame item.
void ApplyVerticalAlignment(AttributeReader& builder, const UIDRef& frame, const XMLReference& element) {
  const Attribute alignment = Read(element, vocabulary::ReadName(vocabulary::kTextFrameVerticalAlignment));
  if (!alignment.present) return;
  const int32 code = VerticalJustificationByName(alignment.value);
  if (code < 0) {
    InterfacePtr<IIDXMLElement> xml(element.Instantiate());
    builder.AddUnknownValueError(xml.get(), vocabulary::TextOf(vocabulary::kTextFrameVerticalAlignment), alignment.value, "Top, Middle, Bottom and Justify",
                                 "the frame keeps its vertical justification");
    return;
  }
  InterfacePtr<ITextFrameColumn> column(QueryFrameColumnItem(frame));
  // Leaving here, before BeginTransaction, means an unchanged frame opens no transaction, and no
  // return stands between begin and end.
  if (!column || column->GetVerticalJustification() == code) return;
  IDataBase* db = frame.GetDataBase();
  db->BeginTransaction();
  column->SetVerticalJustification(code);
  db->EndTransaction();
}

void ApplyFitFrame(AttributeReader& builder, const UIDRef& frame, const XMLReference& element) {
  // The column item serves only as a test that the frame holds text; the fitting below is given
  // the outer frame. As the test comes before ReadFlag, a bad FitFrame value on a frame without
  // text is not reported.
  InterfacePtr<ITextFrameColumn> column(QueryFrameColumnItem(frame));
  if (!column) return;
  if (!builder.ReadFlag(element, vocabulary::kTextFrameFitFrame, false, "the frame is not fitted to its content")) return;
  InterfacePtr<IFrameContentUtils> fitting(UtilsBoss::QueryUtils<IFrameContentUtils>());
  if (fitting) fitting->FitFrameToContent(UIDList(frame));
}

void SetFrameColumns(const UIDRef& frame, int32 columns, PMReal gutter) {
  InterfacePtr<IGraphicFrameData> frameData(frame, kGraphicFrameDataIID);
  // The content UID must be valid before a reference is built from it.
  if (!frameData || frameData->GetTextContentUID() == kInvalidUID) return;
  InterfacePtr<ITextFrameColumn> column(UIDRef(frame.GetDataBase(), frameData->GetTextContentUID()),
                                        kTextFrameColumnIID);
  if (!column) return;
  // The sizer is another interface of the same column item, so it is queried from the column.
  InterfacePtr<ITextColumnSizer> sizer(column.get(), kTextColumnSizerIID);
  if (!sizer) return;
  sizer->SetNumberOfColumns(columns);
  sizer->SetGutter(gutter);
}

void FillFrameWithStyledText(const UIDRef& frame, const WideString& text, const WideString& styleName) {
  InterfacePtr<ITextFrameColumn> column(QueryFrameColumnItem(frame));
  if (!column) return;
  // The story is addressed by its text model's UID in the frame's own database.
  InsertParagraphText(UIDRef(frame.GetDataBase(), column->GetTextModelUID()), styleName, text);
}
