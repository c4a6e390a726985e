#include "TextFaces.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <unordered_map>

#include <fontconfig/fontconfig.h>

#include "host/Unicode.h"

namespace host::doc {
namespace {

constexpr const char* kDefaultFamily = "sans-serif";
constexpr double kProbeSize = 1000;     // the size glyphs are measured at
constexpr char32_t kTabled = 0x800;     // code points below are kept in a table, others in a map
constexpr double kAdvanceUnit = 65536;  // a tabled advance is kept in 1/65536 of the size
constexpr uint64_t kUnknown = ~uint64_t{0};

// cairo keeps the font faces it selected, and fontconfig its configuration, for the rest of the
// process. Both are given back when the process ends (after the faces), so that a leak check at
// exit reports only what the host itself lost.
void ReleaseFontCachesAtExit() {
  static const bool registered = [] {
    std::atexit([] {
      cairo_debug_reset_static_data();
      FcFini();
    });
    return true;
  }();
  (void)registered;
}

bool Holds(const std::string& lower, std::initializer_list<const char*> words) {
  for (const char* word : words)
    if (lower.find(word) != std::string::npos) return true;
  return false;
}

}  // namespace

// A tabled glyph is one word, its index in the high half and its advance in the low, so that
// reading it needs no lock; it is measured the first time it is asked for.
struct TextFace::Impl {
  cairo_font_face_t* face = nullptr;
  cairo_scaled_font_t* probe = nullptr;
  bool bold = false, italic = false;
  std::atomic<uint64_t> tabled[kTabled];
  std::mutex mutex;  // measuring, and the map
  std::unordered_map<char32_t, Glyph> others;

  Glyph Measure(char32_t c) {
    Glyph measured;
    std::string utf8;
    AppendUtf8(c, &utf8);
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    cairo_text_extents_t extents;
    if (cairo_scaled_font_text_to_glyphs(probe, 0, 0, utf8.data(), static_cast<int>(utf8.size()), &glyphs, &count,
                                         nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
        count > 0) {
      cairo_scaled_font_glyph_extents(probe, glyphs, 1, &extents);
      measured = {glyphs[0].index, extents.x_advance / kProbeSize};
    } else {
      // cairo takes no text of a non-character: it is the face's missing glyph (glyph 0), as wide
      // as that glyph.
      cairo_glyph_t missing{0, 0, 0};
      cairo_scaled_font_glyph_extents(probe, &missing, 1, &extents);
      if (cairo_scaled_font_status(probe) == CAIRO_STATUS_SUCCESS) measured = {0, extents.x_advance / kProbeSize};
    }
    cairo_glyph_free(glyphs);
    return measured;
  }
};

TextFace::TextFace(std::unique_ptr<Impl> impl) : fImpl(std::move(impl)) {}

TextFace::~TextFace() {
  cairo_scaled_font_destroy(fImpl->probe);
  cairo_font_face_destroy(fImpl->face);
}

cairo_font_face_t* TextFace::Face() const { return fImpl->face; }
bool TextFace::Bold() const { return fImpl->bold; }
bool TextFace::Italic() const { return fImpl->italic; }

TextFace::Glyph TextFace::GlyphOf(char32_t c) const {
  Impl& impl = *fImpl;
  if (c < kTabled) {
    const uint64_t known = impl.tabled[c].load(std::memory_order_relaxed);
    if (known != kUnknown)
      return {static_cast<unsigned long>(known >> 32), static_cast<double>(known & 0xFFFFFFFFu) / kAdvanceUnit};
    std::lock_guard<std::mutex> lock(impl.mutex);
    const Glyph measured = impl.Measure(c);
    // Both halves kept in 32 bits: the advance within 0 to 65535 times the size.
    const double units = std::min(std::max(measured.advance * kAdvanceUnit + 0.5, 0.0), 4294967295.0);
    const uint64_t word = (static_cast<uint64_t>(measured.index & 0xFFFFFFFFu) << 32) | static_cast<uint64_t>(units);
    impl.tabled[c].store(word, std::memory_order_relaxed);
    return {static_cast<unsigned long>(word >> 32), static_cast<double>(word & 0xFFFFFFFFu) / kAdvanceUnit};
  }
  std::lock_guard<std::mutex> lock(impl.mutex);
  const auto found = impl.others.find(c);
  if (found != impl.others.end()) return found->second;
  return impl.others.emplace(c, impl.Measure(c)).first->second;
}

const TextFace& TextFace::Of(std::u16string_view family, std::u16string_view style) {
  ReleaseFontCachesAtExit();  // first, so that it runs after the faces below are gone
  struct Registry {
    std::mutex mutex;
    std::map<std::tuple<std::string, bool, bool>, std::unique_ptr<TextFace>> faces;
  };
  static Registry registry;
  std::string lower;
  for (char16_t unit : style) lower.push_back(unit < 0x80 ? static_cast<char>(ToLowerUnit(unit)) : '?');
  const bool bold = Holds(lower, {"bold", "black", "heavy"});
  const bool italic = Holds(lower, {"italic", "oblique"});
  std::string name = family.empty() ? std::string(kDefaultFamily) : Utf16ToUtf8(family);
  std::lock_guard<std::mutex> lock(registry.mutex);
  std::unique_ptr<TextFace>& held = registry.faces[std::make_tuple(name, bold, italic)];
  if (!held) {
    auto impl = std::make_unique<Impl>();
    for (std::atomic<uint64_t>& glyph : impl->tabled) glyph.store(kUnknown, std::memory_order_relaxed);
    impl->bold = bold;
    impl->italic = italic;
    impl->face = cairo_toy_font_face_create(name.c_str(), italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                                            bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_matrix_t matrix, identity;
    cairo_matrix_init_scale(&matrix, kProbeSize, kProbeSize);
    cairo_matrix_init_identity(&identity);
    impl->probe = cairo_scaled_font_create(impl->face, &matrix, &identity, options);
    cairo_font_options_destroy(options);
    held.reset(new TextFace(std::move(impl)));
  }
  return *held;
}

void AppendUtf8(char32_t c, std::string* out) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (c >> 18)));
    out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace host::doc
