#pragma once
// The fixed-pitch font of the web-import dialogs' entry boxes and lists:
// Courier New, or the desktop's fixed-pitch stand-in where it is missing.
#include <QFont>

namespace WebImportUi {
// points 0: the desktop's default size.
inline QFont CourierNew(double points = 0) {
  QFont f(QStringLiteral("Courier New"));
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  if (points > 0) f.setPointSizeF(points);
  return f;
}
}  // namespace WebImportUi
