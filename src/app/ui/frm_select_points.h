#pragma once
// The point picker: a modal, sorted multi-selection list of marks, filled and
// read by its caller.
//
// Caller protocol:
//   auto* p = frmSelectPoints::Instance();
//   p->lstPoints->clear(); p->setWindowTitle("Select Point(s) to View");
//   for (each mark line) p->AddItem(frmSelectPoints::PickListItem(line));
//   p->Tag = "Canceled"; Ui::ShowModal(p);
//   if (p->Tag != "Canceled") for (QString pid : p->SelectedPids()) ...
// A caller that wants one mark hides cmdSelectAll before and shows it after.
// Closing the picker with its close box saves its placement and leaves it as a
// fresh picker (empty list, empty tag), so the caller finds nothing chosen.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <string>
#include <string_view>

class QLabel;
class QListWidget;
class QPushButton;

class frmSelectPoints : public QWidget {
  Q_OBJECT
 public:
  // The one instance, created on first use (and loaded again after a close box).
  static frmSelectPoints* Instance();

  // One list line from a MarkIndexLine: designation (index columns 43-72), a
  // blank, county (74-96), a blank, PID (1-6); 61 characters.
  static std::string PickListItem(std::string_view indexLine);
  // The PID of a list line: its last 6 characters.
  static QString PidOfItem(const QString& item);

  QLabel* lblPoints = nullptr;
  QListWidget* lstPoints = nullptr;   // sorted, extended selection
  QPushButton* cmdSelectAll = nullptr;
  QPushButton* cmdOkay = nullptr;
  QPushButton* cmdCancel = nullptr;
  QString Tag;                        // "Okay" or "Canceled"

  // Adds one item (Windows-1252 bytes); the list keeps ascending byte order.
  void AddItem(const std::string& item);
  // Selected items, in list order; and their PIDs.
  QStringList SelectedItems() const;
  QStringList SelectedPids() const;

 public slots:
  void cmdSelectAll_Click();
  void cmdOkay_Click();
  void cmdCancel_Click();

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  explicit frmSelectPoints(QWidget* parent = nullptr);
  void Form_Load();
  void Form_Activate();
  void Form_Resize();
  bool loaded_ = false;
};
