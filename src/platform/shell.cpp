/*
 * Hands files and URLs to the desktop and asks it whether a file's type has a default program.
 * Both requests look at their test hook first, and OpenDocument() reaches the open hook through
 * OpenUrl().
 */
#include "platform/shell.h"

#include <QDesktopServices>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

namespace Shell {
namespace {
std::function<bool(const QUrl&)> g_hook;
std::function<bool(const QString&)> g_defaultProgramHook;
// A desktop that does not answer within this time is taken to have no program.
constexpr int kQueryMilliseconds = 5000;
}

bool OpenUrl(const QUrl& url) {
  if (g_hook) return g_hook(url);
  return QDesktopServices::openUrl(url);
}

bool OpenDocument(const QString& path) { return OpenUrl(QUrl::fromLocalFile(path)); }

void SetOpenHook(std::function<bool(const QUrl&)> hook) { g_hook = std::move(hook); }

bool HasDefaultProgram(const QString& path) {
  if (g_defaultProgramHook) return g_defaultProgramHook(path);
  if (g_hook) return true;
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  if (tool.isEmpty()) return false;
  const QString type = QMimeDatabase().mimeTypeForFile(path).name();
  QProcess query;
  query.start(tool, {QStringLiteral("query"), QStringLiteral("default"), type});
  // Also false when the tool could not be started. After kill() the second wait lets the process
  // end before the local QProcess is destroyed.
  if (!query.waitForFinished(kQueryMilliseconds)) {
    query.kill();
    query.waitForFinished();
    return false;
  }
  // Success alone is not enough: the tool's output must also name something once white space is
  // trimmed.
  return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
         !QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed().isEmpty();
}

void SetDefaultProgramHook(std::function<bool(const QString&)> hook) { g_defaultProgramHook = std::move(hook); }
}  // namespace Shell
