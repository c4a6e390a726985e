// The page-setup preferences of a document's workspace and the document's section list: views
// over the document model's setup fields and sections, set directly (no command) and told to the
// object's subject.
#include <cmath>

#include "DocImpl.h"
#include "DocumentImpls.h"
#include "IGeometry.h"
#include "IPageSetupPrefs.h"
#include "ISectionList.h"

namespace host::doc {

namespace {

// Gives access to a document's page setup and its sections without keeping any values: getters
// read the model and setters write straight into it. A setter first checks its input and that
// there is a model, then calls its class's Changed, which touches the model and notifies the
// object's subject. A refused value leaves the model as it was and sends no notification.
constexpr double kMaxSetupLength = kMaxLayoutCoordinate;  // points, as the document file takes them

// Both limits are included. The lower one keeps a page from having no or negative size, whereas a
// bleed may be zero.
bool IsPageLength(PMReal value) { return std::isfinite(value) && value >= kMinPageLength && value <= kMaxSetupLength; }
bool IsBleed(PMReal value) { return std::isfinite(value) && value >= 0 && value <= kMaxSetupLength; }

class PageSetupPrefsImpl : public DocImpl<IPageSetupPrefs> {
 public:
  using DocImpl::DocImpl;
  // Without a model the getters fall back to fixed answers, such as one page per spread and no
  // facing pages.
  PMPageSize GetPageSizePref() const override { return M() ? PMPageSize(M()->pageWidth, M()->pageHeight) : PMPageSize(); }
  int32 GetPagesPerSpread() const override { return M() ? M()->pagesPerSpread : 1; }
  bool16 GetFacingPages() const override { return M() && M()->facingPages ? kTrue : kFalse; }
  int32 GetBinding() const override { return M() ? M()->binding : 0; }
  PMRect GetBleedBox() const override { return M() ? M()->bleed : PMRect(); }
  bool16 SetPageSizePref(const PMPageSize& size) override {
    Model* m = M();
    // Both lengths are checked before either is written, so a good width with a bad height changes
    // nothing.
    if (!m || !IsPageLength(size.Width()) || !IsPageLength(size.Height())) return kFalse;
    m->pageWidth = size.Width();
    m->pageHeight = size.Height();
    return Changed();
  }
  bool16 SetPagesPerSpread(int32 count) override {
    Model* m = M();
    if (!m || count < 1) return kFalse;
    m->pagesPerSpread = count;
    return Changed();
  }
  // Returns nothing, so a caller cannot tell when there was no model to change.
  void SetFacingPages(bool16 facing) override {
    if (Model* m = M()) {
      m->facingPages = facing != 0;
      Changed();
    }
  }
  bool16 SetBinding(int32 binding) override {
    Model* m = M();
    if (!m || (binding != kLeftToRight && binding != kRightToLeft)) return kFalse;
    m->binding = binding;
    return Changed();
  }
  // The four sides are bleed distances, each checked by itself, and not the corners of a box.
  bool16 SetBleedBox(const PMRect& bleed) override {
    Model* m = M();
    if (!m || !IsBleed(bleed.Left()) || !IsBleed(bleed.Top()) || !IsBleed(bleed.Right()) || !IsBleed(bleed.Bottom()))
      return kFalse;
    m->bleed = bleed;
    return Changed();
  }

 private:
  // Uses M() unchecked, so call it only after a model was found. It returns kTrue so that setters
  // can end with it, and it notifies even when the new value equals the old one.
  bool16 Changed() const {
    M()->Touch();
    NotifySubject(Ref(), kDirectChange, kPageSetupPrefsIID);
    return kTrue;
  }
};

// An index here is a place in the page index's ordered list of sections, for the getters and
// setters alike.
class SectionListImpl : public DocImpl<ISectionList> {
 public:
  using DocImpl::DocImpl;
  int32 GetSectionCount() const override { return M() ? static_cast<int32>(PageIndexOf(*M()).ordered.size()) : 0; }
  UID GetNthSectionFirstPage(int32 index) const override {
    const Section* s = Nth(index);
    return s ? s->firstPage : kInvalidUID;
  }
  int32 GetNthSectionStartNumber(int32 index) const override {
    const Section* s = Nth(index);
    return s ? s->start : 0;
  }
  bool16 GetNthSectionContinuesNumbering(int32 index) const override {
    const Section* s = Nth(index);
    return s && s->continues ? kTrue : kFalse;
  }
  PMString GetNthSectionPrefix(int32 index) const override {
    const Section* s = Nth(index);
    PMString prefix = s ? ToPM(s->prefix) : PMString();
    // The prefix is document text, so it is marked as not to be translated as if it were a string
    // key.
    prefix.SetTranslatable(kFalse);
    return prefix;
  }
  void SetNthSectionStartNumber(int32 index, int32 start) override {
    // The page index lends its sections as const; the cast lets the setter write to the same
    // section the getters read. An index without a section is ignored.
    if (Section* s = const_cast<Section*>(Nth(index))) {
      s->start = start;
      Changed();
    }
  }
  void SetNthSectionContinuesNumbering(int32 index, bool16 continues) override {
    if (Section* s = const_cast<Section*>(Nth(index))) {
      s->continues = continues != 0;
      Changed();
    }
  }

 private:
  // Null without a model or for an index out of range: with three sections, 0 to 2 are found and 3
  // is not.
  const Section* Nth(int32 index) const {
    if (!M() || index < 0) return nullptr;
    const std::vector<const Section*>& sections = PageIndexOf(*M()).ordered;  // read in place
    return index < static_cast<int32>(sections.size()) ? sections[static_cast<size_t>(index)] : nullptr;
  }
  // Reached only after Nth found a section, which proves that M() is not null.
  void Changed() const {
    M()->Touch();
    NotifySubject(Ref(), kDirectChange, kSectionListIID);
  }
};

}  // namespace

void RegisterPageSetup(Registrar& r) {
  r.Impl<PageSetupPrefsImpl>(kPageSetupPrefsImpl);
  r.Impl<SectionListImpl>(kSectionListImpl);
  // The preferences sit on the document's workspace and the sections on the document itself, so
  // observers must attach to different subjects for the two.
  r.Model().AddInterfaces(kDocWorkspaceBoss, {InterfaceBinding{kPageSetupPrefsIID, ImplementationID(kPageSetupPrefsImpl)}});
  r.Model().AddInterfaces(kDocBoss, {InterfaceBinding{kSectionListIID, ImplementationID(kSectionListImpl)}});
}

}  // namespace host::doc
