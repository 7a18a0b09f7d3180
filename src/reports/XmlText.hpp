#pragma once
// Cell text as the workbook's XML carries it. XML 1.0 cannot hold most control
// characters nor the non-characters U+FFFE and U+FFFF; the file format writes them
// as _xHHHH_ escapes, and a literal text that looks like such an escape has its
// underscore escaped (_x005F_) so that it reads back as itself.
#include <cstddef>
#include <string>
#include <string_view>

namespace revevora {

// Whether text[i..] is an _xHHHH_ escape.
bool IsEscapeAt(std::string_view text, std::size_t i);

// Text read from a sheet with its escapes decoded.
std::string UnescapeText(std::string_view text);

// Text as XML 1.0 can carry it: control characters other than tab, line feed and
// carriage return, U+FFFE and U+FFFF escaped; each byte that is not part of
// well-formed UTF-8 (also overlong forms and encoded surrogates) written as "?",
// since an XML reader refuses the whole sheet for one.
std::string XmlSafeText(std::string_view text);

}  // namespace revevora
