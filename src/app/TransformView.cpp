#include "app/TransformView.hpp"

#include <QVBoxLayout>

namespace revevora {

TransformView::TransformView(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  pnlGrafik = new QWidget(this);
  pnlGrafik->setObjectName(QStringLiteral("pnlGrafik"));
  layout->addWidget(pnlGrafik, 1);
  DurumCubugu = new QStatusBar(this);
  DurumCubugu->setObjectName(QStringLiteral("DurumCubugu"));
  DurumCubugu->setSizeGripEnabled(false);
  DurumCubugu->hide();
  layout->addWidget(DurumCubugu);
}

}  // namespace revevora
