#pragma once
// The progress dialog: two centred lines of text and a progress bar, shown
// without waiting while a long operation runs. It does no work of its own: the
// operation sets its lines and bar, shows it, raises the bar and hides it.
// Esc hides it (the operation goes on); a later Show shows it again.
#include <QDialog>
#include <QString>
#include <string>

#include "datasheet/mark_index.h"

class QLabel;
class QProgressBar;

class dlgProcessing : public QDialog {
  Q_OBJECT
 public:
  // The one instance, created on first use.
  static dlgProcessing* Instance();
  // Whether the instance has been created (does not create it).
  static bool Exists();

  QLabel* lblProcessing = nullptr;  // main line (design text "Processing...")
  QLabel* lblInfo = nullptr;        // second line
  QProgressBar* Prgb = nullptr;     // the bar: maximum and value set by the caller
  QString Tag;                      // set to empty by Esc

  // Protocol helpers: set the lines, the bar's maximum and value.
  void SetLines(const QString& mainLine, const QString& infoLine);
  void SetBar(int maximum, int value);
  // Raises the bar's value by one while below the maximum.
  void Step();
  // Shows without waiting, repaints and lets pending window events run.
  void ShowNow();

  // The core's progress interface connected to this dialog and to the message
  // boxes of Ui (CreateIndex, CompressDatFile).
  static modVornex::Progress* Reporter();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void Form_KeyDown(int keyCode);

 private:
  explicit dlgProcessing(QWidget* parent = nullptr);
};
