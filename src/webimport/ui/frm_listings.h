#pragma once
// The list picker of the web updates: a multi-selection list and an Ok button,
// filled and read by its caller.
//
// Caller protocol (the station picker of the county and radius updates):
//   frmListings* l = frmListings::Instance();
//   l->lstChoices->clear(); for (item) l->AddItem(item);
//   l->SetStationPickerLayout(); Ui::ShowModal(l);
//   if (l->ListCount() == 0) stop;           // Esc, or nothing was offered
//   for (const std::string& item : l->SelectedItems()) ...
//
// Ok hides the picker (tag "Okay"); the list keeps its items and selection.
// Esc and the close box save the position and leave a fresh picker with an
// empty list (ListCount 0), so the caller stops.
#include <QDialog>
#include <QString>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;

class frmListings : public QDialog {
  Q_OBJECT
 public:
  static frmListings* Instance();

  QListWidget* lstChoices = nullptr;
  QPushButton* cmdOkay = nullptr;
  QString Tag;  // "Okay" after Ok; empty on a fresh picker

  void AddItem(const std::string& item);  // Windows-1252 bytes; the list keeps the callers' order
  int ListCount() const;
  // The selected items in list order.
  std::vector<std::string> SelectedItems() const;

  // The layout of the station pickers: normal state, 4752 twips wide, centred
  // across the screen, 480 pixels high, caption "Select Station(s) to import:".
  void SetStationPickerLayout();

 public slots:
  void cmdOkay_Click();
  void reject() override;  // Esc: as the close box

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  explicit frmListings(QWidget* parent = nullptr);
  void Form_Load();
  void Form_Resize();
  bool loaded_ = false;
};
