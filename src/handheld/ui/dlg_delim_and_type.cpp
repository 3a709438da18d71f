/*
 * Builds the import dialog in code, fills it from the settings section dlgDelimAndType and hands
 * the accepted delimiter back through Tag. Instance makes the single dialog and runs Form_Load;
 * from then on a key typed in a control goes through eventFilter into Form_KeyPress before the
 * control gets it. OK checks the choices, saves them, and only then sets Tag and hides, while
 * Cancel and the close box empty Tag. The close box also sets unloaded_, which makes the next
 * Instance call delete the old dialog and build a new one from the saved settings.
 */
#include "handheld/ui/dlg_delim_and_type.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/ui/frm_main.h"
#include "handheld/delimited_to_hh.h"
#include "platform/cp1252.h"
#include "platform/settings.h"
#include "platform/ui.h"

namespace {
// A QPointer turns null by itself when the main window, the dialog's parent, deletes it, so
// Instance and Exists do not test a dangling pointer.
QPointer<dlgDelimAndType> g_instance;

const QString kSection = QStringLiteral("dlgDelimAndType");
constexpr int kTw = Settings::kTwipsPerPixel;

QString Setting(const QString& key) { return Settings::GetSetting(kSection, key, QString()); }

// The list only proposes values: a typed text stays in the edit field without being added to the
// list, and Form_Load can show a saved text that the list does not hold.
QComboBox* NewCombo(QWidget* parent, const QString& name) {
  auto* c = new QComboBox(parent);
  c->setObjectName(name);
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  QFont mono("Courier New");
  mono.setStyleHint(QFont::TypeWriter);
  mono.setFixedPitch(true);
  c->setFont(mono);
  return c;
}

// The key counts from 0 while the label on the screen counts from 1: the box labelled "Col 1:" is
// kept under "Col 0".
QString ColumnKey(int i) { return QStringLiteral("Col ") + QString::number(i); }
}  // namespace

dlgDelimAndType* dlgDelimAndType::Instance() {
  // A closed dialog is deleted here and not in closeEvent, because the caller still reads Tag
  // through its pointer after the modal loop has ended.
  if (g_instance && g_instance->unloaded_) {
    delete g_instance.data();
    g_instance = nullptr;
  }
  if (!g_instance) {
    g_instance = new dlgDelimAndType();
    g_instance->Form_Load();
  }
  return g_instance;
}

bool dlgDelimAndType::Exists() { return g_instance && !g_instance->unloaded_; }

dlgDelimAndType::dlgDelimAndType() : QDialog(frmMain::Instance()) {
  setObjectName("dlgDelimAndType");
  setWindowTitle(tr("Import Delimited File"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::CustomizeWindowHint);

  auto* top = new QVBoxLayout(this);
  auto* head = new QGridLayout();
  head->addWidget(new QLabel(tr("Delimiting Character:"), this), 0, 0);
  cboDelimChar = NewCombo(this, "cboDelimChar");
  head->addWidget(cboDelimChar, 0, 1);
  head->addWidget(new QLabel(tr("Sample Data"), this), 1, 0);
  txtSampleData = new QLineEdit(this);
  txtSampleData->setObjectName("txtSampleData");
  txtSampleData->setReadOnly(true);
  txtSampleData->setMinimumWidth(420);
  head->addWidget(txtSampleData, 1, 1);
  top->addLayout(head);

  auto* middle = new QHBoxLayout();
  fraColumns = new QGroupBox(tr("Identify Columns:"), this);
  fraColumns->setObjectName("fraColumns");
  auto* cols = new QGridLayout(fraColumns);
  for (int i = 0; i < kColumns; ++i) {
    cols->addWidget(new QLabel(tr("Col %1:").arg(i + 1), fraColumns), i, 0);
    cboDataType[i] = NewCombo(fraColumns, QStringLiteral("cboDataType(%1)").arg(i));
    cboDataType[i]->setMinimumWidth(300);
    cols->addWidget(cboDataType[i], i, 1);
  }
  middle->addWidget(fraColumns);

  fraAttributes = new QGroupBox(tr("Select Attributes"), this);
  fraAttributes->setObjectName("fraAttributes");
  auto* attrs = new QGridLayout(fraAttributes);
  attrs->addWidget(new QLabel(tr("Horiz"), fraAttributes), 0, 1);
  cboHOrder = NewCombo(fraAttributes, "cboHOrder");
  cboHDatum = NewCombo(fraAttributes, "cboHDatum");
  cboHSource = NewCombo(fraAttributes, "cboHSource");
  cboHTech = NewCombo(fraAttributes, "cboHTech");
  const std::pair<const char*, QComboBox*> rows[] = {
      {"Order:", cboHOrder}, {"Datum:", cboHDatum}, {"Source:", cboHSource}, {"Technique:", cboHTech}};
  int r = 1;
  for (const auto& [label, box] : rows) {
    attrs->addWidget(new QLabel(tr(label), fraAttributes), r, 0);
    attrs->addWidget(box, r++, 1);
  }
  attrs->setRowStretch(r, 1);
  middle->addWidget(fraAttributes, 0, Qt::AlignTop);
  top->addLayout(middle);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  OKButton = new QPushButton(tr("OK"), this);
  OKButton->setObjectName("OKButton");
  CancelButton = new QPushButton(tr("Cancel"), this);
  CancelButton->setObjectName("CancelButton");
  for (QPushButton* b : {OKButton, CancelButton}) {
    // QDialog makes its push buttons auto-default, which lets Enter click them; that is switched
    // off because Enter moves the focus here.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  top->addLayout(buttons);
  connect(OKButton, &QPushButton::clicked, this, &dlgDelimAndType::OKButton_Click);
  connect(CancelButton, &QPushButton::clicked, this, &dlgDelimAndType::CancelButton_Click);

  // Every key goes through Form_KeyPress first (key preview).
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  setFixedSize(sizeHint());
}

void dlgDelimAndType::Form_Load() {
  // Position in twips; centred on the screen by default.
  const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect();
  bool ok = false;
  // The store holds twips, while move takes pixels. An absent or non-numeric value fails toInt and
  // centres that direction alone: a dialog 400 pixels high on a screen of 1080 gets (1080 - 400) /
  // 2 = 340.
  int topTw = Setting(QStringLiteral("Top")).toInt(&ok);
  if (!ok) topTw = (screen.height() * kTw - height() * kTw) / 2;
  int leftTw = Setting(QStringLiteral("Left")).toInt(&ok);
  if (!ok) leftTw = (screen.width() * kTw - width() * kTw) / 2;
  move(leftTw / kTw, topTw / kTw);

  cboDelimChar->clear();
  for (const auto& d : modVornex::kDelimiterNames) cboDelimChar->addItem(QString::fromLatin1(d.Name));
  for (int i = 0; i < kColumns; ++i) {
    cboDataType[i]->clear();
    for (const char* t : modVornex::kDataTypes) cboDataType[i]->addItem(QString::fromLatin1(t));
    // Set after the list is filled, since the first addItem into an empty box selects that item
    // and shows its text; an absent setting then leaves the box blank instead of showing the first
    // type.
    cboDataType[i]->setEditText(Setting(ColumnKey(i)));
  }
  cboDelimChar->setEditText(Setting(QStringLiteral("DelimChar")));
  cboHOrder->setEditText(Setting(QStringLiteral("Order")));
  cboHSource->setEditText(Setting(QStringLiteral("Source")));
  cboHDatum->setEditText(Setting(QStringLiteral("Datum")));
  cboHTech->setEditText(Setting(QStringLiteral("Technique")));
  if (frmMain* m = frmMain::Instance()) setWindowIcon(m->windowIcon());
  Tag.clear();
}

// A blank box still gives an entry, so index i of the result stays column i; OKButton_Click relies
// on this to find the box of a refused type.
std::vector<std::string> dlgDelimAndType::ColumnTypes() const {
  std::vector<std::string> types;
  for (QComboBox* c : cboDataType) types.push_back(Cp1252::FromQString(c->currentText()));
  return types;
}

void dlgDelimAndType::OKButton_Click() {
  const std::string delimiter = modVornex::DelimiterFromName(Cp1252::FromQString(cboDelimChar->currentText()));
  const std::vector<std::string> types = ColumnTypes();
  const int holding = modVornex::FirstTypeHoldingDelimiter(types, delimiter);
  // The result is the index of the offending column, negative when there is none. The dialog stays
  // open with its texts unchanged, so the user can correct the choice.
  if (holding >= 0) {
    Ui::MsgBox(QStringLiteral("Delimiting character is invalid with this data type:\r\n") +
                   cboDataType[holding]->currentText(),
               Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
    return;
  }
  int i = 0, j = 0;
  // OK at this message returns to the dialog for a correction, Cancel gives up the whole import;
  // in both cases nothing is saved and Tag gets no delimiter.
  if (modVornex::FirstDuplicateType(types, i, j)) {
    if (Ui::MsgBox(QStringLiteral("Data type duplicated!"), Ui::Buttons::OKCancel, Ui::Icon::None,
                   QStringLiteral("Error")) == Ui::Answer::Cancel)
      CancelButton_Click();
    return;
  }
  SaveSettings();
  // Tag is set only after both checks have passed, because the caller takes any text in it as
  // acceptance.
  Tag = Cp1252::ToQString(delimiter);
  hide();
}

// Reached from OK alone, so choices given up with Cancel or the close box do not get into the
// store.
void dlgDelimAndType::SaveSettings() {
  for (int i = 0; i < kColumns; ++i) Settings::SaveSetting(kSection, ColumnKey(i), cboDataType[i]->currentText());
  Settings::SaveSetting(kSection, QStringLiteral("DelimChar"), cboDelimChar->currentText());
  Settings::SaveSetting(kSection, QStringLiteral("Order"), cboHOrder->currentText());
  Settings::SaveSetting(kSection, QStringLiteral("Source"), cboHSource->currentText());
  Settings::SaveSetting(kSection, QStringLiteral("Datum"), cboHDatum->currentText());
  Settings::SaveSetting(kSection, QStringLiteral("Technique"), cboHTech->currentText());
  // The position whatever its sign.
  Settings::SaveSetting(kSection, QStringLiteral("Top"), QString::number(y() * kTw));
  Settings::SaveSetting(kSection, QStringLiteral("Left"), QString::number(x() * kTw));
}

void dlgDelimAndType::CancelButton_Click() {
  Tag.clear();
  hide();
}

bool dlgDelimAndType::Form_KeyPress(QObject* target, QKeyEvent* k) {
  switch (k->key()) {
    case Qt::Key_Escape:
      CancelButton_Click();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // This holds for the buttons too: Enter on a focused OK moves on and does not press it,
      // while the blank passes through and does.
      focusNextChild();
      return true;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return false;
    default:
      break;
  }
  // Shortcuts (copy, paste) and keys that type nothing pass.
  if (k->text().isEmpty() || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
  const QChar c = k->text().at(0);
  // The typed letter is swallowed and sent again in upper case. The new event comes back through
  // this method, where "A" is no longer in a-z and passes to the control, so the resending ends
  // after one round.
  if (c >= 'a' && c <= 'z') {
    QKeyEvent upper(k->type(), k->key(), k->modifiers(), k->text().toUpper(), k->isAutoRepeat(), k->count());
    QCoreApplication::sendEvent(target, &upper);
    return true;
  }
  const bool passes = c == ' ' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '+' || c == '-' ||
                      c == '.' || c == '/' || c == '=';
  if (passes) return false;
  ++beeps_;
  QApplication::beep();
  return true;
}

bool dlgDelimAndType::eventFilter(QObject* watched, QEvent* e) {
  // Returning true ends the key's delivery, so the control does not see it; false lets it go on as
  // usual.
  if (e->type() == QEvent::KeyPress) return Form_KeyPress(watched, static_cast<QKeyEvent*>(e));
  return QDialog::eventFilter(watched, e);
}

void dlgDelimAndType::keyPressEvent(QKeyEvent* e) {
  // The filter sits on the children only; a key that reaches the dialog itself gets the same
  // treatment here, and QDialog's own handling of Esc and Enter is not run.
  if (!Form_KeyPress(this, e)) QDialog::keyPressEvent(e);
}

void dlgDelimAndType::closeEvent(QCloseEvent* e) {
  if (Settings::WindowState(this) == 0) {
    // Unlike OK, closing saves only the position, and a negative coordinate leaves its stored
    // value as it was. The column and attribute choices fall back to those of the last OK.
    if (y() >= 0) Settings::SaveSetting(kSection, QStringLiteral("Top"), QString::number(y() * kTw));
    if (x() >= 0) Settings::SaveSetting(kSection, QStringLiteral("Left"), QString::number(x() * kTw));
  }
  Tag.clear();
  unloaded_ = true;  // the next use loads the dialog afresh
  QDialog::closeEvent(e);
}
