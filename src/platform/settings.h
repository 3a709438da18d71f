#pragma once
// The per-user settings store: (application "Kormanet", section, key) -> text.
// Section and key names compare without regard to case. Window placement is
// kept in twips.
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
// Save at unload: only in the normal state are Top (if >= 0 or !testNegative),
// Left (likewise), Height and Width saved; the state key is saved always.
void SavePlacement(QWidget* w, const QString& section, const QString& stateKey, bool testNegative = true);

// 0 normal, 1 minimised, 2 maximised.
int WindowState(const QWidget* w);
void SetWindowState(QWidget* w, int state);

}  // namespace Settings
