#pragma once
// The sheet "Jeodezik Formatlar": the geodetic-format table and the agency forms.
// An empty page until its sheet is built.
#include <QWidget>

namespace revevora {

class JeoFormatView : public QWidget {
  Q_OBJECT

 public:
  explicit JeoFormatView(QWidget* parent = nullptr);
};

}  // namespace revevora
