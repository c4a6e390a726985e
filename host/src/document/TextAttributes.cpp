// Text attribute objects and the attribute list.
#include <cstdio>

#include "CPMUnknown.h"
#include "DocCommands.h"
#include "DocImpl.h"
#include "DocumentImpls.h"
#include "ITextAttributes.h"
#include "ITextModel.h"

// Keeps a list of text attribute objects and supplies their implementations. The list owns one
// reference to each entry's report interface and holds at most one entry per attribute class; a
// copy shares the objects but takes references of its own. A report reads its class from the boss
// it sits on and its text from the value interface beside it, and the registration gives each
// attribute boss a report and one value interface.
AttributeBossList::AttributeBossList(const AttributeBossList& other) : fAttributes(other.fAttributes) {
  for (IAttrReport* a : fAttributes) a->AddRef();
}

AttributeBossList& AttributeBossList::operator=(const AttributeBossList& other) {
  // Without this test a list assigned to itself would be cleared and then copied from its own
  // empty array.
  if (this != &other) {
    // The new references are taken before the old ones are given back, so the count of an object
    // in both lists does not dip on the way.
    for (IAttrReport* a : other.fAttributes) a->AddRef();
    Clear();
    fAttributes = other.fAttributes;
  }
  return *this;
}

AttributeBossList::~AttributeBossList() { Clear(); }

bool16 AttributeBossList::ApplyAttribute(const IPMUnknown* attribute) {
  if (!attribute) return kFalse;
  // QueryInterface adds a reference, and the list takes that one over, so neither path to kTrue
  // releases it.
  auto* report = static_cast<IAttrReport*>(attribute->QueryInterface(kAttrReportIID));
  if (!report) return kFalse;
  for (IAttrReport*& held : fAttributes)
    if (held->GetAttributeClass() == report->GetAttributeClass()) {
      // An attribute of a class already held takes the old one's place: a font, a size and then
      // another font leave two entries, the new font first.
      held->Release();
      held = report;
      return kTrue;
    }
  fAttributes.push_back(report);
  return kTrue;
}

// The pointer carries no reference of its own, so it is good only while the list holds the entry.
const IAttrReport* AttributeBossList::GetBossN(int32 index) const {
  return (index >= 0 && index < CountBosses()) ? fAttributes[static_cast<size_t>(index)] : nullptr;
}

void AttributeBossList::Clear() {
  for (IAttrReport* a : fAttributes) a->Release();
  fAttributes.clear();
}

namespace host::doc {

namespace {

using Int16ValueImpl = ValueImpl<ITextAttrInt16, int16>;
using RealValueImpl = ValueImpl<ITextAttrReal, PMReal>;

class StringValueImpl : public CPMUnknown<ITextAttrString> {
 public:
  using CPMUnknown::CPMUnknown;
  void Set(const PMString& value, bool16) override { fValue = value; }
  PMString Get() const override { return fValue; }

 private:
  PMString fValue;
};

class AttrReportImpl : public CPMUnknown<IAttrReport> {
 public:
  using CPMUnknown::CPMUnknown;
  ClassID GetAttributeClass() const override {
    const Boss* boss = BossOf(this);
    return boss ? boss->GetClass() : kInvalidClass;
  }
  PMString GetValueText() const override {
    PMString text;
    // The first value interface found decides the text, and each successful query is matched by
    // one Release. A boss with none of the three gives an empty text.
    if (IPMUnknown* v = QueryInterface(kTextAttrInt16IID)) {
      text.AppendNumber(static_cast<int32>(static_cast<ITextAttrInt16*>(v)->Get()));
      v->Release();
    } else if (IPMUnknown* s = QueryInterface(kTextAttrStringIID)) {
      text = static_cast<ITextAttrString*>(s)->Get();
      s->Release();
    } else if (IPMUnknown* r = QueryInterface(kTextAttrRealIID)) {
      text.AppendNumber(double(static_cast<ITextAttrReal*>(r)->Get()));
      r->Release();
    }
    text.SetTranslatable(kFalse);
    return text;
  }
};

}  // namespace

void RegisterTextAttributeImpls(Registrar& r) {
  r.Impl<Int16ValueImpl>(kTextAttrInt16Impl);
  r.Impl<StringValueImpl>(kTextAttrStringImpl);
  r.Impl<RealValueImpl>(kTextAttrRealImpl);
  r.Impl<AttrReportImpl>(kAttrReportImpl);
  const InterfaceBinding report{kAttrReportIID, ImplementationID(kAttrReportImpl)};
  const InterfaceBinding int16Value{kTextAttrInt16IID, ImplementationID(kTextAttrInt16Impl)};
  const InterfaceBinding stringValue{kTextAttrStringIID, ImplementationID(kTextAttrStringImpl)};
  const InterfaceBinding realValue{kTextAttrRealIID, ImplementationID(kTextAttrRealImpl)};
  for (ClassID cls : {kTextAttrFontFamilyBoss, kTextAttrFontStyleBoss})
    r.Model().DefineClass({cls, kInvalidClass, {report, stringValue}});
  for (ClassID cls : {kTextAttrUnderlineBoss, kTextAttrPositionBoss, kTextAttrStrikethroughBoss,
                      kTextAttrCapitalizationBoss})
    r.Model().DefineClass({cls, kInvalidClass, {report, int16Value}});
  for (ClassID cls : {kTextAttrPointSizeBoss, kTextAttrTrackingBoss, kTextAttrLetterSpacingBoss, kTextAttrSkewBoss,
                      kTextAttrBaselineShiftBoss, kTextAttrLeadingBoss, kTextAttrHorizontalScaleBoss,
                      kTextAttrVerticalScaleBoss})
    r.Model().DefineClass({cls, kInvalidClass, {report, realValue}});
}

}  // namespace host::doc
