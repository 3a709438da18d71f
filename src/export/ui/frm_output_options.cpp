// The export options dialog.
#include "export/ui/frm_output_options.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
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

// Created without a parent and reused for the whole run. A QPointer turns null if the dialog is
// ever deleted, so Instance() would then build a new one instead of using a dead pointer.
QPointer<frmOutputOptions> g_instance;
const QString kSection = QStringLiteral("frmOutputOptions");
const QString kDefaultZone = QStringLiteral("MD    1900");
const QString kDefaultScale = QStringLiteral("5280");
// FileTypes: one character per box; position 4 is kept for a type no longer offered.
constexpr int kFileTypePositions = 6;
// Only the first ten characters of a zone file line are offered, the same width as the default
// zone "MD    1900" (2 letters, 4 spaces, 4 digits).
constexpr int kZoneListWidth = 10;

QString Get(const QString& key, const QString& def) { return Settings::GetSetting(kSection, key, def); }
void Save(const QString& key, const QString& value) { Settings::SaveSetting(kSection, key, value); }
QString TrueFalse(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

// Moves the controls into the new frame, which also gives the combo boxes, created without a
// parent, their owner. Radio buttons exclude each other only among children of one parent, so a
// frame of its own keeps, say, the elevation units independent of the stations choice.
QGroupBox* Frame(QWidget* parent, const char* name, const QString& title, std::initializer_list<QWidget*> items) {
  auto* f = new QGroupBox(title, parent);
  f->setObjectName(QLatin1String(name));
  auto* v = new QVBoxLayout(f);
  for (QWidget* w : items) {
    w->setParent(f);
    v->addWidget(w);
  }
  return f;
}

// A box from a stored character: the numeric value 1 ticks it.
void SetFromDigit(QCheckBox* box, const QString& types, int position) {
  // Positions count from 1. Past the end of a short text mid() gives an empty string, so the box
  // is cleared: "101" read at position 5 leaves it unticked.
  box->setChecked(types.mid(position - 1, 1) == QLatin1String("1"));
}

// One stored True/False into an option button; false when the text does not convert.
bool SetOption(QRadioButton* button, const QString& key, const QString& def) {
  // Qt ignores setChecked(false) on the checked button of an exclusive group, so in effect only a
  // True moves the choice, and the last True read wins. With Feet stored as True and Meters as
  // False, Feet stays chosen; were Meters missing, its default True would take the choice back.
  bool ok = false;
  const bool on = ExportUi::StoredBool(Get(key, def), ok);
  if (ok) button->setChecked(on);
  return ok;
}

// A stored box value ("0", "1"); false when the text is not a number.
bool SetBox(QCheckBox* box, const QString& key) {
  // A missing key counts as "0", and a number other than 1 clears the box. The false result ends
  // the && chain in Form_Load: if PlotNRMks is not numeric, the landmarks box and the scale text
  // keep their design state.
  const std::string t = Get(key, QStringLiteral("0")).toStdString();
  if (!Text::IsNumeric(t)) return false;
  box->setChecked(Text::Val(t) == 1);
  return true;
}

}  // namespace

// Existing and being loaded are separate states. Okay and Cancel leave loaded_ set, so the next
// call returns the controls untouched; after the close box the same object goes through Form_Load
// again. Callers should therefore ask for the instance again once the dialog has been shown.
frmOutputOptions* frmOutputOptions::Instance() {
  if (!g_instance) g_instance = new frmOutputOptions();
  if (!g_instance->loaded_) g_instance->Form_Load();
  return g_instance;
}

frmOutputOptions::frmOutputOptions(QWidget* parent) : QDialog(parent) {
  setObjectName(kSection);
  setWindowTitle(QStringLiteral("Options"));
  // A fixed border with a close button, no minimise or maximise button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  // Without a main window the dialog simply keeps the default icon.
  if (frmMain* m = frmMain::Instance()) setWindowIcon(m->windowIcon());

  optAllSta = ExportUi::Named<QRadioButton>(this, "optAllSta", QStringLiteral("All"));
  optSelectedSta = ExportUi::Named<QRadioButton>(this, "optSelectedSta", QStringLiteral("Selected"));
  fraStations = Frame(this, "fraStations", QStringLiteral("Stations"), {optAllSta, optSelectedSta});

  chkHoriz = ExportUi::Named<QCheckBox>(this, "chkHoriz", QStringLiteral("Horizontal List"));
  chkVert = ExportUi::Named<QCheckBox>(this, "chkVert", QStringLiteral("Vertical List"));
  chkDB = ExportUi::Named<QCheckBox>(this, "chkDB", QStringLiteral("&Database"));
  chkStreetAtlas = ExportUi::Named<QCheckBox>(this, "chkStreetAtlas", QStringLiteral("Street Atlas"),
                                    QStringLiteral("Creates a lat/lon file for plotting in Street Atlas"));
  chkMicrostation = ExportUi::Named<QCheckBox>(this, "chkMicrostation", QStringLiteral("Microstation Script"),
                                     QStringLiteral("File for plotting"));
  fraCreateFiles = Frame(this, "fraCreateFiles", QStringLiteral("Create Files"),
                         {chkHoriz, chkVert, chkDB, chkStreetAtlas, chkMicrostation});

  chkNRMarks = ExportUi::Named<QCheckBox>(this, "chkNRMarks", QStringLiteral("Plot Not Rec Marks"),
                                QStringLiteral("Plot marks reported as 'not recovered'"));
  chkLandmarks = ExportUi::Named<QCheckBox>(this, "chkLandmarks", QStringLiteral("Plot Landmarks"),
                                  QStringLiteral("Plot water tanks, radio masts, etc."));
  fraPlotOptions = Frame(this, "fraPlotOptions", QStringLiteral("Plot Options"), {chkNRMarks, chkLandmarks});

  optElM = ExportUi::Named<QRadioButton>(this, "optElM", QStringLiteral("Meters"));
  optElFeet = ExportUi::Named<QRadioButton>(this, "optElFeet", QStringLiteral("Feet"));
  fraElevUnits = Frame(this, "fraElevUnits", QStringLiteral("Elevations Units"), {optElM, optElFeet});

  cboScale = ExportUi::EditableCombo(nullptr, "cboScale");
  fraScale = Frame(this, "fraScale", QStringLiteral("Plotting Scale"), {cboScale});
  // Hidden with the script box, the frame keeps its place.
  QSizePolicy keep = fraScale->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  fraScale->setSizePolicy(keep);

  cboProjZone = ExportUi::EditableCombo(nullptr, "cboProjZone");
  fraProjZone = Frame(this, "fraProjZone", QStringLiteral("SPC Projection Zone"), {cboProjZone});

  optFeet = ExportUi::Named<QRadioButton>(this, "optFeet", QStringLiteral("SPCS Feet"));
  optMeters = ExportUi::Named<QRadioButton>(this, "optMeters", QStringLiteral("SPCS Meters"), QStringLiteral("Units from data file"));
  optUTM = ExportUi::Named<QRadioButton>(this, "optUTM", QStringLiteral("UTM Meters"));
  fraProjUnits = Frame(this, "fraProjUnits", QStringLiteral("Projection Units"), {optFeet, optMeters, optUTM});
  fraProjUnits->setToolTip(QStringLiteral("Select the Appropriate Projectin Units"));

  cmdOkay = ExportUi::Named<QPushButton>(this, "cmdOkay", QStringLiteral("O&kay"), QStringLiteral("Save all selections."));
  cmdCancel = ExportUi::Named<QPushButton>(this, "cmdCancel", QStringLiteral("&Cancel"), QStringLiteral("Disregard selection changes."));
  // Neither button is the default or the cancel button.
  for (QPushButton* b : {cmdOkay, cmdCancel}) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }

  auto* grid = new QGridLayout(this);
  auto* left = new QVBoxLayout;
  left->addWidget(fraStations);
  left->addWidget(fraCreateFiles);
  left->addStretch();
  auto* middle = new QVBoxLayout;
  middle->addWidget(fraPlotOptions);
  middle->addWidget(fraElevUnits);
  middle->addWidget(fraScale);
  middle->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(fraProjZone);
  right->addWidget(fraProjUnits);
  right->addStretch();
  right->addWidget(cmdOkay);
  right->addWidget(cmdCancel);
  grid->addLayout(left, 0, 0);
  grid->addLayout(middle, 0, 1);
  grid->addLayout(right, 0, 2);

  connect(cmdOkay, &QPushButton::clicked, this, &frmOutputOptions::cmdOkay_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmOutputOptions::cmdCancel_Click);
  // toggled also fires when code changes the box, not just on a user's click, so the scale frame
  // follows the loading steps too.
  connect(chkMicrostation, &QCheckBox::toggled, this, &frmOutputOptions::chkMicrostation_Click);

  // Must come after all controls exist and before the size is fixed. It hides the scale frame, but
  // the retained size set above still counts in sizeHint(), so the fixed dialog has room when the
  // frame appears later.
  DesignState();
  setFixedSize(sizeHint());
}

// The controls as a fresh dialog has them, before the stored options load.
void frmOutputOptions::DesignState() {
  // Form_Load starts from here as well, so a step that fails there leaves these initial values and
  // not those of the previous use.
  Tag.clear();
  optAllSta->setChecked(true);
  for (QCheckBox* b : {chkHoriz, chkVert, chkDB, chkStreetAtlas, chkMicrostation, chkNRMarks, chkLandmarks})
    b->setChecked(false);
  optElM->setChecked(true);
  optMeters->setChecked(true);
  // The list is emptied because each Form_Load adds the scales again.
  cboScale->clear();
  cboScale->setEditText(QString());
  cboProjZone->clear();
  cboProjZone->setEditText(QString());
  // Set explicitly, since toggled does not fire when the script box was already unticked, as in
  // the constructor.
  fraScale->setVisible(false);
}

// Loading: each step that fails (a stored value that does not convert, a zone
// file that cannot be read) leaves its controls as they are and the next step
// runs.
void frmOutputOptions::Form_Load() {
  DesignState();
  // Set whatever the steps below achieve, so that the next Instance() does not load again over the
  // user's changes.
  loaded_ = true;
  // 1. Position.
  ExportUi::RestorePosition(this, kSection);
  // 2. Stations.
  {
    bool ok = false;
    // The matching button is ticked instead of unticking the other, which would have no effect on
    // the checked button of a group.
    const bool all = ExportUi::StoredBool(Get("AllStations", "True"), ok);
    if (ok) (all ? optAllSta : optSelectedSta)->setChecked(true);
  }
  // 3. The file types (position 4 and anything after 6 are not read), and the
  // scale frame with the script box.
  {
    // Example: "101010" ticks the horizontal list, the database and Street Atlas, and leaves the
    // vertical list and the script off.
    const QString types = Get("FileTypes", "0000000");
    SetFromDigit(chkHoriz, types, 1);
    SetFromDigit(chkVert, types, 2);
    SetFromDigit(chkDB, types, 3);
    SetFromDigit(chkStreetAtlas, types, 5);
    SetFromDigit(chkMicrostation, types, 6);
    fraScale->setVisible(chkMicrostation->isChecked());
  }
  // 4. The scales offered.
  ExportUi::AddItemsKeepingText(cboScale, {"1000", "1320", "2000", "2640", "5280"});
  // 5. Plot options and the scale.
  if (SetBox(chkNRMarks, "PlotNRMks") && SetBox(chkLandmarks, "PlotLandMks"))
    cboScale->setEditText(Get("Scale", kDefaultScale));
  // 6. Units, in this order.
  SetOption(optFeet, "Feet", "False") && SetOption(optMeters, "Meters", "True") &&
      SetOption(optElFeet, "ElevFeet", "False") && SetOption(optElM, "ElevM", "True") &&
      SetOption(optUTM, "UTM", "False");
  // 7. The zone: its text, the list of the zone file's zones, its text again.
  const QString zone = Get("Zone", kDefaultZone);
  // Set before the file is read, so the stored zone stands even when there is no list to offer.
  cboProjZone->setEditText(zone);
  std::vector<std::string> lines;
  if (ExportUi::ZoneFileLines(lines)) {
    cboProjZone->clear();
    for (const std::string& l : lines) cboProjZone->addItem(Cp1252::ToQString(Text::Left(l, kZoneListWidth)));
    // Clearing the list wipes the edit text, and the first item added to an empty combo box
    // becomes current and shows its own text. Without this line the first zone of the file would
    // replace the stored one.
    cboProjZone->setEditText(zone);
  }
}

// The All, SPCS Meters and elevation Meters buttons are not copied: they are the case left when
// the other flags of their group are false. Zone and scale go over as the text in the edit field,
// picked or typed, in code page 1252.
void frmOutputOptions::ReadInto(Export::Options& opt) const {
  opt.optSelectedSta = optSelectedSta->isChecked();
  opt.chkHoriz = chkHoriz->isChecked();
  opt.chkVert = chkVert->isChecked();
  opt.chkDB = chkDB->isChecked();
  opt.chkStreetAtlas = chkStreetAtlas->isChecked();
  opt.chkMicrostation = chkMicrostation->isChecked();
  opt.chkNRMarks = chkNRMarks->isChecked();
  opt.chkLandmarks = chkLandmarks->isChecked();
  opt.optElFeet = optElFeet->isChecked();
  opt.optFeet = optFeet->isChecked();
  opt.optUTM = optUTM->isChecked();
  opt.cboProjZone = Cp1252::FromQString(cboProjZone->currentText());
  opt.cboScale = Cp1252::FromQString(cboScale->currentText());
}

void frmOutputOptions::cmdOkay_Click() {
  ExportUi::SavePosition(this, kSection, false);
  Save("AllStations", TrueFalse(optAllSta->isChecked()));
  QString types(kFileTypePositions, '0');
  // The order must match the positions Form_Load reads: index 0 is position 1. The null entry
  // keeps position 4 at '0'. With only the horizontal list and the script ticked the text is
  // "100001".
  const QCheckBox* boxes[] = {chkHoriz, chkVert, chkDB, nullptr, chkStreetAtlas, chkMicrostation};
  for (int i = 0; i < kFileTypePositions; ++i)
    if (boxes[i] && boxes[i]->isChecked()) types[i] = '1';
  Save("FileTypes", types);
  Save("PlotNRMks", chkNRMarks->isChecked() ? "1" : "0");
  Save("PlotLandMks", chkLandmarks->isChecked() ? "1" : "0");
  Save("Scale", cboScale->currentText());
  Save("Feet", TrueFalse(optFeet->isChecked()));
  Save("Meters", TrueFalse(optMeters->isChecked()));
  Save("UTM", TrueFalse(optUTM->isChecked()));
  Save("Zone", cboProjZone->currentText());
  Save("ElevFeet", TrueFalse(optElFeet->isChecked()));
  Save("ElevM", TrueFalse(optElM->isChecked()));
  // Removes a "Canceled" left by an earlier use, which mnuExport_Click would otherwise take as the
  // answer to this one.
  Tag.clear();
  hide();
}

void frmOutputOptions::cmdCancel_Click() {
  hide();
  // mnuExport_Click compares this text to end the export. It stays until Okay, the close box or a
  // new load clears it.
  Tag = QStringLiteral("Canceled");
}

void frmOutputOptions::chkMicrostation_Click() { fraScale->setVisible(chkMicrostation->isChecked()); }

// QDialog itself would answer Esc with reject(), hiding the dialog without going through
// cmdCancel_Click and so without setting the tag. Accepting the event also keeps it from
// travelling on to a parent.
void frmOutputOptions::keyPressEvent(QKeyEvent* e) {
  // Enter and Esc belong to no button here.
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      e->accept();
      return;
    default:
      QDialog::keyPressEvent(e);
  }
}

// The close box: the position is saved and the dialog unloads, so that its
// next use loads the stored options again.
void frmOutputOptions::closeEvent(QCloseEvent* e) {
  Form_Unload();
  e->accept();
  hide();
}

// The object and its controls survive; clearing loaded_ is what makes the next Instance() reload.
// With the tag empty, closing does not count as cancelling: mnuExport_Click goes on with the
// options loaded again from the store.
void frmOutputOptions::Form_Unload() {
  ExportUi::SavePosition(this, kSection, true);
  Tag.clear();
  loaded_ = false;
}
