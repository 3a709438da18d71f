#pragma once
// The export options dialog "Options": which stations, which files, the plot
// options of the script and the Street Atlas file, the units and the state plane
// zone. The store of the export settings (section frmOutputOptions).
//
// Okay saves the options and hides the dialog with an empty tag; Cancel hides
// it with the tag "Canceled" and saves nothing, the changed controls staying as
// they are for the next export of this run. Enter and Esc do nothing here. The
// close box saves the position and unloads the dialog: its next use loads the
// options again from the store (the tag is then empty).
#include <QDialog>
#include <QString>

#include "export/export_options.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

class frmOutputOptions : public QDialog {
  Q_OBJECT
 public:
  // The one instance, loaded on first use (and again after its close box).
  static frmOutputOptions* Instance();

  QString Tag;

  QGroupBox* fraStations = nullptr;
  QRadioButton* optAllSta = nullptr;
  QRadioButton* optSelectedSta = nullptr;
  QGroupBox* fraCreateFiles = nullptr;
  QCheckBox* chkHoriz = nullptr;
  QCheckBox* chkVert = nullptr;
  QCheckBox* chkDB = nullptr;
  QCheckBox* chkStreetAtlas = nullptr;
  QCheckBox* chkMicrostation = nullptr;
  QGroupBox* fraPlotOptions = nullptr;
  QCheckBox* chkNRMarks = nullptr;
  QCheckBox* chkLandmarks = nullptr;
  QGroupBox* fraElevUnits = nullptr;
  QRadioButton* optElM = nullptr;
  QRadioButton* optElFeet = nullptr;
  QGroupBox* fraScale = nullptr;
  QComboBox* cboScale = nullptr;
  QGroupBox* fraProjZone = nullptr;
  QComboBox* cboProjZone = nullptr;
  QGroupBox* fraProjUnits = nullptr;
  QRadioButton* optFeet = nullptr;
  QRadioButton* optMeters = nullptr;
  QRadioButton* optUTM = nullptr;
  QPushButton* cmdOkay = nullptr;
  QPushButton* cmdCancel = nullptr;

  // The options as the controls hold them (the column chooser's part is left).
  void ReadInto(Export::Options& opt) const;

 public slots:
  void cmdOkay_Click();
  void cmdCancel_Click();
  void chkMicrostation_Click();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  explicit frmOutputOptions(QWidget* parent = nullptr);
  void DesignState();
  void Form_Load();
  void Form_Unload();
  bool loaded_ = false;
};
