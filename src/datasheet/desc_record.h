#pragma once
// The description record: everything the program extracts from one datasheet,
// held as 119 fixed-width text fields (12,775 characters in all). One
// program-wide instance, WriteDesc::CurDesc, is cleared and filled by the
// datasheet parser for each datasheet and read by the export.
//
// Every field holds exactly its width in characters. Storing a text into a field
// puts it at the left, fills a shorter text with blanks and cuts a longer one to
// the width; an empty field is all blanks.
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace WriteDesc {

// A fixed-width text field of N characters (bytes, Windows-1252).
template <std::size_t N>
struct Field {
  static constexpr std::size_t Width = N;
  char c[N];

  // Stores a text: cut to N characters or filled with blanks on the right.
  Field& operator=(std::string_view s) {
    std::size_t n = s.size() < N ? s.size() : N;
    if (n) std::memmove(c, s.data(), n);
    if (n < N) std::memset(c + n, ' ', N - n);
    return *this;
  }
  Field& operator=(const std::string& s) { return *this = std::string_view(s); }
  Field& operator=(const char* s) { return *this = std::string_view(s); }
  // The N characters of the field, filling included.
  std::string_view view() const { return std::string_view(c, N); }
  std::string str() const { return std::string(c, N); }
  operator std::string_view() const { return view(); }
  // The field without its trailing blanks.
  std::string rtrim() const {
    std::size_t n = N;
    while (n > 0 && c[n - 1] == ' ') --n;
    return std::string(c, n);
  }
  // The field without leading and trailing blanks.
  std::string trim() const {
    std::size_t a = 0, b = N;
    while (a < b && c[a] == ' ') ++a;
    while (b > a && c[b - 1] == ' ') --b;
    return std::string(c + a, b - a);
  }
  bool blank() const {
    for (std::size_t i = 0; i < N; ++i)
      if (c[i] != ' ') return false;
    return true;
  }
  void clear() { std::memset(c, ' ', N); }
  // Compares the whole field (with its filling) to a text filled to N.
  bool operator==(std::string_view s) const {
    if (s.size() > N) return false;
    for (std::size_t i = 0; i < s.size(); ++i)
      if (c[i] != s[i]) return false;
    for (std::size_t i = s.size(); i < N; ++i)
      if (c[i] != ' ') return false;
    return true;
  }
};

// The fields in record order: X(name, width).
#define KN_DESC_FIELDS(X)                                                              \
  X(RecKind, 1) X(DescKind, 1) X(Spsn, 4) X(Pid, 6) X(LastCond, 1) X(Designation, 50)  \
  X(Reserved7, 50) X(Stamping, 50) X(QuadName, 35) X(QuadYear, 4) X(ExtraTypeCodes, 5) \
  X(SatSuitable, 1) X(SatObsDate, 8) X(Country, 2) X(State, 2) X(County, 25)           \
  X(MonCategory, 1) X(MarkerCode, 2) X(SettingCode, 2) X(SpecificSetting, 32)          \
  X(Stability, 1) X(Magnetic, 1) X(ProjectionCode, 1) X(ProjectionAmount, 4)           \
  X(ProjectionUnits, 2) X(RodDepth, 4) X(RodDepthUnits, 2) X(SleeveDepth, 4)           \
  X(SleeveDepthUnits, 2) X(MarkLogo, 6) X(MonumentedBy, 6) X(MonumentedDate, 8)        \
  X(DescriberInit, 3) X(LastRecBy, 6) X(LastRecInit, 3) X(LastRecDate, 8)              \
  X(Reserved37, 1) X(Reserved38, 4) X(Reserved39, 1) X(Reserved40, 1)                  \
  X(Reserved41, 2) X(Reserved42, 2) X(Reserved43, 8) X(Reserved44, 1)                  \
  X(Reserved45, 1) X(Reserved46, 40) X(HasSuperseded, 1) X(SpecialStatus, 1)           \
  X(Reserved49, 1) X(Reserved50, 1) X(Reserved51, 1) X(Reserved52, 1) X(CorsId, 4)     \
  X(ModeledGravity, 8) X(DynamicHeight, 8) X(HDatumTag, 6) X(HAdjustedBy, 6)           \
  X(Laplace, 6) X(DeflecModel, 2) X(SpcZone1, 5) X(SpcZone2, 5) X(SpcZone3, 5)         \
  X(SpcZone4, 5) X(SpcZone5, 5) X(TypeCodes, 5) X(Reserved66, 6) X(Reserved67, 50)     \
  X(LatHemi, 1) X(Latitude, 12) X(LonHemi, 1) X(Longitude, 13) X(HPosSource, 1)        \
  X(HDatum, 2) X(Reserved74, 4) X(HAdjustDate, 8) X(HOrder, 1) X(HPosMethod, 1)        \
  X(NoHCheck, 1) X(OrthoHeight, 10) X(Reserved80, 2) X(VSource, 1) X(VDatum, 2)        \
  X(Reserved83, 4) X(VAdjustDate, 8) X(VAdjustedBy, 6) X(VOrder, 1) X(VClass, 1)       \
  X(VMethod, 1) X(NoVCheck, 1) X(NewText, 4900) X(DescText, 4900) X(EllipHeight, 10)   \
  X(HeightUnits, 2) X(EllipStatus, 1) X(EllipDatum, 2) X(Reserved96, 4)                \
  X(EllipDate, 8) X(Reserved98, 6) X(EllipOrder, 1) X(EllipClass, 1)                   \
  X(EllipMethod, 1) X(Reserved102, 6) X(GeoidHeight, 10) X(GeoidStatus, 1)             \
  X(GeoidModel, 4) X(History, 900) X(RefMarks, 1344) X(Reserved108, 1)                \
  X(Reserved109, 10) X(Reserved110, 6) X(LocalAccN, 4) X(LocalAccE, 4)                 \
  X(LocalAccEllip, 4) X(NetAccN, 4) X(NetAccE, 4) X(NetAccEllip, 4) X(EpochDate, 9)    \
  X(Version, 5) X(EndMark, 1)

struct DescRecord {
#define KN_DESC_MEMBER(name, width) Field<width> name;
  KN_DESC_FIELDS(KN_DESC_MEMBER)
#undef KN_DESC_MEMBER

  // The whole record as one text of 12,775 characters, fields in order.
  std::string Text() const { return std::string(reinterpret_cast<const char*>(this), sizeof(*this)); }
};

// Fields are plain character arrays without padding, so the record's size is the
// sum of the widths.
#define KN_DESC_WIDTH(name, width) +(width)
inline constexpr std::size_t kDescRecordWidth = 0 KN_DESC_FIELDS(KN_DESC_WIDTH);
#undef KN_DESC_WIDTH
#define KN_DESC_COUNT(name, width) +1
inline constexpr std::size_t kDescFieldCount = 0 KN_DESC_FIELDS(KN_DESC_COUNT);
#undef KN_DESC_COUNT
static_assert(kDescFieldCount == 119, "the description record has 119 fields");
static_assert(kDescRecordWidth == 12775, "the description record's fields total 12,775 characters");
static_assert(sizeof(DescRecord) == 12775, "the description record is laid out without padding");

// Name, 1-based start column in DescRecord::Text() and width of every field, in order.
struct DescFieldInfo {
  const char* Name;
  std::size_t Start;
  std::size_t Width;
};
extern const DescFieldInfo kDescFields[kDescFieldCount];

// The program-wide description record.
inline DescRecord CurDesc;

// Clears CurDesc for the next datasheet: every field blank except Version (the
// program's version stamp) and EndMark ("@").
void ClearDescRecord();
// The same for any record.
void ClearDescRecord(DescRecord& rec);

// The version stamp: major formatted "00", ".", then the minor number's text
// directly followed by the revision's, formatted "00"; cut to 5 characters
// (5.0.5 gives "05.05", 5.1.12 gives "05.11").
std::string VersionStamp(int major, int minor, int revision);

// The value made fit for a fixed-width field: NULs become blanks, each CR LF pair
// one blank, leading and trailing blanks are removed, then the text is filled
// with blanks or cut to width. A width of 0 returns the trimmed text whole.
std::string FitField(std::string_view value, std::size_t width);
// FitField(value, width) appended to out (width > 0).
void AppendFitField(std::string& out, std::string_view value, std::size_t width);

}  // namespace WriteDesc
