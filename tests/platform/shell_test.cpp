// Whether the desktop has a program for a file: the real xdg-mime answer in a
// desktop of the test's own (XDG folders in a temporary folder), no tool, and
// the test hooks.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QTemporaryDir>

#include <tuple>
#include <vector>

#include "gui/scripted_ui.h"
#include "platform/shell.h"

namespace {

// Environment variables set for the scope, then put back.
class Env {
 public:
  void Set(const char* name, const QByteArray& value) {
    saved_.emplace_back(name, qgetenv(name), qEnvironmentVariableIsSet(name));
    if (value.isNull()) qunsetenv(name);
    else qputenv(name, value);
  }
  ~Env() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (std::get<2>(*it)) qputenv(std::get<0>(*it), std::get<1>(*it));
      else qunsetenv(std::get<0>(*it));
    }
  }

 private:
  std::vector<std::tuple<const char*, QByteArray, bool>> saved_;
};

void WriteText(const QString& path, const QByteArray& text) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
}

TEST(Shell, ADefaultProgramIsWhatTheDesktopNames) {
  testsupport::GuiTestEnv gui;
  Shell::SetOpenHook({});  // the real desktop
  QTemporaryDir xdg;
  const QString config = xdg.filePath("config"), data = xdg.filePath("data");
  QDir().mkpath(config);
  QDir().mkpath(data + "/applications");
  Env env;
  env.Set("XDG_CONFIG_HOME", QFile::encodeName(config));
  env.Set("XDG_DATA_HOME", QFile::encodeName(data));
  env.Set("XDG_CONFIG_DIRS", QFile::encodeName(config));
  for (const char* de : {"XDG_CURRENT_DESKTOP", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "DESKTOP_SESSION"})
    env.Set(de, QByteArray());

  const QString kml = xdg.filePath("marks.kml");
  WriteText(kml, "<?xml version=\"1.0\"?><kml xmlns=\"http://www.opengis.net/kml/2.2\"/>");
  const QString type = QMimeDatabase().mimeTypeForFile(kml).name();
  EXPECT_EQ(type, "application/vnd.google-earth.kml+xml");
  EXPECT_FALSE(Shell::HasDefaultProgram(kml));  // nothing set up

  WriteText(config + "/mimeapps.list", "[Default Applications]\n" + type.toUtf8() + "=earth.desktop\n");
  WriteText(data + "/applications/earth.desktop",
            "[Desktop Entry]\nType=Application\nName=Earth\nExec=true %f\nMimeType=" + type.toUtf8() + ";\n");
  EXPECT_TRUE(Shell::HasDefaultProgram(kml));

  env.Set("PATH", QFile::encodeName(xdg.filePath("no-tools-here")));
  EXPECT_FALSE(Shell::HasDefaultProgram(kml));  // no xdg-mime: no program
}

TEST(Shell, TheTestHooksAnswerForTheDesktop) {
  testsupport::GuiTestEnv gui;  // installs an open hook: every file has a program
  EXPECT_TRUE(Shell::HasDefaultProgram("/nowhere/x.kml"));
  QString asked;
  Shell::SetDefaultProgramHook([&](const QString& p) {
    asked = p;
    return false;
  });
  EXPECT_FALSE(Shell::HasDefaultProgram("/nowhere/x.kml"));
  EXPECT_EQ(asked, "/nowhere/x.kml");
  Shell::SetDefaultProgramHook({});
}

}  // namespace
