#pragma once
// The point picker: a modal, sorted multi-selection list of marks, filled and
// read by its caller.
//
// Callers use PickPids: it fills the list, shows the picker modally and gives
// the PIDs chosen, or nothing when the user cancelled or closed it.
//   auto pids = frmSelectPoints::PickPids("Select Point(s) to View", items);
//   if (!pids) return;
// Closing the picker with its close box saves its placement and leaves it as a
// fresh picker (empty list, empty tag), so the caller finds nothing chosen.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

class frmSelectPoints : public QWidget {
  Q_OBJECT
 public:
  // The one instance, created on first use (and loaded again after a close box).
  static frmSelectPoints* Instance();

  // Shows the picker titled caption with items (modVornex::PickListItem lines,
  // Windows-1252 bytes; the list sorts them) and returns the PIDs of the items
  // chosen, in list order (possibly none), or nothing when the picker was
  // cancelled or closed. one: a single mark is wanted (no Select All). rows,
  // when given, receives the list positions of the chosen items.
  static std::optional<std::vector<std::string>> PickPids(const QString& caption,
                                                          const std::vector<std::string>& items, bool one = false,
                                                          std::vector<int>* rows = nullptr);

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
