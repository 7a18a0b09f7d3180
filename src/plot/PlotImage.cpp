/*
 * Turns a TPlotScene into pixels with QPainter: the outline lines first, then for each symbol its
 * triangle and, where one exists, its label on a black box. TPlotPainter keeps prepared
 * QStaticText layouts keyed by label text from one call to the next and drops them all whenever
 * the font's pixel size changes. PaintPlot and PaintPlotOn create a fresh TPlotPainter on each
 * call, so their cache lasts for one paint only.
 */
#include "plot/PlotImage.hpp"

#include <algorithm>

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

namespace revevora {

namespace {

QColor ToQColor(const TPlotColour& c) { return QColor(c.r, c.g, c.b); }

QPoint ToQPoint(const TPixel& p) { return QPoint(p.x, p.y); }

}  // namespace

QImage PaintPlot(const TPlotScene& scene, const PlotModel& model) {
  QImage image(scene.sizePx, scene.sizePx, QImage::Format_RGB32);
  PaintPlotOn(image, scene, model);
  return image;
}

void PaintPlotOn(QImage& image, const TPlotScene& scene, const PlotModel& model) {
  TPlotPainter().Paint(image, scene, model);
}

void TPlotPainter::Paint(QImage& image, const TPlotScene& scene, const PlotModel& model) {
  image.fill(Qt::black);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (const TPlotScene::Line& line : scene.outline) {
    // Pen width 0 is Qt's cosmetic pen, one pixel wide at any size.
    painter.setPen(QPen(ToQColor(line.pen), 0));
    painter.drawLine(ToQPoint(line.from), ToQPoint(line.to));
  }
  QFont font = painter.font();
  // Millimetres become pixels through the vertical resolution, with 6 pixels as the least: at 96
  // dpi, 2.65 mm gives lround(10.02) = 10 px.
  const int fontPx = std::max(6, model.MmToPxY(PlotModel::kLabelFontMm));
  font.setPixelSize(fontPx);
  painter.setFont(font);
  // Each cached layout was prepared for one font, so a new pixel size makes all of them stale.
  if (fontPx != fontPx_) {
    labels_.clear();
    fontPx_ = fontPx;
  }
  const int textHeight = QFontMetrics(font).height();
  const double heightMm = model.PxToMmY(textHeight);
  QPolygon triangle(3);
  for (std::size_t i = 0; i < scene.symbols.size(); ++i) {
    const TPlotScene::Symbol& s = scene.symbols[i];
    for (int c = 0; c < 3; ++c) triangle[c] = ToQPoint(s.corners[c]);
    painter.setPen(QPen(ToQColor(s.pen), 0));
    if (s.filled) {
      painter.setBrush(ToQColor(kPlotRed));
      painter.drawPolygon(triangle);
    } else {
      painter.setBrush(Qt::NoBrush);
      painter.drawPolygon(triangle);  // the closed outline
    }
    // A symbol without a matching label gets no text.
    if (i >= scene.labels.size()) continue;
    const TPlotScene::Label& label = scene.labels[i];
    const QString text = QString::fromStdString(label.text);
    auto found = labels_.find(text);
    if (found == labels_.end()) {
      QStaticText laidOut(text);
      laidOut.setTextFormat(Qt::PlainText);
      laidOut.prepare(QTransform(), font);
      found = labels_.insert(text, laidOut);
    }
    const int width = qRound(found->size().width());
    // A label stays whole inside the image: moved in from a side edge, and below
    // its point where the top edge leaves no room above it.
    int top = model.MmToPxY(label.pointYmm - (heightMm + PlotModel::kLabelGapMm));
    // For example, a point 1 mm from the top with a 3.7 mm text height gives a negative top, so
    // the label moves to 1 + 1.5 = 2.5 mm, below the point.
    if (top < 0) top = model.MmToPxY(label.pointYmm + PlotModel::kLabelGapMm);
    top = std::min(top, std::max(0, image.height() - textHeight));
    const int left = std::clamp(model.MmToPxX(label.centreXmm) - width / 2, 0,
                                std::max(0, image.width() - width));
    const QPoint at(left, top);
    // The black box hides the outline lines and symbols under the text.
    painter.fillRect(QRect(at, QSize(width, textHeight)), Qt::black);
    painter.setPen(ToQColor(label.colour));
    painter.drawStaticText(at, *found);
  }
}

}  // namespace revevora
