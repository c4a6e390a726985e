// The inputs of the publishing benchmarks, written by the benchmark programs themselves: publish
// files of a given number of pages, the pictures they place and the master document of a
// document-level flow, and the text every page shows (so that the floor program draws the same
// content as the run).
#pragma once

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace bench {

// The characters a flow frame of the flow master takes (its capacity).
constexpr int kFlowFrameCapacity = 1500;

// A picture of 64 x 48 pixels of one colour, as PNG: the signature, IHDR, one IDAT of stored
// (uncompressed) deflate blocks, IEND. Every page has its own file, as a catalogue's pages show
// different pictures.
inline void WritePicture(const std::string& path) {
  const int width = 64, height = 48;
  std::string raw;
  for (int y = 0; y < height; ++y) {
    raw.push_back('\0');
    for (int x = 0; x < width; ++x) raw += std::string("\xC8\x78\x28", 3);
  }
  auto crc = [](const std::string& bytes) {
    unsigned long c = 0xFFFFFFFFul;
    for (unsigned char byte : bytes) {
      c ^= byte;
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320ul & (0ul - (c & 1ul)));
    }
    return c ^ 0xFFFFFFFFul;
  };
  auto be32 = [](unsigned long v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
  };
  auto chunk = [&](const std::string& type, const std::string& data) {
    return be32(data.size()) + type + data + be32(crc(type + data));
  };
  unsigned long a = 1, b = 0;
  for (unsigned char byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  std::string deflate = "\x78\x01";
  for (size_t at = 0; at < raw.size(); at += 65535) {
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    deflate.push_back(at + n == raw.size() ? '\x01' : '\x00');
    deflate += std::string{static_cast<char>(n & 0xFF), static_cast<char>(n >> 8), static_cast<char>(~n & 0xFF),
                           static_cast<char>((~n >> 8) & 0xFF)};
    deflate += raw.substr(at, n);
  }
  deflate += be32((b << 16) | a);
  const std::string header = be32(width) + be32(height) + std::string("\x08\x02\x00\x00\x00", 5);
  std::ofstream(path, std::ios::binary) << std::string("\x89PNG\r\n\x1A\n", 8) << chunk("IHDR", header)
                                        << chunk("IDAT", deflate) << chunk("IEND", "");
}

// The frames of a page of the publish file, in millimetres: the element's X and Y are the frame's
// centre. The floor program draws its pages from the same figures.
struct FrameOnPage {
  double centreX, centreY, width, height;
};
constexpr FrameOnPage kTextFrame{105, 80, 170, 120};
constexpr FrameOnPage kImageFrame{105, 210, 80, 60};
// The table of every tenth page: rows of cells of this width (millimetres).
constexpr int kTableRows = 4, kTableColumns = 3;
constexpr double kTableColumnWidth = 50;
// The sizes of the styles "Heading" and "Body" (points).
constexpr double kHeadingSize = 18, kBodySize = 10;

// Whether page `page` (counted from 0) holds the table: every tenth page does.
inline bool PageHasTable(int page) { return page % 10 == 9; }

// The paragraphs of the text frame of page `page` (counted from 0), as the frame shows them.
inline std::vector<std::string> PageParagraphs(int page) {
  std::vector<std::string> paragraphs{
      "Page " + std::to_string(page + 1),
      "A paragraph of body text on page " + std::to_string(page + 1) +
          ", with a run in a character style and more text after it, long enough to take a few lines of the "
          "frame.",
      "A second paragraph, plainer than the first one."};
  if (PageHasTable(page))
    for (int row = 0; row < kTableRows; ++row)
      for (int column = 0; column < kTableColumns; ++column)
        paragraphs.push_back("r" + std::to_string(row) + "c" + std::to_string(column));
  return paragraphs;
}

// A paragraph of the flow's story, about 500 characters.
inline std::string FlowParagraph(int n) {
  std::string text = "Paragraph " + std::to_string(n + 1) + " of the flow.";
  while (text.size() < 500) text += " The story runs on from frame to frame and from page to page.";
  return text;
}

// The number of flow paragraphs that fill about `pages` pages of the flow master.
inline int FlowParagraphCount(int pages) { return std::max(1, pages * kFlowFrameCapacity / 520); }

// The master document of the flow: the host's document file with one master "A-Body" whose page
// holds a frame on the layer "Flow" that takes kFlowFrameCapacity characters.
inline std::string FlowMaster() {
  std::ostringstream xml;
  xml << R"(<HostDocument version="1" document="1" workspace="2" pageWidth="595" pageHeight="842" margins="36 36 36 36" pagesPerSpread="1" activeLayer="3">
  <Layer uid="3" name="Layer 1" visible="true" locked="false" printable="true"/>
  <Layer uid="4" name="Flow" visible="true" locked="false" printable="true"/>
  <MasterSpread uid="10" prefix="A" name="Body">
    <Page uid="11" bounds="0 0 595 842"/>
    <SpreadLayer uid="12" layer="3"/>
    <SpreadLayer uid="13" layer="4">
      <Item uid="14" kind="spline" shape="rectangle" frame="text" matrix="1 0 0 1 0 0" bounds="-260 -380 260 380">
        <Item uid="15" kind="textframe" story="100" capacity=")"
      << kFlowFrameCapacity << R"(" matrix="1 0 0 1 0 0"/>
      </Item>
    </SpreadLayer>
  </MasterSpread>
  <Spread uid="50">
    <Page uid="51" bounds="0 0 595 842" master="10"/>
    <SpreadLayer uid="52" layer="3"/>
    <SpreadLayer uid="53" layer="4"/>
  </Spread>
  <Story uid="100" text="" frames="15"/>
</HostDocument>
)";
  return xml.str();
}

// A figure as the publish file writes it (no trailing zeros).
inline std::string Number(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

// The document's palette and styles, the same in every document.
inline std::string DocumentResources() {
  return std::string("<Palette><Colors><Swatch Name=\"Accent\"><Mode>RGB</Mode><Red>200</Red><Green>120</Green>"
         "<Blue>40</Blue></Swatch></Colors></Palette>\n"
         "<Resources><Styles><CharacterStyles><Style Stylename=\"Strong\"><FontStyle>Bold</FontStyle></Style>"
         "</CharacterStyles><ParagraphStyles><Style Stylename=\"Heading\"><FontSize>") +
         Number(kHeadingSize) + "</FontSize><FontColor>Accent</FontColor></Style><Style Stylename=\"Body\"><FontSize>" +
         Number(kBodySize) + "</FontSize></Style></ParagraphStyles></Styles></Resources>\n";
}

// A frame's element attributes X, Y, Width and Height.
inline std::string FrameAttributes(const FrameOnPage& frame) {
  return "X=\"" + Number(frame.centreX) + "\" Y=\"" + Number(frame.centreY) + "\" Width=\"" + Number(frame.width) +
         "\" Height=\"" + Number(frame.height) + "\"";
}

// The publish file of `pages` pages in documents of `pagesPerDocument` pages each (Books of one
// document each, so that every document is closed at the end of its Book while the run goes on):
// on every page a text frame of styled paragraphs and an image frame with a picture of its own
// (picture-<page>.png), every tenth page a table. Each document is saved and exported as PDF (with
// exportPdf false only saved).
inline std::string PublishFile(int pages, int pagesPerDocument, bool exportPdf = true) {
  std::ostringstream xml;
  xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project Units=\"mm\" RequestSender=\"0\">\n<Books>\n";
  int page = 0;
  for (int document = 0; page < pages; ++document) {
    xml << "<Book CreateBook=\"False\" ExportPDF=\"" << (exportPdf ? "True" : "False")
        << "\">\n<Documents>\n<Document Name=\"Part " << document
        << "\" QuorvaneID=\"doc-" << document << "\" DocFilename=\"part-" << document << ".indd\">\n"
        << DocumentResources() << "<Pages>\n";
    for (int k = 0; k < pagesPerDocument && page < pages; ++k, ++page) {
      const std::vector<std::string> text = PageParagraphs(page);
      xml << "<Page Number=\"" << (k + 1) << "\">\n"
          << "<TextFrame " << FrameAttributes(kTextFrame) << " Z-Index=\"1\" Name=\"Text " << page << "\">"
          << "<ParagraphStyle Style=\"Heading\">" << text[0] << "</ParagraphStyle>"
          << "<ParagraphStyle Style=\"Body\">A paragraph of body text on page " << (page + 1)
          << ", with <CharacterStyle Style=\"Strong\">a run in a character style</CharacterStyle> and more text "
          << "after it, long enough to take a few lines of the frame.</ParagraphStyle>"
          << "<ParagraphStyle Style=\"Body\">" << text[2] << "</ParagraphStyle>";
      if (PageHasTable(page)) {
        xml << "<ParagraphStyle Style=\"Body\"><Table HeaderRows=\"1\">";
        for (int row = 0; row < kTableRows; ++row) {
          xml << "<Row>";
          for (int column = 0; column < kTableColumns; ++column)
            xml << "<Cell ColWidth=\"" << Number(kTableColumnWidth) << "\"><ParagraphStyle Style=\"Body\">r" << row
                << "c" << column << "</ParagraphStyle></Cell>";
          xml << "</Row>";
        }
        xml << "</Table></ParagraphStyle>";
      }
      xml << "</TextFrame>\n"
          << "<ImageFrame " << FrameAttributes(kImageFrame) << " Z-Index=\"2\" Scaling=\"Fit Content "
             "Proportionally\"><Image LowResSrc=\"picture-"
          << page << ".png\"/></ImageFrame>\n</Page>\n";
    }
    xml << "</Pages>\n</Document>\n</Documents>\n</Book>\n";
  }
  xml << "</Books>\n</Project>\n";
  return xml.str();
}

// The publish file of one document whose story flows over about `pages` pages of the flow
// master (flow-master.xml beside it), saved and exported as PDF (with exportPdf false only saved).
inline std::string FlowPublishFile(int pages, bool exportPdf = true) {
  std::ostringstream xml;
  xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project Units=\"mm\" RequestSender=\"0\">\n<Books>\n"
      << "<Book CreateBook=\"False\" ExportPDF=\"" << (exportPdf ? "True" : "False") << "\">\n<Documents>\n"
      << "<Document Name=\"Flow\" QuorvaneID=\"doc-flow\" DocFilename=\"flow.indd\" MasterFilename=\"flow-master.xml\">\n"
      << DocumentResources() << "<Flows><Flow MasterPrefix=\"A\" MasterBase=\"Body\">";
  const int paragraphs = FlowParagraphCount(pages);
  for (int n = 0; n < paragraphs; ++n) xml << "<ParagraphStyle Style=\"Body\">" << FlowParagraph(n) << "</ParagraphStyle>";
  xml << "</Flow></Flows>\n</Document>\n</Documents>\n</Book>\n</Books>\n</Project>\n";
  return xml.str();
}

// A publish file of one document (saved, not exported) whose element lists grow: `count` layers,
// swatches or paragraph styles ("layers", "swatches", "styles") on one page, or `count` pages of
// one small text frame each ("pages"), without pictures.
inline std::string ScalePublishFile(const std::string& kind, int count) {
  std::ostringstream xml;
  xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project Units=\"mm\" RequestSender=\"0\">\n<Books>\n"
      << "<Book CreateBook=\"False\">\n<Documents>\n<Document Name=\"Scale\" QuorvaneID=\"doc-scale\" "
         "DocFilename=\"scale.indd\">\n";
  if (kind == "swatches") {
    xml << "<Palette><Colors>";
    for (int i = 0; i < count; ++i)
      xml << "<Swatch Name=\"Colour " << i << "\"><Mode>RGB</Mode><Red>" << (i % 256) << "</Red><Green>"
          << (i / 256 % 256) << "</Green><Blue>40</Blue></Swatch>";
    xml << "</Colors></Palette>\n";
  } else if (kind == "styles") {
    xml << "<Resources><Styles><ParagraphStyles>";
    for (int i = 0; i < count; ++i)
      xml << "<Style Stylename=\"Style " << i << "\"><FontSize>" << (8 + i % 10) << "</FontSize></Style>";
    xml << "</ParagraphStyles></Styles></Resources>\n";
  } else if (kind == "layers") {
    xml << "<Layers>";
    for (int i = 0; i < count; ++i) xml << "<Layer><Name>Layer " << i << "</Name><Z-Index>" << i << "</Z-Index></Layer>";
    xml << "</Layers>\n";
  }
  xml << "<Pages>\n";
  const int pages = kind == "pages" ? count : 1;
  for (int page = 0; page < pages; ++page)
    xml << "<Page Number=\"" << (page + 1) << "\"><TextFrame X=\"20\" Y=\"20\" Width=\"100\" Height=\"20\" "
        << "Z-Index=\"1\"><ParagraphStyle>Page " << (page + 1) << "</ParagraphStyle></TextFrame></Page>\n";
  xml << "</Pages>\n</Document>\n</Documents>\n</Book>\n</Books>\n</Project>\n";
  return xml.str();
}

// The picture of the picture-frame publications: a grey baseline JPEG of kPictureWidth x
// kPictureHeight pixels (30.5 million) that takes about 120 KB: one component, every 8 x 8 block
// the same, each coded in two bits (a one-bit code for "no change" of the DC value, a one-bit code
// for "end of block").
// With `declaredOnly`, the picture is the same file cut to 283 bytes: its headers declare the
// same pixels, its scan holds almost none of them, which the decoder fills in.
constexpr int kPictureWidth = 3710, kPictureHeight = 8208;
constexpr size_t kDeclaredOnlyBytes = 283;
inline void WriteLargePicture(const std::string& path, bool declaredOnly = false) {
  std::string jpeg("\xFF\xD8", 2);                                   // start of image
  jpeg += std::string("\xFF\xDB\x00\x43\x00", 5) + std::string(64, '\x01');  // quantisation table 0
  jpeg += std::string("\xFF\xC0\x00\x0B\x08", 5);                   // baseline frame, 8 bits
  jpeg += static_cast<char>(kPictureHeight >> 8);
  jpeg += static_cast<char>(kPictureHeight & 0xFF);
  jpeg += static_cast<char>(kPictureWidth >> 8);
  jpeg += static_cast<char>(kPictureWidth & 0xFF);
  jpeg += std::string("\x01\x01\x11\x00", 4);                        // one component, 1 x 1, table 0
  // Huffman tables: DC 0 and AC 0, each one code of one bit for the value 0.
  for (const char table : {'\x00', '\x10'}) {
    jpeg += std::string("\xFF\xC4\x00\x14", 4);
    jpeg += table;
    jpeg += '\x01';
    jpeg += std::string(15, '\x00');
    jpeg += '\x00';
  }
  jpeg += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10);  // the scan
  const long blocks = static_cast<long>((kPictureWidth + 7) / 8) * ((kPictureHeight + 7) / 8);
  const size_t scan = declaredOnly ? kDeclaredOnlyBytes - jpeg.size() - 2 : static_cast<size_t>((blocks * 2 + 7) / 8);
  jpeg += std::string(scan, '\x00');
  jpeg += std::string("\xFF\xD9", 2);                                // end of image
  std::ofstream(path, std::ios::binary) << jpeg;
}

// The publish file of one document whose pages show the picture (picture.jpg) in `frames` image
// frames, ten a page, saved and exported as PDF.
inline std::string PictureFramesPublishFile(int frames) {
  std::ostringstream xml;
  xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project Units=\"mm\" RequestSender=\"0\">\n<Books>\n"
      << "<Book CreateBook=\"False\" ExportPDF=\"True\">\n<Documents>\n"
      << "<Document Name=\"Pictures\" QuorvaneID=\"doc-pictures\" DocFilename=\"pictures.indd\">\n<Pages>\n";
  for (int frame = 0; frame < frames; ++frame) {
    if (frame % 10 == 0) xml << (frame > 0 ? "</Page>\n" : "") << "<Page Number=\"" << (frame / 10 + 1) << "\">\n";
    xml << "<ImageFrame X=\"" << (25 + 40 * (frame % 5)) << "\" Y=\"" << (60 + 130 * (frame % 10 / 5))
        << "\" Width=\"36\" Height=\"80\" Z-Index=\"" << (frame % 10 + 1)
        << "\" Scaling=\"Fit Content Proportionally\"><Image LowResSrc=\"picture.jpg\"/></ImageFrame>\n";
  }
  xml << "</Page>\n</Pages>\n</Document>\n</Documents>\n</Book>\n</Books>\n</Project>\n";
  return xml.str();
}

// A publish file of about `megabytes` megabytes (2^20 bytes) of catalogue text: Books of one
// document each (closed at the end of its Book while the run goes on) of ten pages, each page a
// text frame of twenty styled paragraphs and a rectangle; saved, not exported. The run's cost
// beyond the documents it builds is that of the file.
// With `oneDocument`, the same pages in one Book of one document, as many as the size takes.
inline std::string SizedPublishFile(int megabytes, bool oneDocument = false) {
  std::ostringstream xml;
  xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project Units=\"mm\" RequestSender=\"0\">\n<Books>\n";
  const std::string paragraph =
      "<ParagraphStyle Style=\"Body\">An article of the catalogue, described at some length: what it is made of, "
      "how large it is, the colours it comes in, <CharacterStyle Style=\"Strong\">what it costs</CharacterStyle> "
      "and where it is sold, so that a reader knows it well before ordering it.</ParagraphStyle>";
  const long long target = static_cast<long long>(megabytes) << 20;
  const std::string close = "</Pages>\n</Document>\n</Documents>\n</Book>\n";
  const auto room = [&] { return static_cast<long long>(xml.tellp()) + static_cast<long long>(close.size()) < target; };
  for (int document = 0; static_cast<long long>(xml.tellp()) < target; ++document) {
    xml << "<Book CreateBook=\"False\">\n<Documents>\n<Document Name=\"Part " << document << "\" QuorvaneID=\"doc-"
        << document << "\" DocFilename=\"part-" << document << ".indd\">\n"
        << DocumentResources() << "<Pages>\n";
    for (int page = 0; oneDocument ? room() : page < 10; ++page) {
      xml << "<Page Number=\"" << (page + 1) << "\">\n<TextFrame " << FrameAttributes(kTextFrame)
          << " Z-Index=\"1\"><ParagraphStyle Style=\"Heading\">Page " << (page + 1) << "</ParagraphStyle>";
      for (int k = 0; k < 20; ++k) xml << paragraph;
      xml << "</TextFrame>\n<Rectangle " << FrameAttributes(kImageFrame) << " Z-Index=\"2\"/>\n</Page>\n";
    }
    xml << close;
  }
  xml << "</Books>\n</Project>\n";
  return xml.str();
}

}  // namespace bench
