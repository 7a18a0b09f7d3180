#include "plot/PlotImage.hpp"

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
  image.fill(Qt::black);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (const TPlotScene::Line& line : scene.outline) {
    painter.setPen(QPen(ToQColor(line.pen), 0));
    painter.drawLine(ToQPoint(line.from), ToQPoint(line.to));
  }
  QFont font = painter.font();
  font.setPixelSize(std::max(6, model.MmToPxY(kLabelFontMm)));
  painter.setFont(font);
  const QFontMetrics metrics(font);
  const double heightMm = model.PxToMmY(metrics.height());
  for (std::size_t i = 0; i < scene.symbols.size(); ++i) {
    const TPlotScene::Symbol& s = scene.symbols[i];
    QPolygon triangle;
    for (const TPixel& c : s.corners) triangle << ToQPoint(c);
    painter.setPen(QPen(ToQColor(s.pen), 0));
    if (s.filled) {
      painter.setBrush(ToQColor(kPlotRed));
      painter.drawPolygon(triangle);
    } else {
      painter.setBrush(Qt::NoBrush);
      triangle << triangle.front();
      painter.drawPolyline(triangle);
    }
    if (i >= scene.labels.size()) continue;
    const TPlotScene::Label& label = scene.labels[i];
    const QString text = QString::fromStdString(label.text);
    const int width = metrics.horizontalAdvance(text);
    const int top = model.MmToPxY(label.pointYmm - (heightMm + PlotModel::kLabelGapMm));
    const QRect box(model.MmToPxX(label.centreXmm) - width / 2, top, width, metrics.height());
    painter.fillRect(box, Qt::black);
    painter.setPen(ToQColor(label.colour));
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
  }
}

}  // namespace revevora
