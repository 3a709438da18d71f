#include "app/ui/frm_main.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <exception>

#include "app/check_load_files.h"
#include "app/ui/frm_orv_splash.h"
#include "common/config.h"
#include "platform/app_path.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "platform/ui.h"

namespace {
frmMain* g_instance = nullptr;

using Slot = void (frmMain::*)();

// One row of the menu tree: depth (0 = menu bar), name, caption ("-" for a
// separator), handler (none for an item with a drop-down or a separator).
struct MenuRow {
  int depth;
  const char* name;
  const char* caption;
  Slot slot;
};

// The MRU items are added where this row stands.
constexpr const char* kMruPlace = "mnuFileMRUItem";

const MenuRow kMenu[] = {
    {0, "mnuFile", "&File", nullptr},
    {1, "mnuFileNew", "&New", &frmMain::mnuFileNew_Click},
    {1, "mnuOpen", "&Open", nullptr},
    {2, "mnuOpenCounty", "&County File", &frmMain::mnuOpenCounty_Click},
    {2, "mnuOpenDat", "&Dat File", &frmMain::mnuOpenDat_Click},
    {2, "mnuOpenMap", "&Map", &frmMain::mnuOpenMap_Click},
    {1, "mnuFileMRUSep", "-", nullptr},
    {1, kMruPlace, "", nullptr},
    {1, "mnuSep1", "-", nullptr},
    {1, "mnuExport", "&Export", &frmMain::mnuExport_Click},
    {1, "mnuSep2", "-", nullptr},
    {1, "mnuUpdate", "&Update From ORV Website", nullptr},
    {2, "mnuUpdateByCounty", "By &County", &frmMain::mnuUpdateByCounty_Click},
    {2, "mnuUpdtLatLonRad", "By Lat, Lon, Radius", &frmMain::mnuUpdtLatLonRad_Click},
    {2, "mnuUpdtbyProj", "By &Project", &frmMain::mnuUpdtbyProj_Click},
    {2, "mnuUpdateByPID", "By PID", &frmMain::mnuUpdateByPID_Click},
    {2, "mnuSep18", "-", nullptr},
    {2, "mnuCORSbyST", "CORS by State", &frmMain::mnuCORSbyST_Click},
    {1, "mnusep3", "-", nullptr},
    {1, "mnuPlot", "Plot", &frmMain::mnuPlot_Click},
    {1, "mnuReindex", "&Reindex", &frmMain::mnuReindex_Click},
    {1, "mnuSep4", "-", nullptr},
    {1, "mnuExit", "E&xit", &frmMain::mnuExit_Click},

    {0, "mnuEdit", "&Edit", nullptr},
    {1, "mnuDelDesc", "&Delete Descriptions", &frmMain::mnuDelDesc_Click},
    {1, "mnuSep5", "-", nullptr},
    {1, "mnuEditSA", "Street Atlas File", &frmMain::mnuEditSA_Click},

    {0, "mnuView", "&View / Print", nullptr},
    {1, "mnuViewList", "&Listings", nullptr},
    {2, "mnuViewHcl", "&Horizontal", &frmMain::mnuViewHcl_Click},
    {2, "mnuViewVcl", "&Vertical", &frmMain::mnuViewVcl_Click},
    {2, "mnuSep6", "-", nullptr},
    {2, "mnuViewPhotoList", "Photo List", &frmMain::mnuViewPhotoList_Click},
    {2, "mnuViewSketchList", "Sketch List", &frmMain::mnuViewSketchList_Click},
    {2, "mnuNotSearched", "Not Searched For List", &frmMain::mnuNotSearched_Click},
    {2, "mnuPrintNRList", "Not Recovered List", &frmMain::mnuPrintNRList_Click},
    {2, "mnuBmNotGPSed", "Rec BM Not Positioned List", &frmMain::mnuBmNotGPSed_Click},
    {2, "mnuRecNotPhoto", "Rec Not Photoed List", &frmMain::mnuRecNotPhoto_Click},
    {2, "mnusep7", "-", nullptr},
    {2, "mnuPostedHts", "BMs with Posted Hts", &frmMain::mnuPostedHts_Click},
    {1, "mnuViewDesc", "&Descriptions", nullptr},
    {2, "mnuViewHDesc", "Horizontal", nullptr},
    {3, "mnuAllHorizontal", "All Horizontal", &frmMain::mnuAllHorizontal_Click},
    {3, "mnuHorizFirst", "First Order and Better", &frmMain::mnuHorizFirst_Click},
    {2, "mnuViewVDesc", "Vertical", nullptr},
    {3, "mnuAllVert", "All Vertical", &frmMain::mnuAllVert_Click},
    {3, "mnuVertFirst", "First Order Only", &frmMain::mnuVertFirst_Click},
    {2, "mnusep8", "-", nullptr},
    {2, "mnuBdyMons", "Boundary Monuments", &frmMain::mnuBdyMons_Click},
    {2, "mnuLandMarks", "Landmarks", &frmMain::mnuLandMarks_Click},
    {2, "mnusep9", "-", nullptr},
    {2, "mnuViewCors", "CORS", &frmMain::mnuViewCors_Click},
    {2, "mnuViewFBN", "FBN/CBN", &frmMain::mnuViewFBN_Click},
    {2, "mnuViewPacs", "PACS/SACS", &frmMain::mnuViewPacs_Click},
    {2, "mnuViewTidal", "Tidal", &frmMain::mnuViewTidal_Click},
    {2, "mnuViewGPS", "GPS Suitable", &frmMain::mnuViewGPS_Click},
    {2, "mnuViewHtMod", "Ht Mod", &frmMain::mnuViewHtMod_Click},
    {2, "mnuSep10", "-", nullptr},
    {2, "mnuLocByPid", "By PID", &frmMain::mnuLocByPid_Click},
    {2, "sep11", "-", nullptr},
    {2, "mnuViewBMsNotPos", "Rec BMs Not Pos", &frmMain::mnuViewBMsNotPos_Click},
    {2, "mnuViewRecNotPhoto", "Rec Mks Not Photoed", &frmMain::mnuViewRecNotPhoto_Click},
    {1, "mnusep12", "-", nullptr},
    {1, "mnuViewPhoto", "&Photo", &frmMain::mnuViewPhoto_Click},
    {1, "mnuViewSketch", "&Sketch", &frmMain::mnuViewSketch_Click},
    {1, "mnusep13", "-", nullptr},
    {1, "mnuViewSAFile", "Street Atlas File", &frmMain::mnuViewSAFile_Click},
    {1, "mnusep14", "-", nullptr},
    {1, "mnuViewText", "Text File", &frmMain::mnuViewText_Click},
    {1, "mnuViewError", "&Error File", &frmMain::mnuViewError_Click},
    {1, "mnuViewFileIndex", "File Index", &frmMain::mnuViewFileIndex_Click},
    {1, "mnuViewGE", "Google Earth", &frmMain::mnuViewGE_Click},

    {0, "mnuTools", "&Tools", nullptr},
    {1, "mnuCompPos", "Compute Pos of Ref Obj", &frmMain::mnuCompPos_Click},
    {1, "mnuSep16", "-", nullptr},
    {1, "mnuConvgpxToHH", "Convert .gpx File to HH", &frmMain::mnuConvgpxToHH_Click},
    {1, "mnuConvDelimtoHH", "Convert Delimited Text File to HH", &frmMain::mnuConvDelimtoHH_Click},
    {1, "mnuConvertGarminToHH", "Convert Garmin to HH", &frmMain::mnuConvertGarminToHH_Click},
    {1, "mnuHHDiscrep", "HH Discrepancies via www", &frmMain::mnuHHDiscrep_Click},
    {1, "mnuSep17", "-", nullptr},
    {1, "mnuCombineDat", "Combine Multiple .dat Files", &frmMain::mnuCombineDat_Click},
    {1, "mnuCompDatFile", "Compress .dat File", &frmMain::mnuCompDatFile_Click},
    {1, "mnuLatLoninTxt", "Find Goegraphic Pos in Text", &frmMain::mnuLatLoninTxt_Click},
    {1, "mnuFindProbChar", "&Find Problem Characters in a Text File", &frmMain::mnuFindProbChar_Click},
    {1, "mnuGetTownORV", "Get Towns via www", &frmMain::mnuGetTownORV_Click},
    {1, "mnuToolsOptions", "&Options", nullptr},
    {2, "mnuSetForColor", "Set &Print Color", &frmMain::mnuSetForColor_Click},
    {2, "mnuSetBackColor", "Set &Background Color", &frmMain::mnuSetBackColor_Click},

    {0, "mnuHelp", "&Help", nullptr},
    {1, "mnuKormanetHlp", "&Kormanet Help", &frmMain::mnuKormanetHlp_Click},
    {1, "mnusep15", "-", nullptr},
    {1, "mnuHelpAbout", "&About", &frmMain::mnuHelpAbout_Click},
};

// F1 in any window of the program, a modal one included, opens the help page.
class HelpKey : public QObject {
 public:
  explicit HelpKey(frmMain* main) : QObject(main), main_(main) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    // A key press reaches the window system's window first and then the widget;
    // only the widget's delivery counts, so one press opens the page once.
    if (e->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() != Qt::Key_F1 || k->modifiers() != Qt::NoModifier || k->isAutoRepeat()) return false;
    if (frmMain::Instance() != main_) return false;
    main_->ShowHelp();
    return true;
  }

 private:
  frmMain* main_;
};

// Runs one part of the load; a part that fails is skipped.
template <typename F>
void Step(F f) {
  try {
    f();
  } catch (...) {
  }
}
}  // namespace

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
  g_instance = this;
  setObjectName("frmMain");
  setWindowIcon(ProgramIcon());
  setAutoFillBackground(true);
  BuildMenus();
  SetUpMapView();

  // Keys of the whole window (key preview): F10 shows the text-position tool,
  // Esc ends the program, F1 opens help from any window of the program.
  auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
  f10->setContext(Qt::WindowShortcut);
  connect(f10, &QShortcut::activated, this, [this] {
    if (QAction* a = Item("mnuLatLoninTxt")) a->setVisible(true);
  });
  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  esc->setContext(Qt::WindowShortcut);
  connect(esc, &QShortcut::activated, this, &frmMain::EndProgram);
  // F1 is taken from the key events of the whole application rather than by a
  // shortcut, which a modal window would block.
  qApp->installEventFilter(new HelpKey(this));
}

frmMain::~frmMain() {
  if (g_instance == this) g_instance = nullptr;
}

frmMain* frmMain::Instance() { return g_instance; }

void frmMain::BuildMenus() {
  // The drop-down each depth adds to, while the rows are walked in order.
  QMenu* open[4] = {nullptr, nullptr, nullptr, nullptr};
  const int rows = static_cast<int>(std::size(kMenu));
  for (int i = 0; i < rows; ++i) {
    const MenuRow& r = kMenu[i];
    const QString name = QString::fromLatin1(r.name);
    const bool hasChildren = i + 1 < rows && kMenu[i + 1].depth > r.depth;
    QAction* action = nullptr;
    if (name == kMruPlace) {
      for (int k = 1; k <= 8; ++k) {
        QAction* a = open[r.depth - 1]->addAction(QString());
        QString n = QString("mnuFileMRUItem(%1)").arg(k);
        a->setObjectName(n);
        a->setVisible(false);
        connect(a, &QAction::triggered, this, [this, k] { mnuFileMRUItem_Click(k); });
        items_.insert(n, a);
        itemOrder_ << n;
      }
      continue;
    }
    if (hasChildren) {
      QMenu* m = r.depth == 0 ? menuBar()->addMenu(QString::fromUtf8(r.caption))
                              : open[r.depth - 1]->addMenu(QString::fromUtf8(r.caption));
      m->setObjectName(name);
      action = m->menuAction();
      menus_.insert(name, m);
      open[r.depth] = m;
    } else if (QString::fromLatin1(r.caption) == "-") {
      action = open[r.depth - 1]->addSeparator();
    } else {
      action = open[r.depth - 1]->addAction(QString::fromUtf8(r.caption));
      if (r.slot) connect(action, &QAction::triggered, this, r.slot);
    }
    action->setObjectName(name);
    items_.insert(name, action);
    itemOrder_ << name;
  }
  Item("mnuFileMRUSep")->setVisible(false);
}

QAction* frmMain::Item(const QString& name) const { return items_.value(name, nullptr); }

QStringList frmMain::ItemNames() const { return itemOrder_; }

QMenu* frmMain::SubMenu(const QString& name) const { return menus_.value(name, nullptr); }

void frmMain::ApplyColours() {
  QPalette p = palette();
  p.setColor(QPalette::Window, Ui::WinColor(BackColor));
  p.setColor(QPalette::WindowText, Ui::WinColor(ForeColor));
  setPalette(p);
  // The menu bar keeps the desktop's colours.
  menuBar()->setPalette(QPalette());
}

bool frmMain::Form_Load() {
  // The saved placement: the state first; the position and size only in the normal state.
  // The first run (no saved place) shows the window at its default size in the
  // middle of the screen rather than in a corner.
  const bool firstRun = Settings::GetSetting("frmMain", "Top", "").isEmpty();
  Settings::RestorePlacement(this, "frmMain", "WindowState", Settings::PlacementDefaults{});
  if (firstRun && Settings::WindowState(this) == 0) Settings::CentreOnScreen(this);

  // The help page in the program folder; the configuration file may name another.
  Step([&] {
    HelpFile = App::Join(App::Path(), "Kormanet.html");
    Config::HelpFile = QFile::encodeName(HelpFile).toStdString();
  });
  // The caption with the version.
  Step([&] { setWindowTitle("Kormanet Version " + App::VersionText()); });
  // The colours the user chose.
  Step([&] {
    bool ok = false;
    int fore = Settings::GetSetting("Settings", "ForeColor", "0").toInt(&ok);
    if (ok) ForeColor = fore;
    int back = Settings::GetSetting("Settings", "BackColor", "16777215").toInt(&ok);
    if (ok) BackColor = back;
    ApplyColours();
  });
  // The datasheet file open at the last end.
  Step([&] {
    DatFile = Settings::GetSetting("Settings", "LastDatFullName", "");
    DatFilePath = Settings::GetSetting("Settings", "LastDatDirectory", "");
  });
  // The configuration file and the support files; the program cannot run without them.
  std::string missing;
  CheckLoadFiles(App::PathBytes(), missing);
  if (!missing.empty()) {
    Ui::MsgBox("The following files were not found:\r\n" + Ui::CoreText(missing), Ui::Buttons::OK,
               Ui::Icon::Critical, Ui::kTitle);
    EndProgram();
    return false;
  }
  HelpFile = QFile::decodeName(Config::HelpFile.c_str());
  // Every computation would silently go wrong on an unusable ellipsoid.
  std::string ellipsoid;
  CheckEllipsoid(ellipsoid);
  if (!ellipsoid.empty()) {
    Ui::MsgBox("The ellipsoid in Kormanet.ini is not usable:\r\n" + Ui::CoreText(ellipsoid),
               Ui::Buttons::OK, Ui::Icon::Critical, Ui::kTitle);
    EndProgram();
    return false;
  }
  // The datasheet file open at the last end is opened again.
  // A file that has become something else since is not opened: none is open then.
  Step([&] {
    if (DatFile.isEmpty()) return;
    if (AcceptDatFile(DatFile)) SetUpDatFile();
    else DatFile.clear();
  });
  // The text-position tool stays hidden until F10.
  Step([&] { Item("mnuLatLoninTxt")->setVisible(false); });
  // The recent-file list.
  Step([&] { LoadMRUList(); });
  return true;
}

void frmMain::Form_Unload() {
  // Top and Left are saved even when negative in this window.
  Settings::SavePlacement(this, "frmMain", "WindowState", /*testNegative=*/false);
  EndProgram();
}

void frmMain::EndProgram() {
  ended_ = true;
  hide();
  if (QuitLoopOnEnd) QCoreApplication::exit(0);
}

void frmMain::keyPressEvent(QKeyEvent* e) {
  // Reached only when no shortcut took the key first.
  if (e->key() == Qt::Key_F10) {
    Item("mnuLatLoninTxt")->setVisible(true);
    e->accept();
    return;
  }
  if (e->key() == Qt::Key_Escape) {
    EndProgram();
    e->accept();
    return;
  }
  QMainWindow::keyPressEvent(e);
}

void frmMain::closeEvent(QCloseEvent* e) {
  if (ended_) {
    e->accept();
    return;
  }
  Form_Unload();
  e->accept();
}

void frmMain::ShowHelp() {
  if (HelpFile.isEmpty() || !QFileInfo::exists(HelpFile)) {
    Ui::MsgBox("The help page was not found:\r\n" + HelpFile, Ui::Buttons::OK, Ui::Icon::Exclamation, Ui::kTitle);
    return;
  }
  if (!Shell::OpenDocument(HelpFile))
    Ui::MsgBox("The help page could not be opened in the web browser:\r\n" + HelpFile, Ui::Buttons::OK,
               Ui::Icon::Exclamation, Ui::kTitle);
}
