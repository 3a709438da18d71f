/*
 * Shows the plotted marks in a zoomable window and turns mouse and menu actions into a new view of
 * them. Plot() is the central step: with ZoomFactor 0 it reads the plot files through LoadAndFit,
 * then Render computes view_ and paints picture_, which the canvas copies on paint events. Most
 * commands only change CenterEast, CenterNorth or ZoomFactor and then call Plot(). view_ and the
 * size of picture_ also convert mouse pixels to metres, so viewValid_ holds back mouse presses,
 * moves and overlays until a drawing exists. MakePlotFiles has to succeed before a load can show a
 * newly opened datasheet file.
 */
#include "plot/ui/frm_plot.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <exception>

#include "app/maintenance.h"
#include "app/ui/dlg_processing.h"
#include "app/ui/frm_main.h"
#include "app/ui/rebuild_step.h"
#include "common/config.h"
#include "common/text.h"
#include "datasheet/datasheet_store.h"
#include "datasheet/mark_index.h"
#include "geodesy/calcs.h"
#include "platform/app_path.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/pump.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "platform/wait_cursor.h"
#include "views/ui/frm_image.h"
#include "views/ui/frm_view.h"

namespace {

const QString kSection = QStringLiteral("frmPlot");
const QString kDeleteTitle = QStringLiteral("Delete Description");

// The QPointer turns null by itself once the window is destroyed, so Instance() builds a fresh
// window after the close box instead of returning a dangling pointer.
QPointer<frmPlot>& TheInstance() {
  static QPointer<frmPlot> instance;
  return instance;
}

QString Setting(const QString& key, const QString& def) { return Settings::GetSetting(kSection, key, def); }

}  // namespace

// The drawing area: copies the picture, draws the overlays over it and hands
// the mouse to the window in metres.
class PlotCanvas : public QWidget {
 public:
  explicit PlotCanvas(frmPlot* plot) : QWidget(plot), plot_(plot) {
    setObjectName(QStringLiteral("Canvas"));
    // Moves must arrive with no button held: the position caption and the rubber line of a
    // measurement both follow the bare pointer.
    setMouseTracking(true);
    // Qt does not clear the background for an opaque widget, so paintEvent has to cover every
    // pixel itself; that is why it fills the area white before it copies the picture, which may be
    // empty or of another size.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.drawImage(0, 0, plot_->picture_);
    plot_->PaintOverlays(p);
  }
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    plot_->CanvasResized();
  }
  void mousePressEvent(QMouseEvent* e) override {
    double x = 0, y = 0;
    plot_->ToMetres(e->position(), x, y);
    // Stored before the handler runs, because a right press opens the popup menu at this screen
    // position from inside Form_MouseDown.
    plot_->pressGlobal_ = e->globalPosition().toPoint();
    plot_->Form_MouseDown(e->button(), x, y);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    double x = 0, y = 0;
    plot_->ToMetres(e->position(), x, y);
    // A move passes the set of buttons held down, while press and release pass the one button that
    // changed.
    plot_->Form_MouseMove(e->buttons(), x, y);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    double x = 0, y = 0;
    plot_->ToMetres(e->position(), x, y);
    plot_->Form_MouseUp(e->button(), x, y);
  }

 private:
  frmPlot* plot_;
};

frmPlot* frmPlot::Instance() {
  QPointer<frmPlot>& p = TheInstance();
  if (!p) p = new frmPlot();
  return p;
}

bool frmPlot::Exists() { return !TheInstance().isNull(); }

// The order matters: BuildMenus creates the actions whose check marks Form_Load restores, and the
// canvas must exist before Plot or a resize can use it.
frmPlot::frmPlot() : QMainWindow(nullptr) {
  setObjectName(QStringLiteral("frmPlot"));
  setWindowTitle(QStringLiteral("Plot"));
  // Closing destroys the window, whereas hide() does not count as closing; mnuExit_Click relies on
  // that to keep the loaded marks and the view.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowIcon(QApplication::windowIcon());
  canvas_ = new PlotCanvas(this);
  setCentralWidget(canvas_);
  resize(800, 600);
  BuildMenus();
  Form_Load();
}

QWidget* frmPlot::Canvas() const { return canvas_; }

void frmPlot::BuildMenus() {
  QMenuBar* bar = menuBar();
  bar->setNativeMenuBar(false);
  // Creates one action, puts it on a menu bar or a menu and connects triggered to the slot.
  // setChecked() called from code does not emit triggered, so restoring or clearing a check mark
  // never runs a menu handler.
  auto item = [this](QWidget* on, const char* name, const QString& caption, void (frmPlot::*slot)()) {
    auto* a = new QAction(caption, this);
    a->setObjectName(QLatin1String(name));
    on->addAction(a);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  mnuPlot = item(bar, "mnuPlot", QStringLiteral("Plot"), &frmPlot::mnuPlot_Click);
  mnuZoomIn = item(bar, "mnuZoomIn", QStringLiteral("Zoom In"), &frmPlot::mnuZoomIn_Click);
  mnuZoomOut = item(bar, "mnuZoomOut", QStringLiteral("Zoom Out"), &frmPlot::mnuZoomOut_Click);
  mnuFind = item(bar, "mnuFind", QStringLiteral("&Find"), &frmPlot::mnuFind_Click);
  mnuPrint = item(bar, "mnuPrint", QStringLiteral("Print"), &frmPlot::mnuPrint_Click);
  mnuOptions = bar->addMenu(QStringLiteral("&Options"));
  mnuOptions->setObjectName(QStringLiteral("mnuOptions"));
  mnuPlotOptions = mnuOptions->addMenu(QStringLiteral("Plot"));
  mnuPlotOptions->setObjectName(QStringLiteral("mnuPlotOptions"));
  mnuPltNum = item(mnuPlotOptions, "mnuPltNum", QStringLiteral("Point Numbers"), &frmPlot::mnuPltNum_Click);
  mnuPltPID = item(mnuPlotOptions, "mnuPltPID", QStringLiteral("PID's"), &frmPlot::mnuPltPID_Click);
  mnuPltDes = item(mnuPlotOptions, "mnuPltDes", QStringLiteral("Designations"), &frmPlot::mnuPltDes_Click);
  mnuPlotGridTks = item(mnuPlotOptions, "mnuPlotGridTks", QStringLiteral("&Grid Ticks"), &frmPlot::mnuPlotGridTks_Click);
  mnuPltTitle = item(mnuPlotOptions, "mnuPltTitle", QStringLiteral("&Title"), &frmPlot::mnuPltTitle_Click);
  mnuPlotCities =
      item(mnuPlotOptions, "mnuPlotCities", QStringLiteral("&Cities and Towns"), &frmPlot::mnuPlotCities_Click);
  // Qt flips the check mark before it emits triggered, so the toggle handlers already read the new
  // state.
  for (QAction* a : {mnuPltNum, mnuPltPID, mnuPltDes, mnuPlotGridTks, mnuPltTitle, mnuPlotCities}) a->setCheckable(true);
  mnuOptFont = item(mnuOptions, "mnuOptFont", QStringLiteral("&Font"), &frmPlot::mnuOptFont_Click);
  mnuHelp = item(bar, "mnuHelp", QStringLiteral("&Help"), &frmPlot::mnuHelp_Click);
  mnuExit = item(bar, "mnuExit", QStringLiteral("E&xit"), &frmPlot::mnuExit_Click);

  // This menu is not on the bar; the window owns it, and a right press in the drawing area pops it
  // up for the picked mark.
  mnuGoto = new QMenu(QStringLiteral("Goto"), this);
  mnuGoto->setObjectName(QStringLiteral("mnuGoto"));
  mnuPhoto = item(mnuGoto, "mnuPhoto", QStringLiteral("&Photo"), &frmPlot::mnuPhoto_Click);
  mnuDSht = item(mnuGoto, "mnuDSht", QStringLiteral("&D-Sheet"), &frmPlot::mnuDSht_Click);
  mnuInverse = item(mnuGoto, "mnuInverse", QStringLiteral("&Inverse"), &frmPlot::mnuInverse_Click);
  mnuGoto->addSeparator();
  mnuDelete = item(mnuGoto, "mnuDelete", QStringLiteral("Delete"), &frmPlot::mnuDelete_Click);
}

void frmPlot::Form_Load() {
  // The options of the last run; the window keeps no position or size.
  const double points = Text::Val(Cp1252::FromQString(Setting(QStringLiteral("PlotFontSize"), QStringLiteral("8"))));
  painter_.SetFont(Setting(QStringLiteral("PlotFontName"), QStringLiteral("Courier New")), points);
  // Only the exact text "True" checks an item, the form SaveToggle writes; any other stored text
  // unchecks it.
  auto restore = [](QAction* a, const QString& key, const QString& def) {
    a->setChecked(Setting(key, def) == QLatin1String("True"));
  };
  restore(mnuPltNum, QStringLiteral("PlotNum"), QStringLiteral("True"));
  restore(mnuPltPID, QStringLiteral("PlotPid"), QStringLiteral("True"));
  restore(mnuPltDes, QStringLiteral("PlotDes"), QStringLiteral("True"));
  restore(mnuPlotGridTks, QStringLiteral("PlotGrid"), QStringLiteral("True"));
  restore(mnuPltTitle, QStringLiteral("PlotTitle"), QStringLiteral("True"));
  restore(mnuPlotCities, QStringLiteral("PlotCities"), QStringLiteral("False"));
  // Zero makes the first Plot() load the plot files and fit them.
  ZoomFactor = 0;
}

// Records the zone and the datasheet name beside the files just written, not in zone_ and
// PlotDatFile. Those two describe the marks on screen and change only when LoadAndFit has read the
// new files, so a redraw in between still matches its own data. On failure the earlier record
// stays as it was.
bool frmPlot::MakePlotFiles(const QString& datFile, const QString& indexFile, std::string& ErrMsg) {
  modVornex::PlotFilePaths paths;
  paths.IndexFile = Files::PathBytes(indexFile);
  paths.TownsFile = Config::SupportFile("Towns.txt");
  paths.CoordsFile = Files::PathBytes(App::Join(App::Path(), QString::fromStdString(modVornex::kPlotCoordsFile)));
  paths.CitiesFile = Files::PathBytes(App::Join(App::Path(), QString::fromStdString(modVornex::kPlotCitiesFile)));
  modVornex::PlotZone zone;
  if (!modVornex::MakePlotFiles(paths, zone, ErrMsg)) return false;
  filesZone_ = zone;
  filesZoneKnown_ = true;
  filesDatFile_ = datFile;
  return true;
}

// The mapping comes from the last drawing's view and picture size, not from the canvas size, so
// overlays and mouse positions agree with the picture on screen.
QPointF frmPlot::ToPixel(double east, double north) const {
  const PlotMapping m = PlotMapping::Of(view_, picture_.width(), picture_.height());
  return QPointF(m.X(east), m.Y(north));
}

// The canvas calls this for each mouse event, even before the first drawing; Form_MouseDown and
// Form_MouseMove then discard the result because viewValid_ is false.
void frmPlot::ToMetres(const QPointF& pixel, double& east, double& north) const {
  const PlotMapping m = PlotMapping::Of(view_, picture_.width(), picture_.height());
  east = m.East(pixel.x());
  north = m.North(pixel.y());
}

bool frmPlot::LoadAndFit(bool cities) {
  // The old marks are dropped from Data and from the painter before the read, so a failed load
  // cannot leave them behind.
  Data = modPlot::PlotData{};
  painter_.SetMarks(Data);
  std::string err;
  const std::string folder = App::PathBytes();
  const bool loaded = modPlot::LoadPlotFiles(folder + "/" + modVornex::kPlotCoordsFile,
                                             folder + "/" + modVornex::kPlotCitiesFile, Data, err);
  if (!loaded) {
    // With no valid view, presses, moves, overlays and redraws on resize do nothing. ZoomFactor is
    // still 0 here, so the next Plot() tries the load again.
    viewValid_ = false;
    picture_.fill(Qt::white);
    canvas_->update();
    if (err == modPlot::kFileNotFound)
      Ui::MsgBox(Ui::CoreText(err), Ui::Buttons::OK, Ui::Icon::None, QStringLiteral("Load Plot File"));
    else
      Ui::MsgBox(Ui::CoreText(err), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
    return false;
  }
  // The ticks take the zone the loaded files were written in.
  zone_ = filesZone_;
  zoneKnown_ = filesZoneKnown_;
  PlotDatFile = filesDatFile_;
  painter_.SetMarks(Data);
  // Maximizing comes before the canvas size is read, since the fit depends on the proportions of
  // the area. The resize it causes draws nothing, because plotting_ is set while Plot() runs.
  if (!isMaximized()) showMaximized();
  const QSize area = canvas_->size();
  const modPlot::Fit f = modPlot::FitView(Data, cities, area.width() > 0 ? area.width() : 800,
                                          area.height() > 0 ? area.height() : 600);
  CenterEast = f.CenterEast;
  CenterNorth = f.CenterNorth;
  FitZoom = f.FitZoom;
  // A nonzero zoom marks the files as loaded; later calls of Plot() keep Data and only draw.
  ZoomFactor = FitZoom;
  return true;
}

// plotting_ keeps a second drawing from starting inside this one, for example from a resize while
// the window is maximized or a message box is open. Every way out after it is set must clear it,
// or the window would never draw again; the catch block ensures this for exceptions.
void frmPlot::Plot() {
  if (plotting_) return;
  plotting_ = true;
  try {
    const bool cities = mnuPlotCities->isChecked();
    if (ZoomFactor == 0 && !LoadAndFit(cities)) {
      plotting_ = false;
      return;
    }
    // The current spacing is passed in because zoom 15 has none of its own and keeps the one in
    // use.
    TickInterval = modPlot::TickIntervalFor(ZoomFactor, TickInterval);
    // The size caption stays until the next mouse move replaces it with the position.
    setWindowTitle(QString::fromStdString(modPlot::ViewCaption(ZoomFactor)));
    // The label font size is read from the settings at each drawing.
    painter_.SetFont(painter_.FontFamily(),
                     Text::Val(Cp1252::FromQString(Setting(QStringLiteral("PlotFontSize"), QStringLiteral("8")))));
    Render();
  } catch (const std::exception& e) {
    Ui::MsgBox(Ui::CoreText(e.what()), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
  }
  plotting_ = false;
}

// Draws from the present centre, zoom and menu check marks without touching the files. Plot() and
// CanvasResized share it; zoom 0 means nothing is loaded, so there is nothing to draw.
void frmPlot::Render() {
  if (ZoomFactor < 1) return;
  // An empty canvas, as before the first layout, is drawn at the window's starting size of 800 by
  // 600.
  const QSize area = canvas_->size().isEmpty() ? QSize(800, 600) : canvas_->size();
  if (picture_.size() != area) picture_ = QImage(area, QImage::Format_RGB32);
  view_ = modPlot::ViewFor(ZoomFactor, CenterEast, CenterNorth, area.width(), area.height());
  viewValid_ = true;
  PlotPainter::Options o;
  o.Numbers = mnuPltNum->isChecked();
  o.Pids = mnuPltPID->isChecked();
  o.Designations = mnuPltDes->isChecked();
  o.Ticks = mnuPlotGridTks->isChecked();
  o.Towns = mnuPlotCities->isChecked();
  // The zone is passed as null as long as no successful MakePlotFiles of this window stands behind
  // the loaded files.
  painter_.Draw(picture_, view_, Data, o, zoneKnown_ ? &zone_ : nullptr, TickInterval);
  canvas_->update();
}

void frmPlot::CanvasResized() {
  // The same view, drawn again at the new size (not fitted again).
  if (viewValid_ && !plotting_) Render();
}

// Runs at each paint event and changes nothing in picture_, so the box and the lines can move
// without a new drawing and never appear in a printout.
void frmPlot::PaintOverlays(QPainter& p) const {
  if (!viewValid_) return;
  // Over any picture: a white line under a dashed black one.
  auto stroke = [&p](auto draw) {
    // Width 0 is a cosmetic pen, one pixel wide. The white line shows in the gaps of the black
    // dashes, which keeps the stroke visible on dark and light parts alike.
    p.setPen(QPen(Qt::white, 0));
    draw();
    QPen dash(Qt::black, 0, Qt::DashLine);
    p.setPen(dash);
    draw();
  };
  if (BoxDragging && !InverseMode) {
    // The box may be dragged in any direction, so its corners can come in any order; normalized()
    // gives the rectangle a positive width and height.
    const QRectF r = QRectF(ToPixel(BoxEast1, BoxNorth1), ToPixel(BoxEast2, BoxNorth2)).normalized();
    stroke([&] { p.drawRect(r); });
  }
  // An easting of 0 stands for no rubber line: it is the value until the mouse first moves in a
  // measurement and again once the measurement ends.
  if (InverseMode && Data.IsLoaded(InverseFrom) && InverseLineEast != 0) {
    const QPointF a = ToPixel(Data.PointEast[static_cast<std::size_t>(InverseFrom)],
                              Data.PointNorth[static_cast<std::size_t>(InverseFrom)]);
    const QPointF b = ToPixel(InverseLineEast, InverseLineNorth);
    stroke([&] { p.drawLine(a, b); });
  }
  if (measured_ && Data.IsLoaded(InverseFrom) && Data.IsLoaded(InverseTo)) {
    const auto at = [this](long n) {
      return ToPixel(Data.PointEast[static_cast<std::size_t>(n)], Data.PointNorth[static_cast<std::size_t>(n)]);
    };
    const QPointF a = at(InverseFrom), b = at(InverseTo);
    stroke([&] { p.drawLine(a, b); });
  }
}

// ---------------------------------------------------------------------------
// The mouse.

void frmPlot::Form_MouseDown(Qt::MouseButton button, double x, double y) {
  if (!viewValid_) return;
  if (button == Qt::LeftButton) {
    // Both corners start at the press point, so a release without movement leaves them equal,
    // which Form_MouseUp takes as a click.
    BoxEast1 = BoxEast2 = x;
    BoxNorth1 = BoxNorth2 = y;
    if (!InverseMode) {
      BoxDragging = !BoxDragging;
      canvas_->update();
      return;
    }
    // The second mark of a measurement.
    modPlot::FindNearestPoint(Data, x, y, SelectedPoint, CoincidentPoints);
    InverseTo = SelectedPoint;
    if (InverseTo == InverseFrom || !Data.IsLoaded(InverseFrom) || !Data.IsLoaded(InverseTo)) return;
    const std::size_t a = static_cast<std::size_t>(InverseFrom), b = static_cast<std::size_t>(InverseTo);
    InverseLineEast = InverseLineNorth = 0;  // the rubber line gives way to the measured one
    measured_ = true;
    // repaint() draws at once, so the measured line is on screen before the message box opens; it
    // stays there while measured_ is set.
    canvas_->repaint();
    double angle = 0, d = 0;
    // Grid distance from the differences in easting and northing: 300 m east and 400 m north give
    // d = 500, shown as "0.5 Km" and "0.3 Miles".
    Calcs::RectToPolar(Data.PointEast[b] - Data.PointEast[a], Data.PointNorth[b] - Data.PointNorth[a], angle, d);
    Ui::MsgBox(QString::fromStdString(modPlot::InverseText(d)), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
    measured_ = false;
    InverseFrom = InverseTo = 0;
    EndMeasurement();
    return;
  }
  if (button == Qt::RightButton) {
    // A right press abandons a running measurement first, so that Inverse in the popup can start a
    // new one from the mark picked here.
    if (InverseMode) EndMeasurement();
    // When no mark is near, the previous pick stays and the popup's commands act on that one.
    modPlot::FindNearestPoint(Data, x, y, SelectedPoint, CoincidentPoints);
    Ui::PopupMenu(mnuGoto, pressGlobal_);
  }
}

// Back to normal mouse handling. InverseFrom may keep its old value, which has no effect while
// InverseMode is off and is set anew by mnuInverse_Click.
void frmPlot::EndMeasurement() {
  InverseMode = false;
  InverseLineEast = InverseLineNorth = 0;
  canvas_->unsetCursor();
  canvas_->update();
}

void frmPlot::Form_MouseMove(Qt::MouseButtons, double x, double y) {
  if (!viewValid_) return;
  setWindowTitle(QString::fromStdString(modPlot::PositionCaption(x, y, ZoomFactor)));
  if (BoxDragging && !InverseMode) {
    // The moving corner is held at 0 when the pointer goes to negative coordinates.
    BoxEast2 = x < 0 ? 0 : x;
    BoxNorth2 = y < 0 ? 0 : y;
    canvas_->update();
  }
  if (InverseMode && InverseFrom != 0) {
    InverseLineEast = x;
    InverseLineNorth = y;
    canvas_->update();
  }
}

// Ends what a left press began: a click recentres at the same zoom, a box recentres on its middle
// and picks a zoom that shows it.
void frmPlot::Form_MouseUp(Qt::MouseButton button, double x, double y) {
  if (!BoxDragging || InverseMode) return;
  BoxDragging = false;
  canvas_->update();
  // Only the eastings are compared, so a drag straight up or down counts as a click too.
  if (BoxEast1 == BoxEast2) {
    // No movement across: a click, at the release point.
    if (button != Qt::LeftButton) return;
    CenterEast = x;
    CenterNorth = y;
    Plot();
    return;
  }
  if (BoxEast1 > BoxEast2) std::swap(BoxEast1, BoxEast2);
  // A box without height has no shape to fit, and h is a divisor below; the view stays as it is.
  if (BoxNorth1 == BoxNorth2) {
    Ui::Beep();
    return;
  }
  if (BoxNorth1 > BoxNorth2) std::swap(BoxNorth1, BoxNorth2);
  double w = BoxEast2 - BoxEast1;
  const double h = BoxNorth2 - BoxNorth1;
  CenterEast = (BoxEast1 + BoxEast2) / 2;
  CenterNorth = (BoxNorth1 + BoxNorth2) / 2;
  const double wc = canvas_->width(), hc = canvas_->height();
  // For a tall box the height decides, so it is turned into the width a view of that height has.
  // On an 800 by 600 canvas a box 2000 m wide and 3000 m high gives 0.2 < 0.4, so w becomes 3000 *
  // 800 / 600 = 4000 m. That lies between 2560 and 5120, which is zoom 8.
  if (hc / h < wc / w) w = h * wc / hc;  // a box taller than the window's shape
  // A width exactly on a bound, such as 5120 m, keeps the current zoom, and the view is only
  // recentred.
  ZoomFactor = modPlot::ZoomForWidth(w, ZoomFactor, /*exactTakesWider=*/false);
  Plot();
}

// ---------------------------------------------------------------------------
// Commands of the menu bar.

void frmPlot::mnuPlot_Click() {
  // Forces a reload and a new fit, which also drops the present centre and zoom.
  ZoomFactor = 0;
  canvas_->unsetCursor();
  Plot();
}

void frmPlot::mnuZoomIn_Click() {
  // Below 1 nothing is loaded; raising the zoom from 0 would make Plot() skip the load.
  if (ZoomFactor < 1 || ZoomFactor >= modPlot::kMaxZoom) return;
  ++ZoomFactor;
  Plot();
}

void frmPlot::mnuZoomOut_Click() {
  // Stops at the fit: with FitZoom 5, zoom 8 can go back to 5 and no wider. If Find has set a zoom
  // wider than the fit, this command does nothing.
  if (ZoomFactor > FitZoom && ZoomFactor > 1) {
    --ZoomFactor;
    Plot();
  }
}

void frmPlot::mnuFind_Click() {
  const QString s = Ui::InputBox(QStringLiteral("Enter point number, PID, or designation:"), QStringLiteral("Find Point"));
  const long i = modPlot::FindPoint(Data, Cp1252::FromQString(s));
  if (i < 0) {
    Ui::MsgBox(QStringLiteral("Point not found!"), Ui::Buttons::OK, Ui::Icon::None, QStringLiteral("Find Point"));
    return;
  }
  // Find moves the view only. SelectedPoint is unchanged, so the popup's commands still belong to
  // the mark picked with the mouse.
  CenterEast = Data.PointEast[static_cast<std::size_t>(i)];
  CenterNorth = Data.PointNorth[static_cast<std::size_t>(i)];
  ZoomFactor = modPlot::kFindZoom;
  Plot();
}

// Makes the picked mark the start of a measurement; from here a left press picks the second mark
// instead of starting a zoom box.
void frmPlot::mnuInverse_Click() {
  if (SelectedPoint <= 0) return;
  InverseMode = true;
  canvas_->setCursor(Qt::CrossCursor);
  InverseFrom = SelectedPoint;
}

// ---------------------------------------------------------------------------
// Commands of the picked mark.

void frmPlot::mnuPhoto_Click() {
  if (SelectedPoint > 0 && Data.IsLoaded(SelectedPoint))
    ShowPhoto(Data.PointPid[static_cast<std::size_t>(SelectedPoint)],
              Data.PointDesig[static_cast<std::size_t>(SelectedPoint)]);
}

// Looks in the PhotoDir setting, or in the folder of the open datasheet file when that is empty.
// The PID is tried before the designation, and the first matching entry of the listing is used.
void frmPlot::ShowPhoto(const std::string& Pid, const std::string& Designation) {
  try {
    QString folder = Settings::GetSetting(QStringLiteral("Settings"), QStringLiteral("PhotoDir"), QString());
    if (folder.isEmpty() && frmMain::Instance()) folder = frmMain::Instance()->DatFilePath;
    // Names are compared in the folder's listing: a designation is never
    // joined into a path, so one holding "/" or ".." finds nothing.
    const QStringList entries = folder.isEmpty() ? QStringList() : QDir(folder).entryList(QDir::Files);
    auto find = [&](const std::string& stem) -> QString {
      // PID "AB1234" looks for "AB1234ph.jpg", and a file named "ab1234PH.JPG" matches.
      const QString name = Cp1252::ToQString(stem) + QStringLiteral("ph.jpg");
      for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0) return QDir(folder).filePath(e);
      return {};
    };
    QString file = find(Pid);
    if (file.isEmpty()) file = find(Designation);
    if (file.isEmpty()) {
      Ui::MsgBox(QStringLiteral("Picture file name not found."), Ui::Buttons::OK, Ui::Icon::None,
                 QStringLiteral("View Picture"));
      return;
    }
    frmImage* viewer = frmImage::Instance();
    std::string err;
    viewer->LoadPic(file, err);
    if (!err.empty()) {
      Ui::MsgBox(Ui::CoreText(err), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
      return;
    }
    Ui::ShowModal(viewer);
  } catch (const std::exception& e) {
    Ui::MsgBox(Ui::CoreText(e.what()), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
  }
}

void frmPlot::mnuDSht_Click() {
  if (SelectedPoint < 1) return;
  try {
    const QString dat = frmMain::Instance() ? frmMain::Instance()->DatFile : QString();
    std::string text;
    // Marks at exactly the same position cannot be told apart by a click, so the datasheets of all
    // of them are joined in ascending number. One that cannot be read is left out without a
    // message.
    for (long n : CoincidentPoints) {
      if (!Data.IsLoaded(n)) continue;
      std::string sheet, err;
      modVornex::GetDescription(Files::PathBytes(dat), Data.PointPid[static_cast<std::size_t>(n)], sheet, err);
      if (err.empty()) text += sheet;
    }
    frmView* v = frmView::Instance();
    v->SetTextBytes(text);
    v->ShowModal();
  } catch (const std::exception& e) {
    Ui::MsgBox(Ui::CoreText(e.what()), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
  }
}

// Removes the picked mark's datasheet from the datasheet file, then rebuilds what derives from it
// in order: the index from the file, the plot files from the index, and the marks from the plot
// files. Every check and the confirmation come before the first change to the file.
void frmPlot::mnuDelete_Click() {
  if (SelectedPoint <= 0 || !Data.IsLoaded(SelectedPoint)) return;
  Pump::BusyGuard busy;
  // Another long operation holds the guard, so the command is dropped without a message. The guard
  // is held until this method returns, through the rebuild and both drawings.
  if (!busy.acquired()) return;
  try {
    frmMain* main = frmMain::Instance();
    if (!main || main->DatFile.isEmpty()) {
      Ui::MsgBox(QStringLiteral("No datasheet file is open."), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
      return;
    }
    // The marks and their numbers come from the plotted file: in another one
    // the same PID may be another datasheet.
    if (main->DatFile != PlotDatFile) {
      Ui::MsgBox(QStringLiteral("The plot was made from another datasheet file. Plot it again first."),
                 Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
      return;
    }
    const std::string pid = Data.PointPid[static_cast<std::size_t>(SelectedPoint)];
    const std::string desig = Data.PointDesig[static_cast<std::size_t>(SelectedPoint)];
    if (Ui::MsgBox(QStringLiteral("Warning-this will delete this point from the .dat file.\r\n") +
                       Cp1252::ToQString(pid + " " + desig) + QStringLiteral("\r\nContinue?"),
                   Ui::Buttons::YesNo, Ui::Icon::None, kDeleteTitle, /*defaultButton=*/2) != Ui::Answer::Yes)
      return;
    // Kept because the reload below fits all data and overwrites the centre and the zoom.
    const double keepEast = CenterEast, keepNorth = CenterNorth;
    const int keepZoom = ZoomFactor;
    const std::string dat = Files::PathBytes(main->DatFile);

    // Deleting goes by the offsets of the index, which must describe the file;
    // the datasheet is taken out and the file compressed in one rewrite.
    WaitCursor wait;
    std::string err;
    int count = 0;
    // One err serves both calls: the deletion runs only if the index matches, and a message from
    // either ends the command before the index or the plot files are rebuilt.
    if (Maintenance::IndexMatchesFile(dat, {pid}, err))
      Maintenance::DeleteDescriptions(dat, {pid}, {}, count, err, dlgProcessing::Reporter());
    if (!err.empty()) {
      // The progress window is hidden and the normal cursor restored first, so that neither gets
      // in the way of the message box.
      if (dlgProcessing::Exists()) dlgProcessing::Instance()->hide();
      wait.Restore();
      Ui::MsgBox(Ui::CoreText(err), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
      return;
    }
    // The numbers of the marks change with the files: nothing stays picked.
    SelectedPoint = 0;
    CoincidentPoints.clear();
    wait.Restore();
    Ui::MsgBox(QStringLiteral("Description deleted!"), Ui::Buttons::OK, Ui::Icon::None, kDeleteTitle);
    WaitCursor rebuild;
    RebuildIndexStep(this, main->DatFile, main->IndexFile, QStringLiteral("Creating Index"));
    if (!MakePlotFiles(main->DatFile, main->IndexFile, err)) {
      rebuild.Restore();
      Ui::MsgBox(Ui::CoreText(err), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
      return;
    }
    // Two drawings are needed: the first, at zoom 0, reloads the marks and sets a new FitZoom; the
    // second returns to the view the user had before the deletion.
    ZoomFactor = 0;
    Plot();
    CenterEast = keepEast;
    CenterNorth = keepNorth;
    ZoomFactor = keepZoom;
    Plot();
  } catch (const std::exception& e) {
    Ui::MsgBox(Ui::CoreText(e.what()), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
  }
}

// ---------------------------------------------------------------------------
// Options, printing, help, exit.

void frmPlot::SaveToggle(QAction* item, const char* key) {
  Settings::SaveSetting(kSection, QLatin1String(key), item->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
}

// The toggles change their check mark as they are chosen; the next drawing
// shows the change. Point numbers and PIDs are written at the same place, so
// checking one unchecks the other (only the chosen one's setting is saved).
void frmPlot::mnuPltNum_Click() {
  // setChecked() emits no triggered signal, so mnuPltPID_Click does not run and the PID setting
  // keeps its stored value.
  if (mnuPltNum->isChecked()) mnuPltPID->setChecked(false);
  SaveToggle(mnuPltNum, "PlotNum");
}
void frmPlot::mnuPltPID_Click() {
  if (mnuPltPID->isChecked()) mnuPltNum->setChecked(false);
  SaveToggle(mnuPltPID, "PlotPid");
}
void frmPlot::mnuPltDes_Click() { SaveToggle(mnuPltDes, "PlotDes"); }
void frmPlot::mnuPlotGridTks_Click() { SaveToggle(mnuPlotGridTks, "PlotGrid"); }
void frmPlot::mnuPltTitle_Click() { SaveToggle(mnuPltTitle, "PlotTitle"); }
void frmPlot::mnuPlotCities_Click() { SaveToggle(mnuPlotCities, "PlotCities"); }

void frmPlot::mnuOptFont_Click() {
  QString family = painter_.FontFamily();
  double points = painter_.FontPoints();
  if (!Ui::ChooseFont(family, points, QStringLiteral("Font"))) return;  // cancelled: the font stays
  painter_.SetFont(family, points);
  Settings::SaveSetting(kSection, QStringLiteral("PlotFontName"), family);
  // The size has to be saved and not just given to the painter, since Plot() reads it back from
  // the settings at each drawing. The new font appears with the next drawing.
  Settings::SaveSetting(kSection, QStringLiteral("PlotFontSize"), QString::fromStdString(Calcs::NumberText(points)));
}

void frmPlot::mnuPrint_Click() {
  try {
    QPrinter& printer = Printer::Current();
    if (!Ui::ChoosePrinter(printer, QStringLiteral("Select Printer"))) return;
    std::string err;
    // Prints the cached picture as last drawn, at the canvas's pixel size; options changed since
    // then are not in it.
    if (!Printer::PrintImage(printer, picture_, /*landscape=*/true, err))
      Ui::MsgBox(Ui::CoreText(err), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
  } catch (const std::exception& e) {
    Ui::MsgBox(Ui::CoreText(e.what()), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
  }
}

void frmPlot::mnuHelp_Click() {
  if (frmMain::Instance()) frmMain::Instance()->ShowHelp();
}

void frmPlot::mnuExit_Click() { hide(); }

void frmPlot::closeEvent(QCloseEvent* e) {
  // The close box destroys the window and its state.
  e->accept();
}
