#pragma once
// The choice dialog of the web updates: one combo box (a state, a county) and
// an Ok button, filled and read by its caller.
//
// Caller protocol:
//   frmOptions* o = frmOptions::Instance();
//   o->Clear(); o->AddItem("MD MARYLAND"); ...; o->SetText(preset);
//   o->setWindowTitle("Select State:"); Ui::ShowModal(o);
//   std::string chosen = o->Text();   // empty: the user gave up
//
// Letters typed into the combo become capitals. Ok and Enter in the combo hide
// the dialog (tag "Okay") and keep the text for the caller. Esc and the close
// box save the position and leave a fresh dialog: empty list, empty text,
// empty tag. The dialog stays centred across the screen whenever it is shown.
#include <QDialog>
#include <QString>
#include <string>

class QComboBox;
class QPushButton;

class frmOptions : public QDialog {
  Q_OBJECT
 public:
  // The one instance, created on first use.
  static frmOptions* Instance();

  QComboBox* cboChoices = nullptr;
  QPushButton* cmdOkay = nullptr;
  QString Tag;  // "Okay" after Ok or Enter; empty on a fresh dialog

  // Windows-1252 texts of the caller.
  void Clear();
  void AddItem(const std::string& item);
  void SetText(const std::string& text);
  std::string Text() const;

 public slots:
  void cmdOkay_Click();
  void reject() override;  // Esc: as the close box

 protected:
  void showEvent(QShowEvent* e) override;
  void changeEvent(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  explicit frmOptions(QWidget* parent = nullptr);
  void Form_Load();
  void Form_Activate();
  bool loaded_ = false;
};
