// The viewer window: PID pick, Save As, printing to PDF, pictures, activation
// and placement.
#include <gtest/gtest.h>

#include <QLabel>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTextCursor>
#include <QtTest/QTest>

#include <csignal>
#include <string>
#include <sys/resource.h>

#include "app/ui/frm_main.h"
#include "common/text.h"
#include "core/fixture_path.h"
#include "gui/scripted_ui.h"
#include "platform/printer.h"
#include "platform/settings.h"
#include "views/ui/frm_view.h"

namespace {

std::string Fixture(const std::string& name) {
  std::string bytes;
  EXPECT_TRUE(Text::ReadFileBytes(testsupport::FixturePath(name), bytes)) << name;
  return bytes;
}

QString Run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The PDF's text with runs of blanks made single (pdftotext places words by
// their position, which does not keep every blank of a fixed-pitch line).
QString PdfText(const QString& pdf) {
  QString t = Run("pdftotext", {"-layout", pdf, "-"});
  t.replace(QRegularExpression(" +"), " ");
  return t;
}

std::string ReadBytes(const QString& path) {
  std::string bytes;
  Text::ReadFileBytes(QFile::encodeName(path).toStdString(), bytes);
  return bytes;
}

int PdfPages(const QString& pdf) {
  const QString info = Run("pdfinfo", {pdf});
  for (const QString& l : info.split('\n'))
    if (l.startsWith("Pages:")) return l.mid(6).trimmed().toInt();
  return -1;
}

bool PdfLandscape(const QString& pdf) {
  const QString info = Run("pdfinfo", {pdf});
  for (const QString& l : info.split('\n'))
    if (l.startsWith("Page size:")) {
      const QStringList parts = l.mid(10).simplified().split(' ');  // "W x H pts ..."
      return parts.size() >= 3 && parts[0].toDouble() > parts[2].toDouble();
    }
  return false;
}

// Pixels per inch at which the PDF's first picture is drawn, as pdfimages
// reports them (x, y).
std::pair<double, double> PdfImagePpi(const QString& pdf) {
  const QStringList lines = Run("pdfimages", {"-list", pdf}).split('\n');
  if (lines.size() < 3) return {-1, -1};
  const QStringList cols = lines[2].simplified().split(' ');  // page num type width height ... x-ppi y-ppi
  if (cols.size() < 14) return {-1, -1};
  return {cols[12].toDouble(), cols[13].toDouble()};
}

// The viewer, reset between tests, and a main window holding the datasheet
// folder.
struct ViewerFixture {
  testsupport::GuiTestEnv env;
  frmMain main;
  frmView* v = nullptr;
  ViewerFixture() {
    main.DatFilePath = env.Dir() + "/";
    v = frmView::Instance();
    v->mnuExit_Click();
    v->PhotoFlag = 0;
    v->strFileType.clear();
  }
  ~ViewerFixture() {
    Printer::SetTestOutput(QString());
    v->mnuExit_Click();
  }
  // Shows the viewer without waiting, as a listing report does.
  void Show(const std::string& text, const QString& tag, ViewLayout layout) {
    v->SetTextBytes(text);
    v->Tag = tag;
    v->PrintLayout = layout;
    v->ShowModeless();
  }
  // Places the caret at a position of the CR LF text.
  void Caret(int crlfPos) {
    const QString t = v->Text();
    const int docPos = crlfPos - t.left(crlfPos).count("\r\n");
    QTextCursor c = v->txtViewFile->textCursor();
    c.setPosition(docPos);
    v->txtViewFile->setTextCursor(c);
  }
  int CaretPos() const { return v->txtViewFile->textCursor().position(); }
};

}  // namespace

TEST(ViewPidPick, CaretInSecondDatasheetPicksItsMarkOnlyWhileTagIsPid) {
  ViewerFixture f;
  testsupport::ScriptedResponder ui;
  QFile(f.env.File("KA0002ph.jpg")).open(QIODevice::WriteOnly);
  const std::string text = Fixture("views/county.dat");
  const int second = static_cast<int>(text.find(" KA0002 ****")) + 70;

  f.Show(text, "KA0001", ViewLayout::Descriptions);
  EXPECT_FALSE(f.v->mnuViewPhoto->isVisible());
  f.Caret(second);
  EXPECT_EQ(f.v->windowTitle(), "Description for KA0002");
  EXPECT_EQ(f.v->Tag, "KA0002");
  EXPECT_TRUE(f.v->PhotoExists());
  EXPECT_FALSE(f.v->SketchExists());
  EXPECT_EQ(f.v->PhotoFile(), f.env.File("KA0002ph.jpg"));
  f.Caret(5);  // the first datasheet again
  EXPECT_EQ(f.v->Tag, "KA0001");
  EXPECT_FALSE(f.v->PhotoExists());

  for (const QString& tag : {QString("View listing"), QString(""), f.env.File("report-rpt.txt")}) {
    f.Show(text, tag, ViewLayout::Text);
    f.v->setWindowTitle("Caption");
    f.Caret(second);
    EXPECT_EQ(f.v->windowTitle(), "Caption") << tag.toStdString();
    EXPECT_EQ(f.v->Tag, tag);
  }
}

TEST(ViewSaveAs, FilterOverwriteQuestionAndUnencodableText) {
  ViewerFixture f;
  const QString out = f.env.File("out.dat");
  f.Show("line 1\r\nline 2", "", ViewLayout::Text);
  struct FilterCase {
    QString type, filter;
  } filters[] = {{"dat", "Vornex Files (*.dat)"}, {"hcl", "Horiz Listing (*.hcl)"},
                 {"vcl", "Vertical Listing (*.vcl)"}, {"txt", "Text File (*.txt)"},
                 {"ndx", "Index File (*.ndx)"}, {"rpt", "Report File (*.rpt)"}, {"xyz", ""}};
  for (const auto& c : filters) {
    testsupport::ScriptedResponder ui;
    ui.ExpectSaveFile("", "Save file as:");  // cancelled: nothing more
    f.v->strFileType = c.type;
    f.v->mnuFileSaveAs_Click();
    EXPECT_EQ(ui.Prompts().at(0).filter, c.filter) << c.type.toStdString();
  }
  {
    testsupport::ScriptedResponder ui;
    ui.ExpectSaveFile(out);
    f.v->mnuFileSaveAs_Click();
    EXPECT_EQ(ReadBytes(out), "line 1\r\nline 2");
  }
  f.v->SetText("edited \u00e9\u20ac");
  {
    testsupport::ScriptedResponder ui;
    ui.ExpectSaveFile(out).ExpectMsgBox("File exists.  Overwrite?", Ui::Answer::No);
    f.v->mnuFileSaveAs_Click();
    EXPECT_EQ(ui.Prompts()[1].title, "File Save As");
    EXPECT_EQ(ui.Prompts()[1].buttons, Ui::Buttons::YesNo);
    EXPECT_EQ(ui.Prompts()[1].defaultButton, 2);  // Enter keeps the file
    EXPECT_EQ(ReadBytes(out), "line 1\r\nline 2");
  }
  {
    testsupport::ScriptedResponder ui;
    ui.ExpectSaveFile(out).ExpectMsgBox("Overwrite?", Ui::Answer::Yes);
    f.v->mnuFileSaveAs_Click();
    EXPECT_EQ(ReadBytes(out), "edited \xE9\x80");
  }
  f.v->SetText("ohm \u03a9");  // no Windows-1252 character
  {
    testsupport::ScriptedResponder ui;
    ui.ExpectSaveFile(out).ExpectMsgBox("Overwrite?", Ui::Answer::Yes).ExpectMsgBox("Windows-1252", Ui::Answer::No);
    f.v->mnuFileSaveAs_Click();
    EXPECT_EQ(ReadBytes(out), "edited \xE9\x80");
  }
}

TEST(ViewPrint, DescriptionsPrintToPdfWithoutPidColumnsAndWithPageNumbers) {
  ViewerFixture f;
  // Two copies of the fixture: 30 lines each, plus 40 more lines: two pages of 59.
  std::string text = Fixture("views/county.dat");
  for (int i = 1; i <= 40; ++i) text += " KA0003'EXTRA LINE " + std::to_string(i) + "\r\n";
  f.Show(text, "KA0001", ViewLayout::Descriptions);
  const QString pdf = f.env.File("desc.pdf");
  testsupport::ScriptedResponder ui;
  ui.ExpectPrinter(pdf, "Select Printer").ExpectMsgBox("Printing complete");
  f.v->mnuPrintDesc_Click();
  ASSERT_TRUE(QFile::exists(pdf));
  EXPECT_EQ(PdfPages(pdf), 2);
  EXPECT_FALSE(PdfLandscape(pdf));
  const QString got = PdfText(pdf);
  EXPECT_TRUE(got.contains("Page 1"));
  EXPECT_TRUE(got.contains("Page 2"));
  EXPECT_TRUE(got.contains("DESIGNATION - BRAVO TOWER")) << got.toStdString();
  EXPECT_TRUE(got.contains("THE MARK IS 12 FT WEST OF THE ROAD."));
  EXPECT_FALSE(got.contains("KA0001 DESIGNATION"));  // columns 1-8 dropped
  EXPECT_TRUE(got.contains("rvanthe Geodetic Agency"));
  EXPECT_FALSE(got.contains("National"));
  EXPECT_TRUE(QDir(f.env.Dir()).entryList({"*.kn-work"}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST(ViewPrint, ListingTitleAsksOnceAndPrintsWithoutDialogWhenAPrinterIsThere) {
  ViewerFixture f;
  f.main.StateTxt.clear();
  f.main.County.clear();
  const QString pdf = f.env.File("hcl.pdf");
  f.Show("AA0001  ONE\r\nAA0002  TWO", "View listing", ViewLayout::HorizontalListing);
  {
    // No default printer here: the printer dialog is offered instead.
    testsupport::ScriptedResponder ui;
    ui.ExpectPrinter(pdf).ExpectInput("Enter State", "co").ExpectInput("Enter County", "adams").ExpectMsgBox(
        "Printing complete");
    f.v->mnuPrintDesc_Click();
  }
  EXPECT_EQ(f.main.StateTxt, "CO");
  EXPECT_EQ(f.main.County, "ADAMS");
  EXPECT_TRUE(PdfLandscape(pdf));
  EXPECT_TRUE(PdfText(pdf).contains("ADAMS COUNTY CO HORIZONTAL CONTROL"));
  {
    // The set-up now writes that PDF file: the next print asks again rather
    // than replacing the file without a word.
    testsupport::ScriptedResponder ui;
    ui.ExpectPrinter("");
    f.v->mnuPrintDesc_Click();
  }
  {
    // With a default printer: no dialog, no question.
    const QString pdf2 = f.env.File("vcl.pdf");
    Printer::SetTestOutput(pdf2);
    f.v->PrintLayout = ViewLayout::VerticalListing;
    testsupport::ScriptedResponder ui;
    ui.ExpectMsgBox("Printing complete");
    f.v->mnuPrintDesc_Click();
    const QString got = PdfText(pdf2);
    EXPECT_TRUE(got.contains("ADAMS COUNTY CO VERTICAL CONTROL"));
    EXPECT_TRUE(got.contains("AA0002 TWO"));
  }
}

TEST(ViewPrint, CancelPrintsNothingAndFailureLeavesNoFile) {
  ViewerFixture f;
  f.Show("text", "", ViewLayout::Text);
  {
    testsupport::ScriptedResponder ui;
    ui.ExpectPrinter("");
    f.v->mnuPrintDesc_Click();
  }
  const QString bad = f.env.File("no-such-folder/out.pdf");
  testsupport::ScriptedResponder ui;
  ui.ExpectPrinter(bad).ExpectMsgBox("");
  f.v->mnuPrintDesc_Click();
  EXPECT_NE(ui.MessageTexts().at(0), "Printing complete");
  EXPECT_EQ(ui.Prompts().back().title, "Kormanet");
  EXPECT_FALSE(QFile::exists(bad));
}

// A print to an existing PDF whose device fails half way (here the file size
// limit; a full disk alike): the old PDF stays, the message names the file and
// the reason, and nothing says "Printing complete".
TEST(ViewPrint, AFailingPdfDeviceKeepsTheOldFileAndShowsWhy) {
  ViewerFixture f;
  std::string text;
  for (int i = 1; i <= 400; ++i) text += "LINE " + std::to_string(i) + " OF A LONG DESCRIPTION TEXT\r\n";
  f.Show(text, "", ViewLayout::Text);
  const std::string old = "%PDF-1.4 an earlier print\n%%EOF\n";
  const QString pdf = f.env.Write("old.pdf", old);
  testsupport::ScriptedResponder ui;
  ui.ExpectPrinter(pdf).ExpectMsgBox("File too large");
  rlimit saved{};
  ::signal(SIGXFSZ, SIG_IGN);
  ::getrlimit(RLIMIT_FSIZE, &saved);
  rlimit lim = saved;
  lim.rlim_cur = 5000;
  ::setrlimit(RLIMIT_FSIZE, &lim);
  f.v->mnuPrintDesc_Click();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ASSERT_EQ(ui.MessageTexts().size(), 1);
  EXPECT_TRUE(ui.MessageTexts()[0].contains(pdf)) << ui.MessageTexts()[0].toStdString();
  EXPECT_EQ(ReadBytes(pdf), old);
  EXPECT_TRUE(QDir(f.env.Dir()).entryList({"*.kn-work"}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST(ViewPictures, PhotoShownPrintedOnLandscapeAndBackToText) {
  ViewerFixture f;
  QImage img(40, 30, QImage::Format_RGB32);
  img.fill(Qt::red);
  ASSERT_TRUE(img.save(f.env.File("KA0001ph.jpg"), "JPG"));
  f.env.Write("KA0001sk.jpg", "not a picture");
  f.Show("text", "KA0001", ViewLayout::Descriptions);
  ASSERT_TRUE(f.v->PhotoExists());
  ASSERT_TRUE(f.v->SketchExists());
  f.v->mnuViewPhoto_Click();
  EXPECT_EQ(f.v->PhotoFlag, 1);
  EXPECT_EQ(f.v->windowTitle(), "View Photo for point KA0001");
  EXPECT_TRUE(f.v->mnuViewDesc->isVisible());
  EXPECT_FALSE(f.v->mnuViewPhoto->isVisible());
  EXPECT_TRUE(f.v->mnuViewSketch->isVisible());
  EXPECT_FALSE(f.v->txtViewFile->isVisible());
  {
    // Fitted inside the client area with its shape (4:3) kept, centred.
    const QSize area = f.v->centralWidget()->size();
    const QRect shown = f.v->imgPhoto->geometry();
    EXPECT_TRUE(shown.width() == area.width() || shown.height() == area.height());
    EXPECT_NEAR(double(shown.width()) / shown.height(), 40.0 / 30.0, 0.02);
    EXPECT_LE(std::abs(shown.left() - (area.width() - shown.right() - 1)), 1);
    EXPECT_LE(std::abs(shown.top() - (area.height() - shown.bottom() - 1)), 1);
  }
  const QString pdf = f.env.File("photo.pdf");
  {
    testsupport::ScriptedResponder ui;  // a picture: no completion message
    ui.ExpectPrinter(pdf);
    f.v->mnuPrintDesc_Click();
  }
  EXPECT_EQ(PdfPages(pdf), 1);
  EXPECT_TRUE(PdfLandscape(pdf));
  EXPECT_NEAR(PdfImagePpi(pdf).first, 96, 1);  // its own size
  {
    testsupport::ScriptedResponder ui;
    ui.ExpectMsgBox("Unable to open sketch!");
    f.v->mnuViewSketch_Click();
    EXPECT_EQ(f.v->PhotoFlag, 0);
    EXPECT_FALSE(f.v->mnuViewDesc->isVisible());
  }
  f.v->mnuViewDesc_Click();
  EXPECT_EQ(f.v->windowTitle(), "View Description for point KA0001");
  EXPECT_TRUE(f.v->txtViewFile->isVisible());
  EXPECT_TRUE(f.v->mnuViewPhoto->isVisible());
  EXPECT_EQ(Settings::WindowState(f.v), 2);

  // A camera photo larger than the page is shrunk to fit it whole, shape kept.
  QImage big(2000, 1500, QImage::Format_RGB32);
  big.fill(Qt::blue);
  big.setDotsPerMeterX(2835);  // 72 per inch: 27.8 by 20.8 inches
  big.setDotsPerMeterY(2835);
  ASSERT_TRUE(big.save(f.env.File("KA0002ph.jpg"), "JPG"));
  f.v->mnuExit_Click();
  f.Show("text", "KA0002", ViewLayout::Descriptions);
  f.v->mnuViewPhoto_Click();
  ASSERT_EQ(f.v->windowTitle(), "View Photo for point KA0002");
  const QString bigPdf = f.env.File("big.pdf");
  {
    testsupport::ScriptedResponder ui;
    ui.ExpectPrinter(bigPdf);
    f.v->mnuPrintDesc_Click();
  }
  const auto [xppi, yppi] = PdfImagePpi(bigPdf);
  EXPECT_NEAR(xppi, yppi, 1);
  EXPECT_LE(2000 / xppi, 842 / 72.0);  // within the landscape A4 page
  EXPECT_LE(1500 / yppi, 595 / 72.0);
  EXPECT_GT(1500 / yppi, 595 / 72.0 - 1);  // and filling its height
  f.v->mnuViewDesc_Click();
}

TEST(ViewActivation, RunsOnActivationFromElsewhereNotAfterOwnDialog) {
  ViewerFixture f;
  QFile(f.env.File("KA0001ph.jpg")).open(QIODevice::WriteOnly);
  f.Show("1      HEADER\r\n KA0001 line\r\n", "KA0001", ViewLayout::Descriptions);
  EXPECT_TRUE(f.v->mnuViewPhoto->isVisible());
  auto activate = [&](QEvent::Type t) {
    QEvent e(t);
    QCoreApplication::sendEvent(f.v, &e);
  };
  // One of the viewer's own dialogs takes the activation and gives it back.
  f.Caret(10);
  {
    testsupport::ScriptedResponder ui;
    ui.ExpectPrinterSetup([&](QPrinter*) {
      activate(QEvent::WindowDeactivate);
      return false;
    });
    f.v->mnuPrintDesc_Click();
  }
  QFile::remove(f.env.File("KA0001ph.jpg"));
  activate(QEvent::WindowActivate);
  EXPECT_EQ(f.CaretPos(), 10);
  EXPECT_TRUE(f.v->mnuViewPhoto->isVisible());
  // Another application took it (no window of the program is active): coming
  // back is no new activation, the caret stays where the user left it.
  QApplication::setActiveWindow(f.v);
  f.Caret(10);
  QApplication::setActiveWindow(nullptr);
  QApplication::setActiveWindow(f.v);
  EXPECT_EQ(f.CaretPos(), 10);
  // Another window of the program took it (also on the way back from another
  // application): the activation runs.
  QWidget other;
  other.show();
  for (bool viaOtherApp : {false, true}) {
    f.Caret(10);
    if (viaOtherApp) QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(&other);
    QApplication::setActiveWindow(f.v);
    EXPECT_EQ(f.CaretPos(), 0) << viaOtherApp;
  }
  EXPECT_FALSE(f.v->mnuViewPhoto->isVisible());
}

TEST(ViewWindow, ExitResetsLayoutAndCloseBoxKeepsMaximisedState) {
  ViewerFixture f;
  f.Show("text", "KA0001", ViewLayout::Descriptions);
  f.v->mnuExit_Click();
  EXPECT_FALSE(f.v->isVisible());
  EXPECT_EQ(f.v->PrintLayout, ViewLayout::Text);
  EXPECT_EQ(f.v->Tag, "");
  EXPECT_EQ(f.v->Text(), "text");  // Exit leaves the text
  f.Show("text", "KA0001", ViewLayout::Descriptions);
  QTest::keyClick(f.v->txtViewFile, Qt::Key_Escape);  // Esc in the text box: the same as Exit
  EXPECT_FALSE(f.v->isVisible());
  EXPECT_EQ(f.v->PrintLayout, ViewLayout::Text);
  EXPECT_EQ(f.v->Text(), "text");

  f.Show("text", "KA0001", ViewLayout::Descriptions);
  Settings::SetWindowState(f.v, 2);
  f.v->close();
  EXPECT_EQ(Settings::GetSetting("frmView", "Windowstate"), "2");
  Settings::SaveSetting("frmView", "Left", "3000");
  frmView* again = frmView::Instance();  // loaded again: design text, saved state
  EXPECT_EQ(again, f.v);
  EXPECT_EQ(again->Text(), "");
  EXPECT_EQ(again->windowTitle(), "Form1");
  EXPECT_EQ(Settings::WindowState(again), 2);
  Settings::SetWindowState(again, 0);
  again->close();
  EXPECT_EQ(Settings::GetSetting("frmView", "Windowstate"), "0");
  frmView::Instance();
}
