// Reading a PDF back as a person sees it, through poppler's tools: the words pdftotext finds on a
// page with their boxes, the text of the whole file, a page as pdftoppm draws it; and what qpdf's
// check of the file's structure finds wrong.
#pragma once

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace pdfread {

// The output of a command line ("" when it could not run).
inline std::string Shell(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe.get())) out += buffer;
  return out;
}

// A word pdftotext reads from a page, with its box in points from the page's left-top corner.
struct PdfWord {
  std::string text;
  double left = 0, top = 0, right = 0, bottom = 0;
};
// The words of the page (counted from 1), in reading order.
inline std::vector<PdfWord> PdfWords(const std::string& pdf, int page = 1) {
  std::vector<PdfWord> words;
  const std::string number = std::to_string(page);
  std::istringstream lines(Shell("pdftotext -bbox -f " + number + " -l " + number + " '" + pdf + "' - 2>/dev/null"));
  for (std::string line; std::getline(lines, line);) {
    PdfWord word;
    if (std::sscanf(line.c_str(), " <word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">", &word.left, &word.top,
                    &word.right, &word.bottom) != 4)
      continue;
    const size_t open = line.find('>'), close = line.rfind("</word>");
    if (open == std::string::npos || close == std::string::npos || close < open) continue;
    word.text = line.substr(open + 1, close - open - 1);
    words.push_back(word);
  }
  return words;
}

// The text of every page, in reading order, as pdftotext gives it (UTF-8).
inline std::string PdfText(const std::string& pdf) { return Shell("pdftotext '" + pdf + "' - 2>/dev/null"); }

// What qpdf --check says is wrong with the file: "" when it finds neither an error nor a warning,
// else its whole report.
inline std::string QpdfProblems(const std::string& pdf) {
  const std::string report = Shell("qpdf --check '" + pdf + "' 2>&1; echo \"qpdf exit $?\"");
  if (report.find("qpdf exit 0\n") != std::string::npos && report.find("WARNING") == std::string::npos) return "";
  return report;
}

// The words with their boxes, one a line, for a failure's message.
inline std::string Listed(const std::vector<PdfWord>& words) {
  std::string listed;
  for (const PdfWord& w : words)
    listed += w.text + " at " + std::to_string(w.left) + ".." + std::to_string(w.right) + ", " + std::to_string(w.top) +
              ".." + std::to_string(w.bottom) + "\n";
  return listed;
}

// A page of a PDF as pdftoppm draws it at a resolution (dots an inch), in grey or in colour.
struct Raster {
  int width = 0, height = 0, channels = 1;
  std::vector<unsigned char> pixels;
  // The pixel's values (one grey, or red, green and blue); none outside the page.
  std::vector<int> At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * static_cast<size_t>(channels);
    return std::vector<int>(pixels.begin() + static_cast<long>(at), pixels.begin() + static_cast<long>(at) + channels);
  }
};
// The page (counted from 1) drawn into files beginning with prefix; no pixels when it cannot be
// drawn or read.
inline Raster DrawPage(const std::string& pdf, int page, const std::string& prefix, int dpi, bool grey) {
  Raster raster;
  const std::string number = std::to_string(page);
  if (Shell("pdftoppm -r " + std::to_string(dpi) + (grey ? " -gray" : "") + " -f " + number + " -l " + number +
            " -singlefile '" + pdf + "' '" + prefix + "' && echo ok") != "ok\n")
    return raster;
  std::ifstream in(prefix + (grey ? ".pgm" : ".ppm"), std::ios::binary);
  std::string magic;
  int maximum = 0;
  in >> magic >> raster.width >> raster.height >> maximum;
  in.get();
  raster.channels = grey ? 1 : 3;
  if (magic != (grey ? "P5" : "P6") || raster.width <= 0 || raster.height <= 0) return Raster{};
  raster.pixels.resize(static_cast<size_t>(raster.width) * static_cast<size_t>(raster.height) * static_cast<size_t>(raster.channels));
  in.read(reinterpret_cast<char*>(raster.pixels.data()), static_cast<std::streamsize>(raster.pixels.size()));
  if (!in) return Raster{};
  return raster;
}

}  // namespace pdfread
