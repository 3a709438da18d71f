// The picture viewer and the photo and sketch files of marks.
#include "views/ui/frm_image.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>

#include <cmath>

#include "platform/app_path.h"
#include "platform/printer.h"
#include "platform/settings.h"
#include "platform/ui.h"

namespace {

QPointer<frmImage>& TheInstance() {
  static QPointer<frmImage> instance;
  return instance;
}

// Resizes of the inner area reach the layout through this filter.
class ResizeWatch : public QObject {
 public:
  explicit ResizeWatch(frmImage* w) : QObject(w), w_(w) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Resize) w_->Form_Resize();
    return QObject::eventFilter(o, e);
  }

 private:
  frmImage* w_;
};

}  // namespace

frmImage* frmImage::Instance() {
  QPointer<frmImage>& p = TheInstance();
  if (!p) p = new frmImage();
  return p;
}

bool frmImage::Exists() { return !TheInstance().isNull(); }

frmImage::frmImage(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("frmImage"));
  setWindowTitle(QStringLiteral("Picture Viewer"));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowIcon(QApplication::windowIcon());

  auto* inner = new QWidget(this);
  inner->setObjectName(QStringLiteral("inner"));
  setCentralWidget(inner);
  Picture1 = new QWidget(inner);
  Picture1->setObjectName(QStringLiteral("Picture1"));
  Picture2 = new QLabel(Picture1);
  Picture2->setObjectName(QStringLiteral("Picture2"));
  Picture2->setFrameShape(QFrame::NoFrame);
  Picture2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The picture is drawn at the size Form_Resize gives the box (its shape kept).
  Picture2->setScaledContents(true);
  HScroll1 = new QScrollBar(Qt::Horizontal, inner);
  HScroll1->setObjectName(QStringLiteral("HScroll1"));
  VScroll1 = new QScrollBar(Qt::Vertical, inner);
  VScroll1->setObjectName(QStringLiteral("VScroll1"));
  for (QScrollBar* s : {HScroll1, VScroll1}) {
    s->setRange(0, 0);
    s->setTracking(false);  // the picture moves when the value is set, not while dragging
  }
  connect(HScroll1, &QScrollBar::valueChanged, this, [this](int v) { Picture2->move(-v, Picture2->y()); });
  connect(VScroll1, &QScrollBar::valueChanged, this, [this](int v) { Picture2->move(Picture2->x(), -v); });
  cboPicViewer = new QComboBox(inner);
  cboPicViewer->setObjectName(QStringLiteral("cboPicViewer"));
  QFont font(QStringLiteral("Courier New"));
  font.setPointSizeF(9.75);
  font.setStyleHint(QFont::TypeWriter);
  cboPicViewer->setFont(font);
  cboPicViewer->move(0, 0);
  connect(cboPicViewer, qOverload<int>(&QComboBox::activated), this, &frmImage::cboPicViewer_Click);
  for (QWidget* c : {static_cast<QWidget*>(Picture1), static_cast<QWidget*>(Picture2),
                     static_cast<QWidget*>(HScroll1), static_cast<QWidget*>(VScroll1),
                     static_cast<QWidget*>(cboPicViewer)})
    c->hide();
  inner->installEventFilter(new ResizeWatch(this));

  QMenuBar* bar = menuBar();
  bar->setNativeMenuBar(false);
  QAction* print = bar->addAction(QStringLiteral("Print"));
  print->setObjectName(QStringLiteral("mnuPrint"));
  connect(print, &QAction::triggered, this, &frmImage::mnuPrint_Click);
  QAction* exit = bar->addAction(QStringLiteral("Exit"));
  exit->setObjectName(QStringLiteral("mnuExit"));
  connect(exit, &QAction::triggered, this, &frmImage::mnuExit_Click);

  // F10 would otherwise go to the menu bar on many desktops.
  auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
  connect(f10, &QShortcut::activated, this, &frmImage::ShowPicList);

  RestorePlacement();
}

void frmImage::RestorePlacement() {
  Settings::PlacementDefaults d;
  d.height = Settings::GetSetting(QStringLiteral("frmImage"), QStringLiteral("Height"), QStringLiteral("6000"));
  d.width = Settings::GetSetting(QStringLiteral("frmImage"), QStringLiteral("Width"), QStringLiteral("7500"));
  // The default place centres the window on the screen.
  QRect screen(0, 0, 1024, 768);
  if (QScreen* s = QGuiApplication::primaryScreen()) screen = s->geometry();
  const double h = d.height.toDouble(), w = d.width.toDouble();
  const auto half = [](double v) { return QString::number(static_cast<long long>(std::nearbyint(v)) / 2); };
  d.top = half(screen.height() * double(Settings::kTwipsPerPixel) - h);
  d.left = half(screen.width() * double(Settings::kTwipsPerPixel) - w);
  Settings::RestorePlacement(this, QStringLiteral("frmImage"), QString(), d);
}

void frmImage::LoadPic(const QString& PicFileName, std::string& ErrMsg) {
  ErrMsg.clear();
  // Photos of today's cameras decode to more than the reader's default limit
  // (128 MB, about 33 million pixels); allow up to 1 GB.
  constexpr int kPictureLimitMb = 1024;
  if (QImageReader::allocationLimit() != 0 && QImageReader::allocationLimit() < kPictureLimitMb)
    QImageReader::setAllocationLimit(kPictureLimitMb);
  QImageReader reader(PicFileName);
  reader.setAutoTransform(false);
  QImage image = reader.read();
  if (image.isNull()) {
    ErrMsg = "Unable to load the picture " + PicFileName.toStdString() + ": " + reader.errorString().toStdString();
    return;
  }
  image_ = image;
  picFile_ = PicFileName;
  HScroll1->show();
  VScroll1->show();
  Picture1->show();
  Picture2->show();
  Picture2->setPixmap(QPixmap::fromImage(image));
  HScroll1->setValue(0);
  VScroll1->setValue(0);
  Picture2->move(0, 0);
  HScroll1->setSingleStep(10);
  VScroll1->setSingleStep(10);
  HScroll1->setPageStep(100);
  VScroll1->setPageStep(100);
  Form_Resize();
}

void frmImage::Form_Resize() {
  QWidget* inner = centralWidget();
  if (!inner || !HScroll1) return;
  const int sbw = VScroll1->sizeHint().width();
  const int sbh = HScroll1->sizeHint().height();
  // An inner area too small for the scroll bars gives an empty viewport.
  const int w = std::max(0, inner->width() - sbw);
  const int h = std::max(0, inner->height() - sbh);
  Picture1->setGeometry(0, 0, w, h);
  HScroll1->setGeometry(0, h, w, sbh);
  VScroll1->setGeometry(w, 0, sbw, h);
  // The picture fitted inside the viewport with its shape kept, centred: a
  // sketch of bearings and distances stretched to the window would be a wrong
  // drawing, and a photo larger than the window is seen whole.
  if (!image_.isNull()) Picture2->setGeometry(Pictures::FittedRect(image_.size(), QSize(w, h)));
  // A picture that fits the viewport does not scroll.
  HScroll1->setMaximum(std::max(0, Picture2->width() - w));
  VScroll1->setMaximum(std::max(0, Picture2->height() - h));
  cboPicViewer->raise();
}

void frmImage::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  Form_Resize();
}

void frmImage::keyPressEvent(QKeyEvent* e) {
  // Keys the controls leave alone reach the window: Esc closes it, F10 lists pictures.
  if (e->key() == Qt::Key_Escape) {
    e->accept();
    close();
    return;
  }
  if (e->key() == Qt::Key_F10) {
    e->accept();
    ShowPicList();
    return;
  }
  QMainWindow::keyPressEvent(e);
}

void frmImage::ShowPicList() {
  cboPicViewer->clear();
  const QString folder =
      Settings::GetSetting(QStringLiteral("Settings"), QStringLiteral("LastDatDirectory"), QDir::homePath());
  const QDir dir(folder);
  if (!folder.isEmpty() && dir.exists()) {
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files, QDir::Name))
      if (fi.fileName().endsWith(QLatin1String("jpg"), Qt::CaseInsensitive))
        cboPicViewer->addItem(fi.absoluteFilePath());
  }
  cboPicViewer->setCurrentIndex(-1);
  cboPicViewer->adjustSize();
  cboPicViewer->show();
  cboPicViewer->raise();
  cboPicViewer->setFocus();
}

void frmImage::cboPicViewer_Click(int index) {
  if (index < 0 || index >= cboPicViewer->count()) return;
  std::string err;
  LoadPic(cboPicViewer->itemText(index), err);
  if (!err.empty()) Ui::MsgBox(Ui::CoreText(err), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
}

void frmImage::mnuPrint_Click() {
  QPrinter& printer = Printer::Current();
  if (!Ui::ChoosePrinter(printer, QStringLiteral("Select Printer"))) return;
  update();
  std::string err;
  if (!Printer::PrintImage(printer, image_, true, err))
    Ui::MsgBox(Ui::CoreText(err), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
}

void frmImage::mnuExit_Click() {
  cboPicViewer->clear();
  cboPicViewer->hide();
  hide();
}

void frmImage::closeEvent(QCloseEvent* e) {
  // Esc and the close box unload the window; its placement is kept.
  Settings::SavePlacement(this, QStringLiteral("frmImage"), QString(), true);
  e->accept();
}

namespace Pictures {

QRect FittedRect(const QSize& picture, const QSize& area) {
  if (picture.isEmpty() || area.isEmpty()) return {};
  const QSize fitted = picture.scaled(area, Qt::KeepAspectRatio);
  return QRect(QPoint((area.width() - fitted.width()) / 2, (area.height() - fitted.height()) / 2), fitted);
}

QString MarkPictureFile(const QString& datFile, const QString& pid, bool sketch) {
  if (datFile.isEmpty() || pid.isEmpty()) return {};
  const QString folder = QFileInfo(datFile).absolutePath();
  const QString found = App::FindFileNoCase(folder, pid + (sketch ? QStringLiteral("sk.jpg") : QStringLiteral("ph.jpg")));
  return QFileInfo(found).isFile() ? found : QString();
}

}  // namespace Pictures
