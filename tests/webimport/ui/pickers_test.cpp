// The choice dialog, the list picker and the type-of-control dialog.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "gui/scripted_ui.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "webimport/ui/dlg_type_control.h"
#include "webimport/ui/frm_listings.h"
#include "webimport/ui/frm_options.h"

using testsupport::GuiTestEnv;
using testsupport::ScriptedResponder;

namespace {

// Fills the choice dialog as a caller does and shows it; fn works it.
std::string Choose(ScriptedResponder::ModalFn fn, const std::string& preset = "MD") {
  frmOptions* o = frmOptions::Instance();
  o->Clear();
  for (const char* s : {"DE DELAWARE", "MD MARYLAND"}) o->AddItem(s);
  o->SetText(preset);
  o->setWindowTitle("Select State:");
  ScriptedResponder ui;
  ui.ExpectModal("Select State:", std::move(fn));
  Ui::ShowModal(o);
  return frmOptions::Instance()->Text();
}

QString TypeControl(ScriptedResponder::ModalFn fn) {
  ScriptedResponder ui;
  ui.ExpectModal("dlgTypeControl", std::move(fn));
  Ui::ShowModal(dlgTypeControl::Instance());
  return dlgTypeControl::Instance()->Tag;
}

void Pick(QWidget* w, int type, int stability) {
  w->findChild<QRadioButton*>(QString("Option1(%1)").arg(type))->setChecked(true);
  w->findChild<QRadioButton*>(QString("Option2(%1)").arg(stability))->setChecked(true);
}

}  // namespace

TEST(ChoiceDialog, EnterOkAndEscAndTypedLetters) {
  GuiTestEnv env;
  // The preset confirmed with Enter.
  EXPECT_EQ(Choose([](QWidget* w) {
              QTest::keyClick(w->findChild<QComboBox*>("cboChoices")->lineEdit(), Qt::Key_Return);
            }),
            "MD");
  EXPECT_EQ(frmOptions::Instance()->Tag, "Okay");
  // Enter as the window system delivers it: to the combo box, the focus widget.
  EXPECT_EQ(Choose([](QWidget* w) { QTest::keyClick(w->findChild<QComboBox*>("cboChoices"), Qt::Key_Enter); }), "MD");
  // Without a preset the text stays empty: filling the list does not choose.
  EXPECT_EQ(Choose([](QWidget* w) { w->findChild<QPushButton*>("cmdOkay")->click(); }, ""), "");
  // Letters typed become capitals.
  EXPECT_EQ(Choose([](QWidget* w) {
              auto* edit = w->findChild<QComboBox*>("cboChoices")->lineEdit();
              edit->clear();
              QTest::keyClicks(edit, "de delaware");
              w->findChild<QPushButton*>("cmdOkay")->click();
            }),
            "DE DELAWARE");
  // Esc leaves a fresh dialog: empty text (the caller stops), empty list and tag.
  EXPECT_EQ(Choose([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }), "");
  EXPECT_EQ(frmOptions::Instance()->cboChoices->count(), 0);
  EXPECT_EQ(frmOptions::Instance()->Tag, "");
  // So does the close box.
  EXPECT_EQ(Choose([](QWidget*) {}), "");
}

TEST(ChoiceDialog, KeepsTheLastNonNegativePosition) {
  GuiTestEnv env;
  Choose([](QWidget* w) {
    w->move(w->x(), 100);
    w->close();
  });
  const QString top = Settings::GetSetting("frmOptions", "Top");
  EXPECT_EQ(top, QString::number(100 * Settings::kTwipsPerPixel));
  Choose([](QWidget* w) {
    w->move(w->x(), -50);
    w->close();
  });
  EXPECT_EQ(Settings::GetSetting("frmOptions", "Top"), top);
}

TEST(ListPicker, OkKeepsTheSelectionEscEmptiesIt) {
  GuiTestEnv env;
  auto show = [](ScriptedResponder::ModalFn fn) {
    frmListings* l = frmListings::Instance();
    l->lstChoices->clear();
    for (const char* s : {"AB0001 1 2  ONE", "AB0002 . 1  TWO", "AB0003 1 .  THREE"}) l->AddItem(s);
    l->SetStationPickerLayout();
    ScriptedResponder ui;
    ui.ExpectModal("Select Station(s) to import:", std::move(fn));
    Ui::ShowModal(l);
    return frmListings::Instance();
  };
  frmListings* l = show([](QWidget* w) {
    auto* list = w->findChild<QListWidget*>("lstChoices");
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(w->height(), 480);
    EXPECT_EQ(w->width(), 4752 / Settings::kTwipsPerPixel);
    // The list above the button, both the full width.
    auto* ok = w->findChild<QPushButton*>("cmdOkay");
    EXPECT_LE(list->geometry().bottom(), ok->y());
    EXPECT_EQ(ok->width(), w->width());
    list->item(2)->setSelected(true);
    list->item(0)->setSelected(true);
    ok->click();
  });
  EXPECT_EQ(l->ListCount(), 3);
  EXPECT_EQ(l->SelectedItems(), (std::vector<std::string>{"AB0001 1 2  ONE", "AB0003 1 .  THREE"}));  // list order
  EXPECT_EQ(l->Tag, "Okay");
  l = show([](QWidget* w) { w->findChild<QPushButton*>("cmdOkay")->click(); });
  EXPECT_TRUE(l->SelectedItems().empty());
  l = show([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
  EXPECT_EQ(l->ListCount(), 0);
}

TEST(TypeOfControl, CodesCancelAndTheLastChoiceKept) {
  GuiTestEnv env;
  EXPECT_EQ(TypeControl([](QWidget* w) {
              EXPECT_EQ(w->windowTitle(), "Type of Control");
              EXPECT_TRUE(w->findChild<QRadioButton*>("Option1(0)")->isChecked());
              EXPECT_TRUE(w->findChild<QRadioButton*>("Option2(0)")->isChecked());
              w->findChild<QPushButton*>("cmdOkay")->click();
            }),
            "X-0-0");
  EXPECT_EQ(TypeControl([](QWidget* w) {
              Pick(w, 3, 2);  // Horizontal A order or better, stability B
              QTest::keyClick(w, Qt::Key_Return);
            }),
            "H-A-B");
  for (const ScriptedResponder::ModalFn& cancel : std::vector<ScriptedResponder::ModalFn>{
           [](QWidget* w) { w->findChild<QPushButton*>("CancelButton")->click(); },
           [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); },
           [](QWidget*) {},  // closed by its frame
       })
    EXPECT_EQ(TypeControl(cancel), "Canceled");
  // The dialog only hid: the earlier choice is still selected.
  EXPECT_EQ(TypeControl([](QWidget* w) {
              EXPECT_TRUE(w->findChild<QRadioButton*>("Option1(3)")->isChecked());
              EXPECT_TRUE(w->findChild<QRadioButton*>("Option2(2)")->isChecked());
              Pick(w, 13, 4);
              w->findChild<QPushButton*>("cmdOkay")->click();
            }),
            "COR-D");
}
