#pragma once
// Top and Left of the web-import pickers in the settings store (twips, section
// named after the window). Only the position is kept: the pickers' sizes are
// set by their callers.
#include <QString>

class QWidget;

namespace PickerPosition {
// Moves w to the stored position; a key that is missing takes its default.
void Restore(QWidget* w, const QString& section, int defaultTopTwips, int defaultLeftTwips);
// On close: only in the normal window state, and each value only when it is
// not negative (the last non-negative value stays in the store).
void Save(const QWidget* w, const QString& section);
// The left edge, in pixels, that centres w across its screen.
int CentredLeft(const QWidget* w);
}  // namespace PickerPosition
