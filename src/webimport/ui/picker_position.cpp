/*
 * Keeps a picker window's position between openings, converting between pixels on the screen and
 * twips in the settings store. Save and Restore share the keys Top and Left of a section, so one
 * reads what the other wrote. CentredLeft gives pixels, which must be multiplied by the twips
 * factor before they can serve as Restore's default.
 */
#include "webimport/ui/picker_position.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "common/text.h"
#include "platform/cp1252.h"
#include "platform/settings.h"

namespace PickerPosition {

namespace {
constexpr int kTw = Settings::kTwipsPerPixel;

int StoredTwips(const QString& section, const QString& key, int fallback) {
  const QString v = Settings::GetSetting(section, key, QString());
  if (v.trimmed().isEmpty()) return fallback;
  return static_cast<int>(Text::Val(Cp1252::FromQString(v)));
}

QRect ScreenOf(const QWidget* w) {
  QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  return s ? s->geometry() : QRect(0, 0, 1024, 768);
}
}  // namespace

void Restore(QWidget* w, const QString& section, int defaultTopTwips, int defaultLeftTwips) {
  const int top = StoredTwips(section, "Top", defaultTopTwips);
  const int left = StoredTwips(section, "Left", defaultLeftTwips);
  w->move(left / kTw, top / kTw);
}

void Save(const QWidget* w, const QString& section) {
  if (Settings::WindowState(w) != 0) return;
  if (w->y() >= 0) Settings::SaveSetting(section, "Top", QString::number(w->y() * kTw));
  if (w->x() >= 0) Settings::SaveSetting(section, "Left", QString::number(w->x() * kTw));
}

int CentredLeft(const QWidget* w) {
  const QRect screen = ScreenOf(w);
  // A frame 400 wide on a screen 1920 wide that starts at x = 1920 gives 1920 + 760 = 2680.
  return screen.x() + (screen.width() - w->frameGeometry().width()) / 2;
}

}  // namespace PickerPosition
