// Main-window handlers: The map plot and the map picture.
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QScrollBar>
#include <exception>
#include <string>

#include "app/ui/dlg_processing.h"
#include "app/ui/frm_main.h"
#include "platform/app_path.h"
#include "platform/files.h"
#include "platform/pump.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "platform/wait_cursor.h"
#include "plot/ui/frm_plot.h"

namespace {

// Resizes of the client area lay out the map picture.
class MapResizeWatch : public QObject {
 public:
  explicit MapResizeWatch(frmMain* main) : QObject(main), main_(main) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Resize) main_->Form_Resize();
    return QObject::eventFilter(o, e);
  }

 private:
  frmMain* main_;
};

QString LastMapFile() {
  return Settings::GetSetting(QStringLiteral("Settings"), QStringLiteral("LastMapFile"),
                              App::Join(App::Path(), QStringLiteral("Kormanet.ico")));
}

// A scroll maximum of the picture's excess over the viewport. A picture
// smaller than the viewport gives a negative one: the bar then runs from 0 at
// its left (or top) end to that value at the other, and moving it shifts the
// picture right (or down) into the empty viewport.
void SetScrollMaximum(QScrollBar* bar, int maximum) {
  bar->setInvertedAppearance(maximum < 0);
  if (maximum < 0)
    bar->setRange(maximum, 0);
  else
    bar->setRange(0, maximum);
}

}  // namespace

void frmMain::SetUpMapView() {
  auto* area = new QWidget(this);
  area->setObjectName(QStringLiteral("MapArea"));
  setCentralWidget(area);
  Picture1 = new QWidget(area);
  Picture1->setObjectName(QStringLiteral("Picture1"));
  Picture2 = new QLabel(Picture1);
  Picture2->setObjectName(QStringLiteral("Picture2"));
  Picture2->setFrameShape(QFrame::NoFrame);
  Picture2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  HScroll1 = new QScrollBar(Qt::Horizontal, area);
  HScroll1->setObjectName(QStringLiteral("HScroll1"));
  VScroll1 = new QScrollBar(Qt::Vertical, area);
  VScroll1->setObjectName(QStringLiteral("VScroll1"));
  for (QScrollBar* s : {HScroll1, VScroll1}) {
    s->setRange(0, 0);
    s->setTracking(false);  // the picture moves when the bar is let go
  }
  connect(HScroll1, &QScrollBar::valueChanged, this, &frmMain::HScroll1_Change);
  connect(VScroll1, &QScrollBar::valueChanged, this, &frmMain::VScroll1_Change);
  for (QWidget* w : {Picture1, static_cast<QWidget*>(Picture2), static_cast<QWidget*>(HScroll1),
                     static_cast<QWidget*>(VScroll1)})
    w->hide();
  area->installEventFilter(new MapResizeWatch(this));
}

void frmMain::mnuOpenMap_Click() {
  try {
    MapFile = LastMapFile();
    const QString chosen = Ui::GetOpenFileName(QStringLiteral("Open Map File"), MapFile,
                                               QStringLiteral("Map Image Files (*.jpg *.bmp *.tif *.JPG *.BMP *.TIF)"));
    if (chosen.isEmpty()) return;  // cancelled
    MapFile = chosen;
    Settings::SaveSetting(QStringLiteral("Settings"), QStringLiteral("LastMapFile"), MapFile);
    LoadMapImage();
  } catch (const std::exception& e) {
    Ui::MsgBox(Ui::CoreText(e.what()), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
  }
}

void frmMain::LoadMapImage() {
  MapFile = LastMapFile();
  dlgProcessing* d = dlgProcessing::Instance();
  d->setWindowTitle(Ui::kTitle);
  d->SetLines(QStringLiteral("Loading Map Image"), QStringLiteral("Please wait..."));
  d->ShowNow();
  // Scanned maps decode to more than the reader's default limit (128 MB).
  constexpr int kPictureLimitMb = 1024;
  if (QImageReader::allocationLimit() != 0 && QImageReader::allocationLimit() < kPictureLimitMb)
    QImageReader::setAllocationLimit(kPictureLimitMb);
  QImageReader reader(MapFile);
  const QImage image = reader.read();
  if (image.isNull()) {
    // The view keeps what it showed; MapLoaded keeps its value.
    d->hide();
    Ui::MsgBox("Unable to load the map " + MapFile + ": " + reader.errorString(), Ui::Buttons::OK, Ui::Icon::None,
               Ui::kTitle);
    return;
  }
  for (QWidget* w : {Picture1, static_cast<QWidget*>(Picture2), static_cast<QWidget*>(HScroll1),
                     static_cast<QWidget*>(VScroll1)})
    w->show();
  Picture2->setPixmap(QPixmap::fromImage(image));
  Picture2->resize(image.size());
  HScroll1->setValue(0);
  VScroll1->setValue(0);
  Picture2->move(0, 0);
  for (QScrollBar* s : {HScroll1, VScroll1}) {
    s->setSingleStep(10);
    s->setPageStep(100);
  }
  d->hide();
  MapLoaded = true;
  Form_Resize();
}

void frmMain::Form_Resize() {
  if (!MapLoaded || !Picture1) return;
  const QWidget* area = centralWidget();
  const int sbw = VScroll1->sizeHint().width(), sbh = HScroll1->sizeHint().height();
  // Nothing while the window is minimised or too small for the bars.
  if (!(area->width() > sbw && area->height() > sbh)) return;
  Picture1->setGeometry(0, 0, area->width() - sbw, area->height() - sbh);
  HScroll1->setGeometry(0, Picture1->height(), Picture1->width(), sbh);
  VScroll1->setGeometry(Picture1->width(), 0, sbw, Picture1->height());
  SetScrollMaximum(HScroll1, Picture2->width() - Picture1->width());
  SetScrollMaximum(VScroll1, Picture2->height() - Picture1->height());
}

void frmMain::HScroll1_Change() { Picture2->move(-HScroll1->value(), Picture2->y()); }
void frmMain::VScroll1_Change() { Picture2->move(Picture2->x(), -VScroll1->value()); }

void frmMain::mnuPlot_Click() {
  Pump::BusyGuard busy;
  if (!busy.acquired()) return;
  if (DatFile.isEmpty()) {
    Ui::MsgBox(QStringLiteral("No datasheet file is open."), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
    return;
  }
  try {
    WaitCursor wait;
    frmPlot* plot = frmPlot::Instance();
    std::string err;
    if (!plot->MakePlotFiles(DatFile, IndexFile, err)) {
      wait.Restore();
      Ui::MsgBox(Ui::CoreText(err), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
      return;
    }
    // Also when the window is open, or hidden by its Exit: reload and fit.
    plot->ZoomFactor = 0;
    plot->Plot();
    plot->show();
    plot->raise();
    plot->activateWindow();
  } catch (const std::exception& e) {
    Ui::MsgBox(Ui::CoreText(e.what()), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
  }
}
