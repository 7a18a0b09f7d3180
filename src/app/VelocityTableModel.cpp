/*
 * Serves the cells of the velocity report grid. data() first paints reference rows, then sends the
 * two pseudo columns, which have no source column, to ViewColumnData, and leaves every other cell
 * to RowsModel. ViewColumnData asks the sheet about each row for its estimating method and its
 * nearest-reference standing.
 */
#include "app/VelocityTableModel.hpp"

#include "app/ViewSupport.hpp"
#include "geodesy/DisplayPattern.hpp"
#include "sheets/VelocitySheet.hpp"

namespace revevora {

VelocityTableModel::VelocityTableModel(VelocitySheet& sheet, std::vector<GridColumn> columns,
                                       QObject* parent)
    : RowsModel(sheet.Sonuc(), std::move(columns), parent), sheet_(sheet) {}

QVariant VelocityTableModel::ViewColumnData(int row, const std::string& name, int role) const {
  if (name == kMethodColumn) {
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    // A row with no method shows an empty cell; otherwise the method is used as an index into
    // kMethodItems.
    const std::optional<int> method = sheet_.MethodOfRow(row);
    return method ? QString::fromUtf8(VelocitySheet::kMethodItems[*method]) : QString();
  }
  if (name == kStandingColumn) {
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
    // Alignment was already answered above, so only display and tooltip roles go on.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    const std::optional<TPointStanding> s = sheet_.Standing(row);
    if (!s) return {};
    if (role == Qt::ToolTipRole)
      return Q("En yakın referans: " + s->NearestNO +
               (s->OutsideOutline ? ". Nokta seçili referansların çevrelediği alanın dışında."
                                  : "."));
    // Three decimals in the sheet's separators: 12.3456 km outside the outline gives "12.346
    // (dışarıda)" when the decimal separator is a point.
    return Q(FormatFixed(s->NearestDistanceKm, 3, sheet_.GetSeparators()) +
             (s->OutsideOutline ? " (dışarıda)" : ""));
  }
  return {};
}

QVariant VelocityTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  // Checked before the column dispatch so that every column of a reference row is coloured, pseudo
  // columns included.
  if ((role == Qt::BackgroundRole || role == Qt::ForegroundRole) &&
      sheet_.IsReferenceRow(index.row()))
    return role == Qt::ForegroundRole ? ReferenceText() : ReferenceBackground();
  // A negative source column marks a pseudo column, which has no SONUC field for RowsModel to
  // read.
  if (SourceColumn(index.column()) < 0)
    return ViewColumnData(index.row(), Column(index.column()).name, role);
  return RowsModel::data(index, role);
}

}  // namespace revevora
