// Pages and page setup: the Page and Flow children of a Pages element become document pages with
// their masters, server-id tags, guides, page transitions, sizes and margins, then their page
// items; the frames of each flow are threaded and the items of each group grouped at the end.
#include "page_builder/Pages.h"

#include <iterator>
#include <vector>

#include "CmdUtils.h"
#include "HostIds.h"
#include "ICommand.h"
#include "IDocument.h"
#include "IGeometry.h"
#include "IHierarchy.h"
#include "IPageLayout.h"
#include "ISectionList.h"
#include "IPageSetupPrefs.h"
#include "ISpread.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "page_builder/DocumentOperations.h"
#include "document_helpers/XmlHelpers.h"
#include "page_builder/PageContentBuilder.h"
#include "page_builder/PageItemHelpers.h"
#include "document_helpers/LayerHelpers.h"
#include "document_helpers/StringHelpers.h"
#include "document_helpers/UnitHelpers.h"
#include "plugin_frame/HostProduct.h"

namespace {

constexpr NamedValue kTransitionTypes[] = {
    {"Blinds", 132552},  {"Box", 132553},   {"Comb", 132554},  {"Cover", 132555},  {"Dissolve", 132556},
    {"Fade", 132557},    {"PageTurn", 132558}, {"Push", 132559}, {"Split", 132560}, {"Uncover", 132561},
    {"Wipe", 132562},    {"ZoomIn", 132563}, {"ZoomOut", 132564}};
constexpr NamedValue kTransitionDirections[] = {
    {"Down", 1},  {"Left", 2},       {"LeftDown", 3},       {"LeftUp", 4},          {"Right", 5},
    {"RightDown", 6}, {"RightUp", 7}, {"Up", 8},            {"In", 9},              {"Out", 10},
    {"Horizontal", 11}, {"Vertical", 12}, {"HorizontalIn", 13}, {"HorizontalOut", 14}, {"VerticalIn", 15},
    {"VerticalOut", 16}};
constexpr NamedValue kTransitionSpeeds[] = {{"Slow", 60}, {"Medium", 40}, {"Fast", 20}};

// The attribute's value; "" when the element does not resolve or lacks it.
WideString Value(const XMLReference& element, const char* name) { return ReadElementAttribute(element, name).value; }

// What the page shows as its master, as a message says it: `the master "A-Page"`, or `no master`.
PMString PageMasterText(const UIDRef& document, UID page) {
  InterfacePtr<IPage> pageData(UIDRef(document.GetDataBase(), page), kPageIID);
  const UID master = pageData ? pageData->GetMasterSpreadUID() : kInvalidUID;
  InterfacePtr<IMasterSpread> names(master == kInvalidUID ? kInvalidUIDRef : UIDRef(document.GetDataBase(), master),
                                    kMasterSpreadIID);
  if (!names) return NonTranslatable("no master");
  PMString text = NonTranslatable("the master \"");
  text.Append(MasterSpreadName(names->GetPrefix(), names->GetBaseName()));
  text.Append(NonTranslatable("\""));
  return text;
}

}  // namespace

int32 ValueByName(const NamedValue* table, size_t count, const WideString& text, int32 fallback) {
  if (!text.IsEmpty()) FindNamedValue(table, count, text, kFalse, &fallback);
  return fallback;
}

ClassID PageTransitionTypeByName(const WideString& name) {
  return ClassID(static_cast<uint32>(ValueByName(kTransitionTypes, name, static_cast<int32>(kInvalidClass.Get()))));
}
int32 TransitionDirectionByName(const WideString& name) { return ValueByName(kTransitionDirections, name, 0); }
int32 TransitionSpeedByName(const WideString& name) { return ValueByName(kTransitionSpeeds, name, 40); }

namespace {

// The name of the first entry of the value; the fallback when none has it.
PMString NameByValue(const NamedValue* table, size_t count, int32 value, const char* fallback) {
  const char* name = NameOfValue(table, count, value);
  return PMString(name ? name : fallback, kFalse);
}

}  // namespace

PMString GetTransitionName(ClassID type) {
  return NameByValue(kTransitionTypes, std::size(kTransitionTypes), static_cast<int32>(type.Get()), "None");
}
PMString GetTransitionDirectionName(int32 direction) {
  return NameByValue(kTransitionDirections, std::size(kTransitionDirections), direction, "");
}
PMString GetTransitionSpeedName(int32 speed) {
  return NameByValue(kTransitionSpeeds, std::size(kTransitionSpeeds), speed, "Slow");
}

void PageContentBuilder::BuildPages(const UIDRef& document, const XMLReference& element) {
  ClearFlowTables();
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (xml && xml->GetTagString().GetUTF16() == u"Pages") {
    fFirstPageUsed = kFalse;
    for (int32 i = 0; i < xml->GetChildCount(); ++i) {
      const XMLReference child = xml->GetNthChild(i);
      const WideString tag = TagOf(child);
      if (tag.GetUTF16() == u"Page") {
        BuildPage(document, child);
      } else if (tag.GetUTF16() == u"Flow") {
        ThreadFlows();
        ClearFlowTables();
        fFlowMode = kTrue;
        BuildFlow(document, child);
        ClearFlowTables();
      }
    }
  } else if (xml) {
    for (int32 i = 0; i < xml->GetChildCount(); ++i) BuildPages(document, xml->GetNthChild(i));
  }
  ThreadFlows();
  // The registrations are threaded now: an enclosing element's own last pass must not link the
  // same frames a second time.
  ForgetFlowRegistrations();
  MakeGroups();
}

UID PageContentBuilder::FindOrAddPage(const UIDRef& document, const XMLReference& element) {
  const PMString number(Value(element, "Number"));
  UID page = kInvalidUID;
  bool added = false;
  if (!number.IsEmpty() && !fFlowMode) {
    page = FindPageByName(document, number);
    if (page == kInvalidUID) {
      page = AddPage(document, -1, kInvalidUIDRef);
      added = true;
    }
  } else {
    InterfacePtr<IPageList> pages(document, kPageListIID);
    if (!pages) return kInvalidUID;
    page = pages->GetPageCount() == 1 && !fFirstPageUsed ? pages->GetNthPageUID(0) : AddPage(document, -1, kInvalidUIDRef);
  }
  if (page != kInvalidUID) {
    fFirstPageUsed = kTrue;
    ReportPagePlace(document, element, number, page, added);
  }
  return page;
}

void PageContentBuilder::ReportPagePlace(const UIDRef& document, const XMLReference& element, const PMString& number,
                                         UID page, bool added) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  InterfacePtr<IPageList> pages(document, kPageListIID);
  if (!xml || !pages) return;
  PMString shown;
  pages->GetPageString(page, &shown, kTrue, kTrue, kFalse, kTrue);
  PMString label(xml->GetTagString());
  label.SetTranslatable(kFalse);
  if (!number.IsEmpty()) label.Append(AttributeText(WideString(), "Number", WideString(number)));
  label = ElementNamed(label, xml.get());
  const auto report = [&](const PMString& why) {
    PMString message(label);
    message.Append(NonTranslatable(": "));
    message.Append(why);
    message.Append(NonTranslatable("; its items are on page "));
    message.Append(shown);
    AddSubstitution(NonTranslatable("Page"), message);
  };
  // A Number the page does not show: the page was taken in file order, as the Number names no
  // page (one below 1 never does) or as a Flow came before.
  if (!number.IsEmpty() && shown != number) {
    PMReal whole = 0.0;
    const bool belowOne =
        ReadNumberText(WideString(number), NumberKind::kWholeNumber, kFalse, whole) == NumberRead::kRead && whole < 1.0;
    if (fFlowMode)
      report(NonTranslatable(xml->HasTag(u"Flow") ? "a Flow's page is taken in file order whatever its Number"
                                        : "after a Flow, pages are taken in file order whatever their Number"));
    else if (added)
      report(NonTranslatable(belowOne ? "page numbers start at 1, and a Number below that names no page: a page is added at the "
                              "document's end"
                            : "the document has no page of that Number, and a page is added at its end"));
  }
  // Two elements on one page: the later one's items go with the earlier one's.
  std::map<uint32, PMString>& placed = fPagesPlaced ? *fPagesPlaced : fOwnPagesPlaced;
  const auto [first, isNew] = placed.emplace(page.Get(), label);
  if (isNew) return;
  PMString why("the page is that of ", kFalse);
  why.Append(first->second);
  why.Append(NonTranslatable(" too, whose items it already holds"));
  report(why);
}

UID PageContentBuilder::FindPageByName(const UIDRef& document, const PMString& text) const {
  InterfacePtr<IPageList> pages(document, kPageListIID);
  if (!pages) return kInvalidUID;
  const auto pageText = [&pages](UID page) {
    PMString shown;
    pages->GetPageString(page, &shown, kTrue, kTrue, kFalse, kTrue);
    return shown;
  };
  PageNames& names = fPageNames;
  // The sections decide every page's text with the pages' order.
  std::vector<PageNames::Section> sections;
  if (InterfacePtr<ISectionList> list{document, kSectionListIID}) {
    for (int32 i = 0; i < list->GetSectionCount(); ++i)
      sections.push_back({list->GetNthSectionPrefix(i), list->GetNthSectionContinuesNumbering(i),
                          list->GetNthSectionStartNumber(i), list->GetNthSectionFirstPage(i)});
  }
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int32 count = pages->GetPageCount();
    // Pages are added after the last one as the document is built, which changes no earlier text.
    const bool kept = attempt == 0 && names.db == document.GetDataBase() && names.count <= count &&
                      names.sections == sections &&
                      (names.count == 0 || (pages->GetNthPageUID(names.count - 1) == names.last &&
                                            pageText(names.last) == names.lastText));
    if (!kept) {
      names = PageNames();
      names.db = document.GetDataBase();
      names.sections = sections;
    }
    for (int32 i = names.count; i < count; ++i) {
      const UID page = pages->GetNthPageUID(i);
      PMString shown = pageText(page);
      if (i == count - 1) {
        names.last = page;
        names.lastText = shown;
      }
      names.pages.emplace(shown.GetUTF16(), page);  // the first page of a text keeps it
    }
    names.count = count;
    const auto found = names.pages.find(text.GetUTF16());
    if (found == names.pages.end()) return kInvalidUID;
    if (pageText(found->second) == text) return found->second;
    // The pages moved since they were indexed: once more from the start.
  }
  return kInvalidUID;
}

UID PageContentBuilder::StartPage(const UIDRef& document, const XMLReference& element) {
  const UID page = FindOrAddPage(document, element);
  if (page == kInvalidUID) return kInvalidUID;
  ApplyPageMaster(document, page, element);
  ApplyServerIdAttribute(UIDRef(document.GetDataBase(), page), element);
  return page;
}

void PageContentBuilder::ApplyPageMaster(const UIDRef& document, UID page, const XMLReference& element) {
  const ElementAttribute prefix = ReadElementAttribute(element, "MasterPrefix");
  const ElementAttribute base = ReadElementAttribute(element, "MasterBase");
  if (!prefix.present && !base.present) return;
  const PMString prefixText(prefix.value), baseText(base.value);
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  const WideString tag = xml ? xml->GetTagString() : WideString("Page");
  // A page whose master the file names otherwise than asked shows another master's items: the
  // message names the master asked for and the one the page shows.
  const auto report = [&](const PMString& why) {
    PMString message;
    if (prefix.present) message = AttributeText(tag, "MasterPrefix", prefix.value);
    if (base.present) message.Append(AttributeText(prefix.present ? WideString() : tag, "MasterBase", base.value));
    message.Append(why);
    message.Append(NonTranslatable("; the page shows "));
    message.Append(PageMasterText(document, page));
    AddSubstitution(NonTranslatable(prefix.present ? "MasterPrefix" : "MasterBase"), message);
  };
  if (!prefix.present || !base.present)
    return report(NonTranslatable(prefix.present ? " names no MasterBase" : " names no MasterPrefix"));
  if (FindMasterSpread(document, prefixText, baseText).GetUID() == kInvalidUID) {
    // The page writer writes a page without a master as the base "None": such a page has none,
    // unless the document holds a master of that very name.
    if (baseText == NonTranslatable("None") && ApplyMasterSpreadToPage(document, page, kInvalidUIDRef)) return;
    PMString why = NonTranslatable(": the document has no master \"");
    why.Append(MasterSpreadName(prefixText, baseText));
    why.Append(NonTranslatable("\""));
    return report(why);
  }
  if (!ApplyMasterToPage(document, page, prefixText, baseText)) report(NonTranslatable(": the master could not be applied"));
}

void PageContentBuilder::BuildPage(const UIDRef& document, const XMLReference& element) {
  const UID page = StartPage(document, element);
  if (page == kInvalidUID) return;
  // The page takes its size first: guides are measured from the edges it ends up with (a page
  // resized after them would leave them where its old edges were).
  ReadPageSize(element, document, page);
  if (!IsHostProduct(HostProduct::kLayoutServer)) ReadGuides(element, document, page);
  ReadPageTransition(document, page, element);
  ReadPageMargins(element, document, page);
  BuildPageItems(document, page, element);
}

bool PageContentBuilder::ReadMillimetreList(const XMLReference& element, const char* name, NumberKind kind,
                                            const char* unused, std::vector<PMReal>& values) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  const WideString text = ReadElementAttribute(xml.get(), name).value;
  if (text.IsEmpty()) return true;
  bool usable = true;
  for (const PMString& field : SplitString(PMString(text), NonTranslatable("|"))) {
    PMReal value = 0.0;  // an empty field is 0, as the host reads an empty number
    if (ReadListNumber(xml.get(), name, text, WideString(field), kind, kTrue, value, unused) == NumberRead::kRefused)
      usable = false;
    else
      values.push_back(value);
  }
  return usable;
}

void PageContentBuilder::ReadGuides(const XMLReference& element, const UIDRef& document, UID page) {
  std::vector<PMReal> horizontal, vertical;
  ReadMillimetreList(element, "HorizontalGuides", NumberKind::kLength, "that guide is left out", horizontal);
  ReadMillimetreList(element, "VerticalGuides", NumberKind::kLength, "that guide is left out", vertical);
  const UIDRef pageRef(document.GetDataBase(), page);
  if (horizontal.empty() && vertical.empty()) {
    // No guide to make: of the look-ups for guides only the guides' layer, made when the document
    // lacks it (for a page on a spread), changes the document.
    if (InterfacePtr<IHierarchy> onSpread{pageRef, kHierarchyIID}) FindOrCreateLayer(document, NonTranslatable("Guides"), kTrue, kFalse);
    return;
  }
  const UIDRef layer = GetSpreadLayerByName(document, page, NonTranslatable("Guides"));
  InterfacePtr<IGeometry> geometry(pageRef, kGeometryIID);
  InterfacePtr<IHierarchy> hierarchy(pageRef, kHierarchyIID);
  InterfacePtr<IPageUtils> pageUtils(UtilsBoss::QueryUtils<IPageUtils>());
  if (!geometry || !hierarchy || !pageUtils) return;
  // The page's bounds in its spread's coordinates.
  const PMRect bounds = geometry->GetInnerToParentMatrix().Transform(geometry->GetPathBoundingBox());
  const PMReal width = bounds.Width(), height = bounds.Height();
  const auto makeGuide = [&](bool16 isHorizontal, PMReal position) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kNewGuideCmdBoss));
    InterfacePtr<INewGuideCmdData> data(command, kNewGuideCmdDataIID);
    if (!command || !data) return;
    data->Set(layer, isHorizontal, position, page, 1, 0.05, 6, 0);
    CmdUtils::ProcessCommand(command);
  };
  for (PMReal v : horizontal) makeGuide(kTrue, v - height * 0.5);
  const int32 position = pageUtils->GetPagePosition(pageRef);
  for (PMReal v : vertical) {
    switch (position) {
      case IPageUtils::kLeftPage: makeGuide(kFalse, v - width); break;
      case IPageUtils::kSinglePage: makeGuide(kFalse, v - width * 0.5); break;
      case IPageUtils::kRightPage: makeGuide(kFalse, v); break;
      // A page between the first and the last of its spread: measured from its own left edge,
      // where the three positions above also put it.
      default: makeGuide(kFalse, bounds.Left() + v); break;
    }
  }
}

void PageContentBuilder::ReadPageTransition(const UIDRef& document, UID page, const XMLReference& element) {
  const ElementAttribute transition = ReadElementAttribute(element, "Transition");
  if (!transition.present) return;
  const ClassID type = PageTransitionTypeByName(transition.value);
  const int32 direction = TransitionDirectionByName(Value(element, "Direction"));
  const int32 speed = TransitionSpeedByName(Value(element, "Speed"));
  // A text that names none of its values (and is not "None", the transition the writer writes for
  // none) is an unknown value: the transition, direction or speed the host takes without it.
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  const auto check = [&](const char* name, const NamedValue* table, size_t count, const char* values, const char* used,
                         bool noneNamed) {
    const WideString text = Value(element, name);
    int32 found = 0;
    if (text.IsEmpty() || (noneNamed && EqualWideStrings(text, WideString("None"), kFalse)) ||
        FindNamedValue(table, count, text, kFalse, &found))
      return;
    AddUnknownValueError(xml.get(), name, text, values, used);
  };
  check("Transition", kTransitionTypes, std::size(kTransitionTypes),
        "None, Blinds, Box, Comb, Cover, Dissolve, Fade, PageTurn, Push, Split, Uncover, Wipe, ZoomIn and ZoomOut",
        "the page has no transition", true);
  check("Direction", kTransitionDirections, std::size(kTransitionDirections),
        "Down, Left, LeftDown, LeftUp, Right, RightDown, RightUp, Up, In, Out, Horizontal, Vertical, HorizontalIn, "
        "HorizontalOut, VerticalIn and VerticalOut",
        "the transition has no direction", false);
  check("Speed", kTransitionSpeeds, std::size(kTransitionSpeeds), "Slow, Medium and Fast", "the transition is medium fast",
        false);
  InterfacePtr<IHierarchy> hierarchy(UIDRef(document.GetDataBase(), page), kHierarchyIID);
  if (!hierarchy || hierarchy->GetSpreadUID() == kInvalidUID) return;
  InterfacePtr<IPageTransitionUtils> transitions(UtilsBoss::QueryUtils<IPageTransitionUtils>());
  if (!transitions) return;
  transitions->SetPageTransition(UIDList(UIDRef(document.GetDataBase(), hierarchy->GetSpreadUID())), type, direction,
                                 speed);
}

void PageContentBuilder::ReadPageSize(const XMLReference& element, const UIDRef& document, UID page) {
  // Millimetres whatever the builder's units; a side that is no page length leaves the page the
  // document's size.
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  PMReal width = 0, height = 0;
  const char* const unused = "the page takes the document's page size";
  const NumberRead widthRead = ReadNumber(xml.get(), "Width", NumberKind::kPageLength, kTrue, width, unused);
  const NumberRead heightRead = ReadNumber(xml.get(), "Height", NumberKind::kPageLength, kTrue, height, unused);
  if (widthRead != NumberRead::kRead || heightRead != NumberRead::kRead) {
    InterfacePtr<IDocument> doc(document, kDocumentIID);
    InterfacePtr<IPageSetupPrefs> setup(doc ? doc->GetDocWorkSpace() : kInvalidUIDRef, kPageSetupPrefsIID);
    if (!setup) return;
    width = setup->GetPageSizePref().Width();
    height = setup->GetPageSizePref().Height();
  }
  InterfacePtr<IGeometry> geometry(UIDRef(document.GetDataBase(), page), kGeometryIID);
  if (!geometry) return;
  PMRect bounds;
  bounds.SetDimensions(width, height);
  switch (Geometry::ResolvePreferredBounds()) {
    case Geometry::kPathBounds: geometry->SetPathBoundingBox(bounds); break;
    case Geometry::kStrokeBounds: geometry->SetStrokeBoundingBox(bounds); break;
    default: break;
  }
}

void PageContentBuilder::ReadPageMargins(const XMLReference& element, const UIDRef& document, UID page) {
  const PMString text(Value(element, "Margin"));
  if (text.IsEmpty()) return;
  InterfacePtr<IMargins> margins(UIDRef(document.GetDataBase(), page), kMarginsIID);
  if (!margins) return;
  // Millimetres; a margin that is no distance the host takes leaves all four as they are.
  std::vector<PMReal> value;
  if (!ReadMillimetreList(element, "Margin", NumberKind::kPageDistance, "the margins are left as they are", value) ||
      value.size() < 4)
    return;
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetPageMarginsCmdBoss));
  InterfacePtr<IMarginsCmdData> data(command, kMarginsCmdDataIID);
  if (!command || !data) return;
  // The publish XML lists left, right, top, bottom; the command takes left, top, right, bottom.
  data->SetMarginCmdData(value[0], value[2], value[1], value[3], 1);
  command->SetItemList(UIDList(UIDRef(document.GetDataBase(), page)));
  CmdUtils::ProcessCommand(command);
}
