#pragma once
// Windows-1252, the encoding of datasheet files and every fixed-column file,
// as UTF-16 text and back (standard library only). The five bytes that
// Windows-1252 leaves undefined map to the C1 control of the same value, so
// all 256 bytes go there and back unchanged.
#include <string>
#include <string_view>

namespace Text {

// The character of one byte.
char16_t Cp1252Char(unsigned char byte);
// The byte of one character; -1 when Windows-1252 cannot hold it.
int Cp1252Byte(char16_t c);

std::u16string Cp1252ToUtf16(std::string_view bytes);
// Characters that Windows-1252 cannot hold become '?' (a surrogate pair one
// '?'); ok (when given) is set false then.
std::string Utf16ToCp1252(std::u16string_view text, bool* ok = nullptr);

}  // namespace Text
