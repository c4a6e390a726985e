// Generated round trip: for each seed of a fixed range, a few page items with random attributes
// within the builders' vocabulary are built, exported, transformed and built again into a second
// document, and compared; what differs beyond the table of known losses fails with the seed and
// the element, so a failure can be replayed.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DocumentCompare.h"
#include "IPageItem.h"
#include "UtilsBoss.h"
#include "KnownLosses.h"
#include "ServerTransform.h"
#include "UserEdits.h"
#include "document_builder/StylesReader.h"
#include "document_builder/SwatchReader.h"
#include "document_sync/PageItemAttributeXml.h"
#include "document_sync/StyleExport.h"
#include "document_sync/SwatchLayerExport.h"
#include "document_helpers/PageItemKind.h"
#include "page_builder/PageContentBuilder.h"
#include "page_builder/tests/BuilderFixture.h"

namespace {

// Both ends belong to the range, so it holds 300 seeds, and the items test makes 300 * 3 = 900
// elements from it. Narrowing the range can break more than the count: the tests also expect every
// kind of item, more than 50 styles of each kind and every listed loss to turn up somewhere within
// it.
constexpr uint32_t kFirstSeed = 1;
constexpr uint32_t kLastSeed = 300;
// The items of a seed come one after another from a single generator, so the third depends on the
// draws made for the first two.
constexpr int kItemsPerDocument = 3;

// A small deterministic generator (xorshift), the same on every platform and library.
class Random {
 public:
  // The seed is spread over all 64 bits by the multiplication, so that neighbouring seeds do not
  // start from nearly equal states, and one step is thrown away before the first value is used. A
  // state of zero would have to be avoided, since shifting and xoring zero gives zero again for
  // ever.
  explicit Random(uint32_t seed) : fState(0x9E3779B97F4A7C15ull ^ (uint64_t(seed) * 0xBF58476D1CE4E5B9ull)) { Next(); }
  uint64_t Next() {
    fState ^= fState << 13;
    fState ^= fState >> 7;
    fState ^= fState << 17;
    return fState;
  }
  // Both bounds can come up: Int(0, 6) takes the remainder by 7 and gives 0 to 6. The high bound
  // must not be below the low one; with high equal to low - 1 the divisor would be zero. Each call
  // uses up one step of the generator, so a draw added or removed anywhere shifts everything drawn
  // after it for the same seed.
  int Int(int low, int high) { return low + static_cast<int>(Next() % uint64_t(high - low + 1)); }
  // Int(1, 100) has a hundred outcomes, so Chance(30) holds for 30 of them, Chance(0) for none and
  // Chance(100) for all.
  bool Chance(int percent) { return Int(1, 100) <= percent; }
  // The array's length is deduced from its type, so a table of names can grow without touching its
  // callers. A longer table changes the remainder, though, and with it what existing seeds pick.
  template <size_t N>
  const char* Pick(const char* const (&names)[N]) { return names[Next() % N]; }
  // A number with up to the decimals, between low and high.
  std::string Decimal(int low, int high, int decimals) {
    // The draw is made on whole numbers scaled by the decimals, so no floating-point rounding gets
    // into the text. Decimal(0, 5, 3) draws from 0 to 5000, and 1250 becomes "1.250".
    int scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    const int value = Int(low * scale, high * scale);
    std::string text = std::to_string(value / scale);
    // Integer division drops the sign of a value between -1 and 0. With two decimals -5 / 100 is
    // 0, so the text is set to "-0" here and the fraction below completes it to "-0.05".
    if (value < 0 && value / scale == 0) text = "-0";
    // A whole number is written without a point. Otherwise the fraction is padded on the left to
    // the full count of decimals: 305 at two decimals has remainder 5, which becomes "05" and
    // gives "3.05", where without the zeros it would read "3.5". Zeros at the end stay, as in
    // "2.50", which the check on durations in LinkAndAnimation has to allow for.
    if (decimals > 0 && value % scale != 0) {
      std::string fraction = std::to_string(std::abs(value % scale));
      fraction.insert(0, static_cast<size_t>(decimals) - fraction.size(), '0');
      text += "." + fraction;
    }
    return text;
  }

 private:
  uint64_t fState;
};

// Swatch names and hexadecimal values stand side by side, so that fills and strokes are drawn in
// both notations.
const char* const kColours[] = {"Black", "Paper", "Registration", "#00FF00", "#12AB9C", "#FFFFFF"};
const char* const kCorners[] = {"Rounded", "Inverse Rounded", "Inset", "Bevel", "Fancy"};
const char* const kBlendModes[] = {"Normal", "Multiply", "Screen", "Overlay", "Soft Light", "Hard Light", "Color Dodge",
                                   "Color Burn", "Darken", "Lighten", "Difference", "Exclusion", "Hue", "Saturation",
                                   "Color", "Luminosity"};
const char* const kStrokeTypes[] = {"Solid", "Dashed", "Dotted", "Double"};
const char* const kArrowheads[] = {"None", "Simple", "SimpleWide", "Triangle", "TriangleWide", "Barbed", "Curved",
                                   "Circle", "CircleSolid", "Square", "SquareSolid", "Bar"};
// The labels are already escaped for XML, because Attribute pastes its value as it is. In the
// accented one each hex escape ends at the first character that is no hex digit; a letter from a
// to f right after it would be swallowed into the escape, while the t is not.
const char* const kLabels[] = {"", "plain", "a &lt;b&gt; &amp; &quot;c&quot;", "\xC3\xA9t\xC3\xA9", "tab\there"};
const char* const kAlignments[] = {"Top", "Middle", "Bottom", "Justify"};
const char* const kReferencePoints[] = {"Top Left", "Top Center", "Top Right", "Left Center", "Center",
                                        "Right Center", "Bottom Left", "Bottom Center", "Bottom Right"};

// The leading space lets the result be appended directly to a tag name or to another attribute.
// The value is neither escaped nor checked, so a caller must pass text without a bare double
// quote, ampersand or less-than sign.
std::string Attribute(const char* name, const std::string& value) { return std::string(" ") + name + "=\"" + value + "\""; }

// ObjectStyle leaves the attribute out in 20 of 100 draws and shares the other 80 among these four
// entries, so no attribute, an empty one and each of the three names are equally likely.
const char* const kObjectStyles[] = {"", "[None]", "[Basic Graphics Frame]", "[Basic Text Frame]"};

// The text wrap (the whole chain: each attribute is read only after the one before it) and, for
// an image, its contour.
std::string Wrap(Random& r, bool contour) {
  std::string a;
  // The five attributes are written together or not at all, since a chain with a gap would end at
  // the gap for the reader.
  if (r.Chance(50)) {
    a += Attribute("WMode", std::to_string(r.Int(0, 8))) + Attribute("WInvert", std::to_string(r.Int(0, 1)));
    a += Attribute("WOffset", r.Decimal(0, 5, 3) + ";" + r.Decimal(0, 5, 3) + ";" + r.Decimal(0, 5, 3) + ";" + r.Decimal(0, 5, 3));
    a += Attribute("WIgnore", std::to_string(r.Int(0, 1))) + Attribute("WSide", std::to_string(r.Int(0, 5)));
  }
  // The contour is drawn apart from the chain, so an image can have one without the other. For
  // frames and shapes the test on contour comes first and no draw is used up.
  if (contour && r.Chance(50)) a += Attribute("WCont", std::to_string(r.Int(0, 5)));
  return a;
}

// An object style: none, empty (the default), or one of the document's by name.
std::string ObjectStyle(Random& r) { return r.Chance(20) ? std::string() : Attribute("ObjectStyle", r.Pick(kObjectStyles)); }

// The attributes every frame and shape shares; lengths in millimetres. Scale factors only for
// the kinds whose builders read them (paths and lines are built from their points and rotation).
// What the trip loses by the table of known losses is added to the losses.
std::string CommonAttributes(Random& r, bool box, std::set<std::string>& losses, bool scaled = false) {
  // The box flag stands for kinds with a width and a height; paths and lines pass false and get
  // neither size nor corners. The optional groups are drawn independently of each other, so
  // attributes meet in combinations nobody listed by hand. Whoever adds an attribute that does not
  // survive the trip must insert its loss in the same branch, because the test compares the set of
  // losses for equality.
  std::string a;
  a += Attribute("X", r.Decimal(20, 180, 2)) + Attribute("Y", r.Decimal(20, 250, 2));
  if (box) a += Attribute("Width", r.Decimal(2, 80, 2)) + Attribute("Height", r.Decimal(2, 80, 2));
  if (r.Chance(50)) a += Attribute("Rotation", r.Decimal(-180, 180, 1));
  // Because scaled is tested first, a path or line uses up no draw here. The two factors lie
  // between 1 and 3 and are drawn separately, so the scaling is usually uneven.
  if (scaled && r.Chance(40)) a += Attribute("HorizontalScale", r.Decimal(1, 3, 2)) + Attribute("VerticalScale", r.Decimal(1, 3, 2));
  if (scaled && r.Chance(30)) a += Attribute("Skew", r.Decimal(-40, 40, 1));
  if (r.Chance(60)) a += Attribute("Background", r.Pick(kColours)) + Attribute("FillTint", r.Decimal(0, 100, 1));
  if (r.Chance(60)) {
    a += Attribute("Stroke", r.Pick(kColours)) + Attribute("StrokeTint", r.Decimal(0, 100, 1));
    a += Attribute("StrokeThickness", r.Decimal(0, 12, 2)) + Attribute("StrokeType", r.Pick(kStrokeTypes));
  }
  if (r.Chance(40)) a += Attribute("Opacity", r.Decimal(0, 100, 1)) + Attribute("Transparency", r.Pick(kBlendModes));
  // Four corner types and four radii are joined by bars in the same order, for example
  // "Bevel|Inset|Fancy|Rounded" with "2.5|0|8|1.3". The conditional puts a bar before every entry
  // but the first.
  if (box && r.Chance(40)) {
    std::string types, radii;
    for (int i = 0; i < 4; ++i) {
      types += std::string(i ? "|" : "") + r.Pick(kCorners);
      radii += std::string(i ? "|" : "") + r.Decimal(0, 8, 1);
    }
    a += Attribute("CornerType", types) + Attribute("CornerRadius", radii);
  }
  a += Attribute("ScriptLabel", r.Pick(kLabels));
  if (r.Chance(20)) a += Attribute("LayerName", r.Chance(50) ? "Art" : "Notes &amp; more");
  a += Wrap(r, false);
  if (r.Chance(40)) {
    a += Attribute("LCap", std::to_string(r.Int(0, 2))) + Attribute("JType", std::to_string(r.Int(0, 2)));
    a += Attribute("MLim", r.Decimal(1, 20, 2)) + Attribute("SAlign", std::to_string(r.Int(0, 2))) +
         Attribute("LEnd", r.Pick(kArrowheads)) + Attribute("LStart", r.Pick(kArrowheads));
  }
  a += ObjectStyle(r);
  // A name shows as a difference that the table of losses calls "Tags", so the loss is recorded
  // only when the attribute is really written. The lock below works the same way. At 10 percent
  // most items carry neither, and their comparison has to come out empty unless another loss
  // applies.
  if (r.Chance(10)) {
    a += Attribute("Name", "item " + std::to_string(r.Int(1, 99)));
    losses.insert("Tags");
  }
  if (r.Chance(10)) {
    a += Attribute("Lock", "True");
    losses.insert("Lock");
  }
  return a;
}

// Lines ask for exactly two points, paths for two to six. The anchor is drawn before the kind of
// the point is chosen, as both branches need it.
std::string Points(Random& r, int count) {
  std::string points;
  for (int i = 0; i < count; ++i) {
    const std::string x = r.Decimal(10, 150, 2), y = r.Decimal(10, 200, 2);
    // About a third of the points are curve points with three coordinate pairs: left direction,
    // anchor and right direction. A straight point has one pair only, and that pair goes into the
    // LeftDirPoint attributes, not into the AnchorPoint ones; keep this difference when changing
    // either branch.
    if (r.Chance(30)) {
      points += "<LinePoint PointType=\"" + std::string(r.Chance(50) ? "kCS" : "kCK") + "\"" +
                Attribute("LeftDirPointX", r.Decimal(10, 150, 2)) + Attribute("LeftDirPointY", r.Decimal(10, 200, 2)) +
                Attribute("AnchorPointX", x) + Attribute("AnchorPointY", y) +
                Attribute("RightDirPointX", r.Decimal(10, 150, 2)) + Attribute("RightDirPointY", r.Decimal(10, 200, 2)) + "/>";
    } else {
      points += "<LinePoint PointType=\"kL\"" + Attribute("LeftDirPointX", x) + Attribute("LeftDirPointY", y) + "/>";
    }
  }
  return points;
}

const char* const kEasingNames[] = {"None", "EaseIn", "EaseOut", "EaseInOut"};
const char* const kAnimateNames[] = {"AnimateFrom", "AnimateTo", "kAnimateOffset"};
const char* const kPresetNames[] = {"Fade In", "Fade Out", "Fly-in from Left", "Grow", "Shrink"};

// A hyperlink and an animation (with its motion path) of an item, each by chance. A duration
// finer than the writer's three decimals is a known loss.
std::string LinkAndAnimation(Random& r, std::set<std::string>& losses) {
  std::string a;
  // The ampersand of the query is escaped, so the address that an XML parser hands on ends in
  // "?a=1&b=2". The number makes different links likely from item to item.
  if (r.Chance(30)) a += Attribute("HLink", "True") + Attribute("HLLinkTo", "http://h/" + std::to_string(r.Int(1, 999)) + "?a=1&amp;b=2");
  if (r.Chance(30)) {
    const std::string duration = r.Decimal(0, 10, 4);
    const size_t point = duration.find('.');
    // A loss is recorded only if the fourth decimal carries something. "2.5003" has four decimals
    // and ends in 3, so it is one; "2.5000" also has four, but its last zero can be dropped
    // without changing the value, and "2" has no point at all. Without the test on the last
    // character such durations would announce a loss that never shows, and the test would fail.
    if (point != std::string::npos && duration.size() - point - 1 > 3 && duration.back() != '0') losses.insert("Duration");
    a += Attribute("Animation", r.Pick(kPresetNames)) + Attribute("Duration", duration) +
         Attribute("HideA", r.Chance(50) ? "True" : "False") + Attribute("HideI", r.Chance(50) ? "True" : "False") +
         Attribute("NPlays", std::to_string(r.Int(1, 5))) + Attribute("Loop", r.Chance(50) ? "True" : "False") +
         Attribute("Speed", r.Pick(kEasingNames)) + Attribute("Animate", r.Pick(kAnimateNames));
    std::string path;
    // The number of points is drawn once, in the loop's initialiser; in the condition it would be
    // drawn afresh on every turn. Zero is a wanted case and gives an empty AniPath. Points are
    // separated by bars and their parts by semicolons, with two numbers after "kL" and six after
    // "kCS" or "kCK".
    for (int i = 0, n = r.Int(0, 3); i < n; ++i)
      path += std::string(i ? "|" : "") + (r.Chance(50) ? "kL;" + r.Decimal(0, 100, 2) + ";" + r.Decimal(0, 100, 2)
                                                        : std::string(r.Chance(50) ? "kCS;" : "kCK;") + r.Decimal(0, 100, 2) +
                                                              ";" + r.Decimal(0, 100, 2) + ";" + r.Decimal(0, 100, 2) + ";" +
                                                              r.Decimal(0, 100, 2) + ";" + r.Decimal(0, 100, 2) + ";" +
                                                              r.Decimal(0, 100, 2));
    a += Attribute("AniPath", path);
  }
  return a;
}

// One random page item and the known losses it shows.
std::string RandomItem(Random& r, std::set<std::string>& losses) {
  // Each of the seven kinds has the same chance, the text frame being the default case for 6. A
  // further kind needs a higher bound here and an entry in the set of kinds that the items test
  // expects at its end. Polygons, paths and lines get no hyperlink or animation.
  switch (r.Int(0, 6)) {
    case 0: return "<Rectangle" + CommonAttributes(r, true, losses, true) + LinkAndAnimation(r, losses) + "/>";
    case 1: return "<Ellipse" + CommonAttributes(r, true, losses, true) + LinkAndAnimation(r, losses) + "/>";
    case 2: return "<Polygon" + CommonAttributes(r, true, losses, true) + "/>";
    case 3:
      return "<Path" + CommonAttributes(r, false, losses) + Attribute("Closed", r.Chance(50) ? "True" : "False") + ">" +
             Points(r, r.Int(2, 6)) + "</Path>";
    case 4: return "<Line" + CommonAttributes(r, false, losses) + ">" + Points(r, 2) + "</Line>";
    case 5: {
      // An image sized, turned and slanted inside a frame that may be turned, slanted and scaled,
      // with its own label, object style and wrap.
      std::string image = "<Image LowResSrc=\"pic.png\"" + Attribute("X", r.Decimal(-10, 10, 2)) + Attribute("Y", r.Decimal(-10, 10, 2)) +
                          Attribute("Width", r.Decimal(2, 60, 2)) + Attribute("Height", r.Decimal(2, 60, 2));
      // The image is turned and slanted independently of its frame, which has its own rotation,
      // skew and scale from CommonAttributes, so the comparison meets both transformations
      // combined.
      if (r.Chance(50)) image += Attribute("Rotation", r.Decimal(-180, 180, 1));
      if (r.Chance(40)) image += Attribute("Skew", r.Decimal(-40, 40, 1));
      if (r.Chance(50)) image += Attribute("ScriptLabel", r.Pick(kLabels));
      image += ObjectStyle(r) + Wrap(r, true);
      // The frame is put together after its image but encloses it in the returned text. The
      // image's element is still open at this point and is closed only in the return statement.
      std::string frame = "<ImageFrame" + CommonAttributes(r, true, losses, true) + Attribute("Scaling", "None");
      if (r.Chance(50)) frame += Attribute("ReferencePoint", r.Pick(kReferencePoints));
      // Four amounts are written, each followed by a bar, the last one too, as in
      // "1.50|0|2.25|0.10|".
      if (r.Chance(50))
        frame += Attribute("CropAmount", r.Decimal(0, 5, 2) + "|" + r.Decimal(0, 5, 2) + "|" + r.Decimal(0, 5, 2) + "|" + r.Decimal(0, 5, 2) + "|");
      return frame + LinkAndAnimation(r, losses) + ">" + image + "/></ImageFrame>";
    }
    default: {
      std::string a = "<TextFrame" + CommonAttributes(r, true, losses, true) + Attribute("NrOfColumns", std::to_string(r.Int(1, 4))) +
                      Attribute("ColumnGutter", r.Decimal(0, 10, 1)) + Attribute("BalCols", r.Chance(50) ? "True" : "False") +
                      Attribute("VerticalAlignment", r.Pick(kAlignments));
      // Each margin has its own chance, so a frame may be given only some of the four.
      for (const char* margin : {"margin-left", "margin-top", "margin-right", "margin-bottom"})
        if (r.Chance(50)) a += Attribute(margin, r.Decimal(0, 5, 1));
      // No loss is recorded for this attribute, unlike for Name, so any difference it caused after
      // the trip would fail the test.
      if (r.Chance(50)) a += Attribute("QuorvaneID", "id-" + std::to_string(r.Int(1, 99999)));
      if (r.Chance(10)) {
        a += Attribute("InsLck", "True");
        losses.insert("InsLck");
      }
      return a + LinkAndAnimation(r, losses) + "/>";
    }
  }
}

const char* const kAlignmentNames[] = {"left", "center", "right", "justify full", "justify left", "justify center"};
const char* const kCaseNames[] = {"Normal", "SmallLowerCase", "All", "SmallEverything"};
const char* const kPositionNames[] = {"Normal", "Superscript", "Subscript", "Superior", "Inferior", "Numerator", "Denominator"};
const char* const kFontStyles[] = {"Regular", "Bold", "Italic", "Bold Italic"};
const char* const kLanguages[] = {"English: USA", "English: UK", "German", "French"};
const char* const kHyphenationModes[] = {"Off", "Manual", "Dictionary", "Algorithm"};
const char* const kParagraphStarts[] = {"Anywhere", "In Next Column", "On Next Page", "In Next Frame", "On Next Odd Page",
                                        "On Next Even Page"};
const char* const kNumberFormats[] = {"1", "01", "I", "i", "A", "a"};
const char* const kCellJustifications[] = {"Top", "Center", "Bottom", "Justify"};
const char* const kBaselineOffsets[] = {"Leading", "Ascent", "CapHeight", "XHeight", "Fixed"};
const char* const kDiagonals[] = {"LeftTop", "RightTop", "Both"};

// The swatches and styles of one seed, named after it: a Colors and a Styles element.
std::string RandomResources(Random& r, uint32_t seed) {
  // All seeds are read into one document, so the seed is part of every name: seed 7 makes "S7-c0",
  // "S7-p0" and so on, which cannot collide with those of seed 8. The tracking step of the styles
  // test rebuilds the same names and must be changed along with them.
  const std::string prefix = "S" + std::to_string(seed) + "-";
  std::string colors = "<Colors>";
  // The list starts with two names that need no element of their own, so a colour can be picked
  // even for a seed that draws no swatches; with an empty list the remainder below would divide by
  // zero.
  std::vector<std::string> swatches = {"Black", "Paper"};
  for (int i = 0, n = r.Int(0, 3); i < n; ++i) {
    const std::string name = prefix + "c" + std::to_string(i);
    swatches.push_back(name);
    colors += "<Swatch Name='" + name + "'>";
    // RGB components are drawn as whole numbers from 0 to 255 and CMYK ones from 0 to 100.
    // SwatchTexts shows components as fractions of 1, so a red of 128 appears there as 128 / 255 =
    // 0.5019607843.
    if (r.Chance(50)) {
      colors += "<Mode>RGB</Mode><Red>" + std::to_string(r.Int(0, 255)) + "</Red><Green>" + std::to_string(r.Int(0, 255)) +
                "</Green><Blue>" + std::to_string(r.Int(0, 255)) + "</Blue>";
    } else {
      colors += "<Mode>CMYK</Mode><Cyan>" + std::to_string(r.Int(0, 100)) + "</Cyan><Magenta>" + std::to_string(r.Int(0, 100)) +
                "</Magenta><Yellow>" + std::to_string(r.Int(0, 100)) + "</Yellow><Key>" + std::to_string(r.Int(0, 100)) + "</Key>";
    }
    colors += "</Swatch>";
  }
  colors += "</Colors>";
  // Text-style elements with values within the readers' vocabulary: lengths and sizes with two
  // decimals, names from the readers' tables, colours among the seed's swatches.
  const auto textStyle = [&](const std::string& name, const std::string& basedOn) {
    std::string style = "<Style Stylename='" + name + "'" + (basedOn.empty() ? "" : " BasedOn='" + basedOn + "'") + ">";
    // The value is an argument and so is drawn before the chance is taken. An element that is left
    // out has used up the same draws as one that is written, and the later elements of the style
    // do not depend on which of the two happened.
    const auto element = [&](const char* tag, const std::string& value) {
      if (r.Chance(50)) style += std::string("<") + tag + ">" + value + "</" + tag + ">";
    };
    element("FontSize", r.Decimal(6, 72, 2));
    element("FontStyle", r.Pick(kFontStyles));
    element("FontColor", swatches[r.Next() % swatches.size()]);
    element("LetterSpacing", r.Decimal(-50, 200, 0));
    // Lengths of 0 too, which the writer leaves out (a known loss).
    element("LineHeight", r.Chance(10) ? "0" : r.Decimal(6, 80, 2));
    element("LeftIndent", r.Chance(10) ? "0" : r.Decimal(0, 40, 2));
    element("RightIndent", r.Chance(10) ? "0" : r.Decimal(0, 40, 2));
    element("FirstLineIndent", r.Decimal(-20, 20, 2));
    element("HorizontalAlignment", r.Pick(kAlignmentNames));
    element("Case", r.Pick(kCaseNames));
    element("Position", r.Pick(kPositionNames));
    element("HorizontalScale", r.Decimal(50, 200, 1));
    element("BaselineShift", r.Decimal(-10, 10, 2));
    element("SkewAngle", r.Decimal(-30, 30, 1));
    element("VerticalScale", r.Decimal(50, 200, 1));
    element("LastLineIndent", r.Decimal(-20, 20, 2));
    element("BalanceLines", r.Chance(50) ? "True" : "False");
    element("BulletAlignment", r.Pick(kAlignmentNames));
    element("NumberAlignment", r.Pick(kAlignmentNames));
    element("Language", r.Pick(kLanguages));
    const auto colour = [&]() { return swatches[r.Next() % swatches.size()]; };
    const auto flag = [&]() { return std::string(r.Chance(50) ? "True" : "False"); };
    // Compound elements, each by chance, with every attribute of its reader.
    const auto compound = [&](const std::string& tag, const std::string& attributes, const std::string& content) {
      if (r.Chance(40)) style += "<" + tag + attributes + ">" + content + "</" + tag + ">";
    };
    compound("CharacterColor",
             Attribute("FillTint", r.Decimal(0, 100, 1)) + Attribute("FillOverprint", flag()) + Attribute("StrokeColor", colour()) +
                 Attribute("StrokeTint", r.Decimal(0, 100, 1)) + Attribute("StrokeOverprint", flag()) +
                 Attribute("StrokeWeight", r.Decimal(0, 4, 2)),
             "");
    compound("Hyphenation",
             Attribute("Capitalized", flag()) + Attribute("Ladder", std::to_string(r.Int(0, 5))) + Attribute("LastWord", flag()) +
                 Attribute("Limit", std::to_string(r.Int(0, 5))) + Attribute("Zone", r.Decimal(0, 40, 2)) +
                 Attribute("CrossColumn", flag()) + Attribute("AfterFirst", std::to_string(r.Int(1, 5))) +
                 Attribute("BeforeLast", std::to_string(r.Int(1, 5))) + Attribute("ShortestWord", std::to_string(r.Int(3, 9))) +
                 Attribute("Mode", r.Pick(kHyphenationModes)),
             "");
    // For words, glyphs and letters the range of the minimum ends where that of the maximum
    // begins, at 100, 100 and 0, so a minimum is never above its maximum. The desired value is
    // drawn on its own and can fall outside the two, for example a minimum of 95 with a desired
    // value of 82.
    compound("Justification",
             Attribute("WordspaceMin", r.Decimal(50, 100, 1)) + Attribute("WordspaceMax", r.Decimal(100, 200, 1)) +
                 Attribute("WordspaceDes", r.Decimal(80, 120, 1)) + Attribute("GlyphscaleMin", r.Decimal(90, 100, 1)) +
                 Attribute("GlyphscaleMax", r.Decimal(100, 110, 1)) + Attribute("GlyphscaleDes", r.Decimal(95, 105, 1)) +
                 Attribute("LetterspaceMin", r.Decimal(-10, 0, 1)) + Attribute("LetterspaceMax", r.Decimal(0, 10, 1)) +
                 Attribute("LetterspaceDes", r.Decimal(-5, 5, 1)) + Attribute("AutoLeading", r.Decimal(100, 150, 1)) +
                 Attribute("SingleWordJustification", r.Pick(kAlignmentNames)),
             "");
    compound("Keep",
             Attribute("FirstLines", std::to_string(r.Int(1, 5))) + Attribute("LastLines", std::to_string(r.Int(1, 5))) +
                 Attribute("KeepAllLines", flag()) + Attribute("Together", flag()) +
                 Attribute("WithNext", std::to_string(r.Int(0, 5))) + Attribute("StartParagraph", r.Pick(kParagraphStarts)),
             "");
    for (const char* line : {"Underline", "Strikethrough"})
      compound(line,
               Attribute("Weight", r.Decimal(0, 4, 2)) + Attribute("Type", r.Pick(kStrokeTypes)) +
                   Attribute("Offset", r.Decimal(-3, 3, 2)) + Attribute("Color", colour()) + Attribute("Tint", r.Decimal(0, 100, 1)) +
                   Attribute("StrokeOverprint", flag()) + Attribute("GapColor", colour()) +
                   Attribute("GapTint", r.Decimal(0, 100, 1)) + Attribute("GapOverprint", flag()),
               "On");
    // Both rules share one list of attributes except for KeepInFrame, which only RuleAbove gets.
    // The name is turned into a std::string for the comparison because two char pointers would be
    // compared by address.
    for (const char* rule : {"RuleAbove", "RuleBelow"})
      compound(rule,
               Attribute("RuleOn", flag()) + Attribute("StrokeWeight", r.Decimal(0, 4, 2)) +
                   Attribute("StrokeType", r.Pick(kStrokeTypes)) + Attribute("StrokeColor", colour()) +
                   Attribute("StrokeTint", r.Decimal(0, 100, 1)) + Attribute("StrokeOverprint", flag()) +
                   Attribute("GapColor", colour()) + Attribute("GapTint", r.Decimal(0, 100, 1)) +
                   Attribute("GapOverprint", flag()) + Attribute("Width", r.Chance(50) ? "Column" : "Text") +
                   Attribute("Offset", r.Decimal(-5, 5, 2)) + Attribute("LeftIndent", r.Decimal(0, 10, 2)) +
                   Attribute("RightIndent", r.Decimal(0, 10, 2)) +
                   (std::string(rule) == "RuleAbove" ? Attribute("KeepInFrame", flag()) : std::string()),
               "");
    compound("Tabs", "",
             "<Tab LeaderCount='1' Position='" + r.Decimal(1, 200, 2) + "' Alignment='" + std::to_string(r.Int(0, 3)) +
                 "' AlignToChar='" + std::to_string(r.Int(44, 46)) + "'><Leader CharValue='" + std::to_string(r.Int(45, 46)) +
                 "'/></Tab>");
    // A style gets at most one Bullets element: numbered in 30 percent of the draws, bulleted in
    // 30 percent of the remaining 70, which is 21, and none in 49. BulletChar holds a number
    // format such as "01" in the first form and a number from 33 to 126 in the second.
    if (r.Chance(30))
      style += "<Bullets BulletChar='" + std::string(r.Pick(kNumberFormats)) + "' Number='^#.' StartAt='" +
               std::to_string(r.Int(1, 9)) + "' ContinueFromPrevious='" + flag() + "'>Numbered</Bullets>";
    else if (r.Chance(30))
      style += "<Bullets BulletChar='" + std::to_string(r.Int(33, 126)) + "' TextAfter='^t'>Bulleted</Bullets>";
    return style + "</Style>";
  };
  std::string paragraphs = "<ParagraphStyles>", characters = "<CharacterStyles>";
  // There is always at least one paragraph style, and the styles test relies on "p0" existing for
  // every seed. Later ones may be based on it; it comes first, so a based-on name always refers to
  // a style already written.
  for (int i = 0, n = r.Int(1, 3); i < n; ++i)
    paragraphs += textStyle(prefix + "p" + std::to_string(i), i > 0 && r.Chance(50) ? prefix + "p0" : "");
  // Character styles come from the same lambda as paragraph styles, so they carry the paragraph
  // elements too. There may be none for a seed, and none of them is based on another.
  for (int i = 0, n = r.Int(0, 2); i < n; ++i) characters += textStyle(prefix + "c" + std::to_string(i), "");

  // Table and cell styles with every element their readers read, each by chance.
  const auto colour = [&]() { return swatches[r.Next() % swatches.size()]; };
  // These two repeat the lambdas inside textStyle, which are local to it and cannot be reached
  // from the table and cell styles.
  const auto flag = [&]() { return std::string(r.Chance(50) ? "True" : "False"); };
  const auto tableStyle = [&](const std::string& name) {
    std::string style = "<Style Stylename='" + name + "'>";
    const auto element = [&](const char* tag, const std::string& value) {
      if (r.Chance(50)) style += std::string("<") + tag + ">" + value + "</" + tag + ">";
    };
    element("BorderWeight", r.Decimal(0, 5, 2));
    element("BorderColor", colour());
    element("BorderType", r.Pick(kStrokeTypes));
    element("BorderTint", r.Decimal(0, 100, 1));
    element("BorderOverprint", flag());
    element("BorderGapColor", colour());
    element("BorderGapTint", r.Decimal(0, 100, 1));
    element("BorderGapOverprint", flag());
    // Spaces with a fraction: the reader keeps it.
    element("SpaceBefore", r.Decimal(0, 20, 1));
    element("SpaceAfter", r.Decimal(0, 20, 1));
    // Row and column strokes take the same attributes under different tags. The names are composed
    // from a prefix and a suffix, "First" and "Weight" giving "FirstWeight". The pointer from
    // c_str() stays valid long enough, because the temporary string lives to the end of the full
    // expression and Attribute copies the characters.
    for (const char* strokes : {"RowStrokes", "ColumnStrokes"}) {
      if (!r.Chance(50)) continue;
      style += std::string("<") + strokes;
      for (const char* which : {"First", "Next"}) {
        const std::string w = which;
        style += Attribute((w + "Count").c_str(), std::to_string(r.Int(0, 4))) +
                 Attribute((w + "Weight").c_str(), r.Decimal(0, 4, 2)) + Attribute((w + "Type").c_str(), r.Pick(kStrokeTypes)) +
                 Attribute((w + "Color").c_str(), colour()) + Attribute((w + "Tint").c_str(), r.Decimal(0, 100, 1)) +
                 Attribute((w + "Overprint").c_str(), flag()) + Attribute((w + "GapColor").c_str(), colour()) +
                 Attribute((w + "GapTint").c_str(), r.Decimal(0, 100, 1)) + Attribute((w + "GapOverprint").c_str(), flag());
      }
      style += Attribute("SkipFirst", std::to_string(r.Int(0, 3))) + Attribute("SkipLast", std::to_string(r.Int(0, 3))) + "/>";
    }
    if (r.Chance(50)) {
      style += std::string("<Fills") + Attribute("Pattern", r.Chance(50) ? "Row" : "Column");
      for (const char* which : {"First", "Next"}) {
        const std::string w = which;
        style += Attribute((w + "Count").c_str(), std::to_string(r.Int(0, 4))) + Attribute((w + "Color").c_str(), colour()) +
                 Attribute((w + "Tint").c_str(), r.Decimal(0, 100, 1)) + Attribute((w + "Overprint").c_str(), flag());
      }
      style += Attribute("SkipFirst", std::to_string(r.Int(0, 3))) + Attribute("SkipLast", std::to_string(r.Int(0, 3))) + "/>";
    }
    return style + "</Style>";
  };
  const auto cellStyle = [&](const std::string& name) {
    std::string style = "<Style Stylename='" + name + "'>";
    const auto element = [&](const char* tag, const std::string& value) {
      if (r.Chance(50)) style += std::string("<") + tag + ">" + value + "</" + tag + ">";
    };
    for (const char* inset : {"InsetLeft", "InsetTop", "InsetRight", "InsetBottom"}) element(inset, r.Decimal(0, 10, 2));
    element("VerticalJustification", r.Pick(kCellJustifications));
    element("VJSpacingLimit", r.Decimal(0, 20, 2));
    element("FirstBaselineOffset", r.Pick(kBaselineOffsets));
    element("FirstBaselineMin", r.Decimal(0, 10, 2));
    element("Clipping", flag());
    // Only quarter turns are drawn: 0, 90, 180 or 270.
    element("TextRotation", std::to_string(90 * r.Int(0, 3)));
    // The edge strokes one value for all edges, or edge by edge.
    const struct {
      const char* tag;
      std::function<std::string()> value;
    } edges[] = {{"StrokeWeight", [&] { return r.Decimal(0, 4, 2); }},
                 {"StrokeType", [&] { return std::string(r.Pick(kStrokeTypes)); }},
                 {"StrokeColor", colour},
                 {"StrokeTint", [&] { return r.Decimal(0, 100, 1); }},
                 {"StrokeOverprint", flag},
                 {"StrokeGapColor", colour},
                 {"StrokeGapTint", [&] { return r.Decimal(0, 100, 1); }},
                 {"StrokeGapOverprint", flag}};
    for (const auto& edge : edges) {
      if (!r.Chance(50)) continue;
      // Half of the strokes that are written hold a single value as element text. The others list
      // their sides as attributes, each with a chance of 70 percent, so some sides are often
      // missing; all four are missing in about 0.8 percent of cases (0.3 to the fourth power),
      // which leaves an element without attributes.
      if (r.Chance(50)) {
        style += std::string("<") + edge.tag + ">" + edge.value() + "</" + edge.tag + ">";
        continue;
      }
      style += std::string("<") + edge.tag;
      for (const char* side : {"Left", "Top", "Right", "Bottom"})
        if (r.Chance(70)) style += Attribute(side, edge.value());
      style += "/>";
    }
    element("FillColor", colour());
    element("FillTint", r.Decimal(0, 100, 1));
    element("FillOverprint", flag());
    element("DiagnolLine", r.Pick(kDiagonals));
    element("DiagnolWeight", r.Decimal(0, 4, 2));
    element("DiagnolStrokeType", r.Pick(kStrokeTypes));
    element("DiagnolColor", colour());
    element("DiagnolTint", r.Decimal(0, 100, 1));
    element("DiagnolOverprint", flag());
    element("DiagnolGapColor", colour());
    element("DiagnolGapTint", r.Decimal(0, 100, 1));
    element("DiagnolGapOverprint", flag());
    element("DiagnolsOnTop", flag());
    return style + "</Style>";
  };
  std::string tables = "<TableStyles>", cells = "<CellStyles>";
  for (int i = 0, n = r.Int(0, 2); i < n; ++i) tables += tableStyle(prefix + "t" + std::to_string(i));
  for (int i = 0, n = r.Int(0, 2); i < n; ++i) cells += cellStyle(prefix + "cell" + std::to_string(i));
  // The result is two sibling elements, Colors and Styles, and not a document by itself. The
  // caller has to wrap it in a root element before it can be parsed.
  return colors + "<Styles>" + paragraphs + "</ParagraphStyles>" + characters + "</CharacterStyles>" + tables +
         "</TableStyles>" + cells + "</CellStyles></Styles>";
}

class GeneratedRoundTripTest : public BuilderFixture {
 protected:
  // Reads the Colors and Styles children of the element into the document.
  void ReadResources(const UIDRef& document, const std::string& xml) {
    // The children are walked twice, so that the swatches of every seed exist before the first
    // style naming one is read, whatever the order of the elements. The method returns void
    // because ASSERT_TRUE leaves the function with a plain return; a failure here ends this
    // method, not the test that called it.
    InterfacePtr<IIDXMLElement> root(Import(xml).Instantiate());
    ASSERT_TRUE(root) << xml;
    for (int32 i = 0; i < root->GetChildCount(); ++i) ReadColors(document, root->GetNthChild(i));
    for (int32 i = 0; i < root->GetChildCount(); ++i) ReadStyles(document, root->GetNthChild(i));
  }
};

// Swatches and styles of a fixed seed range, all in one document, exported once and read into a
// second; the only differences are the rule widths the reader adds and lengths not above 0.
TEST_F(GeneratedRoundTripTest, RandomSwatchesAndStylesOfAFixedSeedRangeComeBackTheSame) {
  std::string resources = "<Document>";
  for (uint32_t seed = kFirstSeed; seed <= kLastSeed; ++seed) {
    // A fresh generator for each seed makes a seed's resources independent of how many seeds ran
    // before it.
    Random r(seed);
    resources += RandomResources(r, seed);
  }
  ReadResources(fDoc.document, resources + "</Document>");
  // A user gives some styles tracking, ligatures and no-break, which no style reader reads.
  for (uint32_t seed = kFirstSeed; seed <= kLastSeed; seed += 3) {
    // Every third seed is taken, 1, 4, 7 up to 298, which makes 100 styles to edit. The multiplier
    // moves the generator's seed out of the range 1 to 300, so these draws do not repeat the ones
    // that made the styles.
    Random r(seed * 7919u);
    const bool paragraph = r.Chance(50);
    const PMString name(("S" + std::to_string(seed) + (paragraph ? "-p0" : "-c0")).c_str());
    const ErrorCode given = roundtrip::GiveTrackingLigaturesNoBreak(
        fDoc.document, paragraph ? kParaStyleGroupManagerIID : kCharStyleGroupManagerIID, name, r.Int(-100, 200),
        r.Chance(50), r.Chance(50));
    // A seed without character styles has no "-c0".
    if (paragraph) {
      ASSERT_EQ(given, kSuccess) << name.GetUTF8String();
    }
  }
  // The export comes after the edits above, so the attributes they set are in the first document
  // when it is written and can show as lost in the second.
  const std::string exported =
      "<Document>" + ExportColors(fDoc.document).GetUTF8String() + ExportStyles(fDoc.document).GetUTF8String() + "</Document>";
  const host::TestDocument second = host::NewTestDocument("Rebuilt", 2, 1);
  ReadResources(second.document, exported);

  const auto firstStyles = roundtrip::StyleMaps(fDoc.document);
  EXPECT_GE(firstStyles.size(), size_t(kLastSeed - kFirstSeed + 1));
  std::map<std::string, int> kinds;
  // The keys begin with the kind, so "Paragraph/S7-p0" counts for "Paragraph". The counts guard
  // against an empty success: if a kind were not generated or not found, there would be nothing to
  // differ. Indexing the map with an absent kind yields 0 and so fails the check.
  for (const auto& [key, values] : firstStyles) ++kinds[key.substr(0, key.find('/'))];
  for (const char* kind : {"Paragraph", "Character", "Table", "Cell"}) EXPECT_GT(kinds[kind], 50) << kind;
  // Swatches have no exceptions: whatever CompareTexts finds goes straight into the list that must
  // be empty. Differences of styles join it only after the filters below.
  std::vector<roundtrip::Difference> differences =
      roundtrip::CompareTexts("Swatch/", roundtrip::SwatchTexts(fDoc.document), roundtrip::SwatchTexts(second.document));
  int lengthsNotAbove0 = 0, trackingLigaturesNoBreak = 0;
  for (const roundtrip::Difference& d : roundtrip::CompareStyles(firstStyles, roundtrip::StyleMaps(second.document))) {
    // The attribute class is the part after the last slash, "1B52" in
    // "Style/Paragraph/S7-p0/1B52".
    const std::string attribute = d.field.substr(d.field.rfind('/') + 1);
    // The side on which the value is missing matters. Here the attribute may only be extra in the
    // second document; if it were lost or came back with another value, the difference would still
    // be reported.
    if (d.first == "(missing)" && (attribute == "1B52" || attribute == "1B59")) continue;  // kKnownLosses "RuleWidth"
    // This is the opposite direction: these three may only be absent after the trip. A value that
    // comes back changed is no known loss and stays in the list.
    if (d.second == "(missing)" && (attribute == "1B0B" || attribute == "1B08" || attribute == "1B24")) {
      ++trackingLigaturesNoBreak;
      continue;  // kKnownLosses "StyleTrackingLigaturesNoBreak"
    }
    const bool notAbove0 = d.first.rfind("1B06:0", 0) == 0 || d.first.rfind("1B06:-", 0) == 0;
    if (d.second == "(missing)" && notAbove0 && (attribute == "1B30" || attribute == "1B1B" || attribute == "1B16" || attribute == "1B17")) {
      ++lengthsNotAbove0;
      continue;  // kKnownLosses "StyleLengthsNotAbove0"
    }
    differences.push_back(d);
  }
  EXPECT_TRUE(differences.empty()) << roundtrip::Describe(differences);
  EXPECT_GT(lengthsNotAbove0, 0) << "the seeds show the loss \"StyleLengthsNotAbove0\" of the table";
  EXPECT_GT(trackingLigaturesNoBreak, 0) << "the seeds show the loss \"StyleTrackingLigaturesNoBreak\" of the table";
  // The names tie the exceptions above to the shared table, so that removing an entry there fails
  // here until the matching filter is taken out as well.
  for (const char* loss : {"RuleWidth", "StyleLengthsNotAbove0", "StyleTrackingLigaturesNoBreak"})
    EXPECT_EQ(kKnownLosses.count(loss), 1u) << loss;
}

// Each element is built in the first document, its attributes are exported and turned back into an
// element, and that one is built in the second document for comparison with the original. The
// differences must be exactly the losses RandomItem recorded while drawing, and both items are
// deleted before the next round. The sets and the counter gathered on the way show at the end that
// the seeds covered every kind and every loss.
TEST_F(GeneratedRoundTripTest, RandomItemsOfAFixedSeedRangeComeBackTheSame) {
  // The picture must exist before the first image frame is built: the generated frames name
  // "pic.png", and both builders are given this folder.
  host::WriteImageFile(fPublishFolder + "/pic.png", host::TestImage::kPng, 60, 40);
  const host::TestDocument second = host::NewTestDocument("Rebuilt", 2, 1);
  ASSERT_TRUE(second.document.IsValid());
  InterfacePtr<IPageList> secondPages(second.document, kPageListIID);
  std::set<std::string> kinds, lossesSeen;
  int compared = 0;
  for (uint32_t seed = kFirstSeed; seed <= kLastSeed; ++seed) {
    Random r(seed);
    for (int i = 0; i < kItemsPerDocument; ++i) {
      std::set<std::string> losses;
      const std::string element = RandomItem(r, losses);
      // Every failure further down in this scope prints the seed and the whole element, so a case
      // can be replayed from the element alone without repeating the draws before it.
      SCOPED_TRACE("seed " + std::to_string(seed) + ": " + element);
      // Both builders are made anew for each item, so the errors and substitutions checked below
      // belong to this element and not to an earlier one.
      PageContentBuilder firstBuilder(kTrue, kFalse, PMString(fPublishFolder.c_str()));
      const UIDRef first = firstBuilder.BuildPageItem(fDoc.document, Page(), ImportChild("<Page>" + element + "</Page>"));
      ASSERT_TRUE(first.IsValid());
      const PMString kind = GetPageItemKind(first);
      // An image frame is written with the item id of its image.
      const std::string written = ExportAttrsForKind(first, kind, "image-1").GetUTF8String();
      ASSERT_FALSE(written.empty()) << "nothing written for " << kind.GetUTF8String();
      const std::string rebuilt = roundtrip::ItemElementFromAttrs(kind.GetUTF8String(), written);
      PageContentBuilder secondBuilder(kTrue, kFalse, PMString(fPublishFolder.c_str()));
      const UIDRef again = secondBuilder.BuildPageItem(second.document, secondPages->GetNthPageUID(0), ImportChild("<Page>" + rebuilt + "</Page>"));
      ASSERT_TRUE(again.IsValid()) << rebuilt;
      // Within the vocabulary nothing is refused or substituted, neither of the element nor of
      // what the writers made of it.
      for (const PageContentBuilder* builder : {&firstBuilder, &secondBuilder})
        for (const auto* reports : {&builder->PublishErrors(), &builder->Substitutions()})
          for (const PMString& report : *reports) ADD_FAILURE() << report.GetUTF8String() << "\n" << rebuilt;
      // Exactly the known losses the element shows, and nothing else.
      const std::vector<roundtrip::Difference> differences = roundtrip::CompareItems(first, again);
      // Differences in several fields that LossOf gives the same name become one entry of the set.
      std::set<std::string> seen;
      for (const roundtrip::Difference& d : differences) seen.insert(LossOf(d.field, losses));
      for (const std::string& loss : losses) EXPECT_EQ(kKnownLosses.count(loss), 1u) << loss << " is not in the table";
      // Equality works both ways. A difference that no loss announced fails, and so does an
      // announced loss that does not show. When the trip learns to keep such a value, the
      // generator, the table and the expected set at the end therefore have to change together.
      EXPECT_EQ(seen, losses) << roundtrip::Describe(differences) << rebuilt;
      // Returning here also skips the checks after the loop, which would otherwise fail as a mere
      // consequence of stopping early.
      if (seen != losses) return;  // one replayable failure is enough
      // Only items that passed are recorded, so the totals below speak of completed comparisons.
      lossesSeen.insert(seen.begin(), seen.end());
      kinds.insert(kind.GetUTF8String());
      ++compared;
      // Compared items go: the documents stay small (placing a file again refreshes every earlier
      // placement of it, which would make the run grow with the square of the image frames).
      InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
      ASSERT_EQ(items->Delete(UIDList(first)), kSuccess);
      ASSERT_EQ(items->Delete(UIDList(again)), kSuccess);
    }
  }
  // 300 seeds with 3 items each make 900, which shows that no round was left out.
  EXPECT_EQ(compared, int(kLastSeed - kFirstSeed + 1) * kItemsPerDocument);
  EXPECT_EQ(kinds, (std::set<std::string>{"P_Rectangle", "P_Ellipse", "P_Polygon", "P_Path", "P_Line", "P_TextFrame", "P_ImageFrame"}));
  // The set has to match exactly: a new loss recorded by the generator must be added here, and one
  // that no seed shows any more must be removed.
  EXPECT_EQ(lossesSeen, (std::set<std::string>{"Tags", "Lock", "InsLck", "Duration"})) << "the seeds show the losses they set";
}

}  // namespace
