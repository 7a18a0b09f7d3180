#pragma once
// The sheet "Dönüşüm Testi". For now it holds what the main window consults: the
// plot panel `pnlGrafik` where the plot window docks, and the status bar
// `DurumCubugu`, shown only while an automatic combination search runs.
#include <QStatusBar>
#include <QWidget>

namespace revevora {

class TransformView : public QWidget {
  Q_OBJECT

 public:
  explicit TransformView(QWidget* parent = nullptr);

  QWidget* pnlGrafik = nullptr;
  QStatusBar* DurumCubugu = nullptr;
};

}  // namespace revevora
