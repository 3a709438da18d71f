// The one-line prompt of Find.
#include "views/ui/dlg_text.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// One prompt for the whole program, hidden between uses. The entry and the tag survive from the
// last use, so the caller clears both before showing it, as frmEdit::FindText does.
dlgText* dlgText::Instance() {
  static dlgText* instance = nullptr;
  if (!instance) instance = new dlgText();
  return instance;
}

dlgText::dlgText(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgText"));
  // A fixed dialog without a control box.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowIcon(QApplication::windowIcon());
  txtEntry = new QLineEdit(this);
  txtEntry->setObjectName(QStringLiteral("txtEntry"));
  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  // Enter belongs to the entry field (where it is refused), not to a default button.
  OKButton->setAutoDefault(false);
  CancelButton->setAutoDefault(false);
  auto* v = new QVBoxLayout(this);
  v->addWidget(txtEntry);
  auto* h = new QHBoxLayout;
  h->addStretch();
  h->addWidget(OKButton);
  h->addWidget(CancelButton);
  v->addLayout(h);
  setTabOrder(OKButton, CancelButton);
  setTabOrder(CancelButton, txtEntry);
  // The filter sees a key before the entry field does, which lets it refuse or replace a character
  // before it is typed.
  txtEntry->installEventFilter(this);
  connect(OKButton, &QPushButton::clicked, this, &dlgText::OKButton_Click);
  connect(CancelButton, &QPushButton::clicked, this, &dlgText::CancelButton_Click);
  setFixedSize(sizeHint().expandedTo(QSize(360, 0)));
}

// Small letters lie 32 above their capitals: 'a' is 97 and gives 65, 'A'. A character such as '%'
// matches no rule and gives 0.
int dlgText::FilterKey(int ch) {
  if (ch == 8 || ch == ' ' || ch == '+' || ch == '-' || ch == '/') return ch;
  if ((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z')) return ch;
  if (ch >= 'a' && ch <= 'z') return ch - 32;
  return 0;
}

// The dialog is hidden, not destroyed, so the caller can read the tag after the modal call
// returns. OK on an empty entry gives an empty tag, which starts no search.
void dlgText::OKButton_Click() {
  Tag = txtEntry->text();
  hide();
}

// Typed letters become capitals, so a typed search for "CANCELED" is not mistaken for this
// mixed-case mark.
void dlgText::CancelButton_Click() {
  Tag = QStringLiteral("Canceled");
  hide();
}

void dlgText::reject() {
  // Closed in any other way than OK or Cancel: no search text.
  Tag.clear();
  hide();
}

// The focus starts on OK, so the user has to move to the entry before typing.
void dlgText::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  OKButton->setFocus();
}

bool dlgText::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtEntry && event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() == Qt::Key_Backspace) return false;
    // Swallowed here, or the dialog would act on them while the user is still typing.
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape) {
      QApplication::beep();
      return true;
    }
    const QString t = k->text();
    // Keys that type nothing (arrows, Home, Delete, Tab) are not keystrokes of the entry rule.
    if (t.isEmpty() || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab || k->key() == Qt::Key_Delete)
      return false;
    // A key that yields more than one character counts as 0 and is refused.
    const int ch = t.size() == 1 ? t[0].unicode() : 0;
    const int r = FilterKey(ch);
    if (r == 0) {
      QApplication::beep();
      return true;
    }
    // The capital is inserted by hand and the event is stopped; letting it through would type the
    // small letter as well.
    if (r != ch) {
      txtEntry->insert(QString(QChar(r)));
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
