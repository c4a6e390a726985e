// The faces text is set and drawn in: a family and style name become the face fontconfig matches
// for them (through cairo's toy font faces), whose advances the text rule measures with and whose
// glyphs the exports draw, so that a line breaks where its drawn words end.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <cairo.h>

namespace host::doc {

class TextFace {
 public:
  // The face of the family and style names, found once for the process. An empty family is the
  // default face (fontconfig's "sans-serif"); a family the machine lacks is the face fontconfig
  // matches for it. The style name makes the face bold when it holds "Bold", "Black" or "Heavy",
  // italic when it holds "Italic" or "Oblique" (in any case); any other style is the regular face.
  static const TextFace& Of(std::u16string_view family, std::u16string_view style);

  // A code point's glyph in the face and its advance at size 1 (unhinted, as a PDF sets it). A
  // character the face lacks is its missing glyph, with that glyph's advance.
  struct Glyph {
    unsigned long index = 0;
    double advance = 0;
  };
  Glyph GlyphOf(char32_t c) const;
  double Advance(char32_t c) const { return GlyphOf(c).advance; }

  cairo_font_face_t* Face() const;
  bool Bold() const;
  bool Italic() const;

  ~TextFace();
  TextFace(const TextFace&) = delete;
  TextFace& operator=(const TextFace&) = delete;

  struct Impl;

 private:
  explicit TextFace(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> fImpl;
};

// Appends the code point as UTF-8 (the text a glyph of a face shows).
void AppendUtf8(char32_t c, std::string* out);

}  // namespace host::doc
