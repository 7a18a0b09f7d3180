#pragma once
// The sheet "Elipsoid Parametreleri - Dosya Formatları": the grid of the Elipsoid
// table with its "Standart Parametreler" button, and the point-file format help
// (three caption labels, their format lines, three markers, one note line).
//
// The markers stand at fixed horizontal positions (595 and 615 while blinking) in
// the help panel, so the panel is laid out by hand, not by a layout manager.
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <array>

namespace revevora {

class CommandList;
class DataGrid;
class EllipsoidSheet;
class GridNavigator;
class Table;
class TableModel;

class EllipsoidView : public QWidget {
  Q_OBJECT

 public:
  // `sheet` must outlive the view.
  EllipsoidView(EllipsoidSheet& sheet, CommandList& commands, QWidget* parent = nullptr);

  static constexpr int kMarkerLeft = 595;   // a marker's place, red
  static constexpr int kMarkerRight = 615;  // its other place while blinking, blue

  DataGrid* grdElipsoid = nullptr;
  TableModel* elipsoidModel = nullptr;
  GridNavigator* navElipsoid = nullptr;
  QPushButton* btnDefaltAyarlar = nullptr;

  QWidget* pnlDosyaFormatlari = nullptr;
  QLabel* lbl1 = nullptr;
  QLabel* lbl2 = nullptr;
  QLabel* lbl3 = nullptr;
  QLabel* lbFormat1 = nullptr;
  QLabel* lbFormat2 = nullptr;
  QLabel* lbFormat3 = nullptr;
  QLabel* lblNot = nullptr;

  // Numbered 1 to 3 as the formats are; nullptr for other numbers.
  QLabel* CaptionLabel(int n) const;
  QLabel* Marker(int n) const;

 private:
  QWidget* BuildFormatHelp();
};

}  // namespace revevora
