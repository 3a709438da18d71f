#pragma once
// frmView: the one window in which the program shows text (descriptions,
// listings, reports, files), saves it, prints it, and shows the photo or sketch
// of the mark whose description is on view. Callers fill it, title it, choose
// its print layout and show it; closing it hides it, so its public values keep
// theirs from one use to the next.
//
// A caller that shows a text fills a Showing and calls ShowText:
//   frmView::Showing how;
//   how.caption = "...";                // the caption (unset: kept)
//   how.tag = "...";                    // a PID, "View listing", a report's path or ""
//   how.fileType = "dat";               // Save As filter (dat hcl vcl txt ndx rpt; unset: kept)
//   how.layout = ViewLayout::...;       // how Print lays the text out
//   frmView::ShowText(bytes, how);      // Windows-1252 bytes, CR LF line ends
// Callers with needs of their own (font size, hidden menu items) set the
// window up through Instance() and the members below.
// PrintLayout goes back to ViewLayout::Text when the window is closed (File >
// Exit, Esc, the close box), so a caller that sets none prints as plain text,
// never in an earlier caller's layout. The PID pick (a click in a text of
// several datasheets selects the mark whose photo and sketch are offered) runs
// only while the tag is a PID.
#include <QImage>
#include <QMainWindow>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

class QAction;
class QEvent;
class QLabel;
class QMenu;
class QPlainTextEdit;

// The print layout of the text on view.
enum class ViewLayout {
  Text,               // printer dialog; lines after 5 blanks, width 80
  Descriptions,       // printer dialog; each line from its 9th character, 10 blanks, width 71
  Positions,          // printer dialog; 5 blanks, width 80 (reference-object positions)
  HorizontalListing,  // no dialog; title "<County> COUNTY <State> HORIZONTAL CONTROL"; 5 blanks, width 136
  VerticalListing,    // no dialog; title "... VERTICAL CONTROL"; 6 blanks, width 136
  IndexFile,          // printer dialog; no blanks, width 145 (whole index lines)
};

class frmView : public QMainWindow {
  Q_OBJECT
 public:
  // The one instance: created and loaded (placement restored) on first use,
  // and loaded again on the next use after the user closed it with the close box.
  static frmView* Instance();
  // Tests: true once Instance() has created the window (does not create it).
  static bool Exists();

  // How ShowText shows a text.
  struct Showing {
    std::optional<QString> caption;   // unset: the caption stays as it is
    QString tag;                      // a PID, "View listing", a report's path or ""
    std::optional<QString> fileType;  // Save As filter; unset: stays as it is
    ViewLayout layout = ViewLayout::Text;
    bool mainColours = true;          // the main window's background colour, the text over the client area
    bool maximised = false;
    bool modal = true;                // false: shown without waiting
  };
  // Fills the viewer with bytes (Windows-1252, CR LF line ends) and shows it as asked.
  static void ShowText(std::string_view bytes, const Showing& how);

  // Controls.
  QPlainTextEdit* txtViewFile = nullptr;  // Courier New 9.75 pt, editable
  QLabel* imgPhoto = nullptr;             // the picture, over the client area
  QMenu* mnuFile = nullptr;
  QAction* mnuFileSaveAs = nullptr;
  QAction* mnuPrintDesc = nullptr;
  QAction* mnuExit = nullptr;
  QAction* mnuViewDesc = nullptr;
  QAction* mnuViewPhoto = nullptr;
  QAction* mnuViewSketch = nullptr;

  // Public variables.
  int PhotoFlag = 0;          // 1 while a photo or sketch fills the window
  QString strFileType;        // chooses the Save As filter
  ViewLayout PrintLayout = ViewLayout::Text;
  QString Tag;                // the PID on view, "View listing", or ""

  // The text with CR LF line ends.
  void SetText(const QString& text);
  QString Text() const;
  // The same as Windows-1252 bytes (descriptions, files).
  void SetTextBytes(std::string_view bytes);
  std::string TextBytes() const;
  void SetFontSize(double points);
  double FontSize() const;
  // Background colour in the Windows form red + 256*green + 65536*blue.
  void SetBackColor(int colour);
  // The text box given the whole client area.
  void FillClientArea();

  // Shows the window modally (through Ui::ShowModal, so tests can drive it);
  // returns when it is hidden. A window open without being modal is hidden
  // first and then shown modally.
  void ShowModal();
  // Shows the window without waiting.
  void ShowModeless();

  // Photo and sketch of the mark named by the tag (as last built).
  QString PhotoFile() const { return photoFile_; }
  QString SketchFile() const { return sketchFile_; }
  bool PhotoExists() const { return photoExists_ == 1; }
  bool SketchExists() const { return sketchExists_ == 1; }

  // Event handlers.
  void Form_Load();
  void Form_Activate();
  void Form_Resize();
  void Form_Unload();
  void mnuFileSaveAs_Click();
  void mnuPrintDesc_Click();
  void mnuExit_Click();
  void mnuViewDesc_Click();
  void mnuViewPhoto_Click();
  void mnuViewSketch_Click();
  void txtViewFile_SelChange();

 protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  frmView();
  void BuildPicturePaths(const QString& pid);
  void TestPictures();
  bool ShowPicture(const QString& file, const QString& failText);
  void HideAndReset();
  QString ListingTitle(bool horizontal);
  void WatchOtherWindows(bool on);

  QString photoFile_, sketchFile_;
  QImage picture_;                 // the photo or sketch on view
  int photoExists_ = 0, sketchExists_ = 0;
  bool loaded_ = false;
  int ownDialogs_ = 0;             // >0 while one of this window's dialogs is open
  // The next activation is a return, not a new activation: the window lost it
  // to one of its own dialogs, or to another application (until a window of
  // the program other than this one becomes active).
  bool skipActivate_ = false;
  bool watchingApp_ = false;       // an application event filter waits for that
  bool inPick_ = false;
  friend class OwnDialogGuard;
};
