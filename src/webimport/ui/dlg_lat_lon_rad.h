#pragma once
// The position entry of File > Update From ORV Website > By Lat, Lon, Radius:
// a latitude (hemisphere letter and DDMMSS), a longitude (letter and DDDMMSS),
// each with optional decimals of the seconds, and a radius in miles.
//
// Caller protocol:
//   dlgLatLonRad* d = dlgLatLonRad::Instance();
//   Ui::ShowModal(d);
//   if (d->Tag != "Okay") stop;
//   d->Latitude(), d->Longitude(), d->Radius()
//
// When loaded the latitude is preset to the ini file's HEMI1=, the longitude
// to HEMI2=, the radius empty. OK (tag "Okay"), Cancel and Esc (tag empty)
// only hide the dialog, so the texts stay for the next use; the close box
// unloads it (tag empty), and the next use starts from the presets again.
//
// In the three boxes "e", "n", "s" and "w" become capitals; capitals E, N, S,
// W, digits, the point, the blank and Backspace pass; Enter moves on as Tab
// does; any other character beeps and is dropped. A box that receives the
// focus selects its text from the second character on, so that typing
// replaces the figures and keeps the hemisphere letter.
#include <QDialog>
#include <QString>
#include <array>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

class dlgLatLonRad : public QDialog {
  Q_OBJECT
 public:
  static dlgLatLonRad* Instance();

  std::array<QLineEdit*, 3> Text1{};  // objectName "Text1(0)" latitude, "Text1(1)" longitude, "Text1(2)" radius
  std::array<QLabel*, 3> Label1{};    // objectName "Label1(i)"
  QPushButton* OKButton = nullptr;
  QPushButton* CancelButton = nullptr;
  QString Tag;  // "Okay" after OK; empty after Cancel, Esc and the close box

  // The texts as typed (Windows-1252 bytes).
  std::string Latitude() const;
  std::string Longitude() const;
  std::string Radius() const;

 public slots:
  void OKButton_Click();
  void CancelButton_Click();
  void reject() override;  // Esc

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  explicit dlgLatLonRad(QWidget* parent = nullptr);
  void Form_Load();
  bool loaded_ = false;
};
