#include "webimport/ui/frm_options.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QValidator>

#include "app/ui/combo_drop.h"
#include "app/ui/frm_main.h"
#include "platform/cp1252.h"
#include "platform/settings.h"
#include "webimport/ui/courier_font.h"
#include "webimport/ui/picker_position.h"

namespace {
QPointer<frmOptions> g_instance;
const QString kSection = QStringLiteral("frmOptions");
const QString kDesignCaption = QStringLiteral("Options");
constexpr int kTw = Settings::kTwipsPerPixel;

// Letters a to z typed into the combo become capitals.
class UpperCase : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    for (QChar& c : input)
      if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
    return Acceptable;
  }
};
}  // namespace

frmOptions* frmOptions::Instance() {
  if (!g_instance) g_instance = new frmOptions();
  if (!g_instance->loaded_) g_instance->Form_Load();
  return g_instance;
}

frmOptions::frmOptions(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("frmOptions");
  setWindowTitle(kDesignCaption);
  setFixedSize(4590 / kTw, 1230 / kTw);

  cboChoices = new QComboBox(this);
  cboChoices->setObjectName("cboChoices");
  cboChoices->setEditable(true);
  cboChoices->setInsertPolicy(QComboBox::NoInsert);
  const QFont mono = WebImportUi::CourierNew(9.75);
  cboChoices->setFont(mono);
  cboChoices->lineEdit()->setValidator(new UpperCase(cboChoices));
  cboChoices->setGeometry(120 / kTw, 120 / kTw, 4335 / kTw, 330 / kTw);

  cmdOkay = new QPushButton(tr("Ok"), this);
  cmdOkay->setObjectName("cmdOkay");
  cmdOkay->setGeometry(1665 / kTw, 600 / kTw, 1215 / kTw, 375 / kTw);
  cmdOkay->setAutoDefault(false);
  connect(cmdOkay, &QPushButton::clicked, this, &frmOptions::cmdOkay_Click);
  // Enter takes the text as it stands: the combo box would otherwise put the
  // text of its current item back, or complete what was typed.
  cboChoices->setCompleter(nullptr);
  // The key reaches the combo box (the focus widget) from the window system
  // and its line edit when sent to it directly.
  cboChoices->installEventFilter(this);
  cboChoices->lineEdit()->installEventFilter(this);

  if (frmMain* m = frmMain::Instance()) setWindowIcon(m->windowIcon());
  WriteDesc::SetComboDropHeight(this, cboChoices);
}

void frmOptions::Form_Load() {
  loaded_ = true;
  // Centred on the screen unless a position is stored.
  QScreen* s = QGuiApplication::primaryScreen();
  const QRect screen = s ? s->geometry() : QRect(0, 0, 1024, 768);
  const int topTw = (screen.height() * kTw - height() * kTw) / 2;
  const int leftTw = (screen.width() * kTw - width() * kTw) / 2;
  PickerPosition::Restore(this, kSection, topTw, leftTw);
}

// Whenever it is shown, the dialog is centred across the screen whatever Left says.
void frmOptions::Form_Activate() { move(PickerPosition::CentredLeft(this), y()); }

void frmOptions::Clear() {
  cboChoices->clear();
  cboChoices->setEditText(QString());
}

// The text stays as it is: the first item added would otherwise become it.
void frmOptions::AddItem(const std::string& item) {
  const QString text = cboChoices->currentText();
  cboChoices->addItem(Cp1252::ToQString(item));
  cboChoices->setEditText(text);
}

void frmOptions::SetText(const std::string& text) { cboChoices->setEditText(Cp1252::ToQString(text)); }

std::string frmOptions::Text() const { return Cp1252::FromQString(cboChoices->currentText()); }

void frmOptions::cmdOkay_Click() {
  Tag = QStringLiteral("Okay");
  hide();
}

void frmOptions::reject() { close(); }

void frmOptions::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  Form_Activate();
  cboChoices->setFocus();
  cboChoices->lineEdit()->selectAll();
}

bool frmOptions::eventFilter(QObject* watched, QEvent* e) {
  if ((watched == cboChoices || watched == cboChoices->lineEdit()) && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      cmdOkay_Click();
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

void frmOptions::changeEvent(QEvent* e) {
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
  QDialog::changeEvent(e);
}

// Esc or the close box: the position is saved and the dialog becomes a fresh
// one, so that the caller reads an empty text.
void frmOptions::closeEvent(QCloseEvent* e) {
  PickerPosition::Save(this, kSection);
  Clear();
  Tag.clear();
  setWindowTitle(kDesignCaption);
  loaded_ = false;
  e->accept();
  QDialog::reject();  // ends a modal run
}
