#pragma once
// frmPlot: the marks of the datasheet file on a map in UTM coordinates, with
// their symbols and labels, latitude and longitude ticks and towns; zoom,
// recentre, a zoom box, pick, Find, the grid distance between two marks, and
// the commands of the picked mark (photo, datasheet, delete). It draws from the
// plot files (plot/plot_files.h), never from the datasheet file.
//
// Drawing: Plot() paints the whole picture into a cached image (PlotPainter);
// paint events only copy it, with the zoom box and the rubber line of a
// measurement drawn over it. Mouse positions are taken in metres (easting,
// northing) through the mapping of the last drawing.
//
// One instance: File > Plot creates it and shows it without waiting; E&xit
// only hides it (its state survives); the close box destroys it.
#include <QImage>
#include <QMainWindow>
#include <QPoint>
#include <QString>
#include <string>
#include <vector>

#include "plot/plot_files.h"
#include "plot/plot_view.h"
#include "plot/ui/plot_painter.h"

class QAction;
class QMenu;
class PlotCanvas;

class frmPlot : public QMainWindow {
  Q_OBJECT
 public:
  static frmPlot* Instance();
  static bool Exists();

  // The window's state (see plot/plot_view.h for the rules).
  int ZoomFactor = 0;       // 1-15; 0: the next Plot reloads the plot files and fits
  int FitZoom = 0;          // the zoom of the last fit: Zoom Out stops there
  int TickInterval = 0;     // arc-seconds, from the zoom of each drawing
  double CenterEast = 0, CenterNorth = 0;
  modPlot::PlotData Data;   // the marks and towns of the last load
  long SelectedPoint = 0;   // the mark picked last (0: none)
  std::vector<long> CoincidentPoints;
  bool InverseMode = false;
  long InverseFrom = 0, InverseTo = 0;
  double InverseLineEast = 0, InverseLineNorth = 0;
  bool BoxDragging = false;
  double BoxEast1 = 0, BoxNorth1 = 0, BoxEast2 = 0, BoxNorth2 = 0;
  // The datasheet file the loaded marks come from (Delete changes only it).
  QString PlotDatFile;

  // Menu items.
  QAction *mnuPlot = nullptr, *mnuZoomIn = nullptr, *mnuZoomOut = nullptr, *mnuFind = nullptr,
          *mnuPrint = nullptr, *mnuHelp = nullptr, *mnuExit = nullptr;
  QMenu *mnuOptions = nullptr, *mnuPlotOptions = nullptr;
  QAction *mnuPltNum = nullptr, *mnuPltPID = nullptr, *mnuPltDes = nullptr, *mnuPlotGridTks = nullptr,
          *mnuPltTitle = nullptr, *mnuPlotCities = nullptr, *mnuOptFont = nullptr;
  QMenu* mnuGoto = nullptr;  // the popup of the picked mark
  QAction *mnuPhoto = nullptr, *mnuDSht = nullptr, *mnuInverse = nullptr, *mnuDelete = nullptr;

  // Writes the plot files of a datasheet file from its index; the next load
  // (ZoomFactor 0) reads them with their zone. False with ErrMsg on failure.
  bool MakePlotFiles(const QString& datFile, const QString& indexFile, std::string& ErrMsg);

  // Draws the whole picture; with ZoomFactor 0 it first reloads the plot files
  // and fits all data into the window.
  void Plot();

  // The drawing area and the picture of the last drawing.
  QWidget* Canvas() const;
  const QImage& Picture() const { return picture_; }
  const modPlot::View& CurrentView() const { return view_; }
  // Pixels of the drawing area <-> metres.
  QPointF ToPixel(double east, double north) const;
  void ToMetres(const QPointF& pixel, double& east, double& north) const;

  // Mouse handlers, positions in metres; button as Qt gives it.
  void Form_MouseDown(Qt::MouseButton button, double x, double y);
  void Form_MouseMove(Qt::MouseButtons buttons, double x, double y);
  void Form_MouseUp(Qt::MouseButton button, double x, double y);

  void mnuPlot_Click();
  void mnuZoomIn_Click();
  void mnuZoomOut_Click();
  void mnuFind_Click();
  void mnuInverse_Click();
  void mnuPhoto_Click();
  void mnuDSht_Click();
  void mnuDelete_Click();
  void mnuPltNum_Click();
  void mnuPltPID_Click();
  void mnuPltDes_Click();
  void mnuPlotGridTks_Click();
  void mnuPltTitle_Click();
  void mnuPlotCities_Click();
  void mnuOptFont_Click();
  void mnuPrint_Click();
  void mnuHelp_Click();
  void mnuExit_Click();

  // The photo of a mark: PID + "ph.jpg", else designation + "ph.jpg", found
  // in the photo folder's listing without regard to case.
  void ShowPhoto(const std::string& Pid, const std::string& Designation);

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  friend class PlotCanvas;
  frmPlot();
  void Form_Load();
  void BuildMenus();
  void Render();
  void CanvasResized();
  void PaintOverlays(QPainter& p) const;
  void EndMeasurement();
  bool LoadAndFit(bool cities);
  void SaveToggle(QAction* item, const char* key);

  PlotCanvas* canvas_ = nullptr;
  PlotPainter painter_;
  QImage picture_;
  modPlot::View view_;
  bool viewValid_ = false;
  bool plotting_ = false;
  QPoint pressGlobal_;
  // The plot files last written, and the zone of the files loaded.
  modVornex::PlotZone filesZone_;
  QString filesDatFile_;
  bool filesZoneKnown_ = false;
  modVornex::PlotZone zone_;
  bool zoneKnown_ = false;
  // The line between the two marks of a measurement while its distance shows.
  bool measured_ = false;
};
