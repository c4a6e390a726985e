/*
 * Switches dialog widgets on or off, builds the owner label and fills drop-downs from "|"-joined
 * texts. The functions share no state; those handed a panel or control wrap it in an InterfacePtr
 * first, so its reference is released on early returns too.
 */
#include "dialogs/WidgetHelpers.h"

#include "IControlView.h"
#include "IPanelControlData.h"
#include "IStringListControlData.h"
#include "InterfacePtr.h"
#include "plugin_frame/FolionetID.h"
#include "document_helpers/StringHelpers.h"

namespace {

constexpr int32 kWidgetSearchDepth = 9999;

}  // namespace

void EnableView(IControlView* view, bool16 enable) {
  if (!view) return;
  if (enable)
    view->Enable(kTrue, kTrue);
  else
    view->Disable(kTrue);
}

PMString OwnedByLabel(const PMString& owner, bool16 nobodyWhenEmpty) {
  PMString label(kFolionetStringPrefix "kMTOwnedBy");
  // Translated before anything is appended, while the text is still just the key.
  label.Translate();
  label.Append(PMString(" "));
  if (owner.IsEmpty() && nobodyWhenEmpty) {
    PMString nobody(kFolionetStringPrefix "kMTOwnedByUserNobody");
    nobody.Translate();
    label.Append(nobody);
  } else {
    label.Append(owner);
  }
  return label;
}

void EnableDialogWidget(WidgetID widget, bool16 enable, IPanelControlData* dialogPanel) {
  InterfacePtr<IPanelControlData> panel(dialogPanel);  // released on every path
  if (!panel) return;
  EnableView(panel->FindWidget(widget, kWidgetSearchDepth), enable);
}

void FillDropDownFromList(PMString list, IStringListControlData* control) {
  InterfacePtr<IStringListControlData> entries(control);
  if (!entries) return;
  const UTF16TextChar bar = '|';
  // The trailing bar goes first and only from a longer text; a lone "|" is left to the next line,
  // which empties it. "|a|b|" becomes "a|b".
  if (list.CharCount() > 1 && list[list.CharCount() - 1] == bar) list.Remove(list.CharCount() - 1, 1);
  if (list.CharCount() > 0 && list[0] == bar) list.Remove(0, 1);
  for (const PMString& entry : SplitString(list, "|"))
    if (!entry.IsEmpty()) entries->AddString(entry, IStringListControlData::kEnd, kFalse, kFalse);
}

K2Vector<PMString> FillDropDownFromPairs(PMString list, IStringListControlData* control) {
  InterfacePtr<IStringListControlData> entries(control);
  K2Vector<PMString> pieces;
  if (list.IsEmpty()) return pieces;
  pieces = SplitString(list, "|");
  if (!entries) return pieces;
  // For "7|Main|9|Side" this adds "Main" and "Side". Empty names are added too, so in a control
  // that began empty, entry n belongs to the id at pieces[2 * n].
  for (size_t i = 1; i < pieces.size(); i += 2)
    entries->AddString(pieces[i], IStringListControlData::kEnd, kTrue, kTrue);
  return pieces;
}
