/*
 * Lets the user choose marks from a sorted list in one reusable modal window. PickPids drives it:
 * it gets the instance, refills the list through AddItem, shows the window and then reads Tag and
 * the selection. The buttons only hide the window and set Tag, so the list survives until it has
 * been read. The close box instead empties the window and clears loaded_, which makes the next
 * Instance call restore the placement again. Layout is computed in twips and turned into pixels by
 * integer division.
 */
#include "app/ui/frm_select_points.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

#include "app/ui/frm_main.h"
#include "datasheet/mark_index.h"
#include "platform/cp1252.h"
#include "platform/settings.h"
#include "platform/ui.h"

namespace {
// A QPointer turns null when its widget is destroyed, so Instance then builds a new picker instead
// of using a dead one.
QPointer<frmSelectPoints> g_instance;

constexpr int kTw = Settings::kTwipsPerPixel;
const QString kSection = QStringLiteral("frmSelectPoints");
const QString kDesignCaption = QStringLiteral("Select Points to Print");
// The item's Windows-1252 bytes, kept so that the order is by unsigned bytes.
constexpr int kBytesRole = Qt::UserRole + 1;

}  // namespace

// Creating and loading are separate steps: after a close box the same object is still there but
// has to be loaded again.
frmSelectPoints* frmSelectPoints::Instance() {
  if (!g_instance) g_instance = new frmSelectPoints();
  if (!g_instance->loaded_) g_instance->Form_Load();
  return g_instance;
}

std::optional<std::vector<std::string>> frmSelectPoints::PickPids(const QString& caption,
                                                                  const std::vector<std::string>& items, bool one,
                                                                  std::vector<int>* rows) {
  frmSelectPoints* picker = Instance();
  picker->lstPoints->clear();
  picker->setWindowTitle(caption);
  for (const std::string& item : items) picker->AddItem(item);
  if (one) picker->cmdSelectAll->hide();
  // Set before showing, since Tag may still say "Okay" from the previous use.
  picker->Tag = QStringLiteral("Canceled");
  Ui::ShowModal(picker);
  picker = Instance();  // a close box leaves a fresh picker
  // Undoes the hiding above, because the next caller gets the same window.
  picker->cmdSelectAll->show();
  picker->hide();
  // Emptied before the test of Tag, so a cancelled call leaves no old positions with the caller.
  if (rows) rows->clear();
  // Okay with nothing selected passes this test and gives an empty vector, which callers can tell
  // from a cancel.
  if (picker->Tag != QStringLiteral("Okay")) return std::nullopt;
  std::vector<std::string> pids;
  for (int i = 0; i < picker->lstPoints->count(); ++i) {
    const QListWidgetItem* item = picker->lstPoints->item(i);
    if (!item->isSelected()) continue;
    // The PID is taken from the stored bytes, not from the displayed text, so no conversion comes
    // between.
    pids.push_back(modVornex::PidOfPickItem(item->data(kBytesRole).toByteArray().toStdString()));
    // This is the position in the sorted list, not in items: with items "B", "A", choosing "A"
    // gives 0.
    if (rows) rows->push_back(i);
  }
  return pids;
}

frmSelectPoints::frmSelectPoints(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
  setObjectName("frmSelectPoints");
  setWindowTitle(kDesignCaption);

  lblPoints = new QLabel(tr("Select Point:"), this);
  lblPoints->setObjectName("lblPoints");
  lblPoints->setAlignment(Qt::AlignCenter);
  QFont lf("MS Sans Serif");
  lf.setPointSize(12);
  lblPoints->setFont(lf);

  lstPoints = new QListWidget(this);
  lstPoints->setObjectName("lstPoints");
  QFont mono("Courier New");
  // The hint asks for another typewriter font where Courier New is missing, so that columns stay
  // aligned.
  mono.setStyleHint(QFont::TypeWriter);
  mono.setFixedPitch(true);
  mono.setPointSizeF(9.75);
  lstPoints->setFont(mono);
  lstPoints->setSelectionMode(QAbstractItemView::ExtendedSelection);

  cmdSelectAll = new QPushButton(tr("Select All"), this);
  cmdSelectAll->setObjectName("cmdSelectAll");
  cmdOkay = new QPushButton(tr("Okay"), this);
  cmdOkay->setObjectName("cmdOkay");
  cmdOkay->setToolTip(tr("View or print select points."));
  cmdCancel = new QPushButton(tr("Cancel"), this);
  cmdCancel->setObjectName("cmdCancel");
  cmdCancel->setToolTip(tr("Cancel viewing or printing."));
  for (QPushButton* b : {cmdSelectAll, cmdOkay, cmdCancel}) {
    b->resize(975 / kTw, 375 / kTw);
    b->setAutoDefault(false);
  }
  connect(cmdSelectAll, &QPushButton::clicked, this, &frmSelectPoints::cmdSelectAll_Click);
  connect(cmdOkay, &QPushButton::clicked, this, &frmSelectPoints::cmdOkay_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmSelectPoints::cmdCancel_Click);

  // Form_Resize never moves the list, so this top of 360 twips must equal its listTop.
  lstPoints->move(600 / kTw, 360 / kTw);
  lblPoints->setGeometry(0, 0, 1572 / kTw, 360 / kTw);
  if (frmMain* m = frmMain::Instance()) setWindowIcon(m->windowIcon());
  Form_Activate();
}

void frmSelectPoints::Form_Load() {
  loaded_ = true;
  Settings::PlacementDefaults d;
  d.top = "0";
  d.left = "0";
  d.height = "7605";
  d.width = "9720";
  Settings::RestorePlacement(this, kSection, QString(), d);
  Form_Activate();
  // Qt holds back the resize event of a hidden window until it is shown, so the layout is run here
  // directly.
  Form_Resize();
}

// The list takes the main window's colours.
void frmSelectPoints::Form_Activate() {
  frmMain* m = frmMain::Instance();
  if (!m) return;
  QPalette pal = lstPoints->palette();
  pal.setColor(QPalette::Base, Ui::WinColor(m->BackColor));
  pal.setColor(QPalette::Text, Ui::WinColor(m->ForeColor));
  lstPoints->setPalette(pal);
}

void frmSelectPoints::AddItem(const std::string& item) {
  // Sorted by unsigned bytes; an equal item goes after those already there.
  QByteArray bytes = QByteArray::fromStdString(item);
  // Binary search for the first item greater than the new one. Adding B to A, B, B moves lo from 0
  // to 2 and then 3, behind its equals.
  int lo = 0, hi = lstPoints->count();
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    QByteArray other = lstPoints->item(mid)->data(kBytesRole).toByteArray();
    // QByteArray compares as unsigned bytes.
    if (other <= bytes) lo = mid + 1;
    else hi = mid;
  }
  auto* it = new QListWidgetItem(Cp1252::ToQString(item));
  // The order cannot be had from the text: in Windows-1252 the euro sign (0x80) comes before é
  // (0xE9), in Unicode after it.
  it->setData(kBytesRole, bytes);
  lstPoints->insertItem(lo, it);
}

QStringList frmSelectPoints::SelectedItems() const {
  QStringList r;
  // Walks the rows because QListWidget::selectedItems promises no order.
  for (int i = 0; i < lstPoints->count(); ++i)
    if (lstPoints->item(i)->isSelected()) r << lstPoints->item(i)->text();
  return r;
}

QStringList frmSelectPoints::SelectedPids() const {
  QStringList r;
  for (const QString& s : SelectedItems()) r << Cp1252::ToQString(modVornex::PidOfPickItem(Cp1252::FromQString(s)));
  return r;
}

void frmSelectPoints::cmdSelectAll_Click() {
  // One selection change for the whole list: item by item takes seconds on a county's marks.
  lstPoints->selectAll();
}

void frmSelectPoints::cmdOkay_Click() {
  // Hidden rather than closed: closeEvent would clear the list before PickPids has read the
  // selection.
  hide();
  Tag = QStringLiteral("Okay");
}

// Also reached by the Escape key. The selection stays in the list, but PickPids ignores it because
// of Tag.
void frmSelectPoints::cmdCancel_Click() {
  hide();
  Tag = QStringLiteral("Canceled");
}

void frmSelectPoints::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    cmdCancel_Click();
    e->accept();
    return;
  }
  QWidget::keyPressEvent(e);
}

void frmSelectPoints::changeEvent(QEvent* e) {
  // The event also comes when the window loses activation; colours are taken again only on gaining
  // it, which picks up a change made in the main window.
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
  QWidget::changeEvent(e);
}

void frmSelectPoints::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Form_Resize();
}

// Layout in twips from the window's outer size.
void frmSelectPoints::Form_Resize() {
  const QRect outer = frameGeometry();
  const int W = outer.width() * kTw;
  const int H = outer.height() * kTw;
  int listW = lstPoints->width() * kTw;
  int listH = lstPoints->height() * kTw;
  const int listTop = 360;
  // A window too small for the margins keeps the list's former size, so the subtraction never
  // gives a negative one. An outer size of 9720 by 7605 gives a list of 8388 by 6117 and buttons
  // at 360 + 6117 + 240 = 6717.
  if (W > 1332) listW = W - 1332;
  int buttonTop = cmdOkay->y() * kTw;
  if (H > 1488) {
    listH = H - 1488;
    buttonTop = listTop + listH + 240;
  }
  lstPoints->resize(listW / kTw, listH / kTw);
  // 486 is about half of a button's 975 twips, so the buttons are centred on the quarters of the
  // width; 786 is likewise half of the label's 1572.
  cmdSelectAll->move((W / 4 - 486) / kTw, buttonTop / kTw);
  cmdOkay->move((W / 2 - 486) / kTw, buttonTop / kTw);
  cmdCancel->move((3 * W / 4 - 486) / kTw, buttonTop / kTw);
  lblPoints->move((W / 2 - 786) / kTw, lblPoints->y());
}

// The close box: placement saved, and the picker becomes a fresh one (empty list
// and tag, design caption) that is loaded again on its next use.
void frmSelectPoints::closeEvent(QCloseEvent* e) {
  // Saved first, while the window still has the geometry the user left.
  Settings::SavePlacement(this, kSection, QString(), true);
  lstPoints->clear();
  // With an empty Tag a PickPids call in progress returns nothing, as after Cancel.
  Tag.clear();
  setWindowTitle(kDesignCaption);
  cmdSelectAll->show();
  loaded_ = false;
  e->accept();
}
