#pragma once
// The per-user settings store: (application "Kormanet", section, key) -> text.
// Section and key names compare without regard to case. Window placement is
// kept in twips.
#include <QPoint>
#include <QRect>
#include <QString>

class QWidget;

namespace Settings {

constexpr int kTwipsPerPixel = 15;

QString GetSetting(const QString& section, const QString& key, const QString& defaultValue = {});
void SaveSetting(const QString& section, const QString& key, const QString& value);

// Points the store at an ini-format file (tests: a temporary folder). Empty:
// the user's own store.
void SetStoreFile(const QString& path);

// Placement of a window by the program's convention.
struct PlacementDefaults {
  QString top = "0", left = "0", height = "4000", width = "4000";
};
// Restore at load: the state key first (when stateKey is not empty); only in the
// normal state are Top, Left, Height and Width applied (twips).
void RestorePlacement(QWidget* w, const QString& section, const QString& stateKey,
                      const PlacementDefaults& defaults);
// The place and size a window gets within an area (the screen's available
// area): the size cut to the area, the place moved so that the whole window
// lies inside it. RestorePlacement keeps every restored placement on the
// screen with it: one saved on a larger screen, or at another scale factor,
// must not put the window partly off this one.
QRect KeptInside(const QRect& wanted, const QRect& area);
// The available area of the screen that holds point (else the primary screen).
QRect AvailableArea(const QPoint& point);
// Centres a window in the available area of its screen (the main window's
// first run).
void CentreOnScreen(QWidget* w);
// Save at unload: only in the normal state are Top (if >= 0 or !testNegative),
// Left (likewise), Height and Width saved; the state key is saved always.
void SavePlacement(QWidget* w, const QString& section, const QString& stateKey, bool testNegative = true);

// 0 normal, 1 minimised, 2 maximised.
int WindowState(const QWidget* w);
void SetWindowState(QWidget* w, int state);

}  // namespace Settings
