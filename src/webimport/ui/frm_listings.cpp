/*
 * Shows a multi-selection list that a caller fills, runs modally and reads back. Ok only hides the
 * window, so items and selection survive for reading. Esc and the close box both pass through
 * closeEvent, which stores the position, empties the list and clears loaded_; the next Instance()
 * call then runs Form_Load again on the same object.
 */
#include "webimport/ui/frm_listings.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include "app/ui/frm_main.h"
#include "platform/cp1252.h"
#include "platform/settings.h"
#include "webimport/ui/courier_font.h"
#include "webimport/ui/picker_position.h"

namespace {
QPointer<frmListings> g_instance;
const QString kSection = QStringLiteral("frmListings");
const QString kDesignCaption = QStringLiteral("Listings");
constexpr int kTw = Settings::kTwipsPerPixel;
}  // namespace

frmListings* frmListings::Instance() {
  if (!g_instance) g_instance = new frmListings();
  if (!g_instance->loaded_) g_instance->Form_Load();
  return g_instance;
}

frmListings::frmListings(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName("frmListings");
  setWindowTitle(kDesignCaption);
  resize(4752 / kTw, 4000 / kTw);

  lstChoices = new QListWidget(this);
  lstChoices->setObjectName("lstChoices");
  const QFont mono = WebImportUi::CourierNew(9);
  lstChoices->setFont(mono);
  lstChoices->setSelectionMode(QAbstractItemView::ExtendedSelection);

  cmdOkay = new QPushButton(tr("Ok"), this);
  cmdOkay->setObjectName("cmdOkay");
  // With no default button in the dialog, Enter in the list does not press Ok.
  cmdOkay->setAutoDefault(false);
  cmdOkay->resize(width(), 375 / kTw);
  connect(cmdOkay, &QPushButton::clicked, this, &frmListings::cmdOkay_Click);

  if (frmMain* m = frmMain::Instance()) setWindowIcon(m->windowIcon());
  // Needs both child widgets, so it comes last. A hidden window gets its resize event only when it
  // is about to be shown.
  Form_Resize();
}

void frmListings::Form_Load() {
  loaded_ = true;
  PickerPosition::Restore(this, kSection, 0, 0);
}

void frmListings::AddItem(const std::string& item) { lstChoices->addItem(Cp1252::ToQString(item)); }

int frmListings::ListCount() const { return lstChoices->count(); }

// Walking the rows gives list order, whatever order the user clicked in.
std::vector<std::string> frmListings::SelectedItems() const {
  std::vector<std::string> items;
  for (int i = 0; i < lstChoices->count(); ++i)
    if (lstChoices->item(i)->isSelected()) items.push_back(Cp1252::FromQString(lstChoices->item(i)->text()));
  return items;
}

void frmListings::SetStationPickerLayout() {
  Settings::SetWindowState(this, 0);
  QScreen* s = QGuiApplication::primaryScreen();
  const int screenTw = (s ? s->geometry().width() : 1024) * kTw;
  resize(4752 / kTw, 480);
  // Only the horizontal position changes; y() keeps the top that is already set.
  move(((screenTw - 4752) / 2) / kTw, y());
  const int innerW = width(), innerHTw = height() * kTw;
  lstChoices->setGeometry(0, 0, innerW, (innerHTw - 350) / kTw);
  cmdOkay->setGeometry(0, lstChoices->height() + 20 / kTw, innerW, cmdOkay->height());
  setWindowTitle(QStringLiteral("Select Station(s) to import:"));
}

void frmListings::cmdOkay_Click() {
  Tag = QStringLiteral("Okay");
  hide();
}

// Goes through closeEvent, since a plain reject would hide the picker with its items in place and
// the caller would take them as chosen.
void frmListings::reject() { close(); }

void frmListings::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  Form_Resize();
}

// The list fills the window above the button, which takes the full width.
void frmListings::Form_Resize() {
  const int innerHTw = height() * kTw;
  const int buttonHTw = cmdOkay->height() * kTw;
  // The 40 twips are a gap of 20 above the button and 20 below it: 4000 inside with a button of
  // 375 leaves 3585 for the list and puts the button at 3605. The floor of 0 keeps a very low
  // window from giving a negative height.
  const int listHTw = std::max(0, innerHTw - buttonHTw - 40);
  lstChoices->setGeometry(0, 0, width(), listHTw / kTw);
  cmdOkay->setGeometry(0, (listHTw + 20) / kTw, width(), cmdOkay->height());
}

void frmListings::closeEvent(QCloseEvent* e) {
  PickerPosition::Save(this, kSection);
  lstChoices->clear();
  Tag.clear();
  setWindowTitle(kDesignCaption);
  loaded_ = false;
  e->accept();
  // The base version hides the window and ends the modal run; this class's own reject() would call
  // close() again.
  QDialog::reject();
}
