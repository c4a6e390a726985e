#include "DocumentCompare.h"

#include <cmath>
#include <set>
#include <sstream>

#include "HostIds.h"
#include "IGeometry.h"
#include "IHierarchy.h"
#include "IPageItem.h"
#include "ISpread.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "IAnimationTiming.h"
#include "IInteractive.h"
#include "document_sync/AnimationAttributes.h"
#include "document_sync/AttributeGroups.h"
#include "document_sync/PageItemAttributes.h"
#include "base/DocumentHelpers.h"
#include "base/PageItemKind.h"

namespace roundtrip {
namespace {

constexpr double kPointTolerance = 0.01;
constexpr double kFactorTolerance = 1e-6;

std::string Number(double value) {
  std::ostringstream out;
  out.precision(15);
  out << value;
  return out.str();
}

PMPoint PageOrigin(const UIDRef& item) {
  InterfacePtr<IPage> page(UIDRef(item.GetDataBase(), GetOwnerPage(item)), kPageIID);
  return page ? page->GetBoundsInPasteboard().LeftTop() : PMPoint(0, 0);
}

class Comparer {
 public:
  Comparer(const UIDRef& a, const UIDRef& b) : fA(a), fB(b) {}

  void Text(const char* field, const std::string& a, const std::string& b) {
    if (a != b) fDifferences.push_back({field, a, b});
  }
  void Text(const char* field, PMString (*read)(const UIDRef&)) {
    Text(field, read(fA).GetUTF8String(), read(fB).GetUTF8String());
  }
  void Real(const char* field, double a, double b, double tolerance) {
    if (!(std::fabs(a - b) <= tolerance)) fDifferences.push_back({field, Number(a), Number(b)});
  }
  void Geometry() {
    InterfacePtr<IGeometry> ga(fA, kGeometryIID), gb(fB, kGeometryIID);
    if (!ga || !gb) return Text("Geometry", ga ? "geometry" : "none", gb ? "geometry" : "none");
    const PMPoint oa = PageOrigin(fA), ob = PageOrigin(fB);
    const PMRect ra = ga->GetBoundsInPasteboard(), rb = gb->GetBoundsInPasteboard();
    Real("Geometry", double(ra.Left() - oa.X()), double(rb.Left() - ob.X()), kPointTolerance);
    Real("Geometry", double(ra.Top() - oa.Y()), double(rb.Top() - ob.Y()), kPointTolerance);
    Real("Geometry", double(ra.Right() - oa.X()), double(rb.Right() - ob.X()), kPointTolerance);
    Real("Geometry", double(ra.Bottom() - oa.Y()), double(rb.Bottom() - ob.Y()), kPointTolerance);
    const PMMatrix ma = ga->GetInnerToPasteboardMatrix(), mb = gb->GetInnerToPasteboardMatrix();
    Real("Matrix", double(ma.A()), double(mb.A()), kFactorTolerance);
    Real("Matrix", double(ma.B()), double(mb.B()), kFactorTolerance);
    Real("Matrix", double(ma.C()), double(mb.C()), kFactorTolerance);
    Real("Matrix", double(ma.D()), double(mb.D()), kFactorTolerance);

    InterfacePtr<IPathGeometry> pa(fA, kPathGeometryIID), pb(fB, kPathGeometryIID);
    if (!pa || !pb) return;
    if (pa->GetNumPoints() != pb->GetNumPoints() || pa->IsClosed() != pb->IsClosed())
      return Text("Path", std::to_string(pa->GetNumPoints()) + (pa->IsClosed() ? " closed" : " open"),
                  std::to_string(pb->GetNumPoints()) + (pb->IsClosed() ? " closed" : " open"));
    for (int32 i = 0; i < pa->GetNumPoints(); ++i) {
      const PMPathPoint a = pa->GetNthPoint(i), b = pb->GetNthPoint(i);
      if (a.type != b.type) Text("Path", std::to_string(a.type), std::to_string(b.type));
      for (auto member : {&PMPathPoint::left, &PMPathPoint::anchor, &PMPathPoint::right}) {
        if (a.type == PMPathPoint::kL && member != &PMPathPoint::left) continue;
        const PMPoint xa = ma.Transform(a.*member), xb = mb.Transform(b.*member);
        Real("Path", double(xa.X() - oa.X()), double(xb.X() - ob.X()), kPointTolerance);
        Real("Path", double(xa.Y() - oa.Y()), double(xb.Y() - ob.Y()), kPointTolerance);
      }
    }
  }

  std::vector<Difference> fDifferences;

 private:
  UIDRef fA, fB;
};

// The URL of each hyperlink whose source is the item itself, in the table's order.
std::string ItemHyperlinks(const UIDRef& item) {
  std::string urls;
  InterfacePtr<IHyperlinkTable> table(DocumentOf(item.GetDataBase()), kHyperlinkTableIID);
  if (!table) return "no table";
  ForEachHyperlink(*table, [&](const HyperlinkSourceInfo& source, const HyperlinkInfo&, const HyperlinkDestinationInfo& destination) {
    if (!source.isText && source.target == item.GetUID()) urls += "<" + destination.url.GetUTF8String() + ">";
    return true;
  });
  return urls;
}

// The item's animation: preset, timing, visibility, repetition, easing, direction and the motion
// path's points from the owner page's left-top corner (0.01 pt); "none" without one.
std::string AnimationText(const UIDRef& item) {
  InterfacePtr<IAnimationUtils> animations(UtilsBoss::QueryUtils<IAnimationUtils>());
  AnimationRecord a;
  if (!animations || !animations->GetAnimation(item, &a)) return "none";
  char text[160];
  std::snprintf(text, sizeof text, "\"%s\" %.3f s hide %d/%d plays %d loop %d ease %d mode %d path", a.preset.GetUTF8String().c_str(),
                double(a.duration), int(a.hideAfterAnimating), int(a.hideUntilAnimated), a.playCount, int(a.loop), a.ease, a.mode);
  std::string out = text;
  const PMPoint origin = PageOrigin(item);
  for (const PMPathPoint& p : a.motionPath) {
    std::snprintf(text, sizeof text, " %d", int(p.type));
    out += text;
    for (const PMPoint& q : {p.left, p.anchor, p.right}) {
      std::snprintf(text, sizeof text, " %.2f,%.2f", double(q.X() - origin.X()), double(q.Y() - origin.Y()));
      out += text;
      if (p.type == PMPathPoint::kL) break;
    }
  }
  return out;
}

// The key frames of the item's animation, property by property, as frame:value pairs; "" when it
// has none (an item without animation included, which "Animation" tells).
std::string KeyFramesText(const UIDRef& item) {
  InterfacePtr<IAnimationUtils> animations(UtilsBoss::QueryUtils<IAnimationUtils>());
  AnimationRecord a;
  if (!animations || !animations->GetAnimation(item, &a)) return "";
  std::string out;
  size_t count = 0;
  char text[80];
  for (const auto* list : {&a.opacityKeyFrames, &a.rotationKeyFrames, &a.xKeyFrames, &a.yKeyFrames}) {
    out += "[";
    for (const AnimationKeyFrame& k : *list) {
      std::snprintf(text, sizeof text, " %d:%.2f", k.frame, double(k.value));
      out += text;
      ++count;
    }
    out += " ]";
  }
  return count == 0 ? "" : out;
}

// The events that start the item's animation: its triggers and the page events it plays on.
std::string AnimationEventsText(const UIDRef& item) {
  std::string events = AnimationTriggerEvents(item).GetUTF8String();
  if (IsAnimatedOnPageEvent(item, IAnimationTimingUtils::kPageLoad)) events += "OnPageLoad|";
  if (IsAnimatedOnPageEvent(item, IAnimationTimingUtils::kPageClick)) events += "OnPageClick|";
  return events;
}

// The item's place among the states of the multi-state object above it ("state 1 of 2"), "none"
// when its parent is no multi-state object.
std::string StateText(const UIDRef& item) {
  InterfacePtr<IHierarchy> hierarchy(item, kHierarchyIID);
  InterfacePtr<IFormFieldUtils> forms(UtilsBoss::QueryUtils<IFormFieldUtils>());
  if (!hierarchy || !forms) return "none";
  const UIDRef parent(item.GetDataBase(), hierarchy->GetParentUID());
  const int32 count = forms->GetStateCount(parent);
  for (int32 i = 0; i < count; ++i)
    if (forms->GetNthState(parent, i) == item) return "state " + std::to_string(i + 1) + " of " + std::to_string(count);
  return "none";
}

// The item's tags with a value, by key.
std::map<std::string, std::string> TagsOf(const UIDRef& item) {
  std::map<std::string, std::string> tags;
  InterfacePtr<ITagStore> store(item, kTagStoreIID);
  for (int32 i = 0; store && i < store->GetTagCount(); ++i) {
    const PMString key = store->GetNthTagKey(i);
    const std::string value = store->GetTag(key).GetUTF8String();
    if (!value.empty()) tags[key.GetUTF8String()] = value;
  }
  return tags;
}

}  // namespace

std::vector<Difference> CompareItems(const UIDRef& first, const UIDRef& second) {
  Comparer c(first, second);
  c.Text("Kind", GetPageItemKind(first).GetUTF8String(), GetPageItemKind(second).GetUTF8String());
  c.Geometry();
  c.Text("Background", GetFillColorText);
  c.Text("Stroke", GetStrokeColorText);
  c.Text("FillTint", GetFillTintText);
  c.Text("StrokeTint", GetStrokeTintText);
  c.Real("StrokeThickness", double(GetStrokeWeight(first)), double(GetStrokeWeight(second)), kPointTolerance);
  c.Text("StrokeType", GetStrokeTypeName);
  PMReal oa = -1, ob = -1;
  GetItemOpacity(first, &oa);
  GetItemOpacity(second, &ob);
  c.Real("Opacity", double(oa), double(ob), 1e-9);
  c.Text("Transparency", GetBlendModeName);
  c.Text("CornerType", GetCornerTypes);
  c.Text("CornerRadius", GetCornerRadii);
  c.Text("ScriptLabel", GetScriptLabel);
  c.Text("LayerName", GetLayerName);
  c.Text("ObjectStyle", GetObjectStyleName);
  c.Text("QuorvaneID", PMString(GetTagAsWideString(first, "QuorvaneID")).GetUTF8String(),
         PMString(GetTagAsWideString(second, "QuorvaneID")).GetUTF8String());
  c.Text("HLLinkTo", ItemHyperlinks(first), ItemHyperlinks(second));
  c.Text("Animation", AnimationText(first), AnimationText(second));
  c.Text("Events", AnimationEventsText(first), AnimationEventsText(second));
  c.Text("KeyFrames", KeyFramesText(first), KeyFramesText(second));
  c.Text("States", StateText(first), StateText(second));
  // Every other tag by its key (an empty value reads like a missing key).
  const std::map<std::string, std::string> ta = TagsOf(first), tb = TagsOf(second);
  std::set<std::string> keys;
  for (const auto& tags : {ta, tb})
    for (const auto& [key, value] : tags)
      if (key != "QuorvaneID" && key != "QuorvaneMediaID") keys.insert(key);
  for (const std::string& key : keys) {
    const auto va = ta.find(key), vb = tb.find(key);
    c.Text(("Tag/" + key).c_str(), va == ta.end() ? "" : va->second, vb == tb.end() ? "" : vb->second);
  }
  if (GetPageItemKind(first) == PMString("P_TextFrame")) {
    c.Text("NrOfColumns", std::to_string(GetColumnCount(first)), std::to_string(GetColumnCount(second)));
    c.Real("ColumnGutter", double(GetColumnGutter(first)), double(GetColumnGutter(second)), kPointTolerance);
    c.Text("BalCols", GetBalanceColumns(first) ? "true" : "false", GetBalanceColumns(second) ? "true" : "false");
    c.Text("VerticalAlignment", GetVerticalJustificationName);
    const PMRect ia = GetTextInsets(first), ib = GetTextInsets(second);
    c.Real("margin", double(ia.Left()), double(ib.Left()), kPointTolerance);
    c.Real("margin", double(ia.Top()), double(ib.Top()), kPointTolerance);
    c.Real("margin", double(ia.Right()), double(ib.Right()), kPointTolerance);
    c.Real("margin", double(ia.Bottom()), double(ib.Bottom()), kPointTolerance);
  }
  if (GetPageItemKind(first) == PMString("P_ImageFrame")) {
    c.Text("QuorvaneMediaID", PMString(GetTagAsWideString(first, "QuorvaneMediaID")).GetUTF8String(),
           PMString(GetTagAsWideString(second, "QuorvaneMediaID")).GetUTF8String());
    // The placed image: its own geometry, link and label.
    InterfacePtr<IHierarchy> ha(first, kHierarchyIID), hb(second, kHierarchyIID);
    const UIDRef ia = ha && ha->GetChildCount() > 0 ? UIDRef(first.GetDataBase(), ha->GetChildUID(0)) : kInvalidUIDRef;
    const UIDRef ib = hb && hb->GetChildCount() > 0 ? UIDRef(second.GetDataBase(), hb->GetChildUID(0)) : kInvalidUIDRef;
    if (ia.IsValid() != ib.IsValid()) {
      c.Text("Image", ia.IsValid() ? "image" : "none", ib.IsValid() ? "image" : "none");
    } else if (ia.IsValid()) {
      Comparer image(ia, ib);
      image.Geometry();
      image.Text("LowResSrc", GetLinkedFilePath);
      image.Text("ScriptLabel", GetScriptLabel);
      for (Difference& d : image.fDifferences) c.fDifferences.push_back({"Image/" + d.field, d.first, d.second});
    }
    c.Text("Scaling", GetFittingName);
    c.Text("ReferencePoint", GetReferencePointName);
    c.Text("CropAmount", GetCropAmounts);
  }
  return c.fDifferences;
}

std::string Describe(const std::vector<Difference>& differences) {
  std::string text;
  for (const Difference& d : differences) text += d.field + ": \"" + d.first + "\" became \"" + d.second + "\"\n";
  return text;
}

}  // namespace roundtrip

#include <regex>

#include "IColor.h"
#include "IDocument.h"
#include "IGraphicAttributeUtils.h"
#include "ILayer.h"
#include "IObjectStyles.h"
#include "ITextStyles.h"
#include "document_builder/tests/ReaderFixture.h"
#include "document_sync/StyleExport.h"

namespace roundtrip {
namespace {

UIDRef WorkspaceOf(const UIDRef& document) {
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  return doc ? doc->GetDocWorkSpace() : kInvalidUIDRef;
}

// The name a UID of a style value points to, in the document's own terms.
std::string NameOfUID(const UIDRef& document, UID uid) {
  const UIDRef workspace = WorkspaceOf(document);
  InterfacePtr<IStyleInfo> style(UIDRef(document.GetDataBase(), uid), kStyleInfoIID);
  if (style) return "style \"" + style->GetName().GetUTF8String() + "\"";
  InterfacePtr<ISwatchList> swatches(workspace, kSwatchListIID);
  if (swatches && !swatches->GetSwatchName(uid).IsEmpty()) return "swatch \"" + swatches->GetSwatchName(uid).GetUTF8String() + "\"";
  InterfacePtr<IStrokeStyleList> strokes(workspace, kStrokeStyleListIID);
  if (strokes && !strokes->GetStrokeStyleName(uid).IsEmpty())
    return "stroke style \"" + strokes->GetStrokeStyleName(uid).GetUTF8String() + "\"";
  return uid == kInvalidUID ? "no uid" : "unknown uid";
}

}  // namespace

std::map<std::string, std::string> SwatchTexts(const UIDRef& document) {
  std::map<std::string, std::string> texts;
  InterfacePtr<ISwatchList> swatches(WorkspaceOf(document), kSwatchListIID);
  for (int32 i = 0; swatches && i < swatches->GetSwatchCount(); ++i) {
    const UID uid = swatches->GetNthSwatchUID(i);
    InterfacePtr<IColorData> color(UIDRef(document.GetDataBase(), uid), kColorDataIID);
    std::string text = color ? (color->GetColorSpace() == IColorData::kRGB ? "RGB" : "CMYK") : "no colour";
    if (color) {
      char component[32];
      for (PMReal c : color->GetColorData()) {
        std::snprintf(component, sizeof component, " %.2f", double(c));
        text += component;
      }
    }
    texts[swatches->GetSwatchName(uid).GetUTF8String()] = text;
  }
  return texts;
}

std::vector<std::string> LayerTexts(const UIDRef& document) {
  std::vector<std::string> texts;
  InterfacePtr<ILayerList> layers(document, kLayerListIID);
  for (int32 i = 0; layers && i < layers->GetCount(); ++i) {
    InterfacePtr<IDocumentLayer> layer(UIDRef(document.GetDataBase(), layers->GetNthLayerUID(i)), kDocumentLayerIID);
    if (!layer) continue;
    texts.push_back(layer->GetName().GetUTF8String() + (layer->IsVisible() ? " v" : " -") + (layer->IsLocked() ? " l" : " -") +
                    (layer->IsPrintable() ? " p" : " -"));
  }
  return texts;
}

std::map<std::string, std::map<uint32, std::string>> StyleMaps(const UIDRef& document) {
  static const struct {
    const char* kind;
    PMIID manager;
    bool table;
  } kKinds[] = {{"Paragraph", kParaStyleGroupManagerIID, false},
                {"Character", kCharStyleGroupManagerIID, false},
                {"Table", kTableStyleGroupManagerIID, true},
                {"Cell", kCellStyleGroupManagerIID, true}};
  static const std::regex uidValue(R"(uid ([0-9]+))");
  std::map<std::string, std::map<uint32, std::string>> maps;
  const UIDRef workspace = WorkspaceOf(document);
  for (const auto& kind : kKinds) {
    InterfacePtr<IStyleGroupManager> styles(workspace, kind.manager);
    for (int32 i = 0; styles && i < styles->GetStyleCount(); ++i) {
      const UID style = styles->GetNthStyleUID(i);
      if (style == styles->GetRootStyleUID()) continue;
      InterfacePtr<IStyleInfo> info(UIDRef(document.GetDataBase(), style), kStyleInfoIID);
      if (!info) continue;
      AttributeBossList merged;
      if (kind.table) CollectTableStyleAttributes(document, style, merged);
      else CollectTextStyleAttributes(document, style, merged);
      std::map<uint32, std::string> values = AttributeValues(merged);
      for (auto& [attributeClass, value] : values) {
        std::smatch m;
        std::string resolved;
        std::string rest = value;
        while (std::regex_search(rest, m, uidValue)) {
          resolved += m.prefix().str() + NameOfUID(document, UID(static_cast<uint32>(std::stoul(m[1].str()))));
          rest = m.suffix().str();
        }
        value = resolved + rest;
      }
      maps[std::string(kind.kind) + "/" + info->GetName().GetUTF8String()] = values;
    }
  }
  return maps;
}

std::vector<Difference> CompareTexts(const std::string& prefix, const std::map<std::string, std::string>& first,
                                     const std::map<std::string, std::string>& second) {
  std::vector<Difference> differences;
  for (const auto& [key, value] : first) {
    const auto other = second.find(key);
    if (other == second.end()) differences.push_back({prefix + key, value, "(missing)"});
    else if (other->second != value) differences.push_back({prefix + key, value, other->second});
  }
  for (const auto& [key, value] : second)
    if (!first.count(key)) differences.push_back({prefix + key, "(missing)", value});
  return differences;
}

std::vector<Difference> CompareStyles(const std::map<std::string, std::map<uint32, std::string>>& first,
                                      const std::map<std::string, std::map<uint32, std::string>>& second) {
  const auto texts = [](const std::map<uint32, std::string>& values) {
    std::map<std::string, std::string> keyed;
    char key[16];
    for (const auto& [attributeClass, value] : values) {
      std::snprintf(key, sizeof key, "%X", attributeClass);
      keyed[key] = value;
    }
    return keyed;
  };
  std::vector<Difference> differences;
  for (const auto& [name, values] : first) {
    const auto other = second.find(name);
    if (other == second.end()) {
      differences.push_back({"Style/" + name, "style", "(missing)"});
      continue;
    }
    for (Difference& d : CompareTexts("Style/" + name + "/", texts(values), texts(other->second))) differences.push_back(d);
  }
  for (const auto& [name, values] : second)
    if (!first.count(name)) differences.push_back({"Style/" + name, "(missing)", "style"});
  return differences;
}

}  // namespace roundtrip

#include "IAnchoredObjects.h"
#include "ITables.h"
#include "ITextModel.h"
#include "UtilsBoss.h"

namespace roundtrip {
namespace {

// An anchored item's settings and manual-positioning lock as one text, offsets to 0.01 pt.
std::string AnchoringText(const UIDRef& item) {
  InterfacePtr<IAnchoredObjectSettings> anchoring(item, kAnchoredObjectSettingsIID);
  if (!anchoring) return "not anchored";
  const AnchoredObjectSettings s = anchoring->Get();
  InterfacePtr<IPositionLock> lock(item, kPositionLockIID);
  char text[256];
  std::snprintf(text, sizeof text, "anchor %d/%d ref %d/%d align %d/%d keep %d position %d spine %d offsets %.2f %.2f %.2f lock %d",
                s.anchorPointHorizontal, s.anchorPointVertical, s.horizontalReference, s.verticalReference,
                s.horizontalAlignment, s.objectPointVertical, int(s.keepWithinBoundaries), s.position,
                int(s.relativeToSpine), double(s.xOffset), double(s.yOffset), double(s.spaceBefore),
                lock && lock->IsManualPositioningPrevented() ? 1 : 0);
  return text;
}

// The story's text hyperlinks: range, URL, hyperlink name and the source's character style.
std::string StoryHyperlinks(const UIDRef& story) {
  std::string links;
  InterfacePtr<IHyperlinkTable> table(DocumentOf(story.GetDataBase()), kHyperlinkTableIID);
  if (!table) return "no table";
  ForEachHyperlink(*table, [&](const HyperlinkSourceInfo& source, const HyperlinkInfo& link, const HyperlinkDestinationInfo& destination) {
    if (!source.isText || source.target != story.GetUID()) return true;
    // The root character style is no style, as no style is.
    InterfacePtr<IStyleInfo> style(UIDRef(story.GetDataBase(), source.characterStyle), kStyleInfoIID);
    const std::string styleName = style && style->GetName() != PMString("[None]") ? style->GetName().GetUTF8String() : "";
    links += "[" + std::to_string(source.start) + "+" + std::to_string(source.length) + " <" + destination.url.GetUTF8String() +
             "> \"" + link.name.GetUTF8String() + "\" " + styleName + "]";
    return true;
  });
  return links;
}

}  // namespace

std::vector<Difference> CompareStoryModels(const UIDRef& first, const UIDRef& second);

namespace {

std::string StyleNameOf(IDataBase* db, UID style) {
  InterfacePtr<IStyleInfo> info(UIDRef(db, style), kStyleInfoIID);
  return info ? info->GetName().GetUTF8String() : "(none)";
}

std::string AttributesText(const std::map<uint32, PMString>& attributes) {
  std::string text;
  char entry[32];
  for (const auto& [attribute, value] : attributes) {
    std::snprintf(entry, sizeof entry, " %X=", attribute);
    text += entry + value.GetUTF8String();
  }
  return text;
}

// Two tables: grid, style and table attributes ("Table/Grid", "Table/Attributes"), each row's
// attributes ("Table/Row"), each cell's style, span and column width ("Table/Cell") and the cells'
// stories ("Table/<story field>"); the first difference of each field.
std::vector<Difference> CompareTables(const UIDRef& first, const UIDRef& second) {
  InterfacePtr<ITableModel> a(first, kTableModelIID), b(second, kTableModelIID);
  InterfacePtr<ITableGeometry> ga(first, kTableGeometryIID), gb(second, kTableGeometryIID);
  if (!a || !b || !ga || !gb) return {{"Table/Grid", a ? "table" : "none", b ? "table" : "none"}};
  const auto grid = [](ITableModel* t, IDataBase* db) {
    return std::to_string(t->GetRowCount()) + "x" + std::to_string(t->GetColumnCount()) + " header " +
           std::to_string(t->GetHeaderRowCount()) + " footer " + std::to_string(t->GetFooterRowCount()) + " style " +
           StyleNameOf(db, t->GetTableStyle());
  };
  std::vector<Difference> differences;
  std::set<std::string> reported;
  const auto note = [&](const std::string& field, const std::string& where, const std::string& x, const std::string& y) {
    if (x != y && reported.insert(field).second) differences.push_back({field, where + x, y});
  };
  note("Table/Grid", "", grid(a, first.GetDataBase()), grid(b, second.GetDataBase()));
  if (!differences.empty()) return differences;
  note("Table/Attributes", "", AttributesText(a->GetTableAttributes()), AttributesText(b->GetTableAttributes()));
  for (int32 row = 0; row < a->GetRowCount(); ++row) {
    const std::string where = "row " + std::to_string(row) + ": ";
    note("Table/Row", where, AttributesText(a->GetRowAttributes(row)), AttributesText(b->GetRowAttributes(row)));
    for (int32 column = 0; column < a->GetColumnCount(); ++column) {
      const GridID ca = a->GetGridID({row, column}), cb = b->GetGridID({row, column});
      const auto cell = [column](ITableModel* t, ITableGeometry* g, IDataBase* db, GridID id) {
        char width[32];
        std::snprintf(width, sizeof width, " width %.2f", double(g->GetColumnWidth(column)));
        const GridSpan span = t->GetCellSpan(id);
        return "cell " + std::to_string(id) + " style " + StyleNameOf(db, t->GetCellStyle(id)) + " span " +
               std::to_string(span.rows) + "x" + std::to_string(span.columns) + width;
      };
      const std::string cellWhere = where + "column " + std::to_string(column) + ": ";
      note("Table/Cell", cellWhere, cell(a, ga, first.GetDataBase(), ca), cell(b, gb, second.GetDataBase(), cb));
      if (ca == kInvalidGridID || cb == kInvalidGridID) continue;
      for (const Difference& d : CompareStoryModels(a->GetCellTextRef(ca), b->GetCellTextRef(cb)))
        note("Table/" + d.field, cellWhere, d.first, d.second);
    }
  }
  return differences;
}

}  // namespace

std::vector<Difference> CompareStories(const UIDRef& firstFrame, const UIDRef& secondFrame) {
  InterfacePtr<ITextUtils> utils(UtilsBoss::QueryUtils<ITextUtils>());
  return CompareStoryModels(utils->GetStory(firstFrame), utils->GetStory(secondFrame));
}

std::vector<Difference> CompareStoryModels(const UIDRef& first, const UIDRef& second) {
  std::vector<Difference> differences;
  InterfacePtr<ITextModel> a(first, kTextModelIID), b(second, kTextModelIID);
  if (!a || !b) return {{"StoryText", a ? "story" : "no story", b ? "story" : "no story"}};
  const std::string ta = a->GetText(0, a->TotalLength()).GetUTF8String(), tb = b->GetText(0, b->TotalLength()).GetUTF8String();
  if (ta != tb) return {{"StoryText", ta, tb}};
  const std::string la = StoryHyperlinks(first), lb = StoryHyperlinks(second);
  if (la != lb) differences.push_back({"Hyperlinks", la, lb});
  InterfacePtr<ITableUtils> tables(UtilsBoss::QueryUtils<ITableUtils>());
  std::set<std::string> reported;
  const auto note = [&](const std::string& field, int32 at, const std::string& x, const std::string& y) {
    if (x == y || !reported.insert(field).second) return;
    differences.push_back({field, "at " + std::to_string(at) + ": " + x, y});
  };
  for (int32 at = 0; at < a->TotalLength(); ++at) {
    note("ParagraphStyle", at, a->GetParagraphStyleAt(at).GetUTF8String(), b->GetParagraphStyleAt(at).GetUTF8String());
    note("CharacterStyle", at, a->GetCharacterStyleAt(at).GetUTF8String(), b->GetCharacterStyleAt(at).GetUTF8String());
    const UID anchoredA = a->GetAnchoredItem(at), anchoredB = b->GetAnchoredItem(at);
    note("Inline", at, anchoredA == kInvalidUID ? "none" : "item", anchoredB == kInvalidUID ? "none" : "item");
    if (anchoredA != kInvalidUID && anchoredB != kInvalidUID) {
      const UIDRef itemA(first.GetDataBase(), anchoredA), itemB(second.GetDataBase(), anchoredB);
      for (const Difference& d : CompareItems(itemA, itemB)) note("Inline/" + d.field, at, d.first, d.second);
      note("Inline/Anchoring", at, AnchoringText(itemA), AnchoringText(itemB));
    }
    const UIDRef tableA = tables ? tables->GetTableAt(first, at) : kInvalidUIDRef;
    const UIDRef tableB = tables ? tables->GetTableAt(second, at) : kInvalidUIDRef;
    note("Table", at, tableA.IsValid() ? "table" : "none", tableB.IsValid() ? "table" : "none");
    if (tableA.IsValid() && tableB.IsValid())
      for (const Difference& d : CompareTables(tableA, tableB)) note(d.field, at, d.first, d.second);
    std::map<uint32, PMString> fa = a->GetAttributesAt(at), fb = b->GetAttributesAt(at);
    for (const auto& [attribute, value] : fa) fb.emplace(attribute, PMString("(none)"));
    for (const auto& [attribute, value] : fb) fa.emplace(attribute, PMString("(none)"));
    char field[32];
    for (const auto& [attribute, value] : fa) {
      std::snprintf(field, sizeof field, "Format/%X", attribute);
      note(field, at, value.GetUTF8String(), fb[attribute].GetUTF8String());
    }
  }
  return differences;
}

}  // namespace roundtrip
