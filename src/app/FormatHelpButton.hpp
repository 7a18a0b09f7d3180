#pragma once
// The toolbar button that opens the point-file format help on the ellipsoid sheet.
#include <QToolButton>

namespace revevora {

// A tool button named `objectName` with the help icon and the program's hint
// "Dosya Yapısı hakkında bilgi edinmek için tıklayın".
QToolButton* MakeFormatHelpButton(QWidget* parent, const char* objectName);

}  // namespace revevora
