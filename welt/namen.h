// Small text helpers of the town screens: file and area names compared
// without regard to case, and copies into fixed text fields that cut what
// does not fit.
#pragma once

#include <cctype>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>

inline bool GleicherName(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b))) {
      return false;
    }
  }
  return *a == *b;
}

// Copies at most laenge characters of quelle into a field of kapazitaet
// bytes, always terminated.
inline void KopiereFeld(char* ziel, size_t kapazitaet, const char* quelle, size_t laenge) {
  if (kapazitaet == 0) return;
  const size_t n = laenge < kapazitaet - 1 ? laenge : kapazitaet - 1;
  std::memmove(ziel, quelle, n);
  ziel[n] = '\0';
}

inline void KopiereFeld(char* ziel, size_t kapazitaet, const char* quelle) {
  KopiereFeld(ziel, kapazitaet, quelle, std::strlen(quelle));
}

inline void Grossschreiben(char* text) {
  for (; *text != '\0'; ++text) {
    *text = static_cast<char>(std::toupper(static_cast<unsigned char>(*text)));
  }
}

// printf into a fixed text field; what does not fit is cut.
__attribute__((format(printf, 3, 4))) inline void FormatiereFeld(char* ziel, size_t kapazitaet,
                                                                 const char* format, ...) {
  va_list argumente;
  va_start(argumente, format);
  std::vsnprintf(ziel, kapazitaet, format, argumente);
  va_end(argumente);
}
