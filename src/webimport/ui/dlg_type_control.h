#pragma once
// The type-of-control dialog: which marks a station-list request asks for.
// Its answer, the tag text, is the ControlTypeCode sent with every station-list
// request: a three-character type code followed by a two-character stability
// suffix ("X-0-0", "H-A-B"); "Canceled" after Cancel, Esc or the close box.
//
// Caller protocol:
//   dlgTypeControl* t = dlgTypeControl::Instance();
//   Ui::ShowModal(t);
//   if (t->Tag == "Canceled") stop; else code = t->Tag;
//
// The dialog only hides, so it keeps the last choice and shows it next time.
#include <QDialog>
#include <QString>
#include <array>

class QGroupBox;
class QPushButton;
class QRadioButton;

class dlgTypeControl : public QDialog {
  Q_OBJECT
 public:
  static dlgTypeControl* Instance();

  // Captions and codes of the option buttons, in index order.
  struct Choice {
    const char* caption;
    const char* code;
  };
  static constexpr std::array<Choice, 14> kTypes = {{
      {"Any horizontal or vertical", "X-0"},
      {"GPS sites only", "H-G"},
      {"Horizontal only", "H-0"},
      {"Horizontal A order or better", "H-A"},
      {"Horizontal B order or better", "H-B"},
      {"Horizontal 1 or better", "H-1"},
      {"Horizontal 2 or better", "H-2"},
      {"Any Vertical", "V-0"},
      {"Vertical 1order only", "V-1"},
      {"Vertical 2 or better", "V-2"},
      {"Tidal only", "TID"},
      {"FBN / CBN", "F-C"},
      {"PACS / SACS", "P-S"},
      {"CORS", "COR"},
  }};
  static constexpr std::array<Choice, 5> kStabilities = {{
      {"Any ", "-0"},
      {"A", "-A"},
      {"B", "-B"},
      {"C", "-C"},
      {"D", "-D"},
  }};

  QGroupBox* fraControlType = nullptr;
  QGroupBox* fraStability = nullptr;
  std::array<QRadioButton*, kTypes.size()> Option1{};        // objectName "Option1(i)"
  std::array<QRadioButton*, kStabilities.size()> Option2{};  // objectName "Option2(i)"
  QPushButton* cmdOkay = nullptr;
  QPushButton* CancelButton = nullptr;
  QString Tag;

 public slots:
  void cmdOkay_Click();
  void CancelButton_Click();
  void reject() override;  // Esc

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  explicit dlgTypeControl(QWidget* parent = nullptr);
};
