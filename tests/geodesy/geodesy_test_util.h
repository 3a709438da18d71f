#pragma once
// Helpers of the projection and geodetic tests: the GRS 80 ellipsoid of the
// shipped configuration, golden tables, degree conversion.
#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/config.h"
#include "core/fixture_path.h"
#include "geodesy/calcs.h"

namespace geotest {

inline void SetEllipsoid(double A, double E2) {
  Config::EllipsoidA = A;
  Config::EllipsoidE2 = E2;
  Config::EllipsoidEp2 = E2 / (1 - E2);
}
// GRS 80 as the shipped Kormanet.ini sets it.
inline void SetGrs80() { SetEllipsoid(6378137.0, 0.00669438002290); }
// Clarke 1866: a 6378206.4 m, 1/f 294.978698213898.
inline void SetClarke1866() {
  const double f = 1 / 294.978698213898;
  SetEllipsoid(6378206.4, f * (2 - f));
}

inline double Rad(double Degrees) { return Calcs::DegToRad(Degrees); }
inline double Deg(double Radians) { return Calcs::RadToDeg(Radians); }

// Rows of whitespace-separated fields of a golden table under
// tests/fixtures/geodesy; "#" lines are comments.
inline std::vector<std::vector<std::string>> ReadTable(const std::string& Name) {
  std::vector<std::vector<std::string>> rows;
  std::ifstream in(testsupport::FixturePath("geodesy/" + Name));
  EXPECT_TRUE(in.good()) << "missing golden table " << Name;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ss(line);
    std::vector<std::string> f;
    for (std::string w; ss >> w;) f.push_back(w);
    rows.push_back(f);
  }
  EXPECT_FALSE(rows.empty()) << Name;
  return rows;
}

inline double Num(const std::string& S) {
  double v = 0;
  auto r = std::from_chars(S.data(), S.data() + S.size(), v);
  EXPECT_TRUE(r.ec == std::errc() && r.ptr == S.data() + S.size()) << "not a number: " << S;
  return v;
}

}  // namespace geotest
