/*
 * Replaces text in the editor window through one shared dialog: showing it takes the editor's
 * selection as the text to find, and OK stores the old text for undo before handing the changed
 * text back.
 */
#pragma once
// The find-and-replace dialog of the text editor.
#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QLabel;

class diaReplace : public QDialog {
  Q_OBJECT
 public:
  static diaReplace* Instance();

  QLabel* lblFind = nullptr;
  QLabel* lblReplace = nullptr;
  QLineEdit* txtFind = nullptr;
  QLineEdit* txtReplace = nullptr;
  QRadioButton* optReplaceOnce = nullptr;
  QRadioButton* optReplaceAll = nullptr;
  QPushButton* OKButton = nullptr;
  QPushButton* CancelButton = nullptr;

  void OKButton_Click();
  void CancelButton_Click();

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  explicit diaReplace(QWidget* parent = nullptr);
};
