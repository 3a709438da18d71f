// The test web service's lists of the project, radius, CORS and towns updates:
// generated, deterministic pages in the shapes the program reads, with the
// lines around them that it must leave alone.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>

#include "web/test_web_service.h"

namespace testsupport {

namespace {

// The same text gives the same number throughout a run, and the generated lists rest on that. The
// standard promises nothing beyond one execution or across libraries, so a test takes its expected
// PIDs from these functions instead of writing them down.
std::uint64_t Seed(const std::string& s) { return std::hash<std::string>{}(s); }

// Callers pass h and then h / 26 for two letters, like two base-26 digits: h = 30 gives 'E', then
// 30 / 26 = 1 gives 'B'.
char Letter(std::uint64_t h) { return static_cast<char>('A' + h % 26); }

// Four figures for any n from 0 up, so two letters and Digits make a six-character PID and the
// columns after it hold: 12 gives "0012", 10001 wraps to "0001".
std::string Digits(int n) {
  char d[8];
  std::snprintf(d, sizeof d, "%04d", n % 10000);
  return d;
}

// The elements are single chars, so sizeof is the number of choices. The repeated '.' makes "no
// order" come up more often.
const char kHOrders[] = {'1', '2', '3', 'B', 'A', '.', '.'};
const char kVOrders[] = {'1', '2', '3', '.', '.'};

webdata::Station MakeStation(const std::string& pid) {
  const std::uint64_t k = Seed(pid);
  // Dividing by 7, the size of the first table, drops what the first choice used, so the two
  // orders vary independently: k = 23 gives '3' (23 % 7 = 2) and '.' (23 / 7 = 3).
  return {pid, kHOrders[k % sizeof kHOrders], kVOrders[(k / 7) % sizeof kVOrders], "STATION " + pid};
}

// Degrees of a position text: hemisphere letter, packed DDMMSS or DDDMMSS;
// fallback when it does not read.
double Degrees(const std::string& text, double fallback) {
  if (text.size() < 6) return fallback;
  const std::string figures = text.substr(1);
  const std::size_t point = figures.find('.');
  const std::size_t whole = point == std::string::npos ? figures.size() : point;
  // Four figures are minutes and seconds, so a fifth is needed to leave any for the degrees.
  if (whole < 5) return fallback;
  int d = 0, m = 0;
  double s = 0;
  const char* p = figures.data();
  // Split from the right, so two and three degree figures both work: "N392412" has six whole
  // figures and reads as 39, 24, 12, about 39.4033. The seconds run on through a decimal fraction.
  if (std::from_chars(p, p + whole - 4, d).ec != std::errc() || std::from_chars(p + whole - 4, p + whole - 2, m).ec != std::errc() ||
      std::from_chars(p + whole - 2, p + figures.size(), s).ec != std::errc())
    return fallback;
  return d + m / 60.0 + s / 3600.0;
}

// "DD MM SS.S" with the given number of degree figures.
std::string Dms(double degrees, int figures) {
  // Rounded once, before the split, so a carry goes through all the parts and no "60.0" appears:
  // 39.99999 becomes 1440000 tenths, "40 00 00.0".
  const long tenths = std::lround(degrees * 36000.0);
  char t[32];
  std::snprintf(t, sizeof t, "%0*ld %02ld %02ld.%ld", figures, tenths / 36000, (tenths / 600) % 60, (tenths / 10) % 60,
                tenths % 10);
  return t;
}

std::string Page(const std::string& title, const std::string& body) {
  return "<HTML><HEAD><TITLE>" + title + "</TITLE></HEAD><BODY><PRE>\r\n" + body + "</PRE></BODY></HTML>\r\n";
}

}  // namespace

std::optional<WebReply> ListRoute(const WebRequest& r, const WebDataOptions& o) {
  if (r.path == "/cgi-bin/get_mark_list.prl" && r.Value("1") == "PROJECT")
    return WebReply::Page(webdata::ProjectListReply(r.Value("2"), webdata::ProjectStations(r.Value("2"), 30), o.crlf));
  if (r.path == "/cgi-bin/get_mark_list.prl" && r.Value("1") == "RADIUS") {
    // Kept in a variable because from_chars works on pointers into it. Text that does not read
    // leaves radius at 0, which gives a page without stations.
    const std::string miles = r.Value("4");
    double radius = 0;
    std::from_chars(miles.data(), miles.data() + miles.size(), radius);
    return WebReply::Page(webdata::RadiusListReply(r.Value("2"), r.Value("3"),
                                                   webdata::RadiusStations(r.Value("2"), r.Value("3"), radius)));
  }
  if (r.path == "/CORS-Proxy/get_cities/corspid") {
    // One row in lower case, and one with blanks before it, which is no row.
    std::string page = webdata::CorsTable(webdata::CorsStationPids(r.Value("st")));
    // The heading row opens with "<TR><TH>", so this finds the first PID row. Its PID goes to
    // lower case along with the tags.
    const std::size_t first = page.find("<TR><TD>"), end = page.find("\r\n", first);
    for (std::size_t i = first; i < end; ++i) page[i] = static_cast<char>(std::tolower(page[i]));
    // A replacement of length 0 inserts. The search is for upper case, so it needs a second row
    // besides the one lowered above; the default count of CorsStationPids gives eight.
    return WebReply::Page(page.replace(page.rfind("<TR><TD>"), 0, "  "));
  }
  if (r.path == "/CORS-Proxy/get_cities/stcity") return WebReply::Page(webdata::TownTable(webdata::StateTowns(r.Value("ST"))));
  return std::nullopt;
}

namespace webdata {

std::vector<Station> ProjectStations(const std::string& project, int count) {
  // The prefix keeps the seed apart from those of the other lists when the texts are equal.
  const std::uint64_t h = Seed("PROJECT/" + project);
  const std::string letters = {Letter(h), Letter(h / 26)};
  std::vector<Station> stations;
  for (int i = 1; i <= count; ++i) stations.push_back(MakeStation(letters + Digits(5000 + i)));
  return stations;
}

std::string ProjectRow(const Station& s, int seq, char flag) {
  std::string row = " " + Digits(seq) + " " + s.pid + " " + s.hOrder + " " + s.vOrder + " ";
  // Sizes are one less than the next column: 28 characters put the "|" in column 29 and the flag
  // in 30, and 51 below put the designation in 52.
  row.resize(28, ' ');
  row += std::string("|") + flag + "| 39 24 12 077 24 45";
  row.resize(51, ' ');
  return row + s.designation;
}

std::string ProjectListReply(const std::string& project, const std::vector<Station>& stations, bool crlf) {
  std::string t = " Project " + project + ", " + std::to_string(stations.size()) + " stations\r\n\r\n";
  t += "  SEQ PID    H V              F  POSITION           DESIGNATION\r\n";
  t += " --------------------------------------------------------------------------------\r\n";
  int seq = 0;
  for (const Station& s : stations) t += ProjectRow(s, ++seq) + "\r\n";
  t += " --------------------------------------------------------------------------------\r\n";
  // Holds "|N" too, but in columns 2-3, so a reader has to look at the column and not just for the
  // text.
  t += " |N: the mark is in the project's network\r\n";
  return LineEnds(Page("Project " + project, t), crlf);
}

std::vector<RadiusStation> RadiusStations(const std::string& lat, const std::string& lon, double radius) {
  std::vector<RadiusStation> stations;
  // Written as a negation so that a NaN is turned away as well.
  if (!(radius > 0)) return stations;
  // A radius of 5 gives 15 stations, 20 and more give 60, and 0.1 rounds to none.
  const int count = std::min(60, static_cast<int>(std::lround(radius * 3)));
  const std::uint64_t h = Seed("RADIUS/" + lat + "/" + lon);
  for (int i = 1; i <= count; ++i) {
    // The figures of i alone keep the PIDs distinct, whatever the letters.
    const std::string letters = {i % 3 == 0 ? 'P' : Letter(h), Letter(h / 26 + static_cast<std::uint64_t>(i % 3))};
    RadiusStation r;
    r.station = MakeStation(letters + Digits(i));
    // At most 0.999 of the radius, so a station never lies outside it.
    r.miles = radius * static_cast<double>(Seed(r.station.pid) % 1000) / 1000.0;
    stations.push_back(r);
  }
  // Stable, so stations at equal distances keep the order they were generated in.
  std::stable_sort(stations.begin(), stations.end(),
                   [](const RadiusStation& a, const RadiusStation& b) { return a.miles < b.miles; });
  return stations;
}

std::string RadiusRow(const RadiusStation& s) {
  char miles[16];
  // The cap keeps the distance four characters wide; "100.0" would push the PID out of columns
  // 7-12.
  std::snprintf(miles, sizeof miles, "%4.1f", std::min(s.miles, 99.9));
  std::string row = std::string("|") + miles + "|" + s.station.pid + " " + s.station.hOrder + " " + s.station.vOrder;
  row.resize(51, ' ');
  return row + s.station.designation;
}

std::string RadiusListReply(const std::string& lat, const std::string& lon, const std::vector<RadiusStation>& stations) {
  const double north = Degrees(lat, 39.4), west = Degrees(lon, 77.4);
  std::string t = " Stations within the radius of " + lat + " " + lon + "\r\n\r\n";
  t += "|....|PID    H V  LATITUDE     LONGITUDE        DESIGNATION\r\n";
  t += "|----|------|-|-|------------|-------------|------------------------------\r\n";
  for (const RadiusStation& s : stations) {
    // Each at its distance, in a direction of its own.
    const double bearing = static_cast<double>(Seed(s.station.pid) % 360) * M_PI / 180.0;
    const double n = north + s.miles * std::cos(bearing) / 69.0;
    // A degree of longitude shrinks with the cosine of the latitude, to about 53 miles at 39.4 N.
    // West counts as positive here.
    const double w = west + s.miles * std::sin(bearing) / (69.0 * std::cos(north * M_PI / 180.0));
    std::string position = Dms(n, 2) + "  " + Dms(w, 3);
    position.resize(28, ' ');
    // Overwrites blanks in columns 18-45 with exactly as many characters, so the designation stays
    // in column 52.
    t += RadiusRow(s).replace(17, 28, position) + "\r\n";
  }
  t += "|----|------|-|-|------------|-------------|------------------------------\r\n";
  t += " " + std::to_string(stations.size()) + " stations\r\n";
  return Page("Radius search", t);
}

std::vector<std::string> CorsStationPids(const std::string& state, int count) {
  const std::uint64_t h = Seed("CORS/" + state);
  const std::string letters = {Letter(h), Letter(h / 26)};
  std::vector<std::string> pids;
  for (int i = 1; i <= count; ++i) pids.push_back(letters + Digits(8000 + i));
  return pids;
}

std::string CorsTable(const std::vector<std::string>& pids) {
  std::string t = "<HTML><HEAD><TITLE>CORS</TITLE></HEAD><BODY>\r\n<TABLE>\r\n<TR><TH>PID</TH></TR>\r\n";
  for (const std::string& pid : pids) t += "<TR><TD>" + pid + "</TD></TR>\r\n";
  return t + "</TABLE>\r\n</BODY></HTML>\r\n";
}

std::vector<Town> StateTowns(const std::string& state) {
  static const char* const kNames[] = {"Frederick",  "Middletown", "Thurmont",   "Emmitsburg",
                                       "Brunswick",  "Walkersville", "New Market", "Myersville",
                                       "Woodsboro",  "Mount Airy", "Point of Rocks",
                                       "Braddock Heights and Jefferson Area"};  // 35 characters
  std::vector<Town> towns;
  for (const char* name : kNames) {
    const std::uint64_t h = Seed("TOWN/" + state + "/" + name);
    // Over the area of the generated datasheets, 37 to 40 N, 75 to 79 W.
    const long latS = 37 * 3600 + static_cast<long>(h % (3 * 3600));
    // 10800 is the number of latitude seconds to choose from; dividing by it makes the longitude
    // independent of the latitude.
    const long lonS = 75 * 3600 + static_cast<long>((h / 10800) % (4 * 3600));
    char lat[16], lon[16];
    std::snprintf(lat, sizeof lat, "N%02ld%02ld%02ld", latS / 3600, latS / 60 % 60, latS % 60);
    std::snprintf(lon, sizeof lon, "W%03ld%02ld%02ld", lonS / 3600, lonS / 60 % 60, lonS % 60);
    towns.push_back({name, lat, lon});
  }
  // Fixed values, free of the hash, which a test can name outright.
  if (state == "MD") towns[0] = {"Frederick", "N392452", "W0772438"};
  return towns;
}

std::string TownTable(const std::vector<Town>& towns) {
  std::string t = "<html><head><title>Towns</title></head><body>\r\n<table>\r\n";
  t += "<TR><TH>NAME</TH><TH>LATITUDE</TH><TH>LONGITUDE</TH></TR>\r\n";
  // Counts rows from 1, so of the twelve StateTowns the 4th, 8th and 12th are indented, the last
  // being the 35-character name.
  int i = 0;
  for (const Town& town : towns)
    t += std::string(++i % 4 == 0 ? "   " : "") + "<TR><TD>" + town.name + "</TD><TD>" + town.lat + "</TD><TD>" + town.lon +
         "</TD></TR>\r\n";
  return t + "</table>\r\n</body></html>\r\n";
}

}  // namespace webdata

}  // namespace testsupport
