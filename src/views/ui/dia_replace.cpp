// The find-and-replace dialog of the text editor.
#include "views/ui/dia_replace.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>

#include <string>

#include "views/ui/frm_edit.h"

// One dialog, created at first use and kept. Since OK and Cancel merely hide it, the Replace entry
// and the chosen option are still there the next time.
diaReplace* diaReplace::Instance() {
  static diaReplace* instance = nullptr;
  if (!instance) instance = new diaReplace();
  return instance;
}

diaReplace::diaReplace(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("diaReplace"));
  setWindowTitle(QStringLiteral("Dialog Caption"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setWindowIcon(QApplication::windowIcon());
  lblFind = new QLabel(QStringLiteral("Find:"), this);
  lblFind->setObjectName(QStringLiteral("lblFind"));
  txtFind = new QLineEdit(this);
  txtFind->setObjectName(QStringLiteral("txtFind"));
  lblReplace = new QLabel(QStringLiteral("Replace:"), this);
  lblReplace->setObjectName(QStringLiteral("lblReplace"));
  txtReplace = new QLineEdit(this);
  txtReplace->setObjectName(QStringLiteral("txtReplace"));
  optReplaceOnce = new QRadioButton(QStringLiteral("Replace Once"), this);
  optReplaceOnce->setObjectName(QStringLiteral("optReplaceOnce"));
  optReplaceAll = new QRadioButton(QStringLiteral("Replace All"), this);
  optReplaceAll->setObjectName(QStringLiteral("optReplaceAll"));
  // The two radio buttons share a parent and so exclude each other; checking one here gives
  // OKButton_Click a definite choice from the start.
  optReplaceOnce->setChecked(true);
  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));

  auto* g = new QGridLayout(this);
  g->addWidget(lblFind, 0, 0);
  g->addWidget(txtFind, 0, 1);
  g->addWidget(lblReplace, 1, 0);
  g->addWidget(txtReplace, 1, 1);
  auto* opts = new QHBoxLayout;
  opts->addWidget(optReplaceOnce);
  opts->addWidget(optReplaceAll);
  opts->addStretch();
  g->addLayout(opts, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKButton);
  buttons->addWidget(CancelButton);
  g->addLayout(buttons, 3, 0, 1, 2);
  // The tab order starts at OK, which showEvent gives the focus, and then runs through Cancel, the
  // two entries and the options.
  setTabOrder(OKButton, CancelButton);
  setTabOrder(CancelButton, txtFind);
  setTabOrder(txtFind, txtReplace);
  setTabOrder(txtReplace, optReplaceOnce);
  setTabOrder(optReplaceOnce, optReplaceAll);
  connect(OKButton, &QPushButton::clicked, this, &diaReplace::OKButton_Click);
  connect(CancelButton, &QPushButton::clicked, this, &diaReplace::CancelButton_Click);
  // The size is fixed at what the layout asks for, but at least 420 pixels wide.
  setFixedSize(sizeHint().expandedTo(QSize(420, 0)));
}

void diaReplace::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The Find entry takes the editor's selection each time the dialog comes up.
  QString sel = frmEdit::Instance()->txtEdit->textCursor().selectedText();
  // Qt returns line breaks in selected text as U+2029, while frmEdit::Text gives '\n'. Without the
  // swap a selection over two lines would not match the text it came from.
  sel.replace(QChar(0x2029), QLatin1Char('\n'));
  txtFind->setText(sel);
  OKButton->setFocus();
}

// Both entries go through TrimBlanks first. If nothing is left of the Find entry the editor is
// untouched and the dialog just closes.
void diaReplace::OKButton_Click() {
  const std::u16string find = EditText::TrimBlanks(txtFind->text().toStdU16String());
  if (!find.empty()) {
    frmEdit* ed = frmEdit::Instance();
    // The snapshot must be taken before SetText, or Undo would have nothing from before the
    // replacement to return to.
    ed->StoreOldText();
    const std::u16string before = ed->Text().toStdU16String();
    const std::u16string after = EditText::ReplaceText(
        before, find, EditText::TrimBlanks(txtReplace->text().toStdU16String()), optReplaceAll->isChecked());
    // SetText sets the whole text anew, which marks the editor as changed and moves the cursor to
    // the start; skipping it when nothing was replaced avoids both.
    if (after != before) ed->SetText(QString::fromStdU16String(after));
  }
  hide();
}

// Hiding does not go through closeEvent, so Cancel keeps the Replace entry and the option.
void diaReplace::CancelButton_Click() { hide(); }

// The Find entry is not reset here because showEvent fills it again from the editor's selection.
void diaReplace::closeEvent(QCloseEvent* e) {
  // The close button unloads the dialog: it comes back as first created.
  optReplaceOnce->setChecked(true);
  txtReplace->clear();
  QDialog::closeEvent(e);
}
