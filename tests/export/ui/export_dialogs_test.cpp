// The export options dialog and the database column chooser as real windows:
// loading from the settings store, Okay, Cancel, the close box, the keys, the
// scale frame and the boxes the vertical-only variant hides.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "common/config.h"
#include "export/ui/frm_cdt.h"
#include "export/ui/frm_output_options.h"
#include "gui/scripted_ui.h"
#include "platform/settings.h"

namespace {

using testsupport::GuiTestEnv;
using testsupport::ScriptedResponder;

const QString kOptions = QStringLiteral("frmOutputOptions");

// The close box's event, delivered whether or not the window is showing.
void CloseBox(QWidget* w) {
  QCloseEvent e;
  QCoreApplication::sendEvent(w, &e);
}
// The dialog as its next use finds it after its close box: loaded afresh from the store.
frmOutputOptions* FreshOptions() {
  CloseBox(frmOutputOptions::Instance());
  return frmOutputOptions::Instance();
}
frmCDT* FreshCdt() {
  CloseBox(frmCDT::Instance());
  return frmCDT::Instance();
}

QStringList Ticked(const frmOutputOptions* d) {
  QStringList r;
  for (QCheckBox* b : {d->chkHoriz, d->chkVert, d->chkDB, d->chkStreetAtlas, d->chkMicrostation})
    if (b->isChecked()) r << b->objectName();
  return r;
}

TEST(OutputOptions, FileTypesAreReadByPositionAndWrittenAsSix) {
  GuiTestEnv env;
  struct Case {
    const char* stored;
    QStringList ticked;
  } cases[] = {
      {nullptr, {}},  // default "0000000"
      {"1", {"chkHoriz"}},
      {"0001000", {}},  // position 4 is not read
      {"00100", {"chkDB"}},
      {"110011", {"chkHoriz", "chkVert", "chkStreetAtlas", "chkMicrostation"}},
  };
  for (const Case& c : cases) {
    if (c.stored) Settings::SaveSetting(kOptions, "FileTypes", c.stored);
    frmOutputOptions* d = FreshOptions();
    EXPECT_EQ(Ticked(d), c.ticked) << (c.stored ? c.stored : "(none)");
    // The scale frame only with the script box.
    EXPECT_EQ(!d->fraScale->isHidden(), d->chkMicrostation->isChecked()) << (c.stored ? c.stored : "(none)");
  }
  frmOutputOptions* d = FreshOptions();
  for (QCheckBox* b : {d->chkHoriz, d->chkVert, d->chkDB, d->chkStreetAtlas, d->chkMicrostation}) b->setChecked(true);
  d->cmdOkay_Click();
  EXPECT_EQ(Settings::GetSetting(kOptions, "FileTypes"), "111011");
  EXPECT_EQ(d->Tag, "");
}

TEST(OutputOptions, DefaultsOfAnEmptyStoreAndOkaysSavedValues) {
  GuiTestEnv env;
  frmOutputOptions* d = FreshOptions();
  EXPECT_EQ(d->windowTitle(), "Options");
  EXPECT_TRUE(d->optAllSta->isChecked());
  EXPECT_TRUE(d->optMeters->isChecked());
  EXPECT_TRUE(d->optElM->isChecked());
  EXPECT_FALSE(d->chkNRMarks->isChecked());
  EXPECT_EQ(d->cboScale->currentText(), "5280");
  EXPECT_EQ(d->cboScale->count(), 5);
  EXPECT_EQ(d->cboProjZone->currentText(), "MD    1900");
  // The zone list is the zone file's lines, 10 characters each.
  ASSERT_GT(d->cboProjZone->count(), 100);
  EXPECT_EQ(d->cboProjZone->itemText(0), "AL E  0101");
  EXPECT_EQ(d->chkStreetAtlas->toolTip(), "Creates a lat/lon file for plotting in Street Atlas");
  EXPECT_EQ(d->fraProjUnits->toolTip(), "Select the Appropriate Projectin Units");

  d->optSelectedSta->setChecked(true);
  d->chkLandmarks->setChecked(true);
  d->optFeet->setChecked(true);
  d->optElFeet->setChecked(true);
  d->cboScale->setEditText("2640");
  d->cboProjZone->setEditText("MI S  2113");
  d->move(30, 40);
  d->cmdOkay_Click();
  const std::pair<const char*, const char*> stored[] = {
      {"AllStations", "False"}, {"PlotNRMks", "0"},   {"PlotLandMks", "1"},    {"Scale", "2640"},
      {"Feet", "True"},         {"Meters", "False"},  {"UTM", "False"},        {"Zone", "MI S  2113"},
      {"ElevFeet", "True"},     {"ElevM", "False"},   {"Top", "600"},          {"Left", "450"},
  };
  for (const auto& [key, value] : stored) EXPECT_EQ(Settings::GetSetting(kOptions, key), value) << key;

  d = FreshOptions();
  EXPECT_TRUE(d->optSelectedSta->isChecked());
  EXPECT_TRUE(d->optFeet->isChecked());
  EXPECT_TRUE(d->optElFeet->isChecked());
  EXPECT_EQ(d->cboProjZone->currentText(), "MI S  2113");
  Export::Options opt;
  d->ReadInto(opt);
  EXPECT_TRUE(opt.optSelectedSta && opt.optFeet && opt.optElFeet && opt.chkLandmarks);
  EXPECT_EQ(opt.cboScale, "2640");
  EXPECT_EQ(opt.cboProjZone, "MI S  2113");
}

TEST(OutputOptions, AValueThatDoesNotConvertSkipsItsStep) {
  GuiTestEnv env;
  Settings::SaveSetting(kOptions, "AllStations", "Maybe");
  Settings::SaveSetting(kOptions, "Feet", "True");
  Settings::SaveSetting(kOptions, "Meters", "perhaps");  // the rest of the units step is skipped
  Settings::SaveSetting(kOptions, "ElevFeet", "True");
  Settings::SaveSetting(kOptions, "Zone", "AZ E  0201");
  frmOutputOptions* d = FreshOptions();
  EXPECT_TRUE(d->optAllSta->isChecked());
  EXPECT_TRUE(d->optFeet->isChecked());
  EXPECT_TRUE(d->optElM->isChecked());
  EXPECT_EQ(d->cboProjZone->currentText(), "AZ E  0201");  // later steps still run
}

TEST(OutputOptions, CancelKeepsTheChangesForTheRunTheCloseBoxLoadsTheStoreAgain) {
  GuiTestEnv env;
  frmOutputOptions* d = FreshOptions();
  ScriptedResponder ui;
  ui.ExpectModal("frmOutputOptions", [](QWidget* w) {
      auto* o = static_cast<frmOutputOptions*>(w);
      o->chkVert->setChecked(true);
      o->cmdCancel->click();
    }).ExpectModal("frmOutputOptions", [](QWidget* w) {
      auto* o = static_cast<frmOutputOptions*>(w);
      EXPECT_TRUE(o->chkVert->isChecked());  // as left
      o->chkHoriz->setChecked(true);
      // The close box (the responder closes a window still showing).
    });
  Ui::ShowModal(d);
  EXPECT_EQ(frmOutputOptions::Instance()->Tag, "Canceled");
  EXPECT_EQ(Settings::GetSetting(kOptions, "FileTypes"), "");  // nothing saved
  Ui::ShowModal(frmOutputOptions::Instance());
  d = frmOutputOptions::Instance();
  EXPECT_EQ(d->Tag, "");  // no result: taken as acceptance
  EXPECT_TRUE(Ticked(d).isEmpty());  // loaded again from the store
  EXPECT_NE(Settings::GetSetting(kOptions, "Top"), "");  // the close box saved the position
}

TEST(OutputOptions, EnterAndEscDoNothingAndTheScriptBoxShowsTheScale) {
  GuiTestEnv env;
  frmOutputOptions* d = FreshOptions();
  ScriptedResponder ui;
  ui.ExpectModal("frmOutputOptions", [](QWidget* w) {
    auto* o = static_cast<frmOutputOptions*>(w);
    EXPECT_FALSE(o->fraScale->isVisible());
    QTest::mouseClick(o->chkMicrostation, Qt::LeftButton);
    EXPECT_TRUE(o->fraScale->isVisible());
    o->chkMicrostation->click();
    EXPECT_FALSE(o->fraScale->isVisible());
    for (QWidget* target : {static_cast<QWidget*>(o), static_cast<QWidget*>(o->cboProjZone), static_cast<QWidget*>(o->cmdOkay)})
      for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QTest::keyClick(target, key);
        EXPECT_TRUE(o->isVisible()) << target->objectName().toStdString() << " " << key;
      }
    EXPECT_EQ(o->cboProjZone->count(), frmOutputOptions::Instance()->cboProjZone->count());
    o->cmdOkay->click();
  });
  const int zones = d->cboProjZone->count();
  Ui::ShowModal(d);
  EXPECT_EQ(frmOutputOptions::Instance()->Tag, "");
  EXPECT_EQ(frmOutputOptions::Instance()->cboProjZone->count(), zones);  // Enter added no item
}

TEST(ColumnChooser, VerticalOnlyHidesTheHorizontalBoxesAndKeepsTheirTicks) {
  GuiTestEnv env;
  frmCDT* d = FreshCdt();
  EXPECT_EQ(d->windowTitle(), "Create SQLite Database");
  ASSERT_EQ(d->ColumnBoxes().size(), 36u);
  EXPECT_TRUE(d->OptHoriz->isChecked());
  for (QCheckBox* b : d->ColumnBoxes()) EXPECT_EQ(b->isChecked(), b->objectName() == "chkDesig") << b->objectName().toStdString();
  for (const char* name : {"Optvert", "chkSattelite", "chkutmCGF"}) EXPECT_NE(d->findChild<QWidget*>(name), nullptr) << name;

  const QStringList seven = {"chkHorizO", "chkLaplace", "chkX", "chkSPCScale", "chkSPCConv", "chkUTMScale", "chkUTMConv"};
  d->Box("chkX")->setChecked(true);
  d->Optvert->click();
  for (QCheckBox* b : d->ColumnBoxes()) EXPECT_EQ(b->isHidden(), seven.contains(b->objectName())) << b->objectName().toStdString();
  EXPECT_TRUE(d->Box("chkX")->isChecked());
  d->cmdChkNone_Click();  // Clear All keeps the variant
  EXPECT_TRUE(d->Optvert->isChecked());
  d->Box("chkLaplace")->setChecked(true);
  d->OptHoriz->click();
  EXPECT_FALSE(d->Box("chkLaplace")->isHidden());
  EXPECT_TRUE(d->Box("chkLaplace")->isChecked());

  // Check All under the vertical-only variant: all 36 ticked, all control, all shown.
  d->Optvert->click();
  d->cmdChkAll_Click();
  EXPECT_TRUE(d->optBoth->isChecked());
  for (QCheckBox* b : d->ColumnBoxes()) {
    EXPECT_TRUE(b->isChecked());
    EXPECT_FALSE(b->isHidden());
  }
  Export::ColumnChoice choice;
  d->ReadInto(choice);
  EXPECT_EQ(choice.Variant, Export::RecordVariant::AllControl);
  EXPECT_TRUE(choice.chkSattelite && choice.chkutmCGF && choice.chkFbnCbn && choice.chkNRA);
}

TEST(ColumnChooser, ZonesAndUnitsFromTheStoreEnterOkayEscCancel) {
  GuiTestEnv env;
  frmCDT* d = FreshCdt();
  // Empty store: US Survey Feet, both zone texts empty; the lists filled.
  EXPECT_TRUE(d->optUSFt->isChecked());
  EXPECT_EQ(d->cboSPCZone->currentText(), "");
  EXPECT_EQ(d->cboUTMZone->currentText(), "");
  EXPECT_EQ(d->cboSPCZone->itemText(0), "AL E ");
  ASSERT_EQ(d->cboUTMZone->count(), 24);
  EXPECT_EQ(d->cboUTMZone->itemText(0), "01");
  EXPECT_EQ(d->cboUTMZone->itemText(23), "24");

  ScriptedResponder ui;
  ui.ExpectModal("frmCDT", [](QWidget* w) {
      auto* c = static_cast<frmCDT*>(w);
      c->cboUTMZone->setEditText("18");  // typed text counts as well as the items
      c->cboSPCZone->setEditText("MD   ");
      QTest::keyClick(c, Qt::Key_Return);
      EXPECT_FALSE(c->isVisible());
    }).ExpectModal("frmCDT", [](QWidget* w) {
      auto* c = static_cast<frmCDT*>(w);
      c->cboUTMZone->setEditText("17");
      c->Box("chkPid")->setChecked(true);
      QTest::keyClick(c, Qt::Key_Escape);
      EXPECT_FALSE(c->isVisible());
    });
  Ui::ShowModal(d);
  EXPECT_EQ(frmCDT::Instance()->Tag, "");
  EXPECT_EQ(Settings::GetSetting("Settings", "UTMZone"), "18");
  EXPECT_EQ(Settings::GetSetting("Settings", "Zone"), "MD   ");
  Ui::ShowModal(frmCDT::Instance());
  d = frmCDT::Instance();
  EXPECT_EQ(d->Tag, "Canceled");
  EXPECT_EQ(Settings::GetSetting("Settings", "UTMZone"), "18");  // Cancel stores nothing
  EXPECT_TRUE(d->Box("chkPid")->isChecked());                    // and keeps the controls

  // A new load: initial boxes, zone texts from the store, metres and survey feet from theirs.
  Settings::SaveSetting("Settings", "optSurveyFt", "False");
  Settings::SaveSetting("Settings", "optMeters", "True");
  d = FreshCdt();
  EXPECT_FALSE(d->Box("chkPid")->isChecked());
  EXPECT_EQ(d->cboUTMZone->currentText(), "18");
  EXPECT_TRUE(d->optMeters->isChecked());
}

TEST(ColumnChooser, AMissingZoneFileLeavesTheLaterStepsInitial) {
  GuiTestEnv env;
  Settings::SaveSetting("Settings", "UTMZone", "18");
  QFile::remove(env.File("Zones.txt"));
  frmCDT* d = FreshCdt();
  EXPECT_EQ(d->cboSPCZone->count(), 0);
  EXPECT_EQ(d->cboUTMZone->count(), 0);
  EXPECT_EQ(d->cboUTMZone->currentText(), "");
  EXPECT_TRUE(d->optMeters->isChecked());
  // The options dialog still loads everything but the zone list.
  frmOutputOptions* o = FreshOptions();
  EXPECT_EQ(o->cboProjZone->count(), 0);
  EXPECT_EQ(o->cboProjZone->currentText(), "MD    1900");
}

}  // namespace
