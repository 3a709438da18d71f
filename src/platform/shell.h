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

// Whether the desktop has a program set up for a file of this kind: the
// default application of its MIME type by "xdg-mime query default <type>"
// (the tool run directly, no shell). No tool, a failed or slow query, or an
// empty answer means none. (QDesktopServices::openUrl says true as soon as
// xdg-open starts, whether or not anything can open the file.)
bool HasDefaultProgram(const QString& path);
// Tests: answer HasDefaultProgram instead of the desktop (nullptr: back to the
// desktop). While only the open hook is set, every file has a program.
void SetDefaultProgramHook(std::function<bool(const QString&)> hook);
}  // namespace Shell
