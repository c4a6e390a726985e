// The values of a page's data fields read from its host page (guides, master, margins, size,
// transition); the save that sends them is in PageFields.cpp.
#include "document_sync/PageFields.h"

#include "HostIds.h"
#include "IGeometry.h"
#include "IHierarchy.h"
#include "IPageLayout.h"
#include "ISpread.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "page_builder/Pages.h"
#include "document_helpers/StringHelpers.h"
#include "document_helpers/UnitHelpers.h"

namespace {

// The order is fixed by PageDataFieldValues, since names and values are paired by position alone:
// guides fill the first two, the master the next two, the margins one, the size two and the
// transition three. Adding or moving a name needs the same change in the values and in the
// separator count SavePageDataFields tests.
constexpr const char* kFieldNames[] = {"HorizontalGuides", "VerticalGuides", "MasterPrefix", "MasterBase", "Margin",
                                       "Width", "Height", "Transition", "Direction", "Speed"};

// A length in points as millimetres in the host's real number form.
PMString Millimetres(PMReal points) {
  PMString text;
  text.AppendNumber(::ToDouble(PointsToMillimetres(points)), -1, kFalse, kFalse);
  return text;
}

bool Usable(const UIDRef& document, UID page) { return document.GetDataBase() && page != kInvalidUID; }

// A page without geometry gives a default rectangle instead of an error, so the callers still
// write their fields and the field count holds.
PMRect PageBounds(const UIDRef& document, UID page) {
  InterfacePtr<IGeometry> geometry(UIDRef(document.GetDataBase(), page), kGeometryIID);
  return geometry ? geometry->GetPathBoundingBox() : PMRect();
}

}  // namespace

PMString PageDataFieldNames() {
  PMString names;
  for (const char* name : kFieldNames) {
    if (!names.IsEmpty()) names.Append(NonTranslatable(";"));
    names.Append(NonTranslatable(name));
  }
  return names;
}

// Guide positions come in coordinates whose origin is not the page's top left corner, so they are
// shifted to it before being written. With no guides the result is still ";", which keeps both
// fields in place.
PMString ExportPageGuideFields(const UIDRef& document, UID page) {
  if (!Usable(document, page)) return PMString();
  const PMRect bounds = PageBounds(document, page);
  const PMReal width = bounds.Width(), height = bounds.Height();
  InterfacePtr<IGeometry> geometry(UIDRef(document.GetDataBase(), page), kGeometryIID);
  // The page box in its parent's coordinates; just its left edge is used, for a page that is
  // neither left, right nor single.
  const PMRect spreadBounds = geometry ? geometry->GetInnerToParentMatrix().Transform(bounds) : PMRect();
  InterfacePtr<IPageUtils> pageUtils(UtilsBoss::QueryUtils<IPageUtils>());
  // Without the page utilities the position is -1, which matches no case below and takes the
  // default branch.
  const int32 position = pageUtils ? pageUtils->GetPagePosition(UIDRef(document.GetDataBase(), page)) : -1;
  PMString horizontal, vertical;
  InterfacePtr<IGuideList> guides(document, kGuideListIID);
  for (int32 i = 0; guides && i < guides->GetGuideCount(); ++i) {
    const GuideInfo guide = guides->GetNthGuide(i);
    // The guide list belongs to the whole document, so guides of other pages have to be passed
    // over.
    if (guide.page != page) continue;
    if (guide.horizontal) {
      // Horizontal guides are measured from the page's middle: on a page 800 points high, a guide
      // at -300 lies 100 points below the top edge.
      horizontal.Append(Millimetres(guide.position + height * 0.5));
      horizontal.Append(NonTranslatable("|"));
      continue;
    }
    PMReal x;
    // The origin of a vertical guide depends on where the page sits. On a page 600 points wide,
    // the distance of 100 points from the left edge is stored as -500 on a left page, -200 on a
    // single page and 100 on a right page.
    switch (position) {
      case IPageUtils::kLeftPage: x = guide.position + width; break;
      case IPageUtils::kSinglePage: x = guide.position + width * 0.5; break;
      case IPageUtils::kRightPage: x = guide.position; break;
      // A page between others: from its own left edge, where the page builder puts it.
      default: x = guide.position - spreadBounds.Left(); break;
    }
    vertical.Append(Millimetres(x));
    vertical.Append(NonTranslatable("|"));
  }
  // A "|" was added after each guide, so the last one is taken off; otherwise the list would end
  // in an empty entry.
  PMString part = StripTrailingSeparator(horizontal, NonTranslatable("|"));
  part.Append(NonTranslatable(";"));
  part.Append(StripTrailingSeparator(vertical, NonTranslatable("|")));
  return part;
}

PMString ExportPageMasterFields(const UIDRef& document, UID page) {
  if (!Usable(document, page)) return PMString();
  InterfacePtr<IPage> pageData(UIDRef(document.GetDataBase(), page), kPageIID);
  const UID master = pageData ? pageData->GetMasterSpreadUID() : kInvalidUID;
  // A page without a master gets an invalid reference here, so the query yields nothing and the
  // fallback below covers it together with an unreadable master.
  InterfacePtr<IMasterSpread> names(master == kInvalidUID ? kInvalidUIDRef : UIDRef(document.GetDataBase(), master),
                                    kMasterSpreadIID);
  if (!names) return NonTranslatable("A;None");
  PMString part = names->GetPrefix();
  part.Append(NonTranslatable(";"));
  part.Append(names->GetBaseName());
  return part;
}

PMString ExportPageMarginFields(const UIDRef& document, UID page) {
  if (!Usable(document, page)) return PMString();
  InterfacePtr<IMargins> margins(UIDRef(document.GetDataBase(), page), kMarginsIID);
  if (!margins) return PMString();
  PMReal left = 0, top = 0, right = 0, bottom = 0;
  margins->GetMargins(&left, &top, &right, &bottom);
  PMString part;
  // The host hands the margins over as left, top, right, bottom, but they are written left, right,
  // top, bottom. They are joined by "|" because all four form the single field "Margin".
  for (const PMReal& value : {left, right, top, bottom}) {
    if (!part.IsEmpty()) part.Append(NonTranslatable("|"));
    part.Append(Millimetres(value));
  }
  return part;
}

PMString ExportPageSizeFields(const UIDRef& document, UID page) {
  if (!Usable(document, page)) return PMString();
  const PMRect bounds = PageBounds(document, page);
  PMString part = Millimetres(bounds.Width());
  part.Append(NonTranslatable(";"));
  part.Append(Millimetres(bounds.Height()));
  return part;
}

PMString ExportPageTransitionFields(const UIDRef& document, UID page) {
  if (!Usable(document, page)) return PMString();
  InterfacePtr<IHierarchy> hierarchy(UIDRef(document.GetDataBase(), page), kHierarchyIID);
  if (!hierarchy) return PMString();
  ClassID type = kInvalidClass;
  // These values stand when the transition utilities are not available, and are turned into names
  // in the same way as values that were read.
  int32 direction = 0, speed = 40;
  InterfacePtr<IPageTransitionUtils> transitions(UtilsBoss::QueryUtils<IPageTransitionUtils>());
  // The transition is read from the spread, so pages of one spread give the same three values.
  if (transitions)
    transitions->GetPageTransition(UIDRef(document.GetDataBase(), hierarchy->GetSpreadUID()), &type, &direction,
                                   &speed);
  PMString part = GetTransitionName(type);
  part.Append(NonTranslatable(";"));
  part.Append(GetTransitionDirectionName(direction));
  part.Append(NonTranslatable(";"));
  part.Append(GetTransitionSpeedName(speed));
  return part;
}

// Four ";" join the five parts and five more lie inside them (guides, master and size one each,
// transition two), which makes the nine SavePageDataFields requires. An unusable page makes each
// part empty and leaves just four, so that check stops it from being sent.
PMString PageDataFieldValues(const UIDRef& document, UID page) {
  PMString values = ExportPageGuideFields(document, page);
  for (PMString part : {ExportPageMasterFields(document, page), ExportPageMarginFields(document, page),
                        ExportPageSizeFields(document, page), ExportPageTransitionFields(document, page)}) {
    values.Append(NonTranslatable(";"));
    values.Append(part);
  }
  return values;
}
