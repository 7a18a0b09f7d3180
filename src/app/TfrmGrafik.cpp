/*
 * Builds the plot window and its image widget and keeps them in step with a PlotModel, which holds
 * the tools, the view and the drawing. Mouse, wheel and toolbar commands go to the model, and each
 * step ends in AfterToolStep, which copies the model's band, texts, cursor, confinement and
 * command states back to the widgets, redrawing first when asked. Table and new-point events only
 * call ScheduleRedraw, which folds a burst of them into one deferred paint while the window is
 * visible. SetPlotMode moves the same widget between a window of its own (mode 1) and a docked
 * panel (mode 2), and showing or hiding it runs FormShow or FormHide.
 */
#include "app/TfrmGrafik.hpp"

#include <QCursor>
#include <QGuiApplication>
#include <QKeySequence>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "app/ViewSupport.hpp"
#include "data/ProgramDatabase.hpp"
#include "plot/PlotImage.hpp"
#include "sheets/UserInterface.hpp"
#include "sheets/VelocitySheet.hpp"

namespace revevora {

namespace {

// Right and middle map to the model's own buttons; every other Qt button, including none, counts
// as left.
PlotModel::Button ToButton(Qt::MouseButton b) {
  if (b == Qt::RightButton) return PlotModel::Button::Right;
  if (b == Qt::MiddleButton) return PlotModel::Button::Middle;
  return PlotModel::Button::Left;
}

// Any model cursor not listed here, the default included, shows as the plain arrow.
Qt::CursorShape ToCursor(PlotModel::CursorShape c) {
  switch (c) {
    case PlotModel::CursorShape::Hand:
      return Qt::OpenHandCursor;
    case PlotModel::CursorShape::Cross:
      return Qt::CrossCursor;
    case PlotModel::CursorShape::UpArrow:
      return Qt::UpArrowCursor;
    default:
      return Qt::ArrowCursor;
  }
}

// The action is owned by and added to `owner`, so its shortcut works within the owner's shortcut
// context even where it never sits on a toolbar. The command is moved into the connection and
// always runs through Guarded.
QAction* MakeAction(QWidget* owner, const char* name, const char* hint, QStyle::StandardPixmap icon,
                    const QKeySequence& key, std::function<void()> run) {
  auto* a = new QAction(owner);
  a->setObjectName(QString::fromLatin1(name));
  a->setText(QString::fromUtf8(hint));
  // Every button tells its command and, where it has one, its key.
  a->setToolTip(key.isEmpty() ? QString::fromUtf8(hint)
                              : QStringLiteral("%1 (%2)").arg(QString::fromUtf8(hint),
                                                              key.toString(QKeySequence::NativeText)));
  // The icon comes from the owner's current style, so it follows the platform's look rather than a
  // bundled image.
  a->setIcon(owner->style()->standardIcon(icon));
  if (!key.isEmpty()) a->setShortcut(key);
  QObject::connect(a, &QAction::triggered, owner, [run = std::move(run)] { Guarded(run); });
  owner->addAction(a);
  return a;
}

}  // namespace

// --- The image -----------------------------------------------------------------------

TPlotImage::TPlotImage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("MyImage"));
  setFixedSize(TfrmGrafik::kImagePx, TfrmGrafik::kImagePx);
  setMouseTracking(true);  // the coordinate read-out follows the mouse in every state
  // Qt may skip clearing the background because paintEvent first draws the whole image, which is
  // exactly the widget's fixed size.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Filled black so that a paint before the first drawing shows black rather than uninitialised
  // pixels.
  image = QImage(TfrmGrafik::kImagePx, TfrmGrafik::kImagePx, QImage::Format_RGB32);
  image.fill(Qt::black);
}

void TPlotImage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, image);
  // With no band, only the drawing is shown.
  if (band.kind == PlotModel::RubberBand::None) return;
  // The band is an overlay: the drawing under it stays untouched and reappears
  // as soon as the band moves or goes.
  p.setPen(QPen(Qt::white, 0));
  const QPoint a(band.from.x, band.from.y), b(band.to.x, band.to.y);
  if (band.kind == PlotModel::RubberBand::Line) {
    p.drawLine(a, b);
  } else {
    // normalized() keeps the rectangle valid for a drag up or left: from (300,200) to (100,50) it
    // becomes the rectangle with top-left (100,50).
    p.drawRect(QRect(a, b).normalized());
  }
}

void TPlotImage::mousePressEvent(QMouseEvent* e) {
  // Each handler forwards to its callback; while a callback is unset, the event is dropped.
  if (OnMouseDown) OnMouseDown(e);
}
void TPlotImage::mouseMoveEvent(QMouseEvent* e) {
  if (OnMouseMove) OnMouseMove(e);
}
void TPlotImage::mouseReleaseEvent(QMouseEvent* e) {
  if (OnMouseUp) OnMouseUp(e);
}
void TPlotImage::wheelEvent(QWheelEvent* e) {
  if (OnWheel) OnWheel(e);
}

// --- The window ----------------------------------------------------------------------

TfrmGrafik::TfrmGrafik(ProgramDatabase& db, VelocitySheet& points, UserInterface& ui,
                       QWidget* parent)
    : QWidget(parent), db_(db), points_(points), ui_(ui) {
  setObjectName(QStringLiteral("frmGrafik"));
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen, 96 dpi is assumed on both axes.
  const double dpiX = screen ? screen->logicalDotsPerInchX() : 96;
  const double dpiY = screen ? screen->logicalDotsPerInchY() : 96;
  model_ = std::make_unique<PlotModel>(db_, points_, 1, dpiX, dpiY, kImagePx);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setFixedHeight(kToolbarPx);
  ToolBar1->setIconSize(QSize(20, 20));
  layout->addWidget(ToolBar1);
  MyImage = new TPlotImage(this);
  // The image holds the keyboard focus, so the commands' keys reach the window
  // from the moment it shows.
  MyImage->setFocusPolicy(Qt::StrongFocus);
  layout->addWidget(MyImage);
  // The window is exactly the image plus the toolbar: 500 × 529.
  setFixedSize(kImagePx, kImagePx + kToolbarPx);

  // `tool` turns a model member that starts a tool into a command. Starting a tool needs no
  // redraw, only the band, labels and cursor; when the model returns false nothing follows.
  auto tool = [this](bool (PlotModel::*start)()) {
    return [this, start] {
      if ((model_.get()->*start)()) AfterToolStep(false);
    };
  };
  actPan = MakeAction(this, "actPan", "Pencere Kaydir", QStyle::SP_ArrowRight,
                      QKeySequence(Qt::ALT | Qt::Key_X), tool(&PlotModel::actPan));
  actZoomIn = MakeAction(this, "actZoomIn", "Büyült", QStyle::SP_ArrowUp,
                         QKeySequence(Qt::KeypadModifier | Qt::Key_Plus), [this] {
                           model_->actZoomInExecute();
                           AfterToolStep(true);
                         });
  actZoomOut = MakeAction(this, "actZoomOut", "Küçült", QStyle::SP_ArrowDown,
                          QKeySequence(Qt::KeypadModifier | Qt::Key_Minus), [this] {
                            model_->actZoomOutExecute();
                            AfterToolStep(true);
                          });
  actZoom = MakeAction(this, "actZoom", "Pencere Büyült", QStyle::SP_FileDialogContentsView,
                       QKeySequence(Qt::ALT | Qt::Key_Z), tool(&PlotModel::actZoom));
  actZoomAll = MakeAction(this, "actZoomAll", "Ekranı Kapla", QStyle::SP_TitleBarMaxButton,
                          QKeySequence(Qt::ALT | Qt::Key_E), [this] {
                            model_->actZoomAllExecute();
                            AfterToolStep(true);
                          });
  actPrevWindow = MakeAction(this, "actPrevWindow", "Önceki Ekran", QStyle::SP_ArrowBack,
                             QKeySequence(Qt::ALT | Qt::Key_C), [this] {
                               model_->actPrevWindowExecute();
                               AfterToolStep(true);
                             });
  actDoluBos = MakeAction(this, "actDoluBos", "Nokta Seç\nSeçimi Kaldır",
                          QStyle::SP_DialogYesButton, QKeySequence(), tool(&PlotModel::actDoluBos));
  // The key of virtual code 223 is layout-dependent; the section sign key serves
  // on Turkish and German keyboards, F5 everywhere.
  actRefresh = MakeAction(this, "actRefresh", "Yeniden Çiz", QStyle::SP_BrowserReload,
                          QKeySequence(Qt::Key_F5), [this] {
                            // Without available commands the refresh key does nothing.
                            if (model_->CommandsAvailable()) DrawPlot();
                          });
  actMesafeSor = MakeAction(this, "actMesafeSor", "Mesafe Sorgula", QStyle::SP_LineEditClearButton,
                            QKeySequence(), tool(&PlotModel::actMesafeSor));
  // The toolbar shows the commands in this order, followed by the distance label and then the
  // coordinate label.
  for (QAction* a : {actPan, actZoomIn, actZoomOut, actZoom, actZoomAll, actPrevWindow, actDoluBos,
                     actRefresh, actMesafeSor})
    ToolBar1->addAction(a);
  lblMesafe = new QLabel(ToolBar1);
  lblMesafe->setObjectName(QStringLiteral("lblMesafe"));
  lblMesafe->setMinimumWidth(80);
  lblKoordinatlar = new QLabel(ToolBar1);
  lblKoordinatlar->setObjectName(QStringLiteral("lblKoordinatlar"));
  // addWidget returns the toolbar's action for the label; hiding that action, not the label, is
  // what removes the label's room from the toolbar.
  mesafeItem_ = ToolBar1->addWidget(lblMesafe);
  mesafeItem_->setVisible(false);
  ToolBar1->addWidget(lblKoordinatlar);

  MyImage->OnMouseDown = [this](QMouseEvent* e) { Guarded([&] { MyImageMouseDown(e); }); };
  MyImage->OnMouseMove = [this](QMouseEvent* e) { Guarded([&] { MyImageMouseMove(e); }); };
  MyImage->OnMouseUp = [this](QMouseEvent* e) { Guarded([&] { MyImageMouseUp(e); }); };
  // The wheel zooms one step about the point under the mouse, which stays there.
  MyImage->OnWheel = [this](QWheelEvent* e) {
    const int delta = e->angleDelta().y();
    // The event is left unaccepted, so it can go on to a parent, when the wheel has no vertical
    // part (a sideways scroll), when commands are not available or while the model has no
    // transform.
    if (delta == 0 || !model_->CommandsAvailable() || !model_->HasTransform()) return;
    e->accept();
    Guarded([&] {
      // The sign of the vertical delta picks the zoom direction.
      model_->ZoomAt(e->position().x(), e->position().y(), delta > 0);
      AfterToolStep(true);
    });
  };

  // Both tables are listened to in every mode; Watches picks the one that matters when an event
  // arrives.
  for (Table* t : {&db_.tbTutga, &db_.tbHelmert}) t->AddListener(this);
  points_.AddYeniNoktaObserver(&newPointFollower_);
  UpdateActions();
}

TfrmGrafik::~TfrmGrafik() {
  // Unregistered in reverse order, so neither the sheet nor the tables call into a destroyed
  // window.
  points_.RemoveYeniNoktaObserver(&newPointFollower_);
  for (Table* t : {&db_.tbTutga, &db_.tbHelmert}) t->RemoveListener(this);
}

void TfrmGrafik::SetPlotMode(int mode, QWidget* dockHost) {
  // Hidden first, so that the mode, flags and parent change on a hidden widget and the next show
  // runs FormShow anew.
  hide();
  model_->SetPlotMode(mode);
  // A window of its own answers its keys whatever of it has the focus. Docked,
  // the keys belong to the plot only while the focus is in it, so the sheet's
  // edits and grids keep theirs (keypad minus in an edit, F5 in a grid).
  for (QAction* a : actions())
    a->setShortcutContext(mode == 1 ? Qt::WindowShortcut : Qt::WidgetWithChildrenShortcut);
  if (mode == 1) {
    setWindowTitle(QString::fromUtf8(kCaption1));
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
    if (ui_.PlotStaysOnTop()) flags |= Qt::WindowStaysOnTopHint;
    // Passing no parent makes the widget a top-level window with these flags; Qt hides a widget on
    // setParent, so it has to be shown again.
    setParent(nullptr, flags);
    PlaceBeside();
    // The window only shows when there is something to plot: an open TUTGA with rows, or new
    // points. Otherwise it stays hidden until ToggleForVelocitySheet asks for it.
    const bool rows = (db_.tbTutga.Active() && !db_.tbTutga.IsEmpty()) ||
                      points_.YeniNokta().RowCount() > 0;
    if (rows) show();
  } else {
    setWindowTitle(QString::fromUtf8(kCaption2));
    setParent(dockHost, Qt::Widget);
    // The panel keeps room for the whole image and its toolbar.
    if (dockHost) dockHost->setMinimumSize(size());
    // Docked, the widget sits at the panel's top-left corner.
    move(0, 0);
    show();
  }
}

void TfrmGrafik::PlaceBeside() {
  const QScreen* screen = Beside ? Beside->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect free = screen->availableGeometry();
  // The outer size, frame included where the platform has told it.
  const int w = std::max(width(), frameGeometry().width());
  const int h = std::max(height(), frameGeometry().height());
  QPoint at = free.center() - QPoint(w / 2, h / 2);
  if (Beside && Beside->isVisible()) {
    const QRect main = Beside->frameGeometry();
    // The top follows the main window but keeps the whole height on screen. The upper bound goes
    // through max, so when h is taller than the free area the bound equals free.top() and clamp
    // still gets lo ≤ hi.
    const int top = std::clamp(main.top(), free.top(), std::max(free.top(), free.bottom() - h));
    // With a free area 1920 wide (right edge 1919) and the main window's right edge at 1279, 1279
    // + 500 = 1779 ≤ 1919, so the window goes to x = 1280.
    if (main.right() + w <= free.right()) {
      at = QPoint(main.right() + 1, top);
    } else if (main.left() - w >= free.left()) {
      at = QPoint(main.left() - w, top);
    } else {
      // No room on either side: flush with the screen's right edge and vertically centred,
      // covering part of the main window.
      at = QPoint(free.right() + 1 - w, free.top() + (free.height() - h) / 2);
    }
  }
  move(at);
}

void TfrmGrafik::ToggleForVelocitySheet() {
  if (isVisible()) {
    hide();
  } else {
    SetPlotMode(1);
  }
}

void TfrmGrafik::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Spontaneous show and hide events come from the window system, such as minimising; only those
  // caused by the program run FormShow and FormHide.
  if (!e->spontaneous()) FormShow();
}

void TfrmGrafik::keyPressEvent(QKeyEvent* e) {
  // Escape is taken only when the model had a tool to cancel; otherwise the key goes to QWidget's
  // handler and on to the parents.
  if (e->key() == Qt::Key_Escape && model_->CancelTool()) {
    e->accept();
    Guarded([this] { AfterToolStep(true); });
    return;
  }
  QWidget::keyPressEvent(e);
}

void TfrmGrafik::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  if (!e->spontaneous()) FormHide();
}

void TfrmGrafik::FormShow() {
  Guarded([this] {
    // The model is told first, then the full drawing is made, and AfterToolStep(false) follows
    // without drawing a second time.
    model_->Show();
    DrawPlot();
    AfterToolStep(false);
  });
  // The keys work without a click into the window first.
  if (isWindow()) activateWindow();
  MyImage->setFocus(Qt::OtherFocusReason);
}

void TfrmGrafik::FormHide() {
  // Hiding releases any mouse grab and clears the band, cursor and coordinates, so the next show
  // starts from a clean state.
  model_->Hide();
  FareyiSerbestBirak();
  MyImage->band = {};
  MyImage->unsetCursor();
  lblKoordinatlar->clear();
  UpdateActions();
}

void TfrmGrafik::DrawPlot() {
  // Cleared here so that a redraw already queued by ScheduleRedraw finds nothing left to do.
  redrawPending_ = false;
  painter_.Paint(MyImage->image, model_->DrawPlot(), *model_);
  // The band is taken from the model after drawing, so the overlay matches the new image.
  MyImage->band = model_->Band();
  MyImage->update();
}

void TfrmGrafik::FitAndDraw() {
  // Without commands or a transform nothing is fitted; the plot is only repainted.
  if (model_->CommandsAvailable() && model_->HasTransform()) {
    model_->FitToExtents();
    // Saved after fitting, so the window stored is the fitted one.
    model_->SaveWindow();
  }
  DrawPlot();
  UpdateActions();
}

void TfrmGrafik::MyImageMouseDown(QMouseEvent* e) {
  // The model's answer says whether the step needs a redraw.
  AfterToolStep(
      model_->MyImageMouseDown(ToButton(e->button()), e->position().x(), e->position().y()));
}

void TfrmGrafik::MyImageMouseMove(QMouseEvent* e) {
  QPointF at = e->position();
  // While confined, a move outside the image is pulled back to its nearest pixel: (-30, 620)
  // becomes (0, 499), and the cursor is set there too.
  if (confining_) {
    // Back inside the image: the nearest point of it, on every move that leaves.
    const QPointF inside(std::clamp(at.x(), 0.0, double(kImagePx - 1)),
                         std::clamp(at.y(), 0.0, double(kImagePx - 1)));
    if (inside != at) {
      // The image coordinate is mapped to the screen, because QCursor::setPos works in global
      // coordinates.
      QCursor::setPos(MyImage->mapToGlobal(inside.toPoint()));
      at = inside;
    }
  }
  AfterToolStep(model_->MyImageMouseMove(at.x(), at.y()));
}

void TfrmGrafik::MyImageMouseUp(QMouseEvent* e) {
  AfterToolStep(
      model_->MyImageMouseUp(ToButton(e->button()), e->position().x(), e->position().y()));
}

void TfrmGrafik::AfterToolStep(bool redraw) {
  if (redraw) DrawPlot();
  MyImage->band = model_->Band();
  MyImage->update();
  lblKoordinatlar->setText(QString::fromStdString(model_->CoordinateText()));
  lblMesafe->setText(QString::fromStdString(model_->DistanceText()));
  mesafeItem_->setVisible(model_->DistanceVisible());
  MyImage->setCursor(ToCursor(model_->Cursor()));
  // Confinement follows the model after every step; both calls return at once when already in the
  // wanted state, so repeating them is harmless.
  if (model_->MouseConfined()) {
    FareyiKisitla();
  } else {
    FareyiSerbestBirak();
  }
  UpdateActions();
}

void TfrmGrafik::FareyiKisitla() {
  if (confining_) return;
  confining_ = true;
  // Every move then reaches the image, also outside it, and is put back. Where
  // the platform does not let a program move the cursor (Wayland), the tool
  // still works, only unconfined.
  MyImage->grabMouse();
}

void TfrmGrafik::FareyiSerbestBirak() {
  if (!confining_) return;
  confining_ = false;
  // Releases the grab taken by FareyiKisitla, so the mouse reaches other widgets again.
  MyImage->releaseMouse();
}

void TfrmGrafik::UpdateActions() {
  // Commands are enabled only when the model offers them and has a transform; the previous-window
  // command also needs the model's own check.
  const bool idle = model_->CommandsAvailable() && model_->HasTransform();
  for (QAction* a :
       {actPan, actZoomIn, actZoomOut, actZoom, actZoomAll, actDoluBos, actRefresh, actMesafeSor})
    a->setEnabled(idle);
  actPrevWindow->setEnabled(idle && model_->actPrevWindowUpdate());
}

bool TfrmGrafik::Watches(const Table& table) const {
  // Mode 2 plots HELMERT2D, so it follows tbHelmert; any other mode follows tbTutga.
  if (PlotMode() == 2) return &table == &db_.tbHelmert;
  return &table == &db_.tbTutga;
}

void TfrmGrafik::ScheduleRedraw(bool refit) {
  // A refit request stays until a redraw runs, so a single refit among many plain requests in one
  // burst makes the one redraw a fit.
  refitPending_ = refitPending_ || refit;
  if (redrawPending_) return;
  redrawPending_ = true;
  // Many row events come in one burst (a whole-table loop); one redraw follows.
  QTimer::singleShot(0, this, [self = QPointer<TfrmGrafik>(this)] {
    // redrawPending_ is already false when a direct DrawPlot ran in between; then nothing more is
    // needed.
    if (!self || !self->redrawPending_) return;
    Guarded([&] {
      // While hidden, nothing is drawn and refitPending_ is kept, so the next scheduled redraw
      // still fits.
      if (!self->isVisible()) return;
      const bool refit = self->refitPending_;
      self->refitPending_ = false;
      if (refit) {
        self->FitAndDraw();
      } else {
        self->DrawPlot();
        self->UpdateActions();
      }
    });
    // Cleared after the Guarded block, so the next event can schedule again.
    self->redrawPending_ = false;
  });
}

void TfrmGrafik::TableReset(Table& table) {
  // In mode 2 a reset means HELMERT2D changed as a whole, so the plot is fitted anew; in mode 1 it
  // is only redrawn.
  if (isVisible() && Watches(table)) ScheduleRedraw(PlotMode() == 2);
}

void TfrmGrafik::RowChanged(Table& table, int) {
  // Which row changed does not matter; the whole plot is redrawn.
  if (isVisible() && Watches(table)) ScheduleRedraw(false);
}

void TfrmGrafik::NewPointsChanged() {
  // New points only appear in mode 1, so mode 2 ignores them.
  if (isVisible() && PlotMode() != 2) ScheduleRedraw(false);
}

}  // namespace revevora
