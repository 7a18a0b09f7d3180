/*
 * Shows the cross-validation of the two velocity methods in one dialog. It holds an explanatory
 * text, a read-only table with a two-level banded header, and one summary label per method. A bold
 * label gives the text from BetterMethodText, and a Close button ends the dialog with a rejected
 * result. The model takes both results and the separators. Column widths are settled first, and
 * the dialog's width is then taken from them.
 */
#include "app/CrossValidationDialog.hpp"

#include <QDialogButtonBox>
#include <QPushButton>
#include <algorithm>
#include <QFontMetrics>
#include <QHeaderView>
#include <QVBoxLayout>

#include "app/BandHeaderView.hpp"
#include "app/CrossValidationModel.hpp"
#include "app/ViewSupport.hpp"
#include "sheets/VelocitySheet.hpp"

namespace revevora {

CrossValidationDialog::CrossValidationDialog(std::array<TCrossValidation, 2> result,
                                             const Separators& separators, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("frmCaprazDogrulama"));
  setWindowTitle(QString::fromUtf8(VelocitySheet::kCrossValidationCaption));
  auto* layout = new QVBoxLayout(this);

  auto* intro = new QLabel(
      QStringLiteral("Her işaretli TUTGA noktası, diğer işaretli noktalardan kestirilip "
                     "bilinen hızıyla karşılaştırıldı. Farklar (bilinen eksi kestirilen) "
                     "noktanın kuzey, doğu, yukarı yönlerinde mm/yıl. Bu değerler noktalar "
                     "arasındaki ara kestirimin doğruluğunu gösterir; referansların "
                     "dışında kalan bir nokta için geçerli değildir."),
      this);
  intro->setWordWrap(true);
  layout->addWidget(intro);

  grdCaprazDogrulama = new QTableView(this);
  grdCaprazDogrulama->setObjectName(QStringLiteral("grdCaprazDogrulama"));
  // The model is parented to the table, so it is deleted together with the table.
  model = new CrossValidationModel(result, separators, grdCaprazDogrulama);
  auto* header = new BandHeaderView(grdCaprazDogrulama);
  grdCaprazDogrulama->setHorizontalHeader(header);
  grdCaprazDogrulama->setModel(model);
  // The bands are set after setModel so the header already knows the model's column count. The
  // number column gets an empty caption (frame only) and the known velocity gets three columns
  // from kVx. Then come kPerMethod columns for each method, starting at kFirstMethod, so the two
  // method bands sit side by side.
  header->SetBands({{QString(), CrossValidationModel::kNo, 1},
                    {QStringLiteral("Bilinen Hız (m/yıl)"), CrossValidationModel::kVx, 3},
                    {QString::fromUtf8(VelocitySheet::kMethodItems[0]) + " (mm/yıl)",
                     CrossValidationModel::kFirstMethod, CrossValidationModel::kPerMethod},
                    {QString::fromUtf8(VelocitySheet::kMethodItems[1]) + " (mm/yıl)",
                     CrossValidationModel::kFirstMethod + CrossValidationModel::kPerMethod,
                     CrossValidationModel::kPerMethod}});
  grdCaprazDogrulama->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdCaprazDogrulama->verticalHeader()->setVisible(false);
  // Columns are first sized to their contents and are then only widened, never narrowed.
  grdCaprazDogrulama->resizeColumnsToContents();
  // A band's columns together as wide as its caption.
  const QFontMetrics metrics(header->font());
  for (const Band& band : header->Bands()) {
    int width = 0;
    for (int c = band.firstColumn; c < band.firstColumn + band.columnCount; ++c)
      width += grdCaprazDogrulama->columnWidth(c);
    // Adds 16 pixels of padding to the caption width. For example, a 200-pixel caption over
    // columns of 60, 60 and 50 gives 216 − 170 = 46 missing. Each of the three columns then grows
    // by ceil(46/3) = 16, which is 48 in total.
    const int missing = metrics.horizontalAdvance(band.caption) + 16 - width;
    if (missing <= 0) continue;
    for (int c = band.firstColumn; c < band.firstColumn + band.columnCount; ++c)
      grdCaprazDogrulama->setColumnWidth(
          c, grdCaprazDogrulama->columnWidth(c) + (missing + band.columnCount - 1) / band.columnCount);
  }
  // Rows are the header font's height plus 8 pixels.
  grdCaprazDogrulama->verticalHeader()->setDefaultSectionSize(metrics.height() + 8);
  layout->addWidget(grdCaprazDogrulama, 1);

  // The lambda captures by reference and is used only while the constructor runs.
  const auto summary = [&](const char* name, const TCrossValidation& cv) {
    auto* label = new QLabel(Q(VelocitySheet::CrossValidationSummaryText(cv, separators)), this);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    layout->addWidget(label);
    return label;
  };
  // result[0] goes to lblAgirlikliOzet and result[1] to lblPolinomOzet, in the same order as the
  // method bands.
  lblAgirlikliOzet = summary("lblAgirlikliOzet", result[0]);
  lblPolinomOzet = summary("lblPolinomOzet", result[1]);
  lblYontem = new QLabel(Q(VelocitySheet::BetterMethodText(result)), this);
  lblYontem->setObjectName(QStringLiteral("lblYontem"));
  QFont bold = lblYontem->font();
  bold.setBold(true);
  lblYontem->setFont(bold);
  layout->addWidget(lblYontem);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Kapat"));
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  int width = 0;
  // The window is as wide as all the columns plus 40 pixels, with a minimum of 720, and 460 pixels
  // high.
  for (int c = 0; c < model->columnCount(); ++c) width += grdCaprazDogrulama->columnWidth(c);
  resize(std::max(720, width + 40), 460);
}

}  // namespace revevora
