// The plot window through File > Plot, driven by mouse events, its menus and
// the scripted Ui, on real datasheet files in the temporary program folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <cmath>

#include "app/ui/frm_main.h"
#include "common/text.h"
#include "core/datasheet_gen.h"
#include "datasheet/mark_index.h"
#include "gui/scripted_ui.h"
#include "platform/printer.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "plot/ui/frm_plot.h"
#include "views/ui/frm_view.h"

namespace {

using testsupport::GuiTestEnv;
using testsupport::DatasheetFields;
using testsupport::ScriptedResponder;

// A datasheet of a mark at a latitude and longitude (DD MM SS.SSSSS) with
// horizontal and vertical order texts (empty: no line).
DatasheetFields Mark(const std::string& pid, const std::string& designation, const std::string& lat,
              const std::string& lon, const std::string& horz = "FIRST", const std::string& vert = "") {
  // Stability gets a fixed "C"; a caller that needs another value changes it in the returned
  // fields, as Marks does for the tank.
  DatasheetFields m;
  m.Pid = pid;
  m.Designation = designation;
  m.Latitude = lat;
  m.Longitude = lon;
  m.HorzOrder = horz;
  m.VertOrder = vert;
  m.Stability = "C";
  return m;
}

// Seven marks within a few kilometres around 38 55 N, 77 02 W: AB0001 "S"/"1",
// AB0002 a landmark "A", AB0003 and AB0004 at one position, AB0005 499.6 m
// (about) east of AB0001...
std::vector<DatasheetFields> Marks() {
  // The test of the symbol colours relies on this mark being loaded as a landmark, with order "A"
  // and no stability.
  DatasheetFields tank = Mark("AB0002", "WATER TANK", "38 55 40.00000", "077 02 00.00000", "A");
  tank.Stability.clear();
  return {Mark("AB0001", "OAK", "38 55 00.00000", "077 02 30.00000", "SPECIAL", "FIRST     CLASS II"),
          tank,
          Mark("AB0003", "TWIN ONE", "38 56 10.00000", "077 01 10.00000", "SECOND", "SECOND    CLASS 0"),
          Mark("AB0004", "TWIN TWO", "38 56 10.00000", "077 01 10.00000", "", "FIRST     CLASS II"),
          Mark("AB0005", "ELM", "38 54 20.00000", "077 03 40.00000", "THIRD")};
}

// Gives each test a main window with a datasheet file and its index on disk, but no plot yet. A
// test calls Plotted to run File > Plot, then reads the public state of the plot window or sends
// it events. Dialogs are answered by a ScriptedResponder, whose expectations must be queued before
// the action that opens them.
class PlotWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    main = std::make_unique<frmMain>();
    WriteDat(Marks());
  }
  void TearDown() override {
    // The plot window is one shared instance that only hides on Exit, so without this its zoom,
    // pick and options would reach the next test. It goes before the main window it was opened
    // from.
    if (frmPlot::Exists()) delete frmPlot::Instance();
    main.reset();
  }
  // Joins the datasheets into work.dat, points the main window at it and builds the index that
  // File > Plot reads. It returns void because ASSERT_TRUE needs that.
  void WriteDat(const std::vector<DatasheetFields>& marks) {
    std::string bytes;
    for (const DatasheetFields& m : marks) bytes += testsupport::DatasheetText(m);
    main->DatFile = env.Write("work.dat", bytes);
    main->DatFilePath = env.Dir() + "/";
    main->IndexFile = env.File("work.ndx");
    std::string err;
    ASSERT_TRUE(modVornex::CreateIndex(Dat(), Ndx(), err)) << err;
  }
  std::string Dat() const { return main->DatFile.toStdString(); }
  std::string Ndx() const { return main->IndexFile.toStdString(); }
  std::string Bytes(const std::string& path) const {
    std::string b;
    Text::ReadFileBytes(path, b);
    return b;
  }
  // Runs the menu command and then the waiting events, so that the canvas has its final size
  // before a test turns positions into pixels.
  frmPlot* Plotted() {
    main->mnuPlot_Click();
    frmPlot* p = frmPlot::Instance();
    QCoreApplication::processEvents();
    return p;
  }
  // Looks the number up by PID, so that the tests need not assume the order in which marks are
  // numbered. It gives -1 when no loaded mark has the PID, which the delete test uses to show that
  // a mark is gone.
  long Number(frmPlot* p, const std::string& pid) {
    for (long n = 0; n < p->Data.Count(); ++n)
      if (p->Data.IsLoaded(n) && p->Data.PointPid[static_cast<std::size_t>(n)] == pid) return n;
    return -1;
  }
  // The position goes through the current view, so a pixel is out of date as soon as the zoom, the
  // centre or the canvas size changes.
  QPoint PixelOf(frmPlot* p, long n) {
    return p->ToPixel(p->Data.PointEast[static_cast<std::size_t>(n)], p->Data.PointNorth[static_cast<std::size_t>(n)])
        .toPoint();
  }
  // The labels and ticks off, as their menu items would set them.
  void Bare(frmPlot* p) {
    // trigger() flips an item and runs its handler. Items already off are skipped, since a trigger
    // would switch them on.
    for (QAction* a : {p->mnuPltNum, p->mnuPltPID, p->mnuPltDes, p->mnuPlotGridTks})
      if (a->isChecked()) a->trigger();
  }

  // Declared before the main window and therefore destroyed after it, so the folder outlasts the
  // window that uses its files.
  GuiTestEnv env;
  std::unique_ptr<frmMain> main;
};

// Whether a pixel of that colour lies within one pixel of pos.
bool ColourNear(const QImage& img, QPointF pos, QRgb colour) {
  // Searches a block of 3 by 3 pixels, because a line drawn from rounded coordinates may land one
  // pixel beside the computed position.
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const QPoint q(static_cast<int>(std::lround(pos.x())) + dx, static_cast<int>(std::lround(pos.y())) + dy);
      // Positions outside the picture are skipped, as pixel() may not be asked for them. The mask
      // drops the alpha byte, so only red, green and blue are compared.
      if (img.rect().contains(q) && (img.pixel(q) & 0xFFFFFF) == (colour & 0xFFFFFF)) return true;
    }
  return false;
}

}  // namespace

TEST_F(PlotWindow, FilePlotWritesTheFilesFitsAndShowsTheWindow) {
  ScriptedResponder ui;
  frmPlot* p = Plotted();
  EXPECT_TRUE(p->isVisible());
  EXPECT_TRUE(QFileInfo::exists(env.File("UTMCoords.dat")));
  EXPECT_TRUE(QFileInfo::exists(env.File("UTMCities.dat")));
  EXPECT_EQ(p->Data.MinPoint, 1);
  EXPECT_EQ(p->Data.MaxPoint, 5);
  EXPECT_EQ(p->ZoomFactor, p->FitZoom);
  // The longitudes run from 77 01 10 to 77 03 40, which is 150 arc-seconds or about 3.6 km at this
  // latitude. Zoom 8 takes widths from 2,560 m up to but not including 5,120 m.
  EXPECT_EQ(p->FitZoom, 8);  // the marks span about 3.5 km
  EXPECT_EQ(p->windowTitle(), "Viewing area: 4 X 5 Km");
  EXPECT_EQ(p->TickInterval, 60);
  // One picture pixel for each canvas pixel, so the positions from PixelOf can be used on both.
  EXPECT_EQ(p->Picture().size(), p->Canvas()->size());
  // Every mark is inside the view.
  for (long n = 1; n <= 5; ++n) EXPECT_TRUE(p->Picture().rect().contains(PixelOf(p, n))) << n;

  // The mouse shows the position in the caption.
  QTest::mouseMove(p->Canvas(), PixelOf(p, 1));
  EXPECT_TRUE(p->windowTitle().startsWith("UTM  North=4,309,")) << p->windowTitle().toStdString();
  EXPECT_TRUE(p->windowTitle().endsWith("  Zoom factor=8"));

  // Exit hides the window with its state; File > Plot shows it again.
  p->mnuExit->trigger();
  EXPECT_FALSE(p->isVisible());
  Plotted();
  // The same object comes back, so pointers held by a test stay good across Exit and a new plot.
  EXPECT_EQ(frmPlot::Instance(), p);
  EXPECT_TRUE(p->isVisible());
}

// Takes away one input after the other: the open file, the index, the towns file. Each is put back
// before the next step, so that every message has a single cause.
TEST_F(PlotWindow, BadInputIsToldAndNothingIsPlotted) {
  ScriptedResponder ui;
  const QString dat = main->DatFile;
  main->DatFile.clear();
  ui.ExpectMsgBox("No datasheet file is open.");
  main->mnuPlot_Click();
  main->DatFile = dat;
  QFile::rename(main->IndexFile, env.File("away.ndx"));
  ui.ExpectMsgBox("work.ndx");
  main->mnuPlot_Click();
  // Exists is asked first, so that Instance is only called when there is a window.
  EXPECT_FALSE(frmPlot::Exists() && frmPlot::Instance()->isVisible());
  QFile::rename(env.File("away.ndx"), main->IndexFile);
  QFile::remove(env.File("Towns.txt"));
  ui.ExpectMsgBox("Towns.txt");
  main->mnuPlot_Click();
  // The missing towns file must stop the command before it writes coordinates, or a half-made plot
  // could be loaded later.
  EXPECT_FALSE(QFileInfo::exists(env.File("UTMCoords.dat")));
  // One message for each of the three attempts; the count guards the index used on the next line.
  ASSERT_EQ(ui.Prompts().size(), 3u);
  EXPECT_EQ(ui.Prompts()[1].title, "Kormanet");

  // The window's Plot command with the coordinates file gone.
  env.Write("Towns.txt", "");
  frmPlot* p = Plotted();
  // The window's own Plot command reads this file again, so removing it after a good plot makes
  // the reload fail.
  QFile::remove(env.File("UTMCoords.dat"));
  ui.ExpectMsgBox("File not found!");
  p->mnuPlot->trigger();
  EXPECT_EQ(ui.Prompts().back().title, "Load Plot File");
  // The marks of the earlier plot are dropped as well, not left on show beside the error.
  EXPECT_EQ(p->Data.Count(), 0);
}

TEST_F(PlotWindow, SymbolColoursAtZoom8WithoutLabels) {
  ScriptedResponder ui;
  frmPlot* p = Plotted();
  // Labels and ticks are drawn in the same picture and could cover the sampled pixels.
  Bare(p);
  const long s1 = Number(p, "AB0001"), lm = Number(p, "AB0002");
  ASSERT_EQ(p->Data.PointHOrder[static_cast<std::size_t>(s1)], "S");
  ASSERT_EQ(p->Data.PointVOrder[static_cast<std::size_t>(s1)], "1");
  ASSERT_TRUE(p->Data.PointLandmark[static_cast<std::size_t>(lm)]);
  // Puts the mark in the middle, so that its whole symbol lies inside the picture.
  p->CenterEast = p->Data.PointEast[static_cast<std::size_t>(s1)];
  p->CenterNorth = p->Data.PointNorth[static_cast<std::size_t>(s1)];
  p->ZoomFactor = 8;
  p->Plot();
  // Held as a reference, because it is read again after the second Plot().
  const QImage& img = p->Picture();
  // The symbol is built from its size in metres. With a size of 48, h is 24 and t is 16: the
  // square reaches 24 m from the mark, the triangle's base lies 16 m below it and the "S" circle
  // has a radius of 48 / 1.5 = 32 m.
  const double s = static_cast<double>(p->CurrentView().SymbolSize), h = std::floor(s / 2), t = std::floor(s / 3);
  // A smaller symbol would bring these lines so close together that the one-pixel tolerance of
  // ColourNear could mix them up.
  ASSERT_GE(s, 24);
  // The offsets are metres east and north of the mark, so a negative dy lies below it on the
  // screen.
  auto at = [&](long n, double dx, double dy) {
    return p->ToPixel(p->Data.PointEast[static_cast<std::size_t>(n)] + dx, p->Data.PointNorth[static_cast<std::size_t>(n)] + dy);
  };
  EXPECT_TRUE(ColourNear(img, at(s1, h, h), qRgb(0, 0, 255)));              // square corner, blue
  // The opposite corner: with a size of 48 it is 24 - 48 = -24 in both directions.
  EXPECT_TRUE(ColourNear(img, at(s1, h - s, h - s), qRgb(0, 0, 255)));
  EXPECT_TRUE(ColourNear(img, at(s1, 0, -t), qRgb(255, 128, 255)));         // triangle base, pink
  EXPECT_TRUE(ColourNear(img, at(s1, s / 1.5, 0), qRgb(255, 128, 255)));    // the "S" circle, pink
  EXPECT_TRUE(ColourNear(img, at(s1, 0, s / 1.5), qRgb(255, 128, 255)));
  // The landmark circle is smaller than the "S" circle: its radius is h, not s / 1.5.
  EXPECT_TRUE(ColourNear(img, at(lm, h, 0), qRgb(0, 0, 0)));                // landmark circle, black
  EXPECT_TRUE(ColourNear(img, at(lm, 0, -h), qRgb(0, 0, 0)));
  EXPECT_FALSE(ColourNear(img, at(lm, 0, -t), qRgb(255, 128, 255)));        // and no triangle
  // Without labels nothing is drawn between the symbols.
  EXPECT_EQ(img.pixel(at(s1, s * 2.5, 0).toPoint()), qRgb(255, 255, 255));
  // Labels back on: the designation starts to the right of the mark.
  p->mnuPltDes->trigger();
  p->Plot();
  const QPointF label = at(s1, p->CurrentView().LabelDx, 0);
  bool ink = false;
  // Looks through 24 by 12 pixels right of and below the label's start. One pure black pixel is
  // enough, so the test does not depend on the shapes of the font.
  for (int dy = 0; dy < 12; ++dy)
    for (int dx = 0; dx < 24; ++dx) ink = ink || img.pixel(label.toPoint() + QPoint(dx, dy)) == qRgb(0, 0, 0);
  EXPECT_TRUE(ink);
}

TEST_F(PlotWindow, ZoomBoxClickAndZoomSteps) {
  ScriptedResponder ui;
  frmPlot* p = Plotted();
  const double e = p->CenterEast, n = p->CenterNorth;
  // Drags a box around the original centre by calling the handlers in metres. This avoids rounding
  // to pixels, so the exact bounds of the zoom ladder can be tested, and the centre should come
  // out unchanged.
  auto box = [&](double w, double h) {
    p->Form_MouseDown(Qt::LeftButton, e - w / 2, n - h / 2);
    p->Form_MouseMove(Qt::LeftButton, e + w / 2, n + h / 2);
    p->Form_MouseUp(Qt::LeftButton, e + w / 2, n + h / 2);
  };
  struct Case {
    int zoomBefore;
    double w, h;
    int zoomAfter;
  };
  // The width decides in all four. 163,840 m is an exact bound and keeps zoom 5; 400,000 m is
  // above 327,680 and gives 1; 50 m is below 80 and gives 14; 3,000 m lies between 2,560 and 5,120
  // and gives 8, even from zoom 14.
  const Case cases[] = {{5, 163840, 1000, 5}, {5, 400000, 1000, 1}, {5, 50, 10, 14}, {14, 3000, 100, 8}};
  for (const Case& c : cases) {
    p->ZoomFactor = c.zoomBefore;
    box(c.w, c.h);
    EXPECT_EQ(p->ZoomFactor, c.zoomAfter) << c.w;
    // Compared with a small tolerance, since taking the middle of the two corners may change the
    // last bits.
    EXPECT_DOUBLE_EQ(p->CenterEast, e);
    EXPECT_DOUBLE_EQ(p->CenterNorth, n);
  }
  // A tall box: its height at the window's shape decides.
  p->ZoomFactor = 8;
  // At a canvas shape of 4:3 a height of 3,000 m counts as a width of 4,000 m, far more than the
  // 10 m that were dragged.
  box(10, 3000);
  EXPECT_EQ(p->ZoomFactor,
            modPlot::ZoomForWidth(3000.0 * p->Canvas()->width() / p->Canvas()->height(), 8, false));

  // A drag without horizontal movement recentres on the release point.
  p->ZoomFactor = 8;
  // Redraws first, so that the conversion from pixels to metres below uses zoom 8.
  p->Plot();
  const QPoint c(p->Canvas()->width() / 2, p->Canvas()->height() / 2);
  double wantE = 0, wantN = 0;
  // Worked out before the drag, because recentring changes which metres a pixel stands for.
  p->ToMetres(c + QPoint(0, 40), wantE, wantN);
  QTest::mousePress(p->Canvas(), Qt::LeftButton, {}, c);
  QTest::mouseMove(p->Canvas(), c + QPoint(0, 40));
  QTest::mouseRelease(p->Canvas(), Qt::LeftButton, {}, c + QPoint(0, 40));
  EXPECT_EQ(p->ZoomFactor, 8);
  EXPECT_DOUBLE_EQ(p->CenterEast, wantE);
  EXPECT_DOUBLE_EQ(p->CenterNorth, wantN);
  // One without vertical movement beeps and changes nothing.
  const double before = p->CenterEast;
  ui.ExpectBeep();
  QTest::mousePress(p->Canvas(), Qt::LeftButton, {}, c);
  QTest::mouseMove(p->Canvas(), c + QPoint(60, 0));
  QTest::mouseRelease(p->Canvas(), Qt::LeftButton, {}, c + QPoint(60, 0));
  EXPECT_EQ(p->CenterEast, before);
  // Nothing left in the queue means that the expected beep was really given.
  EXPECT_EQ(ui.Pending(), 0);

  // Zoom In stops at 15, Zoom Out at the fit.
  p->ZoomFactor = 15;
  p->mnuZoomIn->trigger();
  EXPECT_EQ(p->ZoomFactor, 15);
  // One step above the fit, so the first Zoom Out reaches the fit and the second must be ignored.
  p->ZoomFactor = p->FitZoom + 1;
  p->mnuZoomOut->trigger();
  EXPECT_EQ(p->ZoomFactor, p->FitZoom);
  p->mnuZoomOut->trigger();
  EXPECT_EQ(p->ZoomFactor, p->FitZoom);
  p->mnuZoomIn->trigger();
  EXPECT_EQ(p->ZoomFactor, p->FitZoom + 1);
}

TEST_F(PlotWindow, RightPressPicksAndThePopupShowsTheDatasheetsOfCoincidentMarks) {
  ScriptedResponder ui;
  frmPlot* p = Plotted();
  const long twin = Number(p, "AB0003"), other = Number(p, "AB0004");
  // Right after the window opens nothing is picked: Inverse does nothing.
  ui.ExpectPopup("mnuInverse", "mnuGoto");
  // The corner has to be at least 3,000 m from every mark, the distance at which FindNearestPoint
  // stops picking.
  QTest::mousePress(p->Canvas(), Qt::RightButton, {}, QPoint(2, 2));
  EXPECT_EQ(p->SelectedPoint, 0);
  EXPECT_FALSE(p->InverseMode);

  // Queued before the press, because the popup and the datasheet window are both answered while
  // the press is being handled. The lambda runs on the open window.
  ui.ExpectPopup("mnuDSht").ExpectModal("frmView", [&](QWidget* w) {
    const QString text = w->findChild<QPlainTextEdit*>()->toPlainText();
    EXPECT_TRUE(text.contains("AB0003  DESIGNATION -  TWIN ONE"));
    EXPECT_TRUE(text.contains("AB0004  DESIGNATION -  TWIN TWO"));
    EXPECT_LT(text.indexOf("TWIN ONE"), text.indexOf("TWIN TWO"));
  });
  // A few pixels off the mark: the pick takes the nearest one and needs no exact hit.
  QTest::mousePress(p->Canvas(), Qt::RightButton, {}, PixelOf(p, twin) + QPoint(3, 2));
  // Both marks are equally near, and a tie goes to the lower number, whichever of the two has it.
  EXPECT_EQ(p->SelectedPoint, std::min(twin, other));
  EXPECT_EQ(p->CoincidentPoints, (std::vector<long>{std::min(twin, other), std::max(twin, other)}));
  // Far from every mark the pick stays and the popup still comes.
  ui.ExpectPopup("");
  // This point is 50 km east and outside the canvas, so the handler is called in metres instead of
  // through a mouse event.
  p->Form_MouseDown(Qt::RightButton, p->CenterEast + 50000, p->CenterNorth);
  EXPECT_EQ(p->SelectedPoint, std::min(twin, other));
}

TEST_F(PlotWindow, InverseMeasuresBetweenTwoMarks) {
  ScriptedResponder ui;
  frmPlot* p = Plotted();
  const long a = Number(p, "AB0001"), b = Number(p, "AB0005");
  const auto& E = p->Data.PointEast;
  const auto& N = p->Data.PointNorth;
  // Measured on the plotted grid coordinates, the same values from which the window must get its
  // distance.
  const double d = std::hypot(E[b] - E[a], N[b] - N[a]);
  ui.ExpectPopup("mnuInverse");
  QTest::mousePress(p->Canvas(), Qt::RightButton, {}, PixelOf(p, a));
  EXPECT_TRUE(p->InverseMode);
  EXPECT_EQ(p->Canvas()->cursor().shape(), Qt::CrossCursor);
  EXPECT_EQ(p->InverseFrom, a);
  QTest::mouseMove(p->Canvas(), PixelOf(p, b) + QPoint(20, 20));
  // 0 means that no rubber line is drawn, so any other value shows that the line follows the
  // mouse.
  EXPECT_NE(p->InverseLineEast, 0);
  // A press on the first mark again keeps measuring.
  QTest::mousePress(p->Canvas(), Qt::LeftButton, {}, PixelOf(p, a));
  EXPECT_TRUE(p->InverseMode);
  ui.ExpectMsgBox(QString::fromStdString(modPlot::InverseText(d)));
  // The second mark ends the measurement: the box shows the distance, the mark becomes the
  // selected one and the start point returns to 0.
  QTest::mousePress(p->Canvas(), Qt::LeftButton, {}, PixelOf(p, b));
  EXPECT_FALSE(p->InverseMode);
  EXPECT_EQ(p->SelectedPoint, b);
  EXPECT_EQ(p->InverseFrom, 0);
  EXPECT_EQ(p->Canvas()->cursor().shape(), Qt::ArrowCursor);
  EXPECT_TRUE(ui.Prompts().back().text.endsWith(" Miles"));  // about 2.8 km

  // A right press ends a measurement: the rubber line goes, the pointer is back.
  ui.ExpectPopup("mnuInverse").ExpectPopup("");
  QTest::mousePress(p->Canvas(), Qt::RightButton, {}, PixelOf(p, a));
  QTest::mouseMove(p->Canvas(), PixelOf(p, b));
  QTest::mousePress(p->Canvas(), Qt::RightButton, {}, PixelOf(p, b));
  EXPECT_FALSE(p->InverseMode);
  EXPECT_EQ(p->InverseLineEast, 0);
  EXPECT_EQ(p->Canvas()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(PlotWindow, FindCentresAtZoom8OrSaysNotFound) {
  ScriptedResponder ui;
  frmPlot* p = Plotted();
  const long n = Number(p, "AB0005");
  // Entered in lower case, as the search converts a PID to upper case before it compares.
  ui.ExpectInput("Enter point number, PID, or designation:", "ab0005");
  p->mnuFind->trigger();
  EXPECT_EQ(ui.Prompts().back().title, "Find Point");
  EXPECT_EQ(p->ZoomFactor, 8);
  EXPECT_EQ(p->CenterEast, p->Data.PointEast[static_cast<std::size_t>(n)]);
  EXPECT_EQ(p->CenterNorth, p->Data.PointNorth[static_cast<std::size_t>(n)]);
  const double e = p->CenterEast;
  ui.ExpectInput("Enter point", "NOWHERE").ExpectMsgBox("Point not found!");
  p->mnuFind->trigger();
  EXPECT_EQ(ui.Prompts().back().title, "Find Point");
  EXPECT_EQ(p->CenterEast, e);
  // An entry that begins with a number in range is taken as a point number, so this finds point 2
  // and does not look for the designation OAK.
  ui.ExpectInput("Enter point", "2 oak");
  p->mnuFind->trigger();
  EXPECT_EQ(p->CenterEast, p->Data.PointEast[2]);
}

TEST_F(PlotWindow, DeleteAskedNoChangesNothingYesRemovesTheMarkAndKeepsTheView) {
  ScriptedResponder ui;
  frmPlot* p = Plotted();
  const long elm = Number(p, "AB0005");
  const std::string before = Bytes(Dat());
  ui.ExpectPopup("mnuDelete").ExpectMsgBox("Warning-this will delete", Ui::Answer::No);
  QTest::mousePress(p->Canvas(), Qt::RightButton, {}, PixelOf(p, elm));
  // The popup is prompt 0 and the question prompt 1; indexing needs both to have been recorded.
  ASSERT_GE(ui.Prompts().size(), 2u);
  const Ui::Prompt& ask = ui.Prompts()[1];
  EXPECT_EQ(ask.text, "Warning-this will delete this point from the .dat file.\r\nAB0005 ELM\r\nContinue?");
  EXPECT_EQ(ask.title, "Delete Description");
  EXPECT_EQ(ask.buttons, Ui::Buttons::YesNo);
  // The second of the Yes and No buttons is the default, so that a hasty Enter does not delete the
  // mark.
  EXPECT_EQ(ask.defaultButton, 2);
  // The whole file is compared, so a rewrite with any difference would show up after the No.
  EXPECT_EQ(Bytes(Dat()), before);

  // Zoomed in on another mark, the view stays after the delete.
  p->ZoomFactor = 9;
  p->Plot();
  const double e = p->CenterEast, n = p->CenterNorth;
  ui.ExpectPopup("mnuDelete")
      .ExpectMsgBox("Warning-this will delete", Ui::Answer::Yes)
      .ExpectMsgBox("Description deleted!");
  // ELM is the most southern and most western mark and can lie outside the view at zoom 9, so the
  // press is given in metres.
  p->Form_MouseDown(Qt::RightButton, p->Data.PointEast[elm], p->Data.PointNorth[elm]);
  EXPECT_EQ(ui.Pending(), 0);
  // The mark must go from every place that holds it: the datasheet file, the index file, the index
  // in memory, the coordinates file and the plotted data. One left behind would bring it back or
  // point to a datasheet that no longer exists.
  EXPECT_EQ(Bytes(Dat()).find("AB0005"), std::string::npos);
  EXPECT_EQ(Bytes(Ndx()).find("AB0005"), std::string::npos);
  EXPECT_EQ(modVornex::FindPid("AB0005"), -1);
  EXPECT_NE(Bytes(Dat()).find("AB0004"), std::string::npos);
  EXPECT_EQ(Bytes(env.FilePathBytes("UTMCoords.dat")).find("AB0005"), std::string::npos);
  EXPECT_EQ(Number(p, "AB0005"), -1);
  // With five marks before, the highest number falls to 4, so numbers kept from before the delete
  // can no longer be relied on.
  EXPECT_EQ(p->Data.MaxPoint, 4);
  EXPECT_EQ(p->ZoomFactor, 9);
  EXPECT_EQ(p->CenterEast, e);
  EXPECT_EQ(p->CenterNorth, n);
  // A pick kept over the delete could name a number that is gone or now belongs to another mark.
  EXPECT_EQ(p->SelectedPoint, 0);
  EXPECT_TRUE(p->CoincidentPoints.empty());

  // Another datasheet file open than the one plotted: nothing changes.
  const std::string now = Bytes(Dat());
  // The copy has the same bytes, so only its path tells it from the plotted file. A check of the
  // contents alone would let the delete go ahead.
  main->DatFile = env.Write("other.dat", now);
  ui.ExpectPopup("mnuDelete").ExpectMsgBox("The plot was made from another datasheet file. Plot it again first.");
  p->Form_MouseDown(Qt::RightButton, p->Data.PointEast[1], p->Data.PointNorth[1]);
  EXPECT_EQ(Bytes(Dat()), now);
  EXPECT_EQ(Bytes(env.FilePathBytes("work.dat")), now);
}

TEST_F(PlotWindow, OptionsAreRestoredToggledAndSavedAndTheFontDialogMayBeCancelled) {
  // Written before the window is first opened, so that it starts with them.
  Settings::SaveSetting("frmPlot", "PlotPid", "False");
  Settings::SaveSetting("frmPlot", "PlotCities", "True");
  Settings::SaveSetting("frmPlot", "PlotFontSize", "10.5");
  ScriptedResponder ui;
  frmPlot* p = Plotted();
  // No value was stored for this option, so it shows the default, which is on.
  EXPECT_TRUE(p->mnuPltNum->isChecked());
  EXPECT_FALSE(p->mnuPltPID->isChecked());
  EXPECT_TRUE(p->mnuPlotCities->isChecked());
  EXPECT_TRUE(p->mnuPltTitle->isChecked());
  p->mnuPltPID->trigger();
  EXPECT_TRUE(p->mnuPltPID->isChecked());
  EXPECT_FALSE(p->mnuPltNum->isChecked());  // one of the two at a time
  EXPECT_EQ(Settings::GetSetting("frmPlot", "PlotPid"), "True");
  // Switching the PID on also unchecks the number in the menu, but only the item that was clicked
  // stores its setting.
  EXPECT_EQ(Settings::GetSetting("frmPlot", "PlotNum"), "");  // the other key is not written
  p->mnuPlotCities->trigger();
  EXPECT_EQ(Settings::GetSetting("frmPlot", "PlotCities"), "False");

  ui.ExpectFontCancel("Font");
  p->mnuOptFont->trigger();
  EXPECT_EQ(ui.Prompts().back().text, "Courier New");
  // A cancelled dialog stores nothing, although it was opened with a font already filled in.
  EXPECT_EQ(Settings::GetSetting("frmPlot", "PlotFontName"), "");
  ui.ExpectFont("Liberation Mono", 12);
  p->mnuOptFont->trigger();
  EXPECT_EQ(Settings::GetSetting("frmPlot", "PlotFontName"), "Liberation Mono");
  EXPECT_EQ(Settings::GetSetting("frmPlot", "PlotFontSize"), "12");

  // Help opens the help page.
  QUrl opened;
  // Catches the address instead of starting a browser; returning true reports it as opened.
  Shell::SetOpenHook([&](const QUrl& u) {
    opened = u;
    return true;
  });
  main->HelpFile = env.File("Kormanet.html");
  p->mnuHelp->trigger();
  EXPECT_TRUE(opened.toString().endsWith("Kormanet.html"));
}

TEST_F(PlotWindow, PrintGivesOneLandscapePageThatIsNotBlank) {
  ScriptedResponder ui;
  frmPlot* p = Plotted();
  // An empty path stands for a cancelled printer dialog. The second round gives a file name, and
  // the page is printed to that PDF.
  ui.ExpectPrinter("", "Select Printer");
  p->mnuPrint->trigger();  // cancelled: nothing, no message
  const QString pdf = env.File("plot.pdf");
  ui.ExpectPrinter(pdf, "Select Printer");
  p->mnuPrint->trigger();
  ASSERT_TRUE(QFileInfo::exists(pdf));
  QProcess info;
  info.start("pdfinfo", {pdf});
  // Also false when the program cannot be started, so the test needs pdfinfo, and further down
  // pdftoppm, on the machine.
  ASSERT_TRUE(info.waitForFinished(30000));
  const QString out = QString::fromLocal8Bit(info.readAllStandardOutput());
  // The line end after the 1 is part of the pattern, so 10 or 12 pages would not match.
  EXPECT_TRUE(out.contains(QRegularExpression("Pages:\\s+1\\n"))) << out.toStdString();
  const QRegularExpressionMatch m = QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+)").match(out);
  ASSERT_TRUE(m.hasMatch()) << out.toStdString();
  EXPECT_GT(m.captured(1).toDouble(), m.captured(2).toDouble());  // landscape
  QProcess raster;
  // Turns the page into a small picture at 50 dots per inch. pdftoppm adds the .png suffix to the
  // name it is given.
  raster.start("pdftoppm", {"-r", "50", "-png", "-singlefile", pdf, env.File("page")});
  ASSERT_TRUE(raster.waitForFinished(30000));
  const QImage page(env.File("page.png"));
  ASSERT_FALSE(page.isNull());
  int dark = 0;
  // Each comparison adds 1 for a pixel darker than grey 200. Asking for more than 100 of them
  // tells a drawn plot from an empty page without fixing its exact look.
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) dark += qGray(page.pixel(x, y)) < 200;
  EXPECT_GT(dark, 100);
}

TEST_F(PlotWindow, PhotoByPidThenDesignationInThePhotoFolder) {
  ScriptedResponder ui;
  frmPlot* p = Plotted();
  QImage img(40, 30, QImage::Format_RGB32);
  img.fill(Qt::red);
  // Only the designation has a photo at first, so the window can open only through the second of
  // the two names that are tried.
  ASSERT_TRUE(img.save(env.File("OAKph.JPG"), "JPG"));
  Settings::SaveSetting("Settings", "PhotoDir", env.Dir() + "/");
  // The empty function makes no checks of its own; it is enough that the picture window opens.
  ui.ExpectModal("frmImage", [](QWidget*) {});
  p->ShowPhoto("AB0001", "OAK");
  // The name is in lower case while the call passes AB0001, so the search for the PID's photo must
  // cope with the difference.
  ASSERT_TRUE(QFile::copy(env.File("OAKph.JPG"), env.File("ab0001ph.jpg")));
  ui.ExpectModal("frmImage", [](QWidget*) {});
  p->ShowPhoto("AB0001", "OAK");
  // A designation is never joined into a path.
  QDir().mkpath(env.File("sub"));
  // The picture really exists under this path, so a designation joined into a path would find it.
  // The message below shows that it was not used.
  ASSERT_TRUE(QFile::copy(env.File("OAKph.JPG"), env.File("sub/Xph.jpg")));
  ui.ExpectMsgBox("Picture file name not found.");
  p->ShowPhoto("ZZ9999", "sub/X");
  EXPECT_EQ(ui.Prompts().back().title, "View Picture");
}
