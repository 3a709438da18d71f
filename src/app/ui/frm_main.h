#pragma once
// The main window: the frame of the program, its menu tree, and the state of the
// open datasheet file that every command reads.
//
// The menu handlers are defined beside the code they drive: each file
// src/<subsystem>/menu_<topic>.cpp defines the frmMain handlers of its commands.
#include <QHash>
#include <QMainWindow>
#include <QString>
#include <QStringList>

class QAction;
class QLabel;
class QMenu;
class QScrollBar;

class frmMain : public QMainWindow {
  Q_OBJECT
 public:
  explicit frmMain(QWidget* parent = nullptr);
  ~frmMain() override;

  // The one instance; created by the start procedure (or a test).
  static frmMain* Instance();

  // Main window load; false when the program must end (missing files).
  bool Form_Load();

  // State of the open datasheet file (paths as the file system spells them).
  QString DatFile;       // path of the open datasheet file; empty when none
  QString DatFilePath;   // its folder with the trailing separator
  QString HclFile, VclFile, ErrFile, SA6File;
  QString MsfFile;
  QString IndexFile;     // the index in the program folder
  QString CtyFile;       // county file opened last
  QString StateTxt, County;  // listing print title
  QStringList MRUList;   // recent datasheet files, most recent first (at most 8)
  bool MapLoaded = false;
  QString MapFile;
  // The map picture in the client area (File > Open > Map): the viewport, the
  // picture at its own size inside it, and the two scroll bars.
  QWidget* Picture1 = nullptr;
  QLabel* Picture2 = nullptr;
  QScrollBar* HScroll1 = nullptr;
  QScrollBar* VScroll1 = nullptr;
  void LoadMapImage();
  void Form_Resize();
  void HScroll1_Change();
  void VScroll1_Change();
  QString HelpFile;      // help page path

  // Colours in the Windows form (red + 256*green + 65536*blue).
  int ForeColor = 0;
  int BackColor = 16777215;

  // A menu item by its name (e.g. "mnuViewHcl", "mnuFileMRUItem(3)"); nullptr if none.
  QAction* Item(const QString& name) const;
  // Every item name in menu order (tests compare the tree).
  QStringList ItemNames() const;
  // The drop-down of a menu item that has one (e.g. "mnuFile", "mnuOpen"); nullptr if none.
  QMenu* SubMenu(const QString& name) const;

  // Applies ForeColor and BackColor to the window.
  void ApplyColours();

  // Opens the help page named by HelpFile (F1 in any window, Help > Kormanet Help).
  void ShowHelp();

  // Ends the program at once: the window disappears and the event loop stops; no
  // placement is saved and no other window's unload runs.
  void EndProgram();
  bool Ended() const { return ended_; }
  // Set by the start procedure while the event loop runs (EndProgram stops it then).
  static inline bool QuitLoopOnEnd = false;

  // Main window unload: placement saved, then the program ends.
  void Form_Unload();

  // Opening datasheet files.
  void SetUpDatFile();
  // Whether path may be opened and rewritten as a datasheet file: a file that
  // does not exist (yet), an empty one, or one that OpenFile::CheckDatFile finds
  // datasheets in, with CR LF line ends. Otherwise the user is told why (critical
  // icon, title) and the answer is false. Every command that rewrites the
  // datasheet file asks this first.
  static bool AcceptDatFile(const QString& path, const QString& title = QStringLiteral("Kormanet"));
  void LoadMRUList();
  void UpdateMRUMenu();
  void AddToMRUList(const QString& path);

 public slots:
  // File
  void mnuFileNew_Click();
  void mnuOpenCounty_Click();
  void mnuOpenDat_Click();
  void mnuOpenMap_Click();
  void mnuFileMRUItem_Click(int index);  // 1..8
  void mnuExport_Click();
  void mnuUpdateByCounty_Click();
  void mnuUpdtLatLonRad_Click();
  void mnuUpdtbyProj_Click();
  void mnuUpdateByPID_Click();
  void mnuCORSbyST_Click();
  void mnuPlot_Click();
  void mnuReindex_Click();
  void mnuExit_Click();
  // Edit
  void mnuDelDesc_Click();
  void mnuEditSA_Click();
  // View / Print
  void mnuViewHcl_Click();
  void mnuViewVcl_Click();
  void mnuViewPhotoList_Click();
  void mnuViewSketchList_Click();
  void mnuNotSearched_Click();
  void mnuPrintNRList_Click();
  void mnuBmNotGPSed_Click();
  void mnuRecNotPhoto_Click();
  void mnuPostedHts_Click();
  void mnuAllHorizontal_Click();
  void mnuHorizFirst_Click();
  void mnuAllVert_Click();
  void mnuVertFirst_Click();
  void mnuBdyMons_Click();
  void mnuLandMarks_Click();
  void mnuViewCors_Click();
  void mnuViewFBN_Click();
  void mnuViewPacs_Click();
  void mnuViewTidal_Click();
  void mnuViewGPS_Click();
  void mnuViewHtMod_Click();
  void mnuLocByPid_Click();
  void mnuViewBMsNotPos_Click();
  void mnuViewRecNotPhoto_Click();
  void mnuViewPhoto_Click();
  void mnuViewSketch_Click();
  void mnuViewSAFile_Click();
  void mnuViewText_Click();
  void mnuViewError_Click();
  void mnuViewFileIndex_Click();
  void mnuViewGE_Click();
  // Tools
  void mnuCompPos_Click();
  void mnuConvgpxToHH_Click();
  void mnuConvDelimtoHH_Click();
  void mnuConvertGarminToHH_Click();
  void mnuHHDiscrep_Click();
  void mnuCombineDat_Click();
  void mnuCompDatFile_Click();
  void mnuLatLoninTxt_Click();
  void mnuFindProbChar_Click();
  void mnuGetTownORV_Click();
  void mnuSetForColor_Click();
  void mnuSetBackColor_Click();
  // Help
  void mnuKormanetHlp_Click();
  void mnuHelpAbout_Click();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void BuildMenus();
  void SetUpMapView();
  QHash<QString, QAction*> items_;
  QHash<QString, QMenu*> menus_;
  QStringList itemOrder_;
  bool ended_ = false;
};
