/*
 * Builds the ellipsoid sheet: a navigator and a DataGrid over the Elipsoid table, the button
 * beside them, and the point-file format help beneath them. BuildFormatHelp places the help panel
 * by hand. It stacks each caption, its format line and its marker at computed y positions, then
 * sizes the panel to what it placed. The file-local helpers make the plain-text labels and the
 * format lines, and MakeMarker makes each marker hidden. CaptionLabel and Marker map the format
 * numbers 1 to 3 to their widgets.
 */
#include "app/EllipsoidView.hpp"

#include "sheets/EllipsoidSheet.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>
#include <algorithm>

#include "app/DataGrid.hpp"
#include "app/GridNavigator.hpp"
#include "app/TableModel.hpp"

namespace revevora {

namespace {

QLabel* HelpLabel(QWidget* parent, const QString& text, bool bold = false, bool italic = false,
                  const QColor& color = QColor()) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);  // the format lines align their columns with spaces
  QFont font = label->font();
  font.setBold(bold);
  font.setItalic(italic);
  label->setFont(font);
  if (color.isValid()) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
  }
  return label;
}

// A part of a format line with "İsteğe bağlı" beneath it, both in `color`.
QWidget* OptionalPart(QWidget* parent, const QString& text, const QColor& color) {
  auto* box = new QWidget(parent);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The part's text is bold and its "İsteğe bağlı" note italic, both in the part's colour.
  layout->addWidget(HelpLabel(box, text, true, false, color), 0, Qt::AlignLeft);
  layout->addWidget(HelpLabel(box, QStringLiteral("İsteğe bağlı"), false, true, color), 0,
                    Qt::AlignLeft);
  return box;
}

// One format line: the bold columns, then the optional parts, top-aligned.
QWidget* FormatLine(QWidget* parent, const QString& columns,
                    std::initializer_list<std::pair<QString, QColor>> optional) {
  auto* line = new QWidget(parent);
  auto* layout = new QHBoxLayout(line);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(10);
  layout->addWidget(HelpLabel(line, columns, true), 0, Qt::AlignTop);
  for (const auto& [text, color] : optional) {
    layout->addWidget(OptionalPart(line, text, color), 0, Qt::AlignTop);
  }
  // The stretch keeps the columns and the optional parts packed to the left.
  layout->addStretch(1);
  // The line is sized now because it is placed by hand: BuildFormatHelp reads its height to space
  // the rows.
  line->adjustSize();
  return line;
}

QLabel* MakeMarker(QWidget* parent, const char* name) {
  // The marker points back at its format line.
  QLabel* marker = HelpLabel(parent, QStringLiteral("⇦"), true, false, Qt::red);
  marker->setObjectName(QString::fromLatin1(name));
  QFont font = marker->font();
  font.setPointSize(20);
  marker->setFont(font);
  // The marker is sized after the font change so that BuildFormatHelp can centre it by its height.
  marker->adjustSize();
  marker->hide();
  return marker;
}

}  // namespace

EllipsoidView::EllipsoidView(EllipsoidSheet& sheet, CommandList& commands, QWidget* parent)
    : QWidget(parent) {
  Table& tbElipsoid = sheet.Elipsoid();
  auto* layout = new QVBoxLayout(this);

  // The grid with its navigator, the button beside them.
  auto* top = new QHBoxLayout();
  auto* gridColumn = new QVBoxLayout();
  navElipsoid = new GridNavigator(tbElipsoid, commands, this);
  navElipsoid->setObjectName(QStringLiteral("navElipsoid"));
  gridColumn->addWidget(navElipsoid);
  grdElipsoid = new DataGrid(this);
  grdElipsoid->setObjectName(QStringLiteral("grdElipsoid"));
  grdElipsoid->AllowAppend = true;
  elipsoidModel = new TableModel(tbElipsoid,
                                 {{"ADI", QStringLiteral("Elipsoid Adı"), false},
                                  {"Byk_Eksen_a", QStringLiteral("Büyük Yarı Eksen (a)"), true},
                                  {"BasiklikTersi", QStringLiteral("BasiklikTersi"), true},
                                  {"Kck_Eksen_b", QStringLiteral("Küçük Yarı Eksen (b)"), true},
                                  {"Eksantrisite_1", QStringLiteral("1. Eksantrisite"), true},
                                  {"Eksantrisite_2", QStringLiteral("2. Eksantrisite"), true}},
                                 this);
  elipsoidModel->SetEditMode(EditMode::PostOnRowExit);  // a row's parameters go together
  grdElipsoid->SetTableModel(elipsoidModel);
  grdElipsoid->horizontalHeader()->setSectionsMovable(false);
  grdElipsoid->horizontalHeader()->setStretchLastSection(false);
  gridColumn->addWidget(grdElipsoid, 1);
  top->addLayout(gridColumn, 1);

  btnDefaltAyarlar = new QPushButton(QStringLiteral("Standart Parametreler"), this);
  btnDefaltAyarlar->setObjectName(QStringLiteral("btnDefaltAyarlar"));
  btnDefaltAyarlar->setToolTip(QStringLiteral("Başlangıçtaki parametrelere geri  döner"));
  auto* side = new QVBoxLayout();
  // A spacing as tall as the navigator brings the button level with the top of the grid.
  side->addSpacing(navElipsoid->sizeHint().height());
  side->addWidget(btnDefaltAyarlar);
  side->addStretch(1);
  top->addLayout(side);
  layout->addLayout(top, 1);

  // The help panel gets no stretch and keeps the fixed height BuildFormatHelp sets.
  layout->addWidget(BuildFormatHelp());
}

QWidget* EllipsoidView::BuildFormatHelp() {
  pnlDosyaFormatlari = new QWidget(this);
  pnlDosyaFormatlari->setObjectName(QStringLiteral("pnlDosyaFormatlari"));
  QWidget* panel = pnlDosyaFormatlari;

  lbl1 = HelpLabel(panel, QStringLiteral("Hızı Kestirilecek Noktalara ait dosya formatı =>"));
  lbl1->setObjectName(QStringLiteral("lbl1"));
  lbl2 = HelpLabel(panel, QStringLiteral("Tutga Noktalarına ait dosya formatı =>"));
  lbl2->setObjectName(QStringLiteral("lbl2"));
  lbl3 = HelpLabel(panel, QStringLiteral("Dayanak ya da Yeni Noktalara ait dosya formatı =>"));
  lbl3->setObjectName(QStringLiteral("lbl3"));

  QWidget* line1 = FormatLine(
      panel, QStringLiteral("   No       X      Y     Z   veya  No  Sağa  Yukarı  h(elipsoidal)"),
      {});
  QWidget* line2 = FormatLine(panel, QStringLiteral("   No       X      Y     Z   Vx   Vy    Vz "),
                              {{QStringLiteral("Epok"), Qt::red}});
  QWidget* line3 =
      FormatLine(panel, QStringLiteral("   No       X      Y     Z"),
                 {{QStringLiteral("Vx   Vy    Vz "), Qt::blue}, {QStringLiteral("Epok"), Qt::red}});

  lbFormat1 = MakeMarker(panel, "lbFormat1");
  lbFormat2 = MakeMarker(panel, "lbFormat2");
  lbFormat3 = MakeMarker(panel, "lbFormat3");

  lblNot = HelpLabel(panel, QStringLiteral(" NOT : Verileri (No, X, Y, Z vb. gibi) birbirlerinden "
                                           "ayırmak için Boşluk karakteri ya da Tab "
                                           "kullanılabilir. Farketmez."));
  lblNot->setObjectName(QStringLiteral("lblNot"));

  // Each caption on its own line, its format line beneath it, indented, and the
  // marker right of the format line at kMarkerLeft.
  const int indent = 40;
  // One line height, taken from the first caption in its regular font, spaces all three rows.
  const int lineHeight = lbl1->sizeHint().height();
  int y = 12;
  struct Row {
    QLabel* caption;
    QWidget* line;
    QLabel* marker;
  };
  for (const Row& row :
       {Row{lbl1, line1, lbFormat1}, Row{lbl2, line2, lbFormat2}, Row{lbl3, line3, lbFormat3}}) {
    // Sized for the bold font the help switches to, so that nothing is clipped then.
    QFont bold = row.caption->font();
    bold.setBold(true);
    // The width is the bold text's advance plus 8 pixels, and the height is the common line
    // height.
    row.caption->resize(QFontMetrics(bold).horizontalAdvance(row.caption->text()) + 8, lineHeight);
    row.caption->move(12, y);
    y += lineHeight + 4;
    row.line->move(indent, y);
    // The marker's centre is set level with the middle of the format line's first text line.
    row.marker->move(kMarkerLeft, y + lineHeight / 2 - row.marker->height() / 2);
    // A row takes at least two line heights, since an optional part stacks its text over its note,
    // and then 14 pixels before the next caption.
    y += std::max(row.line->height(), 2 * lineHeight) + 14;
  }
  y += 6;
  lblNot->adjustSize();
  lblNot->move(12, y);
  // y now holds the panel's whole height, including a 12-pixel bottom margin.
  y += lblNot->height() + 12;

  // The panel is wide enough either for a marker at its blinking place plus a 12-pixel margin, or
  // for the note with 12 pixels on each side. For a marker 20 pixels wide, the first is 615 + 20 +
  // 12 = 647.
  const int width = std::max(kMarkerRight + lbFormat1->width() + 12, lblNot->width() + 24);
  panel->setMinimumSize(width, y);
  // The height is fixed, since the hand placement leaves nothing for a layout to grow.
  panel->setFixedHeight(y);
  return panel;
}

QLabel* EllipsoidView::CaptionLabel(int n) const {
  switch (n) {
    case 1:
      return lbl1;
    case 2:
      return lbl2;
    case 3:
      return lbl3;
    default:
      return nullptr;
  }
}

QLabel* EllipsoidView::Marker(int n) const {
  switch (n) {
    case 1:
      return lbFormat1;
    case 2:
      return lbFormat2;
    case 3:
      return lbFormat3;
    default:
      return nullptr;
  }
}

}  // namespace revevora
