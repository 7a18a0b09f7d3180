#include "app/VelocityView.hpp"

#include <QVBoxLayout>

#include "app/FormatHelpButton.hpp"

namespace revevora {

VelocityView::VelocityView(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  tlbTutga = new QToolBar(this);
  tlbTutga->setObjectName(QStringLiteral("tlbTutga"));
  btnTutgaFrmtHelp = MakeFormatHelpButton(tlbTutga, "btnTutgaFrmtHelp");
  tlbTutga->addWidget(btnTutgaFrmtHelp);
  layout->addWidget(tlbTutga);
  layout->addStretch(1);

  tlbYeniNokta = new QToolBar(this);
  tlbYeniNokta->setObjectName(QStringLiteral("tlbYeniNokta"));
  btnHizNokFrmtHelp = MakeFormatHelpButton(tlbYeniNokta, "btnHizNokFrmtHelp");
  tlbYeniNokta->addWidget(btnHizNokFrmtHelp);
  layout->addWidget(tlbYeniNokta);
  layout->addStretch(1);
}

}  // namespace revevora
