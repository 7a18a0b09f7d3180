#pragma once
// The sheet "Hız Kestirimi". For now it holds only its two toolbars with the
// format-help buttons of the TUTGA points and of the new points; the velocity sheet
// fills the rest.
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

namespace revevora {

class VelocityView : public QWidget {
  Q_OBJECT

 public:
  explicit VelocityView(QWidget* parent = nullptr);

  QToolBar* tlbTutga = nullptr;      // toolbar of the TUTGA points
  QToolBar* tlbYeniNokta = nullptr;  // toolbar of the new points
  QToolButton* btnTutgaFrmtHelp = nullptr;
  QToolButton* btnHizNokFrmtHelp = nullptr;
};

}  // namespace revevora
