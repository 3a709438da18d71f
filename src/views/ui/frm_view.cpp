// frmView: the text and description viewer.
#include "views/ui/frm_view.h"
#include "views/ui/frm_image.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <vector>

#include "app/ui/frm_main.h"
#include "common/text.h"
#include "common/user_file.h"
#include "datasheet/datasheet_parser.h"
#include "platform/app_path.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/group_notice.h"
#include "platform/printer.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "views/ui/print_array.h"
#include "views/view_pick.h"

// ---------------------------------------------------------------------------

namespace {
// The single viewer, created by the first Instance() and not deleted in this code. Closing by the
// close box only hides it and clears loaded_, so the next Instance() runs Form_Load again on the
// same object. Pointers to it and to its widgets therefore stay valid between showings.
frmView* g_view = nullptr;

// Form_Load restores the placement and Form_Unload saves it under this same section and state key.
// The two must keep using one pair, or a saved placement is not found again.
const QString kSection = QStringLiteral("frmView");
const QString kStateKey = QStringLiteral("Windowstate");
// A Tag equal to this text turns off the pick in txtViewFile_SelChange. The comparison is exact,
// including case.
const QString kListingTag = QStringLiteral("View listing");

// The texts are laid out in columns, so the font must be fixed pitch. The TypeWriter hint steers
// the choice to another monospaced font where Courier New is not installed.
QFont DesignFont() {
  QFont f(QStringLiteral("Courier New"));
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  f.setPointSizeF(9.75);
  return f;
}

// Takes text with LF line ends, or with the paragraph separators that QTextCursor::selectedText()
// puts between lines, and gives CR LF. Separators become LF first so that one replacement then
// serves both. Text that already holds CR LF must not be passed, as each would become CR CR LF.
QString ToCrLf(const QString& plain) {
  QString s = plain;
  s.replace(QChar::ParagraphSeparator, QChar('\n'));
  s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return s;
}

// Needs CR LF line ends, as Text() gives them. Empty parts are kept: "A\r\nB\r\n" gives "A", "B"
// and an empty last line, and an empty text gives one empty line.
std::vector<std::string> LinesOf(const QString& crlfText) {
  std::vector<std::string> lines;
  for (const QString& l : crlfText.split(QStringLiteral("\r\n"))) lines.push_back(Cp1252::FromQString(l));
  return lines;
}

// Matches the type in lower case exactly; an unknown or empty type gives an empty filter.
QString FilterFor(const QString& type) {
  if (type == "dat") return QStringLiteral("Vornex Files (*.dat)");
  if (type == "hcl") return QStringLiteral("Horiz Listing (*.hcl)");
  if (type == "vcl") return QStringLiteral("Vertical Listing (*.vcl)");
  if (type == "txt") return QStringLiteral("Text File (*.txt)");
  if (type == "ndx") return QStringLiteral("Index File (*.ndx)");
  if (type == "rpt") return QStringLiteral("Report File (*.rpt)");
  return QString();
}
}  // namespace

// Marks a dialog of this window as open: when the window loses activation to
// it, the activation that follows its closing is not a new activation.
class OwnDialogGuard {
 public:
  // A count and not a flag, so that guards may nest: the window counts as having a dialog open
  // until the last guard is gone. event() reads the count when the window is deactivated, so the
  // guard must exist before the dialog opens.
  explicit OwnDialogGuard(frmView* v) : v_(v) { ++v_->ownDialogs_; }
  ~OwnDialogGuard() { --v_->ownDialogs_; }
  // A copy would decrement ownDialogs_ a second time in its destructor.
  OwnDialogGuard(const OwnDialogGuard&) = delete;
  OwnDialogGuard& operator=(const OwnDialogGuard&) = delete;

 private:
  frmView* v_;
};

// Form_Load runs on the first call and on the first call after Form_Unload. After HideAndReset
// loaded_ is still true, so the window comes back with the size, font and background it had.
frmView* frmView::Instance() {
  if (!g_view) g_view = new frmView();
  if (!g_view->loaded_) g_view->Form_Load();
  return g_view;
}

// Also true while the viewer is hidden or unloaded; it does not tell whether it is on screen.
bool frmView::Exists() { return g_view != nullptr; }

// Instance() comes first because a fresh load resets the title, text and palette, which would wipe
// out anything set before it. Text, tag and layout are replaced at each call, while an absent
// caption or file type leaves the one the window had.
void frmView::ShowText(std::string_view bytes, const Showing& how) {
  frmView* v = Instance();
  if (how.mainColours) {
    v->FillClientArea();
    if (const frmMain* m = frmMain::Instance()) v->SetBackColor(m->BackColor);
  }
  v->SetTextBytes(bytes);
  if (how.caption) v->setWindowTitle(*how.caption);
  // Must be set before the window is shown: showEvent runs Form_Activate, which looks for the
  // photo and sketch of the mark named by Tag.
  v->Tag = how.tag;
  if (how.fileType) v->strFileType = *how.fileType;
  v->PrintLayout = how.layout;
  // A viewer open without being modal (a listing) is hidden before it is shown
  // again modally, and maximised only then: a window manager drops the state of
  // a window that is hidden, which left the report unmaximised.
  if (how.modal && v->isVisible()) v->hide();
  if (how.maximised) Settings::SetWindowState(v, 2);
  if (how.modal)
    v->ShowModal();
  else
    v->ShowModeless();
}

// Builds the widgets and menus once for the life of the object. Whatever must be fresh at each
// load, such as the font, colours, title and placement, is set in Form_Load instead.
frmView::frmView() : QMainWindow(nullptr) {
  setObjectName(QStringLiteral("frmView"));
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  setCentralWidget(client);
  // The filter lays out the text box and picture whenever the client area changes size.
  client->installEventFilter(this);

  txtViewFile = new QPlainTextEdit(client);
  txtViewFile->setObjectName(QStringLiteral("txtViewFile"));
  txtViewFile->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The text box has the focus as a rule, so Esc has to be caught here before the box handles it.
  txtViewFile->installEventFilter(this);
  // Both signals lead to the same handler, and one user action can send both. A second run for the
  // same place finds the same PID and changes nothing more.
  connect(txtViewFile, &QPlainTextEdit::cursorPositionChanged, this, [this] { txtViewFile_SelChange(); });
  connect(txtViewFile, &QPlainTextEdit::selectionChanged, this, [this] { txtViewFile_SelChange(); });

  imgPhoto = new QLabel(client);
  imgPhoto->setObjectName(QStringLiteral("imgPhoto"));
  // The label stretches its pixmap to its own size, so the rectangle set in Form_Resize alone
  // decides the drawn size and shape.
  imgPhoto->setScaledContents(true);
  imgPhoto->hide();

  mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
  mnuFile->setObjectName(QStringLiteral("mnuFile"));
  mnuFileSaveAs = mnuFile->addAction(QStringLiteral("Save As..."));
  mnuFileSaveAs->setObjectName(QStringLiteral("mnuFileSaveAs"));
  mnuFile->addSeparator();
  mnuPrintDesc = mnuFile->addAction(QStringLiteral("Print"));
  mnuPrintDesc->setObjectName(QStringLiteral("mnuPrintDesc"));
  mnuFile->addSeparator();
  mnuExit = mnuFile->addAction(QStringLiteral("E&xit"));
  mnuExit->setObjectName(QStringLiteral("mnuExit"));
  mnuViewDesc = menuBar()->addAction(QStringLiteral("&Desc"));
  mnuViewDesc->setObjectName(QStringLiteral("mnuViewDesc"));
  mnuViewPhoto = menuBar()->addAction(QStringLiteral("&Photo"));
  mnuViewPhoto->setObjectName(QStringLiteral("mnuViewPhoto"));
  mnuViewSketch = menuBar()->addAction(QStringLiteral("&Sketch"));
  mnuViewSketch->setObjectName(QStringLiteral("mnuViewSketch"));

  connect(mnuFileSaveAs, &QAction::triggered, this, [this] { mnuFileSaveAs_Click(); });
  connect(mnuPrintDesc, &QAction::triggered, this, [this] { mnuPrintDesc_Click(); });
  connect(mnuExit, &QAction::triggered, this, [this] { mnuExit_Click(); });
  connect(mnuViewDesc, &QAction::triggered, this, [this] { mnuViewDesc_Click(); });
  connect(mnuViewPhoto, &QAction::triggered, this, [this] { mnuViewPhoto_Click(); });
  connect(mnuViewSketch, &QAction::triggered, this, [this] { mnuViewSketch_Click(); });
}

// Design settings, then the saved placement.
void frmView::Form_Load() {
  setWindowTitle(QStringLiteral("Form1"));
  txtViewFile->setFont(DesignFont());
  // Drops a background colour left by SetBackColor in an earlier showing.
  txtViewFile->setPalette(QPalette());
  txtViewFile->clear();
  txtViewFile->show();
  imgPhoto->clear();
  imgPhoto->hide();
  // Form_Unload hides menu items, so they are put back here; Form_Activate then decides which of
  // them apply to the mark.
  for (QAction* a : {mnuViewDesc, mnuViewPhoto, mnuViewSketch}) a->setVisible(true);
  if (frmMain* m = frmMain::Instance(); m && !m->windowIcon().isNull()) setWindowIcon(m->windowIcon());
  Settings::PlacementDefaults d;
  // Placement values are text in twips. At the usual 15 twips to a pixel, 9255 by 8475 is a window
  // of 617 by 565 pixels.
  d.top = "0";
  d.left = "0";
  d.height = "8475";
  d.width = "9255";
  Settings::RestorePlacement(this, kSection, kStateKey, d);
  loaded_ = true;
  Form_Resize();
}

// Does what HideAndReset does, and also saves the placement and clears loaded_. The placement is
// saved first, while the window still has the size and state the user gave it.
void frmView::Form_Unload() {
  Settings::SavePlacement(this, kSection, kStateKey);
  PhotoFlag = 0;
  txtViewFile->show();
  imgPhoto->hide();
  mnuViewDesc->setVisible(false);
  mnuViewPhoto->setVisible(false);
  imgPhoto->clear();
  picture_ = QImage();
  Tag.clear();
  PrintLayout = ViewLayout::Text;
  hide();
  loaded_ = false;  // the next Instance() loads it again
}

// The names are the PID followed by "ph.jpg" or "sk.jpg", so mark AB1234 has AB1234ph.jpg. With no
// folder or PID there is nothing to search for and the parts are simply joined; TestPictures
// decides whether a file is there.
void frmView::BuildPicturePaths(const QString& pid) {
  const frmMain* m = frmMain::Instance();
  const QString folder = m ? m->DatFilePath : QString();
  if (folder.isEmpty() || pid.isEmpty()) {
    photoFile_ = folder + pid + QStringLiteral("ph.jpg");
    sketchFile_ = folder + pid + QStringLiteral("sk.jpg");
    return;
  }
  // The folder keeps its trailing separator; the picture files are found
  // without regard to case, as the index build finds them.
  photoFile_ = App::FindFileNoCase(folder, pid + QStringLiteral("ph.jpg"));
  sketchFile_ = App::FindFileNoCase(folder, pid + QStringLiteral("sk.jpg"));
}

// Call BuildPicturePaths first, with the same PID that Tag holds. An empty Tag rules both pictures
// out, so a file named just "ph.jpg" is not taken for a mark's photo. The results are kept in
// photoExists_ and sketchExists_ because the menu items are also hidden for another reason, namely
// that their picture is on view.
void frmView::TestPictures() {
  const bool photo = !Tag.isEmpty() && QFileInfo(photoFile_).isFile();
  const bool sketch = !Tag.isEmpty() && QFileInfo(sketchFile_).isFile();
  mnuViewPhoto->setVisible(photo);
  photoExists_ = photo ? 1 : 0;
  mnuViewSketch->setVisible(sketch);
  sketchExists_ = sketch ? 1 : 0;
}

// Runs at each new showing or activation, but not when the user merely returns from a dialog or
// another application. Without inPick_ the caret move could pick the PID at the top of the text
// and replace the Tag the caller set.
void frmView::Form_Activate() {
  BuildPicturePaths(Tag);
  mnuViewDesc->setVisible(false);
  TestPictures();
  QTextCursor c = txtViewFile->textCursor();
  // Moving the position without KeepAnchor also drops any selection.
  c.setPosition(0);
  inPick_ = true;  // placing the caret is no pick of the user's
  txtViewFile->setTextCursor(c);
  inPick_ = false;
}

// Measures the central widget, not the window, so the menu bar is left out. A 4000 by 3000 picture
// in a 1000 by 600 area is drawn 800 by 600, starting 100 pixels from the left.
void frmView::Form_Resize() {
  const QWidget* client = centralWidget();
  if (!client) return;
  txtViewFile->setGeometry(0, 0, client->width(), client->height());
  // A photo or sketch keeps its shape (a stretched sketch is a wrong drawing).
  if (!picture_.isNull()) imgPhoto->setGeometry(Pictures::FittedRect(picture_.size(), client->size()));
}

void frmView::FillClientArea() { Form_Resize(); }

// ---------------------------------------------------------------------------
// Text and appearance.

void frmView::SetText(const QString& text) {
  QString s = text;
  // CR LF must go before the lone CR. The other way round "a\r\nb" would become "a\n\nb", with an
  // extra blank line.
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QChar('\r'), QChar('\n'));
  // setPlainText moves the caret and so sends the signals that lead to txtViewFile_SelChange; the
  // flag marks this as no pick of the user's.
  inPick_ = true;
  txtViewFile->setPlainText(s);
  inPick_ = false;
}

// Line ends come out as CR LF whatever form SetText was given, which saving and LinesOf rely on.
QString frmView::Text() const { return ToCrLf(txtViewFile->toPlainText()); }

void frmView::SetTextBytes(std::string_view bytes) { SetText(Cp1252::ToQString(bytes)); }

// Does not report characters that Windows-1252 lacks. Save As makes its own conversion for that
// reason, so that it can warn first.
std::string frmView::TextBytes() const { return Cp1252::FromQString(Text()); }

// Changes the size only and lasts until the next Form_Load sets the design font again.
void frmView::SetFontSize(double points) {
  QFont f = txtViewFile->font();
  f.setPointSizeF(points);
  txtViewFile->setFont(f);
}

double frmView::FontSize() const { return txtViewFile->font().pointSizeF(); }

void frmView::SetBackColor(int colour) {
  QPalette pal = txtViewFile->palette();
  pal.setColor(QPalette::Base, Ui::WinColor(colour));
  txtViewFile->setPalette(pal);
}

void frmView::ShowModal() {
  if (isVisible()) hide();  // open without being modal: shown again modally
  Ui::ShowModal(this);
}

void frmView::ShowModeless() {
  // A viewer that is already open modally stays modal. When ShowText makes this call, the new text
  // is in the window by now.
  if (isVisible() && isModal()) return;
  show();
  raise();
  activateWindow();
}

// ---------------------------------------------------------------------------
// The PID pick.

void frmView::txtViewFile_SelChange() {
  // A click in a datasheet text makes the mark at the caret the current one: title, Tag and
  // picture menu items follow it. Changes made by the program itself are kept out by inPick_.
  if (inPick_) return;
  // Only a view that already belongs to a mark reacts; one whose Tag is not a valid PID is left as
  // it is.
  if (Tag == kListingTag || !WriteDesc::IsValidPid(Cp1252::FromQString(Tag))) return;
  // The caret as a position in the text with CR LF line ends, and only the
  // part of the text around it, so that a long text costs nothing per click.
  const QTextCursor cur = txtViewFile->textCursor();
  QTextDocument* doc = txtViewFile->document();
  const int docPos = cur.selectionStart();
  // The document counts a line break as one character and CR LF counts as two, so each earlier
  // line adds one. Position 500 in block 6 becomes 506.
  const long c = docPos + doc->findBlock(docPos).blockNumber();
  // Starting at the beginning of a line, at least 100 characters back where the text allows, keeps
  // that line whole for PidAt.
  const QTextBlock first = doc->findBlock(std::max(0, docPos - 100));
  // Counted in the same way as c, so that c - base is the offset within the slice. If the slice
  // starts at 390 in block 5, base is 395, and a caret at c = 506 lies at offset 111.
  const long base = first.position() + first.blockNumber();
  // characterCount() includes the final paragraph separator, so the last valid cursor position is
  // one less.
  const int endPos = std::min(doc->characterCount() - 1, docPos + 200);
  QTextCursor slice(doc);
  slice.setPosition(first.position());
  slice.setPosition(std::max(endPos, first.position()), QTextCursor::KeepAnchor);
  // The offset was worked out for CR LF line ends, so the slice must be converted to them before
  // PidAt sees it.
  const std::string text = Cp1252::FromQString(ToCrLf(slice.selectedText()));
  const std::string pid = ViewPick::PidAt(text, c - base);
  if (!WriteDesc::IsValidPid(pid)) return;  // no datasheet line there: keep the mark on view
  const QString qpid = QString::fromLatin1(pid.c_str());
  setWindowTitle(QStringLiteral("Description for ") + qpid);
  // Tag is set before TestPictures, which reads it.
  Tag = qpid;
  BuildPicturePaths(qpid);
  TestPictures();
}

// ---------------------------------------------------------------------------
// Photo and sketch.

bool frmView::ShowPicture(const QString& file, const QString& failText) {
  // Loads a picture and swaps the text box out, but leaves showing the label to the caller, which
  // first lays it out. A file that cannot be read gives failText and false, and picture_ is not
  // replaced.
  QImageReader reader(file);
  QImage img = reader.read();
  if (img.isNull()) {
    // Without the guard, closing the message would count as a new activation and send the caret
    // back to the top.
    OwnDialogGuard guard(this);
    Ui::MsgBox(failText, Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
    mnuViewDesc->setVisible(false);
    PhotoFlag = 0;
    return false;
  }
  // The unscaled image is kept: each resize fits it afresh, and printing uses it rather than what
  // the screen shows.
  picture_ = img;
  imgPhoto->setPixmap(QPixmap::fromImage(img));
  PhotoFlag = 1;
  txtViewFile->hide();
  mnuViewDesc->setVisible(true);
  return true;
}

void frmView::mnuViewPhoto_Click() {
  // Relies on the last TestPictures. A file deleted since then is caught by ShowPicture.
  if (photoExists_ != 1) return;
  if (!ShowPicture(photoFile_, QStringLiteral("Unable to open photo!"))) return;
  mnuViewSketch->setVisible(sketchExists_ == 1);
  mnuViewPhoto->setVisible(false);
  setWindowTitle(QStringLiteral("View Photo for point ") + Tag);
  // Laid out before it is shown, so the picture does not appear first at the size of an earlier
  // one.
  Form_Resize();
  imgPhoto->show();
}

void frmView::mnuViewSketch_Click() {
  if (sketchExists_ != 1) return;
  if (!ShowPicture(sketchFile_, QStringLiteral("Unable to open sketch!"))) return;
  // The other picture is offered only if it was found, and the item of the one on view is hidden.
  mnuViewPhoto->setVisible(photoExists_ == 1);
  mnuViewSketch->setVisible(false);
  setWindowTitle(QStringLiteral("View Sketch for point"));
  Form_Resize();
  imgPhoto->show();
}

// Takes back what ShowPicture did and offers both pictures again from the stored results, without
// looking at the disk. The text box was only hidden, so its text and caret are as they were.
void frmView::mnuViewDesc_Click() {
  PhotoFlag = 0;
  txtViewFile->show();
  imgPhoto->hide();
  mnuViewPhoto->setVisible(photoExists_ == 1);
  mnuViewSketch->setVisible(sketchExists_ == 1);
  mnuViewDesc->setVisible(false);
  setWindowTitle(QStringLiteral("View Description for point ") + Tag);
  Settings::SetWindowState(this, 2);
}

// ---------------------------------------------------------------------------
// Closing.

void frmView::HideAndReset() {
  // Used by Exit and Esc. Unlike Form_Unload it saves no placement and leaves loaded_ set, so the
  // next showing skips Form_Load. Tag and layout are cleared so that a later showing does not
  // inherit the mark or its print form.
  PhotoFlag = 0;
  txtViewFile->show();
  imgPhoto->hide();
  imgPhoto->clear();
  picture_ = QImage();
  Tag.clear();
  PrintLayout = ViewLayout::Text;
  hide();
}

void frmView::mnuExit_Click() { HideAndReset(); }

// Reached by closing the window, not by Exit or Esc, which only hide it. The window does not have
// WA_DeleteOnClose, so accepting the event leaves the object alive for the next Instance().
void frmView::closeEvent(QCloseEvent* e) {
  Form_Unload();
  e->accept();
}

// ---------------------------------------------------------------------------
// Save As.

void frmView::mnuFileSaveAs_Click() {
  // The guard covers all dialogs of this command, so the caret stays where it was once they close.
  OwnDialogGuard guard(this);
  const QString path = Ui::GetSaveFileName(QStringLiteral("Save file as:"), QString(),
                                           FilterFor(strFileType), false);
  if (path.isEmpty()) return;
  if (QFileInfo::exists(path)) {
    // The second button, No, is the default, so pressing Enter alone does not overwrite the file.
    if (Ui::MsgBox(QStringLiteral("File exists.  Overwrite?"), Ui::Buttons::YesNo, Ui::Icon::None,
                   QStringLiteral("File Save As"), /*defaultButton=*/2) != Ui::Answer::Yes)
      return;
  }
  bool ok = true;
  // ok turns false when a character has no place in Windows-1252. It is checked before anything is
  // written, so answering No leaves an existing file as it was.
  const std::string bytes = Cp1252::FromQString(Text(), &ok);
  if (!ok) {
    const QString warn = QStringLiteral(
        "The text holds characters that a Windows-1252 file cannot hold; they would be "
        "written as \"?\".\r\nSave anyway?");
    if (Ui::MsgBox(warn, Ui::Buttons::YesNo, Ui::Icon::Exclamation, QStringLiteral("File Save As")) !=
        Ui::Answer::Yes)
      return;
  }
  std::string err;
  if (!UserFile::WriteWhole(Files::PathBytes(path), bytes, err))
    Ui::MsgBox(Ui::CoreText(err), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
  Ui::TellGroupChanges();
}

// ---------------------------------------------------------------------------
// Print.

QString frmView::ListingTitle(bool horizontal) {
  // Asks only for what the main window does not hold, and stores the answer there so that the next
  // listing need not ask. Typed answers are put in upper case, stored ones are used as they stand.
  // County LEE and state FLORIDA give "LEE COUNTY FLORIDA HORIZONTAL CONTROL".
  frmMain* m = frmMain::Instance();
  QString state = m ? m->StateTxt : QString();
  QString county = m ? m->County : QString();
  if (state.isEmpty()) {
    state = QString::fromStdString(
        Text::UCase(Ui::InputBox(QStringLiteral("Enter State"), QStringLiteral("State")).toStdString()));
    if (m) m->StateTxt = state;
  }
  if (county.isEmpty()) {
    county = QString::fromStdString(
        Text::UCase(Ui::InputBox(QStringLiteral("Enter County"), QStringLiteral("County")).toStdString()));
    if (m) m->County = county;
  }
  return county + QStringLiteral(" COUNTY ") + state +
         (horizontal ? QStringLiteral(" HORIZONTAL CONTROL") : QStringLiteral(" VERTICAL CONTROL"));
}

// The order of the tests matters: a Positions view prints its text even with a picture on view,
// and every other layout prints the picture when PhotoFlag is 1. Cancelling the printer dialog
// ends the command with nothing printed.
void frmView::mnuPrintDesc_Click() {
  OwnDialogGuard guard(this);
  QPrinter& printer = Printer::Current();
  // Called inside each branch and not once at the top, because the listings may go to the default
  // printer without asking.
  auto choose = [&printer] { return Ui::ChoosePrinter(printer, QStringLiteral("Select Printer")); };
  auto fail = [](const std::string& err) {
    Ui::MsgBox(QStringLiteral("Error in mnuprintdesc procedure.\r\n") + Ui::CoreText(err),
               Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
  };

  if (PrintLayout == ViewLayout::Positions) {
    if (!choose()) return;
    PrintArray(LinesOf(Text()), "", "", 5, 80);
    return;
  }
  if (PhotoFlag == 1) {
    if (!choose()) return;
    std::string err;
    if (!Printer::PrintImage(printer, picture_, true, err)) fail(err);
    return;
  }
  switch (PrintLayout) {
    case ViewLayout::Descriptions: {
      if (!choose()) return;
      std::vector<std::string> lines = LinesOf(Text());
      // Changes the copied lines only; the text on screen keeps the start of each line.
      for (auto& l : lines) l = Text::Mid(l, 9);
      PrintArray(lines, "", "", 10, 71);
      return;
    }
    case ViewLayout::HorizontalListing:
    case ViewLayout::VerticalListing: {
      const bool horizontal = PrintLayout == ViewLayout::HorizontalListing;
      // Printed on the default printer without a dialog; a machine without one
      // gets the dialog, which also offers a PDF file.
      if (!Printer::HasDefaultPrinter() && !choose()) return;
      // The questions for state and county come after the printer is settled, so a cancelled
      // printer dialog asks nothing more.
      const std::string title = Cp1252::FromQString(ListingTitle(horizontal));
      PrintArray(LinesOf(Text()), title, "", horizontal ? 5 : 6, 136);
      return;
    }
    case ViewLayout::IndexFile: {
      if (!choose()) return;
      // A text that ends in CR LF gives an empty last line. Such lines are removed from the end
      // only; blank lines between entries stay.
      std::vector<std::string> lines = LinesOf(Text());
      while (!lines.empty() && lines.back().empty()) lines.pop_back();
      PrintArray(lines, "", "", 0, 145);
      return;
    }
    default:
      if (!choose()) return;
      PrintArray(LinesOf(Text()), "", "", 5, 80);
      return;
  }
}

// ---------------------------------------------------------------------------
// Events.

bool frmView::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::WindowDeactivate:
      // Losing activation to one of its own dialogs, or to another application
      // (no window of the program is active then): the activation that brings
      // it back is a return, which keeps the caret where the user left it.
      skipActivate_ = ownDialogs_ > 0 || QApplication::activeWindow() == nullptr;
      // Watching is needed only when another application took over. With a dialog of its own open,
      // the viewer's next activation is a return in any case.
      if (skipActivate_ && ownDialogs_ == 0) WatchOtherWindows(true);
      break;
    case QEvent::WindowActivate:
      WatchOtherWindows(false);
      // The flag serves for one activation only, so the one after it counts as new unless another
      // deactivation sets it again.
      if (skipActivate_)
        skipActivate_ = false;
      else if (isVisible())
        Form_Activate();
      break;
    default:
      break;
  }
  return QMainWindow::event(e);
}

void frmView::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  // A spontaneous show comes from the window system, for example when a minimised window is
  // restored, and is no new showing, so the caret stays. After a show by the program, the
  // activation that follows may run Form_Activate a second time, with the same result.
  if (!e->spontaneous()) {
    skipActivate_ = false;
    WatchOtherWindows(false);
    Form_Activate();
  }
}

// No layout here: the central widget gets its own Resize event, and eventFilter calls Form_Resize
// once its new size is known.
void frmView::resizeEvent(QResizeEvent* e) { QMainWindow::resizeEvent(e); }

// While the program is inactive after the viewer lost activation to another
// application: a window of the program other than the viewer that becomes
// active makes the viewer's next activation a new one.
void frmView::WatchOtherWindows(bool on) {
  // Keeps installing and removing strictly in pairs, so callers may ask for either state at any
  // time. The filter sees the events of the whole program, hence it is in place only while needed.
  if (on == watchingApp_) return;
  watchingApp_ = on;
  if (on)
    qApp->installEventFilter(this);
  else
    qApp->removeEventFilter(this);
}

bool frmView::eventFilter(QObject* watched, QEvent* e) {
  // isWidgetType() must be tested before the cast, as a filter on the application also receives
  // events of objects that are not widgets. isWindow() leaves out child widgets, which get
  // activation events too.
  if (watchingApp_ && e->type() == QEvent::WindowActivate && watched != this && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->isWindow()) {
    skipActivate_ = false;
    WatchOtherWindows(false);
    return QMainWindow::eventFilter(watched, e);
  }
  if (watched == centralWidget() && e->type() == QEvent::Resize) {
    Form_Resize();
  } else if (watched == txtViewFile && e->type() == QEvent::KeyPress) {
    // The key is consumed here, so it does not travel on to the window that has just been hidden.
    if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
      mnuExit_Click();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, e);
}

// Catches Esc when the text box does not have the focus, for instance while a picture is on view
// and the box is hidden.
void frmView::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    mnuExit_Click();
    return;
  }
  QMainWindow::keyPressEvent(e);
}
