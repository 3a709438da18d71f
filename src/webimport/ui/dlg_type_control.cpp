/*
 * Offers two groups of radio buttons and leaves the combined answer as text in Tag. The
 * constructor builds the buttons from kTypes and kStabilities, so a button's index is also its
 * table row, and Okay walks the same tables to find the codes. Every way out ends by hiding the
 * one shared instance, so Tag must be read before the next showing changes it.
 */
#include "webimport/ui/dlg_type_control.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "app/ui/frm_main.h"
#include "platform/settings.h"

namespace {
// Becomes null by itself if the dialog is destroyed, so Instance() then builds a new one instead
// of returning a dangling pointer.
QPointer<dlgTypeControl> g_instance;
constexpr int kTw = Settings::kTwipsPerPixel;
const QString kCanceled = QStringLiteral("Canceled");
}  // namespace

dlgTypeControl* dlgTypeControl::Instance() {
  if (!g_instance) g_instance = new dlgTypeControl();
  return g_instance;
}

dlgTypeControl::dlgTypeControl(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("dlgTypeControl");
  setWindowTitle(tr("Type of Control"));
  setFixedSize(5880 / kTw, 5400 / kTw);

  fraControlType = new QGroupBox(tr("Type of Control"), this);
  fraControlType->setObjectName("fraControlType");
  fraControlType->setGeometry(120 / kTw, 120 / kTw, 3375 / kTw, 5100 / kTw);
  for (std::size_t i = 0; i < kTypes.size(); ++i) {
    auto* b = new QRadioButton(QString::fromLatin1(kTypes[i].caption), fraControlType);
    b->setObjectName(QStringLiteral("Option1(%1)").arg(i));
    // Tops are summed in twips and divided once, so rounding does not add up from row to row. The
    // last row, i = 13, starts at 300 + 340 * 13 = 4720 and ends at 5020, inside the 5100 of the
    // frame.
    b->setGeometry(120 / kTw, static_cast<int>(300 + 340 * i) / kTw, 3135 / kTw, 300 / kTw);
    Option1[i] = b;
  }
  fraStability = new QGroupBox(tr("Stability"), this);
  fraStability->setObjectName("fraStability");
  fraStability->setGeometry(3615 / kTw, 120 / kTw, 2145 / kTw, 2100 / kTw);
  for (std::size_t i = 0; i < kStabilities.size(); ++i) {
    auto* b = new QRadioButton(QString::fromLatin1(kStabilities[i].caption), fraStability);
    b->setObjectName(QStringLiteral("Option2(%1)").arg(i));
    b->setGeometry(240 / kTw, static_cast<int>(300 + 340 * i) / kTw, 1700 / kTw, 300 / kTw);
    Option2[i] = b;
  }
  // Within each frame exactly one button is selected.
  Option1[0]->setChecked(true);
  Option2[0]->setChecked(true);

  cmdOkay = new QPushButton(tr("Okay"), this);
  cmdOkay->setObjectName("cmdOkay");
  cmdOkay->setGeometry(3975 / kTw, 3960 / kTw, 1215 / kTw, 375 / kTw);
  cmdOkay->setDefault(true);
  CancelButton = new QPushButton(tr("Cancel"), this);
  CancelButton->setObjectName("CancelButton");
  CancelButton->setGeometry(3975 / kTw, 4560 / kTw, 1215 / kTw, 375 / kTw);
  // Keeps Okay the default button even while Cancel has the focus.
  CancelButton->setAutoDefault(false);
  connect(cmdOkay, &QPushButton::clicked, this, &dlgTypeControl::cmdOkay_Click);
  connect(CancelButton, &QPushButton::clicked, this, &dlgTypeControl::CancelButton_Click);

  if (frmMain* m = frmMain::Instance()) setWindowIcon(m->windowIcon());
}

void dlgTypeControl::cmdOkay_Click() {
  QString type, suffix;
  for (std::size_t i = 0; i < kTypes.size() && type.isEmpty(); ++i)
    if (Option1[i]->isChecked()) type = QString::fromLatin1(kTypes[i].code);
  for (std::size_t i = 0; i < kStabilities.size() && suffix.isEmpty(); ++i)
    if (Option2[i]->isChecked()) suffix = QString::fromLatin1(kStabilities[i].code);
  // Row 3 of the types with row 2 of the stabilities gives "H-A" + "-B" = "H-A-B".
  Tag = type + suffix;
  hide();
}

void dlgTypeControl::CancelButton_Click() {
  Tag = kCanceled;
  hide();
}

// Without this, Esc would hide the dialog with the previous answer still in Tag.
void dlgTypeControl::reject() { CancelButton_Click(); }

// Closed by its frame: a cancel, like Esc.
void dlgTypeControl::closeEvent(QCloseEvent* e) {
  Tag = kCanceled;
  e->accept();
  QDialog::reject();
}
