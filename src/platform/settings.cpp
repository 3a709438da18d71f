/*
 * Keeps text settings in an ini file and uses them to save and restore window placement.
 * GetSetting and SaveSetting both go through Resolve(), which escapes the section and key and
 * finds the spelling already stored, so reads and writes meet at the same entry. The QSettings
 * object is opened on first use and shared until SetStoreFile() drops it. Placement travels as
 * twips in text and is fitted to a screen before it is applied.
 */
#include "platform/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <memory>

#include "common/text.h"

namespace Settings {
namespace {
QString g_storeFile;
std::unique_ptr<QSettings> g_store;

QString DefaultStoreFile() {
  QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (base.isEmpty()) base = QDir::homePath() + "/.config";
  return base + "/Kormanet/settings.ini";
}

// The reference is good only until SetStoreFile() resets the store, so callers fetch it anew for
// each operation.
QSettings& Store() {
  if (!g_store) {
    QString file = g_storeFile.isEmpty() ? DefaultStoreFile() : g_storeFile;
    QDir().mkpath(QFileInfo(file).absolutePath());
    g_store = std::make_unique<QSettings>(file, QSettings::IniFormat);
  }
  return *g_store;
}

// The stored spelling of a name that equals want without regard to case, or want
// itself when none is stored yet (the first spelling written is kept).
QString Spelling(const QStringList& present, const QString& want) {
  for (const QString& p : present)
    if (p.compare(want, Qt::CaseInsensitive) == 0) return p;
  return want;
}

// QSettings reads "/" and "\" in a name as a group separator; they are kept
// inside one name by writing them (and "%") as %XX.
QString Escape(const QString& name) {
  QString r = name;
  // The percent sign must be replaced first, or the signs added for the slashes would be escaped
  // again. "a/b" becomes "a%2Fb", while a literal "a%2Fb" becomes "a%252Fb", so the two stay
  // distinct.
  r.replace('%', "%25").replace('/', "%2F").replace('\\', "%5C");
  return r;
}

// Group and key names as stored.
void Resolve(QSettings& s, const QString& section, const QString& key, QString& group, QString& name) {
  group = Spelling(s.childGroups(), Escape(section));
  // childKeys() lists the keys of the current group only, so the group is entered before the key
  // is looked up and left again for the caller.
  s.beginGroup(group);
  name = Spelling(s.childKeys(), Escape(key));
  s.endGroup();
}

double Number(const QString& text, const QString& fallback) {
  std::string t = text.toStdString();
  if (Text::IsNumeric(t)) return Text::Val(t);
  return Text::Val(fallback.toStdString());
}

QString Twips(int pixels) { return QString::number(static_cast<long long>(pixels) * kTwipsPerPixel); }
// Rounds to the nearest pixel: 4000 twips / 15 = 266.67 gives 267. Saving that writes 4005, which
// reads back as 267, so repeated saves do not drift.
int Pixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }
}  // namespace

QString GetSetting(const QString& section, const QString& key, const QString& defaultValue) {
  QSettings& s = Store();
  QString group, name;
  Resolve(s, section, key, group, name);
  s.beginGroup(group);
  QVariant v = s.value(name);
  s.endGroup();
  // Only a missing entry gives the default; a stored empty text is returned as empty.
  if (!v.isValid()) return defaultValue;
  return v.toString();
}

void SaveSetting(const QString& section, const QString& key, const QString& value) {
  QSettings& s = Store();
  QString group, name;
  Resolve(s, section, key, group, name);
  s.beginGroup(group);
  s.setValue(name, value);
  s.endGroup();
  s.sync();
}

void SetStoreFile(const QString& path) {
  // Pending changes go to the old file before the object is dropped; the next Store() call opens
  // the new path.
  if (g_store) g_store->sync();
  g_store.reset();
  g_storeFile = path;
}

int WindowState(const QWidget* w) {
  if (w->isMinimized()) return 1;
  // Full screen counts as 2, so such a window comes back maximised. Minimised is tested first and
  // wins when both flags are set.
  if (w->isMaximized() || w->isFullScreen()) return 2;
  return 0;
}

void SetWindowState(QWidget* w, int state) {
  Qt::WindowStates st = w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
  if (state == 1) st |= Qt::WindowMinimized;
  else if (state == 2) st |= Qt::WindowMaximized;
  w->setWindowState(st);
}

void RestorePlacement(QWidget* w, const QString& section, const QString& stateKey,
                      const PlacementDefaults& d) {
  if (!stateKey.isEmpty()) {
    int state = static_cast<int>(Number(GetSetting(section, stateKey, "0"), "0"));
    SetWindowState(w, state == 1 || state == 2 ? state : 0);
    // A minimised or maximised window keeps the geometry it has; the stored numbers are not read.
    if (WindowState(w) != 0) return;
  }
  double top = Number(GetSetting(section, "Top", d.top), d.top);
  double left = Number(GetSetting(section, "Left", d.left), d.left);
  double height = Number(GetSetting(section, "Height", d.height), d.height);
  double width = Number(GetSetting(section, "Width", d.width), d.width);
  const QRect wanted(Pixels(left), Pixels(top), std::max(1, Pixels(width)), std::max(1, Pixels(height)));
  // The centre of the saved rectangle decides which screen it belongs to, so a window slightly
  // over an edge stays on the screen holding its middle.
  const QRect kept = KeptInside(wanted, AvailableArea(wanted.center()));
  w->move(kept.topLeft());
  w->resize(kept.size());
}

QRect KeptInside(const QRect& wanted, const QRect& area) {
  if (area.isEmpty()) return wanted;
  const QSize size = wanted.size().boundedTo(area.size());
  // The size was cut to the area first, so the upper bound cannot fall below the lower one. In an
  // area 1920 wide starting at 0, a window 400 wide wanted at 1800 moves to 1520.
  const int x = std::clamp(wanted.x(), area.left(), area.left() + area.width() - size.width());
  const int y = std::clamp(wanted.y(), area.top(), area.top() + area.height() - size.height());
  return QRect(QPoint(x, y), size);
}

QRect AvailableArea(const QPoint& point) {
  QScreen* s = QGuiApplication::screenAt(point);
  if (!s) s = QGuiApplication::primaryScreen();
  return s ? s->availableGeometry() : QRect();
}

void CentreOnScreen(QWidget* w) {
  const QRect area = AvailableArea(w->geometry().center());
  if (area.isEmpty()) return;
  QRect r(QPoint(0, 0), w->size());
  r.moveCenter(area.center());
  // Only the position is taken: a window larger than the area keeps its size and starts at the
  // area's top left corner.
  w->move(KeptInside(r, area).topLeft());
}

void SavePlacement(QWidget* w, const QString& section, const QString& stateKey, bool testNegative) {
  if (WindowState(w) == 0) {
    // x() and y() include the window frame as move() does, and width() and height() leave it out
    // as resize() does, so a restore matches.
    int top = w->y(), left = w->x();
    if (top >= 0 || !testNegative) SaveSetting(section, "Top", Twips(top));
    if (left >= 0 || !testNegative) SaveSetting(section, "Left", Twips(left));
    SaveSetting(section, "Height", Twips(w->height()));
    SaveSetting(section, "Width", Twips(w->width()));
  }
  if (!stateKey.isEmpty()) SaveSetting(section, stateKey, QString::number(WindowState(w)));
}

}  // namespace Settings
