// The page-setup command (1298): sets the document's page setup preferences and bleed and gives
// every page, ordinary and master, the new page size.
#include "../document/DocCommands.h"
#include "../document/DocImpl.h"
#include "../document/DocModel.h"
#include "Command.h"
#include "ErrorUtils.h"
#include "HostIds.h"
#include "IDocument.h"
#include "IPageSetupCmdData.h"
#include "InterfacePtr.h"
#include "host/ObjectModel.h"

namespace host {
namespace {

using doc::Fail;

constexpr ImplementationID kPageSetupCmdDataImpl{64030};
constexpr ImplementationID kPageSetupCmdImpl{64031};

// Carries the caller's settings to PageSetupCmd. Nothing is checked here; the command finds out
// whether a value is acceptable when it hands it to the document's preferences.
class PageSetupCmdDataImpl : public CPMUnknown<IPageSetupCmdData> {
 public:
  using CPMUnknown::CPMUnknown;
  void Set(const UIDRef& document, const PMPageSize& size, int32 pagesPerSpread, bool16 facingPages, bool16 wide,
           int32 binding, bool16) override {
    fDocument = document;
    fSize = size;
    fPagesPerSpread = pagesPerSpread;
    fFacing = facingPages;
    fWide = wide;
    fBinding = binding;
  }
  void SetBleedBox(const PMRect& bleed) override {
    fBleed = bleed;
    // Only this call raises the flag, and Set does not lower it. Without it the command leaves the
    // document's bleed as it is, so an unset fBleed is not mistaken for a bleed of zero.
    fHasBleed = kTrue;
  }
  UIDRef GetDocument() const override { return fDocument; }
  PMPageSize GetPageSize() const override { return fSize; }
  int32 GetPagesPerSpread() const override { return fPagesPerSpread; }
  bool16 GetFacingPages() const override { return fFacing; }
  bool16 GetWide() const override { return fWide; }
  int32 GetBinding() const override { return fBinding; }
  bool16 HasBleedBox() const override { return fHasBleed; }
  PMRect GetBleedBox() const override { return fBleed; }

 private:
  UIDRef fDocument;
  PMPageSize fSize;
  int32 fPagesPerSpread = 1;
  bool16 fFacing = kFalse;
  bool16 fWide = kFalse;
  int32 fBinding = 0;
  bool16 fHasBleed = kFalse;
  PMRect fBleed;
};

// Works in two stages: the preferences first, which may refuse a value, then the page bounds,
// which are touched only once every preference has been accepted.
class PageSetupCmd : public Command {
 public:
  using Command::Command;

 protected:
  void Do() override {
    IPageSetupCmdData* data = doc::DataOf<IPageSetupCmdData>(this, kPageSetupCmdDataIID);
    if (!data) return Fail();
    InterfacePtr<IDocument> document(data->GetDocument(), kDocumentIID);
    doc::Model* m = doc::ModelOf(data->GetDocument());
    if (!document || !m) return Fail();
    InterfacePtr<IPageSetupPrefs> prefs(document->GetDocWorkSpace(), kPageSetupPrefsIID);
    if (!prefs) return Fail();
    // Every value is checked before anything changes, so a refused one changes nothing.
    const PMPageSize old = prefs->GetPageSizePref();
    // The bleed is saved even when the data brings none, because the restore below puts back all
    // four values without asking which ones were changed.
    const PMRect oldBleed = prefs->GetBleedBox();
    const int32 oldCount = prefs->GetPagesPerSpread();
    const int32 oldBinding = prefs->GetBinding();
    // The setters do the checking themselves. The || chain stops at the first refusal, so values
    // before it are already stored and have to be put back; those after it merely receive their
    // old value again.
    if (!prefs->SetPageSizePref(data->GetPageSize()) || !prefs->SetPagesPerSpread(data->GetPagesPerSpread()) ||
        !prefs->SetBinding(data->GetBinding()) || (data->HasBleedBox() && !prefs->SetBleedBox(data->GetBleedBox()))) {
      prefs->SetPageSizePref(old);
      prefs->SetPagesPerSpread(oldCount);
      prefs->SetBinding(oldBinding);
      prefs->SetBleedBox(oldBleed);
      return Fail();
    }
    // Set after the checks because its result is not tested: placed earlier, it would also need a
    // saved value and a restore.
    prefs->SetFacingPages(data->GetFacingPages());
    const PMPageSize size = data->GetPageSize();
    // Bounds start at 0,0 for each page, so a 612 by 792 size gives PMRect(0, 0, 612, 792). UIDs
    // without a node in the model are passed over.
    for (const auto* list : {&m->spreads, &m->masters})
      for (UID spread : *list)
        if (doc::Node* s = m->Get(spread))
          for (UID page : s->layout->pages)
            if (doc::Node* p = m->Get(page)) p->item->bounds = PMRect(0, 0, size.Width(), size.Height());
    // Must follow the loop, so that the spreads are laid out from the new page bounds and not the
    // old ones.
    doc::LayoutSpreads(*m);
    m->Touch();
  }
};

}  // namespace

void RegisterPageSetupCommand(ObjectModel& model) {
  RegisterHostImpl<PageSetupCmdDataImpl>(model, kPageSetupCmdDataImpl);
  RegisterHostImpl<PageSetupCmd>(model, kPageSetupCmdImpl);
  // Command and data sit on one class, which is how DataOf in Do reaches the settings from the
  // command itself.
  model.DefineClass({kPageSetupCmdBoss, kInvalidClass,
                     {{kCommandIID, kPageSetupCmdImpl}, {kPageSetupCmdDataIID, kPageSetupCmdDataImpl}}});
}

}  // namespace host
