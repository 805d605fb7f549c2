// Upper-casing of names, keys and paths as the DOS program did it: the
// letters a-z only, whatever the locale.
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
