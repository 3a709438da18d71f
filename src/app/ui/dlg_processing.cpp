/*
 * Drives one shared progress dialog from two sides: directly through its helpers, or through the
 * adapter that Reporter returns, which turns the core's calls into changes of the bar, the lines
 * and the window. Painting is forced at each visible change, because the running operation need
 * not return to the event loop. Esc and Hide only hide the dialog, so its bar and texts survive
 * and the operation can go on setting them.
 */
#include "app/ui/dlg_processing.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>

#include "app/ui/frm_main.h"
#include "platform/cp1252.h"
#include "platform/pump.h"
#include "platform/settings.h"
#include "platform/ui.h"

namespace {
// A QPointer goes null by itself when the dialog is destroyed, so Exists then answers false and
// Instance creates a new one.
QPointer<dlgProcessing> g_instance;

// Whole-number division, so a fraction of a pixel is dropped; at 15 twips per pixel, 6720 becomes
// 448.
int Px(int twips) { return twips / Settings::kTwipsPerPixel; }

// The core's progress interface over the one dialog and Ui's message boxes.
class DialogProgress : public modVornex::Progress {
 public:
  long Value() override { return dlgProcessing::Instance()->Prgb->value(); }
  long Maximum() override { return dlgProcessing::Instance()->Prgb->maximum(); }
  void SetValue(long value) override {
    dlgProcessing* d = dlgProcessing::Instance();
    d->Prgb->setValue(static_cast<int>(value));
    // A dialog hidden by Esc still takes the new value but is not painted.
    if (d->isVisible()) d->repaint();
  }
  void Show(const std::string& caption, const std::string& mainLine, const std::string& infoLine,
            long maximum) override {
    dlgProcessing* d = dlgProcessing::Instance();
    d->setWindowTitle(Cp1252::ToQString(caption));
    d->SetLines(Cp1252::ToQString(mainLine), Cp1252::ToQString(infoLine));
    d->SetBar(static_cast<int>(maximum), 0);
    d->ShowNow();
  }
  void Hide() override {
    // Exists is asked first because Instance would create the dialog just to hide it.
    if (dlgProcessing::Exists()) dlgProcessing::Instance()->hide();
  }
  void Message(const std::string& text, const std::string& title, bool critical) override {
    Ui::MsgBox(Ui::CoreText(text), Ui::Buttons::OK, critical ? Ui::Icon::Critical : Ui::Icon::None,
               Ui::CoreText(title));
  }
};
}  // namespace

dlgProcessing* dlgProcessing::Instance() {
  if (!g_instance) g_instance = new dlgProcessing();
  return g_instance;
}

bool dlgProcessing::Exists() { return !g_instance.isNull(); }

// The reporter holds no data of its own, so one static object serves all callers; they must not
// delete it.
modVornex::Progress* dlgProcessing::Reporter() {
  static DialogProgress reporter;
  return &reporter;
}

dlgProcessing::dlgProcessing(QWidget* parent)
    // A dialog with a title bar and no minimise, maximise or close button.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("dlgProcessing");
  setWindowTitle(QString());
  setFixedSize(Px(6720), Px(1560));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(255, 255, 192));
  setPalette(pal);

  QFont font("MS Sans Serif");
  font.setPointSize(12);
  lblProcessing = new QLabel(tr("Processing..."), this);
  lblProcessing->setObjectName("lblProcessing");
  lblInfo = new QLabel(QString(), this);
  lblInfo->setObjectName("lblInfo");
  for (QLabel* l : {lblProcessing, lblInfo}) {
    l->setAlignment(Qt::AlignCenter);
    l->setFont(font);
  }
  lblProcessing->setGeometry(Px(120), Px(120), Px(6495), Px(360));
  lblInfo->setGeometry(Px(120), Px(480), Px(6495), Px(360));
  Prgb = new QProgressBar(this);
  Prgb->setObjectName("Prgb");
  Prgb->setGeometry(Px(120), Px(960), Px(6495), Px(375));
  Prgb->setTextVisible(false);

  // The main window's icon, when there is one.
  if (frmMain* m = frmMain::Instance()) setWindowIcon(m->windowIcon());

  // Centred on the screen.
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    QRect r = s->availableGeometry();
    move(r.center() - QPoint(width() / 2, height() / 2));
  }
}

void dlgProcessing::SetLines(const QString& mainLine, const QString& infoLine) {
  lblProcessing->setText(mainLine);
  lblInfo->setText(infoLine);
}

void dlgProcessing::SetBar(int maximum, int value) {
  Prgb->setMinimum(0);
  // The range is set before the value, since QProgressBar ignores a value outside its range. A
  // negative maximum becomes 0, and a range of 0 to 0 shows as a busy indicator.
  Prgb->setMaximum(maximum < 0 ? 0 : maximum);
  Prgb->setValue(value);
}

void dlgProcessing::Step() {
  if (Prgb->value() < Prgb->maximum()) {
    Prgb->setValue(Prgb->value() + 1);
    if (isVisible()) repaint();
  }
}

void dlgProcessing::ShowNow() {
  show();
  raise();
  repaint();
  Pump::DoEvents();
}

void dlgProcessing::keyPressEvent(QKeyEvent* e) {
  // Esc is kept from QDialog, whose own handler would reject the dialog.
  if (e->key() == Qt::Key_Escape) {
    Form_KeyDown(27);
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

// Esc: the key is consumed and the dialog hidden; the operation goes on.
void dlgProcessing::Form_KeyDown(int keyCode) {
  if (keyCode != 27) return;
  Tag.clear();
  hide();
}
