#pragma once
// The sheet "Epok Kaydırma İşlemleri". For now it holds only its toolbar with the
// format-help button of the base and new points; the epoch sheet fills the rest.
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

namespace revevora {

class EpokKaydirmaView : public QWidget {
  Q_OBJECT

 public:
  explicit EpokKaydirmaView(QWidget* parent = nullptr);

  QToolBar* tlbEpokKaydir = nullptr;
  QToolButton* btnDosyaFrmtHelp = nullptr;
};

}  // namespace revevora
