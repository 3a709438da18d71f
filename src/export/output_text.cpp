// Shared text forms of the export outputs (see output_text.h).
#include "export/output_text.h"

#include <charconv>
#include <cmath>

#include "common/cp1252.h"

namespace Export {
namespace {

constexpr int kSignificantDigits = 15;

void AppendCodePoint(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

char32_t CodePoint(unsigned char b) { return Text::Cp1252Char(b); }

// A control character of the text: C0 but the tab, DEL, and the C1 controls
// that the undefined bytes stand for.
bool IsControl(unsigned char b) { return (b < 0x20 && b != '\t') || b == 0x7F || (b >= 0x80 && CodePoint(b) < 0xA0); }

}  // namespace

std::string PlainNumber(double value) {
  if (!std::isfinite(value) || value == 0) return "0";
  // The 15 significant digits and the exponent of the rounded value
  // ("d.dddddddddddddde-05"), laid out without the exponent.
  char sci[40];
  const auto s = std::to_chars(sci, sci + sizeof sci, std::fabs(value), std::chars_format::scientific,
                               kSignificantDigits - 1);
  std::string digits;
  const char* p = sci;
  for (; p < s.ptr && *p != 'e'; ++p)
    if (*p != '.') digits += *p;
  int exponent = 0;
  if (p < s.ptr) std::from_chars(p + (p[1] == '+' ? 2 : 1), s.ptr, exponent);
  std::string t = value < 0 ? "-" : "";
  const int n = static_cast<int>(digits.size());
  if (exponent >= n - 1) {
    t += digits + std::string(static_cast<std::size_t>(exponent - (n - 1)), '0');
    return t;
  }
  if (exponent >= 0) {
    t += digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
         digits.substr(static_cast<std::size_t>(exponent + 1));
  } else {
    t += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  while (t.back() == '0') t.pop_back();
  if (t.back() == '.') t.pop_back();
  return t;
}

void AppendUtf8FromCp1252(std::string& out, std::string_view bytes) {
  // Runs of ASCII bytes, which are most of any text, go across whole.
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t j = i;
    while (j < bytes.size() && static_cast<unsigned char>(bytes[j]) < 0x80) ++j;
    out.append(bytes.data() + i, j - i);
    if (j < bytes.size()) AppendCodePoint(out, CodePoint(static_cast<unsigned char>(bytes[j++])));
    i = j;
  }
}

std::string Utf8FromCp1252(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  AppendUtf8FromCp1252(out, bytes);
  return out;
}

std::string XmlText(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + 8);
  for (unsigned char b : bytes) {
    if (b == '&') out += "&amp;";
    else if (b == '<') out += "&lt;";
    else if (b == '>') out += "&gt;";
    else if (IsControl(b)) out += ' ';
    else if (b < 0x80) out += static_cast<char>(b);
    else AppendCodePoint(out, CodePoint(b));
  }
  return out;
}

std::string XmlCdataText(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + 8);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (bytes.substr(i, 3) == "]]>") {
      // "]]" ends this section, ">" starts the next one.
      out += "]]]]><![CDATA[>";
      i += 2;
    } else if (IsControl(b)) {
      out += ' ';
    } else if (b < 0x80) {
      out += static_cast<char>(b);
    } else {
      AppendCodePoint(out, CodePoint(b));
    }
  }
  return out;
}

}  // namespace Export
