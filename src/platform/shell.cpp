#include "platform/shell.h"

#include <QDesktopServices>

namespace Shell {
namespace {
std::function<bool(const QUrl&)> g_hook;
}

bool OpenUrl(const QUrl& url) {
  if (g_hook) return g_hook(url);
  return QDesktopServices::openUrl(url);
}

bool OpenDocument(const QString& path) { return OpenUrl(QUrl::fromLocalFile(path)); }

void SetOpenHook(std::function<bool(const QUrl&)> hook) { g_hook = std::move(hook); }
}  // namespace Shell
