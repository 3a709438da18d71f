#include "app/check_load_files.h"

#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

#include "common/config.h"
#include "common/text.h"

namespace {
// What the last run of CheckLoadFiles saw of the ellipsoid keys.
bool g_sawA = false;
bool g_sawE2 = false;

// A path value of the configuration file, kept in its case: a relative path is
// taken from the program folder.
std::string ProgramRelative(const std::string& programFolder, const std::string& value) {
  if (!value.empty() && value.front() == '/') return value;
  return programFolder + "/" + value;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  auto st = std::filesystem::status(path, ec);
  return !ec && std::filesystem::exists(st) && !std::filesystem::is_directory(st);
}
}  // namespace

void CheckLoadFiles(const std::string& programFolder, std::string& ErrMsg) {
  const std::string& program = programFolder;
  Config::SupportPath = program + "/";
  // The values this reads start from nothing: there are no built-in ellipsoid values.
  Config::EllipsoidA = Config::EllipsoidE2 = Config::EllipsoidEp2 = 0.0;
  for (std::string* v : {&Config::IniCountry, &Config::IniState, &Config::IniGroup, &Config::IniAgency,
                         &Config::IniCOP, &Config::IniUnits, &Config::IniHemi1, &Config::IniHemi2})
    v->clear();
  Config::WebService.clear();
  Config::KmlIconHost = Config::kDefaultKmlIconHost;
  g_sawA = g_sawE2 = false;

  const std::string iniPath = program + "/Kormanet.ini";
  std::string text;
  if (!Exists(iniPath) || !Text::ReadFileBytes(iniPath, text)) {
    ErrMsg += "Kormanet.ini\r\n";
    return;
  }
  // Lines end at CR LF only (a lone LF or CR stays in its line); an empty file
  // is a file without keys.
  for (const std::string& line : Text::SplitCrLf(text)) {
    std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = Text::UCase(line.substr(0, eq + 1));
    const std::string raw = line.substr(eq + 1);
    const std::string value = Text::UCase(raw);
    if (key == "SUPPORT FILE PATH=") {
      // Empty: the support files stay in the program folder.
      Config::SupportPath = raw.empty() ? program + "/" : ProgramRelative(program, raw);
    } else if (key == "HELP FILE=") {
      if (!raw.empty()) Config::HelpFile = ProgramRelative(program, raw);
    } else if (key == "ELLIPSOID A=") {
      Config::EllipsoidA = Text::Val(value);
      g_sawA = true;
    } else if (key == "ELLIPSOID E2=") {
      Config::EllipsoidE2 = Text::Val(value);
      g_sawE2 = true;
    } else if (key == "COUNTRY=") {
      Config::IniCountry = value;
    } else if (key == "STATE=") {
      Config::IniState = value;
    } else if (key == "GROUP=") {
      Config::IniGroup = value;
    } else if (key == "AGENCY=") {
      Config::IniAgency = value;
    } else if (key == "COP=") {
      Config::IniCOP = value;
    } else if (key == "UNITS=") {
      Config::IniUnits = value;
    } else if (key == "HEMI1=") {
      Config::IniHemi1 = value;
    } else if (key == "HEMI2=") {
      Config::IniHemi2 = value;
    } else if (key == "WEB SERVICE=") {
      // An address keeps its case.
      Config::WebService = raw;
    } else if (key == "KML ICON HOST=") {
      // An address keeps its case; empty keeps the default.
      if (!Text::Trim(raw).empty()) Config::KmlIconHost = Text::Trim(raw);
    }
  }
  const double e2 = Config::EllipsoidE2;
  Config::EllipsoidEp2 = (e2 >= 0.0 && e2 < 1.0) ? e2 / (1.0 - e2) : 0.0;

  // The support folder and a name are joined with one separator, and a name is
  // matched without regard to case.
  for (const char* name : kSupportFiles)
    if (!Exists(Config::SupportFile(name))) ErrMsg += std::string(name) + "\r\n";
}

void CheckEllipsoid(std::string& ErrMsg) {
  const double a = Config::EllipsoidA, e2 = Config::EllipsoidE2;
  if (!g_sawA || !std::isfinite(a) || a <= 0.0) ErrMsg += "ELLIPSOID A= is missing or not greater than 0\r\n";
  if (!g_sawE2 || !std::isfinite(e2) || e2 < 0.0 || e2 >= 1.0)
    ErrMsg += "ELLIPSOID E2= is missing or not at least 0 and less than 1\r\n";
}
