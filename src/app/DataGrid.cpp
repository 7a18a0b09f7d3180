/*
 * Binds a QTableView to a GridModel and keeps the two cursors in step both ways. A row the user
 * selects is set on the model, and the model's CurrentRowChanged moves the view; the following_
 * flag stops that move from being sent back. Columns are fitted at most once, tried on binding, on
 * model reset and on show, whichever first finds the grid visible with rows. Key handling adds
 * appending, cancelling, tick toggling and swallowing Delete before the base view sees the key.
 */
#include "app/DataGrid.hpp"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>

#include "app/BandHeaderView.hpp"
#include "app/RevevoraApplication.hpp"

namespace revevora {

DataGrid::DataGrid(QWidget* parent) : QTableView(parent) {
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  setAlternatingRowColors(true);
  horizontalHeader()->setSectionsMovable(false);
  horizontalHeader()->setHighlightSections(false);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
  verticalHeader()->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("▶▶")));
}

void DataGrid::SetTableModel(GridModel* model) {
  model_ = model;
  setModel(model);
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            // This is skipped while FollowTableCursor is moving the view, so a move the model
            // asked for is not set back on the model.
            if (!following_ && model_ && current.isValid()) model_->SetCurrentRow(current.row());
          });
  connect(model, &GridModel::CurrentRowChanged, this, &DataGrid::FollowTableCursor);
  connect(model, &QAbstractItemModel::modelReset, this, &DataGrid::FitColumnsOnce);
  FitColumnsOnce();
  FollowTableCursor(model->CurrentRow());
}

BandHeaderView* DataGrid::UseBandHeader() {
  auto* header = new BandHeaderView(this);
  setHorizontalHeader(header);
  return header;
}

void DataGrid::FitColumnsOnce() {
  if (fitted_ || !model_ || model_->rowCount() == 0 || !isVisible()) return;
  resizeColumnsToContents();
  fitted_ = true;
}

void DataGrid::showEvent(QShowEvent* event) {
  QTableView::showEvent(event);
  FitColumnsOnce();
}

void DataGrid::FollowTableCursor(int row) {
  if (!model_ || row < 0 || row >= model_->rowCount()) return;
  // The current column is kept when moving to the model's row; with no current index the first
  // column is used.
  const int column = currentIndex().isValid() ? currentIndex().column() : 0;
  if (currentIndex().row() == row) return;
  following_ = true;
  setCurrentIndex(model_->index(row, column));
  following_ = false;
}

void DataGrid::keyPressEvent(QKeyEvent* event) {
  // While a cell editor is open, every key goes to the base view.
  if (model_ && state() != QAbstractItemView::EditingState) {
    const bool lastRow = currentIndex().isValid() && currentIndex().row() == model_->rowCount() - 1;
    try {
      // When AppendRow adds nothing, the key falls through to the base view's normal handling.
      if (event->key() == Qt::Key_Down && AllowAppend && lastRow && model_->AppendRow()) {
        event->accept();
        return;
      }
      if (event->key() == Qt::Key_Escape && model_->CancelEdit()) {
        event->accept();
        return;
      }
    } catch (const std::exception& e) {
      RevevoraApplication::ReportError(e.what());
      event->accept();
      return;
    }
    if (event->key() == Qt::Key_Delete) {  // rows are never deleted from a grid by key
      event->accept();
      return;
    }
    // Only an unmodified space is taken, and only when the row has a tick column to flip.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier &&
        ToggleTick(currentIndex().row())) {
      event->accept();
      return;
    }
  }
  QTableView::keyPressEvent(event);
}

bool DataGrid::ToggleTick(int row) {
  if (!model_ || row < 0 || row >= model_->rowCount()) return false;
  for (int c = 0; c < model_->columnCount(); ++c) {
    const QModelIndex at = model_->index(row, c);
    // Hidden tick columns are skipped, so the first visible checkable column is the one flipped.
    if (!(model_->flags(at) & Qt::ItemIsUserCheckable) || isColumnHidden(c)) continue;
    const bool ticked = at.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    model_->setData(at, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    return true;
  }
  return false;
}

void DataGrid::paintEvent(QPaintEvent* event) {
  QTableView::paintEvent(event);
  // The text is drawn after the base paint, on the viewport, in the disabled text colour.
  if (EmptyText.isEmpty() || !model() || model()->rowCount() > 0) return;
  QPainter painter(viewport());
  painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
  painter.drawText(viewport()->rect(), Qt::AlignCenter, EmptyText);
}

}  // namespace revevora
