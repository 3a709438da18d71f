// The picture viewer and the photo and sketch commands.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "app/ui/frm_main.h"
#include "app/ui/frm_select_points.h"
#include "datasheet/mark_index.h"
#include "gui/scripted_ui.h"
#include "platform/settings.h"
#include "views/ui/frm_image.h"

namespace {

using testsupport::GuiTestEnv;
using testsupport::ScriptedResponder;

QString WriteJpeg(const QString& path, int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::darkGreen);
  for (int x = 0; x < w; x += 20) img.setPixel(x, x % h, qRgb(255, 255, 0));
  EXPECT_TRUE(img.save(path, "JPG")) << path.toStdString();
  return path;
}

// An index line with the photo flag (column 112) and sketch flag (114).
std::string Line(const std::string& pid, const std::string& designation, bool photo, bool sketch) {
  std::string l(145, ' ');
  l.replace(0, 6, pid);
  l.replace(42, designation.size(), designation);
  l.replace(73, 6, "ORANGE");
  if (photo) l[111] = 'Y';
  if (sketch) l[113] = 'Y';
  l.replace(134, 9, "000000001");
  l.replace(143, 2, " |");
  return l;
}

// A photo or sketch is fitted inside the window with its shape kept, and
// centred: a sketch of bearings and distances stretched to the window would be
// a wrong drawing. Larger pictures shrink, smaller ones grow; none scrolls.
TEST(PictureViewer, PicturesAreFittedInsideTheWindowKeepingTheirShape) {
  GuiTestEnv env;
  frmImage* v = frmImage::Instance();
  v->resize(400, 300);
  v->show();
  QCoreApplication::processEvents();
  struct Case {
    const char* name;
    int w, h;
  } cases[] = {{"wide.jpg", 900, 300}, {"tall.jpg", 300, 900}, {"small.jpg", 50, 40}, {"camera.jpg", 6000, 6000}};
  std::string err;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 6000 x 6000 pixels take 144 MB decoded, more than the image reader allows by default.
    v->LoadPic(WriteJpeg(env.File(c.name), c.w, c.h), err);
    ASSERT_EQ(err, "");
    v->Form_Resize();
    const QSize view = v->Picture1->size();
    ASSERT_GT(view.width(), 0);
    const QRect pic = v->Picture2->geometry();
    // Inside the viewport, touching it on two sides, centred on the other two.
    EXPECT_TRUE(QRect(QPoint(0, 0), view).contains(pic));
    EXPECT_TRUE(pic.width() == view.width() || pic.height() == view.height());
    EXPECT_LE(std::abs(pic.left() - (view.width() - pic.right() - 1)), 1);
    EXPECT_LE(std::abs(pic.top() - (view.height() - pic.bottom() - 1)), 1);
    // The shape of the picture, to a pixel.
    EXPECT_NEAR(double(pic.width()) / pic.height(), double(c.w) / c.h, 2.0 / std::min(pic.width(), pic.height()));
    EXPECT_EQ(v->HScroll1->maximum(), 0);
    EXPECT_EQ(v->VScroll1->maximum(), 0);
    EXPECT_EQ(v->HScroll1->width(), view.width());
    EXPECT_EQ(v->VScroll1->height(), view.height());
  }
  // The window made larger: the picture follows.
  const QSize before = v->Picture2->size();
  v->resize(800, 700);
  QCoreApplication::processEvents();
  EXPECT_GT(v->Picture2->width(), before.width());

  // A file that is not a picture: an error, and the old picture stays.
  v->LoadPic(env.Write("bad.jpg", "not a picture"), err);
  EXPECT_NE(err, "");
  EXPECT_EQ(v->PicFile(), env.File("camera.jpg"));
  v->mnuExit_Click();
  EXPECT_FALSE(v->isVisible());
}

TEST(PictureViewer, F10ListsTheJpegsOfTheLastDatasheetFolder) {
  GuiTestEnv env;
  QDir().mkpath(env.Dir() + "/pics");
  WriteJpeg(env.File("pics/b.jpg"), 10, 10);
  WriteJpeg(env.File("pics/A.JPG"), 10, 10);
  env.Write("pics/c.png", "x");
  env.Write("pics/notes.txt", "x");
  frmImage* v = frmImage::Instance();
  Settings::SaveSetting("Settings", "LastDatDirectory", env.Dir() + "/pics");
  v->ShowPicList();
  QStringList items;
  for (int i = 0; i < v->cboPicViewer->count(); ++i) items << v->cboPicViewer->itemText(i);
  EXPECT_EQ(items, QStringList({env.File("pics/A.JPG"), env.File("pics/b.jpg")}));
  EXPECT_FALSE(v->cboPicViewer->isHidden());
  v->cboPicViewer_Click(1);
  EXPECT_EQ(v->PicFile(), env.File("pics/b.jpg"));

  Settings::SaveSetting("Settings", "LastDatDirectory", env.Dir() + "/gone");
  v->ShowPicList();
  EXPECT_EQ(v->cboPicViewer->count(), 0);
  v->mnuExit_Click();
  EXPECT_TRUE(v->cboPicViewer->isHidden());
}

TEST(PictureViewer, PrintsThePictureOrCancelsSilently) {
  GuiTestEnv env;
  frmImage* v = frmImage::Instance();
  std::string err;
  v->LoadPic(WriteJpeg(env.File("print.jpg"), 200, 100), err);
  ASSERT_EQ(err, "");
  const QString pdf = env.File("picture.pdf");
  ScriptedResponder ui;
  ui.ExpectPrinter("", "Select Printer").ExpectPrinter(pdf, "Select Printer");
  v->mnuPrint_Click();
  EXPECT_FALSE(QFile::exists(pdf));
  v->mnuPrint_Click();
  EXPECT_GT(QFileInfo(pdf).size(), 0);
  v->mnuExit_Click();
}

TEST(PictureViewer, EscUnloadsAndKeepsThePlacement) {
  GuiTestEnv env;
  frmImage* v = frmImage::Instance();
  v->show();
  v->setGeometry(30, 40, 420, 330);
  QTest::keyClick(v, Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(frmImage::Exists());
  EXPECT_EQ(Settings::GetSetting("frmImage", "Width"), QString::number(420 * 15));
  EXPECT_EQ(Settings::GetSetting("frmImage", "Height"), QString::number(330 * 15));
  frmImage* again = frmImage::Instance();
  EXPECT_EQ(again->size(), QSize(420, 330));
}

class MarkPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The datasheet folder keeps its case; the picture names are found in any case.
    QDir().mkpath(env_.Dir() + "/Survey Data");
    main_.DatFile = env_.Dir() + "/Survey Data/county.dat";
    WriteJpeg(env_.File("Survey Data/AB1234PH.JPG"), 30, 20);
    WriteJpeg(env_.File("Survey Data/CD5678sk.jpg"), 20, 30);
    modVornex::IndexLines = {Line("CD5678", "ZULU", true, true), Line("AB1234", "ALPHA", true, false),
                             Line("EF9012", "MIKE", false, true), modVornex::IndexEndLine(1234)};
  }
  void TearDown() override {
    modVornex::IndexLines.clear();
    if (frmImage::Exists()) frmImage::Instance()->mnuExit_Click();
  }
  GuiTestEnv env_;
  frmMain main_;
};

TEST_F(MarkPictureTest, PhotoOfTheFirstSelectedMark) {
  ScriptedResponder ui;
  ui.ExpectModal("frmSelectPoints", [](QWidget* w) {
    auto* p = static_cast<frmSelectPoints*>(w);
    EXPECT_EQ(p->windowTitle(), "Select Photo to View");
    ASSERT_EQ(p->lstPoints->count(), 2);  // the photo flag only
    p->cmdSelectAll->click();             // ALPHA sorts first
    p->cmdOkay->click();
  });
  main_.mnuViewPhoto_Click();
  ASSERT_TRUE(frmImage::Exists());
  EXPECT_EQ(frmImage::Instance()->PicFile(), env_.File("Survey Data/AB1234PH.JPG"));
  EXPECT_TRUE(frmImage::Instance()->isVisible());
}

TEST_F(MarkPictureTest, SketchPickerAndMissingFiles) {
  ScriptedResponder ui;
  ui.ExpectModal("frmSelectPoints", [](QWidget* w) {
      auto* p = static_cast<frmSelectPoints*>(w);
      EXPECT_EQ(p->windowTitle(), "Select Photo to View");
      ASSERT_EQ(p->lstPoints->count(), 2);  // CD5678 and EF9012
      p->lstPoints->item(0)->setSelected(true);  // MIKE: flagged, but no file: nothing happens
      p->cmdOkay->click();
    })
    .ExpectModal("frmSelectPoints", [](QWidget* w) {
      auto* p = static_cast<frmSelectPoints*>(w);
      p->lstPoints->item(1)->setSelected(true);  // ZULU
      p->cmdOkay->click();
    })
    .ExpectModal("frmSelectPoints", [](QWidget* w) {
      static_cast<frmSelectPoints*>(w)->cmdCancel->click();
    });
  main_.mnuViewSketch_Click();
  EXPECT_FALSE(frmImage::Exists() && frmImage::Instance()->isVisible());
  main_.mnuViewSketch_Click();
  EXPECT_EQ(frmImage::Instance()->PicFile(), env_.File("Survey Data/CD5678sk.jpg"));
  frmImage::Instance()->mnuExit_Click();
  main_.mnuViewSketch_Click();
  EXPECT_FALSE(frmImage::Instance()->isVisible());
}

}  // namespace
