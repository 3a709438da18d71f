#pragma once
// The delimited file dialog "Import Delimited File": which character separates
// the fields of a delimited text file, what each of its first ten columns
// holds, and the horizontal order, datum, source and technique of its
// positions. It shows one sample line, remembers every choice in the settings
// store (section dlgDelimAndType), and gives its result in Tag: the delimiter
// character after OK (the tab character for "Tab"), the empty text after
// Cancel, Esc, the close box, or Cancel at "Data type duplicated!".
//
// Caller protocol:
//   auto* d = dlgDelimAndType::Instance();   // created and loaded on first use
//   d->txtSampleData->setText(firstLine);
//   d->cboHOrder->clear(); d->cboHOrder->addItem("4"); ...  // the caller's lists
//   Ui::ShowModal(d);
//   if (!d->Tag.isEmpty()) read d->cboDataType[i], d->cboHOrder, ... ;
// OK and Cancel hide the dialog, so its boxes keep their texts for the caller
// and for the next use; the close box unloads it (the next Instance() loads a
// fresh one from the settings).
//
// Keys, before the control with the focus sees them: Esc cancels; Enter moves
// the focus on as Tab does; a-z become A-Z; Backspace, the blank, digits, A-Z
// and + - . / = pass; any other typed character is dropped with a beep.
#include <QDialog>
#include <QString>
#include <vector>
#include <string>

class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;

class dlgDelimAndType : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kColumns = 10;

  // The one instance, created and loaded on first use, and loaded afresh after
  // the close box unloaded it.
  static dlgDelimAndType* Instance();
  static bool Exists();

  QComboBox* cboDelimChar = nullptr;
  QLineEdit* txtSampleData = nullptr;
  QComboBox* cboDataType[kColumns] = {};  // objectNames "cboDataType(0)" .. "cboDataType(9)"
  QComboBox* cboHOrder = nullptr;
  QComboBox* cboHDatum = nullptr;
  QComboBox* cboHSource = nullptr;
  QComboBox* cboHTech = nullptr;
  QGroupBox* fraColumns = nullptr;
  QGroupBox* fraAttributes = nullptr;
  QPushButton* OKButton = nullptr;
  QPushButton* CancelButton = nullptr;
  QString Tag;

  // The ten column types as Windows-1252 bytes, in column order.
  std::vector<std::string> ColumnTypes() const;

  void Form_Load();
  void OKButton_Click();
  void CancelButton_Click();

  // Beeps given for dropped keys (tests).
  int Beeps() const { return beeps_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  // Form_QueryUnload: the close box.
  void closeEvent(QCloseEvent* e) override;

 private:
  dlgDelimAndType();
  // True when the key was handled here (the control does not see it).
  bool Form_KeyPress(QObject* target, QKeyEvent* k);
  void SaveSettings();

  bool unloaded_ = false;
  int beeps_ = 0;
};
