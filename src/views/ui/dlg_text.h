#pragma once
// The one-line prompt of Find: an entry field that takes only blanks, + - /,
// digits and letters (small letters become capitals). Its result is its tag:
// the entry after OK, "Canceled" after Cancel, empty when closed otherwise.
#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

class dlgText : public QDialog {
  Q_OBJECT
 public:
  static dlgText* Instance();

  // The character a keystroke enters: itself, its capital, or 0 when refused.
  // Backspace (8) passes.
  static int FilterKey(int ch);

  QString Tag;
  QLineEdit* txtEntry = nullptr;
  QPushButton* OKButton = nullptr;
  QPushButton* CancelButton = nullptr;

  void OKButton_Click();
  void CancelButton_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void reject() override;
  void showEvent(QShowEvent* e) override;

 private:
  explicit dlgText(QWidget* parent = nullptr);
};
