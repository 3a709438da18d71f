#pragma once
// The splash window shown while the program starts: logos, title, version and
// the disclaimer.
#include <QIcon>
#include <QPixmap>
#include <QWidget>

class QFrame;
class QLabel;
class QPlainTextEdit;

class frmORVSplash : public QWidget {
  Q_OBJECT
 public:
  explicit frmORVSplash(QWidget* parent = nullptr);
  // Fills the labels and the disclaimer.
  void Form_Load();

  // The disclaimer paragraph.
  static QString DisclaimerText();

  QFrame* Frame1 = nullptr;
  QLabel* Image1 = nullptr;
  QLabel* Image2 = nullptr;
  QLabel* lblProductName = nullptr;
  QLabel* lblVersion = nullptr;
  QPlainTextEdit* txtDisclaimer = nullptr;
};

// The program's own drawings: a survey disk (the icon and first logo) and a
// triangulation tower (the second logo).
QPixmap DrawMarkLogo(int size);
QPixmap DrawTowerLogo(int size);
QIcon ProgramIcon();
