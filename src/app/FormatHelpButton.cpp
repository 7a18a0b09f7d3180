/*
 * Creates the format-help tool button, owned by `parent` through Qt's object tree, with the
 * style's question-mark icon, its caption beside the icon and a flat auto-raised look; no click
 * handler is connected here.
 */
#include "app/FormatHelpButton.hpp"

#include <QStyle>

namespace revevora {

QToolButton* MakeFormatHelpButton(QWidget* parent, const char* objectName) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(objectName));
  button->setIcon(button->style()->standardIcon(QStyle::SP_MessageBoxQuestion));
  button->setText(QStringLiteral("Dosya Yapısı"));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setToolTip(QStringLiteral("Dosya Yapısı hakkında bilgi edinmek için tıklayın"));
  button->setAutoRaise(true);
  return button;
}

}  // namespace revevora
