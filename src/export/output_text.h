#pragma once
// Text forms that several export outputs share: numbers in their plain general
// form, Windows-1252 bytes as UTF-8, and text made safe for XML.
//
// Standard library only.
#include <string>
#include <string_view>

namespace Export {

// A number in its general form without an exponent: up to 15 significant
// digits, "." as the decimal point, a leading "-" for a negative value, no
// leading blank and no trailing zeros (12.5 -> "12.5", -77 -> "-77",
// 0.00001 -> "0.00001"; Calcs::NumberText would write "1E-05"). NaN and the
// infinities, which no output should meet, give "0".
std::string PlainNumber(double value);

// Windows-1252 bytes as UTF-8. The five bytes Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1 controls of the same value, as
// the program's display conversion has them.
std::string Utf8FromCp1252(std::string_view bytes);
// The same, appended to out.
void AppendUtf8FromCp1252(std::string& out, std::string_view bytes);

// Windows-1252 bytes as the UTF-8 text of an XML element: "&", "<" and ">"
// written as entities (so a "]]>" in the text stays harmless), and every
// control character but the tab (C0 controls, DEL and the five undefined bytes)
// written as a blank, because most of them may not stand in an XML document at
// all and a line break would split the one-element-per-line layout.
std::string XmlText(std::string_view bytes);
// The same for the content of a CDATA section: nothing is escaped (a CDATA
// section holds text as it is), control characters become blanks, and a "]]>"
// is split over two sections so that it cannot end the section early.
std::string XmlCdataText(std::string_view bytes);

}  // namespace Export
