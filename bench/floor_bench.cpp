// The stand-in's floor of a publishing run: what any program has to do to leave the same files as
// the stand-in does (its PDF export and document files, which a real host makes its own way). It
// draws the same pages with the same content through cairo into a PDF per document (pages of the
// size the run's documents have, each frame where the run places it; the text of every page in the
// stand-in's default face on 12-point lines after a heading in its own size, the rules of the
// page's table, the page's picture decoded from its PNG file and scaled into its frame) and writes
// the bytes of the document files the run saved (read before the clock starts).
//
//   bench_floor FOLDER PAGES [--pages-per-document N | --flow]
// FOLDER is the folder the run published in (its publish inputs and the .indd files it saved);
// the floor's files go to FOLDER/floor. Prints "floor <seconds> s".
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/PublishInputs.h"

namespace {

constexpr double kCellWidth = 6.0, kLineHeight = 12.0;
constexpr double kPointsPerMillimetre = 72.0 / 25.4;
constexpr double kTableRowHeight = 18.0, kRuleWidth = 0.5;

// A box on the page in points.
struct Box {
  double left, top, width, height;
};

// Where the run places a frame of the publish file: its X and Y are the frame's centre.
Box PlacedFrame(const bench::FrameOnPage& frame) {
  return Box{(frame.centreX - frame.width / 2) * kPointsPerMillimetre,
             (frame.centreY - frame.height / 2) * kPointsPerMillimetre, frame.width * kPointsPerMillimetre,
             frame.height * kPointsPerMillimetre};
}

// The figure of the attribute in the start tag of the document file's root; 0 when it is not there.
double RootAttribute(const std::string& file, const std::string& name) {
  const size_t root = file.find("<HostDocument");
  if (root == std::string::npos) return 0;
  const size_t end = file.find('>', root);
  const size_t at = file.find(" " + name + "=\"", root);
  if (at == std::string::npos || at > end) return 0;
  return std::atof(file.c_str() + at + name.size() + 3);
}

// The face the run draws text of no font family in, looked up once.
cairo_font_face_t* TextFace() {
  static cairo_font_face_t* const face =
      cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  return face;
}

// Draws the paragraphs into the box, as many characters a line as 6-point cells fit, 12-point lines,
// as far as they fit; with a heading, the first paragraph is a line of its own in the heading's
// size. Returns the lines drawn (the heading's counted as its height in 12-point lines).
int DrawText(cairo_t* cr, const std::vector<std::string>& paragraphs, const Box& box, bool heading) {
  cairo_set_font_face(cr, TextFace());
  cairo_set_source_rgb(cr, 0, 0, 0);
  const size_t perLine = static_cast<size_t>(box.width / kCellWidth);
  const int lines = static_cast<int>(box.height / kLineHeight);
  int line = 0;
  size_t first = 0;
  if (heading && !paragraphs.empty()) {
    cairo_set_font_size(cr, bench::kHeadingSize);
    cairo_move_to(cr, box.left, box.top + bench::kHeadingSize);
    cairo_show_text(cr, paragraphs[0].c_str());
    line = static_cast<int>(std::ceil(bench::kHeadingSize / kLineHeight));
    first = 1;
  }
  cairo_set_font_size(cr, bench::kBodySize);
  for (size_t p = first; p < paragraphs.size(); ++p) {
    const std::string& paragraph = paragraphs[p];
    for (size_t at = 0; at < paragraph.size() && line < lines; at += perLine, ++line) {
      cairo_move_to(cr, box.left, box.top + line * kLineHeight + 9.0);
      cairo_show_text(cr, paragraph.substr(at, perLine).c_str());
    }
  }
  return line;
}

// The rules of the page's table: a rectangle about each cell, stroked at once.
void DrawTableRules(cairo_t* cr, double left, double top) {
  const double column = bench::kTableColumnWidth * kPointsPerMillimetre;
  for (int row = 0; row < bench::kTableRows; ++row)
    for (int c = 0; c < bench::kTableColumns; ++c)
      cairo_rectangle(cr, left + c * column, top + row * kTableRowHeight, column, kTableRowHeight);
  cairo_set_line_width(cr, kRuleWidth);
  cairo_stroke(cr);
}

void DrawPicture(cairo_t* cr, const std::string& path, const Box& box) {
  cairo_surface_t* picture = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS) {
    const double w = cairo_image_surface_get_width(picture), h = cairo_image_surface_get_height(picture);
    const double scale = std::min(box.width / w, box.height / h);
    cairo_save(cr);
    cairo_rectangle(cr, box.left, box.top, box.width, box.height);
    cairo_clip(cr);
    cairo_translate(cr, box.left, box.top);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  cairo_surface_destroy(picture);
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s FOLDER PAGES [--pages-per-document N | --flow]\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  const int pages = std::atoi(argv[2]);
  int perDocument = 10;
  bool flow = false;
  for (int i = 3; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--flow") flow = true;
    else if (option == "--pages-per-document" && i + 1 < argc) perDocument = std::atoi(argv[++i]);
    else return 2;
  }
  if (pages <= 0 || perDocument <= 0) return 2;
  if (flow) perDocument = pages;
  // The heap keeps a megabyte of free room at its top, as the host's session keeps it for the
  // run: without it each PDF surface made and freed grows and shrinks the heap again, a cost of
  // the allocator's settings and not of the files.
  mallopt(M_TOP_PAD, 1 << 20);

  // The document files the run saved, in memory before the clock starts.
  std::vector<std::pair<std::string, std::string>> documents;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".indd") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    documents.emplace_back(entry.path().filename().string(),
                           std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  }
  if (documents.empty()) {
    std::fprintf(stderr, "floor: no document file in %s (run the publication first)\n", folder.c_str());
    return 1;
  }
  // The pages as the run made them: the size its documents have.
  const double pageWidth = RootAttribute(documents.front().second, "pageWidth");
  const double pageHeight = RootAttribute(documents.front().second, "pageHeight");
  if (pageWidth <= 0 || pageHeight <= 0) {
    std::fprintf(stderr, "floor: no page size in %s\n", documents.front().first.c_str());
    return 1;
  }
  const Box textBox = PlacedFrame(bench::kTextFrame), imageBox = PlacedFrame(bench::kImageFrame);
  const std::string out = folder + "/floor";
  std::filesystem::create_directories(out);
  std::vector<std::string> flowText;
  if (flow)
    for (int n = 0; n < bench::FlowParagraphCount(pages); ++n) flowText.push_back(bench::FlowParagraph(n));

  const auto start = std::chrono::steady_clock::now();
  size_t flowAt = 0, flowOffset = 0;  // the next character of the flow: its paragraph and place
  for (int first = 0, document = 0; first < pages; first += perDocument, ++document) {
    const std::string pdf = out + "/part-" + std::to_string(document) + ".pdf";
    cairo_surface_t* surface = cairo_pdf_surface_create(pdf.c_str(), pageWidth, pageHeight);
    cairo_t* cr = cairo_create(surface);
    for (int page = first; page < std::min(pages, first + perDocument); ++page) {
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_paint(cr);
      if (flow) {
        // The next characters of the story that one flow frame takes, a paragraph's end counted
        // as one: a paragraph runs on into the next frame, as it does in the run.
        std::vector<std::string> shown;
        size_t room = bench::kFlowFrameCapacity;
        while (room > 0 && flowAt < flowText.size()) {
          const std::string& paragraph = flowText[flowAt];
          const size_t take = std::min(room, paragraph.size() - flowOffset);
          shown.push_back(paragraph.substr(flowOffset, take));
          room -= take;
          flowOffset += take;
          if (flowOffset == paragraph.size() && room > 0) {  // the paragraph's end
            --room;
            ++flowAt;
            flowOffset = 0;
          }
        }
        DrawText(cr, shown, Box{37.5, 41.0, 520.0, 760.0}, false);
      } else {
        const std::vector<std::string> paragraphs = bench::PageParagraphs(page);
        const int lines = DrawText(cr, paragraphs, textBox, true);
        if (bench::PageHasTable(page)) {  // the table's cells are the page's last paragraphs
          const int tableLine = lines - bench::kTableRows * bench::kTableColumns;
          DrawTableRules(cr, textBox.left, textBox.top + tableLine * kLineHeight);
        }
        DrawPicture(cr, folder + "/picture-" + std::to_string(page) + ".png", imageBox);
      }
      cairo_show_page(cr);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool drawn = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!drawn) {
      std::fprintf(stderr, "floor: %s could not be written\n", pdf.c_str());
      return 1;
    }
  }
  for (const auto& [name, bytes] : documents)
    if (!WriteBytes(out + "/" + name, bytes)) {
      std::fprintf(stderr, "floor: %s/%s could not be written\n", out.c_str(), name.c_str());
      return 1;
    }
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("floor %.4f s\n", took);
  cairo_font_face_destroy(TextFace());
  cairo_debug_reset_static_data();
  FcFini();
  return 0;
}
