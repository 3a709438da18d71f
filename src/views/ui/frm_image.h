#pragma once
// The picture viewer: one picture file fitted inside the window with its shape
// kept, centred, printing, and on F10 a list of the .jpg files of the last
// datasheet folder to switch between. Callers call LoadPic and then show it.
#include <QImage>
#include <QRect>
#include <QSize>
#include <QMainWindow>
#include <QString>
#include <string>

class QComboBox;
class QLabel;
class QScrollBar;

class frmImage : public QMainWindow {
  Q_OBJECT
 public:
  // The one instance, created on first use (again after Esc or the close box,
  // which unload it).
  static frmImage* Instance();
  // True when the window exists now (not created by asking).
  static bool Exists();

  // Loads the picture file and lays it out; does not show the window. A file
  // that cannot be read sets ErrMsg and keeps the previous picture.
  void LoadPic(const QString& PicFileName, std::string& ErrMsg);
  // The layout of viewport, picture and scroll bars.
  void Form_Resize();

  void mnuPrint_Click();
  void mnuExit_Click();
  // F10: fills cboPicViewer with the .jpg files of LastDatDirectory and shows it.
  void ShowPicList();
  // An entry of the visible list chosen: loads that file.
  void cboPicViewer_Click(int index);

  QWidget* Picture1 = nullptr;   // the viewport
  QLabel* Picture2 = nullptr;    // the picture, fitted inside the viewport
  QScrollBar* HScroll1 = nullptr;
  QScrollBar* VScroll1 = nullptr;
  QComboBox* cboPicViewer = nullptr;
  QString PicFile() const { return picFile_; }

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  explicit frmImage(QWidget* parent = nullptr);
  void RestorePlacement();
  QString picFile_;
  QImage image_;  // the picture on view, for printing
};

namespace Pictures {
// Where a picture of the given size is drawn in an area: as large as fits with
// its shape kept, centred (empty for an empty area or picture).
QRect FittedRect(const QSize& picture, const QSize& area);

// The photo ("ph.jpg") or sketch ("sk.jpg") of a mark beside the datasheet
// file, found without regard to case; empty when there is none.
QString MarkPictureFile(const QString& datFile, const QString& pid, bool sketch);
}  // namespace Pictures
