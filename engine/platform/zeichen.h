// Characters as the DOS runtime saw them in its C locale, whatever the
// host's locale: upper-casing of names, keys and paths (the letters a-z
// only) and the blanks of the text readers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline char Gross(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// At most `hoechstens` characters of the text, upper-cased.
inline std::string Gross(std::string_view s, size_t hoechstens = std::string_view::npos) {
  std::string g(s.substr(0, hoechstens));
  for (char& c : g) c = Gross(c);
  return g;
}

// The runtime's white space: blank, tab, line feed, vertical tab, form feed, return.
inline bool IstLeer(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A blank or any control character, as the configuration readers skip them.
inline bool IstLeerzeichen(char c) { return static_cast<unsigned char>(c) <= 32; }
