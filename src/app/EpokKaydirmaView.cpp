/*
 * Builds the epoch-shift sheet's widget: a vertical layout holding a toolbar with only the
 * format-help button, and a stretch below it that keeps the toolbar at the top.
 */
#include "app/EpokKaydirmaView.hpp"

#include <QVBoxLayout>

#include "app/FormatHelpButton.hpp"

namespace revevora {

EpokKaydirmaView::EpokKaydirmaView(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  tlbEpokKaydir = new QToolBar(this);
  tlbEpokKaydir->setObjectName(QStringLiteral("tlbEpokKaydir"));
  btnDosyaFrmtHelp = MakeFormatHelpButton(tlbEpokKaydir, "btnDosyaFrmtHelp");
  tlbEpokKaydir->addWidget(btnDosyaFrmtHelp);
  layout->addWidget(tlbEpokKaydir);
  layout->addStretch(1);
}

}  // namespace revevora
