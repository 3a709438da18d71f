// The database column chooser.
#include "export/ui/frm_cdt.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/ui/frm_main.h"
#include "common/text.h"
#include "export/ui/dialog_support.h"
#include "platform/cp1252.h"
#include "platform/settings.h"

namespace {

// The pointer turns null by itself when the dialog is destroyed, so Instance then builds a new one
// instead of using a dead object.
QPointer<frmCDT> g_instance;
const QString kSection = QStringLiteral("frmCDT");
const QString kSettings = QStringLiteral("Settings");
// Characters of a zone file line that form its key; PrepareRun looks a zone up by the same number
// of leading characters.
constexpr int kZoneKeyWidth = 5;
// Limits the offered list only: the box is editable, and UtmZoneNumber decides what a typed text
// is worth.
constexpr int kUtmZonesListed = 24;

// Left and Middle rows are laid out by a loop over the table; the constructor places the Right
// ones by hand in and around the two frames.
enum Place { Left, Middle, Right };

// The column boxes in column order: the member of the column choice each
// governs, its name, caption, tooltip and column.
struct BoxRow {
  // A pointer to member, so one loop can set a box from a ColumnChoice or write it back without
  // naming the field.
  bool Export::ColumnChoice::*member;
  const char* name;
  const char* caption;
  const char* tip;
  Place place;
};
// Row i belongs to boxes_[i] throughout the class. The names are also lookup keys: the constructor
// and ShowHorizontalBoxes use the result of Box without a null test, so renaming a row means
// changing those places too.
const BoxRow kBoxes[] = {
    {&Export::ColumnChoice::chkFbnCbn, "chkFbnCbn", "FBN/CBN", nullptr, Left},
    {&Export::ColumnChoice::chkDesig, "chkDesig", "Designation", nullptr, Left},
    {&Export::ColumnChoice::chkPid, "chkPid", "PID", nullptr, Left},
    {&Export::ColumnChoice::chkState, "chkState", "State", nullptr, Left},
    {&Export::ColumnChoice::chkCounty, "chkCounty", "County", nullptr, Left},
    {&Export::ColumnChoice::chkQuad, "chkQuad", "USGS Quad", nullptr, Left},
    {&Export::ColumnChoice::chkLatLon, "chkLatLon", "Latitude / Longitude", nullptr, Left},
    {&Export::ColumnChoice::chkLatLonDeg, "chkLatLonDeg", "Lat / Lon Dec Degrees", nullptr, Left},
    {&Export::ColumnChoice::chkElevM, "chkElevM", "Elevation (meters)", nullptr, Left},
    {&Export::ColumnChoice::chkElevF, "chkElevF", "Elevation (feet)", nullptr, Left},
    {&Export::ColumnChoice::chkX, "chkX", "X Y Z (meters)", nullptr, Left},
    {&Export::ColumnChoice::chkLaplace, "chkLaplace", "Laplace Correction (sec)", nullptr, Left},
    {&Export::ColumnChoice::chkEllipht, "chkEllipht", "Ellipsoidal Height (meters)", nullptr, Middle},
    {&Export::ColumnChoice::chkGeoidHt, "chkGeoidHt", "Geoid Height (meters)", nullptr, Middle},
    {&Export::ColumnChoice::chkDynaHt, "chkDynaHt", "Dynamic Height (meters)", nullptr, Middle},
    {&Export::ColumnChoice::chkGrav, "chkGrav", "Modeled Grav (mgal)", nullptr, Middle},
    {&Export::ColumnChoice::chkHorizO, "chkHorizO", "Horizontal order", nullptr, Middle},
    {&Export::ColumnChoice::chkVertO, "chkVertO", "Vertical order", nullptr, Middle},
    {&Export::ColumnChoice::chkEllipO, "chkEllipO", "Ellipsoidal order", nullptr, Middle},
    {&Export::ColumnChoice::chkMarkCode, "chkMarkCode", "Marker Code", "*80* & *86* records", Middle},
    {&Export::ColumnChoice::chkSetCode, "chkSetCode", "Setting Code", nullptr, Middle},
    {&Export::ColumnChoice::chkStamping, "chkStamping", "Stamping", nullptr, Middle},
    {&Export::ColumnChoice::chkStabCode, "chkStabCode", "Stability Code", nullptr, Middle},
    {&Export::ColumnChoice::chkSattelite, "chkSattelite", "Satellite Suitability", nullptr, Middle},
    {&Export::ColumnChoice::chkRecYear, "chkRecYear", "Year Last Recovered", nullptr, Middle},
    {&Export::ColumnChoice::chkCond, "chkCond", "Condition", nullptr, Middle},
    {&Export::ColumnChoice::chkDescText, "chkDescText", "Descriptive Text", nullptr, Middle},
    {&Export::ColumnChoice::chkNRA, "chkNRA", "Network Rel Accuracy", nullptr, Middle},
    {&Export::ColumnChoice::chkSPC, "chkSPC", "NAD 83 State Plane Coordinates", nullptr, Right},
    {&Export::ColumnChoice::chkSPCScale, "chkSPCScale", "Scale Factor", nullptr, Right},
    {&Export::ColumnChoice::chkSPCConv, "chkSPCConv", "Convergence", nullptr, Right},
    {&Export::ColumnChoice::chkSPCCGF, "chkSPCCGF", "Combined Grid Factor", nullptr, Right},
    {&Export::ColumnChoice::chkUTM, "chkUTM", "UTM Coord (meters)", nullptr, Right},
    {&Export::ColumnChoice::chkUTMScale, "chkUTMScale", "Scale Factor", nullptr, Right},
    {&Export::ColumnChoice::chkUTMConv, "chkUTMConv", "Convergence", nullptr, Right},
    {&Export::ColumnChoice::chkutmCGF, "chkutmCGF", "Combined Grid Factor", nullptr, Right},
};
static_assert(std::size(kBoxes) == 36, "the column chooser has 36 column boxes");

// The boxes of columns that only horizontal control has: the vertical-only
// variant hides them (their values stay).
const char* const kHorizontalOnly[] = {"chkHorizO", "chkLaplace", "chkX", "chkSPCScale",
                                       "chkSPCConv", "chkUTMScale", "chkUTMConv"};

}  // namespace

// The dialog object is kept between uses, and settings are read only while loaded_ is false. After
// Okay or Cancel the controls therefore keep their state for the next call; after the close box
// Form_Load runs again.
frmCDT* frmCDT::Instance() {
  if (!g_instance) g_instance = new frmCDT();
  if (!g_instance->loaded_) g_instance->Form_Load();
  return g_instance;
}

frmCDT::frmCDT(QWidget* parent) : QDialog(parent) {
  setObjectName(kSection);
  setWindowTitle(QStringLiteral("Create SQLite Database"));
  // Resizable, no maximise button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  if (frmMain* m = frmMain::Instance()) setWindowIcon(m->windowIcon());

  // Must come before any call of Box, which searches boxes_. Pushing in table order is what makes
  // the shared index valid.
  for (const BoxRow& r : kBoxes) {
    QCheckBox* b = ExportUi::Named<QCheckBox>(this, r.name, QString::fromUtf8(r.caption));
    if (r.tip) b->setToolTip(QString::fromUtf8(r.tip));
    boxes_.push_back(b);
  }
  OptHoriz = ExportUi::Named<QRadioButton>(this, "OptHoriz", QStringLiteral("Horizontal Control Only"));
  Optvert = ExportUi::Named<QRadioButton>(this, "Optvert", QStringLiteral("Vertical Control Only"));
  optBoth = ExportUi::Named<QRadioButton>(this, "optBoth", QStringLiteral("All Control"));

  chkSPC = Box("chkSPC");
  chkUTM = Box("chkUTM");
  fraSPC = new QGroupBox(QStringLiteral("State Plane Coordinates:"), this);
  fraSPC->setObjectName("fraSPC");
  // The unit buttons are children of the frame, while the three control buttons above are children
  // of the dialog. Qt makes radio buttons exclusive among siblings, so choosing a unit does not
  // clear the choice of control.
  optUSFt = ExportUi::Named<QRadioButton>(fraSPC, "optUSFt", QStringLiteral("US Survey Feet"));
  optIFt = ExportUi::Named<QRadioButton>(fraSPC, "optIFt", QStringLiteral("International Feet"));
  optMeters = ExportUi::Named<QRadioButton>(fraSPC, "optMeters", QStringLiteral("Meters"));
  Label1 = ExportUi::Named<QLabel>(fraSPC, "Label1", QStringLiteral("SPC Zone:"));
  cboSPCZone = ExportUi::EditableCombo(fraSPC, "cboSPCZone");
  fraUTM = new QGroupBox(QStringLiteral("Universal Transverse Mercator Coordinates"), this);
  fraUTM->setObjectName("fraUTM");
  lblUTMZone = ExportUi::Named<QLabel>(fraUTM, "lblUTMZone", QStringLiteral("UTM Zone:"));
  cboUTMZone = ExportUi::EditableCombo(fraUTM, "cboUTMZone");

  cmdChkAll = ExportUi::Named<QPushButton>(this, "cmdChkAll", QStringLiteral("Check All"));
  cmdChkNone = ExportUi::Named<QPushButton>(this, "cmdChkNone", QStringLiteral("Clear All"));
  cmdOkay = ExportUi::Named<QPushButton>(this, "cmdOkay", QStringLiteral("O&kay"));
  cmdCancel = ExportUi::Named<QPushButton>(this, "cmdCancel", QStringLiteral("&Cancel"));
  // Buttons in a QDialog are auto-default unless told otherwise, and a focused one would then take
  // Enter. Turned off, Enter in these buttons goes to cmdOkay, the default.
  for (QPushButton* b : {cmdChkAll, cmdChkNone, cmdOkay, cmdCancel}) b->setAutoDefault(false);
  cmdOkay->setDefault(true);  // Enter; Esc is Cancel (reject)

  // The state plane frame: units left, zone right, factors below.
  auto* spc = new QGridLayout(fraSPC);
  auto* units = new QVBoxLayout;
  for (QWidget* w : {static_cast<QWidget*>(optUSFt), static_cast<QWidget*>(optIFt), static_cast<QWidget*>(optMeters)})
    units->addWidget(w);
  auto* zone = new QVBoxLayout;
  zone->addWidget(Label1);
  zone->addWidget(cboSPCZone);
  zone->addStretch();
  spc->addLayout(units, 0, 0);
  spc->addLayout(zone, 0, 1);
  // The boxes were created as children of the dialog; moving them into the frame makes their
  // position and visibility follow it.
  Box("chkSPCScale")->setParent(fraSPC);
  Box("chkSPCConv")->setParent(fraSPC);
  Box("chkSPCCGF")->setParent(fraSPC);
  spc->addWidget(Box("chkSPCScale"), 1, 0);
  spc->addWidget(Box("chkSPCConv"), 1, 1);
  spc->addWidget(Box("chkSPCCGF"), 2, 0, 1, 2);
  // The UTM frame: the zone on top, factors below.
  auto* utm = new QGridLayout(fraUTM);
  auto* utmZone = new QHBoxLayout;
  utmZone->addWidget(lblUTMZone);
  utmZone->addWidget(cboUTMZone, 1);
  utm->addLayout(utmZone, 0, 0, 1, 2);
  for (const char* n : {"chkUTMScale", "chkUTMConv", "chkutmCGF"}) Box(n)->setParent(fraUTM);
  utm->addWidget(Box("chkUTMScale"), 1, 0);
  utm->addWidget(Box("chkUTMConv"), 1, 1);
  utm->addWidget(Box("chkutmCGF"), 2, 0, 1, 2);

  auto* left = new QVBoxLayout;
  for (QWidget* w : {static_cast<QWidget*>(OptHoriz), static_cast<QWidget*>(Optvert), static_cast<QWidget*>(optBoth)})
    left->addWidget(w);
  auto* middle = new QVBoxLayout;
  // Right rows match neither test and are skipped, as the frames and the right column take them.
  for (std::size_t i = 0; i < std::size(kBoxes); ++i) {
    if (kBoxes[i].place == Left) left->addWidget(boxes_[i]);
    if (kBoxes[i].place == Middle) middle->addWidget(boxes_[i]);
  }
  left->addStretch();
  middle->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(chkSPC);
  right->addWidget(fraSPC);
  right->addWidget(chkUTM);
  right->addWidget(fraUTM);
  right->addStretch();
  auto* leftButtons = new QVBoxLayout;
  leftButtons->addWidget(cmdChkAll);
  leftButtons->addWidget(cmdChkNone);
  auto* middleButtons = new QVBoxLayout;
  middleButtons->addWidget(cmdOkay);
  middleButtons->addWidget(cmdCancel);
  auto* grid = new QGridLayout(this);
  grid->addLayout(left, 0, 0);
  grid->addLayout(middle, 0, 1);
  // Spans both rows, so the tall right column runs down beside the buttons under the other two.
  grid->addLayout(right, 0, 2, 2, 1);
  grid->addLayout(leftButtons, 1, 0);
  grid->addLayout(middleButtons, 1, 1);

  connect(cmdOkay, &QPushButton::clicked, this, &frmCDT::cmdOkay_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmCDT::cmdCancel_Click);
  connect(cmdChkAll, &QPushButton::clicked, this, &frmCDT::cmdChkAll_Click);
  connect(cmdChkNone, &QPushButton::clicked, this, &frmCDT::cmdChkNone_Click);
  // clicked comes from the user, not from setChecked. Code that selects one of these buttons must
  // therefore update the visible boxes itself, as InitialState and cmdChkAll_Click do.
  connect(optBoth, &QRadioButton::clicked, this, &frmCDT::optBoth_Click);
  connect(OptHoriz, &QRadioButton::clicked, this, &frmCDT::OptHoriz_Click);
  connect(Optvert, &QRadioButton::clicked, this, &frmCDT::Optvert_Click);
  // Gives the controls a defined state, but loaded_ stays false, so Instance still runs Form_Load.
  InitialState();
}

// Searches by object name, case included: "chkutmCGF" is found, "chkUTMCGF" is not. Gives null for
// a name without a box.
QCheckBox* frmCDT::Box(const QString& name) const {
  for (QCheckBox* b : boxes_)
    if (b->objectName() == name) return b;
  return nullptr;
}

// The state of a fresh dialog: "Designation" ticked, horizontal control only,
// "Meters" selected, both zone lists and texts empty.
void frmCDT::InitialState() {
  Tag.clear();
  // The defaults come from a freshly made ColumnChoice, so they are kept in that type alone and
  // not repeated here.
  for (std::size_t i = 0; i < std::size(kBoxes); ++i) boxes_[i]->setChecked(Export::ColumnChoice{}.*kBoxes[i].member);
  OptHoriz->setChecked(true);
  ShowHorizontalBoxes(true);
  optMeters->setChecked(true);
  for (QComboBox* c : {cboSPCZone, cboUTMZone}) {
    c->clear();
    c->setEditText(QString());
  }
}

// Loading stops at the first step that fails; the later ones keep the
// initial state.
void frmCDT::Form_Load() {
  InitialState();
  // Set before the steps that can fail, so that an early return still counts as loaded and
  // Instance does not start over, discarding what the user entered, at each call.
  loaded_ = true;
  ExportUi::RestorePosition(this, kSection);
  std::vector<std::string> lines;
  // Without a readable zone file the stored zone texts and unit are not applied either; only the
  // position has been restored by then.
  if (!ExportUi::ZoneFileLines(lines)) return;
  cboSPCZone->clear();
  QStringList keys;
  for (const std::string& l : lines) keys << Cp1252::ToQString(Text::Left(l, kZoneKeyWidth));
  ExportUi::AddItemsKeepingText(cboSPCZone, keys);
  // Set after the list is filled. The stored text need not be one of the keys.
  cboSPCZone->setEditText(Settings::GetSetting(kSettings, "Zone", QString()));
  cboUTMZone->setEditText(Settings::GetSetting(QStringLiteral("settings"), "UTMZone", QString()));
  bool ok = false;
  // The two stored flags are applied in turn and the later one wins. With nothing stored, "False"
  // and "True" select US feet; both true also gives US feet; both false leaves the Meters of
  // InitialState.
  const bool metres = ExportUi::StoredBool(Settings::GetSetting(kSettings, "optMeters", "False"), ok);
  // A text that is neither a truth value nor a number ends loading here, so the UTM list stays
  // empty while the zone texts set above remain.
  if (!ok) return;
  if (metres) optMeters->setChecked(true);
  const bool usFeet = ExportUi::StoredBool(Settings::GetSetting(kSettings, "optSurveyFt", "True"), ok);
  if (!ok) return;
  if (usFeet) optUSFt->setChecked(true);
  QStringList zones;
  // Two figures with a leading zero: 1 becomes "01", 24 stays "24".
  for (int z = 1; z <= kUtmZonesListed; ++z) zones << QStringLiteral("%1").arg(z, 2, 10, QLatin1Char('0'));
  // Keeps the stored UTM zone set earlier, which adding the first items could otherwise replace
  // with "01".
  ExportUi::AddItemsKeepingText(cboUTMZone, zones);
}

// Changes visibility only, so ReadInto still reports a hidden box as ticked if it was.
void frmCDT::ShowHorizontalBoxes(bool show) {
  for (const char* n : kHorizontalOnly) Box(n)->setVisible(show);
}

void frmCDT::ReadInto(Export::ColumnChoice& choice) const {
  // Horizontal control is the fallback when neither of the other two buttons is checked.
  choice.Variant = optBoth->isChecked()  ? Export::RecordVariant::AllControl
                   : Optvert->isChecked() ? Export::RecordVariant::VerticalOnly
                                          : Export::RecordVariant::HorizontalOnly;
  for (std::size_t i = 0; i < std::size(kBoxes); ++i) choice.*kBoxes[i].member = boxes_[i]->isChecked();
  // Passed on as typed, in Windows-1252; PrepareRun turns it into a number. The state plane zone
  // and unit are not copied into the choice.
  choice.cboUTMZone = Cp1252::FromQString(cboUTMZone->currentText());
}

// Stores the two zone texts that Form_Load reads back, which Cancel and the close box do not. The
// empty Tag marks acceptance and is set before hiding, so it is in place once the dialog has gone.
void frmCDT::cmdOkay_Click() {
  Settings::SaveSetting(kSettings, "Zone", cboSPCZone->currentText());
  Settings::SaveSetting(kSettings, "UTMZone", cboUTMZone->currentText());
  Tag.clear();
  hide();
}

// Does not undo edits: loaded_ stays true, so the changed controls are still there at the next
// use.
void frmCDT::cmdCancel_Click() {
  Tag = QStringLiteral("Canceled");
  hide();
}

void frmCDT::cmdChkAll_Click() {
  for (QCheckBox* b : boxes_) b->setChecked(true);
  // All control is selected too, so that no box just ticked stays hidden. The handler is called
  // directly because setChecked does not emit clicked.
  optBoth->setChecked(true);
  optBoth_Click();
}

// Leaves the choice of control, and so the set of visible boxes, as it was.
void frmCDT::cmdChkNone_Click() {
  for (QCheckBox* b : boxes_) b->setChecked(false);
}

void frmCDT::optBoth_Click() { ShowHorizontalBoxes(true); }
void frmCDT::OptHoriz_Click() { ShowHorizontalBoxes(true); }
// Only this variant hides boxes; the other two show the same set.
void frmCDT::Optvert_Click() { ShowHorizontalBoxes(false); }

// Esc is Cancel.
void frmCDT::reject() { cmdCancel_Click(); }

// The close box: the position is saved and the dialog unloads (it is not a
// Cancel): its next use starts from the initial state.
void frmCDT::closeEvent(QCloseEvent* e) {
  // Runs before hide, so the position is taken from the window while it is still shown. The base
  // closeEvent is not called, as it would go through reject and set Tag to "Canceled".
  Form_Unload();
  e->accept();
  hide();
}

void frmCDT::Form_Unload() {
  ExportUi::SavePosition(this, kSection, true);
  Tag.clear();
  // The widgets live on; this flag alone makes the next Instance reset and reload them.
  loaded_ = false;
}
