// The about box.
#include "app/ui/frm_about.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/app_path.h"
#include "platform/settings.h"
#include "platform/ui.h"

namespace {
const QString kContact = QStringLiteral("kormanet-support@example.org");
}

// Section and key under which StartSysInfo looks up the program to start.
const QString frmAbout::kSysInfoSection = QStringLiteral("Settings");
const QString frmAbout::kSysInfoKey = QStringLiteral("SysInfoProgram");

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAbout"));
  // A fixed dialog without minimise and maximise buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  picIcon = new QLabel(this);
  picIcon->setObjectName(QStringLiteral("picIcon"));
  lblTitle = new QLabel(this);
  lblTitle->setObjectName(QStringLiteral("lblTitle"));
  QFont big = lblTitle->font();
  // Scaled from the label's own font, so the title follows the desktop's size: 10 points become
  // 15.
  big.setPointSizeF(big.pointSizeF() * 1.5);
  big.setBold(true);
  lblTitle->setFont(big);
  lblVersion = new QLabel(this);
  lblVersion->setObjectName(QStringLiteral("lblVersion"));
  lblDescription = new QLabel(this);
  lblDescription->setObjectName(QStringLiteral("lblDescription"));
  lblDescription->setWordWrap(true);
  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
  cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
  // Without this the button would become the default while it has the focus, and Enter would start
  // the program instead of pressing OK.
  cmdSysInfo->setAutoDefault(false);

  auto* top = new QHBoxLayout;
  top->addWidget(picIcon, 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->addWidget(lblTitle);
  texts->addWidget(lblVersion);
  texts->addWidget(lblDescription);
  top->addLayout(texts, 1);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdSysInfo);
  buttons->addStretch();
  top->addLayout(buttons);
  setLayout(top);

  connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
  connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
  // Comes last because it fills the labels created above and sizes the dialog by the finished
  // layout.
  Form_Load();
}

// Builds the text with one carriage return after the contact address; Form_Load turns it into a
// line feed for the label, while other callers get it unchanged.
QString frmAbout::DescriptionText() {
  return QStringLiteral("This program is designed for extracting data from ORV VORNEX datasets.") +
         QStringLiteral("  Report trouble or suggestions for enhancements to:   ") + kContact + QChar('\r') +
         QStringLiteral("Please include information about your system, the ") +
         QStringLiteral("function you were performing when the problem occured, the date of the ORV data set ") +
         QStringLiteral("you were using and your email address or telephone number.");
}

void frmAbout::Form_Load() {
  setWindowTitle(QStringLiteral("About ") + Ui::kTitle);
  setWindowIcon(QApplication::windowIcon());
  picIcon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
  lblVersion->setText(QStringLiteral("Version ") + App::VersionText());
  lblTitle->setText(Ui::kTitle);
  // The carriage return of the text breaks the line on screen.
  QString shown = DescriptionText();
  shown.replace(QChar('\r'), QChar('\n'));
  lblDescription->setText(shown);
  // The size hint depends on the texts, so they are set first. The width is at least 480 and the
  // height is left as hinted: a hint of 420 x 180 gives 480 x 180.
  setFixedSize(sizeHint().expandedTo(QSize(480, 0)));
  // Uses the dialog's final size, so it must follow setFixedSize.
  if (QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());
}

void frmAbout::cmdOK_Click() { close(); }

void frmAbout::cmdSysInfo_Click() { StartSysInfo(); }

// KeyVal is overwritten in either case; when the result is false it is empty, so a caller cannot
// keep a default in it.
bool frmAbout::GetKeyValue(const QString& section, const QString& key, QString& KeyVal) {
  KeyVal = Settings::GetSetting(section, key);
  return !KeyVal.isEmpty();
}

void frmAbout::StartSysInfo() {
  // The program named by the setting is started directly (no shell reads the
  // text), in its own process, without waiting for it.
  QString program;
  // Each failure on the way, from an empty setting to a failed start, falls through to the one
  // message at the end.
  if (GetKeyValue(kSysInfoSection, kSysInfoKey, program)) {
    const QFileInfo fi(program);
    // The tests run from left to right, so a start is tried only for an existing, executable file.
    // The whole setting is taken as a path and the argument list is empty: a path followed by
    // options would name no file and end at the message.
    if (fi.isFile() && fi.isExecutable() && QProcess::startDetached(fi.absoluteFilePath(), {})) return;
  }
  Ui::MsgBox(QStringLiteral("System Information Is Unavailable At This Time"), Ui::Buttons::OK, Ui::Icon::None,
             Ui::kTitle);
}
