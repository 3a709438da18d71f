#pragma once
// Calcs: angle text (the one parser and the one formatter of degrees, minutes and
// seconds), degree/radian conversion, the number and date format patterns every
// fixed-column file is written with, line sorting on a column and a few small
// numeric helpers. Standard library only; nothing here depends on the locale.
//
// Angles are doubles in radians. Latitudes and longitudes are magnitudes
// (longitudes positive west); hemisphere letters travel separately.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Calcs {

// The value of pi used wherever angles are converted or computed: the 15-digit
// constant, slightly below the full-precision value.
inline constexpr double pi = 3.14159265358979;
inline constexpr double TwoPi = 6.28318530717958;        // 2 pi
inline constexpr double HalfPi = pi / 2.0;               // pi / 2 (exact halving)
inline constexpr double ThreeHalvesPi = 4.712388980384685;  // 3 pi / 2

// Degree sign of the formatted style 5 (Windows-1252 byte 0xB0).
inline constexpr char DegreeSign = '\xB0';

// Error texts of the angle parser.
inline constexpr std::string_view kInvalidAnglePrefix = "<*** Invalid angle - ";
inline constexpr std::string_view kInvalidAngleSuffix = " ***>";
inline constexpr std::string_view kInvalidDegrees = "<*** Invalid degrees input ***>";
inline constexpr std::string_view kInvalidMinutes = "<*** Invalid minutes input ***>";
inline constexpr std::string_view kInvalidSeconds = "<*** Invalid seconds input ***>";
// Error text of the formatter for a value it cannot convert (NaN, infinite,
// 32,768 degrees or more, negative decimals).
inline constexpr std::string_view kInvalidAngleValue = "<*** Invalid angle value ***>";

// Degrees to radians: multiplied by pi, then divided by 180.
double DegToRad(double Degrees);
// Radians to degrees: divided by pi, then multiplied by 180.
double RadToDeg(double Radians);

// Parses an angle text in degrees, minutes and seconds (separated by "-",
// blanks, "," or ":", or packed DDMMSS[.sss] / DDDMMSS[.ss] / DD.MMSSsss) into
// radians. On success Radians is set and ErrMsg is empty; on failure Radians is 0
// and ErrMsg says why.
void DmsStrToRad(std::string_view AngleStr, double& Radians, std::string& ErrMsg);

// Formats radians as an angle text. Style 1: D.MMSSsss; 2: "D MM SS.sss";
// 3: "D-MM-SS.sss"; 4: DMMSS.sss run together; 5: D°MM'SS.sss" (degree sign byte
// 0xB0). Decimals = decimals of the seconds (0 or more). PadBlanks right-justifies
// the degrees in three columns after the sign; PadZeros writes them with three
// digits (it wins over PadBlanks). Any other style leaves DmsStr as it was.
// Returns an empty text on success; for a NaN or infinite value, an angle of
// 32,768 degrees or more or negative decimals it returns kInvalidAngleValue and
// leaves DmsStr as it was.
std::string RadToDmsStr(double Radians, std::string& DmsStr, int Style, int Decimals,
                        bool PadBlanks, bool PadZeros);

// True when Text is an acceptable packed entry DDMMSS or DDDMMSS (digits and "."
// only, optional decimals of the seconds) whose degrees do not exceed DegLimit
// (90 for a latitude, 360 for a longitude) and whose minutes and whole seconds
// do not exceed 59. An empty text is True.
bool ValidDmsStr(std::string_view Text, int DegLimit);

// Number format patterns: "0" always shows a digit, "#" only where the number
// has one; the first "." is the decimal point; "," between digit placeholders
// before the point groups the integer digits by thousands; every other
// character is copied to its place. The integer part is never cut; decimals are
// rounded halves away from zero (judged on the value's 15-significant-digit
// decimal form). A negative value is preceded by "-", also one that rounds
// to zero. An empty pattern gives the number's plain text.
std::string Format(double Value, std::string_view Pattern);
// A text value: one that reads as a number is formatted as that number; a text
// that is empty after trimming gives empty text; any other text is returned as is.
std::string Format(std::string_view Value, std::string_view Pattern);

// The value formatted with the pattern, right-justified with blanks to the
// pattern's length; a longer result is returned whole. A text value that is
// empty after trimming gives only the blanks.
std::string FormatPadded(double Value, std::string_view Pattern);
std::string FormatPadded(std::string_view Value, std::string_view Pattern);

// Date patterns: "yyyy" is the four-digit year, "mm" the two-digit month, "dd"
// the two-digit day; other characters are copied ("yyyymmdd" gives 20231008 for
// the eighth of October 2023).
std::string FormatDate(int Year, int Month, int Day, std::string_view Pattern);

// Number of characters after the first "." of the value's text (trimmed), 0 when
// it has none. A number's text is its plain form with up to 15 significant digits.
int CountDecimals(double Value);
int CountDecimals(std::string_view Value);

// The number's plain text: up to 15 significant digits, no trailing zeros, "."
// as the decimal point (12.5 -> "12.5", 3 -> "3", 1E-05 style for tiny values).
std::string NumberText(double Value);

// Sorts the lines in place, ascending and stable, on their text from Column
// (1-based) to the end, comparing bytes (unsigned, case-sensitive; a key that is
// the start of a longer one comes first). One or two lines are left as they are.
void SortByColumn(std::span<std::string> Lines, int Column);

// Number of non-overlapping occurrences of Delim in Text, left to right; 0 for an
// empty text or an empty delimiter.
std::int32_t CountDelims(std::string_view Text, std::string_view Delim);

// Text without its CR LF line breaks and the upper-case table markup tags
// <BODY> <HEAD> <HTML> <TABLE> <TBODY> <TD> <TH> <TITLE> <TR> and their closing
// forms (exact, case-sensitive matches).
std::string StripHtmlTags(std::string_view Text);

// True when every character is an upper-case letter A-Z (also for empty text).
bool IsAllCaps(std::string_view Text);

// Arc sine for -1..1 (x * pi / 2 at exactly +-1), 0 outside that range.
double ArcSin(double X);
double Sinh(double X);  // (e^x - e^-x) / 2
double Cosh(double X);  // (e^x + e^-x) / 2

// Direction of (X, Y) in [0, 2 pi) from the positive x axis toward the positive
// y axis, and its length sqrt(y^2 + x^2).
void RectToPolar(double X, double Y, double& Angle, double& Length);

}  // namespace Calcs
