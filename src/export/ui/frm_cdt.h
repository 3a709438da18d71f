#pragma once
// The database column chooser "Create SQLite Database": which columns the
// database table gets (36 boxes), which stations become records (the record
// variant) and the UTM zone of the UTM columns.
//
// Okay (Enter) stores the two zone texts in section Settings and hides the
// dialog with an empty tag; Cancel (Esc) hides it with the tag "Canceled". The
// boxes, the variant and the zone texts stay as left for the next export of
// this run. The close box saves the position and unloads the dialog: its next
// use starts again from the initial boxes and the stored zone texts.
#include <QDialog>
#include <QString>
#include <vector>

#include "export/export_options.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class frmCDT : public QDialog {
  Q_OBJECT
 public:
  // The one instance, loaded on first use (and again after its close box).
  static frmCDT* Instance();

  QString Tag;

  QRadioButton* OptHoriz = nullptr;
  QRadioButton* Optvert = nullptr;
  QRadioButton* optBoth = nullptr;
  QCheckBox* chkSPC = nullptr;
  QGroupBox* fraSPC = nullptr;
  QRadioButton* optUSFt = nullptr;
  QRadioButton* optIFt = nullptr;
  QRadioButton* optMeters = nullptr;
  QLabel* Label1 = nullptr;
  QComboBox* cboSPCZone = nullptr;
  QCheckBox* chkUTM = nullptr;
  QGroupBox* fraUTM = nullptr;
  QLabel* lblUTMZone = nullptr;
  QComboBox* cboUTMZone = nullptr;
  QPushButton* cmdChkAll = nullptr;
  QPushButton* cmdChkNone = nullptr;
  QPushButton* cmdOkay = nullptr;
  QPushButton* cmdCancel = nullptr;

  // The 36 column boxes, in the order of the columns (left, middle, right).
  const std::vector<QCheckBox*>& ColumnBoxes() const { return boxes_; }
  // A column box by its name (e.g. "chkSattelite"); nullptr if none.
  QCheckBox* Box(const QString& name) const;

  // The column choice as the controls hold it.
  void ReadInto(Export::ColumnChoice& choice) const;

 public slots:
  void cmdOkay_Click();
  void cmdCancel_Click();
  void cmdChkAll_Click();
  void cmdChkNone_Click();
  void optBoth_Click();
  void OptHoriz_Click();
  void Optvert_Click();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  explicit frmCDT(QWidget* parent = nullptr);
  void InitialState();
  void Form_Load();
  void Form_Unload();
  void ShowHorizontalBoxes(bool show);
  std::vector<QCheckBox*> boxes_;
  bool loaded_ = false;
};
