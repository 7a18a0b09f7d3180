#pragma once
// The plot: reference and new points (mode 1) or the transformation points (mode
// 2) in grid coordinates on a square image, north up, with the tools that move
// the view and pick points. UI-free: the window paints the scene it builds and
// forwards the mouse; the command-line tool paints the same scene to a file.
//
// Units. Drawing units are millimetres on the image, x to the right and y down
// from the top-left corner; a horizontal length converts to pixels with the
// horizontal resolution, a vertical one with the vertical resolution, rounded to
// the nearest pixel. The drawing area is the square [0, E]² with E the image's
// size in millimetres (converted with the vertical resolution). Grid lengths are
// metres; `Scale` is drawing millimetres per metre.
#include <optional>
#include <string>
#include <vector>

#include "plot/PlotPointSource.hpp"
#include "plot/XyzUnit.hpp"

namespace revevora {

class Database;
class ProgramDatabase;
class Table;

// The view: which grid point maps to the bottom-left corner and at what scale.
struct TDonusum {
  double OriginX = 0;  // northing at the bottom edge (y = E)
  double OriginY = 0;  // easting at the left edge (x = 0)
  double Scale = 1;    // millimetres per metre
};

struct TPlotColour {
  unsigned char r = 0, g = 0, b = 0;
  friend bool operator==(const TPlotColour&, const TPlotColour&) = default;
};

inline constexpr TPlotColour kPlotBlack{0, 0, 0};
inline constexpr TPlotColour kPlotWhite{255, 255, 255};
inline constexpr TPlotColour kPlotRed{255, 0, 0};
inline constexpr TPlotColour kPlotBlue{0, 0, 255};
inline constexpr TPlotColour kPlotGreen{0, 128, 0};

struct TPixel {
  int x = 0, y = 0;
  friend bool operator==(const TPixel&, const TPixel&) = default;
};

// One redraw, in whole pixels of the image, in drawing order.
struct TPlotScene {
  struct Line {
    TPixel from, to;
    TPlotColour pen;
  };
  struct Symbol {
    TPixel corners[3];
    TPlotColour pen;
    bool filled = false;  // red fill
  };
  struct Label {
    std::string text;
    double centreXmm = 0;  // centred horizontally here
    double pointYmm = 0;   // the text's top stands (its height + 1.5 mm) above this
    TPlotColour colour;
  };
  int sizePx = 500;
  std::vector<Line> outline;
  std::vector<Symbol> symbols;
  std::vector<Label> labels;  // label i belongs to symbol i
};

// A plotted point.
struct TPlotPoint {
  long long id = 0;
  bool selected = false;
  std::string number;
  double north = 0, east = 0;
  int tip = 2;  // 1 reference point, 2 new or transformation point
};

struct TOutlineSegment {
  TPlanePoint from, to;
};

class PlotModel {
 public:
  enum ToolStates {
    kToolNone = 0,
    kToolPan = 1,
    kToolZoomWindow = 2,
    kToolDistance = 3,
    kToolSelect = 4
  };
  enum class Button { Left, Right, Middle };
  enum class CursorShape { Arrow, Hand, Cross, UpArrow };
  static constexpr double kZoomStep = 0.05;
  // A selection click farther than this from every point (metres) picks nothing.
  static constexpr double kPickRadius = 1000.0;
  // The outline is drawn around 2 to 7 selected reference points; from 4 on, the
  // points closer than this to their centroid (metres) are left inside it.
  static constexpr double kOutlineInnerRadius = 10000.0;
  static constexpr int kOutlineMaxPoints = 7;
  static constexpr double kSymbolRadiusMm = 1.5;
  static constexpr double kLabelGapMm = 1.5;
  // The labels' font height: legible at the usual 96 dpi (10 pixels).
  static constexpr double kLabelFontMm = 2.65;

  // `db`, its tables and `points` (the points of mode 1) must outlive the model.
  // `dpiX`, `dpiY`: pixels per inch of the display; `imagePx` the side of the
  // square image.
  PlotModel(ProgramDatabase& db, PlotPointSource& points, int mode, double dpiX = 96,
            double dpiY = 96, int imagePx = 500);

  int PlotMode() const { return mode_; }
  void SetPlotMode(int mode);  // RangeError unless 1 or 2
  // The decimal separator of the read-outs (the user's regional setting).
  void SetDecimalSeparator(char c) { decimal_ = c; }

  // --- Units -----------------------------------------------------------------------
  int ImagePx() const { return imagePx_; }
  double DrawExtent() const;  // E in millimetres
  int MmToPxX(double mm) const;
  int MmToPxY(double mm) const;
  double PxToMmX(double px) const;
  double PxToMmY(double px) const;

  // --- The view ---------------------------------------------------------------------
  bool HasTransform() const { return view_.has_value(); }
  // The current view; a default one when the window is not showing.
  TDonusum View() const { return view_.value_or(TDonusum{}); }
  void SetView(const TDonusum& view) { view_ = view; }
  double EastToScreenX(double east) const;
  double NorthToScreenY(double north) const;
  double ScreenXToEast(double x) const;
  double ScreenYToNorth(double y) const;

  // The window shows: tool state 0, a fresh view with Scale 1; when there are
  // points, fit to them and save the window. True when there are points.
  bool Show();
  // The window hides: the view, the saved window and the outline go.
  void Hide();

  // The share of the area's side left free beyond the outermost points, on every
  // side: room for the labels above the top points and the half-labels beside the
  // left- and rightmost ones.
  static constexpr double kFitMargin = 0.06;
  void FitToExtents();
  void SaveWindow();
  bool HasSavedWindow() const { return saved_.has_value(); }
  std::optional<TDonusum> SavedWindow() const { return saved_; }
  // Back to the saved window (which stays). False when there is none.
  bool RestorePreviousWindow();
  // Whether the previous-window command is available.
  bool actPrevWindowUpdate() const;
  // Moves the drawing by (dx, dy) millimetres: right and down follow the mouse.
  void PanBy(double dx, double dy);
  void KeepCentreOnZoom(double newScale);
  void ZoomIn();
  void ZoomOut();
  // The rectangle between two corners in millimetres fills the area, its
  // lower-left corner at the area's; a rectangle without width or height is ignored.
  void ApplyZoomWindow(double x1, double y1, double x2, double y2);

  // --- The drawing ------------------------------------------------------------------
  // The points in drawing order.
  std::vector<TPlotPoint> PlotPoints() const;
  // Mode 1: the closed outline of the selected reference points (2 to 7 of them).
  std::vector<TOutlineSegment> BuildReferenceOutline() const;
  // Replaces an end left of (x < 0) or above (y < 0) the area by the segment's
  // meeting with that edge. False when the segment cannot be clipped.
  bool ClipSegmentToWindow(TOutlineSegment& segment) const;
  // The whole drawing at the current view; empty (all black) without a view.
  TPlotScene DrawPlot() const;

  // --- The tools --------------------------------------------------------------------
  int ToolState() const { return tool_; }
  bool CommandsAvailable() const { return tool_ == kToolNone; }
  bool actPan();
  bool actZoom();
  bool actMesafeSor();
  bool actDoluBos();
  void actZoomInExecute();
  void actZoomOutExecute();
  void actZoomAllExecute();
  void actPrevWindowExecute();
  // Esc: ends the active tool where it stands (a pan keeps what it moved). True
  // when a tool was active.
  bool CancelTool();
  // The mouse wheel: one zoom step in or out about the point under the mouse (in
  // pixels), which stays under it. Only while no tool is active.
  void ZoomAt(double px, double py, bool in);

  // The mouse over the image, in pixels. Each returns true when the drawing must
  // be redone.
  bool MyImageMouseDown(Button button, double px, double py);
  bool MyImageMouseMove(double px, double py);
  bool MyImageMouseUp(Button button, double px, double py);

  // What the window shows beside the drawing.
  CursorShape Cursor() const { return cursor_; }
  bool MouseConfined() const { return confined_; }
  // The rubber band, in pixels: a rectangle (zoom window) or a line (distance).
  struct RubberBand {
    enum Kind { None, Rectangle, Line } kind = None;
    TPixel from, to;
  };
  const RubberBand& Band() const { return band_; }
  bool DistanceVisible() const { return distanceVisible_; }
  const std::string& DistanceText() const { return distanceText_; }
  const std::string& CoordinateText() const { return coordinateText_; }

  // Flips SEC of the point nearest to (north, east) within kPickRadius, the
  // reference point winning a tie. True when a point was flipped.
  bool SelectPointAt(double north, double east);

  static double RoundHalfAway(double v);

 private:
  void EndTool();
  Database& Db() const;

  ProgramDatabase& db_;
  PlotPointSource& points_;
  int mode_;
  double dpiX_, dpiY_;
  int imagePx_;
  char decimal_ = '.';
  std::optional<TDonusum> view_;
  std::optional<TDonusum> saved_;
  int tool_ = kToolNone;
  struct Position {
    double x = 0, y = 0;
  };
  // Pan: millimetres; zoom window and distance: pixels, as each tool measures.
  std::optional<Position> first_;
  CursorShape cursor_ = CursorShape::Arrow;
  bool confined_ = false;
  RubberBand band_;
  bool distanceVisible_ = false;
  std::string distanceText_;
  std::string coordinateText_;
};

}  // namespace revevora
