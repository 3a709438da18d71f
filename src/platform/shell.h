#pragma once
// The desktop shell: open a document or page in its associated program.
#include <QString>
#include <QUrl>
#include <functional>

namespace Shell {
// Opens a local file in the program the desktop associates with it; false when
// the desktop could not open it.
bool OpenDocument(const QString& path);
// Opens a URL (a web page, a local file URL).
bool OpenUrl(const QUrl& url);
// Tests: receive the URLs instead of the desktop (nullptr: back to the desktop).
void SetOpenHook(std::function<bool(const QUrl&)> hook);
}  // namespace Shell
