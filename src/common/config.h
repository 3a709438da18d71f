#pragma once
// Program-wide values read once at start from Kormanet.ini (the configuration
// file) and used by every subsystem. They keep their values for the whole run.
#include <string>

namespace Config {
// Folder of the support files, joined with a support file's name by SupportFile().
inline std::string SupportPath;
// Help page path.
inline std::string HelpFile;
// The ellipsoid: semi-major axis (metres), first and second eccentricity squared.
// No built-in values: 0 until the configuration file is read.
inline double EllipsoidA = 0.0;
inline double EllipsoidE2 = 0.0;
inline double EllipsoidEp2 = 0.0;
// Defaults for pickers and records.
inline std::string IniState, IniCountry, IniHemi1, IniHemi2;
inline std::string IniGroup, IniAgency, IniCOP, IniUnits;
// The agency web service's address (WEB SERVICE=), as written: scheme, host
// and optional port. Empty when the key is absent or empty.
inline std::string WebService;
// The host of the icon set that KML documents name for their symbols (KML ICON
// HOST=), scheme included; the default stands when the key is absent or empty.
inline const std::string kDefaultKmlIconHost = "http://maps.google.com";
inline std::string KmlIconHost = kDefaultKmlIconHost;

// The configuration file, the eight support files (in the order they are
// checked) and the help page: what the program folder holds of the program's
// own, and all that a per-user program folder is filled with.
inline constexpr const char* kIniFile = "Kormanet.ini";
inline constexpr const char* kSupportFiles[] = {"Contrib.dat", "Country.dat", "Groups.dat",
                                                "Monument_Category.dat", "Zones.txt", "Horizontal_Datum.dat",
                                                "Ellipsoid.dat", "Towns.txt"};
inline constexpr const char* kHelpPage = "Kormanet.html";

// Full path of a support file: SupportPath and name joined with one separator;
// the name is matched without regard to case against the files present.
std::string SupportFile(const std::string& name);
}  // namespace Config
