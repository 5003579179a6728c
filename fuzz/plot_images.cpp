// The plot's picture files from any drawing: the PNG, decoded by libpng,
// holds every pixel of the canvas in its colour on white paper (or black
// ink), at its scale; the SVG is well-formed XML in UTF-8 with one element
// for each drawing operation and every text as it was drawn. Both are
// written through the plot file as a run writes them, or made in memory.
#include <png.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "fuzz_support.h"
#include "plot/canvas.h"
#include "plot/image_files.h"
#include "plot/plot_files.h"
#include "plot/vector_picture.h"

namespace {

// Aborts when the file cannot be opened, so a plot that was reported as written but is not there
// counts as a finding and is not read as an empty string.
std::string ReadWhole(const char* name) {
  std::ifstream file(name, std::ios::binary);
  FUZZ_CHECK(file, std::string("the plot file ") + name + " was not written");
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Takes two bytes, low one first, as separate declarations so that the order of reading is fixed.
// With the top bit of the high byte set the value is -32768 to -1; otherwise it is -30 to 669.
// Bytes 0x10 and 0x02 make 528, which gives 498. Exhausted input reads as zeros and gives -30.
int Coordinate(InputBytes& input) {
  // Mostly on the screen, sometimes far off it.
  const int low = input.Byte(), high = input.Byte();
  if (high & 0x80) return static_cast<std::int16_t>(low | (high << 8));
  return (low | (high << 8)) % 700 - 30;
}

// One byte picks an operation and the bytes after it are its operands. The input is tested for its
// end only between operations, so operands missing from the last one read as zero. The limit of 48
// bounds the work for one input. Operands go into named variables first, because C++ does not fix
// the order in which a call's arguments are evaluated.
void Draw(Canvas& canvas, InputBytes& input) {
  for (int operation = 0; operation < 48 && !input.Rest().empty(); ++operation) {
    switch (input.Byte() % 12) {
      case 0: {
        const int left = Coordinate(input), top = Coordinate(input), right = Coordinate(input),
                  bottom = Coordinate(input);
        canvas.SetViewport(left, top, right, bottom, input.Byte() & 1);
        break;
      }
      case 1: {
        const int how = input.Byte();
        // One byte covers all nine pairs of justification: 7 gives 7 % 3 = 1 across and 7 / 3 % 3
        // = 2 down.
        canvas.SetTextJustify(static_cast<HorizontalJustify>(how % 3), static_cast<VerticalJustify>(how / 3 % 3));
        break;
      }
      case 2: canvas.SetTextStyle(0, static_cast<TextDirection>(input.Byte() & 1), 1); break;
      case 3: {
        const int x = Coordinate(input), y = Coordinate(input);
        // The inner Byte gives the length, 0 to 23, before Take cuts that many raw bytes, so any
        // byte value can be in the text. Take stops at the end of the input.
        canvas.OutTextXY(x, y, input.Take(input.Byte() % 24));
        break;
      }
      case 4: {
        const int left = Coordinate(input), top = Coordinate(input), right = Coordinate(input),
                  bottom = Coordinate(input);
        canvas.Rectangle(left, top, right, bottom);
        break;
      }
      case 5: {
        const int x1 = Coordinate(input), y1 = Coordinate(input), x2 = Coordinate(input), y2 = Coordinate(input);
        canvas.Line(x1, y1, x2, y2);
        break;
      }
      case 6: {
        const int x = Coordinate(input), y = Coordinate(input);
        canvas.Circle(x, y, input.Byte() % 64);
        break;
      }
      case 7: {
        const int x = Coordinate(input), y = Coordinate(input);
        canvas.MoveTo(x, y);
        break;
      }
      case 8:
      // Shares the LineTo below with case 8, which makes that operation twice as likely as the
      // others.
      case 9: {
        const int x = Coordinate(input), y = Coordinate(input);
        canvas.LineTo(x, y);
        break;
      }
      case 10: canvas.SetDrawingColour(input.Byte() % 16); break;
      case 11: {
        const int x = Coordinate(input), y = Coordinate(input);
        // The circle and the line are drawn between BeginSymbol and EndSymbol, and both calls sit
        // in this one case, so no input can leave a symbol open.
        canvas.BeginSymbol(x, y, 1 + input.Byte() % 6);
        canvas.Circle(x, y, 3);
        canvas.Line(x - 3, y, x + 3, y);
        canvas.EndSymbol();
        break;
      }
    }
  }
}

// Decodes with libpng's simplified interface and compares pixel by pixel with the canvas. The
// order matters: the header must be read before the size is known, and the format must be set
// before PNG_IMAGE_SIZE, which computes the buffer from it.
void CheckPng(const Canvas& canvas, const std::string& bytes, int scale, PictureInk ink) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  FUZZ_CHECK(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()),
             std::string("libpng refuses the PNG: ") + image.message);
  FUZZ_CHECK(image.width == static_cast<png_uint_32>(Canvas::Width * scale) &&
                 image.height == static_cast<png_uint_32>(Canvas::Height * scale),
             "the PNG's size");
  // Asks for three bytes a pixel whatever form the file stores, so the comparison does not depend
  // on a palette or bit depth.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  FUZZ_CHECK(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr),
             std::string("libpng cannot read the PNG: ") + image.message);
  for (int y = 0; y < Canvas::Height * scale; ++y) {
    for (int x = 0; x < Canvas::Width * scale; ++x) {
      // Integer division maps a block of scale x scale picture pixels to one canvas pixel: at
      // scale 2, columns 4 and 5 both belong to canvas column 2.
      const int cx = x / scale, cy = y / scale;
      std::uint32_t expected = 0xFFFFFF;
      if (canvas.Pixel(cx, cy)) {
        // In black ink the canvas's own colours are ignored and each set pixel is expected in the
        // paper form of the default colour.
        expected = PaperColour(ink == PictureInk::Colours ? canvas.PixelColour(cx, cy) : Canvas::DefaultColour);
      }
      const png_byte* p = &rgb[(static_cast<std::size_t>(y) * image.width + static_cast<std::size_t>(x)) * 3];
      // Packs red, green and blue as 0xRRGGBB, the layout of the white constant above.
      const std::uint32_t got = static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
      FUZZ_CHECK(got == expected, "the PNG's pixel " + std::to_string(x) + "," + std::to_string(y));
    }
  }
}

// ---- A well-formedness check of the XML, with the texts of <text> ----

class XmlReader {
 public:
  // Keeps a reference, not a copy: the text must outlive the reader.
  explicit XmlReader(const std::string& text) : text_(text) {}

  // Checks the whole document; the elements by name and the text elements'
  // contents, unescaped, in order.
  void Read(std::vector<std::string>& names, std::vector<std::string>& texts) {
    // Comes first so that the scan below can go byte by byte: in valid UTF-8 a '<', '&' or quote
    // byte is never part of a longer character.
    CheckCharacters();
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    FUZZ_CHECK(text_.compare(0, declaration.size(), declaration) == 0, "no XML declaration");
    at_ = declaration.size();
    // The stack of elements not yet closed; an end tag must name the one on top. `content` beside
    // it gathers the text since the last tag.
    std::vector<std::string> open;
    bool rootSeen = false;
    std::string content;
    while (at_ < text_.size()) {
      if (text_[at_] != '<') {
        content += CharacterData();
        continue;
      }
      // The gathered text is judged when the next tag begins; with no element open, only blanks
      // and newlines may stand before it.
      FUZZ_CHECK(!open.empty() || Blank(content), "text outside the root element");
      if (text_.compare(at_, 2, "</") == 0) {
        at_ += 2;
        const std::string name = Name();
        FUZZ_CHECK(!open.empty() && open.back() == name, "</" + name + "> closes nothing open");
        FUZZ_CHECK(Take('>'), "an end tag not closed");
        // Taken at the end tag, so <text></text> adds an empty string, while an element written as
        // <text/> adds a name but no text.
        if (name == "text") texts.push_back(content);
        open.pop_back();
      } else {
        ++at_;
        const std::string name = Name();
        FUZZ_CHECK(!(open.empty() && rootSeen), "a second root element");
        rootSeen = true;
        names.push_back(name);
        // Stops in front of '/' or '>' without consuming it, which lets the next test tell an
        // empty element from a start tag. Only a start tag goes on the stack.
        Attributes();
        if (Take('/')) {
          FUZZ_CHECK(Take('>'), "an empty element not closed");
        } else {
          FUZZ_CHECK(Take('>'), "a start tag not closed");
          open.push_back(name);
        }
      }
      content.clear();
    }
    FUZZ_CHECK(rootSeen && open.empty(), "elements left open");
  }

 private:
  static bool Blank(const std::string& s) { return s.find_first_not_of(" \n") == std::string::npos; }

  bool Take(char c) {
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  // Accepts ASCII letters, digits and ':', '-', '_'. The cast is needed because isalnum is
  // undefined for negative char values.
  std::string Name() {
    const std::size_t first = at_;
    while (at_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == ':' ||
                                  text_[at_] == '-' || text_[at_] == '_')) {
      ++at_;
    }
    FUZZ_CHECK(at_ > first, "a tag without a name");
    return text_.substr(first, at_ - first);
  }
  void Attributes() {
    std::vector<std::string> seen;
    for (;;) {
      // Remembering the position before the blanks proves that at least one was there: a="1"b="2"
      // fails on the second round. A tag cut off by the end of the text fails here or in Name, so
      // the loop cannot run on.
      const std::size_t before = at_;
      while (Take(' ')) {
      }
      if (at_ < text_.size() && (text_[at_] == '/' || text_[at_] == '>')) return;
      FUZZ_CHECK(at_ > before, "attributes not separated");
      const std::string name = Name();
      for (const std::string& other : seen) FUZZ_CHECK(other != name, "the attribute " + name + " twice");
      seen.push_back(name);
      FUZZ_CHECK(Take('=') && Take('"'), "the attribute " + name + " has no quoted value");
      while (at_ < text_.size() && text_[at_] != '"') {
        FUZZ_CHECK(text_[at_] != '<', "a < in an attribute value");
        // Called for its check and for moving past the reference; the resolved character is not
        // needed here.
        if (text_[at_] == '&') Reference();
        else ++at_;
      }
      FUZZ_CHECK(Take('"'), "an attribute value not closed");
    }
  }
  // Text up to the next tag, its references resolved.
  std::string CharacterData() {
    std::string data;
    while (at_ < text_.size() && text_[at_] != '<') {
      if (text_[at_] == '&') data += Reference();
      else data += text_[at_++];
    }
    return data;
  }
  // Knows XML's five predefined entities only; a numeric reference such as &#65; is refused like a
  // bare '&'. Either at_ moves forward or the run aborts, so the loops that call this end.
  std::string Reference() {
    static const std::pair<const char*, const char*> kNamed[] = {
        {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}};
    for (const auto& [name, value] : kNamed) {
      if (text_.compare(at_, std::strlen(name), name) == 0) {
        at_ += std::strlen(name);
        return value;
      }
    }
    FUZZ_CHECK(false, "an unknown or bare & reference");
    return {};
  }
  // UTF-8, and only the characters XML 1.0 allows.
  void CheckCharacters() const {
    for (std::size_t i = 0; i < text_.size();) {
      // The lead byte gives the length. Zero marks bytes that cannot lead: continuation bytes,
      // 0xC0 and 0xC1, and 0xF5 upwards.
      const unsigned char lead = static_cast<unsigned char>(text_[i]);
      int length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                                     : lead >= 0xF0 && lead < 0xF5 ? 4 : 0;
      FUZZ_CHECK(length > 0 && i + static_cast<std::size_t>(length) <= text_.size(),
                 "not UTF-8 at byte " + std::to_string(i));
      // Keeps the payload bits of the lead byte: 0x7F >> 3 is 0x0F, so 0xE2 leaves 2. With 0x82
      // and 0xAC after it, the loop makes 130 and then 0x20AC.
      char32_t c = length == 1 ? lead : lead & (0x7F >> length);
      for (int k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text_[i + static_cast<std::size_t>(k)]);
        FUZZ_CHECK((next & 0xC0) == 0x80, "not UTF-8 at byte " + std::to_string(i));
        c = c << 6 | (next & 0x3F);
      }
      // The smallest character that needs each length, indexed by it: 0xE0 0x80 0x80 decodes to 0,
      // below 0x800, and is refused.
      const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
      FUZZ_CHECK(c >= least[length], "an overlong UTF-8 form at byte " + std::to_string(i));
      const bool allowed = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
                           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
      FUZZ_CHECK(allowed, "the character U+" + std::to_string(static_cast<unsigned long>(c)) +
                              " (decimal) is not allowed in XML, at byte " + std::to_string(i));
      i += static_cast<std::size_t>(length);
    }
  }

  const std::string& text_;
  std::size_t at_ = 0;
};

void CheckSvg(const Canvas& canvas, const std::string& svg) {
  std::vector<std::string> names, texts;
  XmlReader(svg).Read(names, texts);
  FUZZ_CHECK(!names.empty() && names[0] == "svg", "the root is not svg");
  std::size_t drawn = 0;
  for (const std::string& name : names) {
    // Counts the drawing elements by adding a bool; other elements, the root among them, add
    // nothing.
    drawn += name == "line" || name == "polyline" || name == "rect" || name == "circle" || name == "text";
  }
  // The paper is a rectangle of its own.
  FUZZ_CHECK(drawn == canvas.Operations().size() + 1, std::to_string(drawn) + " elements for " +
                                                          std::to_string(canvas.Operations().size()) + " operations");
  // Built in drawing order from the code page 437 bytes, so the comparison also catches texts that
  // changed places or characters converted wrongly.
  std::vector<std::string> expected;
  for (const DrawnOperation& operation : canvas.Operations()) {
    if (operation.kind == DrawnOperation::Kind::Text) {
      expected.push_back(Cp437ToUtf8(canvas.Texts()[static_cast<std::size_t>(operation.text)].text));
    }
  }
  FUZZ_CHECK(texts == expected, "the texts are not the texts drawn");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Makes the scratch directory the working directory before the relative plot names below are
  // used.
  FuzzScratch();
  InputBytes input(data, size);
  const int how = input.Byte();
  Canvas canvas;
  Draw(canvas, input);

  // The low three bits choose this branch, for 32 of the 256 values of the first byte. The ink
  // below depends on the next bit, so both inks stay reachable.
  if (how % 8 == 1) {
    // As a run writes it: twice the layout's size, in colours (slower, so
    // less often).
    PlotFileSeries png{"PLOT.PNG"};
    FUZZ_CHECK(WritePlotFile(png, canvas).problem.empty(), "the PNG plot file was not written");
    CheckPng(canvas, ReadWhole("PLOT.PNG"), 2, PictureInk::Colours);
  } else {
    const PictureInk ink = how & 8 ? PictureInk::Black : PictureInk::Colours;
    CheckPng(canvas, PngImage(canvas, 1, ink), 1, ink);
  }
  // Checked for every input, whichever way the PNG was made.
  PlotFileSeries svg{"PLOT.SVG"};
  FUZZ_CHECK(WritePlotFile(svg, canvas).problem.empty(), "the SVG plot file was not written");
  CheckSvg(canvas, ReadWhole("PLOT.SVG"));
  return 0;
}
