// The map picture of the main window: File > Open > Map, the layout of the
// viewport and its scroll bars, and pictures it cannot show.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QScrollBar>

#include "app/ui/frm_main.h"
#include "gui/scripted_ui.h"
#include "platform/settings.h"

namespace {

using testsupport::GuiTestEnv;
using testsupport::ScriptedResponder;

// Saves a w by h picture of one colour in the test folder and returns its full path. Qt takes the
// file format from the suffix of the name, so the same helper makes the .bmp and the .jpg.
QString Picture(const GuiTestEnv& env, const QString& name, int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::darkCyan);
  // EXPECT, because an ASSERT_ macro returns without a value and does not compile in a function
  // that has a result.
  EXPECT_TRUE(img.save(env.File(name)));
  return env.File(name);
}

}  // namespace

TEST(MapView, OpensOnTheProgramIconAndScrollsABigPictureByItsExcess) {
  GuiTestEnv env;
  frmMain main;
  main.resize(640, 480);
  main.show();
  // Delivers the pending show and resize events, so that the checks see the laid-out window.
  QCoreApplication::processEvents();
  // Before a map is opened a resize leaves the map controls alone.
  main.resize(600, 450);
  QCoreApplication::processEvents();
  EXPECT_FALSE(main.HScroll1->isVisible());
  EXPECT_FALSE(main.MapLoaded);

  ScriptedResponder ui;
  ui.ExpectOpenFile(env.File("Kormanet.ico"), "Open Map File");
  main.mnuOpenMap_Click();
  EXPECT_EQ(ui.Prompts()[0].text, env.File("Kormanet.ico"));  // the dialog opens on the icon
  EXPECT_TRUE(ui.Prompts()[0].filter.contains("*.jpg *.bmp *.tif"));
  EXPECT_TRUE(main.MapLoaded);
  // The picture label takes the size of the picture itself, here the 64 by 64 icon, not that of
  // the viewport.
  EXPECT_EQ(main.Picture2->size(), QSize(64, 64));
  EXPECT_TRUE(main.HScroll1->isVisible());

  const QString big = Picture(env, "map.bmp", 1500, 1200);
  ui.ExpectOpenFile(big, "Open Map File");
  main.mnuOpenMap_Click();
  EXPECT_EQ(Settings::GetSetting("Settings", "LastMapFile"), big);
  const QSize view = main.Picture1->size();
  EXPECT_EQ(view.width(), main.centralWidget()->width() - main.VScroll1->width());
  EXPECT_EQ(main.HScroll1->minimum(), 0);
  // The range is the part of the picture that does not fit: with a viewport 580 pixels wide it
  // would be 1500 - 580 = 920.
  EXPECT_EQ(main.HScroll1->maximum(), 1500 - view.width());
  EXPECT_EQ(main.VScroll1->maximum(), 1200 - view.height());
  EXPECT_EQ(main.HScroll1->singleStep(), 10);
  EXPECT_EQ(main.HScroll1->pageStep(), 100);
  main.HScroll1->setValue(300);
  main.VScroll1->setValue(200);
  // The label moves against the scroll bars, so its position is the negated pair of their values.
  EXPECT_EQ(main.Picture2->pos(), QPoint(-300, -200));
  // A resize lays the view out again.
  main.resize(800, 600);
  QCoreApplication::processEvents();
  // The wider viewport hides less of the picture, so the range must be worked out again from the
  // new width.
  EXPECT_EQ(main.HScroll1->maximum(), 1500 - main.Picture1->width());
  EXPECT_EQ(main.HScroll1->y(), main.Picture1->height());
  EXPECT_EQ(main.VScroll1->x(), main.Picture1->width());
}

TEST(MapView, APictureSmallerThanTheViewportGetsANegativeRange) {
  GuiTestEnv env;
  frmMain main;
  main.resize(640, 480);
  main.show();
  QCoreApplication::processEvents();
  ScriptedResponder ui;
  ui.ExpectOpenFile(Picture(env, "small.jpg", 100, 80));
  main.mnuOpenMap_Click();
  // Negative by design: with a viewport 580 pixels wide it would be 100 - 580 = -480. A scroll bar
  // needs its minimum at or below its maximum, so the excess becomes the minimum and 0 the
  // maximum.
  const int excess = 100 - main.Picture1->width();
  ASSERT_LT(excess, 0);
  EXPECT_EQ(main.HScroll1->minimum(), excess);
  EXPECT_EQ(main.HScroll1->maximum(), 0);
  EXPECT_TRUE(main.HScroll1->invertedAppearance());  // 0 at the left end
  main.HScroll1->setValue(excess);
  EXPECT_EQ(main.Picture2->x(), -excess);  // moved right into the empty viewport
}

TEST(MapView, CancelAndUndecodableFiles) {
  GuiTestEnv env;
  frmMain main;
  ScriptedResponder ui;
  // An empty file name stands for a cancelled dialog, after which no last file may be stored.
  ui.ExpectOpenFile("");
  main.mnuOpenMap_Click();
  EXPECT_EQ(Settings::GetSetting("Settings", "LastMapFile"), "");
  const QString bad = env.Write("bad.jpg", "this is no picture");
  ui.ExpectOpenFile(bad).ExpectMsgBox("bad.jpg");
  main.mnuOpenMap_Click();
  EXPECT_FALSE(main.MapLoaded);
  EXPECT_FALSE(main.Picture2->isVisible());
  EXPECT_EQ(Settings::GetSetting("Settings", "LastMapFile"), bad);  // offered again next time
  EXPECT_EQ(ui.Prompts().back().title, "Kormanet");
}
