#pragma once
// The plot window: paints the plot model on a 500 × 500 image below a 29-pixel
// toolbar and forwards the mouse to the model's tools. Mode 1 is a window of its
// own for the velocity sheet, mode 2 sits in the transformation sheet's plot
// panel. It listens to TUTGA and HELMERT2D and follows the velocity sheet's new
// points, and redraws while shown.
#include <QAction>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QToolBar>
#include <QWidget>
#include <functional>
#include <memory>

#include "data/Table.hpp"
#include "plot/PlotImage.hpp"
#include "plot/PlotModel.hpp"
#include "sheets/SheetObserver.hpp"

namespace revevora {

class ProgramDatabase;
class UserInterface;
class VelocitySheet;

// The image: paints the last drawing with the rubber band over it.
class TPlotImage : public QWidget {
  Q_OBJECT

 public:
  explicit TPlotImage(QWidget* parent = nullptr);
  QImage image;
  PlotModel::RubberBand band;
  std::function<void(QMouseEvent*)> OnMouseDown, OnMouseMove, OnMouseUp;
  std::function<void(QWheelEvent*)> OnWheel;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
};

class TfrmGrafik : public QWidget, private TableListener {
  Q_OBJECT

 public:
  static constexpr int kImagePx = 500;
  static constexpr int kToolbarPx = 29;
  static constexpr const char* kCaption1 = "Hız Kestirimine ait Grafik Ekran";
  static constexpr const char* kCaption2 = "Helmert 2D Dönüşüm";

  // `db` and `ui` must outlive the window.
  TfrmGrafik(ProgramDatabase& db, VelocitySheet& points, UserInterface& ui,
             QWidget* parent = nullptr);
  ~TfrmGrafik() override;

  // Mode 1: a window of its own, shown when TUTGA or YENINOKTA has rows. Mode 2:
  // placed in `dockHost` and shown.
  void SetPlotMode(int mode, QWidget* dockHost = nullptr);
  int PlotMode() const { return model_->PlotMode(); }
  // Paints the model's drawing anew.
  void DrawPlot();
  // Fits the view to all points (saving the window) and paints; the data changed
  // as a whole. Waits while a tool runs, which would lose its place.
  void FitAndDraw();
  // Hides a shown window and shows a hidden one in mode 1 (the velocity sheet's
  // plot command).
  void ToggleForVelocitySheet();

  // The window mode 1 opens beside (the main window): right of it where the
  // screen has room, else left of it, else at the screen's right edge, so that
  // the grids and edits it plots are not covered by it.
  QPointer<QWidget> Beside;

  PlotModel& Model() { return *model_; }
  const QImage& Image() const { return MyImage->image; }

  QToolBar* ToolBar1 = nullptr;
  QAction* actPan = nullptr;
  QAction* actZoomIn = nullptr;
  QAction* actZoomOut = nullptr;
  QAction* actZoom = nullptr;
  QAction* actZoomAll = nullptr;
  QAction* actPrevWindow = nullptr;
  QAction* actDoluBos = nullptr;
  QAction* actRefresh = nullptr;
  QAction* actMesafeSor = nullptr;
  QLabel* lblMesafe = nullptr;
  QLabel* lblKoordinatlar = nullptr;
  TPlotImage* MyImage = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;  // FormShow
  void hideEvent(QHideEvent* e) override;  // FormHide
  void keyPressEvent(QKeyEvent* e) override;  // Esc ends the active tool

 private:
  void FormShow();
  void FormHide();
  void PlaceBeside();
  void MyImageMouseDown(QMouseEvent* e);
  void MyImageMouseMove(QMouseEvent* e);
  void MyImageMouseUp(QMouseEvent* e);
  // Follows the model after each step: labels, cursor, confinement, commands.
  void AfterToolStep(bool redraw);
  void FareyiKisitla();
  void FareyiSerbestBirak();
  void UpdateActions();
  void ScheduleRedraw(bool refit);
  bool Watches(const Table& table) const;

  void TableReset(Table& table) override;
  void RowChanged(Table& table, int row) override;
  void CurrentChanged(Table&) override {}
  void StateChanged(Table&) override {}

  ProgramDatabase& db_;
  VelocitySheet& points_;
  // Follows the velocity sheet's new points into a redraw.
  class NewPointFollower : public SheetObserver {
   public:
    explicit NewPointFollower(TfrmGrafik& window) : window_(window) {}
    void RowsReset() override { window_.NewPointsChanged(); }
    void RowChanged(int) override { window_.NewPointsChanged(); }

   private:
    TfrmGrafik& window_;
  };
  void NewPointsChanged();
  NewPointFollower newPointFollower_{*this};
  UserInterface& ui_;
  std::unique_ptr<PlotModel> model_;
  TPlotPainter painter_;
  QAction* mesafeItem_ = nullptr;  // the toolbar's place of lblMesafe
  bool confining_ = false;
  bool redrawPending_ = false;
  bool refitPending_ = false;
};

}  // namespace revevora
