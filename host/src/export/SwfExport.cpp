// The SWF export command (132356) with its settings and stream data, and the SWF file it writes:
// an uncompressed SWF (version 10) whose frame size is the first page's, one frame per page
// showing the page drawn by the renderer as a JPEG bitmap.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "CPMUnknown.h"
#include "Command.h"
#include "ErrorUtils.h"
#include "HostIds.h"
#include "ISWFExport.h"
#include "InterfacePtr.h"
#include "host/Journal.h"
#include "host/ObjectModel.h"
#include "../document/DocCommands.h"
#include "Renderer.h"

namespace host {
namespace {

constexpr ImplementationID kSWFExportPrefsImpl{66020};
constexpr ImplementationID kExportStreamDataImpl{66021};
constexpr ImplementationID kSWFExportCmdImpl{66022};

constexpr uint8 kSwfVersion = 10;
// SWF lengths count in twips, twentieths of a point, so a page 612 points wide is 12240 twips
// wide.
constexpr int32 kTwipsPerPoint = 20;
// Each page takes two of the file's 16-bit character ids (its bitmap and its shape).
constexpr int32 kMaxSwfPages = 32767;

// ---- Settings ----

std::string Flag(bool16 value) { return value ? "1" : "0"; }
// Rounds to the nearest whole number, halves away from zero: 2.5 is noted as "3" and 0.4 as "0".
std::string Real(PMReal value) { return std::to_string(static_cast<int64_t>(std::llround(ToDouble(value)))); }

class SWFExportPrefsImpl : public CPMUnknown<ISWFExportPreferences> {
 public:
  using CPMUnknown::CPMUnknown;
  // Copies only from this same implementation; null or another one leaves the settings as they
  // are.
  void CopyPrefs(const ISWFExportPreferences* other) override {
    const auto* from = dynamic_cast<const SWFExportPrefsImpl*>(other);
    if (!from) return;
    fFrameRate = from->fFrameRate;
    fUseNetwork = from->fUseNetwork;
    fSettings = from->fSettings;
    // The values stay but the order starts empty, so Describe tells only what is set after the
    // copy.
    fOrder.clear();
  }
  void SetPageCurlOptions(bool16 curl, bool16 spine, bool16 tease, PMReal edge) override {
    Note("pageCurl", Flag(curl) + "," + Flag(spine) + "," + Flag(tease) + "," + Real(edge));
  }
  void SetCurveQuality(int32 v) override { Note("curveQuality", std::to_string(v)); }
  void SetMediaHandling(int32 v) override { Note("mediaHandling", std::to_string(v)); }
  void SetFrameRate(int32 v) override {
    // Besides the noted text the number itself is kept, as the command reads it back for the
    // file's header.
    fFrameRate = v;
    Note("frameRate", std::to_string(v));
  }
  void SetGenerateHTML(bool16 v) override { Note("generateHTML", Flag(v)); }
  void SetTransparentBackground(bool16 v) override { Note("transparentBackground", Flag(v)); }
  void SetIncludePreloader(bool16 v) override { Note("includePreloader", Flag(v)); }
  void SetJPEGQuality(int32 v) override { Note("jpegQuality", std::to_string(v)); }
  void SetExportUIID(int32 v) override { Note("exportUIID", std::to_string(v)); }
  void SetCompression(int32 v) override { Note("compression", std::to_string(v)); }
  void SetRemainingSetting(int32 v) override { Note("remainingSetting", std::to_string(v)); }
  void SetResolution(int32 v) override { Note("resolution", std::to_string(v)); }
  void SetSpreads(bool16 v) override { Note("spreads", Flag(v)); }
  void SetThreshold(int32 v) override { Note("threshold", std::to_string(v)); }
  void SetResamplingType(int32 v) override { Note("resamplingType", std::to_string(v)); }
  // The five values share one name, so a later call replaces them together.
  void SetSizingOptions(int32 sizing, int32 fitTo, int32 width, int32 height, PMReal scale) override {
    Note("sizing", std::to_string(sizing) + "," + std::to_string(fitTo) + "," + std::to_string(width) + "," +
                       std::to_string(height) + "," + Real(scale));
  }
  void SetTextExport(int32 v) override { Note("textExport", std::to_string(v)); }
  void SetTransparencyHandling(int32 v) override { Note("transparency", std::to_string(v)); }
  void SetUseNetwork(bool16 v) override {
    fUseNetwork = v;
    Note("useNetwork", Flag(v));
  }
  void SetViewAfterExport(bool16 v) override { Note("viewAfterExport", Flag(v)); }
  int32 GetFrameRate() const override { return fFrameRate; }
  bool16 GetUseNetwork() const override { return fUseNetwork; }

  // The settings set since the last copy, in the order they were set: "name=value ...".
  std::string Describe() const {
    // Setting frame rate 12, spreads on, then frame rate 15 gives "spreads=1 frameRate=15": a name
    // set again moves to the end with its latest value.
    std::string text;
    for (const std::string& name : fOrder) text += (text.empty() ? "" : " ") + name + "=" + Value(name);
    return text;
  }

 private:
  // Keeps each name once in both lists: the value is replaced in place, while the name goes to the
  // end of the order.
  void Note(const std::string& name, const std::string& value) {
    auto at = std::find_if(fSettings.begin(), fSettings.end(), [&](const auto& s) { return s.first == name; });
    if (at == fSettings.end()) fSettings.emplace_back(name, value); else at->second = value;
    fOrder.erase(std::remove(fOrder.begin(), fOrder.end(), name), fOrder.end());
    fOrder.push_back(name);
  }
  // Names in fOrder are found here, because Note enters them in both lists and CopyPrefs clears
  // the order when it replaces the settings.
  std::string Value(const std::string& name) const {
    for (const auto& s : fSettings)
      if (s.first == name) return s.second;
    return "";
  }

  // These defaults hold until a setter or CopyPrefs changes them.
  int32 fFrameRate = 24;
  bool16 fUseNetwork = kTrue;
  std::vector<std::pair<std::string, std::string>> fSettings;
  std::vector<std::string> fOrder;
};

class ExportStreamDataImpl : public CPMUnknown<IExportStreamData> {
 public:
  using CPMUnknown::CPMUnknown;
  // Keeps the bare pointer without taking a reference, so the stream has to outlive the command
  // that writes to it.
  void Set(IPMStream* stream, int32) override { fStream = stream; }
  IPMStream* GetStream() const override { return fStream; }

 private:
  IPMStream* fStream = nullptr;
};

// ---- The SWF file ----

// Bit fields of the SWF format, most significant bit first.
class Bits {
 public:
  explicit Bits(std::vector<uint8>* out) : fOut(out) {}
  // The last, partly filled byte reaches the vector only here or in Align, so a writer must end
  // before anything else appends whole bytes to the same vector.
  ~Bits() { Align(); }
  Bits(const Bits&) = delete;
  Bits& operator=(const Bits&) = delete;
  // Writes the low count bits of value, highest first; negative values go out in two's complement,
  // so Put(-3, 3) writes 101. A count of 0 writes nothing.
  void Put(int64_t value, int32 count) {
    for (int32 i = count - 1; i >= 0; --i) {
      fByte = static_cast<uint8>((fByte << 1) | ((value >> i) & 1));
      if (++fUsed == 8) Flush();
    }
  }
  // Fills the low end of a started byte with zeros: 101 becomes 10100000. On a byte boundary it
  // adds nothing.
  void Align() {
    if (fUsed > 0) {
      fByte = static_cast<uint8>(fByte << (8 - fUsed));
      Flush();
    }
  }

 private:
  void Flush() {
    fOut->push_back(fByte);
    fByte = 0;
    fUsed = 0;
  }
  std::vector<uint8>* fOut;
  uint8 fByte = 0;
  int32 fUsed = 0;
};

// The bits a signed field needs for the values.
int32 SignedBits(std::initializer_list<int64_t> values) {
  // One width serves all the values, so the widest decides. 5 needs 4 bits (0101), -4 needs 3
  // (100), and 0 still takes 1.
  int32 bits = 1;
  for (int64_t v : values) {
    // Two's complement reaches one further below zero than above it, so -4 is measured as 3 and
    // fits the same width as 3.
    const int64_t magnitude = v < 0 ? -v - 1 : v;
    int32 n = 1;
    while ((magnitude >> (n - 1)) != 0) ++n;
    bits = std::max(bits, n);
  }
  return bits;
}

// The low byte goes first, and bits above the sixteenth are dropped.
void PutU16(std::vector<uint8>* out, uint32 v) {
  out->push_back(static_cast<uint8>(v & 0xFF));
  out->push_back(static_cast<uint8>((v >> 8) & 0xFF));
}
// The low half goes first as well: 0x12345678 becomes 78 56 34 12.
void PutU32(std::vector<uint8>* out, uint32 v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

// A RECT from (0, 0) to (width, height) twips.
void PutRect(std::vector<uint8>* out, int64_t width, int64_t height) {
  // The width of the four fields is itself stored in 5 bits. For 12240 x 15840 twips it is 15,
  // which makes 5 + 4 * 15 = 65 bits, padded to 9 bytes when the writer ends. The fields run left,
  // right, top, bottom.
  const int32 n = SignedBits({width, height});
  Bits bits(out);
  bits.Put(n, 5);
  bits.Put(0, n);
  bits.Put(width, n);
  bits.Put(0, n);
  bits.Put(height, n);
}

// The first 16 bits hold the code above a 6-bit length. A length of 63 there means that a 32-bit
// length follows, so only bodies up to 62 bytes fit the short form. Code 9 with 3 bytes gives
// 0x0243, written 43 02. longForm forces the 32-bit length for small bodies too.
void PutTag(std::vector<uint8>* out, uint32 code, const std::vector<uint8>& body, bool longForm = false) {
  if (body.size() < 63 && !longForm) {
    PutU16(out, (code << 6) | static_cast<uint32>(body.size()));
  } else {
    PutU16(out, (code << 6) | 0x3F);
    PutU32(out, static_cast<uint32>(body.size()));
  }
  out->insert(out->end(), body.begin(), body.end());
}

// DefineShape: a width x height twips rectangle filled with the bitmap, scaled by scale (twips per
// pixel).
std::vector<uint8> PageShape(uint16 shape, uint16 bitmap, int64_t width, int64_t height, double scale) {
  std::vector<uint8> body;
  PutU16(&body, shape);
  PutRect(&body, width, height);
  body.push_back(1);     // one fill style
  body.push_back(0x41);  // clipped bitmap
  PutU16(&body, bitmap);
  {
    // The inner scope ends this writer, and so pads the matrix to a whole byte, before the line
    // style byte is appended; otherwise that byte would land ahead of the matrix's last bits.
    Bits matrix(&body);
    // The scale is 16.16 fixed point: 20 twips per pixel become 1310720, which takes 22 bits with
    // its sign. The same number serves both directions, so the picture keeps its proportions.
    const int64_t fixed = std::llround(scale * 65536.0);
    const int32 n = SignedBits({fixed});
    matrix.Put(1, 1);  // has scale
    matrix.Put(n, 5);
    matrix.Put(fixed, n);
    matrix.Put(fixed, n);
    matrix.Put(0, 1);  // no rotation
    matrix.Put(0, 5);  // no translation
  }
  body.push_back(0);  // no line style
  Bits records(&body);
  // One bit is enough to name fill 0 or 1; with no line bits, no line index is written in the
  // style change.
  records.Put(1, 4);  // fill bits
  records.Put(0, 4);  // line bits
  // Style change: move to (0, 0), fill style 1 on the right of the edges.
  records.Put(0, 1);
  // The set flags announce a move and a fill style 1, and their fields must follow in that order:
  // the move's field width (1), its x and y, then the fill index in the single fill bit declared
  // above.
  records.Put(0b00101, 5);
  records.Put(1, 5);
  records.Put(0, 1);
  records.Put(0, 1);
  records.Put(1, 1);
  // Clockwise: right, down, left, up.
  const int64_t edges[4][2] = {{width, 0}, {0, height}, {-width, 0}, {0, -height}};
  for (const auto& edge : edges) {
    const bool vertical = edge[0] == 0;
    const int64_t delta = vertical ? edge[1] : edge[0];
    // The format stores the width less 2, so a field has at least 2 bits. An edge of 12240 twips
    // needs 15 and stores 13.
    const int32 n = std::max(2, SignedBits({delta}));
    records.Put(1, 1);  // edge
    records.Put(1, 1);  // straight
    records.Put(n - 2, 4);
    records.Put(0, 1);  // not general
    records.Put(vertical ? 1 : 0, 1);
    records.Put(delta, n);
  }
  records.Put(0, 6);  // end of shape
  return body;
}

// The SWF of the pages: false, with why, when a page cannot be drawn.
bool MakeSwf(const std::vector<exporting::PageRef>& pages, int32 frameRate, bool useNetwork, std::vector<uint8>* swf,
             std::string* why) {
  // Reads the first page before the loop, so pages must not be empty; the command refuses an empty
  // list beforehand.
  const PMRect first = doc::PagePasteboardBounds(*pages[0].model, pages[0].page);
  std::vector<uint8> tags;
  // The network flag is the lowest bit of the first byte. The format wants this tag ahead of the
  // others.
  PutTag(&tags, 69, {static_cast<uint8>(useNetwork ? 1 : 0), 0, 0, 0});  // FileAttributes
  PutTag(&tags, 9, {255, 255, 255});                                     // SetBackgroundColor: white
  // Page k, counted from 0, gets bitmap 2k + 1 and shape 2k + 2. The last page allowed, k = 32766,
  // takes 65533 and 65534, and the step after it still fits 16 bits.
  uint16 id = 1;
  exporting::PageDrawer drawer;
  for (size_t k = 0; k < pages.size(); ++k, id = static_cast<uint16>(id + 2)) {
    const PMRect bounds = doc::PagePasteboardBounds(*pages[k].model, pages[k].page);
    exporting::ImageSize size;
    const std::string page = "page " + std::to_string(k + 1);
    if (!exporting::FitImage(ToDouble(bounds.Width()), ToDouble(bounds.Height()), 72.0, 1.0, &size)) {
      *why = page + " is too large for an image";
      return false;
    }
    cairo_surface_t* image = exporting::NewImage(size);
    if (!image) {
      *why = "no memory for the image of " + page;
      return false;
    }
    cairo_t* cr = cairo_create(image);
    // Drawing is in points and the image in pixels; PageShape gets the inverse of this scale,
    // which brings the picture back to the page's size.
    cairo_scale(cr, size.scale, size.scale);
    drawer.DrawPage(cr, *pages[k].model, pages[k].page);
    cairo_destroy(cr);
    drawer.PageShown();
    if (!drawer.Problem().empty()) {  // a page drawn without all it holds
      // From NewImage on the surface belongs to this loop, so a return before it is destroyed
      // below has to release it first.
      cairo_surface_destroy(image);
      *why = drawer.Problem();
      return false;
    }
    std::vector<uint8> bitmap;
    PutU16(&bitmap, id);
    const std::vector<uint8> jpeg = exporting::EncodeJpeg(image);
    // The JPEG is a separate copy of the picture, so the surface can go before the result is
    // checked, on success and failure alike.
    cairo_surface_destroy(image);
    if (jpeg.empty()) {
      *why = "the image of " + page + " cannot be encoded";
      return false;
    }
    bitmap.insert(bitmap.end(), jpeg.begin(), jpeg.end());
    PutTag(&tags, 21, bitmap, true);  // DefineBitsJPEG2
    // Rounded to whole twips: 595.28 points give 11906.
    const int64_t width = std::llround(ToDouble(bounds.Width()) * kTwipsPerPoint);
    const int64_t height = std::llround(ToDouble(bounds.Height()) * kTwipsPerPoint);
    // At a scale of 1 pixel per point a pixel covers 20 twips, at 0.5 it covers 40.
    PutTag(&tags, 2, PageShape(static_cast<uint16>(id + 1), id, width, height, kTwipsPerPoint / size.scale), true);
    // Flag 0x02 says that a character id follows; 0x01 added to it replaces what stands at the
    // same depth. Without it a later page would be placed at a depth already taken.
    std::vector<uint8> place{static_cast<uint8>(k == 0 ? 0x02 : 0x03)};  // a character; later frames replace it
    PutU16(&place, 1);                                                       // depth
    PutU16(&place, static_cast<uint16>(id + 1));
    PutTag(&tags, 26, place);  // PlaceObject2
    PutTag(&tags, 1, {});      // ShowFrame
  }
  PutTag(&tags, 0, {});  // End

  // The last four bytes hold the place of the file's length, known only once the tags are joined
  // on.
  std::vector<uint8> header{'F', 'W', 'S', kSwfVersion, 0, 0, 0, 0};
  PutRect(&header, std::llround(ToDouble(first.Width()) * kTwipsPerPoint),
          std::llround(ToDouble(first.Height()) * kTwipsPerPoint));
  // The whole rate sits in the high byte, so 24 is written 00 18. The clamp keeps 0 and anything
  // above that byte out.
  PutU16(&header, static_cast<uint32>(std::clamp(frameRate, 1, 255)) << 8);  // 8.8 fixed
  PutU16(&header, static_cast<uint32>(pages.size()));
  // Checked before joining, so the cast of the size to 32 bits below loses nothing.
  if (header.size() + tags.size() > 0xFFFFFFFFu) {  // the header's length is 32 bits
    *why = "the SWF would be larger than 4 GB";
    return false;
  }
  *swf = header;
  swf->insert(swf->end(), tags.begin(), tags.end());
  const uint32 length = static_cast<uint32>(swf->size());
  // Lowest byte first: a length of 1000 is stored as E8 03 00 00.
  for (int i = 0; i < 4; ++i) (*swf)[4 + static_cast<size_t>(i)] = static_cast<uint8>(length >> (8 * i));
  return true;
}

// Command 132356: the pages of its item list, in list order, into the stream of its data. Fails
// without a page, a stream, or when the stream cannot take the file.
class SWFExportCmd : public Command {
 public:
  using Command::Command;

 protected:
  void Do() override {
    const auto* data = doc::DataOf<IExportStreamData>(this, kExportStreamDataIID);
    const auto* prefs = doc::DataOf<ISWFExportPreferences>(this, kSWFExportPrefsIID);
    const UIDList& items = *GetItemList();
    const doc::Model* m = doc::ModelOf(items.GetDataBase());
    IPMStream* stream = data ? data->GetStream() : nullptr;
    if (!prefs || !m || !stream || !stream->IsWriting() || items.Length() == 0 ||
        items.Length() > kMaxSwfPages)
      return doc::Fail();
    // Every item is checked before any page is drawn; a single one that is not a page fails the
    // command with the stream untouched.
    std::vector<exporting::PageRef> pages;
    for (int32 i = 0; i < items.Length(); ++i) {
      const doc::Node* page = m->Get(items[i]);
      if (!page || page->kind != doc::NodeKind::kPage) return doc::Fail();
      pages.push_back({m, items[i]});
    }
    // A SWF that cannot be made or written whole fails with why as the global error string.
    std::vector<uint8> swf;
    std::string why;
    // The file is built whole in memory first, so a page that cannot be drawn leaves nothing half
    // written in the stream.
    if (!MakeSwf(pages, prefs->GetFrameRate(), prefs->GetUseNetwork() != kFalse, &swf, &why)) return Failed(why);
    // WriteBytes takes its count as int32, a tighter limit than the 32-bit length in the header.
    if (swf.size() > static_cast<size_t>(INT32_MAX)) return Failed("the SWF would be larger than 2 GB");
    if (stream->WriteBytes(swf.data(), static_cast<int32>(swf.size())) != static_cast<int32>(swf.size()) ||
        !stream->Flush())
      return Failed(exporting::WriteStreamFailure(stream));
  }
  PMString* CreateName() override { return new PMString("Export SWF", kFalse); }

 private:
  // Without a reason it falls back to the plain failure, so the command never fails with an empty
  // error string.
  static void Failed(const std::string& why) {
    if (why.empty()) return doc::Fail();
    const PMString text(why.c_str(), kFalse);
    ErrorUtils::PMSetGlobalErrorCode(kFailure, &text);
  }
};

}  // namespace

void RegisterSwfExportImplementations(ObjectModel& model) {
  RegisterHostImpl<SWFExportPrefsImpl>(model, kSWFExportPrefsImpl);
  RegisterHostImpl<ExportStreamDataImpl>(model, kExportStreamDataImpl);
  RegisterHostImpl<SWFExportCmd>(model, kSWFExportCmdImpl);
  // The command carries settings and stream data of its own. The workspace gets the same settings
  // implementation, which is what CopyPrefs needs to carry values from one to the other.
  model.DefineClass({kSWFExportCmdBoss, kInvalidClass,
                     {{kCommandIID, kSWFExportCmdImpl},
                      {kSWFExportPrefsIID, kSWFExportPrefsImpl},
                      {kExportStreamDataIID, kExportStreamDataImpl}}});
  model.AddInterfaces(kWorkspaceBoss, {{kSWFExportPrefsIID, kSWFExportPrefsImpl}});
  // Describes the settings as, for example, "swf frameRate=15"; data of another implementation
  // gives an empty text.
  SetDataDescriber(kSWFExportPrefsIID, [](IPMUnknown* data) {
    const auto* prefs = dynamic_cast<const SWFExportPrefsImpl*>(data);
    return prefs ? "swf " + prefs->Describe() : std::string();
  });
}

}  // namespace host
