/*
 * Adds two overlays to RowsModel's cells. Columns that IsStale reports get grey italic text and a
 * tool tip. The three coordinate columns of the side sourceSide_ returns get the source text
 * colour on that side's background. Both callbacks are asked on every data call, so
 * SourceSideChanged only has to repaint. Horizontal size hints are sized for each column's widest
 * expected value.
 */
#include "app/EpochTableModel.hpp"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QSize>
#include <algorithm>
#include <string>

#include "common/Text.hpp"

namespace revevora {

EpochTableModel::EpochTableModel(RowSource& rows, std::vector<GridColumn> columns,
                                 std::function<int()> sourceSide, QObject* parent)
    : RowsModel(rows, std::move(columns), parent), sourceSide_(std::move(sourceSide)) {}

int EpochTableModel::SideOfColumn(int column) const {
  const std::string& name = Column(column).name;
  // Names are compared without regard to ASCII case, so "x1" counts as the left side too.
  for (const char* left : {"X1", "Y1", "Z1"})
    if (SameIgnoringAsciiCase(name, left)) return 0;
  for (const char* right : {"X2", "Y2", "Z2"})
    if (SameIgnoringAsciiCase(name, right)) return 1;
  return -1;
}

QVariant EpochTableModel::data(const QModelIndex& index, int role) const {
  // The stale check comes first, so a stale coordinate of the source side has grey text, while its
  // background still comes from the block below.
  if (index.isValid() && IsStale &&
      (role == Qt::ForegroundRole || role == Qt::FontRole || role == Qt::ToolTipRole)) {
    const std::string& name = Column(index.column()).name;
    if (IsStale(name)) {
      if (role == Qt::ForegroundRole) return StaleText();
      if (role == Qt::FontRole) {
        QFont font;
        font.setItalic(true);
        return font;
      }
      // Right-side columns are the shifted coordinates and are told to shift again; any other
      // stale column is told to recompute.
      const bool shifted = SideOfColumn(index.column()) == 1;
      return shifted ? QStringLiteral("Eski değer: epok ya da hız değişti. Yeniden öteleyin.")
                     : QStringLiteral("Eski değer: epok, elipsoid, dilim ya da kaynak değişti. "
                                      "Yeniden hesaplayın.");
    }
  }
  if (index.isValid() && (role == Qt::BackgroundRole || role == Qt::ForegroundRole)) {
    const int side = SideOfColumn(index.column());
    // Without a sourceSide_ callback, no cell is coloured.
    if (side >= 0 && sourceSide_ && side == sourceSide_()) {
      if (role == Qt::ForegroundRole) return SourceText();
      return side == 0 ? LeftBackground() : RightBackground();
    }
  }
  return RowsModel::data(index, role);
}

QVariant EpochTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::SizeHintRole || section < 0 ||
      section >= columnCount())
    return RowsModel::headerData(section, orientation, role);
  const std::string& name = Column(section).name;
  QString widest = QStringLiteral("-0000000.0000");
  if (SameIgnoringAsciiCase(name, "ENLEM") || SameIgnoringAsciiCase(name, "BOYLAM")) {
    widest = QStringLiteral("00° 00' 00.00000\" N");
  } else if (SameIgnoringAsciiCase(name, "EPOK1") || SameIgnoringAsciiCase(name, "EPOK2")) {
    widest = QStringLiteral("0000.00");
  } else if (SameIgnoringAsciiCase(name, "Vx") || SameIgnoringAsciiCase(name, "Vy") ||
             SameIgnoringAsciiCase(name, "Vz")) {
    widest = QStringLiteral("-00.0000");
  } else if (SameIgnoringAsciiCase(name, "NO")) {
    widest = QStringLiteral("NNNNNNNNNN");
  } else if (SameIgnoringAsciiCase(name, "Elipsoid_ID")) {
    widest = QStringLiteral("GRS80");
  }
  const QFontMetrics metrics(QApplication::font());
  const int text = std::max(metrics.horizontalAdvance(widest),
                            metrics.horizontalAdvance(Column(section).caption));
  // For an Elipsoid_ID column, the width is the larger of the advance of "GRS80" and of the
  // caption, plus two average characters and 6 pixels. The height is the font height plus 8. Both
  // are measured with the application font.
  return QSize(text + 2 * metrics.averageCharWidth() + 6, metrics.height() + 8);
}

void EpochTableModel::SourceSideChanged() {
  Repaint({Qt::BackgroundRole, Qt::ForegroundRole, Qt::FontRole, Qt::ToolTipRole});
}

}  // namespace revevora
