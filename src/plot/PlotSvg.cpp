/*
 * Builds an SVG document as one string from a plot scene. It draws a black square of the scene's
 * pixel size, then each outline segment as a one-pixel line, then each symbol as a triangle. A
 * symbol is followed by its label when the label list has an entry at the same index. Label
 * positions go through the model's millimetre-to-pixel conversions. The width of a label's black
 * box is estimated from its character count and font size, and Escaped keeps point numbers from
 * breaking the XML.
 */
#include "plot/PlotSvg.hpp"

#include <algorithm>
#include <cstdio>

#include "common/Utf8.hpp"

namespace revevora {

namespace {

std::string Colour(const TPlotColour& c) {
  char text[8];
  // The buffer holds the seven characters of "#rrggbb" and the terminating NUL.
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

// A point number is outside input: it must not end the text or open markup, and
// what XML 1.0 cannot carry (control characters, U+FFFE, U+FFFF, bytes that are
// not well-formed UTF-8) is written as "?", so that the file is always
// well-formed.
std::string Escaped(const std::string& text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t code = 0;
    // A length of 0 means no well-formed sequence starts at i, so one byte becomes "?" and reading
    // resumes at the next byte.
    const int length = Utf8SequenceAt(text, i, code);
    if (length == 0) {
      out += '?';
      ++i;
      continue;
    }
    switch (code) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        // A label is one line: tab and line ends go too.
        if (code < 0x20 || !IsXmlCharacter(code))
          out += '?';
        else
          out.append(text, i, static_cast<std::size_t>(length));
    }
    i += static_cast<std::size_t>(length);
  }
  return out;
}

// Counts bytes that are not UTF-8 continuation bytes (10xxxxxx), which gives the number of
// characters in valid UTF-8; "Ğ1" is three bytes and counts 2.
std::size_t CharacterCount(const std::string& utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

}  // namespace

std::string PlotSvg(const TPlotScene& scene, const PlotModel& model) {
  const int size = scene.sizePx;
  // The font is never smaller than 6 px, whatever the scale.
  const int fontPx = std::max(6, model.MmToPxY(PlotModel::kLabelFontMm));
  // With integer arithmetic, 10 px gives (60 + 4) / 5 = 12 px.
  const int lineHeight = (fontPx * 6 + 4) / 5;  // about 1.2 em, as the font's height
  // The line height is turned back into millimetres so that the label's top can be placed in the
  // model's millimetre space.
  const double heightMm = model.PxToMmY(lineHeight);
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  char buffer[256];
  std::snprintf(buffer, sizeof buffer,
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                "viewBox=\"0 0 %d %d\" shape-rendering=\"crispEdges\">\n"
                "<rect width=\"%d\" height=\"%d\" fill=\"#000000\"/>\n",
                size, size, size, size, size, size);
  svg += buffer;
  for (const TPlotScene::Line& l : scene.outline) {
    std::snprintf(
        buffer, sizeof buffer,
        "<line x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\" stroke=\"%s\" stroke-width=\"1\"/>\n",
        l.from.x, l.from.y, l.to.x, l.to.y, Colour(l.pen).c_str());
    svg += buffer;
  }
  for (std::size_t i = 0; i < scene.symbols.size(); ++i) {
    const TPlotScene::Symbol& s = scene.symbols[i];
    std::snprintf(buffer, sizeof buffer,
                  "<polygon points=\"%d,%d %d,%d %d,%d\" stroke=\"%s\" stroke-width=\"1\" "
                  "fill=\"%s\"/>\n",
                  s.corners[0].x, s.corners[0].y, s.corners[1].x, s.corners[1].y, s.corners[2].x,
                  s.corners[2].y, Colour(s.pen).c_str(),
                  s.filled ? Colour(kPlotRed).c_str() : "none");
    svg += buffer;
    // Labels pair with symbols by index, so a symbol past the end of the label list gets no label.
    if (i >= scene.labels.size()) continue;
    const TPlotScene::Label& label = scene.labels[i];
    // Each character is taken as 0.6 em wide; four characters at 10 px give 4 * 10 * 3 / 5 = 24
    // px.
    const int width = static_cast<int>(CharacterCount(label.text)) * fontPx * 3 / 5;
    // The box sits above the point by one line height plus the label gap.
    const int top = model.MmToPxY(label.pointYmm - (heightMm + PlotModel::kLabelGapMm));
    const int centre = model.MmToPxX(label.centreXmm);
    // The black rect is written before the text so that it hides outline lines behind the label;
    // the text baseline is one font size below the box top.
    std::snprintf(buffer, sizeof buffer,
                  "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"#000000\"/>\n"
                  "<text x=\"%d\" y=\"%d\" font-family=\"sans-serif\" font-size=\"%d\" "
                  "text-anchor=\"middle\" fill=\"%s\">",
                  centre - width / 2, top, width, lineHeight, centre, top + fontPx, fontPx,
                  Colour(label.colour).c_str());
    svg += buffer;
    svg += Escaped(label.text);
    svg += "</text>\n";
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace revevora
