/*
 * Runs the one dialog that collects a latitude, a longitude and a radius as text. Instance creates
 * it when needed and loads the presets while loaded_ is false, so texts outlive a hide but not the
 * close box. The entry boxes filter single key presses, and the values themselves are not checked
 * here. Each way out sets Tag and saves the window position before the dialog is hidden.
 */
#include "webimport/ui/dlg_lat_lon_rad.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include "app/ui/frm_main.h"
#include "common/config.h"
#include "platform/cp1252.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "webimport/ui/courier_font.h"
#include "webimport/ui/picker_position.h"

namespace {
// A QPointer becomes null when its dialog is destroyed, so Instance then makes a new one rather
// than return a dangling pointer.
QPointer<dlgLatLonRad> g_instance;
const QString kSection = QStringLiteral("dlgLatLonRad");
// The layout figures below are twips. Dividing by this gives whole pixels, with the remainder
// dropped.
constexpr int kTw = Settings::kTwipsPerPixel;

// One of the three entry boxes: the key filter and the selection on focus.
class PositionBox : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    const int key = e->key();
    // Enter is consumed here. QLineEdit would let it travel on to the dialog, where it presses the
    // default button.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      focusNextChild();
      return;
    }
    const QString t = e->text();
    // Keys that type nothing (arrows, Home, Delete) and those the dialog
    // itself answers (Tab, Esc) are no typing.
    if (key == Qt::Key_Backspace || key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Backtab ||
        key == Qt::Key_Delete || t.isEmpty()) {
      QLineEdit::keyPressEvent(e);
      return;
    }
    // Text of more than one character becomes a null QChar, which matches none of the tests below
    // and ends at the beep.
    const QChar c = t.size() == 1 ? t[0] : QChar();
    if (c == u'e' || c == u'n' || c == u's' || c == u'w') {
      // The event still carries the small letter, so the capital is inserted directly. Like
      // typing, insert replaces selected text.
      insert(QString(c.toUpper()));
      return;
    }
    if (c == u'E' || c == u'N' || c == u'S' || c == u'W' || c == u'.' || c == u' ' || (c >= u'0' && c <= u'9')) {
      QLineEdit::keyPressEvent(e);
      return;
    }
    Ui::Beep();
  }

  void focusInEvent(QFocusEvent* e) override {
    // The base class runs first because it may select the whole text on Tab, and the narrower
    // selection has to come last. "N401530" gets 6 characters selected from index 1; a lone "N"
    // gets none.
    QLineEdit::focusInEvent(e);
    if (!text().isEmpty()) setSelection(1, static_cast<int>(text().size()) - 1);
  }
};
}  // namespace

dlgLatLonRad* dlgLatLonRad::Instance() {
  if (!g_instance) g_instance = new dlgLatLonRad();
  if (!g_instance->loaded_) g_instance->Form_Load();
  return g_instance;
}

dlgLatLonRad::dlgLatLonRad(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("dlgLatLonRad");
  setWindowTitle(tr("Import By Location"));
  setFixedSize(4980 / kTw, 2280 / kTw);

  const QFont mono = WebImportUi::CourierNew(9.75);
  const char* captions[] = {"Latitude (HDDMMSS)", "Longitude (HDDDMMSS)", "Radius (Miles)"};
  for (std::size_t i = 0; i < Text1.size(); ++i) {
    // The rows are 420 twips apart, with tops at 150, 570 and 990.
    const int top = static_cast<int>(150 + 420 * i);
    auto* label = new QLabel(tr(captions[i]), this);
    label->setObjectName(QStringLiteral("Label1(%1)").arg(i));
    label->setGeometry(120 / kTw, (top + 45) / kTw, 2520 / kTw, 285 / kTw);
    auto* box = new PositionBox(this);
    box->setObjectName(QStringLiteral("Text1(%1)").arg(i));
    box->setFont(mono);
    box->setGeometry(2760 / kTw, top / kTw, 2055 / kTw, 345 / kTw);
    label->setBuddy(box);
    Label1[i] = label;
    Text1[i] = box;
  }
  Text1[2]->setToolTip(tr("Up to 20 miles"));

  OKButton = new QPushButton(tr("OK"), this);
  OKButton->setObjectName("OKButton");
  OKButton->setGeometry(840 / kTw, 1500 / kTw, 1215 / kTw, 375 / kTw);
  CancelButton = new QPushButton(tr("Cancel"), this);
  CancelButton->setObjectName("CancelButton");
  CancelButton->setGeometry(2940 / kTw, 1500 / kTw, 1215 / kTw, 375 / kTw);
  connect(OKButton, &QPushButton::clicked, this, &dlgLatLonRad::OKButton_Click);
  connect(CancelButton, &QPushButton::clicked, this, &dlgLatLonRad::CancelButton_Click);

  // Instance gives the dialog no parent, so the icon is taken from the main window when there is
  // one.
  if (frmMain* m = frmMain::Instance()) setWindowIcon(m->windowIcon());
}

// The presets and the stored position (centred on the screen when none).
void dlgLatLonRad::Form_Load() {
  loaded_ = true;
  Text1[0]->setText(Cp1252::ToQString(Config::IniHemi1));
  Text1[1]->setText(Cp1252::ToQString(Config::IniHemi2));
  Text1[2]->clear();
  Tag.clear();
  QScreen* s = QGuiApplication::primaryScreen();
  const QRect screen = s ? s->geometry() : QRect(0, 0, 1024, 768);
  // The fallback position is passed top first, then left. It is halved in pixels and then scaled
  // to twips.
  PickerPosition::Restore(this, kSection, (screen.height() - height()) / 2 * kTw, (screen.width() - width()) / 2 * kTw);
  Text1[0]->setFocus();
}

std::string dlgLatLonRad::Latitude() const { return Cp1252::FromQString(Text1[0]->text()); }
std::string dlgLatLonRad::Longitude() const { return Cp1252::FromQString(Text1[1]->text()); }
std::string dlgLatLonRad::Radius() const { return Cp1252::FromQString(Text1[2]->text()); }

void dlgLatLonRad::OKButton_Click() {
  // Hiding ends a modal wait and the caller reads Tag next, so the tag is set before hide.
  Tag = QStringLiteral("Okay");
  PickerPosition::Save(this, kSection);
  hide();
}

void dlgLatLonRad::CancelButton_Click() {
  Tag.clear();
  PickerPosition::Save(this, kSection);
  hide();
}

// QDialog's own reject would neither clear Tag nor save the position.
void dlgLatLonRad::reject() { CancelButton_Click(); }

// The close box unloads the dialog: the next use starts from the presets.
void dlgLatLonRad::closeEvent(QCloseEvent* e) {
  Tag.clear();
  PickerPosition::Save(this, kSection);
  loaded_ = false;
  e->accept();
  // The base version is named on purpose: the override would run the Cancel steps and save the
  // position a second time.
  QDialog::reject();
}
